#include "acquisition/EFMData.h"
#include "acquisition/ChannelInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVSettings.h"
#include "acquisition/PanelNotices.h"
#include "devices/CommonLockIn.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/MathConstants.h"
#include "foundation/MutexHold.h"
#include "foundation/Rounding.h"
#include "platform/ui/WindowHandles.h"

namespace
{
// EFM runs on the second lock-in.
constexpr int EFM_LOCK_IN = 1;
constexpr int EFM_DYNAMIC_SMALL_BAR = 1;
// KPM drives output channel 4 from the lock-in's X signal, whose input channel is one above the
// lock-in's DSP channel.
constexpr int KPM_OUTPUT_CHANNEL = 4;
constexpr double DEFAULT_BIAS_DC_MAX_VOLTS = 5.0;
constexpr double MS_PER_SECOND = 1000.0;
constexpr double MILLIVOLTS_PER_VOLT = 1000.0;

struct GainSetting_t
{
    const char* pszKey;
    double CEFMData::*pMember;
};
const GainSetting_t GAIN_SETTINGS[] = {
    {"Force Gradient P", &CEFMData::m_lfForceGradientP},
    {"Force Gradient I", &CEFMData::m_lfForceGradientI},
    {"Force P", &CEFMData::m_lfForceP},
    {"Force I", &CEFMData::m_lfForceI},
    {"External In P", &CEFMData::m_lfExternalInP},
    {"External In I", &CEFMData::m_lfExternalInI},
};

// The P and I of each dynamic input, by its code.
struct InputGains_t
{
    double CEFMData::*pP;
    double CEFMData::*pI;
};
const InputGains_t INPUT_GAINS[] = {
    {&CEFMData::m_lfForceP, &CEFMData::m_lfForceI},
    {&CEFMData::m_lfExternalInP, &CEFMData::m_lfExternalInI},
    {&CEFMData::m_lfForceGradientP, &CEFMData::m_lfForceGradientI},
};

CCommonLockIn* GetEFMLockIn()
{
    return GetLockIn(EFM_LOCK_IN);
}

void PostRefresh(HWND hWnd)
{
    if (hWnd)
        ::PostMessage(hWnd, WM_THREAD_UPDATE, 0, 0);
}
} // namespace

CEFMData::CEFMData()
{
    if (CIniFile* pIni = GetIniFile())
        for (const GainSetting_t& setting : GAIN_SETTINGS)
            this->*setting.pMember = pIni->GetNumber(EFM_SETTINGS_SECTION, setting.pszKey);
    SetP(m_lfForceGradientP);
    SetI(m_lfForceGradientI);
    SetBiasDCMax(DEFAULT_BIAS_DC_MAX_VOLTS);
}

CEFMData::~CEFMData()
{
    if (m_bKPMActive)
        GiveLoopSettingsBack();
    if (CIniFile* pIni = GetIniFile())
        for (const GainSetting_t& setting : GAIN_SETTINGS)
            pIni->SetNumber(EFM_SETTINGS_SECTION, setting.pszKey, this->*setting.pMember);
}

void CEFMData::SetAmplitude(float fVolts)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
        pLockIn->SetAmplitude(fVolts, TRUE, FALSE);
}

float CEFMData::GetAmplitude() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return pLockIn ? pLockIn->GetAmplitude() : 0.0f;
}

void CEFMData::SetFrequency(double lfHz)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
        pLockIn->SetFrequencyHz(lfHz, 1, 1, 1, TRUE);
}

double CEFMData::GetFrequency() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return pLockIn ? pLockIn->GetFrequency() : 0.0;
}

void CEFMData::SetPhase(double lfDegrees)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
        pLockIn->SetPhase(static_cast<float>(lfDegrees), TRUE, TRUE);
}

float CEFMData::GetPhase() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return pLockIn ? pLockIn->GetPhase() : 0.0f;
}

int CEFMData::SetTimeConstant(double lfMilliseconds)
{
    CCommonLockIn* pLockIn = GetEFMLockIn();
    if (!pLockIn)
        return 0;
    // Not "<= 0": a time constant that is not a number is refused as well.
    if (!(lfMilliseconds > 0.0))
    {
        LogMessage("[CEFMData::SetTimeConstant] Refused the time constant %g ms: not above 0",
                   lfMilliseconds);
        return 0;
    }
    pLockIn->SetFilterOut(SaturateToInt(MS_PER_SECOND / lfMilliseconds), TRUE);
    return pLockIn->m_iFilterOut;
}

