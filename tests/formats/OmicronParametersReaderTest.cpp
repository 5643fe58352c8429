#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "controls/ProgressInStatus.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/omicron/OmicronParametersReader.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ZoltStream.h"
#include "process/ImageProcessRegistry.h"

using namespace foreign_bytes;

namespace
{
// In the file's notation, whatever the user's locale.
std::string Number(double lfValue)
{
    char text[32] = {};
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), lfValue);
    return std::string(text, result.ptr);
}

std::string Be16(int value)
{
    const auto word = static_cast<std::uint16_t>(value);
    return std::string{static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
}

// A channel block: its channel line and comment lines.
std::string Block(const std::string& strLine, const std::string& strFile, const std::string& strUnit = "nm",
                  double lfMinimum = -10, double lfMaximum = 10, const std::string& strMore = "")
{
    std::string strBlock = strLine + "\n";
    strBlock += "  -32767 ;Minimum raw value\n  32767 ;Maximum raw value\n";
    strBlock += "  " + Number(lfMinimum) + " ;Minimum value in physical unit\n";
    strBlock += "  " + Number(lfMaximum) + " ;Maximum value in physical unit\n";
    strBlock += "  " + strUnit + " ;Physical unit\n" + strMore;
    if (!strFile.empty())
        strBlock += "  " + strFile + " ;Filename\n";
    return strBlock;
}

std::string ScanLines(int iColumns = 4, int iRows = 3)
{
    return "; Parameter file for SPM data\n; Omicron SPM Control 2.2\n"
           "Field X Size in nm : 100 ;Scan field\n"
           "Field Y Size in nm : 50 ;Scan field\n"
           "Image Size in X : " +
           std::to_string(iColumns) + " ;\nImage Size in Y : " + std::to_string(iRows) +
           " ;\n"
           "X Offset : 5 ;\nY Offset : -2 [pm] ;\n"
           "Gap Voltage : 0.8 ;\n";
}

// Rows x columns of big-endian values, each row from its last column.
std::string Be16Image(const std::vector<int>& values)
{
    std::string strBytes;
    for (int value : values)
        strBytes += Be16(value);
    return strBytes;
}

CMeasure MeasureOf(const CGraph* pGraph, const char* pszSection, const char* pszKey)
{
    return dynamic_cast<const CZoltImage*>(pGraph)->GetHeader()->GetMeasure(pszSection, pszKey);
}
} // namespace

class OmicronParametersReaderTest : public GraphsReadFixture
{
protected:
    // A map's topography is flattened by the plane-fit process.
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        RegisterImageProcesses();
    }
    void TearDown() override
    {
        Clear();
        UnregisterImageProcesses();
        GraphsReadFixture::TearDown();
    }
    std::string Write(const std::string& strName, const std::string& strBytes)
    {
        return m_folder.WriteFile(strName, strBytes);
    }
    // Reads the file of the folder; its count as the format table detects it.
    int Read(const std::string& strName, int* pCount = nullptr)
    {
        return ReadPath((m_folder.Path() / strName).string(), pCount);
    }
};

