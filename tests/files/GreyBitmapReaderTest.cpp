#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
// A bitmap of the bit count: the palette entries (grey levels, or colours as blue-green-red
// words), then each row's bytes as given, padded to four bytes.
std::string Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                   const std::vector<std::string>& rows)
{
    std::string pixels;
    for (const std::string& row : rows)
    {
        std::string padded = row;
        padded.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += padded;
    }
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    std::string info = Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
                       Le32(static_cast<std::uint32_t>(height)) + Le16(1) +
                       Le16(static_cast<unsigned>(bits)) + Le32(0) +
                       Le32(static_cast<std::uint32_t>(pixels.size())) + Le32(0) + Le32(0) +
                       Le32(static_cast<std::uint32_t>(palette.size())) + Le32(0);
    std::string table;
    for (std::uint32_t entry : palette)
        table += Le32(entry);
    const std::uint32_t size = offset + static_cast<std::uint32_t>(pixels.size());
    return "BM" + Le32(size) + Le32(0) + Le32(offset) + info + table + pixels;
}

std::uint32_t Grey(unsigned level)
{
    return level | level << 8 | level << 16;
}

class GreyBitmapReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(GreyBitmapReaderTest, GreyLevelsBecomeHeightsFromZeroToAHundredEachRowRightToLeft)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
    };
    // Two rows of two pixels: levels 10, 20 and 20, 10 in every depth.
    const Case_t cases[] = {
        {"8 bits",
         Bitmap(2, 2, 8, {Grey(10), Grey(20)}, {std::string("\0\x01", 2), std::string("\x01\0", 2)})},
        {"1 bit", Bitmap(2, 2, 1, {Grey(10), Grey(20)}, {"\x40", "\x80"})},
        {"4 bits", Bitmap(2, 2, 4, {Grey(10), Grey(20)}, {"\x01", "\x10"})},
        {"24 bits", Bitmap(2, 2, 24, {}, {"\x0A\x0A\x0A\x14\x14\x14", "\x14\x14\x14\x0A\x0A\x0A"})},
        {"32 bits", Bitmap(2, 2, 32, {},
                           {std::string("\x0A\x0A\x0A\0\x14\x14\x14\0", 8),
                            std::string("\x14\x14\x14\0\x0A\x0A\x0A\0", 8)})},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("picture.bmp", c.bytes);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_EQ(pImage->GetRows(), 2) << c.pszName;
        // Stored row 0 is image row 0, its first pixel the last column.
        EXPECT_DOUBLE_EQ(pImage->m_mxData[0][1], 0.0) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 100.0) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->m_mxData[1][1], 100.0) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 100.0) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 1000.0) << c.pszName;
    }
}

TEST_F(GreyBitmapReaderTest, ColourIsRefusedWithItsOwnCodeAndOneLevelIsFlat)
{
    const Read_t colour = Read("picture.bmp", Bitmap(1, 1, 24, {}, {"\x0B\x0A\x0A"}));
    EXPECT_EQ(colour.iResult, GRAPH_READ_FULL_COLOR_BITMAP);
    EXPECT_TRUE(colour.arrGraphs.empty());
    const Read_t black = Read("picture.bmp", Bitmap(2, 1, 8, {0, 0xFFFFFF}, {std::string("\0\0", 2)}));
    ASSERT_EQ(black.iResult, GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(black.Image(0)->m_mxData[0][0], 0.0);
    EXPECT_DOUBLE_EQ(black.Image(0)->m_mxData[0][1], 0.0);
}

TEST_F(GreyBitmapReaderTest, DamagedBitmapsAreRefused)
{
    std::string wide = Bitmap(2, 1, 8, {Grey(1)}, {"\0\0"});
    wide.replace(18, 4, Le32(100000));
    std::string tall = Bitmap(2, 1, 8, {Grey(1)}, {"\0\0"});
    tall.replace(22, 4, Le32(0x7FFFFFFF));
    std::string negative = Bitmap(2, 1, 8, {Grey(1)}, {"\0\0"});
    negative.replace(22, 4, Le32(0xFFFFFFFF));
    ExpectRefused("picture.bmp", {
                                     {"wider than its rows", wide},
                                     {"2^31 - 1 rows", tall},
                                     {"a negative height", negative},
                                     {"16 bits", Bitmap(1, 1, 16, {}, {"\0\0"})},
                                 });
}
