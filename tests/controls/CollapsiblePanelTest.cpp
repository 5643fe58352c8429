#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <initializer_list>
#include <memory>

#include "common/GuiTest.h"
#include "controls/CollapsiblePanel.h"
#include "controls/DialogCollapsible.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_PANELS = 0x7C21;
constexpr UINT IDC_GROUP = 0x7C22;
constexpr UINT IDC_INSIDE = 0x7C23;
constexpr UINT IDC_HIDDEN_INSIDE = 0x7C24;
constexpr UINT IDC_BELOW = 0x7C25;
// The group box is 100 high with an 18-pixel plain header, so its body is 82.
constexpr int BODY_HEIGHT = 82;

class PanelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(300, 260);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Settings", BS_GROUPBOX, {10, 10, 290, 110}, IDC_GROUP));
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {20, 40, 200, 60}, IDC_INSIDE));
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {20, 70, 200, 90}, IDC_HIDDEN_INSIDE));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Apply", 0, {20, 150, 100, 170}, IDC_BELOW));
        ASSERT_TRUE(m_dialog.Create(IDD_PANELS));
        m_dialog.GetDlgItem(IDC_HIDDEN_INSIDE)->ShowWindow(SW_HIDE);
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    void ShowAndPaint()
    {
        m_dialog.ShowWindow(SW_SHOW);
        for (int i = 0; i < 50 && !m_dialog.IsLayoutDone(); ++i)
        {
            m_dialog.Invalidate(TRUE);
            PumpNextMessages(100);
        }
        ASSERT_TRUE(m_dialog.IsLayoutDone());
    }
    int Top(UINT nID) const { return GetRectInParent(m_dialog.GetDlgItem(static_cast<int>(nID))).top; }
    int ClientHeight() const
    {
        CRect rect;
        m_dialog.GetClientRect(&rect);
        return rect.Height();
    }
    bool Visible(UINT nID) const
    {
        return m_dialog.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }

    CDialogCollapsible m_dialog{IDD_PANELS, nullptr};
};
} // namespace

TEST_F(PanelTest, APanelCreatedCollapsedFoldsAtTheFirstPaint)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, false, false));
    EXPECT_FALSE(m_dialog.AddPanel(0x7FFF, false, false));
    EXPECT_EQ(150, Top(IDC_BELOW));
    ShowAndPaint();
    EXPECT_FALSE(Visible(IDC_INSIDE));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
    EXPECT_EQ(260 - BODY_HEIGHT, ClientHeight());

    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(m_dialog.IsPanelExpanded(IDC_GROUP));
    EXPECT_TRUE(Visible(IDC_INSIDE));
    EXPECT_EQ(150, Top(IDC_BELOW));
    EXPECT_EQ(260, ClientHeight());
}

TEST_F(PanelTest, CollapsingAndExpandingRestoresEveryControlAndKeepsHiddenOnesHidden)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, true, false));
    ShowAndPaint();
    EXPECT_EQ(260, ClientHeight());
    m_dialog.ExpandPanel(IDC_GROUP, false);
    EXPECT_FALSE(Visible(IDC_INSIDE));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
    EXPECT_EQ(260 - BODY_HEIGHT, ClientHeight());
    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(Visible(IDC_INSIDE));
    EXPECT_FALSE(Visible(IDC_HIDDEN_INSIDE));
    EXPECT_EQ(40, Top(IDC_INSIDE));
    EXPECT_EQ(150, Top(IDC_BELOW));
    EXPECT_EQ(260, ClientHeight());
}

TEST_F(PanelTest, AControlMarkedToShowAppearsWhenThePanelExpands)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, false, false));
    ShowAndPaint();
    CCollapsiblePanel* pPanel = m_dialog.FindPanel(IDC_GROUP);
    ASSERT_NE(nullptr, pPanel);
    _ControlState_t* pState = pPanel->FindControlState(m_dialog.GetDlgItem(IDC_INSIDE)->m_hWnd);
    ASSERT_NE(nullptr, pState);
    // Collapsed from the start, the field was hidden by the panel and shows again on expanding.
    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(Visible(IDC_INSIDE));
}

