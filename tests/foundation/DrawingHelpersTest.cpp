#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "common/InkBox.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/RectHelpers.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Wgl.h"
#include "platform/win/Rect.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLUE = RGB(0, 0, 255);

// A memory DC on a white bitmap, and the box of what was drawn on it.
class DrawingHelpersTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, SIDE, SIDE));
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }

    // Right and bottom exclusive; empty when nothing was drawn.
    CRect InkBox(const CRect& within = CRect(0, 0, SIDE, SIDE)) const
    {
        const CRect box = ::InkBox(m_dc, within);
        return box.IsRectEmpty() ? CRect() : box;
    }
    int CountInk()
    {
        int count = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                count += m_dc.GetPixel(x, y) != WHITE ? 1 : 0;
        return count;
    }

    static constexpr int SIDE = 100;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
} // namespace

TEST_F(DrawingHelpersTest, CrossCursorIsCutToItsClipAndLeavesTheDCAsItWas)
{
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    m_dc.SelectObject(&pen);
    DrawCrossCursor(&m_dc, 0, 0, 99, 99, 50, 40, BLUE, R2_COPYPEN, 20, 10, 80, 70, true, false);
    // The horizontal line spans the clip's width at y 40, the vertical one its height at x 50.
    const CRect left = InkBox(CRect(0, 0, 45, SIDE));
    EXPECT_NEAR(left.left, 20, 1);
    EXPECT_NEAR(left.top, 40, 1);
    EXPECT_NEAR(left.bottom, 41, 1);
    EXPECT_NEAR(InkBox(CRect(55, 0, SIDE, SIDE)).right, 80, 1);
    const CRect vertical = InkBox(CRect(0, 0, SIDE, 35));
    EXPECT_NEAR(vertical.top, 10, 1);
    EXPECT_NEAR(vertical.left, 50, 1);
    EXPECT_NEAR(InkBox(CRect(0, 45, SIDE, SIDE)).bottom, 70, 1);
    EXPECT_EQ(m_dc.GetPixel(50, 40), BLUE);
    EXPECT_EQ(m_dc.GetCurrentPen(), &pen);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
}

TEST_F(DrawingHelpersTest, CrossCursorOutsideItsClipDrawsNothingOfThatPart)
{
    // y below the clip: no horizontal line; x right of it: no vertical one.
    DrawCrossCursor(&m_dc, 0, 0, 99, 99, 90, 80, BLUE, R2_COPYPEN, 20, 10, 80, 70, true, false);
    EXPECT_EQ(CountInk(), 0);
    // Without the vertical flag only the horizontal line is drawn.
    DrawCrossCursor(&m_dc, 0, 0, 99, 99, 50, 40, BLUE, R2_COPYPEN, 20, 10, 80, 70, false, false);
    EXPECT_TRUE(InkBox(CRect(45, 0, 55, 35)).IsRectEmpty());
    EXPECT_FALSE(InkBox(CRect(0, 35, SIDE, 45)).IsRectEmpty());
}

TEST_F(DrawingHelpersTest, TheTickStandsAtTheClippedStartAndReachesUpByTheCursorsHeight)
{
    // A bar from x 30 to 70 at y 60 with a tick of 20 pixels at its start.
    DrawCrossCursor(&m_dc, 30, 40, 70, 60, 50, 60, BLUE, R2_COPYPEN, 30, 40, 70, 60, true, true);
    const CRect tick = InkBox(CRect(0, 0, SIDE, 55));
    EXPECT_NEAR(tick.left, 30, 1);
    EXPECT_LE(tick.right, 32);
    EXPECT_NEAR(tick.top, 40, 1);
    // Nothing at the bar's centre above it.
    EXPECT_TRUE(InkBox(CRect(45, 0, 55, 55)).IsRectEmpty());
}

TEST_F(DrawingHelpersTest, AnInvertedFrameDrawnTwiceIsGone)
{
    const CRect rect(10, 20, 60, 70);
    DrawRectangleFrame(&m_dc, rect, BLUE, R2_NOT, PS_SOLID, 3);
    const CRect frame = InkBox();
    EXPECT_NEAR(frame.left, 10, 2);
    EXPECT_NEAR(frame.bottom, 71, 2);
    // The inside is left alone.
    EXPECT_TRUE(InkBox(CRect(15, 25, 55, 65)).IsRectEmpty());
    DrawRectangleFrame(&m_dc, rect, BLUE, R2_NOT, PS_SOLID, 3);
    EXPECT_EQ(CountInk(), 0);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
}

