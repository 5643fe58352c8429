#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "common/GuiTest.h"
#include "foundation/RectHelpers.h"
#include "platform/kits/xImage.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"

namespace
{
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(RectHelpersTest, MinMaxAndClamp)
{
    EXPECT_EQ(Min4(3, -1, 7, 0), -1);
    EXPECT_EQ(Max4(3, -1, 7, 0), 7);
    int x = 15;
    int y = -4;
    ClampPointToSize(&x, &y, 0, 0, 10, 10);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 0);
    x = -4;
    ClampPointToSize(&x, nullptr, 0, 0, 10, 10);
    EXPECT_EQ(x, 0);
}

TEST(RectHelpersTest, RowAndColumnBands)
{
    const RECT expectedRows[] = {{5, 0, 50, 32}, {5, 33, 50, 66}, {5, 67, 50, 99}};
    for (int i = 0; i < 3; ++i)
    {
        RECT band;
        GetRectRowBand(&band, 5, 0, 50, 99, i, 3);
        EXPECT_TRUE(band == expectedRows[i]) << i;
        GetRectColumnBand(&band, 0, 5, 99, 50, i, 3);
        const RECT expectedColumn = {expectedRows[i].top, 5, expectedRows[i].bottom, 50};
        EXPECT_TRUE(band == expectedColumn) << i;
    }
    RECT whole;
    const RECT rect = {5, 0, 50, 99};
    for (int index : {3, -1})
    {
        GetRectRowBand(&whole, 5, 0, 50, 99, index, 3);
        EXPECT_TRUE(whole == rect);
    }
    GetRectColumnBand(&whole, 5, 0, 50, 99, 0, 0);
    EXPECT_TRUE(whole == rect);
}

TEST(RectHelpersTest, SquareAroundPoint)
{
    RECT square;
    SquareAroundPoint(&square, 10, 20, 3);
    const RECT expected = {7, 17, 13, 23};
    EXPECT_TRUE(square == expected);
}

TEST(RectHelpersTest, ControlPointToImagePixelMirrorsBothAxes)
{
    POINT pixel;
    ControlPointToImagePixel(0, 0, 100, 100, 0, 0, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 99);
    EXPECT_EQ(pixel.y, 50);
    ControlPointToImagePixel(0, 0, 100, 100, 99, 49, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 0);
    EXPECT_EQ(pixel.y, 1);
    // Corners given in reverse order give the same mapping.
    ControlPointToImagePixel(100, 100, 0, 0, 99, 49, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 0);
    EXPECT_EQ(pixel.y, 1);
    // A tall image: the columns are scaled.
    ControlPointToImagePixel(0, 0, 100, 100, 0, 0, &pixel, 100, 50);
    EXPECT_EQ(pixel.x, 50);
    EXPECT_EQ(pixel.y, 99);
}

TEST(RectHelpersTest, ImagePixelToControlPoint)
{
    POINT point;
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 99, 49, 50, 100);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 0, 0, 50, 100);
    // A wide image fills only the upper half of a square control.
    EXPECT_EQ(point.x, 99);
    EXPECT_EQ(point.y, 49);
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 0, 0, 100, 50);
    EXPECT_EQ(point.x, 49);
    EXPECT_EQ(point.y, 99);
}

TEST(RectHelpersTest, EmptyControlsAndImagesMapToTheOrigin)
{
    POINT point = {7, 7};
    ControlPointToImagePixel(0, 0, 0, 100, 5, 5, &point, 50, 100);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    point = {7, 7};
    ControlPointToImagePixel(0, 0, 100, 100, 5, 5, &point, 50, 0);
    EXPECT_EQ(point.x, 0);
    point = {7, 7};
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 1, 1, 0, 0);
    EXPECT_EQ(point.y, 0);
    ImagePixelToControlPoint(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &point, INT_MIN, INT_MIN, 1, 1);
    ControlPointToImagePixel(0, 0, 100, 100, 5, 5, nullptr, 50, 100);
}

TEST(RectHelpersTest, TheParametersOverlayStartsFromCourierNewOfHeight20)
{
    LOGFONT font;
    std::memset(&font, 0x5A, sizeof font);
    InitDefaultLogFont(&font);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_EQ(font.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(font.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    InitDefaultLogFont(nullptr);
}

namespace
{
constexpr COLORREF RED = RGB(220, 20, 30);

class WindowCaptureTest : public GuiTest
{
};
} // namespace

TEST_F(WindowCaptureTest, AWindowIsCapturedAtAWidthOfWholeFourPixelSteps)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd window;
    ASSERT_TRUE(window.Create(nullptr, "Picture", WS_CHILD | WS_VISIBLE, CRect(5, 5, 106, 45), &frame, 1));
    {
        CClientDC dc(&window);
        dc.FillSolidRect(0, 0, 101, 40, RED);
    }
    const std::unique_ptr<CxImage> pImage(CaptureWindowImage(&window));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetWidth(), 104u);
    EXPECT_EQ(pImage->GetHeight(), 40u);
    for (const POINT at : {POINT{0, 0}, POINT{52, 20}, POINT{103, 39}})
        EXPECT_EQ(pImage->GetPixelColor(at.x, at.y), RED) << at.x << ", " << at.y;
    EXPECT_EQ(CaptureWindowImage(nullptr), nullptr);
    frame.DestroyWindow();
}
