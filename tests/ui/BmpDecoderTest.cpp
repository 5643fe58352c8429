#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "platform/ui/BmpDecoder.h"
#include "ui/BmpFiles.h"

namespace
{
int Decode(const std::string& bytes, DecodedBmp_t* pPicture)
{
    return DecodeBmp(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), pPicture);
}

// The colour that pixel (x, y) of the test pictures has: blue x, green y, red x + y, as BGR.
std::uint32_t Colour(int x, int y)
{
    return static_cast<std::uint32_t>(10 * x) | static_cast<std::uint32_t>(20 * y) << 8 |
           static_cast<std::uint32_t>(x + y + 1) << 16;
}

void ExpectPixel(const DecodedBmp_t& picture, int x, int y, int red, int green, int blue)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.iWidth) + x) * 3;
    EXPECT_EQ(picture.pixels[at], red) << x << "," << y;
    EXPECT_EQ(picture.pixels[at + 1], green) << x << "," << y;
    EXPECT_EQ(picture.pixels[at + 2], blue) << x << "," << y;
}

using BmpDecoderTest = ProcessLogTest;
} // namespace

TEST_F(BmpDecoderTest, TwentyFourBitRowsComeOutTopFirstWhicheverWayTheyAreStored)
{
    for (const std::int32_t lHeight : {3, -3})
    {
        BmpLayout layout;
        layout.lWidth = 5;
        layout.lHeight = lHeight;
        DecodedBmp_t picture;
        ASSERT_EQ(Decode(MakeBmp(layout, Colour), &picture), BMP_DECODED);
        EXPECT_EQ(picture.iWidth, 5);
        EXPECT_EQ(picture.iHeight, 3);
        ASSERT_EQ(picture.pixels.size(), 5u * 3u * 3u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ExpectPixel(picture, x, y, x + y + 1, 20 * y, 10 * x);
    }
}

TEST_F(BmpDecoderTest, EightBitPixelsTakeTheirColourTableEntry)
{
    BmpLayout layout;
    layout.lWidth = 3;
    layout.lHeight = 2;
    layout.wBitCount = 8;
    DecodedBmp_t picture;
    ASSERT_EQ(Decode(MakeBmp(layout, [](int x, int y) { return static_cast<std::uint32_t>(100 * y + x); }),
                     &picture),
              BMP_DECODED);
    ExpectPixel(picture, 0, 0, 0, 255, 0);
    ExpectPixel(picture, 2, 1, 102, 153, 51);

    // With two colours in the table, an index past them is black.
    layout.dwColoursUsed = 2;
    layout.lHeight = -1;
    ASSERT_EQ(Decode(MakeBmp(layout, [](int x, int) { return static_cast<std::uint32_t>(x == 2 ? 200 : x); }),
                     &picture),
              BMP_DECODED);
    ExpectPixel(picture, 1, 0, 1, 254, 0);
    ExpectPixel(picture, 2, 0, 0, 0, 0);
}

TEST_F(BmpDecoderTest, EveryCutOfAFileIsRefused)
{
    for (const std::uint16_t wBitCount : {8, 24})
    {
        BmpLayout layout;
        layout.wBitCount = wBitCount;
        const std::string bytes = MakeBmp(layout, Colour);
        for (std::size_t size = 0; size < bytes.size(); ++size)
        {
            DecodedBmp_t picture;
            picture.iWidth = 7;
            EXPECT_EQ(Decode(bytes.substr(0, size), &picture), BMP_MALFORMED)
                << wBitCount << " bits, " << size;
            EXPECT_EQ(picture.iWidth, 0);
            EXPECT_TRUE(picture.pixels.empty());
        }
    }
}

TEST_F(BmpDecoderTest, HeadersThatCannotBeTrustedAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* name;
        std::function<void(std::string&)> damage;
        int iExpected;
    };
    const std::vector<Case> cases = {
        {"signature", [](std::string& b) { b[0] = 'X'; }, BMP_MALFORMED},
        {"negative width", [](std::string& b) { PutWord(b, 18, static_cast<std::uint32_t>(-3), 4); },
         BMP_MALFORMED},
        {"zero height", [](std::string& b) { PutWord(b, 22, 0, 4); }, BMP_MALFORMED},
        {"huge width", [](std::string& b) { PutWord(b, 18, 0x7FFFFFFF, 4); }, BMP_MALFORMED},
        {"huge height", [](std::string& b) { PutWord(b, 22, 0x7FFFFFFF, 4); }, BMP_MALFORMED},
        {"most negative height", [](std::string& b) { PutWord(b, 22, 0x80000000u, 4); }, BMP_MALFORMED},
        {"more rows than stored", [](std::string& b) { PutWord(b, 22, 3, 4); }, BMP_MALFORMED},
        {"side within bounds, pixels beyond",
         [](std::string& b)
         {
             PutWord(b, 18, 16000, 4);
             PutWord(b, 22, 16000, 4);
         },
         BMP_MALFORMED},
        {"pixel offset past the end", [](std::string& b) { PutWord(b, 10, 0xFFFFFFF0u, 4); }, BMP_MALFORMED},
        {"pixel offset inside the headers", [](std::string& b) { PutWord(b, 10, 20, 4); }, BMP_MALFORMED},
        {"information header too small", [](std::string& b) { PutWord(b, 14, 12, 4); }, BMP_MALFORMED},
        {"information header too large", [](std::string& b) { PutWord(b, 14, 0x10000, 4); }, BMP_MALFORMED},
        {"two planes", [](std::string& b) { PutWord(b, 26, 2, 2); }, BMP_MALFORMED},
        {"run-length compressed", [](std::string& b) { PutWord(b, 30, 1, 4); }, BMP_COMPRESSED},
        {"16 bits", [](std::string& b) { PutWord(b, 28, 16, 2); }, BMP_UNSUPPORTED_BIT_COUNT},
        {"32 bits", [](std::string& b) { PutWord(b, 28, 32, 2); }, BMP_UNSUPPORTED_BIT_COUNT},
    };
    BmpLayout layout;
    layout.lWidth = 4;
    layout.lHeight = 2;
    const std::string valid = MakeBmp(layout, Colour);
    for (const Case& test : cases)
    {
        std::string bytes = valid;
        test.damage(bytes);
        DecodedBmp_t picture;
        EXPECT_EQ(Decode(bytes, &picture), test.iExpected) << test.name;
        EXPECT_TRUE(picture.pixels.empty()) << test.name;
    }
    EXPECT_TRUE(LogContains("[DecodeBmp] Picture refused: width or height out of bounds"));
    EXPECT_TRUE(LogContains("[DecodeBmp] Picture refused: pixel data cut short"));
    EXPECT_TRUE(LogContains("[DecodeBmp] Picture refused: compressed"));

    BmpLayout palette;
    palette.wBitCount = 8;
    palette.dwColoursUsed = 2;
    std::string bytes = MakeBmp(palette, [](int, int) { return 0u; });
    PutWord(bytes, 46, 257, 4);
    DecodedBmp_t picture;
    EXPECT_EQ(Decode(bytes, &picture), BMP_MALFORMED);
    EXPECT_EQ(DecodeBmp(nullptr, 100, &picture), BMP_MALFORMED);
}

TEST_F(BmpDecoderTest, FilesAreReadWholeOrNotAtAll)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    BmpLayout layout;
    const std::string good = MakeBmp(layout, Colour);
    DecodedBmp_t picture;
    EXPECT_EQ(DecodeBmpFile(CString(folder.WriteFile("good.bmp", good).c_str()), &picture), BMP_DECODED);
    EXPECT_EQ(picture.iWidth, 3);
    EXPECT_EQ(DecodeBmpFile(CString(folder.WriteFile("cut.bmp", good.substr(0, 60)).c_str()), &picture),
              BMP_MALFORMED);
    EXPECT_EQ(DecodeBmpFile(CString(folder.WriteFile("empty.bmp", "").c_str()), &picture), BMP_MALFORMED);
    const CString missing = CString((folder.Path() / "missing.bmp").string().c_str());
    EXPECT_EQ(DecodeBmpFile(missing, &picture), BMP_CANNOT_OPEN);
    EXPECT_TRUE(LogContains("[DecodeBmpFile] Cannot open"));
}
