#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"

class CCmdUI;
class CScrollBar;

// The bar's two templates (the STM one has no NFOC group) and its controls.
inline constexpr UINT IDD_DIALOG_SCAN_OPTIONS = 179;
inline constexpr UINT IDD_DIALOG_SCAN_OPTIONS_STM = 226;
inline constexpr UINT IDC_RADIO_SCANX_SIERRA = 4902;
inline constexpr UINT IDC_RADIO_SCANX_IDA = 4903;
inline constexpr UINT IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE = 4904;
inline constexpr UINT IDC_RADIO_SCANY_SIERRA = 4905;
inline constexpr UINT IDC_RADIO_SCANY_IDA = 4906;
inline constexpr UINT IDC_RADIO_SCANY_VUELTA = 4907;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_XWAIT = 4908;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_XWAIT = 4909;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_XWAIT = 4910;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_YWAIT = 4911;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_YWAIT = 4912;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_YWAIT = 4913;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_JUMPOFF = 4914;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_JUMPOFF = 4915;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_JUMPOFF = 4916;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_ROUND = 4917;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_ROUND = 4918;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_ROUND = 4919;
inline constexpr UINT IDC_CHECK_SCAN_NON_LINEAR_CORRECTION = 4920;
inline constexpr UINT IDC_SEPARATOR = 4921;
inline constexpr UINT IDC_CHECK_NFOC_ENABLED = 4922;
inline constexpr UINT IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION_LABEL = 4923;
inline constexpr UINT IDC_RADIO_CONTACT_NFOC_IMAGE = 4924;
inline constexpr UINT IDC_RADIO_CONTACT_NFOC_LINE = 4925;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_FRAMES = 4926;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_FRAMES = 4927;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_FRAMES = 4928;
inline constexpr UINT IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION = 4929;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_RECOVER_TIME = 4930;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_RECOVER_TIME = 4931;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_RECOVER_TIME = 4932;
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_Z_LIFT = 4933;
inline constexpr UINT IDC_EDIT_SCAN_OPTIONS_Z_LIFT = 4934;
inline constexpr UINT IDC_SCROLL_SCAN_OPTIONS_ZLIFT = 4935;
// The "Scan Z" group: the scanning-mode switches (the STM template has only retrace and CITS).
inline constexpr UINT IDC_STATIC_SCAN_OPTIONS_SCAN_Z = 12060;
inline constexpr UINT IDC_CHECK_SCAN_OPTIONS_DYNAMIC = 12061;
inline constexpr UINT IDC_CHECK_SCAN_OPTIONS_JUMPING = 12062;
inline constexpr UINT IDC_CHECK_SCAN_OPTIONS_RETRACE = 12063;
inline constexpr UINT IDC_CHECK_SCAN_OPTIONS_CITS = 12064;
// The frame's command that shows or hides the bar ("&Scan options") is ID_SCANNING_GENERAL_SETTINGS.

// The control bar of the scan options (CScanOptions): the X and Y scan directions, the delays,
// the safety lift, the round percent, the non-linear correction switch and, for every head but
// an STM, the normal force offset correction (NFOC). An edit stores its value when it loses the
// focus or is confirmed; a spin step stores at once. The acquisition frame owns it. GUI thread
// only.
class CDialogScanOptions : public CDialogBarResizing
{
public:
    // The edits in the order of their array; the last three only with the NFOC group.
    enum eEdit
    {
        EDIT_X_DELAY,
        EDIT_Y_DELAY,
        EDIT_SAFETY_Z_LIFT,
        EDIT_ROUND_PERCENT,
        EDIT_FRAMES,
        EDIT_RECOVER_TIME,
        EDIT_Z_LIFT,
        EDITS
    };

    static constexpr const char* CAPTION = "Scan Options";

