#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/StaticIconActive.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"

class CCmdUI;
class CScrollBar;
class CSliderCtrl;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_RETRACE = 180;
inline constexpr UINT IDC_BUTTON_RETRACE_ACTIVE = 4801;
inline constexpr UINT IDC_STATIC_RETRACE_SET_POINT_TEXT = 4802;
inline constexpr UINT IDC_EDIT_RETRACE_SET_POINT = 4803;
inline constexpr UINT IDC_SCROLL_RETRACE_SET_POINT = 4804;
inline constexpr UINT IDC_STATIC_RETRACE_BIAS_TEXT = 4805;
inline constexpr UINT IDC_EDIT_RETRACE_BIAS = 4806;
inline constexpr UINT IDC_SCROLL_RETRACE_BIAS = 4807;
inline constexpr UINT IDC_STATIC_RETRACE_ELEVATION_TEXT = 4808;
inline constexpr UINT IDC_EDIT_RETRACE_ELEVATION = 4809;
inline constexpr UINT IDC_SCROLL_RETRACE_ELEVATION = 4810;
inline constexpr UINT IDC_STATIC_RETRACE_WAIT_TIME_TEXT = 4811;
inline constexpr UINT IDC_EDIT_RETRACE_WAIT_TIME = 4812;
inline constexpr UINT IDC_SCROLL_RETRACE_WAIT_TIME = 4813;
inline constexpr UINT IDC_STATIC_RETRACE_AMPLITUDE = 4814;
inline constexpr UINT IDC_EDIT_RETRACE_AMPLITUDE = 4815;
inline constexpr UINT IDC_SCROLL_RETRACE_AMPLITUDE = 4816;
inline constexpr UINT IDC_RETRACE_SEPARATOR_ADVANCED = 4817;
inline constexpr UINT IDC_CHECK_RETRACE_LITHO = 4818;
inline constexpr UINT IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN = 4819;
inline constexpr UINT IDC_SLIDER_FREQ_SHIFT_GAIN = 4820;
inline constexpr UINT IDC_STATIC_FSG_RANGE_AND_RES = 4821;
inline constexpr UINT IDC_RETRACE_GROUP_FEEDBACK = 4822;
inline constexpr UINT IDC_RADIO_RETRACE_FEEDBACK_ON = 4823;
inline constexpr UINT IDC_RADIO_RETRACE_FEEDBACK_OFF = 4824;
inline constexpr UINT IDC_RADIO_RETRACE_FEEDBACK_OFF_LINE = 4825;
inline constexpr UINT IDC_RADIO_RETRACE_FEEDBACK_OFF_OFFSET = 4826;
inline constexpr UINT IDC_RETRACE_GROUP_AUX_FEEDBACKS = 4827;
inline constexpr UINT IDC_RADIO_RETRACE_2ND_FEEDBACK_ON = 4828;
inline constexpr UINT IDC_RADIO_RETRACE_2ND_FEEDBACK_OFF = 4829;
inline constexpr UINT IDC_RADIO_RETRACE_3RD_FEEDBACK_ON = 4830;
inline constexpr UINT IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF = 4831;
inline constexpr UINT IDC_RADIO_RETRACE_4TH_FEEDBACK_ON = 4832;
inline constexpr UINT IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF = 4833;
inline constexpr UINT IDC_BUTTON_RETRACE_UPDATE = 4834;
// The frame's command that shows or hides the bar ("&Retrace Settings").

// The control bar of the second pass of retrace lines (CRetraceSettings): its set point (in the
// scan control bar's set-point unit), bias, Z lift, wait time and dynamic amplitude, what the
// Z feedback and the auxiliary loops do during it, and the advanced switches. "Update" or Enter
// stores the edits; a spin step stores its edit at once. The acquisition frame owns it. GUI
// thread only, except the Refresh operations, which other threads may call.
class CDialogRetrace : public CDialogBarResizing
{
public:
    // The edits in the order of their array.
    enum eEdit
    {
        EDIT_SET_POINT,
        EDIT_BIAS,
        EDIT_Z_LIFT,
        EDIT_WAIT_TIME,
        EDIT_DYNAMIC_AMPLITUDE,
        EDITS
    };

    static constexpr const char* CAPTION = "Retrace Settings";
    static constexpr double MAXIMUM_DYNAMIC_AMPLITUDE = 9.999999;
    static constexpr int FREQUENCY_SHIFT_GAINS = 32;

    CDialogRetrace();
    ~CDialogRetrace() override;
    CDialogRetrace(const CDialogRetrace&) = delete;
    CDialogRetrace& operator=(const CDialogRetrace&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogRetrace"; }
    // The bar's initialisation once its controls exist: the edits, radios, switches, slider and
    // tooltips from the retrace settings.
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const;
    CStaticIconActive* GetActivityIcon() { return &m_iconActive; }
    // The unit of the set-point edit: the scan control bar's set-point unit ("V" without it).
    static CString GetSetPointUnit();

    // "Update": all five edits into the retrace settings, then applied.
    void OnUpdate();
    // The edits and the label re-read the settings; from another thread the edits take the value
    // through their thread-safe set.
    void RefreshSetPoint();
    void RefreshBias();
    void RefreshDynamicAmplitude();
    void UpdateSetPointLabel();
    // The frequency-shift gain of the settings on the slider and its range label.
    void RefreshFrequencyShiftGain();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnClose();
    void OnUpdateCommand() { OnUpdate(); }
    void OnFeedbackOption(UINT nID);
    void OnAuxiliaryFeedback(UINT nID);
    void OnLithography();
    void OnJumpingOn1stScan();
    LRESULT OnBiasOutputChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighVoltageBiasChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateActivityIcon(CCmdUI* pCmdUI);
    void OnUpdateBias(CCmdUI* pCmdUI);
    void OnUpdateDynamicAmplitude(CCmdUI* pCmdUI);
    void OnUpdateAuxiliaryLockIn(CCmdUI* pCmdUI);
    void OnUpdateLithography(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    int EditIndex(const CNumericEdit* pEdit) const;
    int EditOfScrollBar(UINT nID) const;
    // One edit's value into the settings by its value name (the amplitude only with
    // bWithAmplitude), then applied.
    void StoreEdit(int iEdit, bool bWithAmplitude);
    // The radios of the feedback option and of the auxiliary loops from the settings.
    void SetFeedbackRadios();
    void SetAuxiliaryRadios();
    // With "Feedback On" the Z lift is fixed by the feedback, with any "Off" the set point.
    void ApplyFeedbackOptionModes();
    void EnableEdit(int iEdit, bool bEditable);
    // The bias edit takes the microscope's bias limits; a value outside goes to the nearest.
    void ApplyBiasLimits();
    void SetButtonCheck(UINT nID, bool bChecked);
    bool IsButtonChecked(UINT nID) const;
    // A value into an edit as applied, directly on the GUI thread, through the thread-safe set
    // elsewhere.
    static void ShowApplied(CNumericColorEdit* pEdit, double lfValue);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CStaticIconActive m_iconActive;
    CSliderCtrl* m_pSlider = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
