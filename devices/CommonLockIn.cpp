#include "devices/CommonLockIn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "data/Curve.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Rounding.h"

namespace
{
constexpr double HZ_PER_MHZ = 1e6;
constexpr float FULL_TURN_DEGREES = 360.0f;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int DAC_WORD_LIMIT = 32767;
constexpr const char* FIRST_SECTION = "Dynamic settings";
constexpr const char* SECOND_SECTION = "Second Dynamic settings";

bool HasSetting(CIniFile& ini, const CString& section, const char* pszKey)
{
    return ini.HasKey(section, pszKey) || ini.HasDefault(section, pszKey);
}

int ClampToDacWord(double lfValue)
{
    return std::clamp(RoundToNearestInt(lfValue), -DAC_WORD_LIMIT, DAC_WORD_LIMIT);
}

// Each unit's defaults: the first and the second column.
struct UnitDefaults_t
{
    double lfFrequencyHz;
    int iGainIn;
    int iFilterOut;
};
constexpr UnitDefaults_t UNIT_DEFAULTS[] = {{100.0, 2, 8000}, {7000.0, 30, 1750}};
constexpr int DEFAULT_DELAY_MS = 100;
constexpr int DEFAULT_GAIN_OUT = 2;
constexpr float DEFAULT_AMPLITUDE_V = 0.5f;
constexpr double DEFAULT_MAX_FREQUENCY_HZ = 350000.0;
constexpr double DEFAULT_MIN_FREQUENCY_HZ = 10000.0;
constexpr float DEFAULT_PHASE = 270.0f;
constexpr float DEFAULT_OUTPUT_ATTENUATION = 0.098f;
constexpr double DEFAULT_LOW_PASS_KHZ = 1.0;
constexpr double DEFAULT_HIGH_PASS_KHZ = 0.072;
constexpr double DEFAULT_FREQUENCY_REFERENCE_HZ = 10000.0;

// The keys of the DSP offset correction and the members they hold, in DAC units.
struct OffsetKey_t
{
    const char* pszKey;
    float CCommonLockIn::*pMember;
};
constexpr OffsetKey_t OFFSET_KEYS[] = {{"X Offset Gain", &CCommonLockIn::m_fXOffsetDSPGain},
                                       {"X Offset Offset", &CCommonLockIn::m_fXOffsetDSPOffset},
                                       {"Y Offset Gain", &CCommonLockIn::m_fYOffsetDSPGain},
                                       {"Y Offset Offset", &CCommonLockIn::m_fYOffsetDSPOffset}};
struct NumberKey_t
{
    const char* pszKey;
    double CCommonLockIn::*pMember;
};
constexpr NumberKey_t AMPLITUDE_FEEDBACK_KEYS[] = {
    {"Amplitude Feedback P", &CCommonLockIn::m_lfAmplP},
    {"Amplitude Feedback I", &CCommonLockIn::m_lfAmplI},
    {"Amplitude Feedback SetPoint", &CCommonLockIn::m_lfAmplSetPoint}};
constexpr const char* FACTOR_KEY = "Frequency factor from first Dynamic";
constexpr const char* REFERENCE_KEY = "Frequency Reference of Gain Shift";
constexpr const char* ACTIVATE_AT_EXIT_KEY = "Activate Dynamic at exit";
constexpr const char* CRYSTAL_KEY = "Dynamic crystal frequency(MHz)";
constexpr const char* LINEAR_POINTS_KEY = "Linear scan Points";
constexpr const char* Q_TYPE_KEY = "Q type";
} // namespace

CCommonLockIn* GetCoupledSecondLockIn(const CCommonLockIn& first)
{
    if (first.m_iUnitIndex != 0)
        return nullptr;
    CCommonLockIn* pSecond = GetLockIn(1);
    return pSecond && pSecond != &first && pSecond->m_lfFactorFrom1stDynamic > 0.0 ? pSecond : nullptr;
}

