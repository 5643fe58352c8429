#include "acquisition/PiezoresponseSettings.h"

#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/Tessarel.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"

namespace
{
constexpr int DPRAM_WAIT_MS = 5;
constexpr int REAR_OUTPUT_C = 2;
// The rear output C source that carries the AC bias when no amplifier does.
constexpr int BNC_C_PFM_SOURCE = 6;
constexpr int PFM_FILTER_OUT_HZ = 227;
constexpr int PFM_GAIN_IN = 100;
constexpr int PFM_GAIN_OUT = 10;
constexpr double SECOND_UNIT_DIVISION = 1000.0;
constexpr double MS_PER_SECOND = 1000.0;
// Trace channels 0 to 5; the retrace ones follow with the suffix.
constexpr const char* CHANNEL_NAMES[] = {"OP Piezoresponse", "OP Amplitude", "OP Phase",
                                         "IP Piezoresponse", "IP Amplitude", "IP Phase"};
constexpr int TRACE_CHANNELS = 6;
constexpr int OP_CHANNELS = 3;
constexpr const char* RETRACE_SUFFIX = " Retrace";
// The primaries of the response, phase and amplitude read by board 0 and by board 1.
constexpr const char* FIRST_BOARD_PRIMARIES[] = {"Channel 15", "Channel 17", "Phase Shift"};
constexpr const char* SECOND_BOARD_PRIMARIES[] = {"Channel 13", "Channel 18", "Phase Shift (2)"};
constexpr const char* AMPLITUDE_KEY = "Bias AC Amplitude";
constexpr const char* FREQUENCY_KEY = "Bias AC Frequency";
constexpr const char* AMPLIFIER_KEY = "Amplifier";

bool HasSecondBoard()
{
    return GetLockIn(1) != nullptr;
}
} // namespace

CPiezoresponseSettings::CPiezoresponseSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    SetBiasACAmplitude(pIni->GetMeasure(SECTION, AMPLITUDE_KEY).GetValue("V"), true);
    SetBiasACFrequency(pIni->GetMeasure(SECTION, FREQUENCY_KEY).GetValue("Hz"), true);
    m_bAmplifier = pIni->GetBool(SECTION, AMPLIFIER_KEY);
}

CPiezoresponseSettings::~CPiezoresponseSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetMeasure(SECTION, AMPLITUDE_KEY, CMeasure(m_lfBiasACAmplitude, "V"));
    pIni->SetMeasure(SECTION, FREQUENCY_KEY, CMeasure(m_lfBiasACFrequency, "Hz"));
    pIni->SetBool(SECTION, AMPLIFIER_KEY, m_bAmplifier);
}

void CPiezoresponseSettings::SetMode(int iMode)
{
    m_iMode = iMode == MODE_DUAL && !HasSecondBoard() ? MODE_VERTICAL : iMode;
}

CCommonLockIn* CPiezoresponseSettings::GetReadLockIn()
{
    CCommonLockIn* pSecond = GetLockIn(1);
    return pSecond ? pSecond : GetLockIn(0);
}

CCommonLockIn* CPiezoresponseSettings::GetSecondLockIn() const
{
    return m_iMode == MODE_DUAL && HasSecondBoard() ? GetLockIn(0) : nullptr;
}

void CPiezoresponseSettings::SetBiasACAmplitude(double lfVolts, bool bApply)
{
    m_lfBiasACAmplitude = lfVolts;
    CCommonLockIn* pRead = GetReadLockIn();
    if (!bApply || !m_bActive || !pRead)
        return;
    const bool bStopped = PauseAcquisitionThread();
    SetLockInAmplitude(pRead, lfVolts);
    if (bStopped)
        ResumeAcquisitionThread();
}

void CPiezoresponseSettings::SetBiasACFrequency(double lfHz, bool bApply)
{
    m_lfBiasACFrequency = lfHz;
    if (!bApply || !m_bActive)
        return;
    for (int i = 0; i < 2; ++i)
        if (CCommonLockIn* pLockIn = GetLockIn(i); pLockIn && pLockIn->IsActive())
            SetLockInFrequency(pLockIn, lfHz);
}

double CPiezoresponseSettings::GetTimeConstant() const
{
    const CCommonLockIn* pFirst = GetLockIn(0);
    if (!pFirst)
        return 1.0;
    const int iFilterOut = pFirst->GetFilterOut();
    if (iFilterOut == 0)
    {
        LogMessage("[CPiezoresponseSettings::GetTimeConstant] No output filter on the first unit: 0 ms");
        return 0.0;
    }
    return MS_PER_SECOND / iFilterOut;
}

