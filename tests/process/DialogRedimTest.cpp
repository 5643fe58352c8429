#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/MessagePump.h"
#include "process/DialogRedim.h"
#include "resources/Resource.h"

using DialogRedimTest = GuiTest;

TEST_F(DialogRedimTest, TheOtherSideFollowsTheAspectRatioOfTheMode)
{
    // 256 rows x 128 columns over 100 nm x 400 nm.
    CDialogRedim dialog(CMeasure(100.0, "nm"), CMeasure(400.0, "nm"), nullptr, 256, 128);
    ASSERT_TRUE(dialog.Create(IDD_DIALOG_REDIM));
    EXPECT_TRUE(dialog.GetDlgItem(IDC_RADIO_REDIM_BY_AMPLITUDE)->IsWindowEnabled());
    struct Case_t
    {
        int mode;
        int newColumns;
        int rows, columns;
    };
    const Case_t cases[] = {{CDialogRedim::MODE_BY_POINTS, 64, 128, 64},
                            {CDialogRedim::MODE_BY_AMPLITUDE, 64, 256, 64},
                            {CDialogRedim::MODE_DISABLED, 64, 256, 64},
                            {CDialogRedim::MODE_BY_POINTS, 0, 256, 128}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.mode);
        dialog.m_iMode = test.mode;
        dialog.m_iNewRows = 256;
        dialog.m_iNewColumns = test.newColumns;
        dialog.KeepAspect(true);
        EXPECT_EQ(dialog.m_iNewRows, test.rows);
        EXPECT_EQ(dialog.m_iNewColumns, test.columns);
    }
    // A change of rows moves the columns.
    dialog.m_iMode = CDialogRedim::MODE_BY_POINTS;
    dialog.m_iNewRows = 100;
    dialog.KeepAspect(false);
    EXPECT_EQ(dialog.m_iNewColumns, 50);
    dialog.DestroyWindow();

    // Amplitudes that do not convert leave no ratio by amplitude.
    CDialogRedim volts(CMeasure(100.0, "nm"), CMeasure(1.0, "V"), nullptr, 16, 16);
    ASSERT_TRUE(volts.Create(IDD_DIALOG_REDIM));
    EXPECT_FALSE(volts.GetDlgItem(IDC_RADIO_REDIM_BY_AMPLITUDE)->IsWindowEnabled());
    volts.DestroyWindow();
}

// Tab out of the last size field goes to the first mode button, whatever mode is checked: that is
// no choice of that mode, so the typed size keeps the mode the user checked.
TEST_F(DialogRedimTest, TabbingOntoTheModeButtonsKeepsTheCheckedMode)
{
    CDialogRedim dialog(CMeasure(100.0, "nm"), CMeasure(50.0, "nm"), nullptr, 64, 128);
    ASSERT_TRUE(dialog.Create(IDD_DIALOG_REDIM));
    dialog.ShowWindow(SW_SHOW);
    dialog.CheckDlgButton(IDC_RADIO_REDIM_BY_POINTS, BST_UNCHECKED);
    dialog.CheckDlgButton(IDC_RADIO_REDIM_DISABLED, BST_CHECKED);
    auto* pRows = dynamic_cast<CNumericEdit*>(dialog.GetDlgItem(IDC_NEW_ROWS));
    ASSERT_NE(pRows, nullptr);
    pRows->SetValue(8193);
    CWnd* pFirstMode = dialog.GetDlgItem(IDC_RADIO_REDIM_BY_POINTS);
    pFirstMode->SetFocus();
    PumpPendingMessages();
    ASSERT_EQ(CWnd::GetFocus(), pFirstMode);
    dialog.SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pRows));
    EXPECT_EQ(dialog.m_iMode, CDialogRedim::MODE_DISABLED);
    EXPECT_EQ(dialog.m_iNewRows, 8193);
    EXPECT_EQ(dialog.m_iNewColumns, 128);
    dialog.DestroyWindow();
}
