#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "acquisition/InterferometerSweep.h"
#include "data/ButtonPreview.h"
#include "foundation/CommonThread.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CCurve;
class CDspThreadPause;
class CNumericColorEdit;
class CNumericEdit;
class CScrollBar;

inline constexpr UINT WM_INTERFEROMETER_SWEEP_DATA = WM_APP + 0x3A;

// Calibrates the interferometer head: a worker sweeps the fibre modulation voltage (the bias) up
// and down through the board while the DSP thread is held idle, the dialog plots the signal
// against the voltage and derives the mid-fringe set point and the deflection's calibration in
// nm/V from the laser wavelength; both can be handed on, the set point to the main or second
// feedback, the calibration to the force calibration. Closing stops the worker (bounded), which
// restores the bias and the tip's place, and gives the DSP thread back. Modal, GUI thread; the
// worker only posts.
class CDialogInterferometerCalibration : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Interferometer calibration";
    static constexpr const char* NOT_CALCULATED_TEXT = "Not calculated";
    static constexpr double DEFAULT_WAVELENGTH_NM = 780.0;
    enum eEdit
    {
        EDIT_OFFSET,
        EDIT_AMPLITUDE,
        EDIT_WAVELENGTH,
        EDIT_SET_POINT,
        EDIT_CALCULATED,
        EDIT_USED,
        EDITS
    };

    explicit CDialogInterferometerCalibration(CWnd* pParent = nullptr);
    ~CDialogInterferometerCalibration() override;
    CDialogInterferometerCalibration(const CDialogInterferometerCalibration&) = delete;
    CDialogInterferometerCalibration& operator=(const CDialogInterferometerCalibration&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogInterferometerCalibration"; }
    CNumericEdit* GetEdit(int iEdit) const;
    const CCurve* GetCurve() const { return m_pCurve.get(); }
    bool IsRunning() const { return m_bRunning; }
    int GetSweeps() const { return m_iSweeps; }
    // The calibration of the last plot; NaN while there is none.
    double GetCalculatedCalibration() const { return m_lfCalculated; }
    // Sweeps the worker ran, shown or not.
    int GetSweepsRun() const { return m_iSweepsRun; }
    bool IsWorkerRunning() { return !m_thread.IsStopped(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDestroy();
    LRESULT OnSweepData(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    void OnStopGo();
    void OnInvertSignal();
    void OnApplyFeedback();
    void OnSetCalibration();
    DECLARE_MESSAGE_MAP()

private:
    static UINT SweepThreadProc(CCommonThread* pThread);
    void ComputeResults();
    void NegateCurve();
    void StoreRampValues();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CButtonPreview m_plot;
    std::unique_ptr<CCurve> m_pCurve;
    CCommonThread m_thread{"Interferometer Calibration"};
    std::unique_ptr<CDspThreadPause> m_pThreadPause;
    bool m_bRunning = true;
    int m_iSweeps = 0;
    std::atomic<int> m_iSweepsRun{0};
    double m_lfSavedBias = 0.0;
    double m_lfCalculated = 0.0;
    // The worker's copies of the edits, and the last sweep it read with the ramp it swept.
    std::atomic<double> m_lfOffset{0.0};
    std::atomic<double> m_lfAmplitude{0.0};
    std::mutex m_mxSweep;
    std::array<short, CInterferometerSweep::POINTS> m_arrSignal{};
    double m_lfSweepStart = 0.0;
    double m_lfSweepHalfSpan = 0.0;
};
