#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// Switches one range of the Omicron interface on the control unit's digital lines: the current
// gain (x1 or x10, line 2) or the bias divider (x1 or x0.1, line 1, switched with the tip withdrawn
// and the bias at 0 V, after which the lithography program is rebuilt for the new bias scale).
// The panels then re-read their channel scalings.
void SetOmicronGain(bool bCurrent, bool bHigh);

// The Omicron interface bar: the two range switches and the laser power, sent through the output
// "Channel 10". The acquisition frame owns it. GUI thread only.
class CDialogOmicronGains : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Omicron Interface Settings";
    // The thread's acknowledgement of a photodiode tune given back to it.
    static constexpr DWORD PHOTODIODE_TUNE_ACK_TIMEOUT_MS = 30000;

    CDialogOmicronGains();
    ~CDialogOmicronGains() override;
    CDialogOmicronGains(const CDialogOmicronGains&) = delete;
    CDialogOmicronGains& operator=(const CDialogOmicronGains&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogOmicronGains"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit() const { return m_pEditLaserSetPoint.get(); }
    // Sends the laser power (a fraction) with the DSP thread idle: DAC 0 while the laser is off.
    // Nothing is sent without the output channel or with no sampling frequency.
    void ApplyLaserSetPoint(double lfFraction);

protected:
    BOOL OnInitDialog() override;
    void OnIGain1();
    void OnIGain2();
    void OnUGain1();
    void OnUGain2();
    void OnUpdateIGainTitle(CCmdUI* pCmdUI);
    // The current range is an STM head's only.
    void OnUpdateIGain(CCmdUI* pCmdUI);
    void OnUpdateUGainTitle(CCmdUI* pCmdUI);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnLaserSwitchChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The edit's value becomes the applied set point and is sent.
    void ApplyEditValue();

    std::unique_ptr<CNumericColorEdit> m_pEditLaserSetPoint;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The acquisition frame's Omicron interface bar; null while the frame has none.
CDialogOmicronGains* GetDialogOmicronGains();
