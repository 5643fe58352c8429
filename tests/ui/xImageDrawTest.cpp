#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/GuiTest.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
using xImageDrawTest = GuiTest;

// A BMP file of 24 bits, bottom-up, of the colours given top row first.
std::vector<BYTE> MakeBmp(int iWidth, int iHeight, const std::vector<COLORREF>& arrTopDown)
{
    const int iRowBytes = (iWidth * 3 + 3) & ~3;
    const int iPixelBytes = iRowBytes * iHeight;
    std::vector<BYTE> bytes(54 + static_cast<size_t>(iPixelBytes), 0);
    const auto put32 = [&bytes](size_t offset, DWORD value) { std::memcpy(&bytes[offset], &value, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<DWORD>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<DWORD>(iWidth));
    put32(22, static_cast<DWORD>(iHeight));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<DWORD>(iPixelBytes));
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
        {
            const COLORREF color = arrTopDown[static_cast<size_t>((iHeight - 1 - y) * iWidth + x)];
            BYTE* pPixel = &bytes[54 + static_cast<size_t>(y * iRowBytes + x * 3)];
            pPixel[0] = GetBValue(color);
            pPixel[1] = GetGValue(color);
            pPixel[2] = GetRValue(color);
        }
    return bytes;
}

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);
} // namespace

TEST_F(xImageDrawTest, ABmpDecodesWithItsTopRowOnTop)
{
    // Top row red, bottom row blue.
    const std::vector<BYTE> bytes = MakeBmp(3, 2, {RED, RED, RED, BLUE, BLUE, BLUE});
    CxImage image;
    ASSERT_TRUE(image.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    // The picture's rows count from the bottom.
    EXPECT_EQ(image.GetPixelColor(0, 1), RED);
    EXPECT_EQ(image.GetPixelColor(2, 0), BLUE);

    EXPECT_FALSE(image.Decode(bytes.data(), 20, CXIMAGE_FORMAT_BMP));
    EXPECT_FALSE(image.IsValid());
}

TEST_F(xImageDrawTest, DrawStretchesThePictureIntoTheRectangle)
{
    CxImage image;
    ASSERT_TRUE(image.Create(2, 2));
    image.SetPixelColor(0, 1, RED);
    image.SetPixelColor(1, 1, RED);
    image.SetPixelColor(0, 0, BLUE);
    image.SetPixelColor(1, 0, BLUE);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 40));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    RECT clip = {0, 0, 40, 25};
    EXPECT_EQ(image.Draw(dc.GetSafeHdc(), RECT{10, 10, 30, 30}, &clip, false), 1);
    EXPECT_EQ(dc.GetPixel(15, 12), RED);
    EXPECT_EQ(dc.GetPixel(20, 22), BLUE);
    // Outside the rectangle and below the clipping nothing is drawn.
    EXPECT_EQ(dc.GetPixel(5, 5), WHITE);
    EXPECT_EQ(dc.GetPixel(20, 27), WHITE);
    EXPECT_EQ(CxImage().Draw(dc.GetSafeHdc(), RECT{0, 0, 10, 10}), 0);
    dc.SelectObject(pOld);
}
