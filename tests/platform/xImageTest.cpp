#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

std::vector<BYTE> EncodeAs(CxImage& image, DWORD imageType)
{
    BYTE* pBuffer = nullptr;
    long size = 0;
    EXPECT_TRUE(image.Encode(pBuffer, size, imageType));
    std::vector<BYTE> bytes(pBuffer, pBuffer + size);
    CxImage::FreeMemory(pBuffer);
    return bytes;
}

std::vector<BYTE> EncodePng(CxImage& image)
{
    return EncodeAs(image, CXIMAGE_FORMAT_PNG);
}

int ColourDistance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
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

TEST(xImageTest, PicturesSurviveTheJpegFormInTheirPlaces)
{
    // Four flat quarters, so that the lossy form keeps each colour; an odd width pads the rows.
    const COLORREF quarters[2][2] = {{RGB(200, 30, 40), RGB(20, 180, 60)},
                                     {RGB(30, 40, 210), RGB(230, 220, 20)}};
    CxImage image;
    ASSERT_TRUE(image.Create(33, 32));
    for (DWORD y = 0; y < 32; ++y)
        for (DWORD x = 0; x < 33; ++x)
            image.SetPixelColor(x, y, quarters[y / 16][x < 16 ? 0 : 1]);
    image.SetJpegQuality(100);
    const std::vector<BYTE> jpeg = EncodeAs(image, CXIMAGE_FORMAT_JPG);
    ASSERT_GT(jpeg.size(), 2u);

    CxImage decoded;
    ASSERT_TRUE(decoded.Decode(jpeg.data(), static_cast<DWORD>(jpeg.size()), CXIMAGE_FORMAT_JPG))
        << decoded.GetLastError();
    ASSERT_EQ(decoded.GetWidth(), 33u);
    ASSERT_EQ(decoded.GetHeight(), 32u);
    // Away from the edges between quarters, each keeps its colour and its corner (row 0 the bottom).
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{28, 4}, std::pair{4, 28}, std::pair{28, 28}})
        EXPECT_LE(ColourDistance(decoded.GetPixelColor(x, y), quarters[y / 16][x < 16 ? 0 : 1]), 6)
            << x << "," << y;
}

TEST(xImageTest, DamagedJpegDataIsRefused)
{
    CxImage image = MakePicture(16, 8);
    const std::vector<BYTE> jpeg = EncodeAs(image, CXIMAGE_FORMAT_JPG);
    // The frame header (FF C0: length, precision, height, width) claims another size.
    const auto claimed = [&jpeg](unsigned width, unsigned height)
    {
        std::vector<BYTE> bytes = jpeg;
        for (size_t i = 0; i + 9 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
            {
                bytes[i + 5] = static_cast<BYTE>(height >> 8);
                bytes[i + 6] = static_cast<BYTE>(height);
                bytes[i + 7] = static_cast<BYTE>(width >> 8);
                bytes[i + 8] = static_cast<BYTE>(width);
                break;
            }
        return bytes;
    };
    const struct
    {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"a PNG", EncodePng(image)},
        {"only the start marker", {0xFF, 0xD8, 0xFF}},
        {"cut in its header", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 40)},
        {"too wide", claimed(CxImage::MAX_SIDE + 1, 8)},
        {"too many pixels", claimed(8192, 8192)},
    };
    for (const auto& c : cases)
    {
        CxImage decoded = MakePicture(2, 2);
        EXPECT_FALSE(decoded.Decode(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), CXIMAGE_FORMAT_JPG))
            << c.what;
        EXPECT_FALSE(decoded.IsValid()) << c.what;
        EXPECT_STRNE(decoded.GetLastError(), "") << c.what;
    }
}

TEST(xImageTest, ResamplingInterpolatesColoursAndAlphaBetweenPixelCentres)
{
    CxImage image;
    ASSERT_TRUE(image.Create(2, 1));
    image.SetPixelColor(0, 0, RGB(0, 0, 0));
    image.SetPixelColor(1, 0, RGB(200, 100, 40));
    EXPECT_EQ(image.AlphaGet(0, 0), 255) << "no layer reads opaque";
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSet(1, 0, 0);
    ASSERT_TRUE(image.Resample(4, 2, CxImage::RESAMPLE_BILINEAR));
    ASSERT_EQ(image.GetWidth(), 4u);
    ASSERT_EQ(image.GetHeight(), 2u);
    // New centres at old positions -0.25, 0.25, 0.75 and 1.25, the outer ones held at the edges.
    const int shares[4] = {0, 1, 3, 4};
    for (long x = 0; x < 4; ++x)
        for (long y = 0; y < 2; ++y)
        {
            EXPECT_EQ(GetRValue(image.GetPixelColor(x, y)), 50 * shares[x]) << x;
            EXPECT_EQ(GetGValue(image.GetPixelColor(x, y)), 25 * shares[x]) << x;
            EXPECT_EQ(GetBValue(image.GetPixelColor(x, y)), 10 * shares[x]) << x;
            EXPECT_EQ(image.AlphaGet(x, y), std::lround(255 - 63.75 * shares[x])) << x;
        }
    image.AlphaSet(9, 9, 1);
    EXPECT_EQ(image.AlphaGet(9, 9), 255);
    image.Clear(7);
    EXPECT_EQ(image.GetPixelColor(3, 1), RGB(7, 7, 7));
    EXPECT_EQ(image.AlphaGet(3, 0), 0) << "clearing keeps the alpha layer";

    // Other modes and sizes are refused, the picture kept.
    EXPECT_FALSE(image.Resample(8, 8, 0));
    EXPECT_FALSE(image.Resample(0, 8, CxImage::RESAMPLE_BILINEAR));
    EXPECT_FALSE(image.Resample(CxImage::MAX_SIDE + 1, 1, CxImage::RESAMPLE_BILINEAR));
    EXPECT_EQ(image.GetWidth(), 4u);
    CxImage empty;
    EXPECT_FALSE(empty.Resample(4, 4, CxImage::RESAMPLE_BILINEAR));
    EXPECT_FALSE(empty.AlphaCreate());
}
