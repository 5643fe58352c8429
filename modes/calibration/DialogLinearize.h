#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/CommonThread.h"
#include "platform/win/String.h"
#include "view/ButtonLinearize.h"

class CImageSTM;
class CProgressInStatus;

// The dialog's controls that the resource header does not hold.
inline constexpr UINT IDC_STATIC_COEA0 = 23001;
inline constexpr UINT IDC_STATIC_COEB0 = 23003;
inline constexpr UINT IDC_BUTTON_COPY_C_I_TO_ACQUISITION = 23005;
inline constexpr UINT IDC_STATIC_COEA1 = 23016;
inline constexpr UINT IDC_STATIC_COEA2 = 23018;
inline constexpr UINT IDC_STATIC_COEB1 = 23020;
inline constexpr UINT IDC_STATIC_COEB2 = 23022;
inline constexpr UINT IDC_STATIC_LINEARIZE_FILE = 23024;
inline constexpr UINT IDC_BUTTON_SAVES = 23025;
inline constexpr UINT IDC_BUTTON_LOADS = 23026;
inline constexpr UINT IDC_LINEARIZE_SEPARATOR = 16491;

// The scanner's lateral calibration from one image of a regular grating, in one of two modes
// fixed at creation.
// "Linearize" (parabolic): the user marks the origin and two lattice vectors on the map of marked
// points (left), pairs the features with the ideal lattice, fits the quadratics of X and Y (into
// the piezo calibration file's current set) and applies them (right); "Save" stores that set
// under a name with the image's size and "Load" makes a named set current; OK hands back the
// image Apply corrected, if any, for a new window with the process "NLLC".
// "Non linear calibration" (exponential): the creep constants C and I of the scanner's fast axis
// found from the image on the "Dialog Linearize" worker (CExponentialCorrection). "Non Linear Fit"
// starts the fit and, reading "Stop" while it runs, ends it keeping the best pair posted so far;
// "Copy values to Acquisition" hands C and I to the acquisition's non-linear correction, or to the
// main settings file without one. C is shown and typed multiplied by 10000.
// Modal, GUI thread; the worker reaches the dialog only by posts.
class CDialogLinearize : public CDialogResizing, public CLinearizeToolOwner
{
public:
    static constexpr int MODE_PARABOLIC = 0;
    static constexpr int MODE_EXPONENTIAL = 1;
    static constexpr const char* CAPTION_PARABOLIC = "Linearize";
    static constexpr const char* CAPTION_EXPONENTIAL = "Non linear calibration";
    // The process a corrected image carries in its title and header.
    static constexpr const char* RESULT_PROCESS = "NLLC";
    static constexpr const char* NOT_CALCULATED = "Not calculated";
    static constexpr int COEFFICIENTS = 3;
    static constexpr double C_DISPLAY_FACTOR = 10000.0;
    // The WM_PROGRESS_IN_STATUS codes of this dialog: one pass, the fit ended (the progress goes
    // and the controls come back), the fit button's caption, a new (C, I) in a posted CRealPoint.
    static constexpr WPARAM NOTICE_STEP = 1;
    static constexpr WPARAM NOTICE_ENDED = 2;
    static constexpr WPARAM NOTICE_CAPTION = 3;
    static constexpr WPARAM NOTICE_RESULT = 4;

