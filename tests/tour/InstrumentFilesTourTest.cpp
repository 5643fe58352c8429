#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "files/AistBytes.h"
#include "files/ForeignBytes.h"
#include "files/NtMdtBytes.h"
#include "files/ParkBytes.h"
#include "formats/MatrixBytes.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Types.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;
using namespace foreign_bytes;

namespace
{
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// A ramp of 16 x 16 codes in a Selvik pair: the header and its ".dat" beside it.
bool WriteSelvikPair(const fs::path& folder)
{
    std::string codes;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            codes += Le16(static_cast<unsigned>(1000 * c + 300 * r));
    return WriteBytes(folder / "gold.inf", ":STM data\r\n:data volume(x*y)\r\n16 16\r\n"
                                           ":x_data -> unit; start; end; log flag\r\nnm\r\n0 20 0\r\n") &&
           WriteBytes(folder / "gold.dat", codes);
}

// An Anfatec scan of two channels, each a 16 x 16 ramp of 32-bit integers beside the parameter
// file.
bool WriteAnfatecScan(const fs::path& folder)
{
    std::string values;
    for (int i = 0; i < 256; ++i)
        values += Le32(static_cast<std::uint32_t>(i % 16 * 10 + i / 16));
    std::string parameters = "\r\n;ANFATEC Parameterfile\r\nXScanRange : 2\r\nXPhysUnit  : nm\r\n"
                             "YScanRange : 2\r\nYPhysUnit  : nm\r\nxPixel     : 16\r\nyPixel     : 16\r\n";
    for (const char* channel : {"topo", "amp"})
        parameters += std::string("FileName : ") + channel + ".int\r\nCaption  : " + channel +
                      "\r\nScale    : 0.1\r\nPhysUnit : nm\r\n";
    return WriteBytes(folder / "topo.int", values) && WriteBytes(folder / "amp.int", values) &&
           WriteBytes(folder / "scan.txt", parameters);
}

// An NT-MDT text export and an STM_IMG image, each a 16 x 16 ramp.
bool WriteTextAndBinaryRamps(const fs::path& folder)
{
    std::string text = "File Format = ASCII\r\nNX = 16\r\nNY = 16\r\nUnit X = nm\r\nUnit Data = nm\r\n"
                       "Start of Data:\r\n";
    std::string samples;
    for (int r = 0; r < 16; ++r)
    {
        for (int c = 0; c < 16; ++c)
        {
            text += std::to_string(7 * c + 3 * r) + (c < 15 ? "\t" : "\r\n");
            samples += Le16(static_cast<unsigned>(900 * c + 400 * r));
        }
    }
    std::string header(512, '\0');
    header.replace(0, 7, "STM_IMG");
    header.replace(10, 4, Le16(16) + Le16(16));
    header.replace(36, 4, LeFloat(1.0F));
    header.replace(146, 6, "SYM_95");
    header.replace(160, 8, LeFloat(100.0F) + LeFloat(100.0F));
    header.replace(260, 4, LeFloat(10.0F));
    return WriteBytes(folder / "export.txt", text) && WriteBytes(folder / "probe.img", header + samples);
}

// An NT-MDT file of a scanned frame and an MDA frame, each a 16 x 16 ramp.
bool WriteNtMdtFile(const fs::path& file)
{
    std::vector<int> codes;
    std::vector<float> heights;
    for (int r = 0; r < 16; ++r)
    {
        for (int c = 0; c < 16; ++c)
        {
            codes.push_back(100 * c + 40 * r);
            heights.push_back(0.5F * static_cast<float>(c) + 0.2F * static_cast<float>(r));
        }
    }
    return WriteBytes(
        file, ntmdt_bytes::MdtFile(1, {ntmdt_bytes::ScannedFrame(16, 16, codes),
                                       ntmdt_bytes::MdaFrame(ntmdt_bytes::FloatMda(16, 16, heights))}));
}

// An AIST file of two raster blocks, a topography and a current, each a 16 x 16 ramp.
bool WriteAistScan(const fs::path& file)
{
    std::string items;
    for (const char* pszChannel : {"Topography", "Current"})
    {
        aist_bytes::Raster_t raster;
        raster.channel = pszChannel;
        raster.columns = 16;
        raster.rows = 16;
        raster.pixels.clear();
        for (int i = 0; i < 256; ++i)
            raster.pixels.push_back(0.5 * (i % 16) + 0.25 * (i / 16));
        items += aist_bytes::Block("raster", aist_bytes::RasterBody(raster));
    }
    return WriteBytes(file, aist_bytes::ImageFile(items));
}

// A JEOL current-voltage curve of 21 points, and an Asylum force file of a distance column and
// two force columns of 21 floats.
bool WriteJeolAndForceCurves(const fs::path& folder)
{
    constexpr int POINTS = 21;
    std::string jeol(6090, '\0');
    jeol.replace(0, 4, Le32(500));
    jeol.replace(82, 2, Le16(POINTS));
    std::string currents;
    std::string voltages;
    std::string columns[3];
    for (int i = 0; i < POINTS; ++i)
    {
        const float lfV = -1.0F + 0.1F * static_cast<float>(i);
        currents += LeFloat(lfV * lfV * lfV);
        voltages += LeFloat(lfV);
        columns[0] += LeFloat(static_cast<float>(i));
        columns[1] += LeFloat(static_cast<float>(i * i));
        columns[2] += LeFloat(static_cast<float>(POINTS - i));
    }
    std::string force(384, '\0');
    force.replace(0, 2, Le16(5));
    force.replace(4, 4, Le32(384 - 64 + 3 * POINTS * 4));
    force.replace(80, 2, Le16(2));
    force.replace(132, 8, Le32(POINTS) + Le32(3));
    return WriteBytes(folder / "junction.jeol", jeol + currents + voltages) &&
           WriteBytes(folder / "pull.ibw", force + columns[0] + columns[1] + columns[2] + " Force");
}

// A WSF text image of 16 x 16 heights: its header begins with the file's own path.
bool WriteWsfScan(const fs::path& file)
{
    std::string text = file.string() + "\r\nPixels in X: 16\r\nLines in Y: 16\r\nX Range: 2\r\nY Range: 2\r\n"
                                       "Display Type:\tZ_DRIVE\r\n";
    text += "Note:" + std::string(300 - text.size(), ' ') + "\r\n";
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            text += std::to_string(5 * c + 2 * r) + (c < 15 ? " " : "\r\n");
    return text.size() > 300 + 16 && WriteBytes(file, text);
}

// A Park Instruments image list naming two data files beside it, each a 16 x 16 ramp of
// big-endian heights.
bool WriteParkList(const fs::path& folder)
{
    std::string heights;
    for (int i = 0; i < 256; ++i)
        heights += Be16(static_cast<unsigned>(40 * (i % 16) + 15 * (i / 16)));
    return WriteBytes(folder / "step1.dat", heights) && WriteBytes(folder / "step2.dat", heights) &&
           WriteBytes(folder / "steps.lst",
                      park_bytes::ParkList({park_bytes::ParkRecord("step1.dat", 16, 16, 5.0, 0, 1000, 0.5),
                                            park_bytes::ParkRecord("step2.dat", 16, 16, 5.0, 0, 1000, 0.5)}));
}

// An Omicron MATRIX experiment: its parameter file, a 16 x 16 topography scanned forward and back
// and a 2 x 2 grid of current-voltage curves of 2 points, swept up and down, in their data files.
bool WriteMatrixExperiment(const fs::path& folder)
{
    using namespace matrix_bytes;
    return WriteBytes(folder / "run--1_1.Z_mtrx", DataFile(Counting(16 * 16 * 2))) &&
           WriteBytes(folder / "run--2_1.I(V)_mtrx", DataFile(Counting(16))) &&
           WriteBytes(folder / "run_0001.mtrx",
                      ParameterFile(ImageBlocks(16, 16) + Reference("run--1_1.Z_mtrx") +
                                    SpectroscopyBlocks(2, true) + Reference("run--2_1.I(V)_mtrx")));
}

class InstrumentFilesTour : public TourTest
{
};
} // namespace

