#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "formats/FileOpenFixture.h"
#include "formats/NanoscopeBytes.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "view/STMDoc.h"

using foreign_bytes::Le16;
using foreign_bytes::Le32;
using namespace nanoscope_bytes;

namespace
{
CString Value(CImageHeader* pHeader, const char* pszSection, const char* pszKey)
{
    return pHeader->GetString(pszSection, pszKey);
}
} // namespace

// A tool fed with header lines as the reader feeds it.
class NanoscopeToolsTest : public ZoltAppTest
{
protected:
    void Parse(const std::vector<std::string>& lines)
    {
        CString strSection;
        int iCounter = 0;
        for (const std::string& strLine : lines)
            strSection = m_tools.ParseHeaderLine(strLine.c_str(), strSection, &iCounter);
    }
    CNanoscopeTools m_tools;
};

TEST_F(NanoscopeToolsTest, HeaderLinesAreStoredBySectionWithVersionAndDate)
{
    Parse({"\\*File list", "\\Version: 0x05120005", "\\Start context: OL", "\\*Scanner list",
           "\\*Ciao image list", "\\@2:Image Data: S [Height] \"Height\"", "no separator"});
    const std::vector<CString>& catalogue = m_tools.GetCatalogue();
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue[2], "03_\\*Ciao image list");
    EXPECT_EQ(CNanoscopeTools::StripSectionNumber(catalogue[2]), "\\*Ciao image list");
    EXPECT_EQ(m_tools.GetString(catalogue[2], "\\@2:image data"), "S [Height] \"Height\"");
    EXPECT_EQ(m_tools.GetDataName(catalogue[2], NANOSCOPE_FILE_IMAGES), "Height");
    EXPECT_EQ(m_tools.GetDataName(catalogue[1], NANOSCOPE_FILE_IMAGES), "");
    EXPECT_TRUE(m_tools.IsVersionRead());
    EXPECT_EQ(m_tools.GetVersion(), 0x05120005);
    // Only sections after the list section are searched.
    CString strFound;
    EXPECT_FALSE(m_tools.FindStringInSections("\\start context", &strFound));

    CNanoscopeTools decimal;
    CString strSection;
    int iCounter = 0;
    decimal.ParseHeaderLine("\\Version: 4.32", strSection, &iCounter);
    EXPECT_EQ(decimal.GetVersion(), 4);

    const struct
    {
        const char* pszLine;
        int iDay, iMonth, iYear, iHour, iMinute, iSecond;
    } dates[] = {
        {"\\Date: 3-4-1999", 3, 4, 1999, 0, 0, 0},
        // The month word is compared with its letter case.
        {"\\Date: 10:21:06 AM Mon feb 28 2005", 28, 1, 2005, 10, 21, 6},
        // The afternoon marker is not applied.
        {"\\Date: 02:34:41 PM Wed Oct 19 2005", 19, 10, 2005, 2, 34, 41},
        {"\\Date: nothing", 1, 1, 1980, 0, 0, 0},
    };
    for (const auto& d : dates)
    {
        m_tools.ParseDateLine(d.pszLine);
        const CDateTime date = m_tools.GetDate();
        EXPECT_EQ(date.GetDay(), d.iDay) << d.pszLine;
        EXPECT_EQ(date.GetMonth(), d.iMonth) << d.pszLine;
        EXPECT_EQ(date.GetYear(), d.iYear) << d.pszLine;
        EXPECT_EQ(date.GetHour(), d.iHour) << d.pszLine;
        EXPECT_EQ(date.GetMinute(), d.iMinute) << d.pszLine;
        EXPECT_EQ(date.GetSecond(), d.iSecond) << d.pszLine;
    }
}

