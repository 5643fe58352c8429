#include <gtest/gtest.h>

#include <QComboBox>

#include <vector>

#include "controls/BrushDC.h"
#include "controls/HlsColor.h"
#include "controls/PenDC.h"
#include "controls/XPToolBar.h"
#include "foundation/ColorArithmetic.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SystemColors.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_RESOURCE = 0x7E60;
constexpr UINT BAR_ID = 0xE840;
constexpr UINT ID_PLAIN = 0x7E61;
constexpr UINT ID_GROUP = 0x7E62;
constexpr UINT ID_OFF = 0x7E63;
constexpr UINT ID_ON = 0x7E64;
constexpr UINT ID_COMBO = 0x7E65;
constexpr int COMBO_WIDTH = 80;
const COLORREF RED = RGB(255, 0, 0);

class CProbeToolBar : public CXPToolBar
{
public:
    int m_nSelections = 0;

protected:
    void OnSelection() { ++m_nSelections; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeToolBar, CXPToolBar)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO, &CProbeToolBar::OnSelection)
END_MESSAGE_MAP()

// A frame that counts the selection changes that reach it.
class CComboFrame : public CFrameWnd
{
public:
    int m_nSelections = 0;

protected:
    void OnSelection() { ++m_nSelections; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboFrame, CFrameWnd)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO, &CComboFrame::OnSelection)
END_MESSAGE_MAP()

// A flat bar docked at the top of a frame: a plain button, a group button, a separator, a button
// to disable, one to check, and the slot of a combo box; its images are plain red.
class XPToolBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CComboFrame);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Flat", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400)));
        ASSERT_TRUE(RegisterToolBarResource(
            BAR_RESOURCE, {ID_PLAIN, ID_GROUP, ID_TOOLBAR_SEPARATOR, ID_OFF, ID_ON, ID_TOOLBAR_SEPARATOR}));
        std::vector<DWORD> arrRed(16 * 8 * 16, 0x00FF0000);
        ASSERT_TRUE(m_bitmap.CreateBitmap(16 * 8, 16, 1, 32, arrRed.data()));
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 8, 0));
        ASSERT_EQ(m_images.Add(&m_bitmap, RGB(255, 0, 255)), 0);
        ASSERT_TRUE(m_bar.CreateEx(m_pFrame, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_BORDER_BOTTOM,
                                   CRect(0, 0, 0, 0), BAR_ID));
        ASSERT_TRUE(m_bar.LoadToolBar(BAR_RESOURCE));
        m_bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(&m_bar);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_combo.DestroyWindow();
        m_bar.DestroyWindow();
        PumpPendingMessages();
        FrameTest::TearDown();
    }

    // The combo box in the last separator, which takes its id and width.
    void PlaceCombo()
    {
        m_bar.SetButtonInfo(5, ID_COMBO, TBBS_SEPARATOR, COMBO_WIDTH);
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, COMBO_WIDTH, 20),
                                   &m_bar, ID_COMBO));
        m_combo.AddString("First");
        m_combo.AddString("Second");
    }

    CRect ItemRect(int nIndex)
    {
        CRect rect;
        m_bar.GetItemRect(nIndex, &rect);
        return rect;
    }
    // The bar painted anew; the colour it shows at the point.
    COLORREF Shown(int x, int y)
    {
        m_bar.Invalidate();
        m_bar.UpdateWindow();
        PumpPendingMessages();
        CClientDC dc(&m_bar);
        return dc.GetPixel(x, y);
    }
    static bool HasRed(CDC& dc, const CRect& rect)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (dc.GetPixel(x, y) == RGB(255, 0, 0))
                    return true;
        return false;
    }

    CComboFrame* m_pFrame = nullptr;
    CProbeToolBar m_bar;
    CComboBox m_combo;
    CBitmap m_bitmap;
    CImageList m_images;
};
} // namespace

TEST_F(XPToolBarTest, LoadingGivesTheBordersTheArrowsAndTheFlatStyle)
{
    EXPECT_EQ(m_bar.SendMessage(TB_GETEXTENDEDSTYLE), static_cast<LRESULT>(TBSTYLE_EX_DRAWDDARROWS));
    EXPECT_TRUE(m_bar.GetStyle() & TBSTYLE_FLAT);
    // Bottom border, gripper and the margins 2, 2, 3, 2 lie outside the contents.
    CRect rect(0, 0, 100, 40);
    m_bar.CalcInsideRect(rect, TRUE);
    EXPECT_EQ(rect, CRect(CControlBar::GRIPPER_EXTENT + 2, 2, 97, 37));
    // A missing resource changes nothing.
    CXPToolBar other;
    ASSERT_TRUE(other.CreateEx(m_pFrame));
    EXPECT_FALSE(other.LoadToolBar(BAR_RESOURCE + 1));
    EXPECT_EQ(other.SendMessage(TB_GETEXTENDEDSTYLE), 0);
    EXPECT_TRUE(m_bar.IsButtonEnabled(ID_PLAIN));
    EXPECT_FALSE(m_bar.IsButtonEnabled(ID_COMBO));
    other.DestroyWindow();
}

