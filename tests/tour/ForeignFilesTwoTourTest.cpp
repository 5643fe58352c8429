#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/BrowserFilterView.h"
#include "browser/BrowserFrame.h"
#include "data/Curve.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/MovImgBytes.h"
#include "formats/NanoscopeBytes.h"
#include "formats/OpdBytes.h"
#include "formats/Rhk5Bytes.h"
#include "formats/TiffBytes.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"
#include "view3d/IsoSurfaceView.h"

namespace fs = std::filesystem;

namespace
{
constexpr const char* MULTIPLE_DATA = "This file contains multiple data. What do you want?";

// A plain Gaussian cube file as electronic-structure codes write it: two comment lines, a carbon
// atom in the middle of a box of 8 Bohr, and a ball of values 10 points a side.
std::string CubeFile()
{
    std::string text = "CPMD CUBE FILE.\nOUTER LOOP: X, MIDDLE LOOP: Y, INNER LOOP: Z\n"
                       "    1    0.000000    0.000000    0.000000\n"
                       "   10    0.800000    0.000000    0.000000\n"
                       "   10    0.000000    0.800000    0.000000\n"
                       "   10    0.000000    0.000000    0.800000\n"
                       "    6    0.000000    4.000000    4.000000    4.000000\n";
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            for (int k = 0; k < 10; ++k)
            {
                const int r2 = (i - 5) * (i - 5) + (j - 5) * (j - 5) + (k - 5) * (k - 5);
                text += " " + std::to_string(1.0 / (1.0 + r2)).substr(0, 8);
            }
            text += "\n";
        }
    return text;
}

// An RHK object file of a 16 x 16 topography page and an I-V spectrum of 8 points.
std::string RhkObjectFile()
{
    rhk5_bytes::Rhk5Page_t topography;
    topography.iColumns = 16;
    topography.iRows = 16;
    topography.values.clear();
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            topography.values.push_back(40 * c + 25 * r);
    rhk5_bytes::Rhk5Page_t spectrum = rhk5_bytes::Spectra(7, 1, 8);
    spectrum.strings = {"I-V", "", "", "", "", "", "", "V", "", "A"};
    spectrum.afValues[2] = 1e-12F;
    return rhk5_bytes::Rhk5File({topography, spectrum});
}

// An optical profiler's map: heights and intensities of 16 x 16 pixels.
std::string OpdMap()
{
    std::vector<int> heights;
    std::vector<int> intensities;
    for (int i = 0; i < 256; ++i)
    {
        heights.push_back(30 * (i % 16) + 20 * (i / 16));
        intensities.push_back(i % 16 * 7 + i / 16);
    }
    std::vector<opd_bytes::OpdItem_t> items = opd_bytes::Scalars();
    items.push_back({"OPD", OpdEntry_t::TYPE_ARRAY, opd_bytes::Array(16, 16, 2, opd_bytes::Int16s(heights))});
    items.push_back(
        {"Intensity", OpdEntry_t::TYPE_ARRAY, opd_bytes::Array(16, 16, 2, opd_bytes::Int16s(intensities))});
    return opd_bytes::OpdFile(items);
}

// A Nanoscope file of a scanner list and two 16 x 16 images, height and deflection.
std::string NanoscopeImages()
{
    using namespace nanoscope_bytes;
    const std::vector<std::string> deflection = {"\\*Ciao image list",
                                                 "\\Data offset: " + std::to_string(DATA_OFFSET + 512),
                                                 "\\Data length: 512",
                                                 "\\Samps/line: 16",
                                                 "\\Number of lines: 16",
                                                 "\\Scan size: 10 10 ~m",
                                                 "\\@2:Image Data: S [Deflection] \"Deflection\""};
    std::string samples = Ramp(256, 100);
    for (int i = 0; i < 256; ++i)
        samples += foreign_bytes::Le16(static_cast<unsigned>(i % 16 * 900));
    return NanoscopeFile(Join(Join(Join(FILE_LIST, SCANNER), ImageSection(16, 16, {Z_SCALE})), deflection),
                         samples);
}

// A MOV_IMG movie of four frames of 16 x 16, each a ramp a step higher than the one before.
std::string GrowingMovie()
{
    std::vector<int> samples;
    for (int frame = 0; frame < 4; ++frame)
        for (int i = 0; i < 256; ++i)
            samples.push_back(100 * frame + 30 * (i % 16) + 20 * (i / 16));
    return movimg_bytes::MovImg(16, 16, 4, samples);
}