TEST_F(NanoscopeToolsTest, ScaleChainsGoThroughTheSensitivitiesOfTheSectionsPassed)
{
    Parse({"\\*File list", "\\Version: 0x05120005", "\\*Scanner list", "\\@Sens. Zscan: V 8.736770 nm/V",
           "\\*Ciao scan list", "\\@Sens. Other: V 2 nm/V", "\\@Sens. Phase: V 1", "\\@Sens. Bare: nothing",
           "\\*Ciao image list", Z_SCALE, "\\@2:Phase: V [Sens. Phase] (0.1 V/LSB) 3",
           "\\@2:Other: V [Sens. Other] (0.1 V/LSB) 3", "\\@2:Degrees: V (0.1 V/LSB) 2 \xBA",
           "\\@2:Bare: V [Sens. Bare] (0.1 V/LSB) 3 V", "\\Z scale: 0.5 ~m (12)",
           "\\@4:Ramp begin: V (0.1 V/LSB) 10 nm", "\\@4:Ramp end: V (0.1 V/LSB) 110 nm"});
    const CString scanner = m_tools.GetCatalogue()[1];
    const CString scan = m_tools.GetCatalogue()[2];
    const CString image = m_tools.GetCatalogue()[3];
    const CMeasure hard = m_tools.GetScaledValue(image, "\\@2:z scale", scanner, "", false, false);
    EXPECT_NEAR(hard.GetValue(nullptr), 15.3767152, 1e-9);
    EXPECT_EQ(hard.GetUnit(), "nm");
    EXPECT_NEAR(m_tools.GetScaledValue(image, "\\@2:z scale", scanner, "", true, false).GetValue(nullptr),
                0.05865751178959, 1e-12);
    const NanoscopeSensitivitySections_t sections = {scanner, scan, "", ""};
    EXPECT_NEAR(m_tools.GetZScale(image, NANOSCOPE_FILE_IMAGES, sections).GetValue(nullptr),
                0.0002346300537109375, 1e-15);
    // Found in the second section as well; in neither, the hard value stands.
    EXPECT_NEAR(m_tools.GetScaledValue(image, "\\@2:z scale", "", scanner, false, false).GetValue(nullptr),
                15.3767152, 1e-9);
    const CMeasure none = m_tools.GetScaledValue(image, "\\@2:z scale", scan, "", false, false);
    EXPECT_DOUBLE_EQ(none.GetValue(nullptr), 1.76);
    EXPECT_EQ(none.GetUnit(), "V");

    const struct
    {
        const char* pszKey;
        double lfValue;
        const char* pszUnit;
    } cases[] = {
        {"\\@2:phase", 3, "Deg"}, {"\\@2:other", 6, "nm"},     {"\\@2:degrees", 2, "Deg"},
        {"\\@2:bare", 3, "V"},    {"\\@2:missing", 1, "a.u."},
    };
    for (const auto& c : cases)
    {
        const CMeasure value = m_tools.GetScaledValue(image, c.pszKey, scanner, scan, false, false);
        EXPECT_DOUBLE_EQ(value.GetValue(nullptr), c.lfValue) << c.pszKey;
        EXPECT_EQ(value.GetUnit(), c.pszUnit) << c.pszKey;
    }
    EXPECT_TRUE(LogContains("holds no number"));
    const CMeasure legacy = m_tools.GetLegacyZScale(image, "\\z scale");
    EXPECT_DOUBLE_EQ(legacy.GetValue(nullptr), 0.5);
    EXPECT_EQ(legacy.GetUnit(), "\xB5m");
    double lfStart = 0;
    const CMeasure ramp = m_tools.GetRampSize(image, &lfStart, sections);
    EXPECT_DOUBLE_EQ(ramp.GetValue(nullptr), 100.0);
    EXPECT_EQ(ramp.GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(lfStart, 10.0);
}

TEST_F(NanoscopeToolsTest, TheFirstDeflectionKeyFoundDecides)
{
    Parse({"\\*File list", "\\*Ciao force list", "\\Detect sens.: 0.5", "\\In sensitivity: 2"});
    const CMeasure deflection = m_tools.GetDeflectionSensitivity();
    EXPECT_DOUBLE_EQ(deflection.GetValue(nullptr), 40.0);
    EXPECT_EQ(deflection.GetUnit(), "nm");
    CNanoscopeTools bare;
    EXPECT_EQ(bare.GetDeflectionSensitivity().GetUnit(), "a.u.");
}

// Files the test writes, read through the format table of an application object, whose start
// registers the readers.
class NanoscopeReaderTest : public ZoltAppTest
{
protected:
    void TearDown() override
    {
        Clear();
        ZoltAppTest::TearDown();
    }
    void Clear()
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
    }
    int Read(const std::string& strBytes, int* pAnnounced = nullptr)
    {
        Clear();
        const std::string strPath = m_folder.WriteFile("scan.001", strBytes);
        CZoltStream stream;
        if (!stream.Open(strPath.c_str()))
            return -1;
        const int iResult = GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, false, -1);
        if (pAnnounced)
        {
            CZoltStream again;
            again.Open(strPath.c_str());
            GetGraphReader()->ReadSingleGraph(&again, nullptr, pAnnounced, -1);
        }
        return iResult;
    }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
    CCurve* Curve(int i) const { return dynamic_cast<CCurve*>(m_graphs[i]); }

    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
};

