#pragma once

#include "shell/ZoltDialog.h"

class CNumericEdit;

// The (dI/dV)/(I/V) normalisation of a current-voltage curve: the broadening factor (V) and the
// exponential scaling factor (1/V), both 0 to 1000, the broadening by FFT or in real space, and
// whether the broadening is used at all (the other controls are enabled only then). GUI thread only.
class CDialogDIDVNormSettings : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "(dI/dV)/(I/V) normalization settings";

    CDialogDIDVNormSettings(double lfBroadeningFactor, double lfExponentialScalingFactor, bool bFFTMethod,
                            bool bUseBroadening, CWnd* pParentWnd = nullptr);
    ~CDialogDIDVNormSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogDIDVNormSettings"; }

    // After OK the user's values; the given ones otherwise.
    double m_lfBroadeningFactor;
    double m_lfExponentialScalingFactor;
    bool m_bFFTMethod;
    bool m_bUseBroadening;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnUseBroadening();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();

    CNumericEdit* m_pBroadening;
    CNumericEdit* m_pScaling;
};