TEST_F(DrawingHelpersTest, CrossLinesUseTheDCsPenAcrossTheRectangle)
{
    CPen pen(PS_SOLID, 1, BLUE);
    CPen* pOld = m_dc.SelectObject(&pen);
    DrawCrossLines(&m_dc, 30, 40, CRect(10, 20, 90, 80));
    m_dc.SelectObject(pOld);
    EXPECT_EQ(m_dc.GetPixel(10, 40), BLUE);
    EXPECT_EQ(m_dc.GetPixel(89, 40), BLUE);
    EXPECT_EQ(m_dc.GetPixel(30, 20), BLUE);
    EXPECT_EQ(m_dc.GetPixel(30, 79), BLUE);
    EXPECT_EQ(m_dc.GetPixel(9, 40), WHITE);
    EXPECT_EQ(m_dc.GetPixel(31, 50), WHITE);
}

TEST_F(DrawingHelpersTest, ABitmapFitsTheWidthAndIsSqueezedIntoALowRectangle)
{
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&source, 200, 100));
    CBitmap* pOld = source.SelectObject(&picture);
    source.FillSolidRect(0, 0, 200, 100, BLUE);
    source.SelectObject(pOld);

    EXPECT_EQ(DrawBitmapFitWidth(&m_dc, picture, 0, 0, 100, 30), 0);
    EXPECT_EQ(InkBox(), CRect(0, 0, 100, 30));
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    // With room enough the aspect is kept: 100 wide makes 50 high.
    EXPECT_EQ(DrawBitmapFitWidth(&m_dc, picture, 0, 10, 100, 100), 0);
    EXPECT_EQ(InkBox(), CRect(0, 10, 100, 60));

    EXPECT_EQ(DrawBitmapFitWidth(nullptr, picture, 0, 0, 100, 30), -1);
    EXPECT_EQ(DrawBitmapFitWidth(&m_dc, nullptr, 0, 0, 100, 30), -1);
}

TEST_F(DrawingHelpersTest, RectangleOutlinesAndPointsInRectangles)
{
    CPen pen(PS_SOLID, 1, BLUE);
    CPen* pOld = m_dc.SelectObject(&pen);
    DrawRect(&m_dc, 10, 20, 40, 50);
    m_dc.SelectObject(pOld);
    EXPECT_EQ(InkBox(), CRect(10, 20, 41, 51));
    for (const POINT side : {POINT{25, 20}, POINT{40, 35}, POINT{25, 50}, POINT{10, 35}})
        EXPECT_EQ(m_dc.GetPixel(side.x, side.y), BLUE) << side.x << ", " << side.y;
    EXPECT_TRUE(InkBox(CRect(11, 21, 40, 50)).IsRectEmpty());

    const CRect rect(10, 20, 40, 50);
    EXPECT_TRUE(IsPointInRect(10, 20, rect));
    EXPECT_TRUE(IsPointInRect(39, 49, rect));
    EXPECT_FALSE(IsPointInRect(40, 30, rect));
    EXPECT_FALSE(IsPointInRect(20, 50, rect));
    EXPECT_FALSE(IsPointInRect(9, 30, rect));
}

TEST_F(DrawingHelpersTest, AMarkerStandsOnItsPointWithItsStem)
{
    CPen pen(PS_SOLID, 1, BLUE);
    CPen* pOld = m_dc.SelectObject(&pen);
    DrawMarker(&m_dc, 50, 60, 20, 15, true, true);
    // The square from 40 to 60 across and 40 to 60 down, the stem up to 25 from its top centre.
    EXPECT_EQ(InkBox(), CRect(40, 25, 61, 61));
    EXPECT_EQ(m_dc.GetPixel(50, 30), BLUE);
    EXPECT_TRUE(InkBox(CRect(41, 41, 60, 60)).IsRectEmpty());
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    DrawMarker(&m_dc, 50, 60, 20, 15, false, false);
    m_dc.SelectObject(pOld);
    // Stem down to 75 (a line leaves out its last point); the diagonals cross the square's centre.
    EXPECT_EQ(InkBox(), CRect(40, 40, 61, 75));
    EXPECT_EQ(m_dc.GetPixel(50, 50), BLUE);
    EXPECT_EQ(m_dc.GetPixel(45, 45), BLUE);
}

