#pragma once

#include "controls/ZoltComboBox.h"
#include "modes/DialogDynamic.h"

class CChannelsVirtualData;

// The impedance variant of the lock-in panel: a calibration sweep ("Linear Scan", "Exp. Scan")
// records how the measuring chain shifts phase and gain with frequency into the virtual channels'
// calibration, and a spectroscopy sweep, of the stored number of points and with the feedback as
// stored, is corrected by it. The frame runs it modally on a unit marked as the impedance unit.
// GUI thread, except the worker's sweep.
class CDialogDynamicImpedance : public CDialogDynamic
{
public:
    // The twelve powers of two the points combo offers.
    static constexpr int POINT_CHOICES = 12;

    explicit CDialogDynamicImpedance(CCommonLockIn* pLockIn, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogDynamicImpedance"; }
    void EnableControls() override;
    // The calibration (flag on) or the spectroscopy layout of the controls.
    void SetLayout(bool bCalibration);
    CZoltComboBox& GetPointsCombo() { return m_comboPoints; }

    // The spectroscopy sweep's evaluation over the sweep buffers: n points (no more than were
    // swept) from f_min in steps of (f_max - f_min) / n, the X-Y, phase-shift and gain-shift
    // curves (corrected by the calibration when given), the frequency-shift scale, and the
    // resonance index (the centroid of the points above 95 % of the largest amplitude). -1 when
    // no point was swept.
    static int EvaluateSpectroscopy(CCommonLockIn& unit, int n, double lfMinHz, double lfMaxHz,
                                    const CChannelsVirtualData* pCalibration);

protected:
    void FinishImpedanceSpectroscopy() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCalibration();
    void OnSpectroscopyLayout();
    void OnFeedbackOn();
    void OnFeedbackOff();
    void OnPointsChanged();
    void OnDefaultImpedanceLimits();
    void OnSpectroscopy();
    void OnSaveXYImpedance();
    void OnSavePhaseShift();
    void OnSaveGainShift();
    LRESULT OnImpedanceLinearScanDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnImpedanceExpScanDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The calibration curves of the last sweep become the virtual channels' calibration.
    void CopyCalibration();
    void EnableSaveButtons();
    bool IsCalibrationLayout() const;

    CZoltComboBox m_comboPoints;
};