TEST_F(NanoscopeReaderTest, TheSectionsGiveTheirGraphsInFileOrder)
{
    const struct
    {
        const char* pszCase;
        std::vector<std::string> lines;
        int nGraphs;
    } cases[] = {
        {"force file", {"\\*Force file list", "\\*Ciao force image list", "\\Samps/line: 2"}, 1},
        {"force-volume section",
         {"\\*Force file list", "\\*Ciao force image list", "\\Start context: FVOL"},
         2},
        {"force-volume file",
         {"\\*File list", "\\Start context: FVOL", "\\*Ciao image list", "\\Samps/line: 2",
          "\\*Ciao force image list", "\\Start context: FVOL"},
         2},
        {"sts plots and scanner",
         {"\\*File list", "\\*Scanner list", "\\x: 1", "\\*STS plot i(v) image list x", "\\x: 1",
          "\\*EC STM plot y", "\\x: 1"},
         2},
        {"no section", {"\\Version: 1"}, 0},
    };
    for (const auto& c : cases)
    {
        const std::string strPath = m_folder.WriteFile("count.001", NanoscopeFile(c.lines));
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(strPath.c_str()));
        CNanoscopeTools tools;
        EXPECT_EQ(tools.CountNanoscopeGraphs(&stream), c.nGraphs) << c.pszCase;
        EXPECT_EQ(stream.GetPosition(), 0) << c.pszCase;
    }

    // An image, a force curve and a second image, with the scanner list before them.
    const std::vector<std::string> header =
        Join(Join(Join(FILE_LIST, SCANNER), ImageSection(4, 2, {Z_SCALE, "\\Line direction: Retrace"})),
             {"\\*Ciao force image list", "\\Data offset: " + std::to_string(DATA_OFFSET + 16),
              "\\Data length: 8", "\\Samps/line: 4", "\\@2:Image Data: S [Deflection] \"Deflection Error\"",
              "\\@4:Ramp size: V (0.1 V/LSB) 400 nm", "\\*Ciao image list", OFFSET, "\\Data length: 4",
              "\\Samps/line: 2 1", "\\Scan size: 500 nm", "\\Aspect ratio: 2:1"});
    int nAnnounced = 0;
    ASSERT_EQ(Read(NanoscopeFile(header, Samples({1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40})), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 3);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    const CImageSTM* pImage = Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 4);
    // The first sample of a row is its last column.
    const double lfStep = 15.3767152 / 65536;
    EXPECT_NEAR(pImage->m_mxData[0][3], 1 * lfStep, 1e-12);
    EXPECT_NEAR(pImage->m_mxData[1][0], 8 * lfStep, 1e-12);
    CImageHeader* pHeader = pImage->GetHeader();
    EXPECT_EQ(pImage->GetXAmplitude().GetValue(nullptr), 10.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Height");
    EXPECT_EQ(pImage->GetXScanDirection(), -1);
    EXPECT_EQ(pImage->GetComments(), "Converted from di files");
    EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    EXPECT_EQ(pImage->GetSetPoint().GetValue(nullptr), 0.0);
    EXPECT_EQ(pImage->GetSetPoint().GetUnit(), "nA");
    EXPECT_EQ(Value(pHeader, "Head Settings", "X Calibration"), "100 nm/V");
    EXPECT_EQ(Value(pHeader, "General Info", "Z Amplitude").Find("nm") > 0, true);

    const CCurve* pCurve = Curve(1);
    ASSERT_NE(dynamic_cast<const CCurveFZ*>(pCurve), nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 0).x, 400.0);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 3).x, 0.0);

    // Aspect 2:1 halves the height of a scan size given once.
    const CImageSTM* pSecond = Image(2);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetRows(), 1);
    EXPECT_DOUBLE_EQ(pSecond->GetXAmplitude().GetValue(nullptr), 500.0);
    EXPECT_DOUBLE_EQ(pSecond->GetYAmplitude().GetValue(nullptr), 250.0);
}