CCommonLockIn::CCommonLockIn(int iUnitIndex) : m_iUnitIndex(iUnitIndex) {}

CCommonLockIn::~CCommonLockIn()
{
    DeletePLL();
    delete m_pCurveAmp;
    delete m_pCurvePhase;
    delete m_pCurvePhaseShift;
    delete m_pCurveGainShift;
    delete m_pCurveRealTimeVector;
}

CString CCommonLockIn::GetSettingsSection() const
{
    return m_iUnitIndex == 1 ? SECOND_SECTION : FIRST_SECTION;
}

bool CCommonLockIn::IsPresent() const
{
    const CElectronics* pElectronics = GetElectronics();
    return pElectronics && pElectronics->IsLockInPresent(m_iUnitIndex);
}

void CCommonLockIn::Broadcast(int iCode, BOOL bSend) const
{
    BroadcastToAcquisitionPanels(WM_LOCKIN_CHANGED, static_cast<WPARAM>(iCode), m_iUnitIndex, bSend != FALSE);
}

void CCommonLockIn::PostToPanel(UINT message, WPARAM wParam, LPARAM lParam) const
{
    PostToDspWindow(m_iUnitIndex == 1 ? DSP_WINDOW_SECOND_DYNAMIC_DIALOG : DSP_WINDOW_FIRST_DYNAMIC_DIALOG,
                    message, wParam, lParam);
}

void CCommonLockIn::LoadFilterLists()
{
    const int iCount = GetFilterCount();
    if (iCount <= 0)
        return;
    m_snLowPassFilter.SetAllowedValues(GetLowPassFilterTable(), iCount, 1);
    m_snHighPassFilter.SetAllowedValues(GetHighPassFilterTable(), iCount, 3);
}

double CCommonLockIn::ReadSettingsFrequency(const char* pszKey, double lfDefault) const
{
    CIniFile* pIni = GetIniFile();
    const CString section = GetSettingsSection();
    if (!pIni || !HasSetting(*pIni, section, pszKey))
        return lfDefault;
    return pIni->GetMeasure(section, pszKey).GetValue("Hz");
}

