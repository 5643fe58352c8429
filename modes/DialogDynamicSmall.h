#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/StaticIconActive.h"
#include "modes/LockInSettingsInterface.h"
#include "platform/win/Types.h"

class CCmdUI;
class CCommonLockIn;
class CPLL;
class CScrollBar;

// The docked "Dynamic Settings" bar of one oscillation unit during acquisition: the oscillation's
// on/off, the unit's settings (CLockInSettingsInterface), its PLL (analog or digital, phase P and
// I, on/off, filtered output, centring) and the dissipation (amplitude) feedback. The frame makes
// one per unit; a lithography program switches its PLL through WM_LITHO_SET_PLL. Everything that
// reaches the DSP is written with the DSP thread stopped. GUI thread only.
class CDialogDynamicSmall : public CDialogBarResizing, public CLockInSettingsInterface
{
public:
    // The bar's own edits.
    enum eBarEdit
    {
        BAR_EDIT_PHASE_P,
        BAR_EDIT_PHASE_I,
        BAR_EDIT_AMPL_P,
        BAR_EDIT_AMPL_I,
        BAR_EDIT_AMPL_SET_POINT,
        BAR_EDITS
    };
    static constexpr const char* CAPTION = "Dynamic Settings";
    static constexpr const char* CAPTION_2ND = "Dynamic Settings (2nd)";
    static constexpr const char* EFM_ACTIVE_TEXT = "The board could not be turned off because EFM is active";
    static constexpr const char* PFM_ACTIVE_TEXT = "The board could not be turned off because PFM is active";
    static constexpr double ANALOG_PLL_MAXIMUM = 255.0;
    static constexpr double DIGITAL_PLL_LIMIT = 100000.0;
    // The PLL's phase-P range per frequency-scan sensitivity unit of the analog board.
    static constexpr double PHASE_P_SENSITIVITY = 0.781;
    // The DSP parameter that tells a lithography program its PLL switch is done.
    static constexpr int LITHO_PLL_DONE_PARAMETER = 159;

    CDialogDynamicSmall(CCommonLockIn* pLockIn, CPLL* pPLL);
    ~CDialogDynamicSmall() override;
    CDialogDynamicSmall(const CDialogDynamicSmall&) = delete;
    CDialogDynamicSmall& operator=(const CDialogDynamicSmall&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogDynamicSmall"; }
    // Once the window exists: the edits, the PLL mode, title, panels, tooltips and conditions.
    void InitToolTips() override;

    CNumericColorEdit* GetBarEdit(int iEdit) const;
    // The bar's own edit of a scroll bar, null for any other.
    CNumericColorEdit* GetBarEditForScrollBar(UINT nID) const;
    void OnEditChanged(CNumericColorEdit* pEdit, bool bForce);
    void RefreshControls();
    // The bar's edits and then the unit's, with the DSP thread stopped around the unit's.
    void ApplyAll(bool bForce);
    // The analog PLL's phase P is bounded by the sensitivity, its phase I by 255.
    void UpdatePLLLimits();
    void ApplyFrequencyCoupling();
    void LimitAmplitude();
    void UpdateStateToolTips();
    bool CanSelectDigitalPLL() const;
    // The PLL's limits and formats for its mode.
    void SetPLLMode(bool bAnalog);
    // On/off of the oscillation, as the button and the frame's "Initialize (2nd)..." press it.
    void OnDynamicActive();
    void OnAdvancedSettings();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnClose();
    void OnMove(int x, int y);
    void OnUpdate();
    void OnLowPassFilter();
    void OnHighPassFilter();
    void OnTunePhase();
    void OnAnalogPLL();
    void OnDigitalPLL();
    void OnFilterOutput();
    void OnCenterOutput();
    void OnPLLCheck();
    void OnAmplitudeFeedbackCheck();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnUpdateDynamicActive(CCmdUI* pCmdUI);
    void OnUpdateLowPass(CCmdUI* pCmdUI);
    void OnUpdateHighPass(CCmdUI* pCmdUI);
    void OnUpdateAnalogPLL(CCmdUI* pCmdUI);
    void OnUpdateDigitalPLL(CCmdUI* pCmdUI);
    void OnUpdateFilterOutput(CCmdUI* pCmdUI);
    void OnUpdatePLLCheck(CCmdUI* pCmdUI);
    void OnUpdateConditioned(CCmdUI* pCmdUI);
    LRESULT OnLockInChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericStepped(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    LRESULT OnLithoSetPLL(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool IsSecondUnit() const;
    // The first unit's on/off shows as an icon unless the head is an STM head.
    bool HasActiveButton() const;
    void ShowPLLCheckText();

    CCommonLockIn* m_pCommonLockIn;
    CPLL* m_pPLL;
    std::array<std::unique_ptr<CNumericColorEdit>, BAR_EDITS> m_tpBarEdits;
    CStaticIconActive m_iconActive;
    // The state the on/off button's icon shows: -1 before the first, else 0 off and 1 on.
    int m_iShownActive = -1;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The frame's compact bar of unit 0 or 1 while its window exists; null otherwise. GUI thread.
CDialogDynamicSmall* GetDialogDynamicSmall(int iIndex);
// The maker the application registers for the frame's bars of this kind.
CZoltDialogBar* MakeDialogDynamicSmall(int iLockInBoard);