TEST_F(NanoscopeReaderTest, ImageSectionsAsTheirKeysDescribeThem)
{
    const auto One = [](std::vector<std::string> section, const std::string& strData)
    { return NanoscopeFile(Join(FILE_LIST, section), strData); };
    const std::string strScale = "\\@2:Z scale: V (0.1 V/LSB) 32768 nm";
    const struct
    {
        const char* pszCase;
        std::vector<std::string> section;
        std::string strData;
        int iRows, iColumns;
        double lfYAmplitude;
        const char* pszDirection;
    } cases[] = {
        {"512 x 256", ImageSection(512, 256), Ramp(512 * 256), 256, 512, 10, "Forward"},
        {"samps/line 256 128",
         {"\\*Ciao image list", OFFSET, "\\Data length: 1", "\\Samps/line: 256 128", "\\Scan size: 500 nm"},
         Ramp(256 * 128),
         128,
         256,
         500,
         "Forward"},
        {"aspect 1:2", ImageSection(2, 2, {"\\Aspect ratio: 1:2"}), Ramp(4), 2, 2, 20, "Forward"},
        {"aspect 1:1", ImageSection(2, 2, {"\\Aspect ratio: 1:1", "\\Scan size: 10 7 ~m"}), Ramp(4), 2, 2, 7,
         "Forward"},
        {"aspect 2:0", ImageSection(2, 2, {"\\Aspect ratio: 2:0"}), Ramp(4), 2, 2, 10, "Forward"},
        {"trace", ImageSection(2, 2, {"\\Line direction: Trace"}), Ramp(4), 2, 2, 10, "Forward"},
        {"valid window",
         ImageSection(4, 3,
                      {"\\Valid data start X: 1", "\\Valid data len X: 2", "\\Valid data start Y: 1",
                       "\\Valid data len Y: 2"}),
         Ramp(12), 2, 2, 10, "Forward"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Read(One(c.section, c.strData)), GRAPH_READ_OK) << c.pszCase;
        ASSERT_EQ(m_graphs.GetSize(), 1) << c.pszCase;
        const CImageSTM* pImage = Image(0);
        EXPECT_EQ(pImage->GetRows(), c.iRows) << c.pszCase;
        EXPECT_EQ(pImage->GetColumns(), c.iColumns) << c.pszCase;
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(nullptr), c.lfYAmplitude) << c.pszCase;
        EXPECT_EQ(Value(pImage->GetHeader(), "General Info", "X scanning direction"), c.pszDirection)
            << c.pszCase;
    }
    // The window starts a row in and a column in: samples 5 and 6 of the 4-column rows.
    ASSERT_EQ(Read(One(ImageSection(4, 3,
                                    {"\\Valid data start X: 1", "\\Valid data len X: 2",
                                     "\\Valid data start Y: 1", "\\Valid data len Y: 2", strScale}),
                       Ramp(12))),
              GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][1], 2.5);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][0], 3.0);

    // One step of 0.5 nm; a sample 1 lands in the last column.
    ASSERT_EQ(Read(One(ImageSection(2, 1, {strScale}), Samples({1, 0}))), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][1], 0.5);
    EXPECT_EQ(Image(0)->GetZAmplitude().GetUnit(), "nm");

    // From version 0x09200000 samples take 4 bytes whatever "\bytes/pixel" says.
    const std::vector<std::string> version9 = {"\\*File list", "\\Version: 0x09200000"};
    ASSERT_EQ(Read(NanoscopeFile(Join(version9, ImageSection(2, 1, {"\\Bytes/pixel: 2", strScale})),
                                 Le32(3) + Le32(0xFFFFFFFE))),
              GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][1], 1.5);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][0], -1.0);

    // Bias, set point and tip potential from their keys.
    ASSERT_EQ(Read(One(ImageSection(2, 1,
                                    {"\\@2:Bias: 250", "\\Setpoint: 32767", "\\In sens. aux A: 2",
                                     "\\Tip potential: 0.5", "\\In1 max: 32767", "\\Scan rate: 1.5",
                                     "\\Data type: AFM"}),
                       Ramp(2))),
              GRAPH_READ_OK);
    CImageHeader* pHeader = Image(0)->GetHeader();
    EXPECT_EQ(Value(pHeader, "Control", "Topography Bias"), "250 mV");
    EXPECT_DOUBLE_EQ(Image(0)->GetSetPoint().GetValue("nA"), 2.0);
    EXPECT_EQ(Value(pHeader, "Nanoscope settings", "Tip potential"), "500 mV");
    EXPECT_EQ(Image(0)->GetHeadType(), "AFM");
}

