#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/HeuristicConfiguration.h"
#include "files/HeuristicLayout.h"
#include "files/HeuristicOpenBuilders.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
CStringStream Bytes(const std::string& bytes)
{
    return CStringStream(CString(bytes.data(), static_cast<int>(bytes.size())));
}

std::unique_ptr<CImageSTM> RawBlock(const std::string& bytes, int columns, int rows, int iType,
                                    bool bUnsigned, bool bSwap, bool bFlipColumns, bool bFlipRows, int iFrame)
{
    CStringStream stream = Bytes(bytes);
    return std::unique_ptr<CImageSTM>(ReadRawImageBlock(&stream, columns, rows, bSwap, bUnsigned, iType,
                                                        bFlipColumns, bFlipRows, 10.0, 20.0, 0.0, false,
                                                        iFrame, "nm", "nm", "V"));
}
} // namespace

TEST(DataSectionHelpersTest, RawBlockOrdersRowsAndColumnsAndChecksTheFrameAgainstTheFile)
{
    std::string values;
    for (int v = 1; v <= 6; ++v)
        values += Le16(static_cast<unsigned>(v));
    // Flip rows: the first three values read go to the last row.
    auto pImage = RawBlock(values, 3, 2, RAW_DATA_INT16, false, false, false, true, 0);
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[1][0], 1.0);
    EXPECT_EQ(pImage->m_mxData[1][2], 3.0);
    EXPECT_EQ(pImage->m_mxData[0][0], 4.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(""), 10.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(""), 5.0);
    // Flip columns: each row from its last column.
    pImage = RawBlock(values, 3, 2, RAW_DATA_INT16, false, false, true, false, 0);
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[0][2], 1.0);
    // Frame 1 of 3 x 1 values is the second half; frame 2 lies beyond the bytes.
    pImage = RawBlock(values, 3, 1, RAW_DATA_INT16, false, false, false, false, 1);
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[0][0], 4.0);
    EXPECT_FALSE(RawBlock(values, 3, 1, RAW_DATA_INT16, false, false, false, false, 2));
    // Sizes whose product overflows 32 bits, or reaches past the data, allocate nothing.
    EXPECT_FALSE(RawBlock(values, 65536, 65536, RAW_DATA_FLOAT64, false, false, false, false, 0));
    EXPECT_FALSE(RawBlock(values, 2147483647, 2, RAW_DATA_INT8, false, false, false, false, 2147483647));
    // A frame's bytes beyond what 64 bits hold.
    EXPECT_FALSE(RawBlock(values, 2147483647, 2147483647, RAW_DATA_FLOAT64, false, false, false, false, 0));
    // Big-endian floats, swapped.
    pImage = RawBlock(BeFloat(1.5f) + BeFloat(-2.0f), 2, 1, RAW_DATA_FLOAT32, false, true, false, false, 0);
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[0][0], 1.5);
    EXPECT_EQ(pImage->m_mxData[0][1], -2.0);
}