TEST_F(PanelTest, AClickOnTheHeaderTogglesThePanel)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, true, false));
    ShowAndPaint();
    const RECT rect = m_dialog.FindPanel(IDC_GROUP)->GetHeaderRect();
    ASSERT_LT(rect.left, rect.right);
    static_cast<CCollapsibleInterface&>(m_dialog).OnLButtonUp(
        {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    EXPECT_FALSE(m_dialog.IsPanelExpanded(IDC_GROUP));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
}

TEST_F(PanelTest, AMouseClickOnTheHeaderPassesThroughTheGroupBoxAndFoldsThePanel)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, true, false));
    ShowAndPaint();
    const RECT rect = m_dialog.FindPanel(IDC_GROUP)->GetHeaderRect();
    const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    QWidget* pDialog = m_dialog.GetWidget();
    ASSERT_NE(pDialog, nullptr);
    // As the mouse finds it: the group box is a frame, not the window under the pointer.
    ASSERT_EQ(pDialog->childAt(centre), nullptr);
    const QPointF local(centre);
    const QPointF global(pDialog->mapToGlobal(centre));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pDialog, &press);
    QApplication::sendEvent(pDialog, &release);
    PumpPendingMessages();
    EXPECT_FALSE(m_dialog.IsPanelExpanded(IDC_GROUP));
}

namespace
{
constexpr UINT IDD_LAYOUT = 0x7C31;
constexpr UINT IDC_UPPER = 0x7C32;
constexpr UINT IDC_UPPER_INSIDE = 0x7C33;
constexpr UINT IDC_LOWER = 0x7C34;
constexpr UINT IDC_LOWER_INSIDE = 0x7C35;
constexpr UINT IDC_OUTER = 0x7C36;
constexpr UINT IDC_MIDDLE = 0x7C37;
constexpr UINT IDC_INNER = 0x7C38;
constexpr UINT IDC_INNER_INSIDE = 0x7C39;
constexpr UINT IDC_MIDDLE_INSIDE = 0x7C3A;
constexpr UINT IDC_AFTER = 0x7C3B;

struct Item_t
{
    const char* pszClass;
    DWORD dwStyle;
    RECT rect;
    UINT nID;
};

// A dialog of the items' layout, shown and painted once; clicks and moves reach it as messages.
class PanelLayoutTest : public GuiTest
{
protected:
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        GuiTest::TearDown();
    }
    // A new dialog of the items in place of the one before.
    void Build(std::initializer_list<Item_t> items)
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog = std::make_unique<CDialogCollapsible>(IDD_LAYOUT, nullptr);
        m_pDialog->SetTemplateSize(300, 300);
        for (const Item_t& item : items)
            ASSERT_TRUE(m_pDialog->AddItem(item.pszClass, "", item.dwStyle, item.rect, item.nID));
        ASSERT_TRUE(m_pDialog->Create(IDD_LAYOUT));
    }
    void ShowAndPaint()
    {
        Dialog().ShowWindow(SW_SHOW);
        for (int i = 0; i < 50 && !Dialog().IsLayoutDone(); ++i)
        {
            Dialog().Invalidate(TRUE);
            PumpNextMessages(100);
        }
        ASSERT_TRUE(Dialog().IsLayoutDone());
    }
    void Repaint()
    {
        Dialog().Invalidate(TRUE);
        Dialog().UpdateWindow();
    }
    void Click(POINT point) { Dialog().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y)); }
    void Move(POINT point) { Dialog().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)); }
    static POINT Centre(const RECT& rect)
    {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    const RECT& Header(UINT nID) const { return Dialog().FindPanel(static_cast<int>(nID))->GetHeaderRect(); }
    bool Visible(UINT nID) const
    {
        return Dialog().GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }

    std::unique_ptr<CDialogCollapsible> m_pDialog;
    CDialogCollapsible& Dialog() const { return *m_pDialog; }
};
} // namespace

