#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicLayout.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
CStringStream TextStream(const std::string& text)
{
    return CStringStream(CString(text.c_str(), static_cast<int>(text.size())));
}

std::vector<double> Row(const CImageSTM& image, int r)
{
    return std::vector<double>(image.m_mxData[r], image.m_mxData[r] + image.GetColumns());
}

std::string Le16Values(int count, int first)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Le16(static_cast<unsigned>(first + i) & 0xFFFF);
    return bytes;
}

HeuristicConfiguration_t FixedImages(int iDataType, int rows, int columns, int images)
{
    HeuristicConfiguration_t config;
    config.bImage = true;
    config.iDataType = iDataType;
    config.iHeaderSize = -1;
    config.bFixedNumbers = true;
    config.nFixedRows = rows;
    config.nFixedColumns = columns;
    config.nFixedImages = images;
    return config;
}
} // namespace

TEST(HeuristicImageBuildersTest, ARawTextFillsRowsInReadingOrderAcrossLines)
{
    struct Case_t
    {
        const char* pszName;
        std::string text;
        bool bMirrorX;
        bool bMirrorY;
        std::vector<double> first;
        std::vector<double> second;
    };
    const Case_t cases[] = {
        {"plain", "1 2 3\n4 5 6\n", false, false, {1, 2, 3}, {4, 5, 6}},
        {"mirror X", "1 2 3\n4 5 6\n", true, false, {3, 2, 1}, {6, 5, 4}},
        {"mirror Y", "1 2 3\n4 5 6\n", false, true, {4, 5, 6}, {1, 2, 3}},
        {"lines cut anywhere", "1\n2 3 4\n\n5 6 7 8\n", false, false, {1, 2, 3}, {4, 5, 6}},
        {"shorter than the image", "1 2 3 4", false, false, {1, 2, 3}, {4, 0, 0}},
    };
    for (const Case_t& c : cases)
    {
        CStringStream stream = TextStream(c.text);
        std::unique_ptr<CImageSTM> pImage(
            BuildRawTextImage(&stream, 3, 2, 50.0, 40.0, c.bMirrorX, c.bMirrorY, "nm", "\xB5m", "pA"));
        ASSERT_NE(pImage, nullptr) << c.pszName;
        EXPECT_EQ(Row(*pImage, 0), c.first) << c.pszName;
        EXPECT_EQ(Row(*pImage, 1), c.second) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 50.0) << c.pszName;
        EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "\xB5m") << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("pA"), pImage->GetMaximum() - pImage->GetMinimum())
            << c.pszName;
    }
}