TEST_F(NanoscopeReaderTest, ForceCurvesTakeTheirCountsRampAndClass)
{
    const auto Curves = [](const std::string& strSection, const std::string& strCounts, int iLength,
                           const std::string& strName)
    {
        return NanoscopeFile({"\\*Force file list", "\\*Scanner list", "\\@Sens. Zscan: V 1 nm/V", strSection,
                              OFFSET, "\\Data length: " + std::to_string(iLength),
                              "\\Samps/line: " + strCounts, "\\@4:Image Data: S [X] \"" + strName + "\"",
                              "\\@4:Ramp size: V [Sens. Zscan] (1 V/LSB) 400 V",
                              "\\@4:Z scale: V (0.5 V/LSB) 1 V"},
                             Ramp(1024, 1));
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int nLines;
        int nPoints;
    } cases[] = {
        {"512 in 2048 bytes", Curves("\\*Ciao force image list", "512", 2048, "Deflection"), 1, 512},
        {"256 256", Curves("\\*Ciao force image list", "256 256", 2048, "Deflection"), 2, 256},
        {"256 2", Curves("\\*Ciao force image list", "256 2", 2048, "Deflection"), 2, 256},
        {"256 1", Curves("\\*Ciao force image list", "256 1", 2048, "Deflection"), 1, 256},
        {"300 200", Curves("\\*Ciao force image list", "300 200", 2048, "Deflection"), 2, 300},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Read(c.strBytes), GRAPH_READ_OK) << c.pszCase;
        ASSERT_EQ(m_graphs.GetSize(), 1) << c.pszCase;
        const CCurve* pCurve = Curve(0);
        EXPECT_NE(dynamic_cast<const CCurveFZ*>(pCurve), nullptr) << c.pszCase;
        EXPECT_EQ(pCurve->GetNumberOfLines(), c.nLines) << c.pszCase;
        EXPECT_EQ(pCurve->GetNumberOfPoints(-1), c.nPoints) << c.pszCase;
    }
    // 300 and 200: the first line holds the last count, padded with its last value.
    ASSERT_EQ(Read(cases[4].strBytes), GRAPH_READ_OK);
    const CCurve* pCurve = Curve(0);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 200);
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 300);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 199).y, 100.0);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 250).y, 100.0);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, 0).y, 150.5);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, 0).x, 400.0);
    EXPECT_NEAR(pCurve->GetPoint(1, 1).x, 400.0 - 400.0 / 299, 1e-9);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, 299).x, 0.0);

    // 512 points of a 400 nm ramp run down from 400 in steps of 400 / 511.
    ASSERT_EQ(Read(cases[0].strBytes), GRAPH_READ_OK);
    EXPECT_NEAR(Curve(0)->GetPoint(0, 1).x, 399.217, 1e-3);
    EXPECT_EQ(Curve(0)->GetXUnit(), "nm");

    ASSERT_EQ(Read(Curves("\\*STS plot i(v) image list", "512", 2048, "Current")), GRAPH_READ_OK);
    EXPECT_NE(dynamic_cast<const CCurveIV*>(Curve(0)), nullptr);
    ASSERT_EQ(Read(Curves("\\*Section line list", "512", 2048, "Height")), GRAPH_READ_OK);
    EXPECT_EQ(CString(Curve(0)->GetRuntimeClassName()), "CCurve");
    EXPECT_EQ(Curve(0)->GetYAxisText(false).GetText(), "Height[#y]");
    EXPECT_EQ(Curve(0)->GetHeader()->GetString("Miscellaneous", "Comments"), "Converted from di files");

    EXPECT_EQ(Read(Curves("\\*Ciao force image list", "512", 1000, "Deflection")), GRAPH_READ_UNREADABLE);
}