TEST_F(XPToolBarTest, ButtonsShowTheirStatesInTheSystemColours)
{
    const COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF crBar = HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0);
    const CRect rcPlain = ItemRect(0);
    const CRect rcOff = ItemRect(3);
    const CRect rcOn = ItemRect(4);
    ASSERT_FALSE(rcPlain.IsRectEmpty());
    m_bar.SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(-1));

    // A plain button: its image at offset 3 on the bar.
    EXPECT_EQ(Shown(rcPlain.left + 1, rcPlain.top + 1), crBar);
    EXPECT_EQ(Shown(rcPlain.left + 3, rcPlain.top + 3), RED);
    EXPECT_EQ(Shown(rcPlain.left + 2, rcPlain.top + 2), crBar);

    // Hot: the light fill in the highlight frame, the image raised to 2 over its shadow at 4.
    m_bar.SendMessage(TB_SETHOTITEM, 0);
    EXPECT_EQ(m_bar.SendMessage(TB_GETHOTITEM), 0);
    EXPECT_EQ(Shown(rcPlain.left, rcPlain.top), crHighlight);
    EXPECT_EQ(Shown(rcPlain.left + 1, rcPlain.top + 1), LightenColor(crHighlight, 0.65));
    EXPECT_EQ(Shown(rcPlain.left + 2, rcPlain.top + 2), RED);
    EXPECT_EQ(Shown(rcPlain.left + 19, rcPlain.top + 19), HLSTransform(crHighlight, 30, -66));

    // Checked: the paler fill and the frame, the image at 3.
    m_bar.SendMessage(TB_CHECKBUTTON, ID_ON, MAKELPARAM(TRUE, 0));
    EXPECT_EQ(Shown(rcOn.left, rcOn.top), crHighlight);
    EXPECT_EQ(Shown(rcOn.left + 1, rcOn.top + 1), LightenColor(crHighlight, 0.9));
    EXPECT_EQ(Shown(rcOn.left + 3, rcOn.top + 3), RED);

    // Disabled: never the image, only its grey shape; a hot item that is disabled is no hot item.
    m_bar.SendMessage(TB_ENABLEBUTTON, ID_OFF, MAKELPARAM(FALSE, 0));
    m_bar.SendMessage(TB_SETHOTITEM, 3);
    EXPECT_EQ(Shown(rcOff.left + 3, rcOff.top + 3), GetSysColor(COLOR_BTNSHADOW));
    CClientDC dc(&m_bar);
    EXPECT_FALSE(HasRed(dc, rcOff));
    EXPECT_EQ(dc.GetPixel(rcOff.left, rcOff.top), crBar);
}

TEST_F(XPToolBarTest, SeparatorsDropDownsAndTheGripperAreDrawnByTheBar)
{
    m_bar.SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(-1));
    const CRect rcSeparator = ItemRect(2);
    const int x = (rcSeparator.left + rcSeparator.right) / 2 - 1;
    EXPECT_EQ(Shown(x, rcSeparator.top + 4), HLSTransform(GetSysColor(COLOR_BTNFACE), -15, 0));

    // A hot drop-down button: black arrow, divider 14 from the right.
    m_bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    m_bar.SetButtonStyle(1, m_bar.GetButtonStyle(1) | TBBS_DROPDOWN);
    m_bar.SendMessage(TB_SETHOTITEM, 1);
    const CRect rcGroup = ItemRect(1);
    const int nMiddle = (rcGroup.top + rcGroup.bottom) / 2;
    EXPECT_EQ(Shown(rcGroup.right - 7, nMiddle + 1), RGB(0, 0, 0));
    EXPECT_EQ(Shown(rcGroup.right - 9, nMiddle - 1), RGB(0, 0, 0));
    EXPECT_EQ(Shown(rcGroup.right - 14, nMiddle), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Shown(rcGroup.left + 2, rcGroup.top + 2), RED);

    // The gripper: a column of short black dashes, four pixels in, on every odd row (the pattern
    // starts at the window's origin); the bar's fill has left its colour between them.
    const COLORREF crBar = HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0);
    CRect rcBar;
    m_bar.GetClientRect(&rcBar);
    const int y = rcBar.Height() / 2;
    const int yDash = y % 2 == 1 ? y : y + 1;
    for (const int x : {4, 5, 6})
        EXPECT_EQ(Shown(x, yDash), RGB(0, 0, 0)) << x;
    EXPECT_EQ(Shown(5, yDash + 1), crBar);
    EXPECT_EQ(Shown(3, yDash), crBar);
    EXPECT_EQ(Shown(7, yDash), crBar);
    EXPECT_EQ(Shown(5, 5), crBar);

    // A floating bar has none.
    m_pFrame->FloatControlBar(&m_bar, CPoint(200, 200));
    ASSERT_TRUE(m_bar.GetBarStyle() & CBRS_FLOATING);
    EXPECT_NE(Shown(5, yDash), RGB(0, 0, 0));
}

