#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CWnd;

// The acquisition's bar of the Tolvex current amplifier: its two gains, 1 and 10 nA/V, switched
// through digital output 26. Its state is the document's CIVVariableGainSettings. With another
// preamplifier the bar initialises nothing.
class CDialogIVVariableGainSettingsTolvex : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Tolvex";
    static constexpr int LAST_GAIN_INDEX = 1;
    static constexpr int SIGNAL_GAIN = 26;

    CDialogIVVariableGainSettingsTolvex();
    ~CDialogIVVariableGainSettingsTolvex() override;
    CDialogIVVariableGainSettingsTolvex(const CDialogIVVariableGainSettingsTolvex&) = delete;
    CDialogIVVariableGainSettingsTolvex& operator=(const CDialogIVVariableGainSettingsTolvex&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogIVVariableGainSettingsTolvex"; }
    void InitToolTips() override;

    // The converter takes the index (0 or 1; others are ignored); with bSend output 26 follows.
    // The panels hear that the input gain changed.
    void SetGain(int iIndex, bool bSend);

protected:
    BOOL OnInitDialog() override;
    void OnGainRadio(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    static void SendGain(int iIndex);

    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