TEST(DataSectionHelpersTest, RawValuesDecodeByTypeSignAndByteOrder)
{
    struct Case
    {
        std::string bytes;
        int iType;
        bool bUnsigned;
        bool bSwap;
        double expected;
    } cases[] = {
        {"\xFF", RAW_DATA_INT8, false, false, -1.0},
        {"\xFF", RAW_DATA_INT8, true, false, 255.0},
        {Le16(0xFFFE), RAW_DATA_INT16, false, false, -2.0},
        {Le16(0xFFFE), RAW_DATA_INT16, true, false, 65534.0},
        {Le32(0xFFFFFFFF), RAW_DATA_INT32, true, false, 4294967295.0},
        {Be32(7), RAW_DATA_INT32, false, true, 7.0},
        {LeDouble(0.25), RAW_DATA_FLOAT64, false, false, 0.25},
        // Unsigned floats read the 16-bit word of their first two bytes.
        {Le32(0x00050003), RAW_DATA_FLOAT32, true, false, 3.0},
        // Unknown types read 16-bit integers.
        {Le16(9), 7, false, false, 9.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeRawValue(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.iType, c.bUnsigned,
                                 c.bSwap),
                  c.expected)
            << c.iType << " " << c.bUnsigned;
}

TEST(DataSectionHelpersTest, TextMatrixTakesOneRowALineAndRefusesASingleNumber)
{
    struct Case
    {
        const char* text;
        int rows;
        int columns;
    } cases[] = {
        {"7\n", 0, 0},
        {"", 0, 0},
        {"1 2 3 4 5\n", 1, 5},
        {"1 2\n\n3 4\r\n", 2, 2},
        {"1\n2\n3\n", 3, 1},
        // Numbers that do not fill the last row are dropped.
        {"1 2 3\n4 5\n", 2, 2},
    };
    for (const Case& c : cases)
    {
        CStringStream stream(c.text);
        std::unique_ptr<CImageSTM> pImage(
            ReadTextMatrixImage(&stream, 1.0, 2.0, false, false, "nm", "nm", "nA"));
        if (c.rows == 0)
        {
            EXPECT_FALSE(pImage) << c.text;
            continue;
        }
        ASSERT_TRUE(pImage) << c.text;
        EXPECT_EQ(pImage->GetRows(), c.rows) << c.text;
        EXPECT_EQ(pImage->GetColumns(), c.columns) << c.text;
    }
    CStringStream stream("1 2 3\n4 5 6\n");
    std::unique_ptr<CImageSTM> pImage(ReadTextMatrixImage(&stream, 1.0, 2.0, true, true, "nm", "nm", "nA"));
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[1][2], 1.0);
    EXPECT_EQ(pImage->m_mxData[0][0], 6.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(""), 5.0);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nA");
}

TEST(DataSectionHelpersTest, ScatteredPointsThinTheGridToAboutTenPointsACell)
{
    // 100 points over 50 distinct x and 50 distinct y values: 2500 cells for 1000.
    std::vector<CImageSTM::CScatteredPoint> points;
    for (int i = 0; i < 100; ++i)
        points.emplace_back(i % 50, (i * 7) % 50, i);
    int columns = 0;
    int rows = 0;
    ASSERT_TRUE(CountXyzGrid(points, &columns, &rows));
    EXPECT_EQ(columns, 31);
    EXPECT_EQ(rows, 31);
    // Values closer than a hundred-thousandth of the range are one value.
    std::vector<CImageSTM::CScatteredPoint> close = {{0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {0.000001, 1.0, 0.0}};
    ASSERT_TRUE(CountXyzGrid(close, &columns, &rows));
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    std::vector<CImageSTM::CScatteredPoint> flat = {{1.0, 0.0, 0.0}, {1.0, 1.0, 0.0}};
    EXPECT_FALSE(CountXyzGrid(flat, &columns, &rows));
}

TEST(DataSectionHelpersTest, XyzTextGivesAnImageOfARasterAndNullWithoutARange)
{
    // The image's own gridding reads points on a raster; scattered points need the gridding of
    // the image processes.
    CStringStream raster("0 0 1\n1 0 2\n2 0 3\n0 1 4\n1 1 5\n2 1 6\n");
    std::unique_ptr<CImageSTM> pImage(ReadXyzTextImage(&raster, "nm", "nm", "V", false, false));
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->GetColumns(), 3);
    EXPECT_EQ(pImage->GetRows(), 2);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(""), 5.0);
    for (const char* text : {"1 0 1\n1 1 2\n1 2 3\n", "0 5 1\n1 5 2\n", "4\n", ""})
    {
        CStringStream stream(text);
        EXPECT_FALSE(std::unique_ptr<CImageSTM>(ReadXyzTextImage(&stream, "nm", "nm", "V", false, false)))
            << text;
    }
}

TEST(DataSectionHelpersTest, TypedValuesReadAtMostEightBytes)
{
    struct Case
    {
        std::string bytes;
        int byteCount;
        int iCode;
        double expected;
    } cases[] = {
        {LeFloat(2.5f), 4, TYPED_VALUE_FLOAT32, 2.5},
        {LeDouble(-0.5), 8, TYPED_VALUE_FLOAT64, -0.5},
        {"\x80", 1, TYPED_VALUE_INT8, -128.0},
        {Le16(0x8000), 2, TYPED_VALUE_INT16, -32768.0},
        {Le32(0xFFFFFFFF), 4, TYPED_VALUE_INT32, -1.0},
        {Le32(0xFFFFFFFF), 4, TYPED_VALUE_UINT32, 4294967295.0},
        {Le32(5), 4, 3, 0.0},
    };
    for (const Case& c : cases)
    {
        CStringStream stream = Bytes(c.bytes);
        EXPECT_EQ(ReadTypedValue(&stream, c.byteCount, c.iCode), c.expected) << c.iCode;
    }
    CStringStream stream = Bytes(LeDouble(3.0) + std::string(24, '\x7F'));
    EXPECT_EQ(ReadTypedValue(&stream, 32, TYPED_VALUE_FLOAT64), 3.0);
    EXPECT_EQ(stream.GetPosition(), 8);
}

