#include "devices/LockIn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "devices/AcquisitionAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/Measure.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int SECOND_UNIT_DSP_INDEX = 3;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int DAC_WORD_LIMIT = 32767;

constexpr double FILTER_TABLE_KHZ[CLockIn::FILTER_COUNT] = {0.1, 0.2, 0.5, 1,   2,    5,    10,  20,
                                                            50,  100, 200, 500, 1000, 2000, 5000};
constexpr int HIGH_PASS_CODES[CLockIn::FILTER_COUNT] = {0,  8,  16, 1,  9,  17, 2, 10,
                                                        18, 35, 43, 51, 50, 36, 44};
constexpr int LOW_PASS_CODES[CLockIn::FILTER_COUNT] = {0, 1, 2, 8, 9, 10, 16, 17, 18, 28, 29, 30, 60, 61, 62};
constexpr int HIGH_PASS_OFF = 61;
constexpr int LOW_PASS_OFF = 54;

struct InputGain_t
{
    double lfGain;
    int iCode;
    int iGainStep;
    bool bAttenuator;
};
constexpr InputGain_t INPUT_GAIN_TABLE[CLockIn::INPUT_GAINS] = {
    {0.1, 1, 0, true}, {0.2, 2, 2, true},   {0.5, 5, 4, true},   {1, 10, 0, false},  {2, 20, 2, false},
    {5, 50, 4, false}, {10, 100, 6, false}, {25, 250, 5, false}, {50, 500, 7, false}};

// The divider ratios and the board's codes for them; any other ratio is code 3.
struct DivisionCode_t
{
    double lfRatio;
    int iCode;
};
constexpr DivisionCode_t DIVISION_CODES[] = {{1, 4}, {2, 5}, {5, 0}, {10, 1}, {20, 6}, {100, 2}, {200, 7}};
constexpr int OTHER_DIVISION_CODE = 3;

// The input word by input mode, with and without the attenuator.
struct InputWord_t
{
    int iMode;
    int iWithAttenuator;
    int iWithout;
};
constexpr InputWord_t INPUT_WORDS[] = {{0, 1, 5}, {1, 0, 4}, {3, 3, 7}, {4, 2, 6}};
constexpr int OTHER_INPUT_WORD = 5;

constexpr int CONTROL_MANUAL = 4;
constexpr int CONTROL_OUTPUT = 5;
constexpr int CONTROL_INPUT = 6;
constexpr double FREQUENCY_SHIFT_GAIN_UNIT = 2.3277380023500967e-6;

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}

// "%.2f unit" of the measure brought to its unit prefix.
CString FormatHz(double lfHz)
{
    const CMeasure normalized = CMeasure(lfHz, "Hz").GetNormalized();
    CString text;
    text.Format("%.2f %s", normalized.GetValue(""), normalized.GetUnit().GetString());
    return text;
}

double FrequencyShiftResolution(int k)
{
    return std::ldexp(1.0, k) * 2e8 / (std::ldexp(1.0, 48) - 1.0);
}
} // namespace

CLockIn::CLockIn(int iUnitIndex)
    : CCommonLockIn(iUnitIndex), m_iDspIndex(iUnitIndex == 1 ? SECOND_UNIT_DSP_INDEX : 0)
{
    // The DSP's synthesiser runs from a fixed clock.
    m_lfCrystalFrequency = 100.0;
}

bool CLockIn::HasMailbox() const
{
    return GetDsp() && GetDPRam();
}

BOOL CLockIn::WriteAction(int iAction, std::initializer_list<int> parameters, int iFirstAction)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->SetActionAndWait(iFirstAction, 5))
        return FALSE;
    int i = 0;
    for (const int iValue : parameters)
        pDPRam->SetDPRamParameter(iValue, i++, TRUE);
    return pDPRam->SetActionAndWait(iAction, 5);
}

bool CLockIn::SetFrequency(int /*iWord*/, int /*iPassThrough*/)
{
    if (!HasMailbox())
        return false;
    const double lfHz = GetFrequency();
    std::uint64_t ullBits = 0;
    std::memcpy(&ullBits, &lfHz, sizeof(ullBits));
    WriteAction(DO_C6678_LOCKIN_SET_FREQ,
                {static_cast<int>(static_cast<std::uint32_t>(ullBits >> 32)),
                 static_cast<int>(static_cast<std::uint32_t>(ullBits)), GetIndex()});
    return true;
}

int CLockIn::SetFilterOut(int iValue, BOOL bSend)
{
    if (!IsPresent() || !HasMailbox())
        return 0;
    if (iValue >= 7500001)
        iValue = 10000000;
    else if (iValue >= 3500001)
        iValue = 5000000;
    else if (iValue > 1500000)
        iValue = 2000000;
    else if (iValue > 999999)
        iValue = 1000000;
    m_iFilterOut = iValue;
    WriteAction(DO_C6678_LOCKIN_SET_FILTER_OUT, {iValue, GetIndex()});
    NotifyFilterOutChanged(bSend);
    return iValue;
}

