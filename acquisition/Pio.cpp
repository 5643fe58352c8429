#include "acquisition/Pio.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"

namespace
{
constexpr int PARAMETER_DIGITAL_WORD = 1;
constexpr int PARAMETER_MOTOR_VOLTAGE = 1;
constexpr int DAC_LIMIT = 32767;
constexpr int ACTION_RETRY_MS = 5;
} // namespace

void CPio::SetDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bWriteNow, bool bRestart)
{
    const int iMask = static_cast<int>(1u << (static_cast<unsigned>(iBit) % 32u));
    const int iWord =
        bOn ? (m_iDigitalSignals.fetch_or(iMask) | iMask) : (m_iDigitalSignals.fetch_and(~iMask) & ~iMask);
    CDPRam* pDPRam = GetDPRam();
    if (!bWriteNow || !pDPRam)
        return;
    CMicro* pMicro = GetMicro();
    const bool bStopped = bStopThread && pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS);
    pDPRam->SetDPRamParameter(iWord, PARAMETER_DIGITAL_WORD);
    pDPRam->SetActionAndWait(DO_SET_DIGITAL_SIGNAL, ACTION_RETRY_MS);
    if (bStopped && bRestart)
        pMicro->RestartThread();
}

BOOL CPio::SetMotorVoltage(int iUnits)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return TRUE;
    pDPRam->SetDPRamParameter(std::clamp(iUnits, -DAC_LIMIT, DAC_LIMIT), PARAMETER_MOTOR_VOLTAGE);
    pDPRam->SetActionAndWait(DO_CHANGE_MOTOR_VOLTAGE, ACTION_RETRY_MS);
    return TRUE;
}

BOOL CPio::SetAmplifierGains(double lfZGain, double lfXYGain, double lfInputGain, int /*iZOption*/)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
        return TRUE;
    pElectronics->SetZGainValue(static_cast<float>(lfZGain), false);
    pElectronics->SetXYGainValue(static_cast<float>(lfXYGain), false);
    pElectronics->SetInputGain(0, static_cast<float>(lfInputGain));
    return TRUE;
}

void CPio::ResetOutputs()
{
    SetAmplifierGains(0.0, 0.0, 1.0, 0);
    SetMotorVoltage(0);
}
