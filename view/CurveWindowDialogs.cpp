#include "view/CurveWindowDialogs.h"

#include "controls/DialogAskForValue.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "view/CurveAnalysisHooks.h"
#include "view/DialogCalibrateCurve.h"
#include "view/DialogDIDVNormSettings.h"
#include "view/DialogInfoCurveProfile.h"

namespace
{
// The curve processes give their values with four decimals.
constexpr int VALUE_DECIMALS = 4;

void RunSheet(CWnd* pParent, CDrawingSettings* pSettings, double lfXRange, double lfYRange,
              bool bFixedLineStyle, bool bForwardBackwardNames, bool bAverageAvailable, bool bColourPage,
              bool bScalePage)
{
    if (!pSettings || (!bColourPage && !bScalePage))
        return;
    CCurveDrawingSettingsPropertySheet sheet("Drawing Settings", pParent, 0, pSettings, lfXRange, lfYRange,
                                             bFixedLineStyle, bForwardBackwardNames, bAverageAvailable,
                                             bColourPage, bScalePage);
    sheet.DoModal();
    if (pParent && pParent->GetSafeHwnd())
        pParent->Invalidate(FALSE);
}
} // namespace

bool CCurveWindowDialogs::AskForValue(const CString& title, const CString& prompt, const CString& valueName,
                                      double* pValue)
{
    if (!pValue)
        return false;
    CDialogAskForValue dialog(title, prompt, valueName, *pValue);
    dialog.SetDecimals(VALUE_DECIMALS);
    dialog.DoModal();
    if (!dialog.WasAccepted())
        return false;
    *pValue = dialog.GetValue();
    return true;
}

bool CCurveWindowDialogs::CalibrateCurve(CCurve* pCopy, double lfForceConstant, bool bForceConstantKnown,
                                         double* pFactor, double* pLeverConstant, bool* pbSwap)
{
    auto* pCurve = dynamic_cast<CCurveFZ*>(pCopy);
    if (!pCurve || !pFactor || !pLeverConstant || !pbSwap)
        return false;
    CDialogCalibrateCurve dialog(pCurve, lfForceConstant, bForceConstantKnown, nullptr);
    CCommonApp* pApp = GetCommonApp();
    if (pApp)
        dialog.SetAskForDirection(pApp->GetShowDialogMessageCalibrateCurve());
    const bool bOK = dialog.DoModal() == IDOK;
    if (pApp)
        pApp->SetShowDialogMessageCalibrateCurve(dialog.GetAskForDirection());
    if (!bOK)
        return false;
    *pFactor = dialog.GetForceFactor();
    *pLeverConstant = dialog.GetSpringConstant();
    *pbSwap = dialog.IsSwapped();
    return true;
}

bool CCurveWindowDialogs::EditNormalizationSettings(double* pBroadeningFactor,
                                                    double* pExponentialScalingFactor,
                                                    bool* pbBroadeningByFFT, bool* pbUseIVBroadening)
{
    if (!pBroadeningFactor || !pExponentialScalingFactor || !pbBroadeningByFFT || !pbUseIVBroadening)
        return false;
    CDialogDIDVNormSettings dialog(*pBroadeningFactor, *pExponentialScalingFactor, *pbBroadeningByFFT,
                                   *pbUseIVBroadening);
    if (dialog.DoModal() != IDOK)
        return false;
    *pBroadeningFactor = dialog.m_lfBroadeningFactor;
    *pExponentialScalingFactor = dialog.m_lfExponentialScalingFactor;
    *pbBroadeningByFFT = dialog.m_bFFTMethod;
    *pbUseIVBroadening = dialog.m_bUseBroadening;
    return true;
}

void CCurveWindowDialogs::EditDrawingSettings(CWnd* pParent, CCurve* pCurve, double lfXRange, double lfYRange,
                                              bool bHistogram, bool bGoingBacking, bool bAverageAvailable)
{
    if (pCurve)
        RunSheet(pParent, pCurve->GetDrawingSettings(), lfXRange, lfYRange, bHistogram, bGoingBacking,
                 bAverageAvailable, true, true);
}

void CCurveWindowDialogs::EditPreviewDrawingSettings(CWnd* pParent, CDrawingSettings* pSettings,
                                                     double lfXRange, double lfYRange, bool bAverageAvailable,
                                                     bool bColourPage, bool bScalePage)
{
    RunSheet(pParent, pSettings, lfXRange, lfYRange, false, false, bAverageAvailable, bColourPage,
             bScalePage);
}

void CCurveWindowDialogs::ShowProfileInfo(CCurve* pCurve)
{
    CDialogInfoCurveProfile dialog(pCurve, nullptr);
    dialog.DoModal();
}

void CCurveWindowDialogs::ShowPowerSpectrumDensity(CCurve* pCurve)
{
    RunPowerSpectrumDensity(pCurve);
}