TEST(HeuristicImageBuildersTest, AShortTextLeavesZerosButAFileSmallerThanItsImageGivesNone)
{
    CStringStream shorter = TextStream("1 2 3 4 5 6");
    std::unique_ptr<CImageSTM> pImage(
        BuildRawTextImage(&shorter, 3, 3, 1.0, 1.0, false, false, "nm", "nm", "nm"));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(Row(*pImage, 1), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(Row(*pImage, 2), (std::vector<double>{0, 0, 0}));

    CStringStream stream = TextStream("1 2 3 4 5 6");
    // Eleven bytes are fewer than twelve pixels.
    EXPECT_EQ(BuildRawTextImage(&stream, 4, 3, 1.0, 1.0, false, false, "nm", "nm", "nm"), nullptr);
    EXPECT_EQ(BuildRawTextImage(&stream, 0, 3, 1.0, 1.0, false, false, "nm", "nm", "nm"), nullptr);
    EXPECT_EQ(BuildRawTextImage(nullptr, 1, 1, 1.0, 1.0, false, false, "nm", "nm", "nm"), nullptr);
    CStringStream huge = TextStream("1 2");
    EXPECT_EQ(BuildRawTextImage(&huge, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1.0,
                                1.0, false, false, "nm", "nm", "nm"),
              nullptr);
}

TEST(HeuristicImageBuildersTest, TheBuilderReadsTheImageOfItsIndexByDataType)
{
    // Two 2 x 2 big-endian 16-bit images behind a 4-byte header.
    std::string bytes = "HEAD";
    for (const unsigned value : {1u, 2u, 3u, 4u, 10u, 20u, 30u, 40u})
        bytes += Reversed(Le16(value));
    CStringStream stream = TextStream(bytes);
    std::unique_ptr<CImageSTM> pSecond(BuildHeuristicImage(&stream, 4, 2, 2, 2, true, false, RAW_DATA_INT16,
                                                           false, false, 10.0, 20.0, 5.0, true, 1, "nm", "nm",
                                                           "nm"));
    ASSERT_NE(pSecond, nullptr);
    // The typed Z amplitude of 5 spans the range of 30 counts.
    const double expected[2][2] = {{10, 20}, {30, 40}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_DOUBLE_EQ(pSecond->m_mxData[r][c], expected[r][c] / 6.0) << r << "," << c;
    EXPECT_DOUBLE_EQ(pSecond->GetZAmplitude().GetValue("nm"), 5.0);
    CImageHeader* pHeader = pSecond->GetHeader();
    EXPECT_EQ(pHeader->GetString("General Info", "Acquisition channel"), "Topography");
    EXPECT_EQ(pHeader->GetString("General Info", "Acquisition primary channel"), "Topography");
    EXPECT_EQ(pHeader->GetString("General Info", "Head type"), "AFM");
    EXPECT_EQ(pSecond->GetVersion(), "1.0 (April 2000)");
    // Image index 2 of a layout of two images, and a header beyond the file.
    EXPECT_EQ(BuildHeuristicImage(&stream, 4, 2, 2, 2, true, false, RAW_DATA_INT16, false, false, 1, 1, 1,
                                  false, 2, "nm", "nm", "nm"),
              nullptr);
    EXPECT_EQ(BuildHeuristicImage(&stream, 400, 2, 2, 1, true, false, RAW_DATA_INT16, false, false, 1, 1, 1,
                                  false, 0, "nm", "nm", "nm"),
              nullptr);

    CStringStream text = TextStream("skip\n1 2\n3 4\n");
    std::unique_ptr<CImageSTM> pMatrix(BuildHeuristicImage(&text, 5, 0, 0, 1, false, false,
                                                           HEURISTIC_TEXT_MATRIX, false, false, 10, 10, 1,
                                                           false, 0, "nm", "nm", "nm"));
    ASSERT_NE(pMatrix, nullptr);
    EXPECT_EQ(Row(*pMatrix, 1), (std::vector<double>{3, 4}));
    CStringStream raw = TextStream("junk7 8 9 10");
    std::unique_ptr<CImageSTM> pRaw(BuildHeuristicImage(&raw, 4, 2, 2, 1, false, false, HEURISTIC_TEXT_RAW,
                                                        false, false, 10, 10, 1, false, 0, "nm", "nm", "nm"));
    ASSERT_NE(pRaw, nullptr);
    EXPECT_EQ(Row(*pRaw, 0), (std::vector<double>{7, 8}));
    EXPECT_EQ(pRaw->GetHeader()->GetString("General Info", "Head type"), "AFM");
}

TEST(HeuristicImageBuildersTest, AConfigurationWithoutFixedHeaderReadsTheDataThatEndTheFile)
{
    // 512 bytes of header, then one 256 x 256 16-bit image: 131,584 bytes.
    std::string bytes(512, '\x7F');
    bytes += Le16Values(256 * 256, 0);
    ASSERT_EQ(bytes.size(), 131584u);
    CStringStream stream = TextStream(bytes);
    std::unique_ptr<CImageSTM> pImage(
        ReadGraphByConfiguration(&stream, 0, FixedImages(RAW_DATA_INT16, 256, 256, 1), "nm", "nm", "nm"));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->m_mxData[0][0], 0.0);
    EXPECT_EQ(pImage->m_mxData[0][1], 1.0);
    EXPECT_EQ(pImage->m_mxData[255][255], 65535.0 - 65536.0);
    // The amplitudes of a configuration without their fields.
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 1000.0);
}

