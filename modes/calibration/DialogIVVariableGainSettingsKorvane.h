#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CWnd;

// The acquisition's bar of the maker's variable-gain current amplifier and of the TUNA amplifier:
// four gains (10 to 10000 nA/V, or 0.1 to 100 pA/V for the TUNA) switched through digital outputs
// 21 and 20, the fit of the input offset and, where the head can switch the converter, its on/off
// button. Its state is the document's CIVVariableGainSettings. With another preamplifier the bar
// initialises nothing.
class CDialogIVVariableGainSettingsKorvane : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "VG IV Settings";
    static constexpr const char* TUNA_CAPTION = "TUNA Settings";
    static constexpr int LAST_GAIN_INDEX = 3;
    static constexpr int SIGNAL_HIGH = 21;
    static constexpr int SIGNAL_LOW = 20;

    CDialogIVVariableGainSettingsKorvane();
    ~CDialogIVVariableGainSettingsKorvane() override;
    CDialogIVVariableGainSettingsKorvane(const CDialogIVVariableGainSettingsKorvane&) = delete;
    CDialogIVVariableGainSettingsKorvane& operator=(const CDialogIVVariableGainSettingsKorvane&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogIVVariableGainSettingsKorvane"; }
    void InitToolTips() override;

    // The converter takes the index (0 to 3; others are ignored) and the two outputs of the index
    // are sent; the panels hear that the input gain changed.
    void SetGain(int iIndex);
    // The tip the on/off button shows for the converter's present state.
    static CString GetOnOffTip();

protected:
    BOOL OnInitDialog() override;
    void OnGainRadio(UINT nID);
    void OnOnOff();
    void OnFitOffset();
    void OnUpdateGainRadio(CCmdUI* pCmdUI);
    void OnUpdateGainCaption(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void ShowOnOffState();

    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