TEST_F(NanoscopeReaderTest, ForceVolumesGiveTwoDataSetsOverTheirTopography)
{
    const auto Volume = [](const std::string& strVersion, const std::string& strCounts, int iSide, int nFirst,
                           int nSecond, bool bImage)
    {
        const int iLength = iSide * iSide * (nFirst + nSecond) * 2;
        std::vector<std::string> lines = {"\\*File list", "\\Version: " + strVersion,
                                          "\\Start context: FVOL"};
        if (bImage)
            lines =
                Join(lines, {"\\*Ciao image list", "\\Data offset: " + std::to_string(DATA_OFFSET + iLength),
                             "\\Data length: 32768", "\\Samps/line: 128", "\\Number of lines: 128",
                             "\\Scan size: 2 2 ~m"});
        lines = Join(lines, {"\\*Ciao force image list", "\\Start context: FVOL", OFFSET,
                             "\\Data length: " + std::to_string(iLength), "\\Samps/line: " + strCounts,
                             "\\@4:Ramp size: V (1 V/LSB) 500 nm"});
        std::string strData;
        for (int p = 0; p < iSide * iSide; ++p)
            strData += Ramp(nFirst, 1) + Ramp(nSecond, 1001);
        return NanoscopeFile(lines, strData + (bImage ? Ramp(128 * 128) : std::string()));
    };
    ASSERT_EQ(Read(Volume("0x05120005", "64 64", 64, 64, 64, true)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto* pVolume = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[i]);
        ASSERT_NE(pVolume, nullptr);
        EXPECT_EQ(pVolume->GetNumberOfRows(), 64);
        EXPECT_EQ(pVolume->GetNumberOfColumns(), 64);
        EXPECT_EQ(pVolume->GetNumberOfPointsPerRamp(), 64);
        ASSERT_NE(pVolume->GetTopography(), nullptr);
        EXPECT_EQ(pVolume->GetTopography()->GetRows(), 64) << "resampled";
        EXPECT_EQ(pVolume->GetTopography()->GetAcquisitionChannel(), "Topography");
        EXPECT_EQ(pVolume->GetAcquisitionChannel(), "Normal Force");
        EXPECT_EQ(pVolume->GetComments(), "Converted from di force volume files");
        EXPECT_DOUBLE_EQ(pVolume->GetXAmplitude().GetValue(nullptr), 2.0);
    }

    ASSERT_EQ(Read(Volume("0x05120005", "100 100", 2, 100, 100, false)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const auto* pFirst = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[0]);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_EQ(pFirst->GetNumberOfPointsPerRamp(), 100);
    EXPECT_NE(pFirst->GetTopography(), nullptr);
    for (int i : {0, 1, 99})
        EXPECT_NEAR(pFirst->GetRampValueInUnit(i, "nm"), 5.0 * i, 1e-9) << i;

    // A 4.x file reads both halves with the first count, its ramp in steps of 1.
    ASSERT_EQ(Read(Volume("0x04300001", "8 2", 2, 8, 8, false)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto* pVolume = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[i]);
        ASSERT_NE(pVolume, nullptr);
        EXPECT_EQ(pVolume->GetNumberOfPointsPerRamp(), 8);
        EXPECT_NEAR(pVolume->GetRampValueInUnit(3, "nm"), 3.0, 1e-9);
    }
}

TEST_F(NanoscopeReaderTest, EarlyDiFilesReadTheirSamplesFromTheEnd)
{
    const auto DataFile = [](const std::vector<std::string>& lines, int n, int iExtra = 0)
    {
        std::string strBytes = "Data_File_Type 7\r\n";
        for (const std::string& strLine : lines)
            strBytes += strLine + "\r\n";
        strBytes += "\x1A" + std::string(static_cast<std::size_t>(iExtra), '\0');
        return strBytes + Ramp(n * n, 1);
    };
    ASSERT_EQ(Read(DataFile({"scan_sz 5000", "num_samp 256", "h_id STM head", "z_scale 1", "z_dscale = 2",
                             "z_vtoangs 3"},
                            256, 100)),
              GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 256);
    ASSERT_EQ(pImage->GetColumns(), 256);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(nullptr), 5000.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(nullptr), 5000.0);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    // Samples 1 and 2 are the first of the last 131072 bytes (the values then scaled to the DAC range).
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][254], 2 * pImage->m_mxData[0][255]);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 2 * 29999.0 * 29999.0 * 6 / (65536.0 * 65636.0),
                1e-5);

    ASSERT_EQ(Read(DataFile({"num_samp 4"}, 4)), GRAPH_READ_OK);
    EXPECT_EQ(Image(0)->GetHeadType(), "AFM");
    EXPECT_DOUBLE_EQ(Image(0)->GetZAmplitude().GetValue(nullptr), 0.0);

    std::string strBinary = Le32(1320540) + "xxH" + std::string(184, '\0') + Le32(256) + "xx" + Le32(256);
    strBinary.resize(201 + 4 * 131072, '\0');
    int nAnnounced = 0;
    Read(strBinary, &nAnnounced);
    EXPECT_EQ(nAnnounced, 4);
    strBinary[6] = 'x';
    Read(strBinary, &nAnnounced);
    EXPECT_EQ(nAnnounced, 2);
}