TEST(HeuristicImageBuildersTest, CountsThatCannotBeHadGiveNoImage)
{
    std::string bytes = Be32(0) + Le16Values(16, 1);
    const auto RowsFromFile = [](float value)
    {
        HeuristicConfiguration_t config = FixedImages(RAW_DATA_INT16, 4, 4, 1);
        config.iHeaderSize = 4;
        config.specs[HEURISTIC_FIELD_ROWS] = {0, RAW_DATA_FLOAT32, true};
        std::string file = BeFloat(value) + Le16Values(16, 1);
        CStringStream stream = TextStream(file);
        return std::unique_ptr<CImageSTM>(ReadGraphByConfiguration(&stream, 0, config, "nm", "nm", "nm"));
    };
    EXPECT_NE(RowsFromFile(4.0f), nullptr);
    EXPECT_EQ(RowsFromFile(std::numeric_limits<float>::quiet_NaN()), nullptr);
    EXPECT_EQ(RowsFromFile(-4.0f), nullptr);
    EXPECT_EQ(RowsFromFile(0.0f), nullptr);
    EXPECT_EQ(RowsFromFile(3e9f), nullptr);
    // Counts whose product wraps 64 bits leave no header.
    CStringStream stream = TextStream(bytes);
    EXPECT_EQ(ReadGraphByConfiguration(&stream, 0,
                                       FixedImages(RAW_DATA_FLOAT64, std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::max()),
                                       "nm", "nm", "nm"),
              nullptr);
    // No fixed numbers and no specs: a saved layout without the user gives no counts.
    HeuristicConfiguration_t unknown = FixedImages(RAW_DATA_INT16, 4, 4, 1);
    unknown.bFixedNumbers = false;
    EXPECT_EQ(ReadGraphByConfiguration(&stream, 0, unknown, "nm", "nm", "nm"), nullptr);
}

TEST(HeuristicImageBuildersTest, AnAmplitudeThatIsNoNumberKeepsItsDefault)
{
    HeuristicConfiguration_t config = FixedImages(RAW_DATA_INT8, 2, 2, 1);
    config.iHeaderSize = 8;
    config.specs[HEURISTIC_FIELD_X_AMPLITUDE] = {0, RAW_DATA_FLOAT32, false};
    config.specs[HEURISTIC_FIELD_Y_AMPLITUDE] = {4, RAW_DATA_FLOAT32, false};
    const std::string bytes =
        LeFloat(std::numeric_limits<float>::infinity()) + LeFloat(250.0f) + "\x01\x02\x03\x04";
    CStringStream stream = TextStream(bytes);
    std::unique_ptr<CImageSTM> pImage(ReadGraphByConfiguration(&stream, 0, config, "nm", "nm", "nm"));
    ASSERT_NE(pImage, nullptr);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 1000.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 250.0);
}

TEST(HeuristicImageBuildersTest, ATextLayoutWithoutFixedHeaderReadsTheWholeFile)
{
    HeuristicConfiguration_t config = FixedImages(HEURISTIC_TEXT_RAW, 2, 2, 1);
    CStringStream stream = TextStream("1 2\n3 4\n");
    std::unique_ptr<CImageSTM> pImage(ReadGraphByConfiguration(&stream, 0, config, "nm", "nm", "nm"));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(Row(*pImage, 1), (std::vector<double>{3, 4}));
}