    CDialogLinearize(int iMode, CWnd* pParent);
    ~CDialogLinearize() override;
    CDialogLinearize(const CDialogLinearize&) = delete;
    CDialogLinearize& operator=(const CDialogLinearize&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogLinearize"; }

    bool IsParabolic() const { return m_iMode == MODE_PARABOLIC; }
    bool IsExponential() const { return m_iMode == MODE_EXPONENTIAL; }
    // The dialog's own two copies of the image, the one marked and the one corrected; null empties
    // them.
    void SetImage(const CImageSTM* pImage);
    // The right-hand image: the copy shown until Apply, then the corrected one; null without an image.
    CImageSTM* GetResultImage() const { return m_pResult.get(); }
    // The image Apply corrected last, null until then: OK without Apply has nothing to hand back.
    CImageSTM* GetCorrectedImage() const { return m_bCorrected ? m_pResult.get() : nullptr; }
    CButtonLinearize& GetTool() { return m_tool; }

    // What the linearisation tool asks of its owner.
    bool IsXForward() const override { return m_bXForward; }
    bool IsYUp() const override { return m_bYUp; }
    void SetVectorsRatio(double lfRatio) override;
    void SetVectorsAngle(double lfDegrees) override;
    double GetVectorsRatio() const { return m_lfRatio; }
    double GetVectorsAngle() const { return m_lfAngle; }

    // The coefficients: a0 … a2 (X), b0 … b2 (Y), as kept and as the edits show them.
    const float* GetA() const { return m_tfA.data(); }
    const float* GetB() const { return m_tfB.data(); }
    double GetCoefficientA(int i) const { return m_tEditsA[static_cast<std::size_t>(i)].GetValue(); }
    double GetCoefficientB(int i) const { return m_tEditsB[static_cast<std::size_t>(i)].GetValue(); }
    // The constants as the edits show them, C unscaled.
    double GetC() const { return m_tEditsA[0].GetValue() / C_DISPLAY_FACTOR; }
    double GetI() const { return m_tEditsB[0].GetValue(); }
    bool IsFitRunning() const { return m_bFitRunning; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSave();
    void OnLoad();
    void OnFit();
    void OnCopyToAcquisition();
    void OnMarkVectors();
    void OnAssignPairs();
    void OnApply();
    void OnSet();
    void OnAutoOrigin();
    void OnCorrectVectors();
    // The four edits of the marked points: checked starts one, unchecked applies it.
    void OnToggle(UINT nID);
    void OnUndo();
    LRESULT OnVectorsMarked(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static UINT FitThreadProc(CCommonThread* pThread);
    // Parabolic mode: the mean distance of the pairs and the fitted coefficients.
    void ShowPairsFit();
    // Stops a running fit, bounded, then gives the controls back.
    void StopFit();
    void EnableFitControls(bool bEnable);
    void EnableControl(int nID, bool bEnable);
    bool IsControlEnabled(int nID) const;
    // What a toggle of index iToggle held disabled comes back, Apply and Correct Vectors as they were
    // before it, and its caption.
    void ReleaseToggle(std::size_t iToggle);
    // Apply only with coefficients to apply.
    void EnableApplyByCoefficients();
    void WarnMissingDirections() const;
    // The coefficients from the piezo calibration file's current set, and the edits showing them.
    void ReadFileCoefficients();
    void ShowCoefficients();

    int m_iMode;
    std::unique_ptr<CImageSTM> m_pSource;
    std::unique_ptr<CImageSTM> m_pResult;
    bool m_bCorrected = false;
    CButtonLinearize m_tool;
    CButtonPreviewWithTools m_result;
    CNumericEdit m_editRatio;
    CNumericEdit m_editAngle;
    std::array<CNumericEdit, COEFFICIENTS> m_tEditsA;
    std::array<CNumericEdit, COEFFICIENTS> m_tEditsB;
    std::array<float, COEFFICIENTS> m_tfA{};
    std::array<float, COEFFICIENTS> m_tfB{};
    std::array<float, COEFFICIENTS> m_tfInvA{};
    std::array<float, COEFFICIENTS> m_tfInvB{};
    double m_lfRatio = 1.0;
    double m_lfAngle = 0.0;
    bool m_bXForward = true;
    bool m_bYUp = false;
    bool m_bInitialised = false;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::atomic<HWND> m_hNotified{nullptr};
    bool m_bFitRunning = false;
    // How Apply, Correct Vectors and Non Linear Fit stood when the last toggle was checked.
    bool m_bApplyWasEnabled = false;
    bool m_bCorrectWasEnabled = false;
    bool m_bFitWasEnabled = false;
    CCommonThread m_thread{"Dialog Linearize"};
};
