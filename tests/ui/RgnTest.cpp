#include <gtest/gtest.h>

#include <QRegion>
#include <QWidget>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLUE = RGB(0, 0, 255);

// The pixels of the canvas in the colour, as a region.
QRegion PixelsOf(CDC& dc, int width, int height, COLORREF color)
{
    QRegion region;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dc.GetPixel(x, y) == color)
                region += QRect(x, y, 1, 1);
    return region;
}

// Regions built pixel by pixel keep their bands apart, so they are compared by their pixels.
::testing::AssertionResult SamePixels(const QRegion& expected, const QRegion& actual)
{
    if ((expected ^ actual).isEmpty())
        return ::testing::AssertionSuccess();
    const QRect box = (expected ^ actual).boundingRect();
    return ::testing::AssertionFailure() << "the pixels differ within (" << box.left() << ", " << box.top()
                                         << ") " << box.width() << " x " << box.height();
}

// The pixels of the region inside the canvas.
QRegion PixelsIn(const CRgn& rgn, int width, int height)
{
    QRegion region;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgn.PtInRegion(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

class RgnTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, SIZE, SIZE));
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }

    static constexpr int SIZE = 40;
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_pOld = nullptr;
};
} // namespace

TEST_F(RgnTest, ShapesLeaveOutTheirRightAndBottomEdges)
{
    CRgn rect;
    ASSERT_TRUE(rect.CreateRectRgn(5, 5, 15, 10));
    EXPECT_TRUE(rect.PtInRegion(5, 5));
    EXPECT_TRUE(rect.PtInRegion(14, 9));
    EXPECT_FALSE(rect.PtInRegion(15, 9));
    EXPECT_FALSE(rect.PtInRegion(14, 10));
    CRect box;
    EXPECT_EQ(SIMPLEREGION, rect.GetRgnBox(&box));
    EXPECT_EQ(CRect(5, 5, 15, 10), box);

    // A rounded region takes one pixel more to the right and bottom to cover its rectangle, as
    // on the platform the program was designed on, and its corners are cut.
    CRgn round;
    ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 31, 21, 16, 16));
    EXPECT_EQ(COMPLEXREGION, round.GetRgnBox(&box));
    EXPECT_EQ(CRect(0, 0, 30, 20), box);
    EXPECT_FALSE(round.PtInRegion(0, 0));
    EXPECT_FALSE(round.PtInRegion(29, 19));
    EXPECT_TRUE(round.PtInRegion(15, 0));
    EXPECT_TRUE(round.PtInRegion(0, 10));
    EXPECT_TRUE(round.PtInRegion(29, 10));
    EXPECT_TRUE(round.PtInRegion(15, 19));

    CRgn empty;
    ASSERT_TRUE(empty.CreateRectRgn(3, 3, 3, 8));
    EXPECT_EQ(NULLREGION, empty.GetRgnBox(&box));
    CRgn none;
    EXPECT_EQ(RGN_ERROR, none.GetRgnBox(&box));
    EXPECT_FALSE(none.PtInRegion(0, 0));
}

TEST_F(RgnTest, PolygonsFillByTheirFillMode)
{
    // A five-pointed star drawn in one stroke: its centre is covered twice.
    const POINT arrStar[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    CRgn alternate;
    CRgn winding;
    ASSERT_TRUE(alternate.CreatePolygonRgn(arrStar, 5, ALTERNATE));
    ASSERT_TRUE(winding.CreatePolygonRgn(arrStar, 5, WINDING));
    EXPECT_FALSE(alternate.PtInRegion(20, 20));
    EXPECT_TRUE(winding.PtInRegion(20, 20));
    EXPECT_TRUE(alternate.PtInRegion(20, 8));
    EXPECT_TRUE(winding.PtInRegion(20, 8));

    CRgn bad;
    EXPECT_FALSE(bad.CreatePolygonRgn(arrStar, 5, 7));
    EXPECT_FALSE(bad.CreatePolygonRgn(nullptr, 5, ALTERNATE));
}

TEST_F(RgnTest, CombiningJoinsByTheModeAndNeedsLiveRegions)
{
    CRgn a;
    CRgn b;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 20, 10));
    ASSERT_TRUE(b.CreateRectRgn(10, 0, 30, 10));
    const struct
    {
        int nMode;
        int nKind;
        QRegion expected;
    } aCases[] = {
        {RGN_AND, SIMPLEREGION, QRegion(10, 0, 10, 10)},
        {RGN_OR, SIMPLEREGION, QRegion(0, 0, 30, 10)},
        {RGN_XOR, COMPLEXREGION, QRegion(0, 0, 10, 10) + QRegion(20, 0, 10, 10)},
        {RGN_DIFF, SIMPLEREGION, QRegion(0, 0, 10, 10)},
        {RGN_COPY, SIMPLEREGION, QRegion(0, 0, 20, 10)},
    };
    for (const auto& test : aCases)
    {
        CRgn result;
        ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(test.nKind, result.CombineRgn(&a, &b, test.nMode)) << test.nMode;
        EXPECT_TRUE(SamePixels(test.expected, PixelsIn(result, SIZE, SIZE))) << test.nMode;
    }
    // The result may be one of the sources.
    EXPECT_EQ(SIMPLEREGION, a.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(a.PtInRegion(29, 9));

    CRgn unmade;
    CRgn result;
    ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(RGN_ERROR, result.CombineRgn(&a, &unmade, RGN_OR));
    EXPECT_EQ(RGN_ERROR, result.CombineRgn(&a, &b, 9));
    EXPECT_EQ(RGN_ERROR, unmade.CopyRgn(&a));
    EXPECT_EQ(SIMPLEREGION, result.CopyRgn(&b));
    EXPECT_EQ(SIMPLEREGION, result.OffsetRgn(-10, 5));
    CRect box;
    result.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 5, 20, 15), box);
}

