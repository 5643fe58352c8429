#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;
using namespace foreign_bytes;

namespace
{
constexpr const char* MICROMETRES = "\xB5m";
constexpr const char* ANGSTROM = "\xC5";

// Rows of 16-bit heights that rise along each stored row and a little from row to row.
std::string Heights(int rows, int columns)
{
    std::string bytes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            bytes += Le16(static_cast<unsigned>(10 * c + r));
    return bytes;
}

// A Quesant AFM scan: the directory at 8 points to a square image of 32 points, the hardware
// block's scan size of 5 um and the image parameters' height scale of 1 nm per unit.
std::string QuesantScan()
{
    constexpr int DIRECTORY = 8;
    constexpr int ENTRIES = 40;
    constexpr int IMAGE = DIRECTORY + ENTRIES * 8;
    constexpr int SIDE = 32;
    constexpr int HARDWARE = IMAGE + 2 + SIDE * SIDE * 2;
    constexpr int PARAMETERS = HARDWARE + 4;
    std::string bytes(DIRECTORY, '\0');
    bytes += "SDES" + Le32(72) + "IMAG" + Le32(IMAGE) + "IMGP" + Le32(PARAMETERS) + "HARD" + Le32(HARDWARE);
    bytes += std::string(static_cast<std::size_t>(IMAGE) - bytes.size(), '\0');
    bytes += Le16(SIDE) + Heights(SIDE, SIDE);
    bytes += LeFloat(5.0f);
    bytes += std::string(8, '\0') + LeFloat(0.001f);
    return bytes;
}

// A Burleigh scan of 16 lines of 24 points over 2000 nm x 1000 nm with a Z range of 50 A; its
// heights end the file.
std::string BurleighScan(int rows)
{
    return "ffF@" + std::string(2, '\0') + Le16(static_cast<unsigned>(rows)) + Le16(24) +
           std::string(12, '\0') + Le32(20000) + Le32(10000) + Le32(50) + Heights(16, 24);
}

// A Molecular Imaging STM file of a height and a current buffer, 16 x 8 points over 500 nm x
// 250 nm, whose set point follows the STM operating mode.
std::string MolecularImagingScan()
{
    std::string text = "UK SOFT\r\nop_mode STM\r\nsetpoint 0.5\r\nbuffer_id 1\r\nsource_mode 1\r\n"
                       "buffer_id 2\r\nsource_mode 2\r\nsamples_x 16\r\nsamples_y 8\r\nlength_x 5000\r\n"
                       "length_y 2500\r\nz_v_to_angs 100\r\nservo_range 1\r\nconvers_coeff 1\r\n"
                       "line_freq 2\r\nData_section\r\n";
    return text + Heights(8, 16) + Heights(8, 16);
}

// A current-distance curve of 11 points as a ruled text file: the rules enclose its header.
std::string RuledCurrentDistance()
{
    std::string text = "==========\r\nTitle: approach\r\n==========\r\n";
    for (int i = 0; i <= 10; ++i)
        text += std::to_string(i) + " " + std::to_string(i * i) + "\r\n";
    return text;
}

// A sweep as a text of one X, Y pair a line, tab-separated: Y = X * X over 11 points.
std::string TextSweep()
{
    std::string text;
    for (int i = 0; i <= 10; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i * i) + "\n";
    return text;
}

// A text matrix of 4 lines of 6 heights, rising along each line.
std::string TextMatrix()
{
    std::string text;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            text += std::to_string(c + 10 * r) + (c < 5 ? " " : "\n");
    return text;
}

// 16 bytes of a header, then 24 rows of 32 big-endian 16-bit values r * 32 + c: the layout that
// the suggestions would take for them is three images of 16 x 16.
std::string BigEndianScan()
{
    std::string bytes(16, '\x55');
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 32; ++c)
            bytes += Be16(static_cast<unsigned>(r * 32 + c));
    return bytes;
}

// Two lines of 64 little-endian 32-bit floats, a ramp from 0 to 63 and back down.
std::string FloatSweeps()
{
    std::string bytes;
    for (int j = 0; j < 64; ++j)
        bytes += LeFloat(static_cast<float>(j));
    for (int j = 0; j < 64; ++j)
        bytes += LeFloat(static_cast<float>(63 - j));
    return bytes;
}

// Scattered heights on a grid of 5 x 4 points 10 nm apart: X Y Z a line.
std::string ScatteredPoints()
{
    std::string text;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            text +=
                std::to_string(10 * x) + " " + std::to_string(10 * y) + " " + std::to_string(x + y) + "\n";
    return text;
}