TEST_F(XPToolBarTest, AControlInASeparatorHidesStandingUprightAndComesBack)
{
    PlaceCombo();
    m_bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    const CRect rcSlot = ItemRect(5);
    EXPECT_EQ(rcSlot.Width(), COMBO_WIDTH);
    CRect rcCombo;
    m_combo.GetWindowRect(&rcCombo);
    m_bar.ScreenToClient(&rcCombo);
    EXPECT_EQ(rcCombo.left, rcSlot.left + 1);
    EXPECT_EQ(rcCombo.top, rcSlot.top + 1);
    EXPECT_TRUE(m_combo.IsWindowVisible());

    // Measuring upright changes nothing.
    m_bar.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_TRUE(m_combo.IsWindowVisible());
    EXPECT_FALSE(m_bar.SendMessage(TB_ISBUTTONHIDDEN, ID_COMBO));

    // Docked at a side, the bar stands and the combo box goes; at the top it is back.
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(m_bar.GetBarStyle() & CBRS_ALIGN_LEFT);
    EXPECT_FALSE(m_combo.IsWindowVisible());
    EXPECT_TRUE(m_bar.SendMessage(TB_ISBUTTONHIDDEN, ID_COMBO));
    EXPECT_TRUE(m_bar.GetButtonStyle(0) & (static_cast<UINT>(TBSTATE_WRAP) << 16));
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_TRUE(m_combo.IsWindowVisible());
    EXPECT_FALSE(m_bar.SendMessage(TB_ISBUTTONHIDDEN, ID_COMBO));
    EXPECT_FALSE(m_bar.GetButtonStyle(0) & (static_cast<UINT>(TBSTATE_WRAP) << 16));
}

TEST_F(XPToolBarTest, AComboBoxInTheBarPassesEachSelectionChangeOnce)
{
    PlaceCombo();
    auto* pCombo = qobject_cast<QComboBox*>(m_combo.GetWidget());
    ASSERT_NE(pCombo, nullptr);
    pCombo->setCurrentIndex(1);
    emit pCombo->activated(1);
    PumpPendingMessages();
    EXPECT_EQ(m_bar.m_nSelections, 1);
    EXPECT_EQ(m_pFrame->m_nSelections, 0);

    // A bar that takes no selection passes it to its frame, once.
    CXPToolBar plain;
    ASSERT_TRUE(plain.CreateEx(m_pFrame));
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 60, 20), &plain, ID_COMBO));
    combo.AddString("Only");
    emit qobject_cast<QComboBox*>(combo.GetWidget())->activated(0);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->m_nSelections, 1);
    EXPECT_EQ(m_bar.m_nSelections, 1);
    combo.DestroyWindow();
    plain.DestroyWindow();
}

TEST_F(XPToolBarTest, PenAndBrushObjectsGiveTheDcItsObjectsBack)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(20, 20, 1, 32, nullptr));
    CBitmap* pOldBitmap = dc.SelectObject(&target);
    CPen* pPen = dc.GetCurrentPen();
    CBrush* pBrush = dc.GetCurrentBrush();
    {
        const CPenDC pen(dc, RGB(0, 0, 255));
        EXPECT_EQ(pen.GetColor(), RGB(0, 0, 255));
        CBrushDC brush(dc, RGB(0, 255, 0));
        dc.Rectangle(0, 0, 10, 10);
        brush.SetColor(CBrushDC::CLR_NONE_BRUSH);
        dc.Rectangle(10, 10, 20, 20);
    }
    EXPECT_EQ(dc.GetCurrentPen(), pPen);
    EXPECT_EQ(dc.GetCurrentBrush(), pBrush);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 255));
    // The hollow brush leaves the inside as it was.
    EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 0));
    dc.SelectObject(pOldBitmap);
}
