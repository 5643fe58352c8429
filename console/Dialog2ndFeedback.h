#pragma once

#include <array>
#include <memory>

#include "acquisition/2ndFeedbackPage.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class C2ndFeedback;
class CCmdUI;
class CScrollBar;

// One page of the auxiliary feedback loops' panel: the loop's P and I (as mantissas over a common
// decimal exponent), set point, input and output channels, its switch and the output's level.
// Update, or Enter in an edit, stores the values and, while the acquisition is stopped, downloads
// the loop; while scanning the DSP thread writes it with the scan parameters. A switch-off while
// scanning is left pending for the DSP thread. GUI thread only.
class CDialog2ndFeedback : public CZoltDialog, public C2ndFeedbackPage
{
public:
    static constexpr const char* CAPTION = "Auxiliary Feedback Control";
    static constexpr const char* LOOP_IN_USE_TEXT = "This feedback loop is being used by %s.";

    enum eEdit
    {
        EDIT_P,
        EDIT_I,
        EDIT_SET_POINT,
        EDIT_EXPONENT,
        EDIT_OUTPUT,
        EDITS
    };

    CDialog2ndFeedback(C2ndFeedback* pLoop, CWnd* pParent);
    ~CDialog2ndFeedback() override;
    CDialog2ndFeedback(const CDialog2ndFeedback&) = delete;
    CDialog2ndFeedback& operator=(const CDialog2ndFeedback&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialog2ndFeedback"; }
    BOOL OnInitDialog() override;

    // P and I as two mantissas over one decimal exponent: e = floor(log10) of the smaller
    // magnitude (of the larger one when the smaller is 0, 0 when both are equal), and 0 when that
    // is within 3 of 0 or below -100.
    static void SplitGains(double lfP, double lfI, double* plfP, double* plfI, int* piExponent);

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    CZoltComboBox& GetInputCombo() { return m_comboInput; }
    CZoltComboBox& GetOutputCombo() { return m_comboOutput; }
    CButtonMaxMinLevel& GetLevel() { return m_level; }
    C2ndFeedback* GetLoop() const { return m_pLoop; }
    UINT GetOnOffIcon() const { return m_nOnOffIcon; }
    CString GetKindText() const { return m_strKind; }

    // The values into the loop, downloaded while the acquisition is stopped.
    void OnUpdate();
    // The loop's switch, unless another function uses it.
    void OnOnOff();
    // What uses the loop so that it cannot be switched; "" when nothing does.
    CString GetLoopUser() const;
    // The loop marked on, or off: while scanning, or with bDefer, only pending for the DSP thread;
    // otherwise the board ends it (the loop stays on when it does not).
    void SwitchLoop(bool bOn, bool bDefer);
    void OnLoopSwitched(bool bOn) override;
    // The output's value and level from the row just acquired.
    void ShowOutputLevels(int iRow);
    // The edits from the loop's P and I, and every other control from the loop.
    void RefreshFromLoop();
    void RefreshOutputCombo();
    void RefreshInputCombo();

protected:
    void OnUpdateCommand() { OnUpdate(); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSelChangeInput();
    void OnSelChangeOutput();
    LRESULT OnChannelSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnOnOffMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoopChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateSetPoint(CCmdUI* pCmdUI);
    void OnUpdateOutput(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    double GetScale() const;
    void ShowGains();
    void ShowSetPoint();
    void UpdateOnOffButton();
    void UpdateSetPointLimits();
    void UpdateComboTips();
    void Download();

    C2ndFeedback* m_pLoop;
    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CZoltComboBox m_comboInput;
    CZoltComboBox m_comboOutput;
    CButtonMaxMinLevel m_level;
    CString m_strKind;
    UINT m_nOnOffIcon = 0;
    int m_iExponent = 0;
};
