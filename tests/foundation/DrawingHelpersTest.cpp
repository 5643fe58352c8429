#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "common/InkBox.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/RectHelpers.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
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
