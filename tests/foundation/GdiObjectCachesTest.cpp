#include <gtest/gtest.h>

#include "foundation/BrushManager.h"
#include "foundation/PenManager.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Pen.h"

namespace
{
TEST(GdiObjectCachesTest, OneBrushPerColourForTheCachesLife)
{
    CBrushManager brushes;
    CBrush* pRed = brushes.GetBrush(RGB(255, 0, 0));
    ASSERT_NE(pRed, nullptr);
    EXPECT_EQ(brushes.GetBrush(RGB(255, 0, 0)), pRed);
    CBrush* pBlue = brushes.GetBrush(RGB(0, 0, 255));
    ASSERT_NE(pBlue, nullptr);
    EXPECT_NE(pBlue, pRed);
    LOGBRUSH logBrush{};
    ASSERT_GT(pBlue->GetLogBrush(&logBrush), 0);
    EXPECT_EQ(logBrush.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
}

TEST(GdiObjectCachesTest, OnePenPerStyleWidthAndColour)
{
    EXPECT_EQ(CPenManager::GetPenKey(PS_SOLID, 1, RGB(255, 0, 0)), "0_1_ff");
    EXPECT_EQ(CPenManager::GetPenKey(PS_SOLID, 2, RGB(255, 0, 0)), "0_2_ff");
    EXPECT_EQ(CPenManager::GetPenKey(PS_DOT, 12, RGB(0, 0xAB, 0x0C)), "2_c_cab00");

    CPenManager pens;
    CPen* pThin = pens.GetPen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* pWide = pens.GetPen(PS_SOLID, 2, RGB(255, 0, 0));
    ASSERT_NE(pThin, nullptr);
    ASSERT_NE(pWide, nullptr);
    EXPECT_NE(pThin, pWide);
    EXPECT_EQ(pens.GetPen(PS_SOLID, 1, RGB(255, 0, 0)), pThin);
    EXPECT_NE(pens.GetPen(PS_DASH, 1, RGB(255, 0, 0)), pThin);
    LOGPEN logPen{};
    ASSERT_GT(pWide->GetLogPen(&logPen), 0);
    EXPECT_EQ(logPen.lopnWidth.x, 2);
    EXPECT_EQ(logPen.lopnColor, RGB(255, 0, 0));
}

TEST(GdiObjectCachesTest, TheFirstCacheMadeIsTheProcesssOwn)
{
    ASSERT_EQ(GetPenManager(), nullptr);
    {
        CPenManager first;
        CPenManager second;
        EXPECT_EQ(GetPenManager(), &first);
        EXPECT_TRUE(first.IsProcessInstance());
        EXPECT_FALSE(second.IsProcessInstance());
    }
    EXPECT_EQ(GetPenManager(), nullptr);
}
} // namespace