void CCommonLockIn::Initialize()
{
    LoadFilterLists();
    CIniFile* pIni = GetIniFile();
    const CString section = GetSettingsSection();
    SetActive(false);
    m_lfWord = 4294967296.0;
    CElectronics* pElectronics = GetElectronics();
    if (m_iUnitIndex == 0 && pElectronics)
    {
        const CString text = pElectronics->GetVersionReport(false) + "Initializing. Please wait ...";
        auto* pText = new (std::nothrow) CString(text);
        if (pText && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_WAIT_TEXT,
                                      reinterpret_cast<WPARAM>(pText), 1))
            delete pText;
    }
    double lfCrystal = 100.0;
    if (!IsComputedInDsp() && pIni)
        lfCrystal = pIni->GetNumber(section, CRYSTAL_KEY);
    SetCrystalFrequency(lfCrystal);
    if (pIni)
    {
        m_iLinearScanPoints = SaturateToInt(pIni->GetNumber(section, LINEAR_POINTS_KEY));
        m_bHighQ = pIni->GetString(section, Q_TYPE_KEY) == "high";
        if (HasSetting(*pIni, section, OFFSET_KEYS[0].pszKey))
            for (const OffsetKey_t& key : OFFSET_KEYS)
                this->*key.pMember = static_cast<float>(pIni->GetMeasure(section, key.pszKey).GetValue("V") *
                                                        DAC_UNITS_PER_VOLT);
        for (const NumberKey_t& key : AMPLITUDE_FEEDBACK_KEYS)
            if (HasSetting(*pIni, section, key.pszKey))
                this->*key.pMember = pIni->GetNumber(section, key.pszKey);
    }
    if (m_iUnitIndex == 0 && pElectronics)
    {
        pElectronics->SetHighVoltageOn(false);
        pElectronics->WarnSecureButtonPressed("starting acquisition", true, false);
        pElectronics->SetXGain(0, true, false);
        pElectronics->SetYGain(0, true, false);
        pElectronics->SetZGain(0, false, false);
        if (ActiveScanner_t scanner; GetActiveScanner(&scanner))
            pElectronics->SetZPolarity(scanner.iZPolarity);
    }
    SetDefaultSettings();
    m_lfResonanceFreq = -1.0;
    m_lfSetPoint = 0.0;
    m_lfQ = -1.0;
    m_lfBandwith = -1.0;
    m_bAllowDynamic = m_iUnitIndex == 1 ? TRUE : FALSE;
    m_lfFactorFrom1stDynamic = -1.0;
    double lfReference = DEFAULT_FREQUENCY_REFERENCE_HZ;
    if (m_iUnitIndex == 1 && pIni)
    {
        m_lfFactorFrom1stDynamic = pIni->GetNumber(SECOND_SECTION, FACTOR_KEY);
        if (HasSetting(*pIni, SECOND_SECTION, REFERENCE_KEY))
            lfReference = pIni->GetNumber(SECOND_SECTION, REFERENCE_KEY);
    }
    m_bIsDynamicImpedance = false;
    SetFrequencyRef(lfReference);
    m_bActivateDynamicAtDialogExit = false;
    if (pIni && HasSetting(*pIni, FIRST_SECTION, ACTIVATE_AT_EXIT_KEY))
        m_bActivateDynamicAtDialogExit = pIni->GetBool(FIRST_SECTION, ACTIVATE_AT_EXIT_KEY);
    m_bShowExtraChannel = false;
    for (std::unique_ptr<float[]>& pBuffer : m_pfSweepData)
        pBuffer.reset();
    m_iSweepDataSize = 0;
    SetDefaultSettings();
    if (!m_pPLL)
        m_pPLL = new CPLL(this);
    const CDsp* pDsp = GetDsp();
    if (pDsp && pDsp->IsC6678())
        LoadFilterLists();
}

void CCommonLockIn::SetDefaultSettings()
{
    const UnitDefaults_t& defaults = UNIT_DEFAULTS[m_iUnitIndex == 1 ? 1 : 0];
    m_iDelay = DEFAULT_DELAY_MS;
    SetFrequencyHz(defaults.lfFrequencyHz, 1, 1, TRUE, TRUE);
    SetGainIn(defaults.iGainIn, TRUE);
    ChangeGainOutX(DEFAULT_GAIN_OUT, FALSE);
    ChangeGainOutY(DEFAULT_GAIN_OUT, FALSE, FALSE);
    SetAmplitude(DEFAULT_AMPLITUDE_V, TRUE, FALSE);
    m_lfMaxFreq = DEFAULT_MAX_FREQUENCY_HZ;
    m_lfMinFreq = DEFAULT_MIN_FREQUENCY_HZ;
    SetPhase(DEFAULT_PHASE, TRUE, TRUE);
    SetOutputAttenuation(DEFAULT_OUTPUT_ATTENUATION);
    SetFilterOut(defaults.iFilterOut, TRUE);
    SetLowPassFilter(false, DEFAULT_LOW_PASS_KHZ);
    SetHighPassFilter(true, DEFAULT_HIGH_PASS_KHZ);
    m_lfMinFreq = ReadSettingsFrequency("Minimum frequency for tune", m_lfMinFreq);
    m_lfMaxFreq = ReadSettingsFrequency("Maximum frequency for tune", m_lfMaxFreq);
}

