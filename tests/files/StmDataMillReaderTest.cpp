#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// The measured quantity in code page 437 and the signal gain's key in Windows-1252.
const std::string QUANTITY = "\x4D\x65\xE1\x67\x72\x94\xE1\x65";
const std::string GAIN = "\x56\x56\x20\x4D\x65\xDF\x67\x72\xF6\xDF\x65";

class StmDataMillReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.stm", bytes); }
};

// The header lines, the gain's line that ends it, one byte, then the data.
std::string DataMill(const std::vector<std::string>& lines, const std::string& data,
                     const char* pszGain = "2")
{
    std::string file = "Version Nr.   = 3\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    return file + GAIN + " = " + pszGain + "\r\n" + "\x1A" + data;
}

std::string Words(const std::vector<int>& values)
{
    std::string bytes;
    for (const int value : values)
        bytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return bytes;
}

const std::vector<std::string> HEADER = {
    QUANTITY + " = 0",   "Anzahl X = 3",     "Anzahl Y = 2", "Piezo-Pol. = -1", "Piezoempf. X = 20",
    "Piezoempf. Y = 10", "Piezoempf. Z = 8", "Range X = 5",  "Range Y = 4",     "Offset X = 1",
    "Offset Y = -1",     "HV X = 2",         "HV Y = 3",     "HV Z = 4",
};
} // namespace

TEST_F(StmDataMillReaderTest, APlainImageIsTurnedAndScaledByItsQuantity)
{
    ASSERT_EQ(Read(DataMill(HEADER, Words({1, 2, 3, 4, 5, -6}))), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Heights: HV Z x 10/32768 x Piezoempf. Z / VV x Piezo-Pol.
    const double e = 4 * 10.0 / 32768 * 8 / 2 * -1;
    const double expected[2][3] = {{-6 * e, 5 * e, 4 * e}, {3 * e, 2 * e, 1 * e}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c], expected[r][c]) << r << "," << c;
    // The header keeps six significant digits.
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5"), 11 * -e, 1e-5 * 11 * -e);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 2 * 5 * 20);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 3 * 4 * 10);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("\xC5"), 2 * 1 * 20);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xC5"), 3 * -1 * 10);
    EXPECT_EQ(pImage->GetComments(), "Converted from STMDataMill files");
}

TEST_F(StmDataMillReaderTest, QuantitiesAndTheirUnits)
{
    struct Case_t
    {
        const char* pszCode;
        const char* pszGain;
        const char* pszUnit;
        double lfFactor;
    };
    const Case_t cases[] = {
        {"1", "2", "nA", 5 * 10.0 / 32768 / 2},
        {"2", "2", "V", 10.0 / 32768 / 2},
        {"4", "2", "V", 10.0 / 32768 / 2},
        // A gain of 0 counts as 1.
        {"2", "0", "V", 10.0 / 32768},
    };
    for (const Case_t& c : cases)
    {
        const std::vector<std::string> lines = {QUANTITY + " = " + c.pszCode, "Anzahl X = 2", "Anzahl Y = 1",
                                                "I-U-Faktor = 5"};
        ASSERT_EQ(Read(DataMill(lines, Words({0, 100}), c.pszGain)), GRAPH_READ_OK) << c.pszCode;
        ASSERT_NE(Image(), nullptr);
        EXPECT_EQ(Image()->GetZAmplitude().GetUnit(), c.pszUnit) << c.pszCode;
        EXPECT_DOUBLE_EQ(Image()->m_mxData[0][0], 100 * c.lfFactor) << c.pszCode;
    }
}

TEST_F(StmDataMillReaderTest, PackedRowsStepByBytesOrTakeWholeValues)
{
    std::vector<std::string> lines = {"packed data = 1", QUANTITY + " = 2", "Anzahl X = 4", "Anzahl Y = 2"};
    // Row 0: 100, +5, -5, then the whole value 1000; row 1: 7, then a step that wraps.
    const std::string packed =
        Le16(100) + "\x05\xFB\x80" + Le16(1000) + Le16(0x7FFF) + "\x01\x80" + Le16(3) + "\xFF";
    ASSERT_EQ(Read(DataMill(lines, packed, "1")), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    const double e = 10.0 / 32768;
    // The first stored row is the last image row, each from its last column.
    const double expected[2][4] = {{2, 3, -32768, 32767}, {1000, 100, 105, 100}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c] / e, expected[r][c]) << r << "," << c;
}

TEST_F(StmDataMillReaderTest, DamagedFilesAreRefused)
{
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"a count of 0", DataMill({QUANTITY + " = 0", "Anzahl X = 0", "Anzahl Y = 2"}, Words({1, 2}))},
        {"a negative count", DataMill({QUANTITY + " = 0", "Anzahl X = 2", "Anzahl Y = -2"}, Words({1, 2}))},
        {"no rows line", DataMill({QUANTITY + " = 0", "Anzahl X = 2"}, Words({1, 2}))},
        {"counts of 2^31 - 1",
         DataMill({QUANTITY + " = 0", "Anzahl X = 2147483647", "Anzahl Y = 2147483647"}, Words({1, 2}))},
        {"quantity 3", DataMill({QUANTITY + " = 3", "Anzahl X = 2", "Anzahl Y = 1"}, Words({1, 2}))},
        {"quantity 7", DataMill({QUANTITY + " = 7", "Anzahl X = 2", "Anzahl Y = 1"}, Words({1, 2}))},
        {"data beyond the end",
         DataMill({QUANTITY + " = 0", "Anzahl X = 20", "Anzahl Y = 20"}, Words({1, 2}))},
        {"packed rows that end early",
         DataMill({"packed data = 1", QUANTITY + " = 0", "Anzahl X = 3", "Anzahl Y = 2"},
                  Le16(1) + "\x80\x80\x80\x80\x80\x80\x80")},
        {"no gain line", "Version Nr.   = 3\r\nAnzahl X = 2\r\nAnzahl Y = 1\r\n" + Words({1, 2})},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
