#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CScrollBar;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_PIEZORESPONSE = 664;
inline constexpr UINT IDC_BUTTON_PFM_MODE_VERTICAL = 4660;
inline constexpr UINT IDC_BUTTON_PFM_MODE_LATERAL = 4661;
inline constexpr UINT IDC_BUTTON_PFM_MODE_DUAL = 4662;
inline constexpr UINT IDC_BUTTON_PFM_CURVES = 4663;
inline constexpr UINT IDC_STATIC_PIEZORESPONSE_BIAS_AMP = 4664;
inline constexpr UINT IDC_EDIT_PIEZORESPONSE_BIAS_AMP = 4665;
inline constexpr UINT IDC_SCROLL_PIEZORESPONSE_BIAS_AMP = 4666;
inline constexpr UINT IDC_CHECK_PFM_AMPLIFIER = 4667;
inline constexpr UINT ID_PIEZORESPONSE_FIT_PHASE = 4668;
inline constexpr UINT IDC_BUTTON_PFM_MODE_DYN1 = 4669;
inline constexpr UINT IDC_BUTTON_PFM_MODE_DYN2 = 4670;
inline constexpr UINT IDC_PANEL_PFM = 4671;
inline constexpr UINT IDC_STATIC_PIEZORESPONSE_BIAS_FREQ = 4672;
inline constexpr UINT IDC_EDIT_PIEZORESPONSE_BIAS_FREQ = 4673;
inline constexpr UINT IDC_SCROLL_PIEZORESPONSE_BIAS_FREQ = 4674;
inline constexpr UINT IDC_STATIC_PFM_TIME_CONSTANT = 4675;
inline constexpr UINT IDC_PFM_EDIT_TIME_CONSTANT = 4676;
inline constexpr UINT IDC_PFM_SCROLL_TIME_CONSTANT = 4677;
inline constexpr UINT ID_UPDATE_PIEZORESPONSE = 4678;

// The acquisition frame's "PFM" bar of piezoresponse force microscopy over the document's
// piezoresponse settings: the vertical, lateral and dual mode switches with the wiring each needs,
// the AC bias amplitude and frequency, the lock-ins' time constant, the phase fit, the two
// dynamic-mode bars and the voltage-spectroscopy window. "Update" applies the three edits, Enter
// the one it confirms. Every handler does nothing without the settings. GUI thread only.
class CDialogPiezoresponse : public CDialogBarResizing
{
public:
    enum eEdit
    {
        EDIT_AMPLITUDE,
        EDIT_FREQUENCY,
        EDIT_TIME_CONSTANT,
        EDITS
    };

    static constexpr const char* CAPTION = "PFM";
    static constexpr const char* CONNECTIONS_CAPTION = "PFM connections";
    // The output that carries the AC bias: the output channels manager's index.
    static constexpr int BIAS_OUTPUT_INDEX = 3;

    CDialogPiezoresponse();
    ~CDialogPiezoresponse() override;
    CDialogPiezoresponse(const CDialogPiezoresponse&) = delete;
    CDialogPiezoresponse& operator=(const CDialogPiezoresponse&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogPiezoresponse"; }
    // The edits, checks, conditions and tooltips once the controls exist.
    void InitToolTips() override;
    CNumericColorEdit* GetEdit(int iEdit) const;

    // The cable connections a switch-on in the mode asks the user to check, in their order:
    // bSecondLockIn tells whether the control unit has lock-in 1, bAmplifier whether a PFM
    // amplifier (else an adder) feeds the bias.
    static std::vector<CString> GetConnectionReminders(int iMode, bool bAmplifier, bool bSecondLockIn);
    // The 13 time constants (ms) the lock-ins' output filters give.
    static std::vector<double> GetAllowedTimeConstants();

    // A mode button: PFM off while it is on, else on in the mode.
    void OnModeButton(int iMode);
    void OnFitPhase();
    // Update: the three edits applied.
    void OnUpdatePiezoresponse();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnClose();
    void OnModeCommand(UINT nID);
    void OnCurves();
    void OnDynamicBar(UINT nID);
    void OnAmplifier();
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnLockInChanged(WPARAM wParam, LPARAM lParam);
    // Controls with conditions follow them; the rest stay enabled.
    void OnUpdateControl(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void ApplyEdit(int iEdit);
    // The switch-on in the mode, refused with a message when the bias output serves another
    // function.
    void SwitchOn(int iMode);
    void SwitchOff();
    void ShowTimeConstant();
    // The edit's value shown as applied.
    void ShowApplied(int iEdit, double lfValue);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The PFM conditions of the system-condition table, which the PFM bar's and the dynamic bars'
// controls follow. GUI thread.
void RegisterPiezoresponseConditions();
