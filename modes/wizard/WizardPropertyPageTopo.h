#pragma once

#include <array>
#include <memory>

#include "modes/wizard/WizardPropertyPage.h"

class CNumericEdit;
class CScrollBar;

// The wizard's scan step: the first image's scan prepared (a tenth of the scanner's range, offsets
// within it, Z gain 15, the wizard's feedback, automatic XY gains) and its size, speed, set point
// and bias edited; the wizard bar shows the same four values. GUI thread only.
class CWizardPropertyPageTopo : public CWizardPropertyPage
{
public:
    enum eEdit
    {
        EDIT_SIZE,
        EDIT_FREQUENCY,
        EDIT_SET_POINT,
        EDIT_BIAS,
        EDITS
    };

    CWizardPropertyPageTopo();
    ~CWizardPropertyPageTopo() override;

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageTopo"; }
    BOOL OnSetActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    void PageDone() override;

    // A tenth of the scanner's largest size at two significant digits for an AFM head; 1000 nm for
    // an STM head.
    static double GetWizardScanSize(bool bAFM, double lfMaxScanSize);
    // The scan prepared for the first image (multi-page sheets only).
    void InitScanParameters();
    // The edit's value applied; a refused value brings the previous one back with the focus.
    void UpdateParameters(int iEdit);
    void ShowValues();
    void ApplyAll();

    CNumericEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<size_t>(iEdit)].get(); }

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    void AttachEdits();
    void SetSetPointTooltips();
    void SetFinishButtons();
    // The named value written to the scan alone, while there is no wizard bar; 1 accepted.
    int ApplyValue(int iEdit, double lfValue);

    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    bool m_bFirstActivation = true;
};
