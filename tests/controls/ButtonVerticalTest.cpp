#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "controls/ButtonVertical.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"

namespace
{
class ButtonVerticalTest : public GuiTest
{
protected:
    // The caption drawn on a white button area of the size; the bounding box of its dark pixels.
    CRect DrawnInk(int iWidth, int iHeight, int iAlignment, const CString& strCaption)
    {
        CDC dc;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.CreateBitmap(iWidth, iHeight, 1, 32, nullptr));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, iWidth, iHeight, RGB(255, 255, 255));
        CButtonVertical button;
        button.SetText(strCaption, iAlignment);
        button.DrawItem(&dc, CRect(0, 0, iWidth, iHeight));
        CRect ink(iWidth, iHeight, -1, -1);
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x)
                if (GetRValue(dc.GetPixel(x, y)) < 128)
                {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        dc.SelectObject(pOld);
        return ink;
    }
};

TEST_F(ButtonVerticalTest, CaptionRunsUpwardInANarrowBand)
{
    const CRect ink = DrawnInk(20, 300, 1, "Approach");
    ASSERT_LT(ink.left, ink.right) << "nothing drawn";
    // An 18-pixel font standing on its side fills the width but not more.
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, 20);
    EXPECT_GT(ink.Height(), 3 * ink.Width());
    // Alignment 1 starts at the bottom edge.
    EXPECT_GE(ink.bottom, 300 - 6);
    EXPECT_GT(ink.top, 150);
}

TEST_F(ButtonVerticalTest, AlignmentPlacesTheCaption)
{
    const CRect top = DrawnInk(20, 300, 3, "Approach");
    const CRect centre = DrawnInk(20, 300, 2, "Approach");
    const CRect edge = DrawnInk(20, 300, 0, "Approach");
    ASSERT_LT(top.top, top.bottom);
    ASSERT_LT(centre.top, centre.bottom);
    // Top: the caption ends near the top edge; the length estimate may be a little long.
    EXPECT_LT(top.top, 40);
    EXPECT_LT(top.bottom, 150);
    // Centre: around the middle.
    EXPECT_LT(centre.top, 150);
    EXPECT_GT(centre.bottom, 150);
    // Any other alignment starts at the top edge and runs up out of the button.
    EXPECT_EQ(edge.right, -1);
}

TEST_F(ButtonVerticalTest, WiderButtonGetsALargerFont)
{
    const CRect narrow = DrawnInk(20, 400, 1, "Tip");
    const CRect wide = DrawnInk(40, 400, 1, "Tip");
    ASSERT_LT(narrow.top, narrow.bottom);
    ASSERT_LT(wide.top, wide.bottom);
    EXPECT_GT(wide.Height(), narrow.Height() * 3 / 2);
}

TEST_F(ButtonVerticalTest, PaintDrawsOnlyTheCaption)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 400)));
    const HWND hFrame = pFrame->GetSafeHwnd();
    CButtonVertical button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 310), pFrame, 1001));
    button.SetText("Approach", 1);
    // Dark pixels of the button's picture in its upper and lower halves.
    int iDarkUpper = 0;
    int iDarkLower = 0;
    const auto countDark = [&]
    {
        iDarkUpper = iDarkLower = 0;
        CDC* pDC = button.GetDC();
        if (!pDC)
            return false;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 20; ++x)
                if (GetRValue(pDC->GetPixel(x, y)) < 128)
                    ++(y < 150 ? iDarkUpper : iDarkLower);
        button.ReleaseDC(pDC);
        return iDarkLower > 20;
    };
    EXPECT_TRUE(PumpMessagesUntil(countDark, 10000));
    EXPECT_EQ(iDarkUpper, 0);
    button.DestroyWindow();
    if (CWnd* pWnd = CWnd::FromHandle(hFrame))
        pWnd->DestroyWindow();
    PumpPendingMessages();
}
} // namespace
