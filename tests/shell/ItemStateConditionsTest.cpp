#include <gtest/gtest.h>

#include <vector>

#include "common/ZoltAppTest.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "shell/ItemStateConditions.h"
#include "shell/StateInterface.h"
#include "shell/SystemCondition.h"
#include "shell/ToolTipInterface.h"
#include "shell/ZoltDialog.h"

namespace
{
constexpr int COND_SCANNING = 210;
constexpr int COND_CONNECTED = 211;
constexpr int COND_LASER_ON = 212;
constexpr UINT IDD_PANEL = 0x7D41;
constexpr UINT IDC_START = 0x7D42;
constexpr UINT IDC_LABEL = 0x7D43;
constexpr UINT IDC_ABSENT = 0x7D44;
constexpr UINT IDC_PAGE = 0x7D45;

// What an update made of one item.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_iEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_iChecked = nCheck; }
    void SetText(const char* lpszText) override { m_strText = lpszText; }
    int m_iEnabled = -1;
    int m_iChecked = -1;
    CString m_strText = "<untouched>";
};

// A window's conditions with an item text of its own for one item.
class CNamedStates : public CStateInterface
{
public:
    BOOL GetItemText(UINT nID, CString& strText) override
    {
        if (nID != IDC_LABEL)
            return FALSE;
        strText = "Stop";
        return TRUE;
    }
};

// Three conditions of the table, two holding, as the subsystems that know them register them.
class ItemStateConditionsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(CSystemCondition::Register(
            COND_SCANNING, [this] { return m_bScanning; }, "Acquisition must be started."));
        ASSERT_TRUE(CSystemCondition::Register(
            COND_CONNECTED, [] { return TRUE; }, "A board is connected."));
        ASSERT_TRUE(CSystemCondition::Register(
            COND_LASER_ON, [] { return TRUE; }, "The laser is on."));
    }
    void TearDown() override
    {
        for (const int nID : {COND_SCANNING, COND_CONNECTED, COND_LASER_ON})
            CSystemCondition::Register(nID, {}, "");
        ZoltAppTest::TearDown();
    }

    BOOL m_bScanning = FALSE;
};

// A panel with a button, a static text and a child window standing in for a tab page.
class CPanel : public CZoltDialog
{
public:
    CPanel() : CZoltDialog(IDD_PANEL)
    {
        SetTemplateSize(300, 200);
        AddItem("Button", "Start", 0, {10, 10, 90, 30}, IDC_START);
        AddItem("Static", "Gain", 0, {10, 40, 90, 60}, IDC_LABEL);
    }
};
} // namespace

TEST_F(ItemStateConditionsTest, TheListsOfAnItemHoldOnlyWhenEveryConditionDoes)
{
    CItemStateConditions conditions;
    // No enable condition: enabled; no check condition: never checked.
    EXPECT_TRUE(conditions.AreEnableConditionsMet());
    EXPECT_FALSE(conditions.AreCheckConditionsMet());

    conditions.AddEnableCondition(CSystemCondition(COND_CONNECTED));
    conditions.AddCheckCondition(CSystemCondition(COND_LASER_ON));
    EXPECT_TRUE(conditions.AreEnableConditionsMet());
    EXPECT_TRUE(conditions.AreCheckConditionsMet());
    conditions.AddEnableCondition(CSystemCondition(COND_SCANNING));
    conditions.AddCheckCondition(CSystemCondition(COND_SCANNING));
    EXPECT_FALSE(conditions.AreEnableConditionsMet());
    EXPECT_FALSE(conditions.AreCheckConditionsMet());
    // Evaluated anew at every question.
    m_bScanning = TRUE;
    EXPECT_TRUE(conditions.AreEnableConditionsMet());
    EXPECT_TRUE(conditions.AreCheckConditionsMet());

    conditions.ClearEnableConditions();
    conditions.ClearCheckConditions();
    EXPECT_TRUE(conditions.AreEnableConditionsMet());
    EXPECT_FALSE(conditions.AreCheckConditionsMet());
    // A condition nobody registered never holds.
    conditions.AddEnableCondition(CSystemCondition(0));
    EXPECT_FALSE(conditions.AreEnableConditionsMet());
}

