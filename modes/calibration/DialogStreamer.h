#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/ZoltComboBox.h"
#include "data/ButtonPreview.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "foundation/CommonThread.h"
#include "modes/LockInSettingsInterface.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CCommonLockIn;
class CCurve;
class CProgressInStatus;
class CCurveFFT;
class CNumericColorEdit;
class CNumericEdit;
class CScrollBar;

// The scroll bars beside the peak limits.
inline constexpr UINT IDC_SCROLLBAR_STREAMER_MIN_FREQ = 16492;
inline constexpr UINT IDC_SCROLLBAR_STREAMER_MAX_FREQ = 16493;

inline constexpr UINT WM_STREAMER_PROGRESS = 0x8057;
inline constexpr UINT WM_STREAMER_REDRAW = 0x80B8;
inline constexpr UINT WM_STREAMER_RUN_ENDED = 0x80A3;
// wParam of WM_STREAMER_PROGRESS: a new status-bar progress over lParam records, one step, the
// amplitude shown again.
inline constexpr WPARAM STREAMER_PROGRESS_START = 1;
inline constexpr WPARAM STREAMER_PROGRESS_STEP = 2;
inline constexpr WPARAM STREAMER_PROGRESS_AMPLITUDE = 4;

// "Thermal Noise": records raw time series of a lock-in's output or an analog input of the
// networked board on a worker, shows the last record and the running average of their spectra,
// finds the resonance peak in it and reports its amplitude. Every press of Acquire starts a new
// average; the run ends after the number of curves, on Stop, or at once without the networked
// board. The DSP thread is held idle for the run. For a lock-in source the window also edits that
// lock-in's settings; with automatic limits off, the spectrum's markers placed by the left and
// right buttons set the peak band. Modal, GUI thread; the worker only posts.
class CDialogStreamer : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Thermal Noise";
    static constexpr const char* SECTION = "Thermal Noise Settings";
    static constexpr const char* BUSY_TEXT = "Please wait for the acquisition to complete or stop it\n";
    static constexpr const char* WRITE_ERROR_TEXT = "Error while writing file on disk\n";
    enum eEdit
    {
        EDIT_CURVES,
        EDIT_BANDWIDTH,
        EDIT_RESOLUTION,
        EDIT_MIN_FREQUENCY,
        EDIT_MAX_FREQUENCY,
        EDITS
    };

    // The source: 0 and 1 the lock-ins, 2 the board's analog input.
    explicit CDialogStreamer(int iSource = 0, CWnd* pParent = nullptr);
    ~CDialogStreamer() override;
    CDialogStreamer(const CDialogStreamer&) = delete;
    CDialogStreamer& operator=(const CDialogStreamer&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogStreamer"; }
    CNumericEdit* GetEdit(int iEdit) const;
    int GetDecimation() const { return m_iDecimation; }
    int GetSource() const { return m_iSource; }
    bool IsRecording() const { return m_bRecording; }
    // The last record and the averaged spectrum; null before the first record of a run.
    const CCurve* GetRecord() const { return m_pRecord.get(); }
    const CCurveFFT* GetSpectrum() const { return m_pSpectrum.get(); }
    int GetRecordsTaken() const { return m_iRecords; }
    // The lock-in the settings group edits: the source's, or the first for the analog input.
    CCommonLockIn* GetBoundLockIn() const;
    CLockInSettingsInterface& GetLockInSettings() { return m_lockIn; }
    CCurveButtonPreviewWithTools& GetSpectrumPreview() { return m_spectrumPreview; }
    // The peak band of the "Peak amplitude" group, in kHz; kept after the window closed.
    double GetPeakMinimum() const;
    double GetPeakMaximum() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnRedraw(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunEnded(WPARAM wParam, LPARAM lParam);
    void OnSource(UINT nID);
    void OnChannel();
    void OnMagnitude();
    void OnScale();
    void OnLimits();
    void OnAcquire();
    void OnSaveRecord();
    void OnSaveSpectrum();
    void OnLockInUpdate();
    void OnAdvancedSettings();
    void OnLowPassFilter();
    void OnHighPassFilter();
    LRESULT OnLowerMarker(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpperMarker(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static UINT RecordThreadProc(CCommonThread* pThread);
    double GetRate() const;
    // D held to 1..255; the edits show the new B and R and the peak limits take B as their maximum.
    void SetDecimation(int iDecimation);
    void RefreshAmplitude();
    void ApplyScales();
    void EnableControls();
    // The group shown and bound to the source's lock-in, or hidden for the analog input.
    void BindLockIn();
    // With automatic limits off and the markers shown, a placed marker becomes its band limit.
    void TakeMarker(bool bUpper);
    void SaveCurve(CCurve* pCurve);
    // Runs on the worker: one record into the previews and the average.
    void TakeRecord(CCurve* pRecord);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CZoltComboBox m_comboChannel;
    CZoltComboBox m_comboMagnitude;
    CButtonPreview m_rawPreview;
    CCurveButtonPreviewWithTools m_spectrumPreview;
    CLockInSettingsInterface m_lockIn;
    CCommonThread m_thread{"Raw data acquisition"};
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::atomic<bool> m_bRecording{false};
    int m_iSource = 0;
    std::atomic<int> m_iDecimation{1};
    std::atomic<int> m_iAnalogChannel{1};
    std::atomic<int> m_iCurves{0};
    int m_iMagnitude = 3;
    std::atomic<int> m_iRecords{0};
    // Replaced and averaged by the worker, drawn by the previews under their lock.
    std::mutex m_mxCurves;
    std::unique_ptr<CCurve> m_pRecord;
    std::unique_ptr<CCurveFFT> m_pSpectrum;
    std::vector<double> m_arrReal;
    std::vector<double> m_arrImaginary;
};