TEST(DataSectionHelpersTest, DeltaCodedRowsRunFromTheLastColumnAndFailOnAShortRead)
{
    // Two rows of three, the last row first: start 100, +5, then the escape to 1000; start -1,
    // wrap-around past -32768 is 16-bit.
    const std::string bytes = Le16(100) + "\x05" + "\x80" + Le16(1000) + Le16(0x8000) + "\xFF" + "\x02";
    CImageSTM image;
    image.SetSize(2, 3);
    CStringStream stream = Bytes(bytes);
    ASSERT_TRUE(ReadDeltaCodedImage(&stream, &image));
    EXPECT_EQ(image.m_mxData[1][2], 100.0);
    EXPECT_EQ(image.m_mxData[1][1], 105.0);
    EXPECT_EQ(image.m_mxData[1][0], 1000.0);
    EXPECT_EQ(image.m_mxData[0][2], -32768.0);
    EXPECT_EQ(image.m_mxData[0][1], 32767.0);
    EXPECT_EQ(image.m_mxData[0][0], -32767.0);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CStringStream shorter = Bytes(bytes.substr(0, cut));
        EXPECT_FALSE(ReadDeltaCodedImage(&shorter, &image)) << cut;
    }
}

namespace
{
// A bitmap of width x height at the depth, with the colour table the used count gives.
std::string Bitmap(int bits, int width, int height, unsigned used, unsigned pixelBytes,
                   unsigned imageSize = 0)
{
    const unsigned entries = bits <= 8 ? (used ? used : 1u << bits) : 0;
    const unsigned offset = 54 + entries * 4;
    std::string info = Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
                       Le32(static_cast<std::uint32_t>(height)) + Le16(1) +
                       Le16(static_cast<unsigned>(bits)) + Le32(0) + Le32(imageSize) + Le32(2952) +
                       Le32(2952) + Le32(used) + Le32(0);
    std::string file = "BM" + Le32(offset + pixelBytes) + Le32(0) + Le32(offset) + info;
    for (unsigned i = 0; i < entries; ++i)
        file += std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(i), '\0'};
    return file + std::string(pixelBytes, '\x11');
}
} // namespace

TEST(DataSectionHelpersTest, BitmapFilesOfEachDepthAndDamagedOnesRefused)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        bool bRead;
        int nPalette;
        unsigned pixelBytes;
    } cases[] = {
        {"1 bit", Bitmap(1, 8, 2, 0, 8), true, 2, 8},
        {"4 bits", Bitmap(4, 4, 2, 0, 8), true, 16, 8},
        {"8 bits, 3 used", Bitmap(8, 4, 1, 3, 4), true, 3, 4},
        {"24 bits", Bitmap(24, 2, 2, 0, 16), true, 0, 16},
        {"32 bits, size from the header", Bitmap(32, 1, 1, 0, 8, 4), true, 0, 4},
        {"no BM", "XY" + Bitmap(8, 1, 1, 0, 4).substr(2), false, 0, 0},
        {"3 bits", Bitmap(3, 1, 1, 0, 4), false, 0, 0},
        {"more colours than 8 bits hold", Bitmap(8, 1, 1, 300, 4), false, 0, 0},
        {"more colours than 4 bits hold", Bitmap(4, 1, 1, 17, 4), false, 0, 0},
        {"2^31 - 1 colours", Bitmap(8, 1, 1, 0, 4).replace(46, 4, Le32(0x7FFFFFFF)), false, 0, 0},
        {"image size beyond the file", Bitmap(24, 1, 1, 0, 4, 0x7FFFFFFF), false, 0, 0},
        {"pixel offset beyond the file", Bitmap(24, 1, 1, 0, 4).replace(10, 4, Le32(0xFFFFFFF0)), false, 0,
         0},
        {"truncated header", Bitmap(24, 1, 1, 0, 4).substr(0, 40), false, 0, 0},
        {"truncated palette", Bitmap(8, 1, 1, 0, 4).substr(0, 300), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        CStringStream stream = Bytes(c.bytes);
        CBmpFileData data;
        EXPECT_EQ(ReadBmpFileData(&data, &stream), c.bRead) << c.label;
        EXPECT_EQ(data.nPaletteEntries, c.nPalette) << c.label;
        EXPECT_EQ(data.dwPixelBytes, c.pixelBytes) << c.label;
        EXPECT_EQ(data.pPixels != nullptr, c.bRead) << c.label;
        FreeBmpFileData(&data);
        EXPECT_EQ(data.pPixels, nullptr);
        EXPECT_EQ(data.pPalette, nullptr);
    }
}

