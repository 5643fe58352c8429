#include "modes/DialogFineApproachParameters.h"

#include <vector>

#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogMotor.h"
#include "resources/Resource.h"

namespace
{
// The withdrawal of one step counts at most this many board samples.
constexpr double MAX_WITHDRAW_SAMPLES = 32767.0;
constexpr int FREE_DIGITS = 9;
} // namespace

CDialogFineApproachParameters::CDialogFineApproachParameters(double lfWaitTime, double lfWithdrawTime,
                                                             double lfP, double lfI, int iSteps,
                                                             CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_FINE_APPROACH_PARAMETERS, pParent), m_lfWaitTime(lfWaitTime),
      m_lfWithdrawTime(lfWithdrawTime), m_lfP(lfP), m_lfI(lfI), m_iSteps(iSteps),
      m_pEditWaitTime(std::make_unique<CNumericEdit>(this)), m_pEditI(std::make_unique<CNumericEdit>(this)),
      m_pEditP(std::make_unique<CNumericEdit>(this)),
      m_pEditWithdrawTime(std::make_unique<CNumericEdit>(this)),
      m_pEditSteps(std::make_unique<CNumericEdit>(this))
{
    std::vector<UnitItem_t> arrItems;
    const struct
    {
        const char* pszLabel;
        int nEditID;
    } ROWS[] = {{"Withdraw Time (ms):", IDC_EDIT_WITHDRAW_TIME},
                {"Wait Time (ms):", IDC_EDIT_FINE_APPROACH_WAIT_TIME},
                {"Approach feedback P:", IDC_EDIT_FINE_APPROACH_FEEDBACK_P},
                {"Approach feedback I:", IDC_EDIT_FINE_APPROACH_FEEDBACK_I},
                {"Number of steps:", IDC_EDIT_FINE_APPROACH_STEPS}};
    int y = 7;
    for (const auto& row : ROWS)
    {
        arrItems.push_back({"Static", row.pszLabel, SS_RIGHT, 7, y + 2, 70, 10, 0});
        arrItems.push_back(
            {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, y, 40, 12, static_cast<UINT>(row.nEditID)});
        y += 14;
    }
    arrItems.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 75, 50, 14, IDOK});
    arrItems.push_back({"Button", "Cancel", WS_TABSTOP, 67, 75, 50, 14, IDCANCEL});
    SetTemplateInDialogUnits(127, 94, arrItems);
}

CDialogFineApproachParameters::~CDialogFineApproachParameters() = default;

BOOL CDialogFineApproachParameters::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Fine approach parameters");
    m_pEditWaitTime->SubclassEdit(IDC_EDIT_FINE_APPROACH_WAIT_TIME, this, false, FREE_DIGITS, 0, true,
                                  m_lfWaitTime, "Wait time");
    // Hundredths of a ms, so that the bound of a fast board (327.67 ms at 100 kHz) is kept, not
    // rounded up.
    m_pEditWithdrawTime->SubclassEdit(IDC_EDIT_WITHDRAW_TIME, this, false, FREE_DIGITS, 2, true,
                                      m_lfWithdrawTime, "Withdraw time");
    const CDsp* pDsp = GetDsp();
    if (pDsp && pDsp->GetSamplingFrequency() > 0.0)
        m_pEditWithdrawTime->SetMaximum(MAX_WITHDRAW_SAMPLES * 1000.0 / pDsp->GetSamplingFrequency(), true);
    m_pEditI->SubclassEdit(IDC_EDIT_FINE_APPROACH_FEEDBACK_I, this, false, FREE_DIGITS, 4, true, m_lfI,
                           "Feedback I");
    m_pEditP->SubclassEdit(IDC_EDIT_FINE_APPROACH_FEEDBACK_P, this, false, FREE_DIGITS, 4, true, m_lfP,
                           "Feedback P");
    m_pEditSteps->SubclassEdit(IDC_EDIT_FINE_APPROACH_STEPS, this, false, FREE_DIGITS, 0, true, m_iSteps,
                               "Number of steps");
    return bResult ? TRUE : FALSE;
}

void CDialogFineApproachParameters::OnOK()
{
    if (!(m_pEditWithdrawTime->GetValue() > 0.0))
    {
        ShowMessage(NO_WITHDRAW_TIME_TEXT);
        return;
    }
    CZoltDialog::OnOK();
}