TEST_F(RgnTest, FillFrameAndClipKeepToTheRegion)
{
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(10, 10, 30, 20));
    CBrush blue(BLUE);
    m_dc.FillSolidRect(0, 0, SIZE, SIZE, WHITE);
    ASSERT_TRUE(m_dc.FillRgn(&rgn, &blue));
    EXPECT_TRUE(SamePixels(QRegion(10, 10, 20, 10), PixelsOf(m_dc, SIZE, SIZE, BLUE)));

    // The frame lies inside the region, its strokes as wide and high as asked.
    m_dc.FillSolidRect(0, 0, SIZE, SIZE, WHITE);
    ASSERT_TRUE(m_dc.FrameRgn(&rgn, &blue, 2, 1));
    EXPECT_TRUE(
        SamePixels(QRegion(10, 10, 20, 10) - QRegion(12, 11, 16, 8), PixelsOf(m_dc, SIZE, SIZE, BLUE)));

    // A fill through the clip region paints only what both cover; null lifts the clip.
    m_dc.FillSolidRect(0, 0, SIZE, SIZE, WHITE);
    EXPECT_EQ(SIMPLEREGION, m_dc.SelectClipRgn(&rgn));
    m_dc.FillSolidRect(0, 0, 20, SIZE, BLUE);
    EXPECT_TRUE(SamePixels(QRegion(10, 10, 10, 10), PixelsOf(m_dc, SIZE, SIZE, BLUE)));
    m_dc.SelectClipRgn(nullptr);
    m_dc.FillSolidRect(0, 0, 1, 1, BLUE);
    EXPECT_EQ(BLUE, m_dc.GetPixel(0, 0));

    // The region is in logical units: a moved origin moves it.
    m_dc.FillSolidRect(0, 0, SIZE, SIZE, WHITE);
    m_dc.SetViewportOrg(5, 0);
    m_dc.FillRgn(&rgn, &blue);
    m_dc.SetViewportOrg(0, 0);
    EXPECT_TRUE(SamePixels(QRegion(15, 10, 20, 10), PixelsOf(m_dc, SIZE, SIZE, BLUE)));

    CRgn unmade;
    EXPECT_FALSE(m_dc.FillRgn(&unmade, &blue));
    EXPECT_FALSE(m_dc.FrameRgn(&rgn, nullptr, 1, 1));
    EXPECT_EQ(RGN_ERROR, m_dc.SelectClipRgn(&unmade));
}

TEST_F(RgnTest, AWindowTakesItsShapeFromTheRegionAndFreesIt)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Shaped", WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0));
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRoundRectRgn(0, 0, 41, 41, 20, 20));
    const HRGN hRgn = static_cast<HRGN>(rgn.Detach());
    ASSERT_TRUE(wnd.SetWindowRgn(hRgn, FALSE));
    EXPECT_FALSE(wnd.GetWidget()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(wnd.GetWidget()->mask().contains(QPoint(20, 20)));
    // The window holds the region while it has it and frees it when it gets another.
    ASSERT_TRUE(wnd.SetWindowRgn(nullptr, TRUE));
    EXPECT_EQ(nullptr, CRgn::FromHandle(hRgn));
    EXPECT_TRUE(wnd.GetWidget()->mask().isEmpty());
    wnd.DestroyWindow();

    CRgn late;
    ASSERT_TRUE(late.CreateRectRgn(0, 0, 5, 5));
    const HRGN hLate = static_cast<HRGN>(late.Detach());
    EXPECT_FALSE(wnd.SetWindowRgn(hLate, FALSE));
    EXPECT_EQ(nullptr, CRgn::FromHandle(hLate));
}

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
