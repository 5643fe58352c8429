#include <gtest/gtest.h>

#include <vector>

#include "common/PngTestData.h"
#include "platform/kits/xImage.h"

namespace
{
CxImage MakePicture(DWORD width, DWORD height)
{
    CxImage image;
    EXPECT_TRUE(image.Create(width, height));
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x)
            image.SetPixelColor(x, y, RGB(x * 40, y * 60, (x + y) * 10));
    return image;
}

std::vector<BYTE> EncodePng(CxImage& image)
{
    BYTE* pBuffer = nullptr;
    long size = 0;
    EXPECT_TRUE(image.Encode(pBuffer, size, CXIMAGE_FORMAT_PNG));
    std::vector<BYTE> bytes(pBuffer, pBuffer + size);
    CxImage::FreeMemory(pBuffer);
    return bytes;
}

} // namespace

TEST(xImageTest, PicturesSurviveThePngForm)
{
    // Widths with and without row padding.
    for (const DWORD width : {4u, 5u, 7u})
    {
        CxImage image = MakePicture(width, 3);
        const std::vector<BYTE> png = EncodePng(image);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');

        CxImage decoded;
        ASSERT_TRUE(decoded.Decode(png.data(), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_PNG))
            << decoded.GetLastError();
        ASSERT_EQ(decoded.GetWidth(), width);
        ASSERT_EQ(decoded.GetHeight(), 3u);
        for (DWORD y = 0; y < 3; ++y)
            for (DWORD x = 0; x < width; ++x)
                EXPECT_EQ(decoded.GetPixelColor(x, y), image.GetPixelColor(x, y)) << x << "," << y;
    }
}

TEST(xImageTest, PixelsOutsideThePictureAreLeftAlone)
{
    CxImage image = MakePicture(2, 2);
    image.SetPixelColor(2, 0, RGB(1, 2, 3));
    image.SetPixelColor(-1, 0, RGB(1, 2, 3));
    EXPECT_EQ(image.GetPixelColor(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(image.GetBits(2), nullptr);
    // Rows are counted from the bottom, blue first.
    image.SetPixelColor(1, 1, RGB(10, 20, 30));
    const BYTE* pTop = image.GetBits(1);
    EXPECT_EQ(pTop[3], 30);
    EXPECT_EQ(pTop[5], 10);
}

TEST(xImageTest, DamagedAndOversizedDataIsRefused)
{
    CxImage image = MakePicture(4, 4);
    const std::vector<BYTE> png = EncodePng(image);
    const std::vector<BYTE> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    const std::vector<BYTE> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const struct
    {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"not a PNG", notPng},
        {"truncated", truncated},
        {"too wide", PngWithClaimedSize(png, CxImage::MAX_SIDE + 1, 1)},
        {"too many pixels", PngWithClaimedSize(png, 8192, 8192)},
        {"claims more rows than it holds", PngWithClaimedSize(png, 4, 400)},
    };
    for (const auto& c : cases)
    {
        CxImage decoded = MakePicture(2, 2);
        EXPECT_FALSE(decoded.Decode(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), CXIMAGE_FORMAT_PNG))
            << c.what;
        EXPECT_FALSE(decoded.IsValid()) << c.what;
        EXPECT_STRNE(decoded.GetLastError(), "") << c.what;
    }
    CxImage decoded;
    EXPECT_FALSE(decoded.Decode(png.data(), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_FALSE(decoded.Decode(nullptr, 0, CXIMAGE_FORMAT_PNG));

    CxImage empty;
    BYTE* pBuffer = reinterpret_cast<BYTE*>(1);
    long size = 1;
    EXPECT_FALSE(empty.Encode(pBuffer, size, CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(pBuffer, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(empty.Create(0, 5));
    EXPECT_FALSE(empty.Create(CxImage::MAX_SIDE + 1, 1));
    EXPECT_FALSE(empty.Create(4, 4, 8));
}