double CEFMData::GetTimeConstant() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    // A lock-in whose unit is not present reports the filter 0.
    const int iFilter = pLockIn ? pLockIn->GetFilterOut() : 0;
    return iFilter != 0 ? MS_PER_SECOND / iFilter : MS_PER_SECOND;
}

void CEFMData::SetGainIn(int iIndex)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
        pLockIn->SetGainIn(iIndex, TRUE);
}

int CEFMData::GetGainIn() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return pLockIn ? pLockIn->m_iGainIn : 1;
}

void CEFMData::SetGainOut(int iIndex)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
    {
        pLockIn->ChangeGainOutX(iIndex, FALSE);
        pLockIn->ChangeGainOutY(iIndex, FALSE, TRUE);
    }
}

int CEFMData::GetGainOut() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return pLockIn ? pLockIn->m_iGainOutX : 1;
}

void CEFMData::SetEFMActive(bool bOn)
{
    if (CCommonLockIn* pLockIn = GetEFMLockIn())
    {
        // EFM is still off here, so this is the input stored for it.
        if (bOn)
            pLockIn->SetInputMode(GetInputMode());
        pLockIn->SetGeneralConmutationIn(bOn, TRUE);
    }
    m_bEFMActive = bOn;
    PostToPanel(PANEL_WINDOW_EFM, WM_THREAD_UPDATE, 0, 0);
    PostRefresh(GetDialogDynamicSmallWindow(EFM_DYNAMIC_SMALL_BAR));
}

void CEFMData::SetInputMode(int iCode)
{
    CCommonLockIn* pLockIn = GetEFMLockIn();
    if (m_bEFMActive && pLockIn)
        pLockIn->SetInputMode(iCode);
    else
        m_iInputMode = iCode;
}

int CEFMData::GetInputMode() const
{
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    return m_bEFMActive && pLockIn ? pLockIn->m_iInputMode : m_iInputMode;
}

double CEFMData::*CEFMData::StoredGain(bool bP) const
{
    const int iInput = GetInputMode();
    if (iInput < 0 || iInput >= static_cast<int>(std::size(INPUT_GAINS)))
        return nullptr;
    const InputGains_t& gains = INPUT_GAINS[iInput];
    return bP ? gains.pP : gains.pI;
}

double CEFMData::GetP(bool bFromLoop) const
{
    if (bFromLoop)
    {
        const C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
        return pLoop ? pLoop->GetP() : 0.0;
    }
    // An input without gains of its own reads the force gradient's.
    double CEFMData::*pGain = StoredGain(true);
    return this->*(pGain ? pGain : &CEFMData::m_lfForceGradientP);
}

double CEFMData::GetI(bool bFromLoop) const
{
    if (bFromLoop)
    {
        const C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
        return pLoop ? pLoop->GetI() : 0.0;
    }
    double CEFMData::*pGain = StoredGain(false);
    return this->*(pGain ? pGain : &CEFMData::m_lfForceGradientI);
}

void CEFMData::SetGain(bool bP, double lfValue)
{
    if (m_bEFMActive && m_bKPMActive)
        if (C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop))
        {
            if (bP)
                pLoop->SetP(lfValue);
            else
                pLoop->SetI(lfValue);
        }
    if (double CEFMData::*pGain = StoredGain(bP))
        this->*pGain = lfValue;
}

void CEFMData::SetP(double lfP)
{
    SetGain(true, lfP);
}

void CEFMData::SetI(double lfI)
{
    SetGain(false, lfI);
}

void CEFMData::SetBiasDCMax(double lfVolts)
{
    m_lfBiasDCMax = lfVolts;
    if (!m_bEFMActive || !m_bKPMActive)
        return;
    C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
    const CIVSettings* pSweep = GetEFMSweepSettings();
    const CChannel* pOutput = pSweep ? pSweep->GetOutputChannel() : nullptr;
    const double lfVoltsPerUnit = pOutput ? pOutput->GetDACScale() : 0.0;
    if (!pLoop || !(lfVoltsPerUnit > 0.0))
    {
        LogMessage("[CEFMData::SetBiasDCMax] No KPM loop or no sweep output to limit it by: %g V kept",
                   lfVolts);
        return;
    }
    const int iLimit = SaturateToInt(lfVolts / lfVoltsPerUnit);
    pLoop->m_iMinOutput = -iLimit;
    pLoop->m_iMaxOutput = iLimit;
}

