#pragma once

#include <atomic>
#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "foundation/CommonThread.h"
#include "platform/win/String.h"

class CImageSTM;
class CProgressInStatus;

// The dialog's template and its controls.
inline constexpr UINT IDD_DIALOG_LINEARIZE = 213;
inline constexpr UINT IDC_BUTTON_FIT = 23000;
inline constexpr UINT IDC_STATIC_COEA0 = 23001;
inline constexpr UINT IDC_EDIT1_COEA0 = 23002;
inline constexpr UINT IDC_STATIC_COEB0 = 23003;
inline constexpr UINT IDC_EDIT1_COEB0 = 23004;
inline constexpr UINT IDC_BUTTON_COPY_C_I_TO_ACQUISITION = 23005;

// "Non linear calibration": the creep constants C and I of the scanner's fast axis found from one
// calibration image on the "Dialog Linearize" worker (CExponentialCorrection). "Non Linear Fit"
// starts the fit and, reading "Stop" while it runs, ends it keeping the best pair posted so far;
// "Copy values to Acquisition" hands C and I to the acquisition's non-linear bar, or to the main
// settings file without one. C is shown and typed multiplied by 10000. Modal, GUI thread; the
// worker reaches the dialog only by posts.
class CDialogLinearize : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Non linear calibration";
    static constexpr double C_DISPLAY_FACTOR = 10000.0;
    // The WM_PROGRESS_IN_STATUS codes of this dialog: one pass, the fit ended (the progress goes
    // and the controls come back), the fit button's caption, a new (C, I) in a posted CRealPoint.
    static constexpr WPARAM NOTICE_STEP = 1;
    static constexpr WPARAM NOTICE_ENDED = 2;
    static constexpr WPARAM NOTICE_CAPTION = 3;
    static constexpr WPARAM NOTICE_RESULT = 4;

    explicit CDialogLinearize(CWnd* pParent);
    ~CDialogLinearize() override;
    CDialogLinearize(const CDialogLinearize&) = delete;
    CDialogLinearize& operator=(const CDialogLinearize&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogLinearize"; }
    BOOL OnInitDialog() override;

    // The dialog's own copy of the image; null empties it.
    void SetImage(const CImageSTM* pImage);
    // The constants as the edits show them, C unscaled.
    double GetC() const { return m_editC.GetValue() / C_DISPLAY_FACTOR; }
    double GetI() const { return m_editI.GetValue(); }
    bool IsFitRunning() const { return m_bFitRunning; }

protected:
    void OnCancel() override;
    void OnFit();
    void OnCopyToAcquisition();
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static UINT FitThreadProc(CCommonThread* pThread);
    // Stops a running fit, bounded, then gives the controls back.
    void StopFit();
    void EnableFitControls(bool bEnable);
    void WarnMissingDirections() const;

    std::unique_ptr<CImageSTM> m_pSource;
    CButtonPreview m_preview;
    CNumericEdit m_editC;
    CNumericEdit m_editI;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::atomic<HWND> m_hNotified{nullptr};
    bool m_bFitRunning = false;
    CCommonThread m_thread{"Dialog Linearize"};
};