TEST(XYTextCurveTest, TheSeparatorOfTheFirstLinePartsEveryPair)
{
    struct Case_t
    {
        const char* pszName;
        std::string text;
        int iLines;
        int iPoints;
        // X then Y of each point of each line, line after line.
        std::vector<double> values;
    };
    const Case_t cases[] = {
        {"tab pairs", "1\t10\n2\t20\n3\t30\n", 1, 3, {1, 10, 2, 20, 3, 30}},
        {"one line of two pairs", "0,1,0,2\n", 2, 1, {0, 1, 0, 2}},
        {"two lines of two pairs", "0,1,0,2\n5,6,7,8\n", 2, 2, {0, 1, 5, 6, 0, 2, 7, 8}},
        {"a separator of two characters", "1, 2\n3, -4e1\n\n5, 6\r\n", 1, 3, {1, 2, 3, -40, 5, 6}},
        {"a header before the offset", "x y\n1 2\n3 4\n", 1, 2, {1, 2, 3, 4}},
        {"an odd number is dropped", "1 2 9\n3 4\n", 1, 2, {1, 2, 3, 4}},
    };
    for (const Case_t& c : cases)
    {
        CStringStream stream = TextStream(c.text);
        const LONGLONG llOffset = c.text.rfind("x y", 0) == 0 ? 4 : 0;
        std::unique_ptr<CCurve> pCurve(ReadXYTextCurve(&stream, llOffset));
        ASSERT_NE(pCurve, nullptr) << c.pszName;
        ASSERT_EQ(pCurve->GetNumberOfLines(), c.iLines) << c.pszName;
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), c.iPoints) << c.pszName;
        std::vector<double> values;
        for (int j = 0; j < c.iLines; ++j)
            for (int k = 0; k < c.iPoints; ++k)
            {
                values.push_back(pCurve->GetXLine(j)[k]);
                values.push_back(pCurve->GetYLine(j)[k]);
            }
        EXPECT_EQ(values, c.values) << c.pszName;
        EXPECT_EQ(pCurve->GetXUnit(), "nm") << c.pszName;
        EXPECT_EQ(pCurve->GetYUnit(), "V") << c.pszName;
    }
}

TEST(XYTextCurveTest, TextsWithoutTwoPointsGiveNoCurve)
{
    for (const char* pszText : {"1 2\n", "42\n1 2\n3 4\n", "", "\n\n  \n", "abc\n", "1 2 3\n"})
    {
        CStringStream stream = TextStream(pszText);
        EXPECT_EQ(ReadXYTextCurve(&stream, 0), nullptr) << pszText;
    }
    CStringStream stream = TextStream("1 2\n3 4\n");
    EXPECT_EQ(ReadXYTextCurve(nullptr, 0), nullptr);
    EXPECT_EQ(ReadXYTextCurve(&stream, -1), nullptr);
}

TEST(HeuristicFieldValueTest, ASpecReadsItsValueAndOtherwiseTheFixedNumbers)
{
    CStringStream stream = TextStream(std::string("\0\0\0\0\x01\x00", 6));
    double value = -7.0;
    ASSERT_TRUE(ReadFieldValue(&stream, {4, RAW_DATA_INT16, true}, &value, nullptr, HEURISTIC_FIELD_ROWS));
    EXPECT_EQ(value, 256.0);
    // Past the end the value stays as it was.
    value = -7.0;
    EXPECT_FALSE(ReadFieldValue(&stream, {5, RAW_DATA_INT16, true}, &value, nullptr, HEURISTIC_FIELD_ROWS));
    EXPECT_EQ(value, -7.0);
    const HeuristicConfiguration_t config = FixedImages(RAW_DATA_INT16, 3, 5, 2);
    const double expected[HEURISTIC_FIELD_COUNT] = {3, 5, 2, 1000, 1000, 1000};
    for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
    {
        ASSERT_TRUE(ReadFieldValue(&stream, HeuristicFieldSpec_t(), &value, &config, i)) << i;
        EXPECT_EQ(value, expected[i]) << HEURISTIC_FIELD_NAMES[i];
    }
    // An offset without a type is no spec.
    EXPECT_FALSE(ReadFieldValue(&stream, {4, -1, false}, &value, nullptr, HEURISTIC_FIELD_ROWS));
}

