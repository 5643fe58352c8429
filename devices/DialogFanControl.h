#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CScrollBar;

inline constexpr UINT IDD_DIALOG_FAN_CONTROL = 835;
inline constexpr UINT IDC_SLIDER_FAN_SPEED = 1013;
inline constexpr UINT IDC_BUTTON_FAN_ON = 1015;
// The slider's steps from still to full speed.
inline constexpr int FAN_SLIDER_STEPS = 50;

// The acquisition frame's bar of the Ampliq unit's fans: on and off, and their speed on a slider.
// Without that unit its handlers do nothing. GUI thread.
class CDialogFanControl : public CZoltDialogBar
{
public:
    // The fans on, at full speed when the unit exists.
    CDialogFanControl();

    const char* GetRuntimeClassName() const override { return "CDialogFanControl"; }

    void InitToolTips() override;
    bool IsFanOn() const { return m_bFanOn; }
    int GetFanSpeed() const { return m_iFanSpeed; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnFanOn();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateSlider(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The unit's fans at the speed while on, still while off.
    void ApplyFanSpeed();
    void RefreshButton();

    bool m_bFanOn = true;
    int m_iFanSpeed = 0;
    CButton m_buttonOn;
    CStatic m_labelSpeed;
    CSliderCtrl m_slider;
};
