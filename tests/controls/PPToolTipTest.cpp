#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "controls/PPToolTip.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowImage.h"
#include "platform/win/Time.h"
#include "shell/DialogMessages.h"
#include "shell/ToolTipInterface.h"

namespace
{
constexpr RECT SCREEN = {0, 0, 800, 600};
constexpr UINT IDD_TOOLS = 0x7C51;
constexpr UINT IDC_SCAN = 0x7C52;
constexpr UINT IDC_RETRACT = 0x7C53;
constexpr UINT IDC_LABEL = 0x7C54;
constexpr UINT IDC_CHANNEL = 0x7C55;
constexpr UINT IDC_SPARE = 0x7C56;
constexpr DWORD DISPLAY_MS = 5000;

ULONGLONG g_ullNow = 1000000;

ULONGLONG TestClock()
{
    return g_ullNow;
}

// A dialog with its own tooltip, the way the program's dialog bases carry one; it records the
// links its tips send.
class COwnerDialog : public CDialog, public CToolTipInterface
{
public:
    COwnerDialog() : CToolTipInterface(this) {}

    CString m_strHeader;
    std::vector<std::string> m_arrLinks;

    CString GetToolTipHeader(UINT) override { return m_strHeader; }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        RelayEvent(pMsg);
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CreateToolTip();
        return TRUE;
    }
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM)
    {
        m_arrLinks.emplace_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDialog, CDialog)
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &COwnerDialog::OnToolTipNotify)
END_MESSAGE_MAP()

TipLayout_t BodyOf(int cx, int cy)
{
    const TipSizes_t& sizes = CPPToolTip::BALLOON_SIZES;
    TipLayout_t layout = {};
    layout.rectBody = {0, 0, cx, cy};
    layout.rectText = {sizes.nMarginX, sizes.nMarginY, cx - sizes.nMarginX, cy - sizes.nMarginY};
    return layout;
}

// Dialogs with tools, their owner, and the clock the tips count their delays by.
class PPToolTipTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetClockHook(&TestClock);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(600, 500, 700, 560),
                                     nullptr, 0));
        MakeDialog(m_dialog, 100, 100);
        m_dialog.AddToolTip(IDC_SCAN, "Scan the surface");
        m_pTip = m_dialog.GetToolTip();
        ASSERT_NE(nullptr, m_pTip->GetSafeHwnd());
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        m_second.DestroyWindow();
        m_owner.DestroyWindow();
        PumpPendingMessages();
        SetClockHook(nullptr);
        GuiTest::TearDown();
    }

    void MakeDialog(COwnerDialog& dialog, int x, int y)
    {
        dialog.SetTemplateSize(300, 200);
        ASSERT_TRUE(dialog.AddItem("Button", "Scan", 0, {20, 20, 120, 50}, IDC_SCAN));
        ASSERT_TRUE(dialog.AddItem("Button", "Retract", 0, {20, 70, 120, 100}, IDC_RETRACT));
        ASSERT_TRUE(dialog.AddItem("Static", "Ready", 0, {150, 20, 280, 40}, IDC_LABEL));
        ASSERT_TRUE(dialog.AddItem("ComboBox", "", CBS_DROPDOWNLIST, {150, 70, 280, 95}, IDC_CHANNEL));
        ASSERT_TRUE(dialog.AddItem("Button", "Spare", 0, {150, 120, 280, 150}, IDC_SPARE));
        ASSERT_TRUE(dialog.Create(IDD_TOOLS, &m_owner));
        dialog.SetWindowPos(nullptr, x, y, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        PumpPendingMessages();
    }

    // The screen point at the client point of the dialog's control.
    static POINT On(const CDialog& dialog, UINT nID, int x = 10, int y = 10)
    {
        POINT point = {x, y};
        dialog.GetDlgItem(static_cast<int>(nID))->ClientToScreen(&point);
        return point;
    }
    // The mouse moves there, as the owner hears of it.
    static void Move(COwnerDialog& dialog, POINT point)
    {
        SetCursorPos(point.x, point.y);
        MSG msg = {dialog.m_hWnd, WM_MOUSEMOVE, 0, 0, GetTickCount(), point};
        dialog.RelayEvent(&msg);
        PumpPendingMessages();
    }
    static void Relay(COwnerDialog& dialog, UINT message, POINT point)
    {
        MSG msg = {dialog.m_hWnd, message, 0, 0, GetTickCount(), point};
        dialog.RelayEvent(&msg);
    }
    // The clock moves on, the timer's tick comes, and a tip shown meanwhile paints.
    static void Tick(CPPToolTip* pTip, UINT_PTR nTimer, DWORD dwMilliseconds)
    {
        g_ullNow += dwMilliseconds;
        pTip->SendMessage(WM_TIMER, nTimer);
        PumpPendingMessages();
    }
    // The mouse rests on the point until the tip shows.
    void ShowAt(POINT point)
    {
        Move(m_dialog, point);
        Tick(m_pTip, TIP_TIMER_SHOW, 500);
        ASSERT_EQ(2, m_pTip->GetState());
    }
    static CRect WindowRect(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }

    CWnd m_owner;
    COwnerDialog m_dialog;
    COwnerDialog m_second;
    CPPToolTip* m_pTip = nullptr;
};
} // namespace

