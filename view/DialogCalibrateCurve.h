#pragma once

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/String.h"
#include "view/ButtonCalibrateCurve.h"

class CCurveFZ;

// "Calibrate FZ curve": the photodiode's sensitivity from the slope of the contact part of a
// force curve, which the user marks with the mouse in the preview, and with the lever's spring
// constant the factor that turns the deflection signal into force. It also shows, moves and
// copies the curve's significant points. The curve (the caller's) is sorted by X and its points
// change in place; the results stay readable after the dialog has closed.
class CDialogCalibrateCurve : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Calibrate FZ curve";
    static constexpr const char* MESSAGE_NO_VALUE = "There's no calibration constant value selected.";
    static constexpr const char* MESSAGE_CLIPBOARD = "Error: Can't copy values to clipboard";

    // k in N/m; 0 when the lever is not known. The lever field is read-only unless bLeverEditable.
    CDialogCalibrateCurve(CCurveFZ* pCurve, double lfSpringConstant, bool bLeverEditable, CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogCalibrateCurve"; }

    // nN per V: k over the slope, 1 for a slope of 0.
    double GetForceFactor() const { return m_lfForceFactor; }
    double GetSpringConstant() const;
    // nm/V: 1 over the slope.
    double GetInverseSensitivity() const { return m_lfInverseSensitivity; }
    double GetSlope() const { return m_lfSlope; }
    bool IsSwapped() const { return m_bSwapped; }
    bool GetAskForDirection() const { return m_bAskForDirection; }
    void SetAskForDirection(bool bAsk) { m_bAskForDirection = bAsk; }
    CButtonCalibrateCurve& GetPreview() { return m_preview; }

    // The slope of the marked part (or of the typed value) and the results from it.
    void Recalibrate();
    // The six point values of the shown line.
    void RefreshPointValues();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnPaint();
    void OnForward();
    void OnBackward();
    void OnAverage();
    void OnSwap();
    void OnShowSignificantPoints();
    void OnMovePoint(UINT nID);
    void OnCopyValues();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool IsOneLine() const;
    // The captions of the point rows of the forward (0 and 3) or backward (1 and 4) modes.
    void SetRowCaptions(bool bForward);
    // The three colour boxes in the mode's colours while the points are shown, else disabled.
    void UpdateColorBoxes();
    void EnableMovePoints(bool bEnable);
    // The mode of a direction button, with what every direction button does after it.
    void ChooseDirection(int iMode, bool bForward);
    // Writes the text into the edit; the guard is raised only when the text changes, since only a
    // change is notified.
    void WriteGuarded(CNumericColorEdit& edit, const CString& text, bool* pbGuard);
    // The typed value b of the edit as 1 / b in the other, in its format.
    void WriteInverse(CNumericColorEdit& from, CNumericColorEdit& to, bool* pbOwnGuard, const char* pszFormat,
                      const char* pszZero);
    CString EditText(int nID) const;

    CCurveFZ* m_pCurve;
    CButtonCalibrateCurve m_preview;
    CNumericColorEdit m_editLever;
    CNumericColorEdit m_editFactor;
    CNumericColorEdit m_editInverseFactor;
    CColorButton m_colorBoxes[3];
    double m_lfSpringConstant;
    bool m_bLeverEditable;
    double m_lfForceFactor = 1.0;
    double m_lfInverseSensitivity = -1.0;
    double m_lfSlope = -1.0;
    bool m_bSwapped = false;
    bool m_bAskForDirection = true;
    bool m_bFactorGuard = false;
    bool m_bInverseFactorGuard = false;
    bool m_bCrossGuard = false;
    bool m_bInitialised = false;
};
