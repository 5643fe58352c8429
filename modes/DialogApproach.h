#pragma once

#include "acquisition/ApproachDialogInterface.h"
#include "controls/DialogResizing.h"
#include "platform/win/String.h"

class CJoystick;

// To an approach panel from itself: wParam the control a gamepad button clicks.
inline constexpr UINT WM_GAMEPAD_CLICK = 0x8112;

// The base of every approach and motor panel: what the acquisition frame and the scan's long-time
// Z stabilisation call on the panel without knowing its kind. The frame creates its one panel
// hidden and shows and hides it with its Approach command. GUI thread only, but for what the DSP
// thread's motor approach reads through CApproachDialogInterface: the panel is registered there
// while it lives.
class CDialogApproach : public CDialogResizing, public CApproachDialogInterface
{
public:
    explicit CDialogApproach(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialogApproach() override;

    // Creates the window hidden, whatever the stored placement says.
    BOOL CreateHidden();
    // Creates the modeless window from the template, without a parent, placement restored.
    BOOL CreateModeless();
    virtual bool UsesXYOutputs() const { return true; }
    // A copy of the head's approach type; empty without a head.
    virtual CString GetApproachType() const;
    static CString GetHeadApproachType();
    virtual void InitControls() {}
    // One coarse step: true towards the sample, false away from it (the inertial panel reads it the
    // other way round).
    virtual void OneStepMotion(bool /*bStep*/) {}
    UINT GetTemplateId() const { return m_nIDApproachTemplate; }
    // The gamepad whose buttons, sticks and throttle drive the panel; not owned; without one set,
    // the acquisition frame's.
    void SetGamepad(CJoystick* pGamepad) { m_pGamepad = pGamepad; }
    CJoystick* GetGamepad() const;
    const char* GetRuntimeClassName() const override { return "CDialogApproach"; }

    // The approach values are fixed defaults until the panel has controls for them. Only the
    // inertial panel of "Attocube" heads drives a positioner: here the board approaches, and
    // positioner commands and steps are refused.
    CString GetPositioner() const override { return CString(); }
    double GetApproachSpeed() const override { return m_lfApproachSpeed; }
    int GetNumberOfSteps() const override { return m_iNumberOfSteps; }
    int GetApproachStepTime() const override { return m_iStepTime; }
    int GetSettleTime() const override { return m_iSettleTime; }
    double GetApproachP() const override { return m_lfApproachP; }
    double GetApproachI() const override { return m_lfApproachI; }
    int GetApproachTypeCode() const override;
    bool ShowsValues() const override { return m_bShowsValues; }
    BOOL SendAxisCommand(const CString& strCommand, const CString& strArgument) override;
    BOOL MakeSteps() override;
    void StartStepApproach() override {}

protected:
    // The long-time Z stabilisation's step (wParam 1 towards the sample), asked by the DSP thread.
    LRESULT OnLongTimeZStep(WPARAM wParam, LPARAM lParam);
    // The click a gamepad button posted, as the user's own.
    LRESULT OnGamepadClick(WPARAM wParam, LPARAM lParam);
    // The panel's own close: the acquisition frame hides it when it is the frame's panel, so that
    // the frame's pause of the temperature polling ends with it; otherwise it only hides.
    void HidePanel();
    // A gamepad button (wParam 1 pressed, 0 released) drives the push-like control nID by a posted
    // click: alone, a press toggles it; with Start held, the control follows the button. A
    // missing, disabled or hidden control is left alone.
    void ForwardGamepadButton(int nID, WPARAM wParam);

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDApproachTemplate;
    CJoystick* m_pGamepad = nullptr;
    double m_lfApproachSpeed = 1000.0;
    int m_iNumberOfSteps = 10;
    int m_iStepTime = 100;
    int m_iSettleTime = 100;
    double m_lfApproachP = 1.0;
    double m_lfApproachI = 1.0;
    bool m_bShowsValues = false;
};