TEST(PPToolTipPlacementTest, TheBalloonFlipsAndSlidesToStayOnTheScreenWithItsAnchorOnTheCursor)
{
    const struct
    {
        UINT nDirection;
        POINT ptCursor;
        int cxBody;
        UINT nFinal;
        POINT ptAnchor;
        CRect rectWindow;
        LONG nBodyTop;
        LONG nBodyLeft;
    } aCases[] = {
        // Room everywhere: above the cursor, the anchor near the body's left end.
        {16, {400, 300}, 100, 16, {16, 56}, {0, 0, 100, 56}, 0, 0},
        // Near the top: below the cursor instead, the body under the anchor.
        {16, {400, 30}, 100, 0, {16, 0}, {0, 0, 100, 56}, 16, 0},
        // Near the right edge: the anchor moves to the body's right end.
        {16, {750, 300}, 100, 17, {84, 56}, {0, 0, 100, 56}, 0, 0},
        // Too wide for either side: centred on the cursor, then slid onto the screen.
        {16, {300, 300}, 780, 18, {300, 56}, {0, 0, 780, 56}, 0, 0},
        {16, {600, 300}, 780, 18, {580, 56}, {0, 0, 780, 56}, 0, 0},
        // Wider than the screen: its left edge stays on it.
        {16, {400, 300}, 900, 18, {400, 56}, {0, 0, 900, 56}, 0, 0},
        {17, {50, 300}, 100, 16, {16, 56}, {0, 0, 100, 56}, 0, 0},
        {17, {300, 300}, 780, 18, {300, 56}, {0, 0, 780, 56}, 0, 0},
        {0, {400, 590}, 100, 16, {16, 56}, {0, 0, 100, 56}, 0, 0},
        // Centred too near an edge: to the end there, the anchor clamped onto the cursor.
        {2, {10, 300}, 100, 0, {10, 0}, {0, 0, 100, 56}, 16, 0},
        {18, {790, 300}, 100, 17, {90, 56}, {0, 0, 100, 56}, 0, 0},
        // Anchors on the left and right sides flip across and along.
        {32, {750, 300}, 100, 48, {116, 16}, {0, 0, 116, 40}, 0, 0},
        {34, {300, 590}, 100, 33, {0, 30}, {0, 0, 116, 40}, 0, 16},
        {48, {50, 10}, 100, 32, {0, 10}, {0, 0, 116, 40}, 0, 16},
        // Not a direction: no anchor, the window's corner on the cursor.
        {7, {400, 300}, 100, 7, {0, 0}, {0, 0, 100, 40}, 0, 0},
        {51, {400, 300}, 100, 51, {0, 0}, {0, 0, 100, 40}, 0, 0},
        {0x100, {400, 300}, 100, 0x100, {0, 0}, {0, 0, 100, 40}, 0, 0},
    };
    for (const auto& test : aCases)
    {
        TipLayout_t layout = BodyOf(test.cxBody, 40);
        const UINT nFinal = CPPToolTip::CalcTipPosition(test.nDirection, test.ptCursor, SCREEN,
                                                        CPPToolTip::BALLOON_SIZES, layout);
        const std::string strCase = std::to_string(test.nDirection) + " at " +
                                    std::to_string(test.ptCursor.x) + "," + std::to_string(test.ptCursor.y) +
                                    " width " + std::to_string(test.cxBody);
        EXPECT_EQ(test.nFinal, nFinal) << strCase;
        EXPECT_EQ(test.ptAnchor.x, layout.ptAnchor.x) << strCase;
        EXPECT_EQ(test.ptAnchor.y, layout.ptAnchor.y) << strCase;
        EXPECT_EQ(test.rectWindow, CRect(layout.rectWindow)) << strCase;
        EXPECT_EQ(test.nBodyTop, layout.rectBody.top) << strCase;
        EXPECT_EQ(test.nBodyLeft, layout.rectBody.left) << strCase;
        EXPECT_EQ(test.nBodyTop + 12, layout.rectText.top) << strCase;
        EXPECT_EQ(test.nBodyLeft + 12, layout.rectText.left) << strCase;
    }
}