class ForeignFilesOneTour : public TourTest
{
protected:
    // The file written into the data folder, listed by the browser from File/Open... and opened
    // there with a double click; the box the opening brings, when one is named, gets the answer.
    ::testing::AssertionResult OpenFromTheBrowser(const char* pszName, const std::string& bytes,
                                                  const char* pszBox = nullptr, int iAnswer = IDOK)
    {
        if (!tour_files::WriteBytes(DataFolder() / pszName, bytes))
            return ::testing::AssertionFailure() << pszName << " cannot be written";
        if (::testing::AssertionResult browsed = BrowseFolder(DataFolder()); !browsed)
            return browsed;
        if (pszBox)
            OnBox(pszBox, iAnswer);
        return OpenListedFile(pszName);
    }
    // The images of the windows whose titles hold the text, each once it painted.
    std::vector<const CImageSTM*> ShownImages(const CString& strTitlePart)
    {
        std::vector<const CImageSTM*> images;
        for (CMDIChildWnd* pWindow : Windows())
            if (auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
                pView && Title(pWindow).Find(strTitlePart) >= 0)
            {
                EXPECT_TRUE(WaitForPicture(pView, "the image",
                                           [](const TourPicture_t& picture)
                                           { return picture.ShowsSomething(); }));
                images.push_back(pView->GetImage());
            }
        return images;
    }
};
} // namespace

TEST_F(ForeignFilesOneTour, QuesantAndBurleighScansOpenFromFileOpenWithTheirScanSizesAndHeights)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenFromTheBrowser("grating.qnt", QuesantScan()));
    std::vector<const CImageSTM*> quesant = ShownImages("grating");
    ASSERT_EQ(quesant.size(), 1u) << WindowTitles();
    EXPECT_EQ(quesant[0]->GetRows(), 32);
    EXPECT_EQ(quesant[0]->GetColumns(), 32);
    EXPECT_NEAR(quesant[0]->GetXAmplitude().GetValue(MICROMETRES), 5.0, 1e-6);
    EXPECT_NEAR(quesant[0]->GetYAmplitude().GetValue(MICROMETRES), 5.0, 1e-6);
    // Heights 0 .. 341 at 1 nm each; each stored row runs from the last column to the first.
    EXPECT_NEAR(quesant[0]->GetZAmplitude().GetValue("nm"), 341.0, 1e-3);
    EXPECT_GT(quesant[0]->m_mxData[0][0], quesant[0]->m_mxData[0][31]);
    EXPECT_EQ(quesant[0]->GetHeadType(), "AFM");

    ASSERT_TRUE(OpenFromTheBrowser("polymer.brl", BurleighScan(16)));
    std::vector<const CImageSTM*> burleigh = ShownImages("polymer");
    ASSERT_EQ(burleigh.size(), 1u) << WindowTitles();
    EXPECT_EQ(burleigh[0]->GetRows(), 16);
    EXPECT_EQ(burleigh[0]->GetColumns(), 24);
    EXPECT_NEAR(burleigh[0]->GetXAmplitude().GetValue("nm"), 2000.0, 1e-6);
    EXPECT_NEAR(burleigh[0]->GetYAmplitude().GetValue("nm"), 1000.0, 1e-6);
    EXPECT_NEAR(burleigh[0]->GetZAmplitude().GetValue(ANGSTROM), 50.0, 1e-6);
}

TEST_F(ForeignFilesOneTour, AMolecularImagingFileOpensEachBufferInAWindowWithTheSetPointOfItsMode)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenFromTheBrowser("terraces.mi", MolecularImagingScan(),
                                   "This file contains multiple data. What do you want?", IDNO));
    std::vector<const CImageSTM*> images = ShownImages("terraces");
    ASSERT_EQ(images.size(), 2u) << WindowTitles();
    for (const CImageSTM* pImage : images)
    {
        EXPECT_EQ(pImage->GetRows(), 8);
        EXPECT_EQ(pImage->GetColumns(), 16);
        EXPECT_NEAR(pImage->GetXAmplitude().GetValue("nm"), 500.0, 1e-6);
        EXPECT_NEAR(pImage->GetYAmplitude().GetValue("nm"), 250.0, 1e-6);
        EXPECT_EQ(pImage->GetHeadType(), "STM");
        EXPECT_NEAR(pImage->GetSetPoint().GetValue("nA"), 0.5, 1e-9);
    }
    // The height buffer in angstroms by the piezo's sensitivity, the current one in nA; a span of
    // 157 counts in each.
    std::vector<CString> zUnits;
    for (const CImageSTM* pImage : images)
        zUnits.push_back(pImage->GetZAmplitude().GetUnit());
    EXPECT_NE(std::find(zUnits.begin(), zUnits.end(), CString(ANGSTROM)), zUnits.end());
    EXPECT_NE(std::find(zUnits.begin(), zUnits.end(), CString("nA")), zUnits.end());
}