TEST_F(DrawingHelpersTest, ACenteredSquareReachesItsCornerAlongTheLargerExtent)
{
    DrawCenteredSquare(&m_dc, 0, 0, SIDE, SIDE, 10, 10, 14, 11, BLUE, R2_COPYPEN);
    const CRect square = InkBox();
    EXPECT_NEAR(square.left, 6, 1);
    EXPECT_NEAR(square.top, 6, 1);
    EXPECT_NEAR(square.right, 15, 1);
    EXPECT_NEAR(square.bottom, 15, 1);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);

    // The square from (40, 30) to (60, 50): its top side lies outside the clip and is not drawn,
    // the upright sides are cut to it.
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    DrawCenteredSquare(&m_dc, 0, 36, SIDE, SIDE, 50, 40, 60, 45, BLUE, R2_COPYPEN);
    EXPECT_TRUE(InkBox(CRect(0, 0, SIDE, 34)).IsRectEmpty());
    const CRect cut = InkBox();
    EXPECT_NEAR(cut.top, 36, 1);
    EXPECT_NEAR(cut.bottom, 51, 1);
    EXPECT_NEAR(cut.left, 40, 1);
    EXPECT_NEAR(cut.right, 61, 1);
    EXPECT_TRUE(InkBox(CRect(45, 36, 56, 48)).IsRectEmpty());

    // Drawn twice with XOR the square is gone.
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    for (int i = 0; i < 2; ++i)
        DrawCenteredSquare(&m_dc, 0, 0, SIDE, SIDE, 50, 50, 30, 60, BLUE, R2_XORPEN);
    EXPECT_EQ(CountInk(), 0);
}

TEST_F(DrawingHelpersTest, LinesAndCirclesWithOperations)
{
    DrawLineRop(&m_dc, BLUE, R2_NOT, 10, 50, 90, 50);
    EXPECT_NEAR(InkBox().left, 10, 1);
    EXPECT_NEAR(InkBox().right, 90, 1);
    DrawLineRop(&m_dc, BLUE, R2_NOT, 10, 50, 90, 50);
    EXPECT_EQ(CountInk(), 0);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);

    CPen pen(PS_SOLID, 1, BLUE);
    CBrush brush(RGB(255, 0, 0));
    CPen* pOldPen = m_dc.SelectObject(&pen);
    CBrush* pOldBrush = m_dc.SelectObject(&brush);
    DrawFilledCircle(&m_dc, 30, 30, 10);
    EXPECT_EQ(m_dc.GetPixel(30, 30), RGB(255, 0, 0));
    EXPECT_NEAR(InkBox().left, 20, 1);
    EXPECT_NEAR(InkBox().right, 40, 1);
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    DrawCircle(&m_dc, 50, 50, 20);
    m_dc.SelectObject(pOldBrush);
    m_dc.SelectObject(pOldPen);
    EXPECT_NEAR(InkBox().left, 30, 1);
    EXPECT_NEAR(InkBox().bottom, 70, 1);
    EXPECT_EQ(m_dc.GetPixel(50, 50), WHITE);
}

TEST_F(DrawingHelpersTest, FontsBySizeInPointsAndByCharacterHeight)
{
    const int iPixelsPerInch = m_dc.GetDeviceCaps(LOGPIXELSY);
    HFONT hFont = CreatePointFont(&m_dc, "Arial", 12);
    ASSERT_NE(hFont, nullptr);
    LOGFONT font{};
    ASSERT_GT(GetObject(hFont, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, (12 * iPixelsPerInch + 36) / 72);
    EXPECT_EQ(font.lfWeight, FW_DONTCARE);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    DeleteObject(hFont);

    CFont logical;
    ASSERT_TRUE(CreateLogicalFont(logical, 7, 18, "Verdana", 900, 700, true));
    ASSERT_TRUE(CreateLogicalFont(logical, 7, 18, "Verdana", 900, 700, true));
    ASSERT_GT(logical.GetLogFont(&font), 0);
    EXPECT_EQ(font.lfHeight, -18);
    EXPECT_EQ(font.lfWidth, 7);
    EXPECT_EQ(font.lfEscapement, 900);
    EXPECT_EQ(font.lfOrientation, 900);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_FALSE(font.lfItalic);
}

TEST_F(DrawingHelpersTest, PixelFormatsForOpenGLInADibSectionOnly)
{
    std::vector<CString> boxes;
    SetMessageBoxTestHook(
        [&boxes](const MessageBoxParams_t& params)
        {
            boxes.push_back(params.strText);
            return IDOK;
        });
    CSimpleDIB dib;
    ASSERT_TRUE(dib.Create(16, 16, 24));
    EXPECT_EQ(SetupPixelFormat(dib.GetDC(), 1), 0);
    EXPECT_TRUE(boxes.empty());
    PIXELFORMATDESCRIPTOR descriptor{};
    ASSERT_EQ(DescribePixelFormat(dib.GetDC()->GetSafeHdc(), 1, sizeof descriptor, &descriptor), 1);
    EXPECT_TRUE(descriptor.dwFlags & PFD_DRAW_TO_BITMAP);
    EXPECT_EQ(descriptor.cDepthBits, 32);
    // No window draws OpenGL here: a window's format is not found, and the box says so.
    EXPECT_EQ(SetupPixelFormat(&m_dc, 0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Find("ChoosePixelFormat fails:\n"), 0);
}