TEST_F(InstrumentFilesTour, ASelvikHeaderOpensFromTheBrowserWithItsDataFileAsAnImage)
{
    ASSERT_TRUE(WriteSelvikPair(DataFolder()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("gold.inf"));
    EXPECT_TRUE(ShownWindows("gold", 1));
}

TEST_F(InstrumentFilesTour, AnAnfatecParameterFileOpensEachDataFileItNames)
{
    ASSERT_TRUE(WriteAnfatecScan(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "scan.txt").string()}));
    EXPECT_TRUE(ShownWindows("scan Image", 2));
}

TEST_F(InstrumentFilesTour, AnNtMdtTextExportAndAnStmImgImageOpenFromTheCommandLine)
{
    ASSERT_TRUE(WriteTextAndBinaryRamps(DataFolder()));
    ASSERT_TRUE(Start({(DataFolder() / "export.txt").string(), (DataFolder() / "probe.img").string()}));
    EXPECT_TRUE(ShownWindows("export", 1));
    EXPECT_TRUE(ShownWindows("probe", 1));
}

TEST_F(InstrumentFilesTour, AnNtMdtFileOpensFromTheBrowserWithAnImageOfEachFrame)
{
    ASSERT_TRUE(WriteNtMdtFile(DataFolder() / "grain.mdt"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(OpenListedFile("grain.mdt"));
    EXPECT_TRUE(ShownWindows("grain", 2));
}

TEST_F(InstrumentFilesTour, ACitsImgFileOpensFromTheBrowserAsASpectroscopyImage)
{
    // 16 x 16: a ramp of topography codes, then four bias points of ramps.
    std::string bytes(4096, '\0');
    bytes.replace(0, 8, "CITSIMG ");
    bytes.replace(10, 4, Le16(16) + Le16(16));
    bytes.replace(22, 20, LeFloat(3.0F) + LeFloat(0.8F) + LeFloat(12.0F) + LeFloat(500.0F) + LeFloat(500.0F));
    bytes.replace(1174, 16, LeFloat(-0.5F) + LeFloat(-0.25F) + LeFloat(0.25F) + LeFloat(0.5F));
    bytes.replace(2198, 8, LeFloat(2500.0F) + LeFloat(0.2F));
    bytes.replace(2206, 2, Le16(4));
    for (int frame = 0; frame < 5; ++frame)
        for (int i = 0; i < 256; ++i)
            bytes += Le16(static_cast<unsigned>(i % 16 * 300 + i / 16 * 100 + frame * 50));
    ASSERT_TRUE(WriteBytes(DataFolder() / "ramp.cits", bytes));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("ramp.cits"));
    EXPECT_TRUE(ShownWindows("ramp", 1));
}

TEST_F(InstrumentFilesTour, ADdGridOpensFromTheBrowserAsFourSpectroscopyImages)
{
    // 1024 records of two 16-bit points: the four sweeps of a 16 x 16 grid.
    std::string bytes;
    for (int i = 0; i < 1024; ++i)
    {
        std::string record(656, '\0');
        record.replace(0, 2, "DD");
        record.replace(40, 8, Le32(2) + Le32(2));
        record.replace(400, 2, Le16(0x3333));
        record.replace(428, 16, LeDouble(-1.0) + LeDouble(2.0));
        record.replace(528, 4, Le16(0x3333) + Le16(2));
        record.replace(540, 16, LeDouble(1.0) + LeDouble(0.5));
        bytes += record + Le16(static_cast<unsigned>(10 * i)) + Le16(static_cast<unsigned>(7 * i + 1));
    }
    ASSERT_TRUE(WriteBytes(DataFolder() / "grid.dd", bytes));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(OpenListedFile("grid.dd"));
    EXPECT_TRUE(ShownWindows("grid", 4));
}

TEST_F(InstrumentFilesTour, AnAistFileOpensFromTheBrowserWithAnImageOfEachRaster)
{
    ASSERT_TRUE(WriteAistScan(DataFolder() / "terrace.aist"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(OpenListedFile("terrace.aist"));
    EXPECT_TRUE(ShownWindows("Image 1:Topography", 1));
    EXPECT_TRUE(ShownWindows("Image 2:Current", 1));
}

TEST_F(InstrumentFilesTour, AJeolCurveAndAnAsylumForceFileOpenFromTheCommandLineAsCurveWindows)
{
    ASSERT_TRUE(WriteJeolAndForceCurves(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "junction.jeol").string(), (DataFolder() / "pull.ibw").string()}));
    std::vector<CCurveView*> jeol;
    std::vector<CCurveView*> force;
    for (CMDIChildWnd* pWindow : Windows())
        if (auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow)))
            (Title(pWindow).Find("junction") >= 0 ? jeol : force).push_back(pView);
    ASSERT_EQ(jeol.size(), 1u) << WindowTitles();
    EXPECT_EQ(jeol[0]->GetCurve()->GetXUnit(), "V");
    EXPECT_EQ(jeol[0]->GetCurve()->GetYUnit(), "nA");
    EXPECT_EQ(jeol[0]->GetCurve()->GetNumberOfPoints(0), 21);
    ASSERT_EQ(force.size(), 2u) << WindowTitles();
    for (CCurveView* pView : force)
        EXPECT_DOUBLE_EQ(pView->GetCurve()->GetX(0, 20), 20.0);
}

TEST_F(InstrumentFilesTour, AWsfImageAndAParkImageListOpenFromTheBrowser)
{
    ASSERT_TRUE(WriteWsfScan(DataFolder() / "terrace.wsf"));
    ASSERT_TRUE(WriteParkList(DataFolder()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("terrace.wsf"));
    EXPECT_TRUE(ShownWindows("terrace", 1));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(OpenListedFile("steps.lst"));
    EXPECT_TRUE(ShownWindows("steps", 2));
}

TEST_F(InstrumentFilesTour, AnOmicronMatrixExperimentOpensFromTheBrowserWithItsImagesAndMaps)
{
    ASSERT_TRUE(WriteMatrixExperiment(DataFolder()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(OpenListedFile("run_0001.mtrx"));
    EXPECT_TRUE(ShownWindows("Z TraceUp", 1));
    EXPECT_TRUE(ShownWindows("Z RetraceUp", 1));
    EXPECT_TRUE(ShownWindows("I(V) CITS Forward TraceUp", 1));
    EXPECT_TRUE(ShownWindows("I(V) CITS Backward TraceUp", 1));
}