void CPiezoresponseSettings::SaveLockInState(const CCommonLockIn* pLockIn, _sLockInState_t* pState)
{
    if (!pLockIn || !pState)
        return;
    pState->lfAmplitude = pLockIn->GetAmplitude();
    pState->lfFrequency = pLockIn->GetFrequency();
    pState->lfDivision = pLockIn->m_lfDivision;
    pState->iInputMode = pLockIn->m_iInputMode;
    pState->iGainIn = pLockIn->m_iGainIn;
    pState->iGainOutX = pLockIn->m_iGainOutX;
    pState->iGainOutY = pLockIn->m_iGainOutY;
    pState->iFilterOut = pLockIn->GetFilterOut();
    pState->lfFactorFrom1stDynamic = pLockIn->GetFactorFrom1stDynamic();
}

void CPiezoresponseSettings::RestoreLockInState(CCommonLockIn* pLockIn, const _sLockInState_t& state)
{
    if (!pLockIn)
        return;
    pLockIn->ChangeDivision(state.lfDivision, FALSE, FALSE);
    SetLockInAmplitude(pLockIn, state.lfAmplitude);
    SetLockInFrequency(pLockIn, state.lfFrequency);
    pLockIn->SetInputMode(state.iInputMode);
    pLockIn->SetGainIn(state.iGainIn, TRUE);
    pLockIn->ChangeGainOutX(state.iGainOutX, TRUE);
    pLockIn->ChangeGainOutY(state.iGainOutY, TRUE, FALSE);
    pLockIn->SetFilterOut(state.iFilterOut, TRUE);
    pLockIn->SetFactorFrom1stDynamic(state.lfFactorFrom1stDynamic);
}

void CPiezoresponseSettings::PrepareForPhaseFit(CCommonLockIn* pLockIn, float fPhase, int iPasses)
{
    if (!pLockIn)
        return;
    pLockIn->ChangeDivision(1.0, FALSE, FALSE);
    SetLockInAmplitude(pLockIn, 5.0);
    SetLockInInputMode(pLockIn, 1);
    SetLockInGainIn(pLockIn, 2);
    SetLockInGainsOut(pLockIn, 2, 2);
    for (int i = 0; i < iPasses; ++i)
        pLockIn->AutoPhase(fPhase);
}

void CPiezoresponseSettings::SetLockInAmplitude(CCommonLockIn* pLockIn, double lfVolts)
{
    if (!pLockIn)
        return;
    pLockIn->SetAmplitude(static_cast<float>(lfVolts), TRUE, FALSE);
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetActionAndWait(DO_NOTHING, DPRAM_WAIT_MS);
        pDPRam->SetDPRamParameter(pLockIn->m_iUnitIndex == 1 ? 1 : 0, 0, TRUE);
        pDPRam->SetDPRamParameter(pLockIn->GetAmplitudeForDSP(), 1, TRUE);
        pDPRam->SetActionAndWait(DO_UPDATE_DYNAMIC_PARAM, DPRAM_WAIT_MS);
    }
}

void CPiezoresponseSettings::SetLockInFrequency(CCommonLockIn* pLockIn, double lfHz)
{
    if (pLockIn)
        pLockIn->SetFrequencyHz(lfHz, 1, 1, TRUE, TRUE);
}

void CPiezoresponseSettings::SetLockInFilterOut(CCommonLockIn* pLockIn, int iHz)
{
    if (pLockIn)
        pLockIn->SetFilterOut(iHz, TRUE);
}

void CPiezoresponseSettings::SetLockInGainIn(CCommonLockIn* pLockIn, int iGain)
{
    if (pLockIn)
        pLockIn->SetGainIn(iGain, TRUE);
}

void CPiezoresponseSettings::SetLockInGainsOut(CCommonLockIn* pLockIn, int iX, int iY)
{
    if (!pLockIn)
        return;
    pLockIn->ChangeGainOutX(iX, TRUE);
    pLockIn->ChangeGainOutY(iY, TRUE, TRUE);
}

void CPiezoresponseSettings::SetLockInInputMode(CCommonLockIn* pLockIn, int iMode)
{
    if (pLockIn)
        pLockIn->SetInputMode(iMode);
}

void CPiezoresponseSettings::ActivateLockIn(CCommonLockIn* pLockIn, bool bOn)
{
    if (!pLockIn)
        return;
    pLockIn->SetActive(bOn);
    pLockIn->SetGeneralConmutationIn(bOn, TRUE);
}