TEST(HeuristicConfigurationsTest, SectionsLoadWithTheDefaultsOfMissingKeys)
{
    CParametersFile settings;
    ASSERT_TRUE(settings.ReadFromText("[Image layout]\r\n\r\n"
                                      "    Data type: 3\r\n"
                                      "    Fixed header size: -1\r\n"
                                      "    Big endian data: Yes\r\n"
                                      "    Fixed number of rows: 128\r\n"
                                      "    Fixed number of images: 2.9\r\n"
                                      "    # rows offset: Unknown\r\n"
                                      "    # rows data type: 1\r\n"
                                      "    # columns offset: 12\r\n"
                                      "    # columns data type: 2\r\n"
                                      "    # columns is big endian: Yes\r\n"
                                      "    Extension: raw, dat\r\n"
                                      "[Curves over images]\r\n\r\n"
                                      "    Image: No\r\n"
                                      "    Fixed number of rows: 64\r\n"
                                      "    Z unit: pA\r\n"
                                      "    Fixed number of points and images: Yes\r\n"));
    HeuristicConfiguration_t image;
    LoadConfiguration(&settings, "Image layout", &image);
    EXPECT_EQ(image.iDataType, RAW_DATA_FLOAT32);
    EXPECT_EQ(image.iHeaderSize, -1);
    EXPECT_TRUE(image.bBigEndian);
    EXPECT_TRUE(image.bImage);
    EXPECT_TRUE(image.bCustomZ);
    EXPECT_EQ(image.zUnit, "nm");
    EXPECT_EQ(image.nFixedRows, 128);
    EXPECT_EQ(image.nFixedColumns, 0);
    EXPECT_EQ(image.nFixedImages, 2);
    EXPECT_FALSE(image.specs[HEURISTIC_FIELD_ROWS].IsActive());
    EXPECT_EQ(image.specs[HEURISTIC_FIELD_ROWS].iOffset, -1);
    EXPECT_EQ(image.specs[HEURISTIC_FIELD_ROWS].iDataType, 1);
    EXPECT_TRUE(image.specs[HEURISTIC_FIELD_COLUMNS].IsActive());
    EXPECT_EQ(image.specs[HEURISTIC_FIELD_COLUMNS].iOffset, 12);
    EXPECT_TRUE(image.specs[HEURISTIC_FIELD_COLUMNS].bBigEndian);
    EXPECT_FALSE(image.specs[HEURISTIC_FIELD_IMAGES].IsActive());
    EXPECT_FALSE(image.bFixedNumbers);
    // A curve layout saved over an image layout keeps its old image keys, which are not read.
    HeuristicConfiguration_t curves;
    LoadConfiguration(&settings, "Curves over images", &curves);
    EXPECT_FALSE(curves.bImage);
    EXPECT_EQ(curves.nFixedRows, 0);
    EXPECT_EQ(curves.zUnit, "");
    EXPECT_TRUE(curves.bFixedNumbers);
}

TEST(HeuristicConfigurationsTest, ExtensionsAreComparedAsTypedAfterTrimmingBlanks)
{
    CParametersFile settings;
    ASSERT_TRUE(settings.ReadFromText("[a]\r\n\r\n    Extension: raw, dat\r\n"
                                      "[B]\r\n\r\n    Extension: raw,DAT\r\n"
                                      "[c]\r\n\r\n    Extension: \r\n"));
    struct Case_t
    {
        const char* pszExtension;
        std::size_t nFound;
    };
    for (const Case_t& c : {Case_t{"raw", 2}, Case_t{"dat", 1}, Case_t{"DAT", 1}, Case_t{"RAW", 0},
                            Case_t{"", 0}, Case_t{"ra", 0}})
    {
        std::vector<HeuristicConfiguration_t> configs;
        EXPECT_EQ(FindConfigurationsForExtension(&settings, c.pszExtension, &configs), c.nFound > 0)
            << c.pszExtension;
        EXPECT_EQ(configs.size(), c.nFound) << c.pszExtension;
    }
    EXPECT_EQ(GetFileExtension("/data/scan.v2/image.raw"), "raw");
    EXPECT_EQ(GetFileExtension("/data/scan.v2/image"), "");
    EXPECT_EQ(GetFileExtension("C:\\scan.v2\\image"), "");
}