namespace
{
// The heuristic open's builders as the tests supply them: frame 1 cannot be built.
class CTestHeuristicBuilders : public CHeuristicOpenBuilders
{
public:
    CImageSTM* BuildHeuristicImage(CCommonStreamInterface*, const CHeuristicConfiguration&, int iFrame,
                                   const CString& xUnit, const CString&, const CString&) override
    {
        if (iFrame == 1)
            return nullptr;
        auto* pImage = new CImageSTM();
        pImage->SetSize(2, 2);
        pImage->ZeroData();
        pImage->SetXAmplitude(CMeasure(1.0, xUnit));
        return pImage;
    }
    CCurve* ReadHeuristicType10Curves(CCommonStreamInterface*, LONGLONG llOffset) override
    {
        m_llType10Offset = llOffset;
        return nullptr;
    }
    void ApplyAutomaticProcesses(CGraph*) override { ++m_nProcessed; }

    LONGLONG m_llType10Offset = -1;
    int m_nProcessed = 0;
};

class HeuristicReadingTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        SetHeuristicOpenBuilders(&m_builders);
    }
    void TearDown() override
    {
        SetHeuristicOpenBuilders(nullptr);
        ZoltAppTest::TearDown();
    }
    bool Open(CZoltStream* pStream, const std::string& bytes)
    {
        return pStream->Open(CString(m_folder.WriteFile("unknown.dat", bytes).c_str()));
    }
    static CHeuristicConfiguration Curves(int iType, bool bUnsigned, int nSets, int nPoints)
    {
        CHeuristicConfiguration config;
        config.bImage = false;
        config.nSets = nSets;
        config.nPointsPerCurve = nPoints;
        config.nCurvesPerSet = 1;
        config.iDataType = iType;
        config.bUnsigned = bUnsigned;
        config.lfXStart = 0.0;
        config.lfXEnd = 4.0;
        config.lfYMinimum = 0.0;
        config.lfYMaximum = 10.0;
        return config;
    }

    CTemporaryFolder m_folder;
    CTestHeuristicBuilders m_builders;
};
} // namespace

TEST_F(HeuristicReadingTest, RawCurvesReadBytesSignedOrUnsignedAndRescaleIntoTheLimits)
{
    const std::string bytes("\x00\xFF\x01\x00", 4);
    CStringStream stream = Bytes(bytes);
    // Unsigned: 0, 255, 1 and 0 span 0 to 255; signed: 0, -1, 1 and 0 span -1 to 1.
    std::unique_ptr<CCurve> pCurve(GetGraphReader()->ReadRawCurves(&stream, 0, 4, 1, false, true,
                                                                   RAW_DATA_INT8, 0.0, 4.0, 0.0, 10.0, 0));
    ASSERT_TRUE(pCurve);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 1), 10.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 2), 10.0 / 255.0);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 3), 3.0);
    EXPECT_EQ(pCurve->GetXUnit(), "nm");
    EXPECT_EQ(pCurve->GetYUnit(), "V");
    pCurve.reset(GetGraphReader()->ReadRawCurves(&stream, 0, 4, 1, false, false, RAW_DATA_INT8, 0.0, 4.0, 0.0,
                                                 10.0, 0));
    ASSERT_TRUE(pCurve);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0), 5.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 2), 10.0);
    // A flat set stays at the minimum.
    CStringStream flat = Bytes(std::string(4, '\x07'));
    pCurve.reset(
        GetGraphReader()->ReadRawCurves(&flat, 0, 4, 1, false, false, RAW_DATA_INT8, 0.0, 4.0, 2.0, 10.0, 0));
    ASSERT_TRUE(pCurve);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(pCurve->GetY(0, j), 2.0);
    // Type 10 is the heuristic open's own layout.
    EXPECT_FALSE(GetGraphReader()->ReadRawCurves(&stream, 3, 4, 1, false, false, RAW_DATA_HEURISTIC_CURVES,
                                                 0.0, 4.0, 0.0, 1.0, 0));
    EXPECT_EQ(m_builders.m_llType10Offset, 3);
}

