#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/RawBytes.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int DATA_OFFSET = 3300;

// A 6-byte real: the exponent biased by 129, a 39-bit mantissa below an implicit leading 1, the
// sign in the top bit of the last byte.
std::string Real6(double value)
{
    std::string bytes(6, '\0');
    if (value == 0.0)
        return bytes;
    int exponent = 0;
    // frexp gives [0.5, 1): the format's mantissa lies in [1, 2).
    const double fraction = std::frexp(std::fabs(value), &exponent) * 2.0;
    --exponent;
    const auto bits = static_cast<std::uint64_t>(std::llround((fraction - 1.0) * 549755813888.0));
    bytes[0] = static_cast<char>(exponent + 129);
    for (int i = 0; i < 5; ++i)
        bytes[static_cast<std::size_t>(1 + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    if (value < 0)
        bytes[5] = static_cast<char>(static_cast<unsigned char>(bytes[5]) | 0x80);
    return bytes;
}

template <class T> std::string Le(T value)
{
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

std::string& Put(std::string& file, std::size_t offset, const std::string& bytes)
{
    if (file.size() < offset + bytes.size())
        file.resize(offset + bytes.size(), '\0');
    file.replace(offset, bytes.size(), bytes);
    return file;
}

struct DmeLayout_t
{
    int iRows = 2;
    int iColumns = 3;
    // The offset the header states, and where the pixels really stand.
    int iDataOffset = DATA_OFFSET;
    std::size_t nDataAt = DATA_OFFSET;
    double lfXSize = 2000.0;
    double lfYSize = 1000.0;
    double lfBias = -0.5;
    double lfHeightScale = 0.25;
    // Row after row, each as the file stores it: from the last column to the first.
    std::vector<short> arrValues = {1, 2, 3, 4, 5, 6};
    std::vector<short> arrGains = {0x0013, 1};
};

std::string MakeDme(const DmeLayout_t& layout)
{
    std::string file(static_cast<std::size_t>(DATA_OFFSET), '\0');
    Put(file, 0, "RSCOPE");
    Put(file, 10, Le(static_cast<short>(layout.iDataOffset)));
    Put(file, 306, Le(layout.iColumns));
    Put(file, 310, Le(layout.iRows));
    Put(file, 314, Real6(layout.lfXSize));
    Put(file, 320, Real6(layout.lfYSize));
    Put(file, 376, Real6(layout.lfBias));
    Put(file, 682, Real6(77.0));
    Put(file, 694, Real6(88.0));
    Put(file, 3291, Real6(layout.lfHeightScale));
    std::string data;
    for (const short value : layout.arrValues)
        data += Le(value);
    for (const short gain : layout.arrGains)
        data += Le(gain);
    return Put(file, layout.nDataAt, data);
}

class DmeReaderTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
    }
    // The file read through the format table; its one image or null. The watch, when given, sees
    // the reading only.
    std::unique_ptr<CImageSTM> Read(const std::string& bytes, int* piResult, bool bWatch = false)
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile("image.dme", bytes).c_str())));
        std::unique_ptr<CAllocationWatch> pWatch(bWatch ? new CAllocationWatch : nullptr);
        CGraph* pGraph = nullptr;
        *piResult = GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE);
        if (pWatch)
        {
            pWatch->Stop();
            m_largest = pWatch->GetLargest();
        }
        std::unique_ptr<CGraph> pOwned(pGraph);
        auto* pImage = dynamic_cast<CImageSTM*>(pOwned.get());
        if (pImage)
            pOwned.release();
        return std::unique_ptr<CImageSTM>(pImage);
    }
    CTemporaryFolder m_folder;
    std::size_t m_largest = 0;
};
} // namespace

TEST(DmeReal6Test, TheTestsEncoderAgreesWithTheProgramsDecoder)
{
    for (const double value : {0.0, 1.0, -1.0, 0.25, 2000.0, -0.5, 3.14159, 1e-20, 123456.789})
    {
        const std::string bytes = Real6(value);
        EXPECT_NEAR(Real48ToDouble(reinterpret_cast<const unsigned char*>(bytes.data())), value,
                    std::fabs(value) * 1e-11)
            << value;
    }
}