TEST_F(OmicronParametersReaderTest, ChannelsWithAFileEachGiveImagesWithTheScanOfTheFile)
{
    // Three channel lines, two file names: the third channel has no data.
    Write("scan.par", ScanLines() + Block("Topographic Channel : Z ;Channel", "scan.tf0") +
                          Block("Topographic Channel : I ;Channel", "scan.tf1", "nA", -2, 2) +
                          Block("Topographic Channel : V ;Channel", ""));
    // The first value of a row, 0x01 0x00, is its last column.
    Write("scan.tf0", Be16Image({256, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -256}));
    Write("scan.tf1", Be16Image({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    int nCount = 0;
    ASSERT_EQ(Read("scan.par", &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);

    const CImageSTM* pZ = Image(0);
    ASSERT_EQ(pZ->GetRows(), 3);
    ASSERT_EQ(pZ->GetColumns(), 4);
    // 512 counts of a 20 nm range over 65535 counts; the values in that step (the header keeps
    // six digits).
    const double lfStep = 20.0 / 65535;
    const auto Near = [](double lfValue, double lfExpected)
    { EXPECT_NEAR(lfValue, lfExpected, 1e-5 * std::abs(lfExpected)); };
    Near(pZ->GetZAmplitude().GetValue("nm"), 512 * lfStep);
    Near(pZ->m_mxData[0][3], 256 * lfStep);
    EXPECT_EQ(pZ->m_mxData[0][0], 0);
    Near(pZ->m_mxData[2][0], -256 * lfStep);
    EXPECT_EQ(pZ->GetAcquisitionChannel(), "Topography");
    // 512 counts of 3/32768 V stand for the amplitude.
    Near(pZ->GetZCalibration().GetValue("\xC5/V"), 512 * lfStep * 10 / (512 * 3.0 / 32768));
    Near(pZ->GetXAmplitude().GetValue("nm"), 100);
    Near(pZ->GetYAmplitude().GetValue("nm"), 50);
    Near(pZ->GetXOffset().GetValue("nm"), 5);
    Near(pZ->GetYOffset().GetValue("nm"), -0.002);
    Near(MeasureOf(pZ, "Control", "Topography Bias").GetValue("V"), 0.8);

    const CImageSTM* pI = Image(1);
    EXPECT_EQ(pI->GetAcquisitionChannel(), "Channel 1");
    EXPECT_DOUBLE_EQ(pI->GetSignalGain(), 100);
    Near(pI->GetZCalibration().GetValue("nm/V"), 1);
    Near(pI->GetZAmplitude().GetValue("nA"), 11 * 4.0 / 65535);
    Near(pI->m_mxData[2][0], 12 * 4.0 / 65535);
}

TEST_F(OmicronParametersReaderTest, KeyLinesAreReadByTheirWholeKeyAndTheirOneNumber)
{
    const std::string strChannel = Block("Topographic Channel : Z ;Channel", "scan.tf0");
    Write("scan.tf0", Be16Image(std::vector<int>(12, 7)));
    Write("stm.par", ScanLines() +
                         "SPM Method : STM ;\nFeedback Set : 0.5 ;\n"
                         "Measured Current Setpoint : 0.2 ;\nMeasured Current : 0.7 ;\n"
                         "X Drift : 0.5 [nm/s] ; of scan 2\nY Drift : 0.25 [nm/s] ;\n"
                         "Scan Speed : 40 ;\n" +
                         strChannel);
    ASSERT_EQ(Read("stm.par"), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const char* pszSection = CImageSTM::SECTION_MEASUREMENT_PARAMETERS;
    EXPECT_NEAR(MeasureOf(Image(0), pszSection, "Measured Current Setpoint").GetValue("nA"), 0.2, 1e-12);
    EXPECT_NEAR(MeasureOf(Image(0), pszSection, "Measured Current").GetValue("nA"), 0.7, 1e-12);
    // Two numbers on a line read as 0.
    EXPECT_EQ(MeasureOf(Image(0), pszSection, "X Drift").GetValue("nm/s"), 0);
    EXPECT_NEAR(MeasureOf(Image(0), pszSection, "Y Drift").GetValue("nm/s"), 0.25, 1e-12);
    // With the STM method read before it the feedback set is a current, and the set point with it.
    EXPECT_EQ(MeasureOf(Image(0), pszSection, "Feedback Set").GetUnit(), "nA");
    EXPECT_NEAR(Image(0)->GetSetPoint().GetValue("nA"), 0.5, 1e-12);

    Write("late.par", ScanLines() + "Feedback Set : 0.5 ;\nSPM Method : STM ;\n" + strChannel);
    ASSERT_EQ(Read("late.par"), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(MeasureOf(Image(0), pszSection, "Feedback Set").GetUnit(), "V");
}

TEST_F(OmicronParametersReaderTest, TheDataFileIsLookedForBesideTheParameterFileOnly)
{
    Write("scan.par", ScanLines(2, 1) + Block("Topographic Channel : Z ;Channel", "moved.tf0"));
    // Not under its own name, but under the parameter file's base name with its extension.
    Write("scan.tf0", Be16Image({1, 2}));
    ASSERT_EQ(Read("scan.par"), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image(0)->GetColumns(), 2);

    const struct
    {
        const char* pszName;
        const char* pszDataName;
    } refused[] = {
        {"up.par", "../up.tf0"},
        {"absolute.par", "/tmp/absolute.tf0"},
        {"missing.par", "nowhere.tf0"},
    };
    Write("up.tf0", Be16Image({1, 2}));
    for (const auto& c : refused)
    {
        Write(c.pszName, ScanLines(2, 1) + Block("Topographic Channel : Z ;Channel", c.pszDataName));
        EXPECT_EQ(Read(c.pszName), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }

    // Sizes that the data file cannot stand for are refused, a short file is filled.
    Write("huge.par", ScanLines(100000, 100000) + Block("Topographic Channel : Z ;Channel", "scan.tf0"));
    EXPECT_EQ(Read("huge.par"), GRAPH_READ_UNREADABLE);
    Write("short.par", ScanLines(4, 3) + Block("Topographic Channel : Z ;Channel", "scan.tf0"));
    ASSERT_EQ(Read("short.par"), GRAPH_READ_OK);
    EXPECT_EQ(Image(0)->m_mxData[0][3] < Image(0)->m_mxData[0][2], true);
    EXPECT_EQ(Image(0)->m_mxData[2][0], Image(0)->m_mxData[1][1]);
}

TEST_F(OmicronParametersReaderTest, SpectroscopyChannelsGiveCurvesOfTheirKind)
{
    const std::string strTopography = Block("Topographic Channel : Z ;Channel", "scan.tf0");
    Write("scan.tf0", Be16Image(std::vector<int>(12, 3)));
    const std::string strCurve =
        "  V ;Parameter\n  4 ;Number of spectroscopy points\n  -1 ;Start point spectroscopy\n"
        "  1 ;End point spectroscopy\n";
    Write("curve.par",
          ScanLines() + strTopography +
              Block("Spectroscopy Channel : I ;Channel", "curve.ivb", "nA", 2, 2 + 65.768, strCurve));
    // 338 header bytes, then little-endian counts.
    Write("curve.ivb", std::string(338, 'h') + Le16(0) + Le16(1000) + Le16(2000) + Le16(65535));
    ASSERT_EQ(Read("curve.par"), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const auto* pCurve = dynamic_cast<const CCurve*>(m_graphs[1]);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->IsCurveIV());
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    // A first count of 0 is the minimum at the start; the divisor is 65768.
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 0), -1);
    EXPECT_NEAR(pCurve->GetY(0, 0), 2, 1e-9);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 2), 0);
    EXPECT_NEAR(pCurve->GetY(0, 1), 3, 1e-9);
    EXPECT_NEAR(pCurve->GetY(0, 3), 2 + 65.535, 1e-9);

    // Five curves announced, three acquisition points: three curves, each with its own points.
    Write("points.par",
          ScanLines() + strTopography +
              Block("Spectroscopy Channel : Z ;Channel", "points.txt", "nm", 0, 65.768, "  Z ;Parameter\n"));
    std::string strText = "; OMICRON SPM SINGLE POINT SPECTROSCOPY\n;n_curves: 5\ncoordinates\n"
                          "1 2\n3 4\n5 6\nEND COORD\n";
    for (int k = 0; k < 5; ++k)
    {
        strText += "curve\n";
        for (int p = 0; p <= k; ++p)
            strText += std::to_string(p) + " " + std::to_string(1000 * (k + 1)) + "\n";
        strText += "END\n";
    }
    Write("points.txt", strText);
    ASSERT_EQ(Read("points.par"), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    pCurve = dynamic_cast<const CCurve*>(m_graphs[1]);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 3);
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_EQ(pCurve->GetNumberOfPoints(k), k + 1) << k;
        EXPECT_DOUBLE_EQ(pCurve->GetX(k, k), k) << k;
        EXPECT_NEAR(pCurve->GetY(k, 0), k + 1, 1e-9) << k;
    }
}

TEST_F(OmicronParametersReaderTest, MapsStandOverTheTopographyWithRampsOfTheirParameter)
{
    Write("scan.tf0", Be16Image({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Ten ramp points of a 2 x 2 grid, each the rows of its values, the first of a row its last column.
    std::string strMap;
    for (int v = 0; v < 10; ++v)
        strMap += Be16Image({v, 100 + v, 200 + v, 300 - v});
    Write("scan.sf0", strMap);
    const struct
    {
        const char* pszParameter;
        const char* pszUnit;
        const char* pszMode;
    } cases[] = {{"V", "V", "CITS"}, {"Z", "nm", "CITM"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszParameter);
        const std::string strRamp = std::string("  ") + c.pszParameter +
                                    " ;Parameter\n  10 ;Number of spectroscopy points\n"
                                    "  -1 ;Start point spectroscopy\n  1 ;End point spectroscopy\n";
        Write("map.par",
              ScanLines() + "Spectroscopy Points in X : 2 ;\nSpectroscopy Lines in Y : 2 ;\n" +
                  Block("Topographic Channel : Z ;Channel", "scan.tf0") +
                  Block("Spectroscopy Channel : I ;Channel", "scan.sf0", "nA", -32.767, 32.767, strRamp));
        ASSERT_EQ(Read("map.par"), GRAPH_READ_OK);
        ASSERT_EQ(m_graphs.GetSize(), 2);
        const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[1]);
        ASSERT_NE(pMap, nullptr);
        ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 10);
        ASSERT_EQ(pMap->GetNumberOfRows(), 2);
        ASSERT_EQ(pMap->GetNumberOfColumns(), 2);
        EXPECT_EQ(pMap->GetScanningMode(), c.pszMode);
        // The step is (end - start) / P.
        for (int v = 0; v < 10; ++v)
        {
            EXPECT_EQ(pMap->GetRampValue(v).GetUnit(), c.pszUnit);
            EXPECT_NEAR(pMap->GetRampValue(v).GetValue(c.pszUnit), -1 + 0.2 * v, 1e-9) << v;
        }
        // One count is 0.001 nA; the first of a row is its last column.
        EXPECT_NEAR(pMap->GetDataValue(1, 0, 3, true), 0.003, 1e-9);
        EXPECT_NEAR(pMap->GetDataValue(0, 0, 3, true), 0.103, 1e-9);
        EXPECT_NEAR(pMap->GetDataValue(0, 1, 3, true), 0.297, 1e-9);
        ASSERT_NE(pMap->GetTopography(), nullptr);
        EXPECT_EQ(pMap->GetTopography()->GetRows(), 2);
    }
}

TEST_F(OmicronParametersReaderTest, DamagedParameterFilesAreRefusedWithinWhatTheirFilesHold)
{
    Write("scan.tf0", Be16Image(std::vector<int>(12, 3)));
    Write("curve.ivb", std::string(338, 'h') + Le16(0) + Le16(1000));
    Write("points.txt", "; OMICRON SPM SINGLE POINT SPECTROSCOPY\n;n_curves: 2147483647\ncoordinates\n1 2\n"
                        "END COORD\ncurve\n0 1000\n1 2000\nEND\n");
    Write("scan.sf0", Be16Image(std::vector<int>(8, 1)));
    const std::string strTopography = Block("Topographic Channel : Z ;Channel", "scan.tf0");
    const auto Ramp = [](const std::string& strPoints)
    {
        return "  V ;Parameter\n  " + strPoints +
               " ;Number of spectroscopy points\n  -1 ;Start point spectroscopy\n  1 ;End point "
               "spectroscopy\n";
    };
    const std::string strGrid = "Spectroscopy Points in X : 2 ;\nSpectroscopy Lines in Y : 2 ;\n";
    const std::string strWhole = ScanLines() + strTopography;
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
        int nGraphs;
    } cases[] = {
        {"sizes of 2^31 - 1", ScanLines(2147483647, 2147483647) + strTopography, GRAPH_READ_UNREADABLE, 0},
        {"negative sizes", ScanLines(-4, 3) + strTopography, GRAPH_READ_UNREADABLE, 0},
        {"a data file above the folder",
         ScanLines() + Block("Topographic Channel : Z ;Channel", "../scan.tf0"), GRAPH_READ_UNREADABLE, 0},
        {"a file cut inside its channel block", strWhole.substr(0, strWhole.size() - 30),
         GRAPH_READ_UNREADABLE, 0},
        // Not taken for a parameter file at all.
        {"garbage after the first line", "; Parameter file for SPM data\n" + std::string(200, '\x9C'),
         GRAPH_READ_UNKNOWN_FORMAT, 0},
        {"a binary curve of 2^31 - 1 points",
         strWhole + Block("Spectroscopy Channel : I ;Channel", "curve.ivb", "nA", 2, 67, Ramp("2147483647")),
         GRAPH_READ_PARTIAL, 1},
        {"a text curve file of 2^31 - 1 curves",
         strWhole +
             Block("Spectroscopy Channel : Z ;Channel", "points.txt", "nm", 0, 65.768, "  Z ;Parameter\n"),
         GRAPH_READ_OK, 2},
        {"a map of 2^31 - 1 points",
         ScanLines() + strGrid + strTopography +
             Block("Spectroscopy Channel : I ;Channel", "scan.sf0", "nA", -1, 1, Ramp("2147483647")),
         GRAPH_READ_PARTIAL, 1},
        {"a map of negative points",
         ScanLines() + strGrid + strTopography +
             Block("Spectroscopy Channel : I ;Channel", "scan.sf0", "nA", -1, 1, Ramp("-2")),
         GRAPH_READ_PARTIAL, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        Write("damaged.par", c.strBytes);
        CAllocationWatch watch;
        EXPECT_EQ(Read("damaged.par"), c.iResult);
        watch.Stop();
        // The stream's buffer and what the small files hold.
        EXPECT_LT(watch.GetLargest(), std::size_t{CZoltStream::BUFFER_SIZE} + 4096);
        EXPECT_EQ(m_graphs.GetSize(), c.nGraphs);
    }
}

namespace
{
// An MPAR (big-endian) or MPPC header of 382 bytes.
struct MparFile_t
{
    bool bBigEndian = false;
    int iColumns = 3;
    int iRows = 2;
    float fZScale = 0.01F;
    std::string strCodes = std::string("\x01\x00\x02\x00", 4);
    int nPoints = 3;
    std::string strDate = "3.4.98  10:15";

    std::string Bytes() const
    {
        std::string strBytes(382, '\0');
        const auto Put = [&strBytes](std::size_t at, const std::string& strPart)
        { strBytes.replace(at, strPart.size(), strPart); };
        const auto Word = [this](std::uint32_t value) { return bBigEndian ? Be32(value) : Le32(value); };
        const auto Float = [this](float value) { return bBigEndian ? BeFloat(value) : LeFloat(value); };
        Put(0, bBigEndian ? "MPAR" : "MPPC");
        Put(4, Float(10));
        Put(8, Float(20));
        Put(12, Float(300));
        Put(16, Float(200));
        Put(28, Word(static_cast<std::uint32_t>(iColumns)));
        Put(32, Word(static_cast<std::uint32_t>(iRows)));
        Put(48, Float(fZScale));
        Put(65, strCodes);
        Put(112, Float(1.5F));
        Put(132, Float(0.25F));
        Put(152, Float(-1));
        Put(156, Float(1));
        Put(160, Float(0.5F));
        Put(164, Word(static_cast<std::uint32_t>(nPoints)));
        Put(312, strDate);
        Put(332, "gold");
        return strBytes;
    }
    std::string Values(const std::vector<int>& values) const
    {
        std::string strBytes;
        for (int value : values)
            strBytes += bBigEndian ? Be16(value) : Le16(static_cast<unsigned>(value));
        return strBytes;
    }
};
} // namespace

TEST_F(OmicronParametersReaderTest, MppcSlotsGiveTheirImagesFromTheirOwnFiles)
{
    const MparFile_t file;
    Write("SCAN.P01", file.Bytes());
    // From the name's last "p" on, in lower case.
    Write("tap01", file.Values({0, 1, 2, 3, 4, 65535}));
    Write("tcp01", file.Values({7, 7, 7, 7, 7, 8}));
    int nCount = 0;
    ASSERT_EQ(Read("SCAN.P01", &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pTopography = Image(0);
    EXPECT_EQ(pTopography->GetAcquisitionChannel(), "Topography");
    EXPECT_NEAR(pTopography->GetZAmplitude().GetValue("\xC5"), 655.35, 1e-3);
    EXPECT_NEAR(pTopography->GetXAmplitude().GetValue("\xC5"), 300, 1e-9);
    EXPECT_NEAR(pTopography->GetYOffset().GetValue("\xC5"), 20, 1e-9);
    EXPECT_NEAR(pTopography->GetSetPoint().GetValue("nA"), 0.25, 1e-9);
    EXPECT_NEAR(MeasureOf(pTopography, "Control", "Topography Bias").GetValue("V"), 1.5, 1e-9);
    // Each row starts at its last column.
    EXPECT_NEAR(pTopography->m_mxData[0][0], 2 * 0.01, 1e-6);
    EXPECT_NEAR(pTopography->m_mxData[1][0], 655.35, 1e-3);
    const CDateTime time = pTopography->GetAcquisitionTime();
    EXPECT_EQ(time.GetYear(), 1998);
    EXPECT_EQ(time.GetMonth(), 4);
    EXPECT_EQ(time.GetDay(), 3);
    EXPECT_EQ(time.GetHour(), 10);
    EXPECT_EQ(time.GetMinute(), 15);
    EXPECT_EQ(pTopography->GetComments(), "gold\nConverted from Omicron files");
    EXPECT_EQ(Image(1)->GetAcquisitionChannel(), "Channel 1");
    EXPECT_NEAR(Image(1)->GetZCalibration().GetValue("nm/V"), 1, 1e-12);
    EXPECT_NEAR(Image(1)->m_mxData[1][0], 0.08, 1e-6);
}

TEST_F(OmicronParametersReaderTest, AnMparMapStandsOverTheImageOfTheChannelBeforeIt)
{
    MparFile_t file;
    file.bBigEndian = true;
    file.strCodes = std::string("\x01\x02\x00\x02", 4);
    file.strDate = "3.4.2001  8:05";
    Write("scan.p7", file.Bytes());
    Write("tap7", file.Values(std::vector<int>(6, 1)));
    Write("tbp7", file.Values({10, 20, 30, 40, 50, 60}));
    // Three points per pixel; every row from its last column.
    std::vector<int> curves;
    for (int pixel = 0; pixel < 6; ++pixel)
        for (int k = 0; k < 3; ++k)
            curves.push_back(100 * pixel + k);
    Write("ts7", file.Values(curves));
    int nCount = 0;
    ASSERT_EQ(Read("scan.p7", &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 3);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_EQ(Image(1)->GetAcquisitionChannel(), "Channel 1");
    EXPECT_EQ(Image(0)->GetAcquisitionTime().GetYear(), 2001);
    const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[2]);
    ASSERT_NE(pMap, nullptr);
    ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 3);
    ASSERT_EQ(pMap->GetNumberOfRows(), 2);
    ASSERT_EQ(pMap->GetNumberOfColumns(), 3);
    EXPECT_EQ(pMap->GetScanningMode(), "CITS");
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pMap->GetRampValue(k).GetValue("nA"), -1 + 0.5 * k, 1e-9);
    EXPECT_DOUBLE_EQ(pMap->GetDataValue(2, 0, 1, true), 1);
    EXPECT_DOUBLE_EQ(pMap->GetDataValue(0, 0, 2, true), 202);
    EXPECT_DOUBLE_EQ(pMap->GetDataValue(0, 1, 0, true), 500);
    EXPECT_NEAR(pMap->GetImageMaximum(0), 500, 1e-9);
}

TEST_F(OmicronParametersReaderTest, DamagedMparFilesAreRefused)
{
    const auto Changed = [](auto change)
    {
        MparFile_t file;
        change(file);
        return file;
    };
    const struct
    {
        const char* pszCase;
        const char* pszName;
        MparFile_t file;
        std::string strCut;
        int iResult;
        int nGraphs;
    } cases[] = {
        {"a name without a p", "scan.dat", MparFile_t(), "", GRAPH_READ_UNREADABLE, 0},
        {"a header cut short", "scan.p2", MparFile_t(), "cut", GRAPH_READ_UNREADABLE, 0},
        {"rows beyond the data", "scan.p3", Changed([](MparFile_t& f) { f.iRows = 1000000; }), "",
         GRAPH_READ_UNREADABLE, 0},
        {"negative columns", "scan.p4", Changed([](MparFile_t& f) { f.iColumns = -3; }), "",
         GRAPH_READ_UNREADABLE, 0},
        {"rows and columns of 2^31 - 1", "scan.p7",
         Changed([](MparFile_t& f) { f.iRows = f.iColumns = 2147483647; }), "", GRAPH_READ_UNREADABLE, 0},
        {"a map of 2^31 - 1 points", "scan.p8",
         Changed(
             [](MparFile_t& f)
             {
                 f.strCodes = std::string("\x01\x00\x00\x01", 4);
                 f.nPoints = 2147483647;
             }),
         "", GRAPH_READ_PARTIAL, 1},
        {"a map of negative points", "scan.p5",
         Changed(
             [](MparFile_t& f)
             {
                 f.strCodes = std::string("\x01\x00\x00\x01", 4);
                 f.nPoints = -2;
             }),
         "", GRAPH_READ_PARTIAL, 1},
        {"a map without an image channel", "scan.p6",
         Changed([](MparFile_t& f) { f.strCodes = std::string("\x00\x00\x00\x01", 4); }), "",
         GRAPH_READ_UNREADABLE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        const std::string strBytes = c.file.Bytes();
        Write(c.pszName, c.strCut.empty() ? strBytes : strBytes.substr(0, 300));
        const std::string strName(c.pszName);
        const std::string strSuffix = strName.substr(std::min(strName.rfind('p'), strName.size() - 1));
        Write("ta" + strSuffix, c.file.Values({1, 2, 3, 4, 5, 6}));
        Write("ts" + strSuffix.substr(1), c.file.Values(std::vector<int>(18, 1)));
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.pszName), c.iResult);
        watch.Stop();
        // The stream's buffer and what the small files hold.
        EXPECT_LT(watch.GetLargest(), std::size_t{CZoltStream::BUFFER_SIZE} + 4096);
        EXPECT_EQ(m_graphs.GetSize(), c.nGraphs);
    }
}

namespace
{
// The bars made during a read and the texts posted beside them.
struct ProgressRecord_t
{
    int made = 0;
    std::vector<std::string> texts;
};
ProgressRecord_t s_progress;

class CRecordingProgress : public CProgressInterface
{
public:
    void StepIt(bool) override {}
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString& strText) override { s_progress.texts.emplace_back(strText.GetString()); }
};

CProgressInterface* MakeRecordingProgress(const CString&, int)
{
    ++s_progress.made;
    return new CRecordingProgress;
}
} // namespace

TEST_F(OmicronParametersReaderTest, MapsNameTheirStepBesideTheBarOnlyWhenProgressIsAsked)
{
    Write("scan.tf0", Be16Image(std::vector<int>(12, 1)));
    Write("scan.tb0", Be16Image(std::vector<int>(12, 2)));
    std::string strMap;
    for (int v = 0; v < 4; ++v)
        strMap += Be16Image({v, v, v, v});
    Write("scan.sf0", strMap);
    Write("map.par", ScanLines() + "Spectroscopy Points in X : 2 ;\nSpectroscopy Lines in Y : 2 ;\n" +
                         Block("Topographic Channel : Z ;Channel", "scan.tf0") +
                         Block("Topographic Channel : Z ;Channel", "scan.tb0") +
                         Block("Spectroscopy Channel : I ;Channel", "scan.sf0", "nA", -32.767, 32.767,
                               "  V ;Parameter\n  4 ;Number of spectroscopy points\n"
                               "  -1 ;Start point spectroscopy\n  1 ;End point spectroscopy\n"));
    MparFile_t mpar;
    mpar.bBigEndian = true;
    mpar.strCodes = std::string("\x01\x02\x00\x02", 4);
    Write("scan.p7", mpar.Bytes());
    Write("tap7", mpar.Values(std::vector<int>(6, 1)));
    Write("tbp7", mpar.Values(std::vector<int>(6, 2)));
    Write("ts7", mpar.Values(std::vector<int>(18, 3)));
    const struct
    {
        const char* pszFile;
        const char* pszText;
    } cases[] = {{"map.par", "Loading GSI File"}, {"scan.p7", "Loading CITS File"}};
    SetProgressMaker(MakeRecordingProgress);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszFile);
        for (const bool bShowProgress : {true, false})
        {
            s_progress = ProgressRecord_t();
            Clear();
            CZoltStream stream;
            ASSERT_TRUE(stream.Open((m_folder.Path() / c.pszFile).string().c_str()));
            ASSERT_EQ(GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, bShowProgress, -1), GRAPH_READ_OK);
            ASSERT_EQ(m_graphs.GetSize(), 3);
            EXPECT_NE(dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[2]), nullptr);
            EXPECT_EQ(s_progress.made, bShowProgress ? 1 : 0);
            EXPECT_EQ(s_progress.texts,
                      bShowProgress ? std::vector<std::string>{c.pszText} : std::vector<std::string>{});
        }
    }
    SetProgressMaker(&CProgressInStatus::Make);
}