TEST(PPToolTipPlacementTest, TheRegionIsTheRoundedBodyWithTheAnchorReachingTheCursor)
{
    const TipSizes_t& sizes = CPPToolTip::BALLOON_SIZES;
    CRgn below;
    // The anchor at the body's bottom, its tip at (16, 56).
    ASSERT_TRUE(CPPToolTip::CreateTipRegion(below, 16, {16, 56}, 100, 56, sizes));
    EXPECT_TRUE(below.PtInRegion(50, 20));
    EXPECT_FALSE(below.PtInRegion(0, 0));
    EXPECT_FALSE(below.PtInRegion(99, 39));
    EXPECT_TRUE(below.PtInRegion(99, 20));
    EXPECT_TRUE(below.PtInRegion(17, 50));
    EXPECT_TRUE(below.PtInRegion(20, 40));
    EXPECT_FALSE(below.PtInRegion(26, 50));
    EXPECT_FALSE(below.PtInRegion(50, 45));

    CRgn above;
    ASSERT_TRUE(CPPToolTip::CreateTipRegion(above, 2, {50, 0}, 100, 56, sizes));
    EXPECT_TRUE(above.PtInRegion(50, 2));
    EXPECT_FALSE(above.PtInRegion(30, 2));
    EXPECT_TRUE(above.PtInRegion(50, 40));
    EXPECT_FALSE(above.PtInRegion(50, 10) && above.PtInRegion(60, 2));

    CRgn side;
    ASSERT_TRUE(CPPToolTip::CreateTipRegion(side, 48, {116, 16}, 116, 40, sizes));
    EXPECT_TRUE(side.PtInRegion(114, 17));
    EXPECT_FALSE(side.PtInRegion(114, 35));
    EXPECT_TRUE(side.PtInRegion(50, 20));

    // Plain tips and tips without a direction have the body alone.
    CRgn plain;
    ASSERT_TRUE(CPPToolTip::CreateTipRegion(plain, 16, {0, 40}, 100, 40, CPPToolTip::PLAIN_SIZES));
    CRect box;
    plain.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 100, 40), box);
    EXPECT_TRUE(plain.PtInRegion(0, 0));
    CRgn undirected;
    ASSERT_TRUE(CPPToolTip::CreateTipRegion(undirected, 7, {0, 0}, 100, 40, sizes));
    undirected.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 100, 40), box);
}

