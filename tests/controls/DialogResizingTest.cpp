#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "controls/CollapsiblePanel.h"
#include "controls/DialogResizing.h"
#include "controls/StatusBarInDialog.h"
#include "platform/ui/MessagePump.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr UINT IDD_RESIZING = 0x7C61;
constexpr UINT IDC_GROUP = 0x7C62;
constexpr UINT IDC_INSIDE = 0x7C63;
constexpr UINT IDC_BELOW = 0x7C64;
constexpr UINT_PTR OWN_TIMER = 7;
constexpr int HEIGHT = 260;
// The group box is 100 high with an 18-pixel plain header.
constexpr int GROUP_HEIGHT = 100;
constexpr int HEADER_HEIGHT = 18;
constexpr int BODY_HEIGHT = GROUP_HEIGHT - HEADER_HEIGHT;

// A resizable dialog with a panel over an edit field, a button below it, and timers of its own.
class CPanelDialog : public CDialogResizing
{
public:
    CPanelDialog() : CDialogResizing(IDD_RESIZING) {}

    BOOL OnInitDialog() override
    {
        CDialogResizing::OnInitDialog();
        AddPanel(IDC_GROUP, true, false);
        return TRUE;
    }

    std::vector<UINT_PTR> m_arrTimers;

protected:
    void OnTimer(UINT_PTR nIDEvent)
    {
        m_arrTimers.push_back(nIDEvent);
        CDialogResizing::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanelDialog, CDialogResizing)
ON_WM_TIMER()
END_MESSAGE_MAP()

class DialogResizingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        for (CDialogResizing* pDialog : {static_cast<CDialogResizing*>(&m_dialog), &m_plain})
        {
            pDialog->SetTemplateSize(300, HEIGHT);
            ASSERT_TRUE(pDialog->AddItem("Button", "Settings", BS_GROUPBOX, {10, 10, 290, 110}, IDC_GROUP));
            ASSERT_TRUE(pDialog->AddItem("Edit", "", 0, {20, 40, 200, 60}, IDC_INSIDE));
            ASSERT_TRUE(pDialog->AddItem("Button", "Apply", 0, {20, 150, 100, 170}, IDC_BELOW));
        }
        ASSERT_TRUE(m_dialog.Create(IDD_RESIZING));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        m_plain.DestroyWindow();
        m_pApp.reset();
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
    CRect Place(const CDialog& dialog, UINT nID) const
    {
        CRect rect;
        dialog.GetDlgItem(static_cast<int>(nID))->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }
    CRect Place(UINT nID) const { return Place(m_dialog, nID); }
    int ClientHeight() const
    {
        CRect rect;
        m_dialog.GetClientRect(&rect);
        return rect.Height();
    }
    CString PaneShown(const CDialogResizing& dialog) const
    {
        CString strText;
        CWnd::FromHandle(dialog.GetStatusLine()->GetPaneWindow(0))->GetWindowText(strText);
        return strText;
    }

    std::unique_ptr<CCommonApp> m_pApp;
    CPanelDialog m_dialog;
    CDialogResizing m_plain{IDD_RESIZING};
};
} // namespace

TEST_F(DialogResizingTest, AFoldingPanelKeepsTheLayoutInStepAtEverySize)
{
    ShowAndPaint();
    m_dialog.ExpandPanel(IDC_GROUP, false);
    EXPECT_EQ(HEIGHT - BODY_HEIGHT, ClientHeight());
    EXPECT_EQ(CRect(20, 150 - BODY_HEIGHT, 100, 170 - BODY_HEIGHT), Place(IDC_BELOW));
    EXPECT_EQ(HEADER_HEIGHT, Place(IDC_GROUP).Height());

    // Twice the height: twice every place, and the panel's group rectangle too.
    m_dialog.MoveWindow(0, 0, 300, 2 * (HEIGHT - BODY_HEIGHT));
    EXPECT_EQ(CRect(20, 2 * (150 - BODY_HEIGHT), 100, 2 * (170 - BODY_HEIGHT)), Place(IDC_BELOW));
    EXPECT_EQ(2 * HEADER_HEIGHT, Place(IDC_GROUP).Height());
    EXPECT_EQ(20, m_dialog.FindPanel(IDC_GROUP)->GetGroupRect().top);
    EXPECT_EQ(20 + 2 * GROUP_HEIGHT, m_dialog.FindPanel(IDC_GROUP)->GetGroupRect().bottom);

    m_dialog.MoveWindow(0, 0, 300, HEIGHT - BODY_HEIGHT);
    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_EQ(HEIGHT, ClientHeight());
    EXPECT_EQ(CRect(20, 150, 100, 170), Place(IDC_BELOW));
    EXPECT_EQ(CRect(20, 40, 200, 60), Place(IDC_INSIDE));
    EXPECT_EQ(GROUP_HEIGHT, Place(IDC_GROUP).Height());
}