TEST_F(NanoscopeReaderTest, ADamagedFileGivesThreeWithinTheAllocationBound)
{
    const auto Image1 = [](const std::vector<std::string>& extra, const std::string& strData)
    { return NanoscopeFile(Join(FILE_LIST, ImageSection(16, 16, extra)), strData); };
    const auto Force = [](const std::string& strCounts, const std::string& strLength)
    {
        return NanoscopeFile({"\\*Force file list", "\\*Ciao force image list", OFFSET,
                              "\\Data length: " + strLength, "\\Samps/line: " + strCounts},
                             Ramp(64));
    };
    std::string strShortBinary =
        Le32(1320540) + "xxH" + std::string(184, '\0') + Le32(0x7FFFFFFF) + "xx" + Le32(0x7FFFFFFF);
    strShortBinary.resize(300, '\0');
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"truncated samples", Image1({}, Ramp(100))},
        {"lines beyond the file", Image1({"\\Number of lines: 2147483647"}, Ramp(256))},
        {"columns beyond the file", Image1({"\\Samps/line: 2147483647"}, Ramp(256))},
        {"2^31 - 1 lines of 2^31 - 1 samples of four bytes",
         Image1({"\\Number of lines: 2147483647", "\\Samps/line: 2147483647", "\\Bytes/pixel: 4"},
                Ramp(256))},
        {"negative lines", Image1({"\\Number of lines: -16"}, Ramp(256))},
        {"offset beyond the file", Image1({"\\Data offset: 99999999999"}, Ramp(256))},
        {"one bytes per sample", Image1({"\\Bytes/pixel: 1"}, Ramp(256))},
        {"window outside", Image1({"\\Valid data start X: 10", "\\Valid data len X: 20"}, Ramp(256))},
        {"samps/line with one number",
         NanoscopeFile(Join(FILE_LIST, {"\\*Ciao image list", OFFSET, "\\Data length: 1", "\\Samps/line: 16",
                                        "\\Scan size: 1 nm"}),
                       Ramp(256))},
        {"garbage after the list", NanoscopeFile({"\\*File list", std::string(5000, '\x01')}, Ramp(16))},
        {"negative force count", Force("-5 64", "1000")},
        {"2^31 - 1 force count", Force("2147483647", "99999999999")},
        {"force count beyond the file", Force("4096", "8192")},
        // Offsets beyond any integer.
        {"force offset of 1e300",
         NanoscopeFile({"\\*Force file list", "\\*Ciao force image list", "\\Data offset: 1e300",
                        "\\Data length: 64", "\\Samps/line: 32"},
                       Ramp(64))},
        {"force volume offset of 1e300",
         NanoscopeFile({"\\*File list", "\\Start context: FVOL", "\\*Ciao force image list",
                        "\\Start context: FVOL", "\\Data offset: 1e300", "\\Data length: 512",
                        "\\Samps/line: 16 16"},
                       Ramp(256))},
        {"force volume beyond the file",
         NanoscopeFile({"\\*File list", "\\Start context: FVOL", "\\*Ciao force image list",
                        "\\Start context: FVOL", OFFSET, "\\Data length: 2147483647", "\\Samps/line: 64 64"},
                       Ramp(64))},
        {"force volume with one count",
         NanoscopeFile({"\\*File list", "\\Start context: FVOL", "\\*Ciao force image list",
                        "\\Start context: FVOL", OFFSET, "\\Data length: 256", "\\Samps/line: 64"},
                       Ramp(128))},
        {"data file short", "Data_File_Type 7\r\nnum_samp 64\r\n\x1A" + Ramp(64)},
        {"data file huge", "Data_File_Type 7\r\nnum_samp 2147483647\r\n\x1A" + Ramp(64)},
        {"data file negative", "Data_File_Type 7\r\nnum_samp -4\r\n\x1A" + Ramp(64)},
        {"data file without samples", "Data_File_Type 7\r\nscan_sz 10\r\n\x1A" + Ramp(64)},
        {"binary di of 2^31 - 1 squared", strShortBinary},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
    EXPECT_TRUE(LogContains("do not fit the file"));
}