TEST_F(PPToolTipTest, ATipShowsAfterHalfASecondOfRestAndHidesAfterItsDisplayTime)
{
    const POINT point = On(m_dialog, IDC_SCAN);
    Move(m_dialog, point);
    Tick(m_pTip, TIP_TIMER_SHOW, 499);
    EXPECT_EQ(0, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());
    Tick(m_pTip, TIP_TIMER_SHOW, 1);
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_TRUE(m_pTip->IsWindowVisible());
    EXPECT_EQ(m_pTip, CPPToolTip::GetActiveTooltip());
    EXPECT_EQ(m_dialog.GetDlgItem(IDC_SCAN)->m_hWnd, m_pTip->GetDisplayedWindow());
    EXPECT_EQ("Scan the surface", m_pTip->GetDisplayedRecord().strText);
    // Above the cursor, the anchor's tip on it; the shadow widens the window by 6.
    const CRect rect = WindowRect(m_pTip);
    EXPECT_EQ(point.x - 16, rect.left);
    EXPECT_EQ(point.y, rect.bottom - 6);

    Tick(m_pTip, TIP_TIMER_HIDE, DISPLAY_MS - 1);
    EXPECT_EQ(2, m_pTip->GetState());
    Tick(m_pTip, TIP_TIMER_HIDE, 1);
    EXPECT_EQ(0, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());
    EXPECT_EQ(nullptr, CPPToolTip::GetActiveTooltip());

    // Resting on inside the same tool does not bring it back.
    Move(m_dialog, {point.x + 3, point.y});
    Tick(m_pTip, TIP_TIMER_SHOW, 10000);
    EXPECT_EQ(0, m_pTip->GetState());
    // Out of the tool and back in: it shows again after the delay.
    Move(m_dialog, On(m_dialog, IDC_SPARE));
    Move(m_dialog, point);
    Tick(m_pTip, TIP_TIMER_SHOW, 499);
    EXPECT_EQ(0, m_pTip->GetState());
    Tick(m_pTip, TIP_TIMER_SHOW, 1);
    EXPECT_EQ(2, m_pTip->GetState());
}

TEST_F(PPToolTipTest, MovesInsideTheToolAndOverTheTipKeepItShown)
{
    const POINT point = On(m_dialog, IDC_SCAN);
    ShowAt(point);
    Tick(m_pTip, TIP_TIMER_HIDE, 4000);
    Move(m_dialog, {point.x + 2, point.y + 1});
    Tick(m_pTip, TIP_TIMER_HIDE, 4000);
    EXPECT_EQ(2, m_pTip->GetState());
    // Onto the tip itself: it stays, its time restarted again.
    const CRect rect = WindowRect(m_pTip);
    Move(m_dialog, {rect.left + 30, rect.top + 20});
    Tick(m_pTip, TIP_TIMER_HIDE, 4000);
    EXPECT_EQ(2, m_pTip->GetState());
    Tick(m_pTip, TIP_TIMER_HIDE, 1000);
    EXPECT_EQ(0, m_pTip->GetState());
    // A tool that the mouse leaves for none hides its tip.
    Move(m_dialog, On(m_dialog, IDC_SPARE));
    ShowAt(point);
    Move(m_dialog, On(m_dialog, IDC_SPARE));
    EXPECT_EQ(0, m_pTip->GetState());
}

TEST_F(PPToolTipTest, KeysButtonsWheelAndLeavingTheApplicationHideAtOnce)
{
    const POINT point = On(m_dialog, IDC_SCAN);
    for (const UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK,
                               WM_MBUTTONDOWN, WM_MOUSEWHEEL})
    {
        Move(m_dialog, On(m_dialog, IDC_SPARE));
        ShowAt(point);
        Relay(m_dialog, message, point);
        EXPECT_EQ(0, m_pTip->GetState()) << message;
        EXPECT_FALSE(m_pTip->IsWindowVisible()) << message;
    }
    // Nothing else ends it.
    Move(m_dialog, On(m_dialog, IDC_SPARE));
    ShowAt(point);
    Relay(m_dialog, WM_KEYUP, point);
    Relay(m_dialog, WM_LBUTTONUP, point);
    EXPECT_EQ(2, m_pTip->GetState());
    m_pTip->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(2, m_pTip->GetState());
    m_pTip->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(0, m_pTip->GetState());
}

