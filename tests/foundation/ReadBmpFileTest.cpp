#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "foundation/DrawingHelpers.h"
#include "platform/ui/BmpDecoder.h"
#include "ui/BmpFiles.h"

namespace
{
constexpr BYTE UNTOUCHED = 0xA5;

// Files written byte by byte from the format, read into a buffer of a given size.
class ReadBmpFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    int Read(const std::string& bytes, std::size_t bufferSize = 4096)
    {
        m_buffer.assign(bufferSize + 16, UNTOUCHED);
        std::memset(&m_header, UNTOUCHED, sizeof m_header);
        const CString path = m_folder.WriteFile("picture.bmp", bytes).c_str();
        return ReadBmpFile(path, &m_header, m_buffer.data(), bufferSize);
    }
    // Blue, green and red of the pixel, y counted from the top of the picture.
    COLORREF Pixel(int x, int y) const
    {
        const int stride = (m_header.biWidth * 3 + 3) & ~3;
        const BYTE* p = m_buffer.data() + (m_header.biHeight - 1 - y) * stride + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    bool Untouched() const
    {
        for (BYTE b : m_buffer)
            if (b != UNTOUCHED)
                return false;
        const BYTE* pHeader = reinterpret_cast<const BYTE*>(&m_header);
        for (std::size_t i = 0; i < sizeof m_header; ++i)
            if (pHeader[i] != UNTOUCHED)
                return false;
        return true;
    }

    CTemporaryFolder m_folder;
    BITMAPINFOHEADER m_header{};
    std::vector<BYTE> m_buffer;
};

std::uint32_t Colour(int x, int y)
{
    return static_cast<std::uint32_t>(RGB(10 * x + 1, 20 * y + 2, 30));
}

TEST_F(ReadBmpFileTest, TwentyFourBitFilesOfEitherRowOrder)
{
    for (std::int32_t lHeight : {2, -2})
    {
        BmpLayout layout;
        layout.lWidth = 3;
        layout.lHeight = lHeight;
        ASSERT_EQ(Read(MakeBmp(layout, [](int x, int y) { return Colour(x, y) & 0xFFFFFF; })), 0) << lHeight;
        EXPECT_EQ(m_header.biSize, 40u);
        EXPECT_EQ(m_header.biWidth, 3);
        EXPECT_EQ(m_header.biHeight, 2);
        EXPECT_EQ(m_header.biPlanes, 1);
        EXPECT_EQ(m_header.biBitCount, 24);
        EXPECT_EQ(m_header.biCompression, BI_RGB);
        // Rows of 9 bytes are padded to 12.
        EXPECT_EQ(m_header.biSizeImage, 24u);
        EXPECT_EQ(m_header.biXPelsPerMeter, 2952);
        EXPECT_EQ(m_header.biYPelsPerMeter, 2952);
        EXPECT_EQ(m_header.biClrUsed, 0u);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
            {
                // MakeBmp stores its value as blue, green, red from the low byte.
                const std::uint32_t v = Colour(x, y) & 0xFFFFFF;
                EXPECT_EQ(Pixel(x, y), RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)) << x << ", " << y;
            }
        EXPECT_EQ(m_buffer[24], UNTOUCHED);
    }
}

TEST_F(ReadBmpFileTest, EightBitFilesAreExpandedThroughTheirColourTable)
{
    BmpLayout layout;
    layout.lWidth = 5;
    layout.lHeight = 3;
    layout.wBitCount = 8;
    ASSERT_EQ(Read(MakeBmp(layout, [](int x, int y) { return static_cast<std::uint32_t>(x + 10 * y); })), 0);
    EXPECT_EQ(m_header.biBitCount, 24);
    EXPECT_EQ(m_header.biSizeImage, 16u * 3);
    // Entry i of the test table is red i, green 255 - i, blue i / 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const int i = x + 10 * y;
            EXPECT_EQ(Pixel(x, y), RGB(i, 255 - i, i / 2));
        }
}

TEST_F(ReadBmpFileTest, DamagedOversizedAndOtherKindsOfFilesWriteNothing)
{
    BmpLayout layout;
    layout.lWidth = 4;
    layout.lHeight = 4;
    const auto make = [](BmpLayout l) { return MakeBmp(l, [](int, int) { return 0x123456u; }); };
    const std::string good = make(layout);
    BmpLayout compressed = layout;
    compressed.dwCompression = 1;
    // A file whose header says 16 bits per pixel.
    std::string sixteen = good;
    PutWord(sixteen, 28, 16, 2);
    BmpLayout planes = layout;
    planes.wPlanes = 2;
    std::string huge = good;
    PutWord(huge, 18, 1000000, 4);
    std::string offset = good;
    PutWord(offset, 10, 0x7FFFFFF0u, 4);
    std::string infoSize = good;
    PutWord(infoSize, 14, 12, 4);
    std::string colours = make(
        []
        {
            BmpLayout l;
            l.wBitCount = 8;
            return l;
        }());
    PutWord(colours, 46, 100000, 4);
    struct Case
    {
        const char* what;
        std::string bytes;
        std::size_t bufferSize;
        int iCode;
    } const cases[] = {
        {"compressed", make(compressed), 4096, BMP_COMPRESSED},
        {"16-bit", sixteen, 4096, BMP_UNSUPPORTED_BIT_COUNT},
        {"truncated pixels", good.substr(0, good.size() - 5), 4096, BMP_MALFORMED},
        {"truncated header", good.substr(0, 30), 4096, BMP_MALFORMED},
        {"empty", "", 4096, BMP_MALFORMED},
        {"no signature", "XY" + good.substr(2), 4096, BMP_MALFORMED},
        {"two planes", make(planes), 4096, BMP_MALFORMED},
        {"absurd width", huge, 4096, BMP_MALFORMED},
        {"pixels past the end", offset, 4096, BMP_MALFORMED},
        {"short information header", infoSize, 4096, BMP_MALFORMED},
        {"absurd colour table", colours, 4096, BMP_MALFORMED},
        {"larger than the buffer", good, 47, BMP_MALFORMED},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Read(c.bytes, c.bufferSize), c.iCode) << c.what;
        EXPECT_TRUE(Untouched()) << c.what;
    }
    // Exactly as large as the buffer is read.
    EXPECT_EQ(Read(good, 48), 0);
    EXPECT_EQ(
        ReadBmpFile((m_folder.Path() / "missing.bmp").string().c_str(), &m_header, m_buffer.data(), 4096),
        BMP_CANNOT_OPEN);
    EXPECT_EQ(ReadBmpFile("x.bmp", nullptr, m_buffer.data(), 4096), BMP_MALFORMED);
}
} // namespace