TEST_F(DialogResizingTest, AMaximisedDialogLeavesTheBottomToItsStatusLine)
{
    ShowAndPaint();
    m_dialog.ShowWindow(SW_SHOWMAXIMIZED);
    PumpPendingMessages();
    ASSERT_TRUE(m_dialog.IsZoomed());
    const int nHeight = ClientHeight() - DIALOG_STATUS_LINE_HEIGHT;
    EXPECT_EQ(150 * nHeight / HEIGHT, Place(IDC_BELOW).top);
    RECT rectPane;
    m_dialog.GetStatusLine()->GetPaneRect(0, &rectPane);
    m_dialog.ScreenToClient(&rectPane);
    EXPECT_EQ(nHeight, rectPane.top);
    EXPECT_TRUE(CWnd::FromHandle(m_dialog.GetStatusLine()->GetPaneWindow(0))->IsWindowVisible());

    m_dialog.ShowWindow(SW_RESTORE);
    PumpPendingMessages();
    EXPECT_EQ(150 * ClientHeight() / HEIGHT, Place(IDC_BELOW).top);
    EXPECT_FALSE(CWnd::FromHandle(m_dialog.GetStatusLine()->GetPaneWindow(0))->IsWindowVisible());
}

TEST_F(DialogResizingTest, TheStatusLineTakesTextsAndScrollsOnItsOwnTimerOnly)
{
    const CString strLong = "A status text far too long for a pane of ten pixels";
    m_dialog.SendMessage(WM_SET_DIALOG_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(strLong.GetString()));
    m_dialog.SendMessage(WM_SET_DIALOG_STATUS_TEXT, 0, 0);
    ASSERT_TRUE(m_dialog.GetStatusLine()->IsPaneScrolling(0));
    const CString strShown = PaneShown(m_dialog);
    EXPECT_EQ(0, strShown.Find(strLong));

    m_dialog.SendMessage(WM_TIMER, OWN_TIMER);
    EXPECT_EQ(strShown, PaneShown(m_dialog));
    m_dialog.SendMessage(WM_TIMER, DIALOG_STATUS_TIMER_ID);
    EXPECT_EQ(strShown.Mid(1) + strShown.Left(1), PaneShown(m_dialog));
    // The derived dialog's own line hears both; the base's alone hears its own timer only.
    EXPECT_EQ((std::vector<UINT_PTR>{OWN_TIMER, DIALOG_STATUS_TIMER_ID}), m_dialog.m_arrTimers);

    ASSERT_TRUE(m_plain.Create(IDD_RESIZING));
    m_plain.SendMessage(WM_SET_DIALOG_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(strLong.GetString()));
    const CString strPlain = PaneShown(m_plain);
    m_plain.SendMessage(WM_TIMER, OWN_TIMER);
    EXPECT_EQ(strPlain, PaneShown(m_plain));
}

TEST_F(DialogResizingTest, TheLayoutIsTakenAfterTheDialogsOwnControlsOnly)
{
    // The status line's panes come after the capture and have no records.
    EXPECT_EQ(3u, m_dialog.GetControlPositions().size());
    m_dialog.MoveWindow(0, 0, 600, 2 * HEIGHT);
    EXPECT_EQ(CRect(40, 300, 200, 340), Place(IDC_BELOW));
}
