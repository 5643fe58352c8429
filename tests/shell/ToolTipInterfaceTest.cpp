#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "common/GuiTest.h"
#include "common/ZoltAppTest.h"
#include "controls/PPToolTip.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/WindowImage.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltDialog.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr UINT IDC_APPROACH = 0x7B21;
constexpr UINT IDC_RETRACT = 0x7B22;
constexpr UINT IDC_FREE = 0x7B23;
constexpr int COND_CONNECTED = 220;
constexpr int COND_TIP_MOUNTED = 221;
constexpr UINT ID_ZOOM_IN = 0x7B31;
constexpr UINT ID_ZOOM_OUT = 0x7B32;
constexpr UINT ID_ZOOM_FIT = 0x7B33;
constexpr UINT BAR_ID = 0xE831;

ULONGLONG g_ullNow = 2000000;

ULONGLONG TestClock()
{
    return g_ullNow;
}

const CString CONDITIONS_HEADER =
    "<br><br><hr color=#000000><br><br>To use this feature, these conditions must "
    "be met:<br><br>";

class CApproachDialog : public CZoltDialog
{
public:
    explicit CApproachDialog(CWnd* pParent) : CZoltDialog(IDR_DAFRAME, pParent) {}

    BOOL m_bCanShowConditions = TRUE;

    BOOL CanShowToolTip(UINT) override { return m_bCanShowConditions; }
};

// An approach dialog whose controls wait for conditions, under an owner of its own, and the clock
// that its tip counts by.
class ToolTipInterfaceTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        SetClockHook(&TestClock);
        ASSERT_TRUE(CSystemCondition::Register(
            COND_CONNECTED, [] { return FALSE; }, "The microscope is connected"));
        ASSERT_TRUE(CSystemCondition::Register(
            COND_TIP_MOUNTED, [] { return TRUE; }, "A tip is mounted"));
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(600, 500, 700, 560),
                                     nullptr, 0));
        m_dialog.SetTemplateSize(300, 200);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Approach", 0, {20, 20, 120, 50}, IDC_APPROACH));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Retract", 0, {20, 70, 120, 100}, IDC_RETRACT));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Free", 0, {150, 120, 280, 150}, IDC_FREE));
        ASSERT_TRUE(m_dialog.Create(IDR_DAFRAME, &m_owner));
        m_dialog.AddEnableConditions(IDC_APPROACH, COND_CONNECTED, COND_TIP_MOUNTED);
        m_dialog.AddEnableConditions(IDC_RETRACT, COND_TIP_MOUNTED);
        m_dialog.AddToolTip(IDC_APPROACH, "Approach the tip");
        m_dialog.AddToolTip(IDC_RETRACT, "Retract the tip");
        m_dialog.UpdateDialogControls(&m_dialog, FALSE);
        m_dialog.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        PumpPendingMessages();
        m_pTip = m_dialog.GetToolTip();
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        m_owner.DestroyWindow();
        PumpPendingMessages();
        CSystemCondition::Register(COND_CONNECTED, {}, "");
        CSystemCondition::Register(COND_TIP_MOUNTED, {}, "");
        SetClockHook(nullptr);
        ZoltAppTest::TearDown();
    }

    // The mouse rests on the control until its tip shows.
    void RestOn(CWnd* pWnd, CToolTipInterface& owner, CPPToolTip* pTip)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        const POINT point = {rect.left + 10, rect.top + 10};
        SetCursorPos(point.x, point.y);
        MSG msg = {pWnd->m_hWnd, WM_MOUSEMOVE, 0, 0, GetTickCount(), point};
        owner.RelayEvent(&msg);
        g_ullNow += 500;
        pTip->SendMessage(WM_TIMER, TIP_TIMER_SHOW);
        PumpPendingMessages();
    }
    // Whether the tip shows a pixel of which the test holds.
    bool TipShows(const std::function<bool(QRgb)>& test) const
    {
        const QImage& image = GetWindowImage(m_pTip->GetWidget())->ImageForReading();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255 && test(image.pixel(x, y)))
                    return true;
        return false;
    }

    CWnd m_owner;
    CApproachDialog m_dialog{nullptr};
    CPPToolTip* m_pTip = nullptr;
};

// A frame that runs the two zoom commands, and no other.
class CZoomFrame : public CFrameWnd
{
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && (nID == ID_ZOOM_IN || nID == ID_ZOOM_OUT))
            return TRUE;
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};
} // namespace

TEST_F(ToolTipInterfaceTest, ADisabledControlListsItsConditionsInTheDisabledColours)
{
    CWnd* pApproach = m_dialog.GetDlgItem(IDC_APPROACH);
    ASSERT_FALSE(pApproach->IsWindowEnabled());
    RestOn(pApproach, m_dialog, m_pTip);
    ASSERT_EQ(2, m_pTip->GetState());
    const ToolTipRecord& record = m_pTip->GetDisplayedRecord();
    EXPECT_EQ("Approach the tip" + CONDITIONS_HEADER +
                  "<icon idres=813 width=14 height=14> <i>The microscope is connected</i><br>"
                  "<icon idres=812 width=14 height=14> A tip is mounted<br>",
              record.strText);
    EXPECT_EQ(RGB(255, 255, 255), record.crBegin);
    EXPECT_EQ(RGB(240, 247, 255), record.crMid);
    EXPECT_EQ(RGB(192, 192, 208), record.crEnd);
    // The icons of the condition not met and of the one met both show.
    EXPECT_TRUE(TipShows([](QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 90; }));
    EXPECT_TRUE(TipShows([](QRgb pixel) { return qGreen(pixel) > 120 && qRed(pixel) < 90; }));
}

