#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "shell/ZoltMemDC.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF RED = RGB(255, 0, 0);

// A white 60 x 40 picture with a blue band over its top ten rows, as a view shows it.
class ZoltMemDCTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_target.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_target, 60, 40));
        m_target.SelectObject(&m_bitmap);
        m_target.FillSolidRect(0, 0, 60, 40, WHITE);
        m_target.FillSolidRect(0, 0, 60, 10, BLUE);
    }

    CDC m_target;
    CBitmap m_bitmap;
};

TEST_F(ZoltMemDCTest, TheDrawingReachesTheTargetInOneCopyAtTheEnd)
{
    const RECT rect = {10, 5, 50, 30};
    {
        CZoltMemDC memDC(&m_target, &rect, TRUE);
        EXPECT_TRUE(memDC.IsDrawingInMemory());
        EXPECT_EQ(memDC.GetRect(), CRect(rect));
        // The memory picture starts as the target shows the rectangle, in the target's coordinates.
        EXPECT_EQ(memDC.GetPixel(20, 7), BLUE);
        EXPECT_EQ(memDC.GetPixel(20, 20), WHITE);
        memDC.FillSolidRect(20, 15, 10, 10, RED);
        EXPECT_EQ(m_target.GetPixel(25, 20), WHITE);
    }
    EXPECT_EQ(m_target.GetPixel(25, 20), RED);
    EXPECT_EQ(m_target.GetPixel(20, 7), BLUE);
    EXPECT_EQ(m_target.GetPixel(12, 28), WHITE);
    // Outside the rectangle nothing is copied.
    EXPECT_EQ(m_target.GetPixel(55, 35), WHITE);
    EXPECT_EQ(m_target.GetPixel(5, 5), BLUE);
}

TEST_F(ZoltMemDCTest, WithoutARectangleTheTargetsClippingBoxIsDrawn)
{
    m_target.IntersectClipRect(0, 20, 60, 40);
    {
        CZoltMemDC memDC(&m_target);
        EXPECT_EQ(memDC.GetRect(), CRect(0, 20, 60, 40));
        memDC.FillSolidRect(0, 0, 60, 40, RED);
    }
    m_target.SelectClipRgn(nullptr);
    EXPECT_EQ(m_target.GetPixel(30, 30), RED);
    EXPECT_EQ(m_target.GetPixel(30, 15), WHITE);
}

TEST_F(ZoltMemDCTest, APrintersContextIsDrawnStraightAndKeepsItsHandles)
{
    m_target.m_bPrinting = TRUE;
    {
        CZoltMemDC memDC(&m_target, nullptr, TRUE, TRUE);
        EXPECT_FALSE(memDC.IsDrawingInMemory());
        EXPECT_TRUE(memDC.IsPrinting());
        EXPECT_EQ(memDC.GetSafeHdc(), m_target.GetSafeHdc());
        memDC.FillSolidRect(0, 20, 10, 10, RED);
        EXPECT_EQ(m_target.GetPixel(5, 25), RED);
    }
    // The printer's DC lives on after the object.
    m_target.FillSolidRect(30, 20, 10, 10, RED);
    EXPECT_EQ(m_target.GetPixel(35, 25), RED);
}
} // namespace
