#pragma once

#include <memory>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButton;
class CCmdUI;
class CScrollBar;
class CSliderCtrl;
class CStatic;
class CVaxi;

inline constexpr UINT IDD_DIALOG_FAN_CONTROL = 660;
inline constexpr UINT IDC_BUTTON_FAN_ON = 1015;
inline constexpr UINT IDC_SLIDER_FAN_SPEED = 1013;
// The slider's positions from stopped to full speed.
inline constexpr int FAN_SLIDER_STEPS = 50;

// The acquisition frame's bar that switches the Ampliq unit's fans on and off and sets their PWM
// speed with a slider. With another control unit, or none, its handlers do nothing. GUI thread.
class CDialogFanControl : public CZoltDialogBar
{
public:
    CDialogFanControl();
    ~CDialogFanControl() override;

    const char* GetRuntimeClassName() const override { return "CDialogFanControl"; }

    void InitToolTips() override;
    // The unit's fans at the speed while they are on, stopped while they are off.
    void ApplyFanSpeed();

    bool IsFanOn() const { return m_bFanOn; }
    int GetFanSpeed() const { return m_iFanSpeed; }
    // The lamp the on/off button shows; 0 before it was drawn.
    int GetFanIcon() const { return m_iFanIcon; }
    CSliderCtrl* GetSlider() const { return m_pSlider.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnFanOnOff();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateSlider(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The frame's control unit when it is the Ampliq one.
    static CVaxi* GetUnit();
    // The full scale of the unit board's converters; 0 without the unit.
    static int GetFullScale();
    void DrawFanButton();

    bool m_bFanOn = true;
    int m_iFanSpeed = 0;
    int m_iFanIcon = 0;
    std::unique_ptr<CButton> m_pFanButton;
    std::unique_ptr<CSliderCtrl> m_pSlider;
    std::unique_ptr<CStatic> m_pLabel;
};