// The written files open from File Open into the documents of their graphs.
class NanoscopeFileOpenTest : public FileOpenFixture
{
};

TEST_F(NanoscopeFileOpenTest, ImagesCurvesAndForceVolumesOpenIntoTheirDocuments)
{
    const std::vector<CDocument*> images =
        Open("image.001", NanoscopeFile(Join(FILE_LIST, ImageSection(4, 4)), Ramp(16)),
             &CZoltApp::m_pDocTemplateSTM);
    ASSERT_EQ(images.size(), 1u);
    const auto* pImageDoc = dynamic_cast<CSTMDoc*>(images[0]);
    ASSERT_NE(pImageDoc, nullptr);
    EXPECT_TRUE(pImageDoc->GetGraph()->IsImageSTM());

    const std::vector<CDocument*> curves =
        Open("force.001",
             NanoscopeFile({"\\*Force file list", "\\*Ciao force image list", OFFSET, "\\Data length: 64",
                            "\\Samps/line: 32", "\\@4:Image Data: S [D] \"Deflection\""},
                           Ramp(32)),
             &CZoltApp::m_pDocTemplateCurveFZ);
    ASSERT_EQ(curves.size(), 1u);

    const std::vector<CDocument*> early =
        Open("early.001", "Data_File_Type 7\r\nnum_samp 8\r\n\x1A" + Ramp(64), &CZoltApp::m_pDocTemplateSTM);
    EXPECT_EQ(early.size(), 2u);

    const std::vector<CDocument*> volumes =
        Open("volume.001",
             NanoscopeFile({"\\*File list", "\\Start context: FVOL", "\\*Ciao force image list",
                            "\\Start context: FVOL", OFFSET, "\\Data length: 512", "\\Samps/line: 16 16"},
                           Ramp(256)),
             &CZoltApp::m_pDocTemplateSpectroscopyImaging);
    EXPECT_EQ(volumes.size(), 2u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
