#include <gtest/gtest.h>

#include <QWidget>

#include "common/GuiTest.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/Wnd.h"

using RgnTest = GuiTest;

TEST_F(RgnTest, RectanglesCombineIntoTheirAreaWithRightAndBottomLeftOut)
{
    CRgn all;
    ASSERT_TRUE(all.CreateRectRgn(0, 0, 0, 0));
    RECT box{};
    EXPECT_EQ(all.GetRgnBox(&box), NULLREGION);
    CRgn first;
    ASSERT_TRUE(first.CreateRectRgn(0, 0, 4, 1));
    CRgn second;
    ASSERT_TRUE(second.CreateRectRgn(10, 5, 12, 6));
    EXPECT_EQ(all.CombineRgn(&all, &first, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(all.CombineRgn(&all, &second, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(all.PtInRegion(0, 0));
    EXPECT_TRUE(all.PtInRegion(3, 0));
    EXPECT_FALSE(all.PtInRegion(4, 0));
    EXPECT_FALSE(all.PtInRegion(0, 1));
    EXPECT_TRUE(all.PtInRegion(11, 5));
    EXPECT_FALSE(all.PtInRegion(12, 5));
    EXPECT_EQ(all.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(box.bottom, 6);

    EXPECT_EQ(all.CombineRgn(&all, &first, RGN_DIFF), SIMPLEREGION);
    EXPECT_FALSE(all.PtInRegion(0, 0));
    EXPECT_EQ(all.CombineRgn(&first, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(all.PtInRegion(0, 0));
    EXPECT_EQ(all.CombineRgn(&first, &second, RGN_AND), NULLREGION);
}

TEST_F(RgnTest, ForeignHandlesAndModesGiveErrorsInsteadOfCrashes)
{
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 5, 5));
    EXPECT_EQ(region.CombineRgn(&region, nullptr, RGN_OR), RGN_ERROR);
    EXPECT_EQ(region.CombineRgn(&region, &region, 99), RGN_ERROR);
    const HRGN hDead = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(hDead);
    EXPECT_EQ(CombineRgn(hDead, region, region, RGN_OR), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(hDead, 0, 0));
    RECT box{};
    EXPECT_EQ(GetRgnBox(hDead, &box), RGN_ERROR);
    EXPECT_EQ(GetRgnBox(region, nullptr), RGN_ERROR);
    // A pen is no region.
    const HGDIOBJ hPen = GetStockObject(BLACK_PEN);
    EXPECT_FALSE(PtInRegion(hPen, 0, 0));
    EXPECT_EQ(nullptr, CRgn::FromHandle(hPen));
    // Corners given the other way round make the same rectangle.
    CRgn backwards;
    ASSERT_TRUE(backwards.CreateRectRgn(5, 5, 0, 0));
    EXPECT_TRUE(backwards.PtInRegion(0, 0));
    EXPECT_FALSE(backwards.PtInRegion(5, 5));
}

TEST_F(RgnTest, AWindowShowsOnlyItsRegionAndOwnsIt)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    const HRGN hRegion = CreateRectRgn(5, 5, 15, 10);
    ASSERT_TRUE(wnd.SetWindowRgn(hRegion, TRUE));
    EXPECT_EQ(wnd.GetWidget()->mask(), QRegion(5, 5, 10, 5));
    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(wnd.m_hWnd, copy), SIMPLEREGION);
    EXPECT_TRUE(copy.PtInRegion(14, 9));
    EXPECT_FALSE(copy.PtInRegion(15, 9));

    // An empty region leaves nothing of the window to see.
    ASSERT_TRUE(wnd.SetWindowRgn(CreateRectRgn(0, 0, 0, 0), FALSE));
    EXPECT_FALSE(PtInRegion(hRegion, 5, 5)) << "the replaced region was deleted";
    EXPECT_TRUE(wnd.GetWidget()->mask().intersected(QRegion(0, 0, 40, 30)).isEmpty());
    EXPECT_FALSE(wnd.GetWidget()->mask().isEmpty());

    ASSERT_TRUE(wnd.SetWindowRgn(nullptr, TRUE));
    EXPECT_TRUE(wnd.GetWidget()->mask().isEmpty());
    EXPECT_EQ(GetWindowRgn(wnd.m_hWnd, copy), RGN_ERROR);
    wnd.DestroyWindow();
    // A window that is gone takes no region and deletes it all the same.
    const HRGN hOrphan = CreateRectRgn(0, 0, 2, 2);
    EXPECT_FALSE(wnd.SetWindowRgn(hOrphan, TRUE));
    EXPECT_FALSE(PtInRegion(hOrphan, 0, 0));
}