TEST_F(ItemStateConditionsTest, ASecondDeclarationReplacesOneListAndKeepsTheOther)
{
    CStateInterface states;
    states.AddEnableConditions(IDC_START, COND_SCANNING, COND_CONNECTED);
    states.AddCheckConditions(IDC_START, COND_LASER_ON);
    states.AddEnableConditions(IDC_START, COND_CONNECTED);
    const CItemStateConditions* pConditions = states.GetConditions(IDC_START);
    ASSERT_NE(pConditions, nullptr);
    ASSERT_EQ(pConditions->m_arrEnableConditions.size(), 1u);
    EXPECT_EQ(pConditions->m_arrEnableConditions[0].GetID(), COND_CONNECTED);
    ASSERT_EQ(pConditions->m_arrCheckConditions.size(), 1u);
    EXPECT_EQ(pConditions->m_arrCheckConditions[0].GetID(), COND_LASER_ON);

    // -1 is "none" wherever it stands; the others keep their order.
    states.AddCheckConditions(IDC_START, -1, COND_SCANNING, -1, COND_CONNECTED);
    ASSERT_EQ(pConditions->m_arrCheckConditions.size(), 2u);
    EXPECT_EQ(pConditions->m_arrCheckConditions[0].GetID(), COND_SCANNING);
    EXPECT_EQ(pConditions->m_arrCheckConditions[1].GetID(), COND_CONNECTED);
    EXPECT_EQ(pConditions->m_arrEnableConditions.size(), 1u);

    EXPECT_TRUE(states.HasConditions(IDC_START));
    EXPECT_FALSE(states.HasConditions(IDC_ABSENT));
    EXPECT_EQ(states.GetConditions(IDC_ABSENT), nullptr);
    EXPECT_FALSE(states.IsItemEnabledByConditions(IDC_ABSENT));
    EXPECT_FALSE(states.IsItemCheckedByConditions(IDC_ABSENT));
}

TEST_F(ItemStateConditionsTest, AnUpdateEnablesAndChecksFromTheConditionsAndLetsUnknownItemsRouteOn)
{
    CNamedStates states;
    states.AddEnableConditions(IDC_START, COND_SCANNING);
    states.AddCheckConditions(IDC_START, COND_CONNECTED, COND_LASER_ON);
    // An entry without enable conditions is enabled, and without check conditions unchecked.
    states.AddCheckConditions(IDC_LABEL);

    const struct
    {
        UINT nID;
        BOOL bScanning;
        BOOL bAnswer;
        int iEnabled;
        int iChecked;
        const char* pszText;
        BOOL bRouting;
    } cases[] = {
        {IDC_START, FALSE, FALSE, 0, 1, "<untouched>", FALSE},
        {IDC_START, TRUE, TRUE, 1, 1, "<untouched>", FALSE},
        {IDC_LABEL, FALSE, TRUE, 1, 0, "Stop", FALSE},
        {IDC_ABSENT, TRUE, FALSE, -1, -1, "<untouched>", TRUE},
    };
    for (const auto& testCase : cases)
    {
        m_bScanning = testCase.bScanning;
        CRecordingCmdUI update(testCase.nID);
        EXPECT_EQ(states.OnUpdateItem(&update), testCase.bAnswer) << testCase.nID;
        EXPECT_EQ(update.m_iEnabled, testCase.iEnabled) << testCase.nID;
        EXPECT_EQ(update.m_iChecked, testCase.iChecked) << testCase.nID;
        EXPECT_EQ(update.m_strText, testCase.pszText) << testCase.nID;
        EXPECT_EQ(update.m_bContinueRouting, testCase.bRouting) << testCase.nID;
    }
}

TEST_F(ItemStateConditionsTest, TheConditionsTextMarksEachConditionAndIsEmptyWithoutEnableConditions)
{
    CToolTipInterface tip(nullptr);
    const CString strHeader =
        "<br><br><hr color=#000000><br><br>To use this feature, these conditions must be "
        "met:<br><br>";
    EXPECT_EQ(tip.GetConditionsHeader(), strHeader);
    EXPECT_EQ(tip.FormatConditionLine("A board is connected.", TRUE),
              "<icon idres=812 width=14 height=14> A board is connected.<br>");
    EXPECT_EQ(tip.FormatConditionLine("Acquisition must be started.", FALSE),
              "<icon idres=813 width=14 height=14> <i>Acquisition must be started.</i><br>");

    CStateInterface states;
    states.AddEnableConditions(IDC_START, COND_CONNECTED, COND_SCANNING);
    states.AddCheckConditions(IDC_LABEL, COND_LASER_ON);
    EXPECT_EQ(states.GetConditionsText(&tip, IDC_START),
              strHeader + tip.FormatConditionLine("A board is connected.", TRUE) +
                  tip.FormatConditionLine("Acquisition must be started.", FALSE));
    // Check conditions alone give the tooltip no conditions section.
    EXPECT_EQ(states.GetConditionsText(&tip, IDC_LABEL), "");
    EXPECT_EQ(states.GetConditionsText(&tip, IDC_ABSENT), "");
    EXPECT_EQ(states.GetConditionsText(nullptr, IDC_START), "");
    EXPECT_EQ(states.GetConditions(IDC_START)->GetConditionsText(nullptr), "");
}