TEST_F(ForeignFilesOneTour, ARuledCurveTextOfADistanceExtensionOpensAsACurrentDistanceCurve)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenFromTheBrowser("approach.iz", RuledCurrentDistance()));
    CCurveView* pView = ShownViewOf<CCurveView>();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetXUnit(), ANGSTROM);
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 11);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 10), 10.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 10), 100.0);
}

TEST_F(ForeignFilesOneTour, ADamagedFileIsRefusedWithAMessageAndTheNextFileStillOpens)
{
    ASSERT_TRUE(Start());
    // More lines than the file holds heights for.
    ASSERT_TRUE(OpenFromTheBrowser("cut.brl", BurleighScan(30000), "Could not open the file"));
    // Only the browser's window is there.
    EXPECT_EQ(ShownViewOf<CSTMView>(), nullptr) << WindowTitles();
    ASSERT_TRUE(OpenFromTheBrowser("whole.brl", BurleighScan(16)));
    EXPECT_EQ(ShownImages("whole").size(), 1u) << WindowTitles();
}

TEST_F(ForeignFilesOneTour, HeuristicOpenReadsATextOfXyPairsAsACurve)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "sweep.txt", TextSweep()));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "sweep.txt")));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEADER_SIZE), "0");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    CCurveView* pView = ShownViewOf<CCurveView>();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    EXPECT_EQ(pCurve->GetYUnit(), "V");
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 11);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 10), 10.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 10), 100.0);
}

TEST_F(ForeignFilesOneTour, HeuristicOpenReadsATextMatrixAsAnImageOfItsLinesAndNumbers)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "matrix.txt", TextMatrix()));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "matrix.txt")));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII));
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_ASCII_MATRIX));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_AMP, "300"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Y_AMP, "200"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    std::vector<const CImageSTM*> images = ShownImages("matrix");
    ASSERT_EQ(images.size(), 1u) << WindowTitles();
    EXPECT_EQ(images[0]->GetRows(), 4);
    EXPECT_EQ(images[0]->GetColumns(), 6);
    EXPECT_NEAR(images[0]->GetXAmplitude().GetValue("nm"), 300.0, 1e-9);
    EXPECT_NEAR(images[0]->GetYAmplitude().GetValue("nm"), 200.0, 1e-9);
    EXPECT_NEAR(images[0]->GetMaximum() - images[0]->GetMinimum(), 35.0, 1e-9);
}

TEST_F(ForeignFilesOneTour, AConfigurationLoadedInHeuristicOpenSetsTheLayoutThatReadsTheFile)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "scan.be", BigEndianScan()));
    // A layout saved before with its numbers fixed: 16 bytes of header, big-endian 16-bit values,
    // 24 rows of 32.
    CParametersFile layouts;
    layouts.SetInt("Big-endian scans", "Fixed header size", 16);
    layouts.SetInt("Big-endian scans", "Data type", 1);
    layouts.SetBool("Big-endian scans", "Unsigned data", false);
    layouts.SetBool("Big-endian scans", "Big endian data", true);
    layouts.SetBool("Big-endian scans", "Image", true);
    layouts.SetInt("Big-endian scans", "Fixed number of rows", 24);
    layouts.SetInt("Big-endian scans", "Fixed number of columns", 32);
    layouts.SetNumber("Big-endian scans", "Fixed number of images", 1);
    layouts.SetString("Big-endian scans", "Extension", "");
    layouts.SetBool("Big-endian scans", "Fixed number of points and images", true);
    fs::create_directories(ProgramFolder() / "Ini");
    ASSERT_GT(layouts.SaveToFile(PathText(ProgramFolder() / "Ini" / "HeuristicOpenConfigurations.ini")), 0);
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "scan.be")));
                 EXPECT_FALSE(dialog.IsChecked(IDC_CHECK_BIG_ENDIAN));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_HEURISTIC_OPEN_LOAD));
                 EXPECT_TRUE(dialog.IsChecked(IDC_CHECK_BIG_ENDIAN));
                 EXPECT_TRUE(dialog.IsChecked(IDC_CHECK_FIXED_HEADER_SIZE));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEADER_SIZE), "16");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS), "24");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS), "32");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES), "1");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Load",
             [](CTourControls& manage)
             {
                 EXPECT_TRUE(manage.Choose(IDC_LIST_CONFIGURATIONS, "Big-endian scans"));
                 EXPECT_TRUE(manage.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    std::vector<const CImageSTM*> images = ShownImages("scan");
    ASSERT_EQ(images.size(), 1u) << WindowTitles();
    EXPECT_EQ(images[0]->GetRows(), 24);
    EXPECT_EQ(images[0]->GetColumns(), 32);
    // The big-endian values r * 32 + c, not their swapped bytes (which would make the step of a
    // column 256 times that of eight rows), spread over the layout's Z amplitude of 1000 nm.
    const double lfColumnStep = images[0]->m_mxData[0][1] - images[0]->m_mxData[0][0];
    const double lfEightRowsStep = images[0]->m_mxData[8][0] - images[0]->m_mxData[0][0];
    ASSERT_NE(lfColumnStep, 0.0);
    EXPECT_NEAR(lfEightRowsStep / lfColumnStep, 256.0, 1e-6);
    EXPECT_NEAR(images[0]->GetZAmplitude().GetValue("nm"), 1000.0, 1e-6);
}

TEST_F(ForeignFilesOneTour, HeuristicOpenReadsBinaryCurvesOverTheLimitsTheUserTypes)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "sweeps.dat", FloatSweeps()));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "sweeps.dat")));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_FLOAT32));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEADER_SIZE, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, "64"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, "2"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES, "1"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_MINIMUM, "-50"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_AMP, "50"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Y_AMP, "-2"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Z_AMP, "2"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    CCurveView* pView = ShownViewOf<CCurveView>();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 64);
    // X steps over the typed range; Y spans the typed limits, rising on the first line and
    // falling on the second.
    EXPECT_NEAR(pCurve->GetX(0, 0), -50.0, 1e-9);
    EXPECT_NEAR(pCurve->GetX(0, 32), 0.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(0, 0), -2.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(0, 63), 2.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(1, 0), 2.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(1, 63), -2.0, 1e-9);
}

