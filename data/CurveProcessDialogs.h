#pragma once

#include "platform/win/String.h"

class CCurve;
class CDrawingSettings;
class CWnd;

// The dialogs that some curve processes run. They belong to the curve windows, which register
// their implementation at start-up and remove it (null) before they end; without one the
// processes behave as if the dialog had been cancelled.
class CCurveProcessDialogs
{
public:
    virtual ~CCurveProcessDialogs() = default;

    // The value dialog in its numeric mode 4, starting at *pValue; false when cancelled.
    virtual bool AskForValue(const CString& title, const CString& prompt, const CString& valueName,
                             double* pValue) = 0;
    // "Calibrate FZ curve" on a copy of the curve, starting with the force constant and whether it
    // is known; on OK the calibration factor, the lever constant k [N/m] and "Swap Forward -
    // Backward". False when cancelled.
    virtual bool CalibrateCurve(CCurve* pCopy, double lfForceConstant, bool bForceConstantKnown,
                                double* pCalibrationFactor, double* pLeverConstant, bool* pbSwapLines) = 0;
    // "(dI/dV)/(I/V) normalization settings"; the four values go in and, on OK, come out.
    virtual bool EditNormalizationSettings(double* pBroadeningFactor, double* pExponentialScalingFactor,
                                           bool* pbBroadeningByFFT, bool* pbUseIVBroadening) = 0;
    // The modal sheet "Drawing Settings" on the curve's drawing settings, with the X and Y ranges of
    // the data and the page options.
    virtual void EditDrawingSettings(CWnd* pParent, CCurve* pCurve, double lfXRange, double lfYRange,
                                     bool bHistogram, bool bGoingBacking, bool bAverageAvailable) = 0;
    // The same sheet on the drawing settings of a preview (a curve's, or an image's with scales),
    // offering the colour page, the scale page or both; the settings are edited in place. Curve
    // windows that offer no such sheet leave it out.
    virtual void EditPreviewDrawingSettings(CWnd* /*pParent*/, CDrawingSettings* /*pSettings*/,
                                            double /*lfXRange*/, double /*lfYRange*/,
                                            bool /*bAverageAvailable*/, bool /*bColourPage*/,
                                            bool /*bScalePage*/)
    {
    }
    // The modal profile-information dialog of the curve.
    virtual void ShowProfileInfo(CCurve* pCurve) = 0;
    // The modal power-spectral-density dialog, initialised with the curve.
    virtual void ShowPowerSpectrumDensity(CCurve* pCurve) = 0;
};

// Null when no curve window has registered its dialogs.
CCurveProcessDialogs* GetCurveProcessDialogs();
void SetCurveProcessDialogs(CCurveProcessDialogs* pDialogs);