TEST_F(PanelLayoutTest, AHeaderFollowsItsGroupBoxWhenAPanelAboveCollapses)
{
    Build({{"Button", BS_GROUPBOX, {10, 10, 290, 110}, IDC_UPPER},
           {"Edit", 0, {20, 40, 200, 60}, IDC_UPPER_INSIDE},
           {"Button", BS_GROUPBOX, {10, 150, 290, 250}, IDC_LOWER},
           {"Edit", 0, {20, 180, 200, 200}, IDC_LOWER_INSIDE}});
    ASSERT_TRUE(Dialog().AddPanel(IDC_UPPER, true, false));
    ASSERT_TRUE(Dialog().AddPanel(IDC_LOWER, true, false));
    ShowAndPaint();
    // The plain header is the arrow 3 pixels above the group's top + 5.
    const RECT rectOld = Header(IDC_LOWER);
    EXPECT_EQ(152, rectOld.top);

    Click(Centre(Header(IDC_UPPER)));
    ASSERT_FALSE(Dialog().IsPanelExpanded(IDC_UPPER));
    Repaint();
    EXPECT_EQ(152 - BODY_HEIGHT, Header(IDC_LOWER).top);
    // Where the header was, over the body that moved up, a click does nothing.
    Click(Centre(rectOld));
    EXPECT_TRUE(Dialog().IsPanelExpanded(IDC_LOWER));
    Click(Centre(Header(IDC_LOWER)));
    EXPECT_FALSE(Dialog().IsPanelExpanded(IDC_LOWER));
    EXPECT_FALSE(Visible(IDC_LOWER_INSIDE));
}

TEST_F(PanelLayoutTest, TheHandShowsOverAHeaderThatFoldsOnly)
{
    Build({{"Button", BS_GROUPBOX, {10, 10, 290, 110}, IDC_UPPER},
           {"Edit", 0, {20, 40, 200, 60}, IDC_UPPER_INSIDE}});
    ASSERT_TRUE(Dialog().AddPanel(IDC_UPPER, true, false));
    ShowAndPaint();
    const HCURSOR hHand = LoadCursor(nullptr, IDC_HAND);
    ASSERT_NE(nullptr, hHand);
    Move(Centre(Header(IDC_UPPER)));
    EXPECT_EQ(hHand, GetWindowCursor(Dialog().m_hWnd));
    Move({5, 280});
    EXPECT_EQ(nullptr, GetWindowCursor(Dialog().m_hWnd));
    Dialog().FindPanel(IDC_UPPER)->SetCollapsible(false);
    Move(Centre(Header(IDC_UPPER)));
    EXPECT_EQ(nullptr, GetWindowCursor(Dialog().m_hWnd));
}

TEST_F(PanelLayoutTest, APanelInsideACollapsedOneIsNeitherDrawnNorClickable)
{
    // The inner panel's header would lie at the arrow of its group box: 18 wide, right - 10.
    const POINT ptInnerHeader = {270 - 10 - 9, 70 + 5 - 3 + 11};
    for (const bool bInnerExpanded : {true, false})
    {
        SCOPED_TRACE(bInnerExpanded ? "inner expanded" : "inner collapsed");
        Build({{"Button", BS_GROUPBOX, {10, 10, 290, 250}, IDC_OUTER},
               {"Button", BS_GROUPBOX, {20, 40, 280, 210}, IDC_MIDDLE},
               {"Button", BS_GROUPBOX, {30, 70, 270, 160}, IDC_INNER},
               {"Edit", 0, {40, 100, 200, 120}, IDC_INNER_INSIDE},
               {"Edit", 0, {40, 170, 200, 190}, IDC_MIDDLE_INSIDE},
               {"Button", 0, {20, 260, 100, 280}, IDC_AFTER}});
        ASSERT_TRUE(Dialog().AddPanel(IDC_OUTER, false, false));
        ASSERT_TRUE(Dialog().AddPanel(IDC_MIDDLE, true, false));
        ASSERT_TRUE(Dialog().AddPanel(IDC_INNER, bInnerExpanded, false));
        ShowAndPaint();
        EXPECT_FALSE(Dialog().FindPanel(IDC_MIDDLE)->IsShown());
        EXPECT_FALSE(Dialog().FindPanel(IDC_INNER)->IsShown());
        Click(ptInnerHeader);
        EXPECT_EQ(bInnerExpanded, Dialog().IsPanelExpanded(IDC_INNER) != FALSE);
        EXPECT_FALSE(Visible(IDC_INNER_INSIDE));

        Click(Centre(Header(IDC_OUTER)));
        ASSERT_TRUE(Dialog().IsPanelExpanded(IDC_OUTER));
        EXPECT_TRUE(Dialog().FindPanel(IDC_INNER)->IsShown());
        EXPECT_TRUE(Visible(IDC_MIDDLE_INSIDE));
        EXPECT_EQ(bInnerExpanded, Visible(IDC_INNER_INSIDE));
    }
}