TEST_F(ToolTipInterfaceTest, AnEnabledControlShowsItsConditionsMetInTheTipColours)
{
    CWnd* pRetract = m_dialog.GetDlgItem(IDC_RETRACT);
    ASSERT_TRUE(pRetract->IsWindowEnabled());
    RestOn(pRetract, m_dialog, m_pTip);
    const ToolTipRecord& record = m_pTip->GetDisplayedRecord();
    EXPECT_EQ("Retract the tip" + CONDITIONS_HEADER +
                  "<icon idres=812 width=14 height=14> A tip is mounted<br>",
              record.strText);
    EXPECT_EQ(RGB(255, 255, 224), record.crBegin);
    EXPECT_EQ(RGB(255, 215, 0), record.crEnd);
}

TEST_F(ToolTipInterfaceTest, AnOwnerThatKeepsTheConditionsBackShowsTheTextAlone)
{
    m_dialog.m_bCanShowConditions = FALSE;
    RestOn(m_dialog.GetDlgItem(IDC_APPROACH), m_dialog, m_pTip);
    EXPECT_EQ("Approach the tip", m_pTip->GetDisplayedRecord().strText);
    EXPECT_EQ(RGB(255, 255, 255), m_pTip->GetDisplayedRecord().crBegin);

    // The tool's text changes in place; a control without a tool gets one.
    m_dialog.UpdateToolTip(IDC_APPROACH, "Approach slowly");
    m_dialog.UpdateToolTip(IDC_FREE, "Free the motor");
    ToolTipRecord record;
    ASSERT_TRUE(m_pTip->GetTool(record, m_dialog.GetDlgItem(IDC_APPROACH), IDC_APPROACH));
    EXPECT_EQ("Approach slowly", record.strText);
    ASSERT_TRUE(m_pTip->GetTool(record, m_dialog.GetDlgItem(IDC_FREE), IDC_FREE));
    EXPECT_EQ("Free the motor", record.strText);
    m_dialog.RemoveToolTip(m_dialog.GetDlgItem(IDC_FREE));
    EXPECT_FALSE(m_pTip->HasTool(m_dialog.GetDlgItem(IDC_FREE), IDC_FREE));
}

TEST_F(ToolTipInterfaceTest, AToolbarButtonWithoutAToolShowsTheShortNameOfItsCommand)
{
    ASSERT_TRUE(RegisterStringResource(ID_ZOOM_IN, "Shows the image larger\nZoom in"));
    ASSERT_TRUE(RegisterStringResource(ID_ZOOM_OUT, "Shows the image smaller\nZoom out"));
    auto* pFrame = new CZoomFrame;
    ASSERT_TRUE(
        pFrame->Create(nullptr, "Images", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 400, 500, 600)));
    CBitmap bitmap;
    CImageList images;
    ASSERT_TRUE(bitmap.CreateBitmap(16 * 2, 16, 1, 32, nullptr));
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 0));
    images.Add(&bitmap, RGB(255, 0, 255));
    CZoltToolBar bar;
    ASSERT_TRUE(bar.CToolBar::Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, BAR_ID));
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    const UINT arrIDs[] = {ID_ZOOM_IN, ID_ZOOM_OUT};
    ASSERT_TRUE(bar.SetButtons(arrIDs, 2));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bar);
    PumpPendingMessages();
    bar.AddToolTipWindow(&bar);
    EXPECT_FALSE(bar.GetBarStyle() & CBRS_TOOLTIPS);

    CPPToolTip* pBarTip = bar.GetToolTip();
    for (const auto& [nIndex, pszText] : {std::pair<int, const char*>{1, "Zoom out"}, {0, "Zoom in"}})
    {
        CRect rect;
        bar.GetItemRect(nIndex, &rect);
        bar.ClientToScreen(&rect);
        const POINT point = {rect.left + 4, rect.top + 4};
        SetCursorPos(point.x, point.y);
        MSG msg = {bar.m_hWnd, WM_MOUSEMOVE, 0, 0, GetTickCount(), point};
        bar.RelayEvent(&msg);
        g_ullNow += 500;
        pBarTip->SendMessage(WM_TIMER, TIP_TIMER_SHOW);
        PumpPendingMessages();
        EXPECT_EQ(2, pBarTip->GetState()) << pszText;
        EXPECT_EQ(pszText, pBarTip->GetDisplayedRecord().strText);
        EXPECT_EQ(arrIDs[nIndex], pBarTip->GetDisplayedRecord().nIDTool);
    }
    // A command that no window runs says so.
    ASSERT_TRUE(RegisterStringResource(ID_ZOOM_FIT, "Fits the image to the window\nZoom to fit"));
    EXPECT_EQ(CPPToolTip::GetToolBarButtonTip(&bar, ID_ZOOM_FIT), "Zoom to fit (not available yet)");
    bar.ClearToolTipWindows();
    bar.DestroyWindow();
    pFrame->DestroyWindow();
    PumpPendingMessages();
}
