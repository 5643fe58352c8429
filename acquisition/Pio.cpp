#include "acquisition/Pio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"

namespace
{
constexpr int PARAMETER_DIGITAL_WORD = 1;
// The value of an output action travels in parameter 1, as the digital word does.
constexpr int PARAMETER_OUTPUT_VALUE = 1;
constexpr int DAC_LIMIT = 32767;
constexpr int ACTION_RETRY_MS = 5;

int BitMask(int iBit)
{
    return static_cast<int>(1u << (static_cast<unsigned>(iBit) % 32u));
}

// The thread stopped for an exchange when it runs and the caller asks; whether it was.
bool StopRunningThread(bool bStop)
{
    CMicro* pMicro = GetMicro();
    return bStop && pMicro && !pMicro->IsThreadStopped() && pMicro->StopThread(FALSE, TRUE, TRUE);
}
} // namespace

void CPio::ReadDigitalWord(int iLeadAction)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    // The simulated board answers no action: what it would give back is whatever another action
    // left in the parameter, so the word kept here is the only one.
    if (const CDsp* pDsp = GetDsp(); pDsp && pDsp->IsSimulation())
    {
        m_bDigitalWordRead = true;
        return;
    }
    pDPRam->SetActionAndWait(iLeadAction, ACTION_RETRY_MS);
    pDPRam->SetActionAndWait(DO_GET_DIGITAL_SIGNAL, ACTION_RETRY_MS);
    m_iDigitalSignals = pDPRam->GetDPRamParameter(PARAMETER_DIGITAL_WORD);
    m_bDigitalWordRead = true;
}

void CPio::SetDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bApply, bool bRestart)
{
    const bool bStopped = StopRunningThread(bStopThread && bRestart);
    if (bApply)
        ReadDigitalWord(DO_PAUSE_DSP);
    const int iMask = BitMask(iBit);
    const int iWord =
        bOn ? (m_iDigitalSignals.fetch_or(iMask) | iMask) : (m_iDigitalSignals.fetch_and(~iMask) & ~iMask);
    if (bApply)
        if (CDPRam* pDPRam = GetDPRam())
        {
            pDPRam->SetDPRamParameter(iWord, PARAMETER_DIGITAL_WORD);
            pDPRam->SetActionAndWait(DO_SET_DIGITAL_SIGNAL, ACTION_RETRY_MS);
        }
    if (bStopped)
        GetMicro()->RestartThread();
}

void CPio::SetTwoDigitalSignals(int iBitA, int iBitB, bool bOnA, bool bOnB, bool bStopThread)
{
    const bool bStopped = StopRunningThread(bStopThread);
    ReadDigitalWord(DO_NOTHING);
    int iWord = m_iDigitalSignals;
    for (const auto& [iBit, bOn] : {std::pair{iBitA, bOnA}, std::pair{iBitB, bOnB}})
        iWord = bOn ? (iWord | BitMask(iBit)) : (iWord & ~BitMask(iBit));
    m_iDigitalSignals = iWord;
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetDPRamParameter(iWord, PARAMETER_DIGITAL_WORD);
        pDPRam->SetActionAndWait(DO_SET_DIGITAL_SIGNAL, ACTION_RETRY_MS);
    }
    if (bStopped)
        GetMicro()->RestartThread();
}

int CPio::GetDigitalSignal(int iBit)
{
    if (!m_bDigitalWordRead)
        ReadDigitalWord(DO_NOTHING);
    return (m_iDigitalSignals & BitMask(iBit)) != 0 ? 1 : 0;
}

int CPio::VoltsToDAC(double lfVolts)
{
    const double lfUnits = std::trunc(lfVolts * 65536.0 / 20.0);
    return static_cast<int>(
        std::clamp(lfUnits, static_cast<double>(-DAC_LIMIT), static_cast<double>(DAC_LIMIT)));
}

BOOL CPio::SendOutput(int iValue, int iAction)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return TRUE;
    pDPRam->SetDPRamParameter(std::clamp(iValue, -DAC_LIMIT, DAC_LIMIT), PARAMETER_OUTPUT_VALUE);
    pDPRam->SetActionAndWait(iAction, ACTION_RETRY_MS);
    return TRUE;
}

BOOL CPio::SetMotorVoltage(int iUnits)
{
    return SendOutput(iUnits, DO_CHANGE_MOTOR_VOLTAGE);
}

BOOL CPio::SetSnomGain(double lfVolts)
{
    return SendOutput(VoltsToDAC(lfVolts), DO_CHANGE_SNOM_GAIN);
}

BOOL CPio::SetInterferometerTipSampleVoltage(double lfVolts)
{
    return SendOutput(VoltsToDAC(lfVolts), DO_CHANGE_INTERFEROMETER_TIP_SAMPLE_VOLTAGE);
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
    SetMotorVoltage(0);
    SetAmplifierGains(0.0, 0.0, 1.0, 0);
}