    // The NFOC group only when the active head is not an STM.
    CDialogScanOptions();
    ~CDialogScanOptions() override;
    CDialogScanOptions(const CDialogScanOptions&) = delete;
    CDialogScanOptions& operator=(const CDialogScanOptions&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogScanOptions"; }
    // The template for the active head: the STM one for an "STM" head.
    static UINT GetTemplateForHead();
    bool HasNormalForceGroup() const { return m_bNormalForceGroup; }
    // The bar's initialisation once its controls exist: edits, radios, caption, panel, tooltips
    // and conditions.
    void InitToolTips() override;

    // Null for an edit the bar lacks.
    CNumericColorEdit* GetEdit(int iEdit) const;
    // The radios of the current X and Y modes checked, the others not; the round percent edit
    // shows the options' value as applied.
    void RefreshDirections();
    // The round percent typed in the edit, and whether it differs from the applied one.
    bool GetPendingRoundPercent(double& lfValue) const;
    // The non-linear correction box shows the value.
    void SetNonLinearCorrectionCheck(bool bOn);

    // The scanning-mode switches (DialogScanOptionsModes.cpp). Each holds the DSP thread, brings
    // the board to DO_NOTHING, tells it the mode (DO_CHANGE_SCANNING_MODE with the code in int
    // parameter 0) and switches the host's side; a board that does not answer switches nothing and
    // the button shows the mode as it stays. The thread is given back on every path.
    static constexpr int SCANNING_MODE_NORMAL = 0;
    static constexpr int SCANNING_MODE_JUMPING_PLUS = 1;
    static constexpr int SCANNING_MODE_RETRACE = 2;
    static constexpr int SCANNING_MODE_CITS = 3;
    static constexpr int SCANNING_MODE_THERMOVOLTAGE = 4;
    // The board brought to DO_NOTHING, then told the mode; false when it did not answer (always
    // true without a board). The caller holds the DSP thread.
    static bool HaltBoard();
    static bool ChangeScanningMode(int iCode);
    void OnCheckDynamic();
    void OnCheckJumping();
    void OnCheckRetrace();
    void OnCheckCITS();
    // On when off and off when on; bWithdraw withdraws the tip first while the loop is on.
    bool ToggleDynamicMode(bool bWithdraw);
    void SwitchDynamicModeOn(bool bWithdraw);
    void SwitchDynamicModeOff(bool bWithdraw);
    void EnterJumpingMode();
    void LeaveJumpingMode();
    void EnterRetraceMode();
    void LeaveRetraceMode();
    void SetDynamicButton(const CString& strText, bool bCheck);
    // The buttons' texts and checks from the options.
    void RefreshModeButtons();
    static bool IsCITSMode();
    // The contact mode's set point (V), P, I and preamplifier gain, kept while dynamic mode is on.
    double m_lfContactPreamplifierGain = 1.0;
    double m_lfContactP = 0.0;
    double m_lfContactI = 0.0;

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnClose();
    void OnXDirection(UINT nID);
    void OnYDirection(UINT nID);
    void OnNonLinearCorrection();
    void OnNormalForceEnabled();
    void OnNormalForceSynchronization(UINT nID);
    LRESULT OnEditCommitted(WPARAM wParam, LPARAM lParam);
    void OnUpdateOnlyForward(CCmdUI* pCmdUI);
    void OnUpdateYDelay(CCmdUI* pCmdUI);
    void OnUpdateBackwardRetrace(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnUpdateModeButton(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    int EditIndex(LPARAM lParam) const;
    // The edit's value into its field, then shown as applied.
    void StoreEdit(int iEdit);
    void SetButtonCheck(UINT nID, bool bChecked);
    bool IsButtonChecked(UINT nID) const;
    // The image/line radios and the unit label from the options.
    void RefreshSynchronization();
    // The "Scan Z" group under the bar's other controls, from the height y (dialog units).
    BOOL CreateModeButtons(int y);
    // The "Scan Z" group's height with its margin, in dialog units: a row for each two buttons.
    int GetModesHeight() const;
    void InitModeButtons();

    bool m_bNormalForceGroup = true;
    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
