#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/CurveButtonPreviewWithTools.h"

class CForceCaliData;
class CNumericColorEdit;

// "Force Calibration": takes one force curve with the calibration's own FZ settings, turns the
// slope of its contact part into the deflection's conversion factor (nm/V), measures the
// deflection with the tip withdrawn as the zero force level (V), and puts both into use, which
// moves every set point by that level. The values live in the acquisition document's force
// calibration; the dialog only edits and shows them. Opened and closed by View > Force
// Calibration. GUI thread only.
class CDialogForceCalibration : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Force Calibration";
    static constexpr const char* NO_WITHDRAWAL_TEXT =
        "The tip could not be withdrawn: no zero force level is taken.";
    static constexpr double DEFAULT_Z_MOTION = 10.0;

    explicit CDialogForceCalibration(CWnd* pParent = nullptr);
    ~CDialogForceCalibration() override;

    const char* GetRuntimeClassName() const override { return "CDialogForceCalibration"; }
    BOOL OnInitDialog() override;

    // The calibration's values in the four edits, the buttons and radios enabled by what there is.
    void Refresh();
    CCurveButtonPreviewWithTools& GetPreview() { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnDestroy();
    void OnDoFZ();
    void OnCalibrate();
    void OnApplyCalibration();
    void OnRadioOn();
    void OnRadioOff();
    LRESULT OnAcquisitionFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveAcquired(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static CForceCaliData* Data();
    // The edits in the order of their rows.
    enum
    {
        EDIT_Z_MOTION,
        EDIT_NEW_FACTOR,
        EDIT_NEW_LEVEL,
        EDIT_FACTOR,
        EDIT_LEVEL,
        EDITS
    };
    CNumericColorEdit& Edit(int iEdit) const { return *m_tpEdits[static_cast<std::size_t>(iEdit)]; }
    void ShowCalibrationCurve();
    // The deflection's raw reading with the tip withdrawn, in volts; false when the board did not
    // confirm the withdrawal (the user is told).
    static bool MeasureZeroForceLevel(double* plfVolts);

    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CNumericColorEdit> m_tpEdits[EDITS];
    int m_iCurvesCome = 0;
};
