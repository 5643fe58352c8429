#pragma once

#include "devices/TemperatureController.h"
#include "foundation/Measure.h"

// The temperature source fed by the two companion programs through the mailslots: the temperature
// monitor reports up to four temperatures in kelvin ("TM", CR, then entries "i:T K" apart by two
// characters), the power source controller a current ("PSC", CR, "C:12.5mA") or a voltage
// ("PSC", CR, "V:3.3V"). Each reading applies the messages received since the previous one; a
// channel no message reported since is not valid (-1). The acquisition document owns it.
class CZoltSolutionsTM : public CTemperatureController
{
public:
    // Connects to the companions and, when either answered, reads at once.
    CZoltSolutionsTM();
    ~CZoltSolutionsTM() override;

    // An "Open" message to each companion whose slot could be opened; true when either was.
    bool Connect();
    bool IsConnected() const override { return m_bConnected; }
    // Applies every waiting message; the first channel's temperature.
    double GetTemperature() override;
    // One message as a reading applies it; next is the first channel not yet accounted for.
    void ApplyMessage(const CString& strText, int& iNext);
    HWND GetPanelWindow() override { return PanelWindow().hWnd; }
    static PanelWindowSlot_t& PanelWindow();

    CMeasure GetPowerSourceCurrent() const { return CMeasure(m_lfCurrent, "mA"); }
    CMeasure GetPowerSourceVoltage() const { return CMeasure(m_lfVoltage, "V"); }

private:
    // Channels from the first to before the last are not reported.
    void MarkNotReported(int iFirst, int iLast);

    bool m_bConnected = false;
};

// The acquisition document's monitor; null without one. Any thread.
CZoltSolutionsTM* GetZoltSolutionsTM();
void SetZoltSolutionsTM(CZoltSolutionsTM* pMonitor);