TEST_F(ItemStateConditionsTest, ATipMakesAStaticReportTheMouseAndLeavesAButtonAlone)
{
    CPanel panel;
    ASSERT_TRUE(panel.Create(IDD_PANEL));
    CWnd* pButton = panel.GetDlgItem(IDC_START);
    CWnd* pLabel = panel.GetDlgItem(IDC_LABEL);
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(pLabel, nullptr);
    const DWORD dwButtonStyle = pButton->GetStyle();
    EXPECT_FALSE(pLabel->GetStyle() & SS_NOTIFY);
    panel.AddToolTip(IDC_START, "Start the scan");
    panel.AddToolTip(IDC_LABEL, "The gain");
    EXPECT_EQ(pButton->GetStyle(), dwButtonStyle);
    EXPECT_TRUE(pLabel->GetStyle() & SS_NOTIFY);

    // An id without a control is the window itself; an update of it changes nothing of the others.
    EXPECT_EQ(panel.GetToolWindow(IDC_ABSENT), &panel);
    panel.UpdateToolTip(IDC_START, "Start the scan now");

    // The window itself for id 0, FALSE for an id without a control.
    EXPECT_TRUE(panel.IsItemEnabled(panel.m_hWnd, 0, 0));
    EXPECT_TRUE(panel.IsItemEnabled(panel.m_hWnd, 0, IDC_START));
    pButton->EnableWindow(FALSE);
    EXPECT_FALSE(panel.IsItemEnabled(panel.m_hWnd, 0, IDC_START));
    EXPECT_FALSE(panel.IsItemEnabled(panel.m_hWnd, 0, IDC_ABSENT));
    panel.EnableWindow(FALSE);
    EXPECT_FALSE(panel.IsItemEnabled(panel.m_hWnd, 0, 0));
    EXPECT_EQ(panel.GetToolTipHeader(IDC_START), "");
    EXPECT_TRUE(panel.CanShowToolTip(IDC_START));
    panel.DestroyWindow();

    // Without an owner there is no window to find and nothing to update.
    CToolTipInterface ownerless(nullptr);
    EXPECT_EQ(ownerless.GetToolWindow(IDC_START), nullptr);
    ownerless.UpdateToolTip(IDC_START, "nothing");
    ownerless.AddToolTip(IDC_START, "nothing");
    EXPECT_FALSE(ownerless.IsToolTipVisible());
}

TEST_F(ItemStateConditionsTest, AClickOnATabPageReachesTheWindowThatHoldsTheTabsAtTheSameScreenPoint)
{
    // The holder records the clicks it is sent; the page stands in a child of it, as a tab
    // control's page does.
    class CHolder : public CDialog
    {
    public:
        CHolder() : CDialog(IDD_PANEL) {}
        std::vector<std::pair<UINT, CPoint>> m_arrClicks;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
                m_arrClicks.push_back({message, CPoint(static_cast<short>(LOWORD(lParam)),
                                                       static_cast<short>(HIWORD(lParam)))});
            return CDialog::WindowProc(message, wParam, lParam);
        }
    };
    CHolder holder;
    holder.SetTemplateSize(400, 300);
    ASSERT_TRUE(holder.Create(IDD_PANEL));
    holder.ShowWindow(SW_SHOW);
    CWnd tabs;
    ASSERT_TRUE(
        tabs.Create(nullptr, "tabs", WS_CHILD | WS_VISIBLE, CRect(50, 40, 350, 260), &holder, IDC_PAGE));
    CPanel page;
    page.SetTemplateStyle(WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(page.Create(IDD_PANEL, &tabs));
    page.MoveWindow(10, 20, 200, 150);
    PumpPendingMessages();

    // Not yet a page: nothing is passed on.
    page.RelayLButtonDown(0, CPoint(5, 6));
    EXPECT_TRUE(holder.m_arrClicks.empty());

    page.SetTabPage(true);
    page.RelayLButtonDown(MK_LBUTTON, CPoint(5, 6));
    page.RelayLButtonDblClk(MK_LBUTTON, CPoint(7, 8));
    CPoint ptExpected(5, 6);
    page.ClientToScreen(&ptExpected);
    holder.ScreenToClient(&ptExpected);
    ASSERT_EQ(holder.m_arrClicks.size(), 2u);
    EXPECT_EQ(holder.m_arrClicks[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(holder.m_arrClicks[0].second, ptExpected);
    EXPECT_EQ(holder.m_arrClicks[1].first, static_cast<UINT>(WM_LBUTTONDBLCLK));
    page.DestroyWindow();
    tabs.DestroyWindow();
    holder.DestroyWindow();
    PumpPendingMessages();
}
