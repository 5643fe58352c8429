#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "shell/ZoltDialog.h"

// The five values of the inertial fine approach, edited in a small modal dialog: the caller
// gives its values and, on OK, takes them back from the getters; the dialog keeps nothing.
// GUI thread only.
class CDialogFineApproachParameters : public CZoltDialog
{
public:
    static constexpr const char* NO_WITHDRAW_TIME_TEXT = "The withdraw time must be longer than 0 ms.";

    CDialogFineApproachParameters(double lfWaitTime, double lfWithdrawTime, double lfP, double lfI,
                                  int iSteps, CWnd* pParent = nullptr);
    ~CDialogFineApproachParameters() override;

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogFineApproachParameters"; }

    // Read after IDOK.
    double GetWaitTime() const { return m_pEditWaitTime->GetValue(); }
    double GetWithdrawTime() const { return m_pEditWithdrawTime->GetValue(); }
    double GetP() const { return m_pEditP->GetValue(); }
    double GetI() const { return m_pEditI->GetValue(); }
    int GetSteps() const { return static_cast<int>(m_pEditSteps->GetValue()); }
    CNumericEdit* GetWithdrawTimeEdit() const { return m_pEditWithdrawTime.get(); }

protected:
    // A withdraw time of 0 is refused: each step's withdrawal is paced by its length.
    void OnOK() override;

private:
    double m_lfWaitTime;
    double m_lfWithdrawTime;
    double m_lfP;
    double m_lfI;
    int m_iSteps;
    std::unique_ptr<CNumericEdit> m_pEditWaitTime;
    std::unique_ptr<CNumericEdit> m_pEditI;
    std::unique_ptr<CNumericEdit> m_pEditP;
    std::unique_ptr<CNumericEdit> m_pEditWithdrawTime;
    std::unique_ptr<CNumericEdit> m_pEditSteps;
};