void CCommonLockIn::SaveSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString section = GetSettingsSection();
    pIni->SetInt(section, LINEAR_POINTS_KEY, m_iLinearScanPoints);
    pIni->SetNumber(section, CRYSTAL_KEY, m_lfCrystalFrequency);
    pIni->SetString(section, Q_TYPE_KEY, m_bHighQ ? "high" : "low");
    if (m_fXOffsetDSPGain != 0.0f || m_fYOffsetDSPGain != 0.0f)
        for (const OffsetKey_t& key : OFFSET_KEYS)
            pIni->SetMeasure(section, key.pszKey, CMeasure(this->*key.pMember * 10.0 / 32768.0, "V"));
    if (m_iUnitIndex == 1)
        pIni->SetNumber(section, FACTOR_KEY, m_lfFactorFrom1stDynamic);
    pIni->SetBool(FIRST_SECTION, ACTIVATE_AT_EXIT_KEY, m_bActivateDynamicAtDialogExit);
    if (m_iUnitIndex == 1)
        pIni->SetNumber(section, REFERENCE_KEY, m_lfFrecuencyRef);
    for (const NumberKey_t& key : AMPLITUDE_FEEDBACK_KEYS)
        pIni->SetNumber(section, key.pszKey, this->*key.pMember);
}

void CCommonLockIn::DeletePLL()
{
    // Only a unit that was set up has settings of its own to keep, and it keeps them once.
    if (m_pPLL)
        SaveSettings();
    delete m_pPLL;
    m_pPLL = nullptr;
}

void CCommonLockIn::SetExtraChannel(CChannelInput* pChannel, int iPrimaryChannel,
                                    const ExtraChannelScale_t& scale)
{
    m_pExtraChannel = pChannel;
    m_iExtraPrimaryChannel = pChannel ? iPrimaryChannel : -1;
    m_extraScale = pChannel ? scale : ExtraChannelScale_t{};
}

bool CCommonLockIn::SetFrequencyHz(double lfHz, int iApply, int iPassThrough, BOOL bSend, BOOL bNotify)
{
    const double lfWord = lfHz * m_lfWord / (m_lfCrystalFrequency * HZ_PER_MHZ);
    if (!std::isfinite(lfHz) || lfHz < 0.0 || !(m_lfCrystalFrequency > 0.0) || !std::isfinite(lfWord) ||
        std::trunc(lfWord) > static_cast<double>(std::numeric_limits<int>::max()))
    {
        LogMessage("[CCommonLockIn::SetFrequencyHz] Frequency %g Hz refused with a crystal of %g MHz", lfHz,
                   m_lfCrystalFrequency);
        return false;
    }
    m_iFreq = static_cast<int>(lfWord);
    bool bResult = true;
    if (iApply == 1)
    {
        bResult = SetFrequency(m_iFreq, iPassThrough);
        if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
            pSecond->SetFrequency(SaturateToInt(pSecond->m_lfFactorFrom1stDynamic * m_iFreq), iPassThrough);
    }
    if (bNotify)
        Broadcast(LOCKIN_CHANGED_FREQUENCY, bSend);
    return bResult;
}

bool CCommonLockIn::ChangeFrequency(double lfHz, BOOL bFromUser)
{
    const bool bResult = SetFrequencyHz(lfHz, 1, 1, bFromUser, TRUE);
    if (!bResult && bFromUser)
        PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ);
    if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
        pSecond->SetFrequency(SaturateToInt(pSecond->m_lfFactorFrom1stDynamic * m_iFreq), 0);
    return bResult;
}

void CCommonLockIn::ApplyOscillation()
{
    SetFrequency(m_bActive ? m_iFreq : 0, 1);
}

double CCommonLockIn::GetFrequency() const
{
    return m_lfCrystalFrequency * HZ_PER_MHZ * m_iFreq / m_lfWord;
}

float CCommonLockIn::GetOutputAttenuation() const
{
    return IsPresent() ? static_cast<float>(m_snOutputAttenuation.GetValue()) : 0.0f;
}

int CCommonLockIn::GetFilterOut() const
{
    return IsPresent() ? m_iFilterOut : 0;
}