TEST_F(DmeReaderTest, AnImageIsReadWithItsRowsReversedAndItsGains)
{
    int iResult = -1;
    const std::unique_ptr<CImageSTM> pImage = Read(MakeDme(DmeLayout_t()), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Each row reversed, then the raw counts scaled so that their range of 5 is the Z amplitude.
    const double lfAmplitude = 0.25 * (2 * 6 - 8 * 1);
    const double raw[2][3] = {{3, 2, 1}, {6, 5, 4}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c], raw[r][c] * lfAmplitude / 5.0) << r << "," << c;
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 2000.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 1000.0);
    // The maximum 6 in row 1 (gain code 1: x2), the minimum 1 in row 0 (code 0x13: x8).
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), lfAmplitude);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "\xC5");
    const double lfZCalibration = lfAmplitude / (5 * 3.0 / 32768.0);
    // The header keeps six significant digits.
    EXPECT_NEAR(pImage->GetZCalibrationInUnit("\xC5/V"), lfZCalibration, lfZCalibration * 1e-5);
    EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("nm/V"), 100.0);
    CImageHeader* pHeader = pImage->GetHeader();
    EXPECT_DOUBLE_EQ(pHeader->GetMeasure("Control", "Topography Bias").GetValue("V"), -0.5);
    EXPECT_EQ(pHeader->GetString("General Info", "Acquisition channel"), "Topography");
    EXPECT_EQ(pHeader->GetString("General Info", "Acquisition primary channel"), "Topography");
    EXPECT_EQ(pHeader->GetString("General Info", "Head type"), "AFM");
    EXPECT_EQ(pImage->GetComments(), "Converted from DME files");
    EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    EXPECT_EQ(pImage->GetZGain(), 1.0);
}

TEST_F(DmeReaderTest, TheExtremesOfLongRowsAreFoundInTheirFirstRows)
{
    // Rows of 37 values: the extremes are sought eight at a time and then in the last five.
    struct Case_t
    {
        const char* pszName;
        int iMaxRow;
        int iMaxAt;
        int iMinRow;
        int iMinAt;
    };
    const Case_t cases[] = {{"in the first block", 1, 3, 2, 0},
                            {"in a later block", 2, 20, 1, 31},
                            {"in the tail", 0, 36, 3, 33}};
    constexpr int ROWS = 4;
    constexpr int COLUMNS = 37;
    for (const Case_t& c : cases)
    {
        DmeLayout_t layout;
        layout.iRows = ROWS;
        layout.iColumns = COLUMNS;
        layout.arrValues.assign(ROWS * COLUMNS, 0);
        for (int i = 0; i < ROWS * COLUMNS; ++i)
            layout.arrValues[static_cast<std::size_t>(i)] = static_cast<short>(i % 23 - 11);
        layout.arrValues[static_cast<std::size_t>(c.iMaxRow * COLUMNS + c.iMaxAt)] = 900;
        layout.arrValues[static_cast<std::size_t>(c.iMinRow * COLUMNS + c.iMinAt)] = -700;
        // The same extremes again in the last row, whose gain must not be the one taken.
        layout.arrValues[static_cast<std::size_t>(3 * COLUMNS + 5)] = 900;
        layout.arrValues[static_cast<std::size_t>(3 * COLUMNS + 6)] = -700;
        // Row r has the gain 2^r.
        layout.arrGains = {0, 1, 2, 3};
        int iResult = -1;
        const std::unique_ptr<CImageSTM> pImage = Read(MakeDme(layout), &iResult);
        ASSERT_EQ(iResult, GRAPH_READ_OK) << c.pszName;
        ASSERT_NE(pImage, nullptr) << c.pszName;
        const double lfAmplitude = 0.25 * ((1 << c.iMaxRow) * 900.0 + (1 << c.iMinRow) * 700.0);
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), lfAmplitude) << c.pszName;
        const double lfFactor = lfAmplitude / 1600.0;
        EXPECT_EQ(pImage->m_mxData[c.iMaxRow][COLUMNS - 1 - c.iMaxAt], 900.0 * lfFactor) << c.pszName;
        EXPECT_EQ(pImage->m_mxData[c.iMinRow][COLUMNS - 1 - c.iMinAt], -700.0 * lfFactor) << c.pszName;
        EXPECT_EQ(pImage->m_mxData[2][COLUMNS - 1], layout.arrValues[2 * COLUMNS] * lfFactor) << c.pszName;
        EXPECT_EQ(pImage->GetMaximum(), 900.0 * lfFactor) << c.pszName;
        EXPECT_EQ(pImage->GetMinimum(), -700.0 * lfFactor) << c.pszName;
        EXPECT_EQ(pImage->GetHeader()->GetNumber("Miscellaneous", "DAC Maximum"), 900.0) << c.pszName;
        EXPECT_EQ(pImage->GetHeader()->GetNumber("Miscellaneous", "DAC Minimum"), -700.0) << c.pszName;
    }
}

