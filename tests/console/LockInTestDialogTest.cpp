#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "console/DialogLockInTest.h"
#include "foundation/ActionNames.h"
#include "modes/LockInTestFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr char TEXT_OTHER_BOARDS[] =
    "If any PLL and/or Amplitude feedback is active please turn it off and on again.";
constexpr char TEXT_SAME_DEMODULATOR[] =
    "Please, remember to use the same parameters for both boards, so that they do not behave "
    "unexpectedly.\nIf any PLL and/or Amplitude feedback is active please turn it off and on again.";
constexpr char TEXT_SAME_BOARD[] =
    "Please, remember to manually set the same\n \xB7Input (Normal force, Ext. In, etc.)\n \xB7High / Low "
    "pass filters\n \xB7"
    "Amplitude gain\n \xB7Gain In\nfor both boards, so that they do not behave unexpectedly.\nIf any PLL "
    "and/or Amplitude feedback is active please turn it off and on again.";

// A unit's three combos as the user sees them.
struct Shown_t
{
    CString strBoard;
    CString strDemodulator;
    CString strInput;
};
} // namespace

// The dialog over both DSP lock-ins of the scripted board; the modal dialog is handed to the test's
// step and then cancelled if still open, every box recorded and answered OK.
class LockInTestDialogTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
        SetDialogTestHook(
            [this](CDialog* pDialog)
            {
                if (m_step)
                    m_step(*pDialog);
                m_bOpenAfterStep = pDialog->IsWindowVisible() != FALSE;
                if (m_bOpenAfterStep)
                    pDialog->EndDialog(IDCANCEL);
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        LockInTest::TearDown();
    }

    INT_PTR Run(std::function<void(CDialog&)> step)
    {
        m_step = std::move(step);
        CDialogLockInTest dialog;
        return dialog.DoModal();
    }
    static CComboBox* Combo(CDialog& dialog, UINT nID)
    {
        return static_cast<CComboBox*>(dialog.GetDlgItem(nID));
    }
    static CString Text(CDialog& dialog, UINT nID)
    {
        CString strText;
        if (CComboBox* pCombo = Combo(dialog, nID); pCombo && pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), strText);
        return strText;
    }
    static Shown_t Shown(CDialog& dialog, int iUnit)
    {
        return iUnit == 0 ? Shown_t{Text(dialog, IDC_COMBO_LOCKIN_TEST_BOARD_1),
                                    Text(dialog, IDC_COMBO_LOCKIN_TEST_DEMOD_1),
                                    Text(dialog, IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_1)}
                          : Shown_t{Text(dialog, IDC_COMBO_LOCKIN_TEST_BOARD_2),
                                    Text(dialog, IDC_COMBO_LOCKIN_TEST_DEMOD_2),
                                    Text(dialog, IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_2)};
    }
    // Board and demodulator counted from 0, the input 1 for "2w".
    static void Choose(CDialog& dialog, int iUnit, int iBoard, int iDemodulator, int iInput)
    {
        Combo(dialog, iUnit == 0 ? IDC_COMBO_LOCKIN_TEST_BOARD_1 : IDC_COMBO_LOCKIN_TEST_BOARD_2)
            ->SetCurSel(iBoard);
        Combo(dialog, iUnit == 0 ? IDC_COMBO_LOCKIN_TEST_DEMOD_1 : IDC_COMBO_LOCKIN_TEST_DEMOD_2)
            ->SetCurSel(iDemodulator);
        Combo(dialog, iUnit == 0 ? IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_1 : IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_2)
            ->SetCurSel(iInput);
    }

    std::vector<CString> m_arrBoxes;
    std::function<void(CDialog&)> m_step;
    bool m_bOpenAfterStep = false;
};