namespace
{
class ConfiguredLayoutRowTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_previousIniFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
    }
    void TearDown() override
    {
        CIniFile::SetIniFolder(m_previousIniFolder);
        ZoltAppTest::TearDown();
    }
    void WriteConfigurations(const std::string& text) const
    {
        m_folder.WriteFile("HeuristicOpenConfigurations.ini", text);
    }
    int Read(const std::string& name, const std::string& bytes, CGraphArray* pGraphs) const
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())));
        CGraphReaderContext context;
        return GetGraphReader()->ReadGraphs(&stream, pGraphs, &context);
    }
    static void Delete(CGraphArray* pGraphs)
    {
        for (int i = 0; i < pGraphs->GetSize(); ++i)
            delete pGraphs->GetAt(i);
        pGraphs->RemoveAll();
    }
    CTemporaryFolder m_folder;
    CString m_previousIniFolder;
};

// 2 x 2 16-bit images of the given layout name.
std::string LayoutSection(const char* pszName, const char* pszExtensions, int images, int header)
{
    return std::string("[") + pszName +
           "]\r\n\r\n    Data type: 1\r\n    Fixed header size: " + std::to_string(header) +
           "\r\n    Image: Yes\r\n    Customize Z amplitude: No\r\n" +
           "    Fixed number of rows: 2\r\n    Fixed number of columns: 2\r\n    Fixed number of images: " +
           std::to_string(images) +
           "\r\n    Fixed number of points and images: Yes\r\n    Extension: " + pszExtensions + "\r\n";
}
} // namespace

TEST_F(ConfiguredLayoutRowTest, FilesBoundToLayoutsAreReadByEachOfThemInNameOrder)
{
    // Sections stand sorted without regard to case: "alpha" reads before "Beta".
    WriteConfigurations(LayoutSection("alpha", "raw, dat", 2, 0) + LayoutSection("Beta", "raw", 1, 4));
    const std::string bytes = Le16Values(8, 1);
    CGraphArray graphs;
    ASSERT_EQ(Read("scan.raw", bytes, &graphs), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 3);
    const auto First = [&](int i) { return dynamic_cast<CImageSTM*>(graphs[i])->m_mxData[0][0]; };
    EXPECT_EQ(First(0), 1.0);
    EXPECT_EQ(First(1), 5.0);
    // The second layout's header of 4 bytes.
    EXPECT_EQ(First(2), 3.0);
    EXPECT_FALSE(dynamic_cast<CImageSTM*>(graphs[0])->GetTitle().IsEmpty());
    Delete(&graphs);

    ASSERT_EQ(Read("scan.dat", bytes, &graphs), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 2);
    Delete(&graphs);
    EXPECT_EQ(Read("scan.RAW", bytes, &graphs), GRAPH_READ_UNKNOWN_FORMAT);
    EXPECT_EQ(graphs.GetSize(), 0);
}

TEST_F(ConfiguredLayoutRowTest, ATextLayoutGivesItsTextOnceWhateverCountItStates)
{
    WriteConfigurations("[matrix]\r\n\r\n    Data type: 10\r\n    Fixed header size: 0\r\n    Image: Yes\r\n"
                        "    Fixed number of rows: 1\r\n    Fixed number of columns: 1\r\n    Fixed number "
                        "of images: 2147483647\r\n"
                        "    Fixed number of points and images: Yes\r\n"
                        "    Extension: txt\r\n");
    CGraphArray graphs;
    // The detector announces the layout's count, so the one image read is part of it.
    ASSERT_EQ(Read("heights.txt", "1 2 3\n4 5 6\n", &graphs), GRAPH_READ_PARTIAL);
    ASSERT_EQ(graphs.GetSize(), 1);
    EXPECT_EQ(dynamic_cast<CImageSTM*>(graphs[0])->GetColumns(), 3);
    Delete(&graphs);
}

