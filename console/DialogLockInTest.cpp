#include "console/DialogLockInTest.h"

#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "devices/DeviceAccessors.h"
#include "devices/LockIn.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
constexpr char TITLE[] = "Lock-In Test";
constexpr int UNITS = 2;
constexpr int SECOND_HARMONIC = 1;
constexpr char INPUT_FIRST_HARMONIC[] = "w";
constexpr char INPUT_SECOND_HARMONIC[] = "2w";

constexpr char TEXT_SAME_DEMODULATOR[] =
    "Please, remember to use the same parameters for both boards, so that they do not behave "
    "unexpectedly.\nIf any PLL and/or Amplitude feedback is active please turn it off and on again.";
constexpr char TEXT_SAME_BOARD[] =
    "Please, remember to manually set the same\n \xB7Input (Normal force, Ext. In, etc.)\n \xB7High / Low "
    "pass filters\n \xB7"
    "Amplitude gain\n \xB7Gain In\nfor both boards, so that they do not behave unexpectedly.\nIf any PLL "
    "and/or Amplitude feedback is active please turn it off and on again.";
constexpr char TEXT_OTHER_BOARDS[] =
    "If any PLL and/or Amplitude feedback is active please turn it off and on again.";

struct UnitCombos_t
{
    UINT nBoard;
    UINT nDemodulator;
    UINT nInput;
};
constexpr UnitCombos_t UNIT_COMBOS[UNITS] = {
    {IDC_COMBO_LOCKIN_TEST_BOARD_1, IDC_COMBO_LOCKIN_TEST_DEMOD_1, IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_1},
    {IDC_COMBO_LOCKIN_TEST_BOARD_2, IDC_COMBO_LOCKIN_TEST_DEMOD_2, IDC_COMBO_LOCKIN_TEST_DEMOD_INPUT_2},
};

// The unit when it exists and runs in the DSP, else null.
CLockIn* DspUnit(int iUnit)
{
    CCommonLockIn* pUnit = GetLockIn(iUnit);
    return pUnit && pUnit->IsComputedInDsp() ? dynamic_cast<CLockIn*>(pUnit) : nullptr;
}
} // namespace

CDialogLockInTest::CDialogLockInTest(CWnd* pParent) : CZoltDialog(IDD_DIALOG_LOCKIN_TEST, pParent)
{
    SetTemplateSize(236, 110);
    const char* const arrGroups[UNITS] = {"1st Lock-In", "2nd Lock-In"};
    for (int i = 0; i < UNITS; ++i)
    {
        const int x = 8 + i * 114;
        AddItem("Button", arrGroups[i], BS_GROUPBOX, CRect(x, 6, x + 106, 84), IDC_STATIC);
        AddItem("Static", "Board:", SS_LEFT, CRect(x + 6, 20, x + 50, 32), IDC_STATIC);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 54, 18, x + 100, 70),
                UNIT_COMBOS[i].nBoard);
        AddItem("Static", "Demodulator:", SS_LEFT, CRect(x + 6, 40, x + 50, 52), IDC_STATIC);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 54, 38, x + 100, 90),
                UNIT_COMBOS[i].nDemodulator);
        AddItem("Static", "Input:", SS_LEFT, CRect(x + 6, 60, x + 50, 72), IDC_STATIC);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 54, 58, x + 100, 110),
                UNIT_COMBOS[i].nInput);
    }
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(118, 90, 172, 104), IDOK);
    AddItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CRect(176, 90, 230, 104), IDCANCEL);
}

BOOL CDialogLockInTest::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(TITLE);
    for (int i = 0; i < UNITS; ++i)
    {
        auto* pBoard = static_cast<CComboBox*>(GetDlgItem(UNIT_COMBOS[i].nBoard));
        auto* pDemodulator = static_cast<CComboBox*>(GetDlgItem(UNIT_COMBOS[i].nDemodulator));
        auto* pInput = static_cast<CComboBox*>(GetDlgItem(UNIT_COMBOS[i].nInput));
        if (!pBoard || !pDemodulator || !pInput)
            continue;
        CString strNumber;
        for (int k = 0; k < BOARDS; ++k)
        {
            strNumber.Format("%d", k + 1);
            pBoard->AddString(strNumber);
        }
        for (int k = 0; k < DEMODULATORS_PER_BOARD; ++k)
        {
            strNumber.Format("%d", k + 1);
            pDemodulator->AddString(strNumber);
        }
        pInput->AddString(INPUT_FIRST_HARMONIC);
        pInput->AddString(INPUT_SECOND_HARMONIC);
        if (const CLockIn* pUnit = DspUnit(i))
        {
            pBoard->SetCurSel(pUnit->GetIndex() / DEMODULATORS_PER_BOARD);
            pDemodulator->SetCurSel(pUnit->GetIndex() % DEMODULATORS_PER_BOARD);
            pInput->SetCurSel(pUnit->GetDemodulatorFlag() == SECOND_HARMONIC ? 1 : 0);
        }
    }
    return TRUE;
}

const char* CDialogLockInTest::ReminderText(int iBoard1, int iDemodulator1, int iBoard2, int iDemodulator2)
{
    if (iBoard1 != iBoard2)
        return TEXT_OTHER_BOARDS;
    return iDemodulator1 == iDemodulator2 ? TEXT_SAME_DEMODULATOR : TEXT_SAME_BOARD;
}

int CDialogLockInTest::Selection(UINT nID) const
{
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    return pCombo ? pCombo->GetCurSel() : -1;
}

void CDialogLockInTest::OnOK()
{
    int arrBoards[UNITS] = {};
    int arrDemodulators[UNITS] = {};
    bool arrSecondHarmonic[UNITS] = {};
    for (int i = 0; i < UNITS; ++i)
    {
        arrBoards[i] = Selection(UNIT_COMBOS[i].nBoard);
        arrDemodulators[i] = Selection(UNIT_COMBOS[i].nDemodulator);
        arrSecondHarmonic[i] = Selection(UNIT_COMBOS[i].nInput) == 1;
    }
    ShowMessageBox(ReminderText(arrBoards[0], arrDemodulators[0], arrBoards[1], arrDemodulators[1]),
                   MB_OK | MB_ICONINFORMATION);
    CLockIn* arrUnits[UNITS] = {DspUnit(0), DspUnit(1)};
    if (!arrUnits[0] || !arrUnits[1])
        return;
    for (int i = 0; i < UNITS; ++i)
        arrUnits[i]->ChangeDemodulator(arrBoards[i] * DEMODULATORS_PER_BOARD + arrDemodulators[i],
                                       arrSecondHarmonic[i] ? SECOND_HARMONIC : 0);
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->SendMessage(WM_COMMAND, IDSEND, 0);
    CZoltDialog::OnOK();
}
