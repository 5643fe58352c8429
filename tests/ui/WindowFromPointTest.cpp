#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT IDD_POINTS = 0x7D10;
constexpr UINT IDC_GROUP = 0x7D11;
constexpr UINT IDC_INSIDE = 0x7D12;
constexpr UINT IDC_DISABLED = 0x7D13;
constexpr UINT IDC_HIDDEN = 0x7D14;
constexpr UINT IDC_LABEL = 0x7D15;

// Records the messages of the mouse and of the application's activation.
class CRecordingWnd : public CWnd
{
public:
    std::vector<UINT> m_arrMessages;
    std::vector<BOOL> m_arrActivations;
    std::vector<LPARAM> m_arrDisplaySizes;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        if (pWnd == this && nHitTest == HTCLIENT && message == WM_MOUSEMOVE)
            m_arrMessages.push_back(WM_SETCURSOR);
        return TRUE;
    }
    void OnMouseMove(UINT nFlags, CPoint)
    {
        // No button is down; a modifier key left down by an earlier test's keys may be.
        if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            m_arrMessages.push_back(WM_MOUSEMOVE);
    }
    void OnActivateApp(BOOL bActive, DWORD) { m_arrActivations.push_back(bActive); }
    LRESULT OnDisplayChange(WPARAM, LPARAM lParam)
    {
        m_arrDisplaySizes.push_back(lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_ACTIVATEAPP()
ON_MESSAGE(WM_DISPLAYCHANGE, &CRecordingWnd::OnDisplayChange)
END_MESSAGE_MAP()

class WindowFromPointTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(60, 60, 460, 360), nullptr, 0));
        m_dialog.SetTemplateSize(300, 200);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Group", BS_GROUPBOX, {10, 10, 200, 150}, IDC_GROUP));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Inside", 0, {20, 30, 120, 60}, IDC_INSIDE));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Disabled", WS_DISABLED, {20, 80, 120, 110}, IDC_DISABLED));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Hidden", 0, {220, 30, 280, 60}, IDC_HIDDEN));
        ASSERT_TRUE(m_dialog.AddItem("Static", "Label", 0, {220, 120, 280, 150}, IDC_LABEL));
        ASSERT_TRUE(m_dialog.Create(IDD_POINTS, &m_owner));
        m_dialog.GetDlgItem(IDC_HIDDEN)->ShowWindow(SW_HIDE);
        m_dialog.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        m_owner.DestroyWindow();
        GuiTest::TearDown();
    }

    // The screen point at the client point of the window.
    static POINT ScreenPoint(const CWnd* pWnd, int x, int y)
    {
        POINT point = {x, y};
        pWnd->ClientToScreen(&point);
        return point;
    }

    CWnd m_owner;
    CDialog m_dialog;
};
} // namespace

TEST_F(WindowFromPointTest, ADisabledControlGivesWayToItsParentAndIsFoundAsTheRealChild)
{
    const CWnd* pInside = m_dialog.GetDlgItem(IDC_INSIDE);
    const CWnd* pDisabled = m_dialog.GetDlgItem(IDC_DISABLED);
    EXPECT_EQ(pInside, CWnd::WindowFromPoint(ScreenPoint(pInside, 5, 5)));
    EXPECT_EQ(&m_dialog, CWnd::WindowFromPoint(ScreenPoint(pDisabled, 5, 5)));
    EXPECT_EQ(&m_dialog, CWnd::WindowFromPoint(ScreenPoint(&m_dialog, 250, 180)));
    EXPECT_EQ(nullptr, CWnd::WindowFromPoint({5000, 5000}));

    const struct
    {
        POINT point;
        HWND hExpected;
    } aCases[] = {
        {{30, 90}, pDisabled->m_hWnd},
        // The control inside the group box wins over the box.
        {{30, 40}, pInside->m_hWnd},
        {{15, 140}, m_dialog.GetDlgItem(IDC_GROUP)->m_hWnd},
        // A hidden control is not found; the dialog itself is.
        {{230, 40}, m_dialog.m_hWnd},
        {{-1, 40}, nullptr},
    };
    for (const auto& test : aCases)
        EXPECT_EQ(test.hExpected, RealChildWindowFromPoint(m_dialog.m_hWnd, test.point))
            << test.point.x << "," << test.point.y;
    EXPECT_EQ(nullptr, RealChildWindowFromPoint(nullptr, {30, 40}));
}

// A picture or label that handles the mouse itself turns SS_NOTIFY on after it took the control over.
TEST_F(WindowFromPointTest, AStaticTakesTheMouseOnlyWhileItsStyleSaysSo)
{
    CWnd* pLabel = m_dialog.GetDlgItem(IDC_LABEL);
    const POINT point = ScreenPoint(pLabel, 5, 5);
    EXPECT_EQ(&m_dialog, CWnd::WindowFromPoint(point));
    pLabel->ModifyStyle(0, SS_NOTIFY);
    EXPECT_EQ(pLabel, CWnd::WindowFromPoint(point));
    pLabel->ModifyStyle(SS_NOTIFY, 0);
    EXPECT_EQ(&m_dialog, CWnd::WindowFromPoint(point));
    // The same bit of another class's style means something else there.
    CWnd* pInside = m_dialog.GetDlgItem(IDC_INSIDE);
    pInside->ModifyStyle(0, SS_NOTIFY);
    pInside->ModifyStyle(SS_NOTIFY, 0);
    EXPECT_EQ(pInside, CWnd::WindowFromPoint(ScreenPoint(pInside, 5, 5)));
}

TEST_F(WindowFromPointTest, TheMouseMovingWithNoButtonSetsTheCursorFirstAndIsHeard)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "Hover", WS_POPUP | WS_VISIBLE, CRect(500, 650, 600, 730), nullptr, 0));
    // Below where the frames of other tests lie. A desktop maps the window in its own time: the
    // mouse goes on moving over it until it hears.
    int nStep = 0;
    PumpMessagesUntil(
        [&]
        {
            SetCursorPos(550 - (++nStep % 2), 690);
            return wnd.m_arrMessages.size() >= 2;
        },
        10000);
    ASSERT_TRUE(SetCursorPos(550, 690));
    PumpPendingMessages();
    POINT point = {0, 0};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(550, point.x);
    EXPECT_EQ(690, point.y);
    ASSERT_GE(wnd.m_arrMessages.size(), 2u);
    EXPECT_EQ(WM_SETCURSOR, wnd.m_arrMessages[0]);
    EXPECT_EQ(WM_MOUSEMOVE, wnd.m_arrMessages[1]);
    wnd.DestroyWindow();
}

TEST_F(WindowFromPointTest, TopLevelWindowsHearTheApplicationTurnActiveOrInactive)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Top", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), wnd.m_arrActivations);
    wnd.DestroyWindow();
}

TEST_F(WindowFromPointTest, TopLevelWindowsHearTheScreenChangeWithItsNewSize)
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    ASSERT_NE(pScreen, nullptr);
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Top", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    emit pScreen->geometryChanged(pScreen->geometry());
    const QRect geometry = pScreen->geometry();
    EXPECT_EQ((std::vector<LPARAM>{
                  MAKELPARAM(static_cast<UINT>(geometry.width()), static_cast<UINT>(geometry.height()))}),
              wnd.m_arrDisplaySizes);
    wnd.DestroyWindow();
}