TEST(MparDataFileNameTest, NamesFollowTheLastPOfTheParameterFile)
{
    EXPECT_EQ(MparDataFileName("/data/Surface.P01", 0), "tap01");
    EXPECT_EQ(MparDataFileName("/data/surface.p01", 2), "tcp01");
    EXPECT_EQ(MparDataFileName("/data/surface.p01", 3), "ts01");
    EXPECT_EQ(MparDataFileName("/data/psp.dat", 1), "tbp.dat");
    EXPECT_EQ(MparDataFileName("/data/p/surface.dat", 0), "");
}

class OmicronOpenTest : public ForeignOpenTest
{
};

TEST_F(OmicronOpenTest, FileOpenGivesTheChannelsOfParameterAndMppcFiles)
{
    WriteData("scan.tf0", Be16Image({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    std::vector<const CGraph*> graphs =
        Open(WriteData("scan.par", ScanLines() + Block("Topographic Channel : Z ;Channel", "scan.tf0")));
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_TRUE(graphs[0]->IsImageSTM());

    const MparFile_t file;
    WriteData("tap01", file.Values({0, 1, 2, 3, 4, 5}));
    WriteData("tcp01", file.Values({0, 1, 2, 3, 4, 5}));
    graphs = Open(WriteData("surface.p01", file.Bytes()));
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
