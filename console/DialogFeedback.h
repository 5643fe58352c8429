#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/FeedbackBarInterface.h"
#include "controls/ColorButton.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CFeedback;
class CScrollBar;

// The frame's "Feedback Control" bar of the main Z loop: on and off, linear or logarithmic, P and I
// with their fixed ratio, the feedback channel, the tilt compensation and its suggestion from the
// last line, the input smoothing, the automatic P search and the anti-parachuting. Enter in any
// edit and "Update" apply every edit at once; the scroll arrows store their value at once. The
// acquisition frame owns it. GUI thread only.
class CDialogFeedback : public CZoltDialogBar, public CFeedbackBarInterface
{
public:
    static constexpr const char* CAPTION = "Feedback Control";
    static constexpr const char* REMOVE_FEEDBACK_TEXT =
        "Danger. Removing feedback could Destroy your tip.\nContinue anyway?";
    static constexpr const char* CHANGE_CHANNEL_TEXT =
        "Danger. Changing feedback channel could Destroy your tip.\nContinue anyway?";
    static constexpr const char* SET_POINT_CHANGE_TEXT =
        "Warning. Set Point will be changed to %.3lf %s.\nContinue anyway?";
    static constexpr const char* ACTIVATE_PLL_TEXT =
        "Please, activate PLL before setting this channel as feedback channel.";

    // The edits, in the order of the bar.
    enum eEdit
    {
        EDIT_P,
        EDIT_I,
        EDIT_TILT_X,
        EDIT_TILT_Y,
        EDIT_SMOOTH,
        EDIT_AP_THRESHOLD_MIN,
        EDIT_AP_THRESHOLD_MAX,
        EDIT_AP_GAIN_BELOW,
        EDIT_AP_GAIN_ABOVE,
        EDIT_AP_CUBIC_G1,
        EDIT_AP_CUBIC_G2,
        EDITS
    };

    CDialogFeedback();
    ~CDialogFeedback() override;
    CDialogFeedback(const CDialogFeedback&) = delete;
    CDialogFeedback& operator=(const CDialogFeedback&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFeedback"; }
    // The first call configures the edits from the feedback object; every call refreshes the
    // buttons, the kind text, the channel list and the head's choice of radios or text.
    void InitToolTips() override;

    // Whether the edit takes the value as typed: within its integer digits and limits, and negative
    // only where the board allows its sign.
    static bool IsValueAllowed(int iEdit, double lfValue);
    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    CZoltComboBox& GetChannelCombo() { return m_comboChannel; }
    UINT GetOnOffIcon() const { return m_nOnOffIcon; }
    UINT GetChainIcon() const { return m_nChainIcon; }
    CString GetKindText() const { return m_strKind; }
    // The tooltip text a control has now; "" without one.
    CString GetToolTipText(UINT nID);

    // Applies every edit: P and I (announced; the controller downloaded once when either changed),
    // tilt, smoothing and anti-parachuting; a changed tilt goes to the board; every edit then shows
    // its value as applied and the settings are written.
    void OnUpdate();
    void ApplyTilt(double lfTiltX, double lfTiltY) override;
    // Tune tilt from the row of the forward "Topography" image: the estimated tilt is added to the
    // tilt edits, unapplied; false, nothing proposed, without the image, for a row outside it or
    // a line of fewer than two points, in 3D modes and for a null scan.
    bool TuneTilt(int iRow);
    // Posts the controls' and the scan bar's error scale's enabling.
    void OnPISearchEnded() override;
    void SetTiltXEdit(double lfValue);
    void SetTiltYEdit(double lfValue);
    void SetSmoothEdit(double lfValue);
    void EnableControls(bool bEnable, bool bPost);
    void UpdateOnOffButton();
    void UpdateChainButton();
    void UpdateKindText();
    void UpdateChannelCombo();
    void UpdateToolTips();

    // The remove-feedback and channel questions, once ticked, are not asked again this run.
    bool m_bDontAskRemoveFeedback = false;
    bool m_bDontAskChangeChannel = false;
    bool m_bDontAskSetPointChange = false;

protected:
    BOOL OnInitDialog() override;
    void OnFeedbackOnOff();
    void OnLinear();
    void OnLogarithmic();
    void OnTuneTilt();
    void OnChain();
    void OnAutoPI();
    void OnAntiParachuting();
    void OnAntiParachutingLinear();
    void OnAntiParachutingCubic();
    void OnSelChangeFeedbackChannel();
    void OnUpdateCommand() { OnUpdate(); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnFeedbackOn(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackPChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackIChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackSmoothSet(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackChannelSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackOnOffRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateI(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnUpdateAuto(CCmdUI* pCmdUI);
    void OnUpdateOnOff(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ConfigureEdits(const CFeedback& feedback);
    void SetLinear(bool bLinear);
    // The edit of the scroll bar, EDITS when none.
    int EditOfScrollBar(UINT nScrollID) const;
    // The edit's value into the object its name stands for.
    void StoreEdit(int iEdit);
    void ShowApplied(int iEdit, double lfValue);
    // The controller downloaded with the DSP thread held.
    static void DownloadController(CFeedback& feedback);
    // The new feedback channel (int 43) and set point (int 91, DAC) to the board, the DSP thread
    // held; false when the board did not take them.
    static bool SendChannelAndSetPoint(int iChannel, double lfSetPointDSPVolts);
    void ReselectChannel();
    void Unregister();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CZoltComboBox m_comboChannel;
    CColorButton m_buttonAuto;
    CColorButton m_buttonTuneTilt;
    CString m_strKind;
    UINT m_nOnOffIcon = 0;
    UINT m_nChainIcon = 0;
    bool m_bFirstInit = true;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