TEST_F(ConfiguredLayoutRowTest, LayoutsThatGiveNoImageRefuseTheFile)
{
    const std::string bytes = Le16Values(8, 1);
    CGraphArray graphs;
    // A curve layout first: no fixed number of images, so no graphs.
    WriteConfigurations("[a curves]\r\n\r\n    Image: No\r\n    Extension: raw\r\n" +
                        LayoutSection("b", "raw", 1, 0));
    EXPECT_EQ(Read("scan.raw", bytes, &graphs), GRAPH_READ_UNREADABLE);
    // A layout beyond the file, and without a file of layouts.
    WriteConfigurations(LayoutSection("big", "raw", 1, 100));
    EXPECT_EQ(Read("scan.raw", bytes, &graphs), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(graphs.GetSize(), 0);
    std::filesystem::remove(m_folder.Path() / "HeuristicOpenConfigurations.ini");
    EXPECT_EQ(Read("scan.raw", bytes, &graphs), GRAPH_READ_UNKNOWN_FORMAT);
    CZoltStream stream;
    EXPECT_EQ(GetGraphReader()->ReadHeuristicConfigurationFile(&stream, nullptr, nullptr),
              GRAPH_READ_INTERNAL_FAILURE);
}

// A file of layouts edited by hand or damaged: each count, size and type replaced by a number no
// layout holds. Counts that are none refuse the file; a header beyond it too; a negative header
// is an unknown one, read as the data that end the file; every image read lies within the file.
TEST_F(ConfiguredLayoutRowTest, LayoutsOfDamagedNumbersRefuseTheFileOrReadWithinIt)
{
    const std::string bytes = Le16Values(8, 1);
    const std::string layout = LayoutSection("damaged", "raw", 1, 0);
    const char* const hostile[] = {"2147483647", "-2147483648",          "-1",  "0",
                                   "1e300",      "99999999999999999999", "nan", "x"};
    struct Key_t
    {
        const char* pszKey;
        // Whether every hostile number refuses the file.
        bool bRefused;
    };
    const Key_t keys[] = {{"Fixed number of rows: 2", true},
                          {"Fixed number of columns: 2", true},
                          {"Fixed number of images: 1", false},
                          {"Fixed header size: 0", false},
                          {"Data type: 1", false}};
    for (const Key_t& key : keys)
        for (const char* pszNumber : hostile)
        {
            const std::string name(key.pszKey);
            const std::string stated = name.substr(0, name.find(':') + 2) + pszNumber;
            std::string text = layout;
            text.replace(text.find(name), name.size(), stated);
            WriteConfigurations(text);
            CGraphArray graphs;
            const int iResult = Read("scan.raw", bytes, &graphs);
            if (key.bRefused)
                EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE) << stated;
            else
                EXPECT_TRUE(iResult == GRAPH_READ_OK || iResult == GRAPH_READ_PARTIAL ||
                            iResult == GRAPH_READ_UNREADABLE)
                    << stated << ": " << iResult;
            for (int i = 0; i < graphs.GetSize(); ++i)
            {
                const auto* pImage = dynamic_cast<const CImageSTM*>(graphs[i]);
                ASSERT_NE(pImage, nullptr) << stated;
                EXPECT_LE(pImage->GetRows() * pImage->GetColumns(), static_cast<int>(bytes.size())) << stated;
            }
            Delete(&graphs);
        }

    // A header of 2^31 - 1 bytes lies beyond the file; one of -1 is unknown, so the last 2 x 2 values
    // are read; an image count beyond the file reads the images it holds.
    const struct
    {
        const char* pszKey;
        const char* pszStated;
        int iResult;
        int nGraphs;
        double lfFirst;
    } cases[] = {
        {"Fixed header size: 0", "Fixed header size: 2147483647", GRAPH_READ_UNREADABLE, 0, 0.0},
        {"Fixed header size: 0", "Fixed header size: -1", GRAPH_READ_OK, 1, 5.0},
        {"Fixed number of images: 1", "Fixed number of images: 2147483647", GRAPH_READ_PARTIAL, 2, 1.0}};
    for (const auto& c : cases)
    {
        std::string text = layout;
        text.replace(text.find(c.pszKey), std::string(c.pszKey).size(), c.pszStated);
        WriteConfigurations(text);
        CGraphArray graphs;
        EXPECT_EQ(Read("scan.raw", bytes, &graphs), c.iResult) << c.pszStated;
        ASSERT_EQ(graphs.GetSize(), c.nGraphs) << c.pszStated;
        if (c.nGraphs > 0)
        {
            EXPECT_EQ(dynamic_cast<CImageSTM*>(graphs[0])->m_mxData[0][0], c.lfFirst) << c.pszStated;
        }
        Delete(&graphs);
    }
}