float CCommonLockIn::SetPhase(float fDegrees, BOOL /*bApply*/, BOOL /*bNotify*/)
{
    if (!std::isfinite(fDegrees))
    {
        LogMessage("[CCommonLockIn::SetPhase] A phase that is not a number is refused");
        return m_fPhase;
    }
    float fPhase = std::fmod(fDegrees, FULL_TURN_DEGREES);
    if (fPhase < 0.0f)
        fPhase += FULL_TURN_DEGREES;
    // A whole positive turn stays a whole turn, as adding and subtracting turns leaves it.
    if (fPhase == 0.0f)
        fPhase = fDegrees > 0.0f ? FULL_TURN_DEGREES : 0.0f;
    else if (fPhase >= FULL_TURN_DEGREES)
        fPhase = 0.0f;
    m_fPhase = fPhase;
    return m_fPhase;
}

int CCommonLockIn::SetFilterOut(int iValue, BOOL /*bSend*/)
{
    m_iFilterOut = iValue;
    return m_iFilterOut;
}

void CCommonLockIn::SetGainIn(int iCode, BOOL /*bSend*/)
{
    m_iGainIn = iCode;
}

int CCommonLockIn::GetOffsetWordX(int iGainIndex) const
{
    const int iIndex = iGainIndex < 0 ? m_iGainOutX : iGainIndex;
    return ClampToDacWord(static_cast<double>(m_fXOffsetDSPGain) * iIndex + m_fXOffsetDSPOffset);
}

int CCommonLockIn::GetOffsetWordY(int iGainIndex) const
{
    const int iIndex = iGainIndex < 0 ? m_iGainOutY : iGainIndex;
    return ClampToDacWord(static_cast<double>(m_fYOffsetDSPGain) * iIndex + m_fYOffsetDSPOffset);
}

void CCommonLockIn::WriteChannelOffset(int iChannel, int iValue)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp)
        return;
    const bool bStopped =
        HasMicroscope() && pDPRam->GetDPRamAction() == DO_SCANXY && PauseAcquisitionThread();
    pDsp->SetChannelOffset(iChannel, iValue);
    pDsp->SendChannelOffsets();
    if (bStopped)
        ResumeAcquisitionThread();
}

void CCommonLockIn::SetGainOutX(int iIndex, BOOL bWrite)
{
    const CDsp* pDsp = GetDsp();
    if (bWrite && pDsp && pDsp->GetOffsetCorrection())
        WriteChannelOffset(GetXChannel(), GetOffsetWordX(iIndex));
    NotifyGainOutXChanged(FALSE);
}

void CCommonLockIn::SetGainOutY(int iIndex, BOOL bWrite)
{
    const CDsp* pDsp = GetDsp();
    if (bWrite && pDsp && pDsp->GetOffsetCorrection())
        WriteChannelOffset(GetYChannel(), GetOffsetWordY(iIndex));
    NotifyGainOutYChanged(FALSE);
}

void CCommonLockIn::ChangeGainOutX(int iIndex, BOOL bWrite)
{
    if (!IsPresent())
        return;
    SetGainOutX(iIndex, bWrite);
    m_iGainOutX = iIndex;
    Broadcast(LOCKIN_CHANGED_GAIN_OUT_X, TRUE);
}

void CCommonLockIn::ChangeGainOutY(int iIndex, BOOL bWrite, BOOL bNotify)
{
    SetGainOutY(iIndex, bWrite);
    m_iGainOutY = iIndex;
    if (bNotify)
        Broadcast(LOCKIN_CHANGED_GAIN_OUT_Y, TRUE);
}

void CCommonLockIn::ChangeDivision(double lfRatio, BOOL bApply, BOOL bPosted)
{
    m_lfDivision = lfRatio;
    if (bApply)
        SetAmplitude(m_fAmplitude, TRUE, bPosted);
}

void CCommonLockIn::SetAmplitudeForDSP(int iWord)
{
    m_iAmplitudeForDSP = std::clamp(iWord, -DAC_WORD_LIMIT, DAC_WORD_LIMIT);
}