TEST_F(DmeReaderTest, AFlatImageTakesOneNanometrePerVolt)
{
    DmeLayout_t layout;
    layout.arrValues = {7, 7, 7, 7, 7, 7};
    int iResult = -1;
    const std::unique_ptr<CImageSTM> pImage = Read(MakeDme(layout), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    ASSERT_NE(pImage, nullptr);
    EXPECT_DOUBLE_EQ(pImage->GetZCalibrationInUnit("nm/V"), 1.0);
    EXPECT_TRUE(std::isfinite(pImage->GetZCalibrationInUnit("nm/V")));
}

TEST_F(DmeReaderTest, DamagedFilesAreRefusedBeforeAnythingIsAllocated)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
    };
    std::vector<Case_t> cases;
    const auto With = [](auto change)
    {
        DmeLayout_t layout;
        change(layout);
        return MakeDme(layout);
    };
    cases.push_back({"shorter than the header", MakeDme(DmeLayout_t()).substr(0, 3296)});
    cases.push_back({"no rows", With([](DmeLayout_t& l) { l.iRows = 0; })});
    cases.push_back({"negative columns", With([](DmeLayout_t& l) { l.iColumns = -3; })});
    cases.push_back({"negative data offset", With([](DmeLayout_t& l) { l.iDataOffset = -2; })});
    cases.push_back({"gain codes cut", MakeDme(DmeLayout_t()).substr(0, DATA_OFFSET + 12 + 3)});
    cases.push_back({"pixels beyond the end", With([](DmeLayout_t& l) { l.iRows = 200; })});
    // 65536 x 65536 x 2 wraps to 0 in 32 bits.
    cases.push_back({"counts that wrap", With(
                                             [](DmeLayout_t& l)
                                             {
                                                 l.iRows = 65536;
                                                 l.iColumns = 65536;
                                             })});
    cases.push_back({"a huge offset", With([](DmeLayout_t& l) { l.iDataOffset = 32767; })});
    for (const Case_t& c : cases)
    {
        int iResult = -1;
        const std::unique_ptr<CImageSTM> pImage = Read(c.bytes, &iResult, true);
        EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(pImage, nullptr) << c.pszName;
        EXPECT_LT(m_largest, c.bytes.size()) << c.pszName;
    }
}

TEST(TypedValueTest, ValuesOfEachDataTypeWidenToDoubles)
{
    struct Case_t
    {
        int iType;
        std::string bytes;
        bool bBigEndian;
        double lfValue;
    };
    const Case_t cases[] = {
        {0, "\xFF", false, -1.0},
        {1, "\xFF\xFF", false, -1.0},
        {1, "\xFF\xFF", true, -1.0},
        {1, "\x01\x02", true, 258.0},
        {2, std::string("\xFE\xFF\xFF\xFF", 4), false, -2.0},
        {3, std::string("\x3F\x80\x00\x00", 4), true, 1.0},
        {4, std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8), false, 2.5},
    };
    for (const Case_t& c : cases)
    {
        CStringStream stream(CString(c.bytes.data(), static_cast<int>(c.bytes.size())));
        double lfValue = 99.0;
        EXPECT_TRUE(ReadValueOfType(&stream, c.bBigEndian, c.iType, &lfValue)) << c.iType;
        EXPECT_EQ(lfValue, c.lfValue) << c.iType;
        EXPECT_EQ(GetDataTypeSize(c.iType), static_cast<int>(c.bytes.size())) << c.iType;
    }
    for (int iType = 5; iType <= 12; ++iType)
        EXPECT_EQ(GetDataTypeSize(iType), -1) << iType;
    CStringStream shortStream(CString("\x01", 1));
    double lfUnchanged = 99.0;
    EXPECT_FALSE(ReadValueOfType(&shortStream, false, 1, &lfUnchanged));
    EXPECT_EQ(lfUnchanged, 99.0);
    EXPECT_FALSE(ReadValueOfType(&shortStream, false, 10, &lfUnchanged));
}