// Files of the formats above damaged as a disk or a transfer damages them: counts beyond what the
// file holds.
struct DamagedFile_t
{
    const char* pszName;
    std::string bytes;
};
std::vector<DamagedFile_t> DamagedFiles()
{
    using foreign_bytes::Le16;
    using foreign_bytes::Le32;
    // A cube announcing a thousand values a side in a few hundred bytes.
    std::string cube = CubeFile();
    cube.replace(0, cube.find('\n'), "Gaussian Cube");
    cube.replace(cube.find("   10    0.800000    0.000000    0.000000"), 5, " 1000");
    // A JEOL curve of 30000 points in 6100 bytes.
    std::string jeol = Le32(500);
    jeol.resize(82, '\0');
    jeol += Le16(30000);
    jeol.resize(6100, '\0');
    // A grey bitmap of 2^31 - 1 columns of 8 bits.
    const std::string info = Le32(40) + Le32(0x7FFFFFFF) + Le32(2) + Le16(1) + Le16(8) + Le32(0) + Le32(8) +
                             Le32(0) + Le32(0) + Le32(2) + Le32(0);
    std::string bitmap = "BM" + Le32(70) + Le32(0) + Le32(62) + info + Le32(0x101010) + Le32(0x202020) +
                         std::string("\0\x01\0\0\x01\0\0\0", 8);
    return {{"huge.cube", cube}, {"long.jeol", jeol}, {"wide.bmp", bitmap}};
}

// An Asylum force file of two columns of four points, the first its distances, of Igor's value
// type 2 (floats) or 1 (complex values).
std::string AsylumForceFile(unsigned uType)
{
    using foreign_bytes::Le16;
    using foreign_bytes::Le32;
    constexpr int POINTS = 4;
    constexpr int COLUMNS = 2;
    // The record size puts the first value at 384.
    std::string bytes(384, '\0');
    bytes.replace(0, 2, Le16(5));
    bytes.replace(4, 4, Le32(384 - 64 + COLUMNS * POINTS * 4));
    bytes.replace(80, 2, Le16(uType));
    bytes.replace(132, 4, Le32(POINTS));
    bytes.replace(136, 4, Le32(COLUMNS));
    for (float fValue : {0.0F, 1.0F, 2.0F, 3.0F, 5.0F, 4.0F, 2.0F, 0.5F})
        bytes += foreign_bytes::LeFloat(fValue);
    return bytes + " Force";
}

class ForeignFilesTwoTour : public TourTest
{
};
} // namespace

TEST_F(ForeignFilesTwoTour, APlainCubeFileOpensAsAVolumeWithItsAtomWhenTheBrowserShowsCubeFiles)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "benzene.cube", CubeFile()));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "notes.txt", "not a volume"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser", [this] { return App()->GetBrowserFrame() != nullptr; }));
    CBrowserFilterView* pFilters = App()->GetBrowserFrame()->GetFilterView();
    ASSERT_TRUE(pFilters);
    ASSERT_TRUE(CTourControls(pFilters, "the browser's filters")
                    .Choose(IDC_FILETYPE, "Gaussian Cube files (*.cube)"));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    EXPECT_EQ(ListedFiles(), std::vector<CString>{"benzene.cube"});
    ASSERT_TRUE(OpenListedFile("benzene.cube"));
    ASSERT_TRUE(WaitFor("the iso-surface window", [] { return ShownViewOf<CIsoSurfaceView>() != nullptr; }))
        << WindowTitles();
    CIsoSurfaceView* pView = ShownViewOf<CIsoSurfaceView>();
    const CImageIsoSurface* pVolume = pView->GetSurface();
    ASSERT_NE(pVolume, nullptr);
    EXPECT_EQ(pVolume->m_iNx, 10);
    EXPECT_EQ(pVolume->m_iNz, 10);
    EXPECT_EQ(pVolume->m_iAtoms, 1);
    EXPECT_TRUE(WaitForPicture(pView, "the volume", &TourPicture_t::ShowsSomething));
}

TEST_F(ForeignFilesTwoTour, AnRhkObjectFileOpensFromTheBrowserAsItsTopographyAndItsSpectrum)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "terrace.sm4", RhkObjectFile()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox(MULTIPLE_DATA, IDNO);
    ASSERT_TRUE(OpenListedFile("terrace.sm4"));
    EXPECT_TRUE(ShownWindows<CSTMView>("Topography", 1));
    ASSERT_TRUE(ShownWindows<CCurveView>("I-V", 1));
    auto* pCurve = dynamic_cast<CCurveView*>(ViewOf(WindowTitled("I-V")));
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetCurve()->GetNumberOfPoints(0), 8);
}