bool CLockIn::SetDivision(double lfRatio, BOOL /*bFlag*/)
{
    if (!HasMailbox())
        return true;
    int iCode = OTHER_DIVISION_CODE;
    for (const DivisionCode_t& entry : DIVISION_CODES)
        if (entry.lfRatio == lfRatio)
            iCode = entry.iCode;
    WriteAction(DO_C6678_LOCKIN_SET_OUTPUT_ATN_GAIN, {iCode, m_iUnitIndex});
    return true;
}

void CLockIn::Initialize()
{
    CCommonLockIn::Initialize();
    if (m_iUnitIndex == 0)
        SetDacOutputs(true, false);
}

void CLockIn::SetGainIn(int iCode, BOOL bSend)
{
    m_iGainIn = iCode;
    ConfigureInput(m_iGainIn);
    NotifyGainInChanged(bSend);
}

void CLockIn::ConfigureInput(int iInputCode)
{
    if (!IsPresent() || !HasMailbox())
        return;
    int iGainStep = 0;
    bool bAttenuator = true;
    for (const InputGain_t& entry : INPUT_GAIN_TABLE)
        if (entry.iCode == iInputCode)
        {
            iGainStep = entry.iGainStep;
            bAttenuator = entry.bAttenuator;
        }
    int iWord = OTHER_INPUT_WORD;
    for (const InputWord_t& entry : INPUT_WORDS)
        if (entry.iMode == m_iInputMode)
            iWord = bAttenuator ? entry.iWithAttenuator : entry.iWithout;
    WriteAction(DO_C6678_LOCKIN_CONFIGURE_INPUT, {m_iUnitIndex, iWord, iGainStep});
}

void CLockIn::SetHighPassFilter(bool bOn, double lfKHz)
{
    if (!IsPresent() || !HasMailbox())
        return;
    CCommonLockIn::SetHighPassFilter(bOn, lfKHz);
    WriteAction(
        DO_C6678_LOCKIN_SET_INPUT_FILTER,
        {0, bOn ? HIGH_PASS_CODES[std::clamp(GetHighPassFilterIndex(), 0, FILTER_COUNT - 1)] : HIGH_PASS_OFF,
         m_iUnitIndex});
    NotifyHighPassChanged(FALSE);
}

void CLockIn::SetLowPassFilter(bool bOn, double lfKHz)
{
    if (!IsPresent() || !HasMailbox())
        return;
    CCommonLockIn::SetLowPassFilter(bOn, lfKHz);
    WriteAction(
        DO_C6678_LOCKIN_SET_INPUT_FILTER,
        {1, bOn ? LOW_PASS_CODES[std::clamp(GetLowPassFilterIndex(), 0, FILTER_COUNT - 1)] : LOW_PASS_OFF,
         m_iUnitIndex});
    NotifyLowPassChanged(FALSE);
}

float CLockIn::SetOutputAttenuation(float fValue)
{
    if (!HasMailbox())
        return 1.0f;
    CCommonLockIn::SetOutputAttenuation(fValue);
    WriteAction(DO_C6678_LOCKIN_SET_FREQ_SHIFT_GAIN, {GetIndex(), GetOutputAttenuationIndex()});
    OnOutputAttenuationChanged();
    return 1.0f;
}

void CLockIn::SetCrystalFrequency(double lfMHz)
{
    CCommonLockIn::SetCrystalFrequency(lfMHz);
    double tlfGains[FREQUENCY_SHIFT_GAINS];
    for (int k = 0; k < FREQUENCY_SHIFT_GAINS; ++k)
        tlfGains[k] = FREQUENCY_SHIFT_GAIN_UNIT * std::ldexp(1.0, k);
    m_snOutputAttenuation.SetAllowedValues(tlfGains, FREQUENCY_SHIFT_GAINS, 6);
    m_snOutputAttenuation.SetValue(m_snOutputAttenuation.GetValue());
}

int CLockIn::GetInputGainValues(double* plfValues, int iCount) const
{
    if (!plfValues)
        return 0;
    const int iFilled = std::clamp(iCount, 0, INPUT_GAINS);
    for (int i = 0; i < iFilled; ++i)
        plfValues[i] = INPUT_GAIN_TABLE[i].iCode;
    return iFilled;
}

void CLockIn::SetControlMode(int iMode)
{
    if (IsPresent() && HasMailbox())
        WriteAction(DO_C6678_LOCKIN_SET_FREQ_MODE, {GetIndex(), iMode});
}

void CLockIn::SetControlManual()
{
    CCommonLockIn::SetControlManual();
    SetControlMode(CONTROL_MANUAL);
}