void CPiezoresponseSettings::Start(int iMode)
{
    SetMode(iMode);
    m_bActive = true;
    for (int i = 0; i < 2; ++i)
    {
        m_tbSaved[i] = GetLockIn(i) != nullptr;
        SaveLockInState(GetLockIn(i), &m_tSavedStates[i]);
    }
    CTessarel* pUnit = GetTessarel();
    m_iSavedBNCC = pUnit ? pUnit->GetBNC(REAR_OUTPUT_C) : 0;
    if (CScanOptions* pOptions = GetScanOptions(); pOptions && pOptions->m_bDynamicMode)
        pOptions->SetDynamicMode(false);

    CCommonLockIn* pRead = GetReadLockIn();
    CCommonLockIn* pSecond = GetSecondLockIn();
    SetLockInAmplitude(pSecond, 0.0);
    SetLockInAmplitude(pRead, m_lfBiasACAmplitude);
    for (CCommonLockIn* pLockIn : {pRead, pSecond})
        SetLockInFrequency(pLockIn, m_lfBiasACFrequency);
    if (m_iMode == MODE_DUAL)
        if (CCommonLockIn* pBoard1 = GetLockIn(1))
            pBoard1->SetFactorFrom1stDynamic(1.0);
    if (pSecond)
        pSecond->ChangeDivision(SECOND_UNIT_DIVISION, TRUE, FALSE);
    for (CCommonLockIn* pLockIn : {pRead, pSecond})
    {
        SetLockInFilterOut(pLockIn, PFM_FILTER_OUT_HZ);
        SetLockInGainIn(pLockIn, PFM_GAIN_IN);
        SetLockInGainsOut(pLockIn, PFM_GAIN_OUT, PFM_GAIN_OUT);
    }
    if (m_bAmplifier)
    {
        SetLockInInputMode(pRead, 1);
        SetLockInInputMode(pSecond, 1);
    }
    else
    {
        SetLockInInputMode(pRead, m_iMode == MODE_VERTICAL ? 0 : 1);
        if (m_iMode == MODE_DUAL)
            SetLockInInputMode(pSecond, 0);
        if (m_iMode != MODE_VERTICAL && pUnit)
            pUnit->SetBNCC(BNC_C_PFM_SOURCE, true);
    }
    ActivateLockIn(pRead, true);
    ActivateLockIn(pSecond, true);
    SetUpChannels();
}

void CPiezoresponseSettings::Stop()
{
    m_bActive = false;
    ActivateLockIn(GetReadLockIn(), false);
    ActivateLockIn(GetSecondLockIn(), false);
    for (int i = 0; i < 2; ++i)
        if (m_tbSaved[i])
            RestoreLockInState(GetLockIn(i), m_tSavedStates[i]);
    if (CTessarel* pUnit = GetTessarel())
        pUnit->SetBNCC(m_iSavedBNCC, true);
    EnableChannels(false);
}

void CPiezoresponseSettings::SetUpChannels()
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs)
        return;
    const bool bBoth = HasSecondBoard();
    const int iMode = m_iMode;
    for (int i = 0; i < CHANNELS; ++i)
    {
        const int iTrace = i % TRACE_CHANNELS;
        const bool bOP = iTrace < OP_CHANNELS;
        // The second board reads every channel in vertical mode, the in-plane ones otherwise.
        const bool bSecondBoard = bBoth && (iMode == MODE_VERTICAL || !bOP);
        CString strPrimary =
            (bSecondBoard ? SECOND_BOARD_PRIMARIES : FIRST_BOARD_PRIMARIES)[iTrace % OP_CHANNELS];
        CString strName = CHANNEL_NAMES[iTrace];
        if (i >= TRACE_CHANNELS)
        {
            strPrimary += RETRACE_SUFFIX;
            strName += RETRACE_SUFFIX;
        }
        CChannelPrimary* pPrimary = pInputs->GetPrimaryChannel(strPrimary);
        if (!m_bChannelsCreated)
        {
            std::unique_ptr<CChannel> pNew = pInputs->NewChannel();
            auto* pChannel = dynamic_cast<CChannelInput*>(pNew.get());
            if (!pChannel)
                return;
            pChannel->SetNameAndPrimaryAndEnable(strName, pPrimary, true);
            m_tpChannels[i] = pChannel;
            pInputs->AddChannel(std::move(pNew));
        }
        else if (m_tpChannels[i])
            m_tpChannels[i]->SetNameAndPrimaryAndEnable(strName, pPrimary, m_tpChannels[i]->IsEnabled());
    }
    m_bChannelsCreated = true;
    EnableChannels(true);
}

void CPiezoresponseSettings::EnableChannels(bool bOn)
{
    for (int i = 0; i < CHANNELS; ++i)
    {
        const bool bOP = i % TRACE_CHANNELS < OP_CHANNELS;
        const bool bEnable = bOn && (m_iMode == MODE_DUAL || (m_iMode == MODE_VERTICAL && bOP) ||
                                     (m_iMode == MODE_LATERAL && !bOP));
        if (m_tpChannels[i])
            m_tpChannels[i]->SetEnabled(bEnable);
    }
}