TEST_F(ForeignFilesTwoTour,
       AnOpticalProfilersMapANanoscopeFileAndABigEndianJpkTiffOpenFromTheBrowserWithAnImageOfEachChannel)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "bump.opd", OpdMap()));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "grating.001", NanoscopeImages()));
    // A thumbnail directory, then the channels "height" and "error".
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "cantilever.tif", tiff_bytes::JpkFile()));
    ASSERT_TRUE(Start());
    for (const char* pszFile : {"bump.opd", "grating.001", "cantilever.tif"})
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        OnBox(MULTIPLE_DATA, IDNO);
        ASSERT_TRUE(OpenListedFile(pszFile));
    }
    EXPECT_TRUE(ShownWindows<CSTMView>("bump", 2));
    EXPECT_TRUE(ShownWindows<CSTMView>("grating", 2));
    auto* pHeights = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("bump")));
    ASSERT_NE(pHeights, nullptr);
    EXPECT_EQ(pHeights->GetImage()->GetColumns(), 16);
    // The first directory, a thumbnail, is no image of its own; each channel keeps its unit and
    // the scan length.
    ASSERT_TRUE(ShownWindows<CSTMView>("cantilever", 2));
    std::vector<CString> units;
    for (CMDIChildWnd* pWindow : Windows())
        if (auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
            pView && Title(pWindow).Find("cantilever") >= 0)
        {
            units.push_back(pView->GetImage()->GetZAmplitude().GetUnit());
            EXPECT_DOUBLE_EQ(pView->GetImage()->GetXAmplitude().GetValue("m"), 2e-6);
        }
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, (std::vector<CString>{"V", "nm"}));
}

TEST_F(ForeignFilesTwoTour, DamagedFilesOpenedFromTheBrowserAreRefusedWithAMessageAndTheProgramGoesOn)
{
    for (const DamagedFile_t& file : DamagedFiles())
        ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / file.pszName, file.bytes));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "terrace.sm4", RhkObjectFile()));
    ASSERT_TRUE(Start());
    for (const DamagedFile_t& file : DamagedFiles())
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        OnBox("Could not open the file", IDOK);
        ASSERT_TRUE(OpenListedFile(file.pszName)) << file.pszName;
        EXPECT_EQ(WindowTitled(fs::path(file.pszName).stem().string().c_str()), nullptr)
            << file.pszName << "; there are " << WindowTitles();
    }
    // A whole file still opens after them.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox(MULTIPLE_DATA, IDNO);
    ASSERT_TRUE(OpenListedFile("terrace.sm4"));
    EXPECT_TRUE(ShownWindows<CSTMView>("Topography", 1));
}

// What the program does not read is said as such: a force file of complex values, and a plain cube
// file while the browser lists every file rather than cube files; the same folder's whole force
// file opens after them.
TEST_F(ForeignFilesTwoTour, AComplexForceWaveAndAPlainCubeListedAmongAllFilesAreAnUnknownFormat)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "complex.ibw", AsylumForceFile(1)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "benzene.cube", CubeFile()));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "retract.ibw", AsylumForceFile(2)));
    ASSERT_TRUE(Start());
    for (const char* pszName : {"complex.ibw", "benzene.cube"})
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        OnBox("The file has an unknown format", IDOK);
        ASSERT_TRUE(OpenListedFile(pszName)) << pszName;
        EXPECT_EQ(WindowTitled(fs::path(pszName).stem().string().c_str()), nullptr)
            << pszName << "; there are " << WindowTitles();
    }
    EXPECT_EQ(ShownViewOf<CIsoSurfaceView>(), nullptr);
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("retract.ibw"));
    ASSERT_TRUE(ShownWindows<CCurveView>("retract", 1)) << WindowTitles();
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled("retract")));
    ASSERT_NE(pView, nullptr);
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 3), 3.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0), 5.0);
}

TEST_F(ForeignFilesTwoTour, AMovImgMovieOpensFromTheBrowserInAMovieWindowWithEachOfItsFrames)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "growth.mov", GrowingMovie()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("growth.mov"));
    // The browser stays in front of what it opened.
    ASSERT_TRUE(Activate("growth.mov"));
    ASSERT_TRUE(WaitFor("the movie window", [] { return FrontMovie() != nullptr; })) << WindowTitles();
    const CImageMovie* pMovie = FrontMovie();
    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 4);
    EXPECT_EQ(pMovie->GetFrameRows(), 16);
    EXPECT_EQ(pMovie->GetFrameColumns(), 16);
    // Its window is named after the file and the size of its frames.
    EXPECT_NE(WindowTitles().find("growth.mov () ("), std::string::npos) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ActiveView(), "the movie", &TourPicture_t::ShowsSomething));
}