void CCommonLockIn::NotifyAmplitudeChanged(BOOL bNotify, BOOL bPosted)
{
    if (bNotify)
        Broadcast(LOCKIN_CHANGED_AMPLITUDE, !bPosted);
}

void CCommonLockIn::SetQ(double lfQ)
{
    m_lfQ = std::isfinite(lfQ) ? lfQ : -1.0;
}

void CCommonLockIn::SetBandwidth(double lfHz)
{
    m_lfBandwith = std::isfinite(lfHz) ? lfHz : -1.0;
}

bool CCommonLockIn::SetSweepStep(float fStepHz)
{
    if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
        pSecond->SetSweepStep(static_cast<float>(pSecond->m_lfFactorFrom1stDynamic * fStepHz));
    return true;
}

bool CCommonLockIn::SetSweepRatio(float fRatio)
{
    if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
        pSecond->SetSweepRatio(fRatio);
    return true;
}

void CCommonLockIn::SweepIncrement()
{
    if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
        pSecond->SweepIncrement();
}

void CCommonLockIn::SweepMultiply()
{
    if (CCommonLockIn* pSecond = GetCoupledSecondLockIn(*this))
        pSecond->SweepMultiply();
}

void CCommonLockIn::SetHighPassFilter(bool bOn, double lfKHz)
{
    m_bHighPassFilterOn = bOn;
    m_snHighPassFilter.SetValue(lfKHz);
}

void CCommonLockIn::SetLowPassFilter(bool bOn, double lfKHz)
{
    m_bLowPassFilterOn = bOn;
    if (lfKHz >= 0.0)
        m_snLowPassFilter.SetValue(lfKHz);
}

float CCommonLockIn::SetOutputAttenuation(float fValue)
{
    m_snOutputAttenuation.SetValue(fValue);
    return static_cast<float>(m_snOutputAttenuation.GetValue());
}

void CCommonLockIn::SetActive(bool bOn)
{
    if (!bOn)
    {
        m_bActive = false;
        return;
    }
    if (m_fXOffsetDSPGain == 0.0f || m_fYOffsetDSPGain == 0.0f)
    {
        const CDsp* pDsp = GetDsp();
        m_fXOffsetDSPGain = 0.0f;
        m_fXOffsetDSPOffset = pDsp ? static_cast<float>(pDsp->GetChannelOffset(GetXChannel())) : 0.0f;
        m_fYOffsetDSPGain = 0.0f;
        m_fYOffsetDSPOffset = pDsp ? static_cast<float>(pDsp->GetChannelOffset(GetYChannel())) : 0.0f;
    }
    m_bActive = true;
}

void CCommonLockIn::SetGeneralConmutationIn(bool bOn, BOOL bPauseThread)
{
    SetActive(bOn);
    const bool bStopped = bPauseThread && PauseAcquisitionThread();
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
        SetOutputEnabled(bOn);
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
        pDPRam->SetDPRamParameter(m_iUnitIndex, 0, TRUE);
        pDPRam->SetActionAndWait(DO_RESET_FLAG_LITHO_AMP_ENABLED, 5);
    }
    if (bStopped)
        ResumeAcquisitionThread();
    m_bGeneralConmutationIn = bOn;
    ApplyOscillation();
}

CString CCommonLockIn::GetCommandPrefix() const
{
    CString prefix;
    prefix.Format("tap%i:", m_iUnitIndex + 1);
    return prefix;
}

const float* CCommonLockIn::GetSweepData(int iBuffer) const
{
    return iBuffer >= 0 && iBuffer < SWEEP_BUFFERS ? m_pfSweepData[iBuffer].get() : nullptr;
}

float* CCommonLockIn::GetSweepData(int iBuffer)
{
    return iBuffer >= 0 && iBuffer < SWEEP_BUFFERS ? m_pfSweepData[iBuffer].get() : nullptr;
}
