#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/WizardBarInterface.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CProgressCtrlX;
class CScrollBar;
class CCmdUI;

// The bar's template, as the acquisition frame makes it, and its controls.
inline constexpr UINT IDD_DIALOG_WIZARD = 700;
inline constexpr UINT IDC_STATIC_SIZE = 7001;
inline constexpr UINT IDC_STATIC_FREQUENCY = 7002;
inline constexpr UINT IDC_STATIC_FEEDBACK = 7003;
inline constexpr UINT IDC_STATIC_SETPOINT = 7004;
inline constexpr UINT IDC_STATIC_BIAS = 7005;
inline constexpr UINT IDC_WIZARD_EDIT_SIZE = 7006;
inline constexpr UINT IDC_EDIT_TOPO_FREQUENCY = 7007;
inline constexpr UINT IDC_EDIT_TOPO_FEEDBACK = 7008;
inline constexpr UINT IDC_EDIT_TOPO_SETPOINT = 7009;
inline constexpr UINT IDC_WIZARD_BIAS = 7010;
inline constexpr UINT IDC_SCROLL_TOPO_SIZE = 7011;
inline constexpr UINT IDC_SCROLL_TOPO_FREQUENCY = 7012;
inline constexpr UINT IDC_SCROLL_TOPO_FEEDBACK = 7013;
inline constexpr UINT IDC_SCROLL_TOPO_SETPOINT = 7014;
inline constexpr UINT IDC_WIZARD_SCROLL_BIAS = 7015;
inline constexpr UINT IDC_STATIC_WIZARD_QUALITY = 7016;
inline constexpr UINT IDC_RADIO_Q_PREVIEW = 7017;
inline constexpr UINT IDC_RADIO_Q_GOOD = 7018;
inline constexpr UINT IDC_RADIO_Q_OPTIMUM = 7019;
inline constexpr UINT IDC_STATIC_POSITION = 7020;
inline constexpr UINT IDC_WIZARD_BUTTON_UP = 7021;
inline constexpr UINT IDC_WIZARD_BUTTON_DOWN = 7022;
inline constexpr UINT IDC_WIZARD_BUTTON_LEFT = 7023;
inline constexpr UINT IDC_WIZARD_BUTTON_RIGHT = 7024;
inline constexpr UINT IDC_WIZARD_BUTTON_CENTER = 7025;
inline constexpr UINT IDC_PROGRESS_DIALOG_DAW = 7026;
inline constexpr UINT IDC_STATIC_DIALOG_DAW = 7027;
// The delayed size change of a size typed while no wizard sheet is open.
inline constexpr UINT WIZARD_SIZE_TIMER = 43524;
inline constexpr UINT WIZARD_SIZE_DELAY_MS = 1500;

// The small bar of wizard mode: image size, speed, feedback power, set point and bias, applied at
// once to the scan and the Z feedback and mirrored to the scan bar; three quality presets; the
// scan position moves; the automatic search of the feedback power; and a progress bar while the
// system adjusts or saves. The acquisition frame owns it. GUI thread; workers reach it only by
// posted messages (SetAdjusting with bPost).
class CDialogWizardDA : public CZoltDialogBar, public CWizardBarInterface
{
public:
    static constexpr const char* CAPTION = "Wizard Acquisition Dialog";
    static constexpr const char* AUTO_FEEDBACK_TIP = "Finds a better parameter for the feedback.";
    static constexpr const char* STOP_FEEDBACK_TIP = "Stop the 'auto feedback' parameter's seach.";

    // The edits in the order of their array.
    enum eEdit
    {
        EDIT_SIZE,
        EDIT_FREQUENCY,
        EDIT_FEEDBACK,
        EDIT_SET_POINT,
        EDIT_BIAS,
        EDITS
    };

    // The set point's unit comes from the active head: "V" for "AFM", else "nA".
    CDialogWizardDA();
    ~CDialogWizardDA() override;
    CDialogWizardDA(const CDialogWizardDA&) = delete;
    CDialogWizardDA& operator=(const CDialogWizardDA&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogWizardDA"; }
    void InitToolTips() override;
    // The progress bar's tooltip is the time left of the image being acquired.
    CString GetToolTipHeader(UINT nID) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    bool IsSearching() const { return m_bSearching; }
    CString GetSetPointUnit() const { return m_strSetPointUnit; }
    // The wizard's head step chose the head type: the set point's unit and label follow.
    void SetSetPointUnit(const CString& strUnit);
    CProgressCtrlX* GetProgress() const { return m_pProgress.get(); }

    // The named value applied to the scan or the feedback; 1 accepted, 0 refused.
    int ApplyParameters(const CString& strName, double lfValue) override;
    // A quality preset: the points per line, the speed in lines/s and its index.
    void ChangeQuality(int iPoints, double lfSpeed, int iQuality);
    // No preset applies any more.
    void ClearQuality() override;
    // Idle or adjusting: the parameter and position groups, the quality controls, the
    // auto-feedback button, the "Adjusting" text and (bTouchProgress) the progress bar. With
    // bPost the changes are posted, so that any thread may call it.
    void SetAdjusting(bool bAdjusting, bool bAutoFeedbackEnabled, bool bTouchProgress, bool bPost);
    // Unless bFromWorker: the set point's colour refreshed and (bUncheck) the button unchecked.
    void ResetAutoFeedback(bool bUncheck, bool bFromWorker);
    // Size, frequency, set point and bias read again from the scan.
    void RefreshValues();
    // Also the feedback power unless bSetPointOnly; the set point is sent to the board.
    void RefreshFromSettings(bool bSetPointOnly);
    void UpdateTooltips();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnWizardProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowSetPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackPChanged(WPARAM wParam, LPARAM lParam);
    void OnQualityPreview();
    void OnQualityGood();
    void OnQualityOptimum();
    void OnMoveUp();
    void OnMoveDown();
    void OnMoveLeft();
    void OnMoveRight();
    void OnMoveCenter();
    void OnAutoFeedback();
    void OnUpdatePosition(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The delayed size change; false when the edit shows the size in use.
    bool ChangeSizeNow();
    void ShowItem(UINT nID, bool bShow, bool bPost);
    void EnableItem(UINT nID, bool bEnable, bool bPost);
    void CheckQualityRadio(int iQuality);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::unique_ptr<CProgressCtrlX> m_pProgress;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    CString m_strSetPointUnit;
    // The feedback search this bar started runs.
    bool m_bSearching = false;
};