TEST_F(ForeignFilesOneTour, HeuristicOpenShowsTheRangesOfScatteredPointsAndGridsThem)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "points.xyz", ScatteredPoints()));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_BROWSE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII_XYZ));
                 // The X and Y ranges of the points, found when the file was chosen.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_X_AMP));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_X_AMP).Left(2), "40");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Y_AMP).Left(2), "30");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnFileDialog(PathText(DataFolder() / "points.xyz"));
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    std::vector<const CImageSTM*> images = ShownImages("points");
    ASSERT_EQ(images.size(), 1u) << WindowTitles();
    EXPECT_GT(images[0]->GetRows(), 1);
    EXPECT_GT(images[0]->GetColumns(), 1);
    EXPECT_NEAR(images[0]->GetMaximum() - images[0]->GetMinimum(), 7.0, 1e-6);
}

TEST_F(ForeignFilesOneTour, SavingOverASavedLayoutAsksFirstAndKeepsItsExtensions)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "scan.be", BigEndianScan()));
    CParametersFile layouts;
    layouts.SetInt("Scans", "Fixed header size", 16);
    layouts.SetInt("Scans", "Data type", 1);
    layouts.SetBool("Scans", "Image", true);
    layouts.SetString("Scans", "Extension", "be, raw");
    layouts.SetBool("Scans", "Fixed number of points and images", true);
    const fs::path file = ProgramFolder() / "Ini" / "HeuristicOpenConfigurations.ini";
    fs::create_directories(file.parent_path());
    ASSERT_GT(layouts.SaveToFile(PathText(file)), 0);
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "scan.be")));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_INT32));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_HEURISTIC_OPEN_SAVE));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    OnDialog("Save",
             [](CTourControls& manage)
             {
                 // The saved layout's extensions come with its name.
                 EXPECT_TRUE(manage.Choose(IDC_LIST_CONFIGURATIONS, "Scans"));
                 EXPECT_EQ(manage.GetText(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME), "Scans");
                 EXPECT_TRUE(manage.IsChecked(IDC_CHECK_ASSOC_EXT));
                 EXPECT_TRUE(manage.IsEnabled(IDC_EDIT_HEURISTIC_EXT));
                 EXPECT_EQ(manage.GetText(IDC_EDIT_HEURISTIC_EXT), "be, raw");
                 EXPECT_TRUE(manage.IsChecked(IDC_CHECK_HEURISTIC_CONFIG_FIXED_POINTS));
                 // No keeps the dialog open; Yes overwrites.
                 EXPECT_TRUE(manage.Press(IDOK));
                 EXPECT_TRUE(manage.Press(IDOK));
             });
    OnBox("Do you really want to overwrite this configuration?", IDNO);
    OnBox("Do you really want to overwrite this configuration?", IDYES);
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    CParametersFile saved;
    ASSERT_TRUE(saved.ReadFromFile(PathText(file)));
    EXPECT_EQ(saved.GetString("Scans", "Data type"), "2");
    EXPECT_EQ(saved.GetString("Scans", "Extension"), "be, raw");
    EXPECT_EQ(saved.GetString("Scans", "Fixed header size"), "-1");
}
