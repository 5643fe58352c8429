#pragma once

#include "data/CurveProcessDialogs.h"

// The dialogs the curve processes and the curve previews open, as the curve windows offer them:
// the value dialog, the drawing-settings sheet and the normalisation settings; the power spectral
// density through its registered runner (CurveAnalysisHooks.h). The calibration and profile
// information dialogs are not in this version: asking for one logs it and answers as a cancel. The
// application registers one for the run. GUI thread only.
class CCurveWindowDialogs : public CCurveProcessDialogs
{
public:
    bool AskForValue(const CString& title, const CString& prompt, const CString& valueName,
                     double* pValue) override;
    bool CalibrateCurve(CCurve* pCopy, double lfForceConstant, bool bForceConstantKnown,
                        double* pCalibrationFactor, double* pLeverConstant, bool* pbSwapLines) override;
    bool EditNormalizationSettings(double* pBroadeningFactor, double* pExponentialScalingFactor,
                                   bool* pbBroadeningByFFT, bool* pbUseIVBroadening) override;
    void EditDrawingSettings(CWnd* pParent, CCurve* pCurve, double lfXRange, double lfYRange, bool bHistogram,
                             bool bGoingBacking, bool bAverageAvailable) override;
    void EditPreviewDrawingSettings(CWnd* pParent, CDrawingSettings* pSettings, double lfXRange,
                                    double lfYRange, bool bAverageAvailable, bool bColourPage,
                                    bool bScalePage) override;
    void ShowProfileInfo(CCurve* pCurve) override;
    void ShowPowerSpectrumDensity(CCurve* pCurve) override;
};