TEST_F(HeuristicReadingTest, GraphsByIndexAreFinishedAndTheirFailuresCoded)
{
    CZoltStream stream;
    ASSERT_TRUE(Open(&stream, std::string(64, '\x01')));
    CGraph* pGraph = nullptr;
    CHeuristicConfiguration images;
    images.nFrames = 2;
    images.xUnit = "nm";
    EXPECT_EQ(GetGraphReader()->ReadHeuristicGraph(&stream, 3, &images, &pGraph), GRAPH_READ_NO_SUCH_GRAPH);
    EXPECT_EQ(GetGraphReader()->ReadHeuristicGraph(&stream, 1, &images, &pGraph), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(GetGraphReader()->ReadHeuristicGraph(nullptr, 0, &images, &pGraph),
              GRAPH_READ_INTERNAL_FAILURE);
    ASSERT_EQ(GetGraphReader()->ReadHeuristicGraph(&stream, 0, &images, &pGraph), GRAPH_READ_OK);
    std::unique_ptr<CGraph> pImage(pGraph);
    EXPECT_NE(pImage->m_strTitle.Find("unknown.dat"), -1);
    EXPECT_NE(pImage->m_strTitle.Find("converted"), -1);
    EXPECT_EQ(m_builders.m_nProcessed, 1);

    // Frames of 2 x 2 bytes: the 64 bytes hold 16 of them, not 2^31 - 1.
    CHeuristicConfiguration frames = images;
    frames.nFrames = 2147483647;
    frames.nRows = 2;
    frames.nColumns = 2;
    frames.iDataType = RAW_DATA_INT8;
    // A text holds one image.
    CHeuristicConfiguration text = frames;
    text.iDataType = HEURISTIC_TEXT_MATRIX;
    // A set's bytes beyond what 64 bits hold.
    CHeuristicConfiguration huge = Curves(RAW_DATA_FLOAT64, false, 2, 2147483647);
    huge.nCurvesPerSet = 2147483647;
    struct Case
    {
        const char* label;
        CHeuristicConfiguration config;
        int iResult;
        int nGraphs;
    } cases[] = {
        {"both frames, the second unbuilt", images, GRAPH_READ_PARTIAL, 1},
        {"two sets of 32 bytes", Curves(RAW_DATA_INT8, false, 2, 32), GRAPH_READ_OK, 2},
        {"a set larger than the file", Curves(RAW_DATA_FLOAT64, false, 1, 9), GRAPH_READ_UNREADABLE, 0},
        {"2^31 - 1 sets of a byte", Curves(RAW_DATA_INT8, false, 2147483647, 1), GRAPH_READ_PARTIAL, 64},
        {"2^31 - 1 points", Curves(RAW_DATA_INT8, false, 2, 2147483647), GRAPH_READ_UNREADABLE, 0},
        {"2^31 - 1 lines of 2^31 - 1 doubles", huge, GRAPH_READ_UNREADABLE, 0},
        {"2^31 - 1 frames of 4 bytes", frames, GRAPH_READ_PARTIAL, 15},
        {"2^31 - 1 images of a text", text, GRAPH_READ_PARTIAL, 1},
    };
    for (const Case& c : cases)
    {
        CGraphArray graphs;
        EXPECT_EQ(GetGraphReader()->ReadHeuristicGraphs(&stream, &graphs, &c.config), c.iResult) << c.label;
        EXPECT_EQ(graphs.GetSize(), c.nGraphs) << c.label;
        for (CGraph* p : graphs)
            delete p;
    }
}