bool CEFMData::SetKPMActive(bool bOn)
{
    if (bOn)
    {
        m_iAuxiliaryLoop = 0;
        C2ndFeedback* pFree = nullptr;
        for (int i = 0; i < EFM_AUXILIARY_LOOPS && !pFree; ++i)
        {
            C2ndFeedback* pLoop = Get2ndFeedback(i);
            if (!pLoop || pLoop->IsOn())
                continue;
            // A loop that refuses ends the search: its output is someone else's.
            if (!pLoop->SwitchOnOff(true))
                return false;
            pFree = pLoop;
            m_iAuxiliaryLoop = i;
        }
        if (!pFree)
            return false;
    }
    else
    {
        C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
        if (pLoop && !pLoop->SwitchOnOff(false))
            return false;
    }
    m_bKPMActive = bOn;
    if (!bOn)
    {
        GiveLoopSettingsBack();
        return true;
    }
    C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
    m_loopBefore = {true,          pLoop->GetSetPoint(),         pLoop->GetP(),
                    pLoop->GetI(), pLoop->GetInputChannelName(), pLoop->GetOutputChannelNumber()};
    pLoop->SetSetPoint(0.0);
    pLoop->SetP(GetP(false));
    pLoop->SetI(GetI(false));
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    pLoop->SetInputChannel(pLockIn && pInputs ? pInputs->GetChannelByNumber(pLockIn->GetXChannel() + 1)
                                              : nullptr);
    pLoop->SetOutputChannelNumber(KPM_OUTPUT_CHANNEL);
    PostRefresh(GetDialogFeedbackAuxiliarPageWindow(m_iAuxiliaryLoop));
    return true;
}

void CEFMData::GiveLoopSettingsBack()
{
    C2ndFeedback* pLoop = Get2ndFeedback(m_iAuxiliaryLoop);
    if (!pLoop || !m_loopBefore.bKept)
        return;
    m_loopBefore.bKept = false;
    pLoop->SetSetPoint(m_loopBefore.lfSetPoint);
    pLoop->SetP(m_loopBefore.lfP);
    pLoop->SetI(m_loopBefore.lfI);
    // A channel that is gone leaves the loop on KPM's.
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (CChannel* pInput = pInputs && !m_loopBefore.strInput.IsEmpty()
                               ? pInputs->GetChannelByName(m_loopBefore.strInput, true)
                               : nullptr)
        pLoop->SetInputChannel(pInput);
    if (m_loopBefore.iOutput > 0)
        pLoop->SetOutputChannelNumber(m_loopBefore.iOutput);
    PostRefresh(GetDialogFeedbackAuxiliarPageWindow(m_iAuxiliaryLoop));
}

void CEFMData::SetSurfacePotentialChannel(CChannel* pTarget, CChannel* pSource, const CString& strName)
{
    if (!pSource)
        return;
    if (pTarget)
    {
        pTarget->CopyFrom(*pSource);
        pTarget->SetName(strName);
        pTarget->SetUnitIndex(pSource->GetUnitIndex());
        return;
    }
    CDADoc* pDADoc = GetDADoc();
    CChannelsManagerInput* pInputs = pDADoc ? pDADoc->GetChannelsManagerInput() : nullptr;
    if (!pInputs)
        return;
    std::unique_ptr<CChannel> pChannel = pInputs->NewChannel();
    if (!pChannel)
    {
        LogMessage("[CEFMData::SetSurfacePotentialChannel] Out of memory for the channel %s",
                   strName.GetString());
        return;
    }
    pChannel->CopyFrom(*pSource);
    pChannel->SetName(strName);
    pChannel->SetUnitIndex(pSource->GetUnitIndex());
    if (auto* pInput = dynamic_cast<CChannelInput*>(pChannel.get()))
        pInput->SetEnabled(true);
    // The channel lists change only under the document's line lock, which the scan holds.
    CMutexHold hold(*pDADoc, DADOC_MUTEX_LINE_COPY, "CEFMData::SetSurfacePotentialChannel");
    if (hold.IsHeld())
        pInputs->AddChannel(std::move(pChannel));
}