TEST_F(LockInTestDialogTest, ItShowsEachUnitsBoardDemodulatorAndInputAndOkSwitchesBoth)
{
    Unit(0).ChangeDemodulator(4, 1);
    Board().ClearActionRecords();
    const INT_PTR iAnswer = Run(
        [](CDialog& dialog)
        {
            const Shown_t first = Shown(dialog, 0);
            EXPECT_EQ(first.strBoard, "2");
            EXPECT_EQ(first.strDemodulator, "2");
            EXPECT_EQ(first.strInput, "2w");
            const Shown_t second = Shown(dialog, 1);
            EXPECT_EQ(second.strBoard, "2");
            EXPECT_EQ(second.strDemodulator, "1");
            EXPECT_EQ(second.strInput, "w");
            ASSERT_EQ(Combo(dialog, IDC_COMBO_LOCKIN_TEST_DEMOD_2)->GetCount(), 3);
            ASSERT_EQ(Combo(dialog, IDC_COMBO_LOCKIN_TEST_BOARD_2)->GetCount(), 2);
            Choose(dialog, 0, 0, 2, 0);
            Choose(dialog, 1, 1, 1, 1);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(iAnswer, IDOK);
    EXPECT_FALSE(m_bOpenAfterStep);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{TEXT_OTHER_BOARDS});
    EXPECT_EQ(Unit(0).GetIndex(), 2);
    EXPECT_EQ(Unit(0).GetDemodulatorFlag(), 0);
    EXPECT_EQ(Unit(1).GetIndex(), 4);
    EXPECT_EQ(Unit(1).GetDemodulatorFlag(), 1);
    // The board hears the first unit, then the second: the unit, the index and the flag.
    const auto arrRecords = Board().GetActionRecords(DO_C6678_LOCKIN_CHANGE_DEMOD);
    ASSERT_EQ(arrRecords.size(), 2u);
    EXPECT_EQ(
        (std::vector<int>(arrRecords[0].arrParameters.begin(), arrRecords[0].arrParameters.begin() + 3)),
        (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(
        (std::vector<int>(arrRecords[1].arrParameters.begin(), arrRecords[1].arrParameters.begin() + 3)),
        (std::vector<int>{1, 4, 1}));
}

TEST_F(LockInTestDialogTest, TheReminderFollowsWhetherTheUnitsShareABoardOrADemodulator)
{
    struct Row_t
    {
        int iBoard1, iDemodulator1, iBoard2, iDemodulator2;
        const char* pszReminder;
    };
    const Row_t rows[] = {
        {0, 1, 0, 1, TEXT_SAME_DEMODULATOR},
        {1, 0, 1, 2, TEXT_SAME_BOARD},
        {0, 1, 1, 1, TEXT_OTHER_BOARDS},
    };
    for (const Row_t& row : rows)
    {
        m_arrBoxes.clear();
        Run(
            [&row](CDialog& dialog)
            {
                Choose(dialog, 0, row.iBoard1, row.iDemodulator1, 0);
                Choose(dialog, 1, row.iBoard2, row.iDemodulator2, 0);
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            });
        EXPECT_EQ(m_arrBoxes, std::vector<CString>{row.pszReminder}) << row.iBoard1 << row.iDemodulator1;
        EXPECT_EQ(Unit(1).GetIndex(), row.iBoard2 * 3 + row.iDemodulator2);
    }
}

TEST_F(LockInTestDialogTest, WithoutTwoDspUnitsOkRemindsAndStaysOpen)
{
    CElectronics oneUnit;
    oneUnit.AddLockIn(0, std::make_unique<CLockIn>(0));
    SetElectronics(&oneUnit);
    Board().ClearActionRecords();
    const INT_PTR iAnswer = Run(
        [](CDialog& dialog)
        {
            EXPECT_EQ(Shown(dialog, 0).strBoard, "1");
            // The missing unit's combos have their items and no choice.
            EXPECT_EQ(Combo(dialog, IDC_COMBO_LOCKIN_TEST_BOARD_2)->GetCount(), 2);
            EXPECT_EQ(Combo(dialog, IDC_COMBO_LOCKIN_TEST_BOARD_2)->GetCurSel(), -1);
            Choose(dialog, 0, 1, 2, 1);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
    SetElectronics(&m_unit);
    EXPECT_TRUE(m_bOpenAfterStep);
    EXPECT_EQ(iAnswer, IDCANCEL);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(oneUnit.GetLockIn(0)->GetIndex(), 0) << "nothing switched";
    EXPECT_TRUE(Board().GetActionRecords(DO_C6678_LOCKIN_CHANGE_DEMOD).empty());
}