void CLockIn::SetControlInput()
{
    CCommonLockIn::SetControlInput();
    SetControlMode(CONTROL_INPUT);
}

void CLockIn::SetControlOutput()
{
    CCommonLockIn::SetControlOutput();
    SetControlMode(CONTROL_OUTPUT);
}

void CLockIn::SetInputMode(int iMode)
{
    m_iInputMode = iMode;
    if (!IsPresent() || !HasMailbox())
        return;
    ConfigureInput(m_iGainIn);
    NotifyInputModeChanged(FALSE);
}

float CLockIn::SetPhase(float fDegrees, BOOL bApply, BOOL bNotify)
{
    const float fPhase = CCommonLockIn::SetPhase(fDegrees, bApply, bNotify);
    if (!IsPresent())
        return fPhase;
    if (HasMailbox())
        WriteAction(DO_C6678_LOCKIN_SET_PHASE, {FloatBits(fPhase), GetIndex()});
    NotifyPhaseChanged(bNotify);
    return fPhase;
}

void CLockIn::SetOutputEnabled(bool bOn)
{
    WriteAction(DO_C6678_LOCKIN_ACTIVATION, {m_iUnitIndex, bOn ? 1 : 0}, DO_PAUSE_DSP);
}

const double* CLockIn::GetLowPassFilterTable() const
{
    return FILTER_TABLE_KHZ;
}

const double* CLockIn::GetHighPassFilterTable() const
{
    return FILTER_TABLE_KHZ;
}

bool CLockIn::SetAmplitude(float fVolts, BOOL bNotify, BOOL bPosted)
{
    if (!IsPresent())
        return false;
    CDPRam* pDPRam = GetDPRam();
    if (!GetDsp() || !pDPRam)
        return true;
    if (m_bFirstDSPAmplitudeControlled)
    {
        ChangeDivision(1.0, FALSE, FALSE);
        m_bFirstDSPAmplitudeControlled = false;
    }
    SetAmplitudeValue(fVolts);
    SetDivision(std::trunc(m_lfDivision), FALSE);
    if (m_bFrequencyExternalMode)
        SetControlOutput();
    const int iWord = std::clamp(SaturateToInt(m_lfDivision * fVolts * DAC_UNITS_PER_VOLT), -DAC_WORD_LIMIT,
                                 DAC_WORD_LIMIT);
    if (pDPRam->GetDPRamAction() != DO_SCANXY && pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5))
    {
        pDPRam->SetDPRamParameter(iWord, 2, TRUE);
        pDPRam->SetDPRamParameter(GetExcitationChannel(), 1, TRUE);
        pDPRam->SetDPRamParameter(FloatBits(-1.0f), 3, TRUE);
        pDPRam->SetDPRamParameter(-1, 4, TRUE);
        pDPRam->SetDPRamParameter(0, 5, TRUE);
        DoMicroscopeAction(DO_SET_DAC_VALUE);
        pDPRam->SetActionAndWait(DO_NOTHING, 5);
        pDPRam->SetActionAndWait(DO_C6678_LOCKIN_SET_AMP, 5);
    }
    SetAmplitudeForDSP(iWord);
    NotifyAmplitudeChanged(bNotify, bPosted);
    return true;
}

void CLockIn::SetDacOutputs(bool bFirst, bool bSecond)
{
    if (!HasMailbox())
        return;
    m_bDacOutputs[0] = bFirst;
    m_bDacOutputs[1] = bSecond;
    WriteAction(DO_C6678_LOCKIN_ENABLE_DAC_OUTPUT, {bFirst ? 1 : 0, bSecond ? 1 : 0});
}

void CLockIn::GetDacOutputs(bool* pbFirst, bool* pbSecond) const
{
    if (pbFirst)
        *pbFirst = m_bDacOutputs[0];
    if (pbSecond)
        *pbSecond = m_bDacOutputs[1];
}

void CLockIn::ChangeDemodulator(int iIndex, int iFlag)
{
    const bool bStopped = PauseAcquisitionThread();
    // Through DO_NOTHING first: the board's echo of a unit switched just before would otherwise
    // end the wait for the second unit's switch before the board took it.
    WriteAction(DO_C6678_LOCKIN_CHANGE_DEMOD, {m_iUnitIndex, iIndex, iFlag});
    m_iDspIndex = iIndex;
    m_iDemodulatorFlag = iFlag;
    if (bStopped)
        ResumeAcquisitionThread();
}

CString CLockIn::FrequencyShiftRangeText(int iGainIndex)
{
    const double lfResolution = FrequencyShiftResolution(iGainIndex);
    const double lfRange = 0xFFFF * lfResolution * 0.5;
    CString text;
    text.Format("Range: +/- %s (resolution: %s)", FormatHz(lfRange).GetString(),
                FormatHz(lfResolution).GetString());
    return text;
}