void CEFMData::UpdateSurfacePotentialChannels(bool bOn)
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs)
        return;
    const struct
    {
        const char* pszSource;
        const char* pszName;
    } pairs[] = {{"2nd Feedback Out", "Surface Potential"},
                 {"2nd Feedback Out Retrace", "Surface Potential Retrace"}};
    for (const auto& pair : pairs)
    {
        CChannel* pChannel = pInputs->FindChannel(pair.pszName);
        if (bOn)
            SetSurfacePotentialChannel(pChannel, pInputs->FindChannel(pair.pszSource, false), pair.pszName);
        else if (auto* pInput = dynamic_cast<CChannelInput*>(pChannel))
            pInput->SetEnabled(false);
    }
}

bool CEFMData::FitPhase(const CCurveAcqSettings& sweep, double lfRangeMV, int iAttempt, double* plfSignal)
{
    constexpr int SWEEP_POINTS = 64;
    constexpr int NAMED_CHANNELS = 18;
    *plfSignal = 0.0;
    const CCommonLockIn* pLockIn = GetEFMLockIn();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const auto Number = [](int iChannel)
    { return iChannel >= 1 && iChannel <= NAMED_CHANNELS ? iChannel : 1; };
    const int n = pLockIn ? Number(pLockIn->GetXChannel() + 1) : 1;
    const int m = pLockIn ? Number(pLockIn->GetYChannel() + 1) : 1;
    CString strX;
    CString strY;
    strX.Format("Channel %d", n);
    strY.Format("Channel %d", m);
    const CChannel* pX = pInputs ? pInputs->FindChannel(strX, false) : nullptr;
    const CChannel* pY = pInputs ? pInputs->FindChannel(strY, false) : nullptr;
    const auto BufferOf = [&sweep](int iChannel) -> const std::vector<int>*
    {
        const auto i = static_cast<std::size_t>(iChannel - 1);
        return i < sweep.m_ppChannelData.size() && sweep.m_ppChannelData[i].size() >= SWEEP_POINTS
                   ? &sweep.m_ppChannelData[i]
                   : nullptr;
    };
    const std::vector<int>* pXData = BufferOf(n);
    const std::vector<int>* pYData = BufferOf(m);
    if (!pLockIn || !pX || !pY || !pXData || !pYData)
    {
        LogMessage("[CEFMData::FitPhase] No lock-in, no input of its X and Y signals or no sweep: no fit");
        return false;
    }
    // The signal in mV when its unit is the volt.
    const double lfXScale = pX->GetUnitName() == "V" ? MILLIVOLTS_PER_VOLT : 1.0;
    const double lfYScale = pY->GetUnitName() == "V" ? MILLIVOLTS_PER_VOLT : 1.0;
    const double lfThreshold =
        (m_lfEFMSignalMax * MILLIVOLTS_PER_VOLT) * (m_lfEFMSignalMax * MILLIVOLTS_PER_VOLT);
    double tlfBias[SWEEP_POINTS];
    double tlfX[SWEEP_POINTS];
    double tlfY[SWEEP_POINTS];
    int k = 0;
    for (int j = 0; j < SWEEP_POINTS; ++j)
    {
        const auto i = static_cast<std::size_t>(j);
        const double x = pX->DACToPhysical((*pXData)[i]) * lfXScale;
        const double y = pY->DACToPhysical((*pYData)[i]) * lfYScale;
        if (x * x + y * y >= lfThreshold)
            continue;
        tlfBias[k] = j * (2.0 * lfRangeMV / SWEEP_POINTS) - lfRangeMV;
        tlfX[k] = x;
        tlfY[k] = y;
        ++k;
    }
    double sx = 0.0;
    double cx = 0.0;
    double sy = 0.0;
    double cy = 0.0;
    LinearRegression(tlfBias, tlfX, k, &sx, &cx);
    LinearRegression(tlfBias, tlfY, k, &sy, &cy);
    const auto SignalAt = [&](double b) { return std::hypot(cx + sx * b, cy + sy * b); };
    if (k < SWEEP_POINTS && iAttempt < 2)
    {
        *plfSignal = std::max(SignalAt(lfRangeMV), SignalAt(-lfRangeMV));
        return true;
    }
    const double lfBiasMax = m_lfBiasDCMax * MILLIVOLTS_PER_VOLT;
    *plfSignal = std::max(SignalAt(lfBiasMax), SignalAt(-lfBiasMax));
    double lfPhase = GetPhase() + std::atan2(sy, sx) * 180.0 / PI_SINGLE;
    if (lfPhase > 360.0)
        lfPhase -= 360.0;
    SetPhase(lfPhase);
    return false;
}