TEST_F(PPToolTipTest, AHelpTipShowsAtOnceIgnoresTheMouseAndWaitsForAKey)
{
    SetCursorPos(400, 400);
    m_dialog.ShowHelpToolTip("Drag the <b>marker</b>", 0, TIP_BOTTOMEDGE_LEFT);
    PumpPendingMessages();
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_TRUE(m_pTip->IsWindowVisible());
    const CString& strText = m_pTip->GetDisplayedRecord().strText;
    EXPECT_EQ(0, strText.Find("<right><icon idres=814 width=16 height=16></right><br>"));
    EXPECT_LT(0, strText.Find("Drag the <b>marker</b>"));
    const CRect rect = WindowRect(m_pTip);
    EXPECT_EQ(400 - 16, rect.left);

    Move(m_dialog, On(m_dialog, IDC_SCAN));
    Tick(m_pTip, TIP_TIMER_SHOW, 600);
    Tick(m_pTip, TIP_TIMER_HIDE, 600000);
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_EQ(CRect(rect), WindowRect(m_pTip));
    Relay(m_dialog, WM_KEYDOWN, {400, 400});
    EXPECT_EQ(0, m_pTip->GetState());
    // Afterwards the mouse counts again.
    Move(m_dialog, On(m_dialog, IDC_SCAN, 12, 12));
    Tick(m_pTip, TIP_TIMER_SHOW, 500);
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_EQ("Scan the surface", m_pTip->GetDisplayedRecord().strText);
}

TEST_F(PPToolTipTest, AToolWithoutTextTakesTheOwnersHeadingAndWithoutOneShowsNothing)
{
    m_dialog.AddToolTipNoText(IDC_LABEL);
    m_dialog.m_strHeader = "Status<br>";
    ShowAt(On(m_dialog, IDC_LABEL));
    EXPECT_EQ("Status<br>", m_pTip->GetDisplayedRecord().strText);
    EXPECT_TRUE(m_pTip->IsWindowVisible());
    Move(m_dialog, On(m_dialog, IDC_SPARE));

    // Without a heading the states still run, by the timers, with no window.
    m_dialog.m_strHeader = "";
    Move(m_dialog, On(m_dialog, IDC_LABEL, 5, 5));
    Tick(m_pTip, TIP_TIMER_SHOW, 500);
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());
    Tick(m_pTip, TIP_TIMER_HIDE, DISPLAY_MS);
    EXPECT_EQ(0, m_pTip->GetState());
}

TEST_F(PPToolTipTest, AComboBoxIsOneToolOverItsFieldAndItsButton)
{
    m_dialog.AddToolTip(IDC_CHANNEL, "Channel to show");
    const CRect rect = WindowRect(m_dialog.GetDlgItem(IDC_CHANNEL));
    for (const POINT point : {POINT{rect.left + 10, rect.top + 10}, POINT{rect.right - 5, rect.top + 10}})
    {
        Move(m_dialog, On(m_dialog, IDC_SPARE));
        ShowAt(point);
        EXPECT_EQ(m_dialog.GetDlgItem(IDC_CHANNEL)->m_hWnd, m_pTip->GetDisplayedWindow());
        EXPECT_EQ("Channel to show", m_pTip->GetDisplayedRecord().strText);
    }
}

TEST_F(PPToolTipTest, RectanglesOfOneWindowAreToolsOfTheirOwn)
{
    m_dialog.AddToolTipForRect({10, 160, 60, 190}, 0, "Left corner");
    m_dialog.AddToolTipForRect({240, 160, 290, 190}, 0, "Right corner");
    POINT point = {20, 170};
    m_dialog.ClientToScreen(&point);
    ShowAt(point);
    EXPECT_EQ("Left corner", m_pTip->GetDisplayedRecord().strText);
    // From one rectangle to the other: the second shows after its own delay.
    point = {250, 170};
    m_dialog.ClientToScreen(&point);
    Move(m_dialog, point);
    EXPECT_EQ(0, m_pTip->GetState());
    Tick(m_pTip, TIP_TIMER_SHOW, 500);
    EXPECT_EQ("Right corner", m_pTip->GetDisplayedRecord().strText);

    const RECT rectLeft = {10, 160, 60, 190};
    m_pTip->RemoveTool(&m_dialog, &rectLeft);
    EXPECT_TRUE(m_pTip->HasTool(&m_dialog, 0));
    m_pTip->UpdateTipText("Corner", &m_dialog, 0);
    ToolTipRecord record;
    ASSERT_TRUE(m_pTip->GetTool(record, &m_dialog, 0));
    EXPECT_EQ("Corner", record.strText);
    m_pTip->RemoveTool(&m_dialog, &rectLeft);
    EXPECT_TRUE(m_pTip->HasTool(&m_dialog, 0));
    m_pTip->RemoveTool(&m_dialog);
    EXPECT_FALSE(m_pTip->HasTool(&m_dialog, 0));
}

