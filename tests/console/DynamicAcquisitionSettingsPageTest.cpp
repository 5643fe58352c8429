#include <gtest/gtest.h>

#include <functional>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/DynamicAcquisitionSettingsPage.h"
#include "controls/NumericColorEdit.h"
#include "controls/PropertySheetResizing.h"
#include "modes/LockInTestFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

// The page alone in a sheet over the acquisition settings of the shipped defaults; the modal sheet
// is handed to the test's step and then closed.
class DynamicAcquisitionSettingsPageTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pSettings = std::make_unique<CAcquisitionSettings>();
        SetAcquisitionSettings(m_pSettings.get());
        m_unit.SetLockInPresent(0, true);
        m_unit.SetLockInPresent(1, true);
        SetDialogTestHook(
            [this](CDialog* pSheet)
            {
                if (m_step)
                    m_step(m_page);
                pSheet->EndDialog(IDCANCEL);
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetAcquisitionSettings(nullptr);
        m_pSettings.reset();
        LockInTest::TearDown();
    }
    void Run(std::function<void(CDynamicAcquisitionSettingsPage&)> step)
    {
        m_step = std::move(step);
        CPropertySheetResizing sheet("Acquisition settings");
        sheet.AddPage(&m_page);
        sheet.DoModal();
    }
    static bool Visible(CWnd& page, UINT nID)
    {
        return page.GetDlgItem(static_cast<int>(nID))->IsWindowVisible();
    }
    static bool Enabled(CWnd& page, UINT nID)
    {
        return page.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled();
    }
    static void Click(CWnd& page, UINT nID)
    {
        page.CheckDlgButton(static_cast<int>(nID), BST_CHECKED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(nID))->m_hWnd));
    }

    std::unique_ptr<CAcquisitionSettings> m_pSettings;
    CDynamicAcquisitionSettingsPage m_page;
    std::function<void(CDynamicAcquisitionSettingsPage&)> m_step;
};

TEST_F(DynamicAcquisitionSettingsPageTest, TheSecondGroupShowsOnlyWithTheSecondUnit)
{
    constexpr UINT SECOND_GROUP[] = {IDC_STATIC_BOARD_SETTINGS_2, IDC_RADIO_SECURE2,  IDC_RADIO_SEPARE2,
                                     IDC_RADIO_NOTHING2,          IDC_EDIT_DISTANCE2, IDC_SCROLL_DISTANCE2};
    for (const bool bSecondPresent : {true, false})
    {
        m_unit.SetLockInPresent(1, bSecondPresent);
        bool bRan = false;
        Run(
            [&](CDynamicAcquisitionSettingsPage& page)
            {
                bRan = true;
                EXPECT_TRUE(Visible(page, IDC_RADIO_SECURE));
                EXPECT_TRUE(Visible(page, IDC_EDIT_DISTANCE));
                for (const UINT nID : SECOND_GROUP)
                    EXPECT_EQ(Visible(page, nID), bSecondPresent) << nID;
            });
        EXPECT_TRUE(bRan);
    }
}

TEST_F(DynamicAcquisitionSettingsPageTest, ChoicesAndDistancesReachTheSettingsAtOnce)
{
    m_pSettings->m_iDynamicTuningTipAction[0] = 1;
    m_pSettings->m_iDynamicTuningTipAction[1] = 2;
    m_pSettings->m_lfDynamicTuningSeparation[0] = 12.5;
    m_pSettings->m_lfDynamicTuningSeparation[1] = 3.0;
    Run(
        [&](CDynamicAcquisitionSettingsPage& page)
        {
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_RADIO_SEPARE), BST_CHECKED);
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_RADIO_NOTHING2), BST_CHECKED);
            EXPECT_DOUBLE_EQ(page.GetDistanceEdit(0)->GetValue(), 12.5);
            EXPECT_DOUBLE_EQ(page.GetDistanceEdit(1)->GetValue(), 3.0);
            // Only a unit that separates the tip can change its distance.
            EXPECT_TRUE(Enabled(page, IDC_EDIT_DISTANCE));
            EXPECT_TRUE(Enabled(page, IDC_SCROLL_DISTANCE));
            EXPECT_FALSE(Enabled(page, IDC_EDIT_DISTANCE2));
            EXPECT_FALSE(Enabled(page, IDC_SCROLL_DISTANCE2));

            Click(page, IDC_RADIO_SEPARE2);
            EXPECT_EQ(m_pSettings->m_iDynamicTuningTipAction[1], 1);
            EXPECT_TRUE(Enabled(page, IDC_EDIT_DISTANCE2));
            Click(page, IDC_RADIO_SECURE);
            EXPECT_EQ(m_pSettings->m_iDynamicTuningTipAction[0], 0);
            EXPECT_FALSE(Enabled(page, IDC_EDIT_DISTANCE));

            // Each text typed is stored as it stands.
            CWnd* pEdit = page.GetDlgItem(IDC_EDIT_DISTANCE2);
            pEdit->SetWindowText("7");
            EXPECT_DOUBLE_EQ(m_pSettings->m_lfDynamicTuningSeparation[1], 7.0);
            pEdit->SetWindowText("7.25");
            EXPECT_DOUBLE_EQ(m_pSettings->m_lfDynamicTuningSeparation[1], 7.25);
            EXPECT_DOUBLE_EQ(m_pSettings->m_lfDynamicTuningSeparation[0], 12.5) << "the other unit's kept";

            // A step of the second scroll bar moves and stores the second distance only.
            page.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                             reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_SCROLL_DISTANCE2)->m_hWnd));
            PumpPendingMessages();
            EXPECT_GT(m_pSettings->m_lfDynamicTuningSeparation[1], 7.25);
            EXPECT_DOUBLE_EQ(m_pSettings->m_lfDynamicTuningSeparation[1],
                             page.GetDistanceEdit(1)->GetValue());
            EXPECT_DOUBLE_EQ(m_pSettings->m_lfDynamicTuningSeparation[0], 12.5);
        });
}
