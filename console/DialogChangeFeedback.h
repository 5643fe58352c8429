#pragma once

#include <memory>

#include "shell/ZoltDialog.h"

class CNumericEdit;

// "Update Feedback Parameters": the P and I proposed for the Z feedback when a scanner set takes
// its auxiliary Z scanner into use. That scanner moves a much smaller actuator, so the proposal is
// the present P and I divided by 500; the user may correct both before the caller applies them.
// Modal, GUI thread.
class CDialogChangeFeedback : public CZoltDialog
{
public:
    static constexpr double REDUCTION = 500.0;

    explicit CDialogChangeFeedback(CWnd* pParent = nullptr);
    ~CDialogChangeFeedback() override;
    CDialogChangeFeedback(const CDialogChangeFeedback&) = delete;
    CDialogChangeFeedback& operator=(const CDialogChangeFeedback&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogChangeFeedback"; }
    BOOL OnInitDialog() override;

    CNumericEdit* GetEditP() const { return m_pEditP.get(); }
    CNumericEdit* GetEditI() const { return m_pEditI.get(); }
    // What the edits held when OK closed the dialog; 0 before.
    double GetP() const { return m_lfP; }
    double GetI() const { return m_lfI; }

protected:
    void OnOK() override;

private:
    std::unique_ptr<CNumericEdit> m_pEditP;
    std::unique_ptr<CNumericEdit> m_pEditI;
    double m_lfP = 0.0;
    double m_lfI = 0.0;
};