TEST_F(PPToolTipTest, OneTipOfTheProcessShowsAtATime)
{
    MakeDialog(m_second, 100, 330);
    m_second.AddToolTip(IDC_SCAN, "Scan again");
    CPPToolTip* pSecondTip = m_second.GetToolTip();
    ShowAt(On(m_dialog, IDC_SCAN));
    EXPECT_EQ(m_pTip, CPPToolTip::GetActiveTooltip());
    Move(m_second, On(m_second, IDC_SCAN));
    Tick(pSecondTip, TIP_TIMER_SHOW, 500);
    EXPECT_EQ(2, pSecondTip->GetState());
    EXPECT_EQ(pSecondTip, CPPToolTip::GetActiveTooltip());
    EXPECT_EQ(0, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());
    // A tip that hides while another shows leaves that one active.
    m_pTip->HideNow();
    EXPECT_EQ(pSecondTip, CPPToolTip::GetActiveTooltip());
}

TEST_F(PPToolTipTest, FadingMovesTheTransparencyInFifthsByTheClock)
{
    m_pTip->SetDelayTime(TIP_TIME_FADE_IN, 100);
    m_pTip->SetDelayTime(TIP_TIME_FADE_OUT, 50);
    Move(m_dialog, On(m_dialog, IDC_SCAN));
    Tick(m_pTip, TIP_TIMER_SHOW, 500);
    EXPECT_EQ(1, m_pTip->GetState());
    EXPECT_EQ(100, m_pTip->GetTransparency());
    EXPECT_EQ(nullptr, CPPToolTip::GetActiveTooltip());
    Tick(m_pTip, TIP_TIMER_FADE_IN, 99);
    EXPECT_EQ(100, m_pTip->GetTransparency());
    for (const int nExpected : {80, 60, 40, 20})
    {
        Tick(m_pTip, TIP_TIMER_FADE_IN, nExpected == 80 ? 1 : 100);
        EXPECT_EQ(nExpected, m_pTip->GetTransparency());
        EXPECT_EQ(1, m_pTip->GetState());
    }
    Tick(m_pTip, TIP_TIMER_FADE_IN, 100);
    EXPECT_EQ(0, m_pTip->GetTransparency());
    EXPECT_EQ(2, m_pTip->GetState());
    EXPECT_EQ(m_pTip, CPPToolTip::GetActiveTooltip());

    Tick(m_pTip, TIP_TIMER_HIDE, DISPLAY_MS);
    EXPECT_EQ(3, m_pTip->GetState());
    for (const int nExpected : {20, 40, 60, 80})
    {
        Tick(m_pTip, TIP_TIMER_FADE_OUT, 50);
        EXPECT_EQ(nExpected, m_pTip->GetTransparency());
        EXPECT_TRUE(m_pTip->IsWindowVisible());
    }
    Tick(m_pTip, TIP_TIMER_FADE_OUT, 50);
    EXPECT_EQ(0, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());
}

