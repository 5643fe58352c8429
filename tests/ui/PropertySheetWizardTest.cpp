#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

namespace
{
// A page whose answers to the sheet are set by the test.
class CScriptedPage : public CPropertyPage
{
public:
    explicit CScriptedPage(UINT nID) : CPropertyPage(nID) { SetTemplateSize(200, 120); }

    BOOL OnSetActive() override
    {
        ++m_iActivations;
        return m_bAccept;
    }
    LRESULT OnWizardBack() override { return m_lBack; }
    LRESULT OnWizardNext() override { return m_lNext; }
    BOOL OnWizardFinish() override { return m_bFinish; }
    BOOL OnQueryCancel() override { return m_bCancel; }

    BOOL m_bAccept = TRUE;
    LRESULT m_lBack = 0;
    LRESULT m_lNext = 0;
    BOOL m_bFinish = TRUE;
    BOOL m_bCancel = TRUE;
    int m_iActivations = 0;
};

class PropertySheetWizardTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (CScriptedPage* pPage : {&m_first, &m_second, &m_third, &m_fourth})
            m_sheet.AddPage(pPage);
        m_sheet.SetWizardMode();
    }
    void TearDown() override
    {
        if (m_sheet.GetSafeHwnd())
            m_sheet.DestroyWindow();
        GuiTest::TearDown();
    }
    void Click(UINT nID) { m_sheet.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    bool Visible(UINT nID) { return m_sheet.GetDlgItem(nID) && m_sheet.GetDlgItem(nID)->IsWindowVisible(); }
    bool Enabled(UINT nID) { return m_sheet.GetDlgItem(nID) && m_sheet.GetDlgItem(nID)->IsWindowEnabled(); }

    CScriptedPage m_first{0x7C01};
    CScriptedPage m_second{0x7C02};
    CScriptedPage m_third{0x7C03};
    CScriptedPage m_fourth{0x7C04};
    CPropertySheet m_sheet{"Wizard"};
};
} // namespace

TEST_F(PropertySheetWizardTest, BackAndNextFollowThePagesAnswersAndPassOverARefusingPage)
{
    ASSERT_TRUE(m_sheet.Create());
    m_sheet.ShowWindow(SW_SHOW);
    EXPECT_FALSE(m_sheet.GetTabControl()->IsWindowVisible());
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    // A refusing page is passed over in the direction of travel, both ways.
    m_second.m_bAccept = FALSE;
    Click(ID_WIZNEXT);
    EXPECT_EQ(2, m_sheet.GetActiveIndex());
    EXPECT_EQ(1, m_second.m_iActivations);
    Click(ID_WIZBACK);
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    // -1 stays; a template id jumps to that page.
    m_first.m_lNext = -1;
    Click(ID_WIZNEXT);
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    m_first.m_lNext = 0x7C04;
    Click(ID_WIZNEXT);
    EXPECT_EQ(3, m_sheet.GetActiveIndex());
    EXPECT_TRUE(m_fourth.IsWindowVisible());
    EXPECT_FALSE(m_first.IsWindowVisible());
    // Next beyond the last page goes nowhere.
    Click(ID_WIZNEXT);
    EXPECT_EQ(3, m_sheet.GetActiveIndex());
}

TEST_F(PropertySheetWizardTest, TheButtonFlagsEnableBackNextAndFinish)
{
    struct Row
    {
        DWORD dwFlags;
        bool bHasFinish;
        bool bBack, bNext, bNextShown, bFinishShown, bFinish;
    };
    const Row rows[] = {
        {PSWIZB_BACK | PSWIZB_NEXT, false, true, true, true, false, false},
        {PSWIZB_BACK | PSWIZB_FINISH, false, true, false, false, true, true},
        {PSWIZB_DISABLEDFINISH, false, false, false, false, true, false},
        {PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH, true, true, true, true, true, true},
        {PSWIZB_NEXT | PSWIZB_DISABLEDFINISH, true, false, true, true, true, false},
    };
    for (const Row& row : rows)
    {
        if (m_sheet.GetSafeHwnd())
            m_sheet.DestroyWindow();
        m_sheet.m_psh.dwFlags = PSH_WIZARD | (row.bHasFinish ? PSH_WIZARDHASFINISH : 0);
        ASSERT_TRUE(m_sheet.Create());
        m_sheet.ShowWindow(SW_SHOW);
        // Posted, as a page sends them.
        m_sheet.SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(row.dwFlags));
        SCOPED_TRACE(row.dwFlags);
        EXPECT_EQ(row.bBack, Enabled(ID_WIZBACK));
        EXPECT_EQ(row.bNext, Enabled(ID_WIZNEXT));
        EXPECT_EQ(row.bNextShown, Visible(ID_WIZNEXT));
        EXPECT_EQ(row.bFinishShown, Visible(ID_WIZFINISH));
        EXPECT_EQ(row.bFinish, Enabled(ID_WIZFINISH));
    }
    // A disabled Next is not pressed by a command either.
    m_sheet.SetWizardButtons(PSWIZB_BACK);
    Click(ID_WIZNEXT);
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    m_sheet.SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>("Image"));
    CString strText;
    m_sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(strText);
    EXPECT_EQ(CString("Image"), strText);
    EXPECT_TRUE(Visible(ID_WIZFINISH));
}

TEST_F(PropertySheetWizardTest, FinishAndCancelAskTheActivePageBeforeTheSheetEnds)
{
    std::vector<INT_PTR> arrResults;
    int iRound = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pSheet = static_cast<CPropertySheet*>(pDialog);
            // A refusing page keeps the sheet; then it lets it go.
            if (iRound == 0)
            {
                m_first.m_bFinish = FALSE;
                pSheet->PressButton(PSBTN_FINISH);
                EXPECT_TRUE(pSheet->IsModal());
                m_first.m_bFinish = TRUE;
                pSheet->PressButton(PSBTN_FINISH);
            }
            else
            {
                m_first.m_bCancel = FALSE;
                pSheet->PressButton(PSBTN_CANCEL);
                EXPECT_TRUE(pSheet->IsModal());
                m_first.m_bCancel = TRUE;
                pSheet->PressButton(PSBTN_CANCEL);
            }
        });
    arrResults.push_back(m_sheet.DoModal());
    iRound = 1;
    arrResults.push_back(m_sheet.DoModal());
    SetDialogTestHook({});
    EXPECT_EQ((std::vector<INT_PTR>{ID_WIZFINISH, IDCANCEL}), arrResults);
}

TEST_F(PropertySheetWizardTest, ARemovedPageLeavesTheSheetAndTheActivePageMovesOn)
{
    ASSERT_TRUE(m_sheet.Create());
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    m_sheet.RemovePage(&m_second);
    EXPECT_EQ(3, m_sheet.GetPageCount());
    EXPECT_EQ(-1, m_sheet.GetPageIndex(&m_second));
    EXPECT_FALSE(m_second.IsWindowVisible());
    EXPECT_EQ(&m_third, m_sheet.GetActivePage());
    m_sheet.RemovePage(&m_first);
    EXPECT_EQ(&m_third, m_sheet.GetActivePage());
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
}