TEST_F(PPToolTipTest, TheTipDrawsWithAlphaItsShapeShadowAndTransparency)
{
    ShowAt(On(m_dialog, IDC_SCAN));
    const QImage image = GetWindowImage(m_pTip->GetWidget())->ImageForReading();
    const int cx = image.width() - 6;
    const int cy = image.height() - 6;
    // The rounded corner lets through what lies beneath; the body is the effect's pale yellow.
    EXPECT_EQ(0, qAlpha(image.pixel(0, 0)));
    const QRgb body = image.pixel(cx - 6, 20);
    EXPECT_EQ(255, qAlpha(body));
    EXPECT_GT(qRed(body), 230);
    EXPECT_GT(qGreen(body), 230);
    // The shadow beyond the body's right edge: translucent black.
    const QRgb shadow = image.pixel(cx + 2, cy / 2);
    EXPECT_GT(qAlpha(shadow), 10);
    EXPECT_LT(qAlpha(shadow), 200);
    EXPECT_LT(qRed(qUnpremultiply(shadow)), 10);
    // The text is dark on the light body.
    bool bInk = false;
    for (int y = 12; y < cy - 28; ++y)
        for (int x = 12; x < cx - 12; ++x)
            bInk = bInk || qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(bInk);

    // A tool with its own transparency shows half see-through, its shadow showing through it.
    ToolTipRecord record = InitToolRecord();
    record.nIDTool = IDC_RETRACT;
    record.strText = "Retract the tip";
    record.nDisplayTime = DISPLAY_MS;
    record.nMask = TIP_MASK_TRANSPARENCY;
    record.nTransparency = 50;
    m_pTip->AddToolRecord(m_dialog.GetDlgItem(IDC_RETRACT), record);
    Move(m_dialog, On(m_dialog, IDC_SPARE));
    ShowAt(On(m_dialog, IDC_RETRACT));
    const QImage faded = GetWindowImage(m_pTip->GetWidget())->ImageForReading();
    const int nAlpha = qAlpha(faded.pixel(faded.width() - 6 - 6, 20));
    EXPECT_GE(nAlpha, 127);
    EXPECT_LT(nAlpha, 192);
}

TEST_F(PPToolTipTest, ALinkInTheTipSendsItsTextToTheOwnerAndAClickElsewhereHides)
{
    m_dialog.AddToolTip(IDC_RETRACT, "<a msg=\"retract-details\">How the tip is retracted</a>");
    ShowAt(On(m_dialog, IDC_RETRACT));
    const CRect rect = WindowRect(m_pTip);
    // The text lies 12 pixels inside the body, above the anchor and the shadow.
    const POINT ptLink = {rect.left + 12 + (rect.Width() - 30) / 2, rect.top + 12 + (rect.Height() - 46) / 2};
    SetCursorPos(ptLink.x, ptLink.y);
    Relay(m_dialog, WM_LBUTTONDOWN, ptLink);
    // The same click relayed once more (by the application, by the tip) counts once.
    Relay(m_dialog, WM_LBUTTONDOWN, ptLink);
    EXPECT_EQ((std::vector<std::string>{"retract-details"}), m_dialog.m_arrLinks);
    EXPECT_EQ(2, m_pTip->GetState());
    g_ullNow += 1;
    Relay(m_dialog, WM_LBUTTONDOWN, {rect.left + 2, rect.bottom - 2});
    EXPECT_EQ(0, m_pTip->GetState());
}

TEST_F(PPToolTipTest, AToolGoneBeforeItsTipShowsHidesTheTipAndBrokenHtmlStillShows)
{
    m_dialog.AddToolTip(IDC_RETRACT, "<blink>Retract<icon idres=nonsense><table><td>now<font color=");
    Move(m_dialog, On(m_dialog, IDC_RETRACT));
    m_dialog.GetDlgItem(IDC_RETRACT)->DestroyWindow();
    Tick(m_pTip, TIP_TIMER_SHOW, 500);
    EXPECT_NE(2, m_pTip->GetState());
    EXPECT_FALSE(m_pTip->IsWindowVisible());

    m_dialog.AddToolTip(IDC_SPARE, "<blink>Retract<icon idres=nonsense><table><td>now<font color=");
    ShowAt(On(m_dialog, IDC_SPARE));
    EXPECT_TRUE(m_pTip->IsWindowVisible());
    EXPECT_GT(WindowRect(m_pTip).Width(), 30);
}
