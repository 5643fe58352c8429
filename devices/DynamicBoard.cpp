#include "devices/DynamicBoard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "devices/AcquisitionAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/SerialDevice.h"
#include "devices/Tessarel.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr double OUTPUT_FILTERS_HZ[CDynamicBoard::OUTPUT_FILTERS] = {
    10, 19, 34, 59, 227, 395, 688, 2660, 4641, 8079, 30824, 53778, 93613};
constexpr double INPUT_GAIN_VALUES[CDynamicBoard::INPUT_GAINS] = {1, 2, 3, 10, 30, 100};
constexpr double LOW_PASS_KHZ[] = {1, 34, 106};
constexpr double HIGH_PASS_KHZ[] = {0.072, 161, 468};
// The input filter command codes by list position; the low-pass code 4 switches it off.
constexpr int FILTER_CODE_OF_FIRST_ENTRY = 3;
constexpr const char* LOW_PASS_OFF = "previo:pb:4";
// kHz/V of the frequency-scan sensitivity per MHz of crystal, the length of the doubling series
// and the serial number from which the unit offers the first entry.
constexpr double SENSITIVITY_KHZ_PER_MHZ = 1000.0 / 1310720.0;
constexpr int SENSITIVITY_SERIES = 11;
constexpr int FIRST_SENSITIVITY_SERIAL = 7;
constexpr double PID_P_SCALE = 0.781;
constexpr double SWEEP_STEP_SCALE = 32.0;
constexpr int DAC_WORD_LIMIT = 32767;
constexpr int SECOND_UNIT_OUTPUT_BIT = 25;
constexpr int FIRST_UNIT_OUTPUT_BIT = 24;
constexpr int SECOND_UNIT_DAC = 10;
constexpr int FIRST_UNIT_DAC = 15;
constexpr int DPRAM_WAIT_MS = 5;

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}

CString Format(const char* pszFormat, double lfValue)
{
    CString text;
    text.Format(pszFormat, lfValue);
    return text;
}

CString Format(const char* pszFormat, int iValue)
{
    CString text;
    text.Format(pszFormat, iValue);
    return text;
}

bool IsSimulatedControlUnit()
{
    const CElectronics* pElectronics = GetElectronics();
    return pElectronics && pElectronics->IsSimulation();
}
} // namespace

CDynamicBoard::CDynamicBoard(int iUnitIndex, CSerialDevice* pSerialDevice)
    : CCommonLockIn(iUnitIndex), m_pSerialDevice(pSerialDevice)
{
    m_snOutputFilter.SetAllowedValues(OUTPUT_FILTERS_HZ, OUTPUT_FILTERS, 0);
}

bool CDynamicBoard::SendThroughUnit(const CString& strBody, const CString& strQuery,
                                    const CString& strExpected) const
{
    CTessarel* pUnit = GetTessarel();
    return pUnit && pUnit->SendCommand(GetCommandPrefix() + strBody, strQuery, strExpected);
}

bool CDynamicBoard::SendDirect(const CString& strPrefix, const CString& strBody) const
{
    return m_pSerialDevice && m_pSerialDevice->Send(strPrefix + strBody);
}

int CDynamicBoard::SnapFilterOut(int iHz) const
{
    const double* pEnd = std::end(OUTPUT_FILTERS_HZ);
    const double* pUpper = std::lower_bound(std::begin(OUTPUT_FILTERS_HZ), pEnd, static_cast<double>(iHz));
    if (pUpper == pEnd)
        return static_cast<int>(pEnd[-1]);
    if (pUpper == std::begin(OUTPUT_FILTERS_HZ))
        return static_cast<int>(*pUpper);
    const double* pLower = pUpper - 1;
    return static_cast<int>(iHz - *pLower < *pUpper - iHz ? *pLower : *pUpper);
}

bool CDynamicBoard::SetFrequency(int iWord, int /*iPassThrough*/)
{
    if (!m_pSerialDevice)
        return false;
    return SendThroughUnit(Format("vco:frei %d", iWord));
}

int CDynamicBoard::SetFilterOut(int iValue, BOOL bSend)
{
    if (!IsPresent() || !GetTessarel())
        return 0;
    const int iSnapped = SnapFilterOut(iValue);
    CCommonLockIn::SetFilterOut(iSnapped, bSend);
    // The board takes its filter one above the value it uses.
    SendThroughUnit(Format("filtro:fre %i", iSnapped + 1));
    NotifyFilterOutChanged(bSend);
    return iSnapped;
}

bool CDynamicBoard::SetDivision(double lfRatio, BOOL bFlag)
{
    const CString value = Format("%d", static_cast<int>(lfRatio));
    if (bFlag)
        return SendThroughUnit("vco:div " + value, "vco:div?", value);
    return SendThroughUnit("vco:div " + value);
}

void CDynamicBoard::SetPidRange(int iValue)
{
    SendThroughUnit(iValue ? "pid:div 3" : "pid:div 1");
}

void CDynamicBoard::SetPidP(float fValue)
{
    if (!m_pSerialDevice)
        return;
    const float fSensitivity = GetOutputAttenuation();
    if (fSensitivity == 0.0f)
    {
        LogMessage("[CDynamicBoard::SetPidP] No sensitivity of unit %d to scale P; nothing sent",
                   m_iUnitIndex);
        return;
    }
    // The phase lock's PID sits on the first unit's board.
    const CString prefix = "tap1:";
    SendDirect(prefix, Format("pid:kp %.1f", fValue * PID_P_SCALE / fSensitivity));
}

void CDynamicBoard::SetPidI(float fValue)
{
    if (m_pSerialDevice)
        SendDirect("tap1:", Format("pid:ti %.1f", static_cast<double>(fValue)));
}

bool CDynamicBoard::SetSweepStep(float fStepHz)
{
    if (!CCommonLockIn::SetSweepStep(fStepHz) || !m_pSerialDevice)
        return false;
    if (!(m_lfCrystalFrequency > 0.0))
    {
        LogMessage("[CDynamicBoard::SetSweepStep] No crystal frequency; the step is not sent");
        return false;
    }
    return SendDirect(Format("vco:barr:sa %.3f", fStepHz * SWEEP_STEP_SCALE / m_lfCrystalFrequency) + " Hz");
}

bool CDynamicBoard::SetSweepRatio(float fRatio)
{
    if (!CCommonLockIn::SetSweepRatio(fRatio) || !m_pSerialDevice)
        return false;
    return SendDirect(Format("vco:barr:sr %.3f", static_cast<double>(fRatio)) + " Hz");
}

void CDynamicBoard::SetGainIn(int iCode, BOOL bSend)
{
    CCommonLockIn::SetGainIn(iCode, bSend);
    if (!IsPresent())
        return;
    SendDirect(Format("Previo:Gain %i", iCode));
    NotifyGainInChanged(bSend);
}

void CDynamicBoard::SetGainOutX(int iIndex, BOOL bWrite)
{
    SendDirect(Format("Fil:gx %i", iIndex));
    CCommonLockIn::SetGainOutX(iIndex, bWrite);
}

void CDynamicBoard::SetGainOutY(int iIndex, BOOL bWrite)
{
    SendDirect(Format("Fil:gy %i", iIndex));
    CCommonLockIn::SetGainOutY(iIndex, bWrite);
}

void CDynamicBoard::SweepIncrement()
{
    SendDirect("vco:barr:i");
    CCommonLockIn::SweepIncrement();
}

void CDynamicBoard::SweepMultiply()
{
    SendDirect("vco:barr:m");
    CCommonLockIn::SweepMultiply();
}

void CDynamicBoard::SetHighPassFilter(bool bOn, double lfKHz)
{
    if (!IsPresent() || !GetTessarel())
        return;
    CCommonLockIn::SetHighPassFilter(bOn, lfKHz);
    if (m_iInputMode == 0)
        SendThroughUnit(Format("previo:pa %i", FILTER_CODE_OF_FIRST_ENTRY - GetHighPassFilterIndex()));
    NotifyHighPassChanged(FALSE);
}

void CDynamicBoard::SetLowPassFilter(bool bOn, double lfKHz)
{
    if (!IsPresent() || !GetTessarel())
        return;
    CCommonLockIn::SetLowPassFilter(bOn, lfKHz);
    SendThroughUnit(bOn ? Format("previo:pb:%i", FILTER_CODE_OF_FIRST_ENTRY - GetLowPassFilterIndex())
                        : CString(LOW_PASS_OFF));
    NotifyLowPassChanged(FALSE);
}

float CDynamicBoard::SetOutputAttenuation(float fValue)
{
    CCommonLockIn::SetOutputAttenuation(fValue);
    if (IsPresent())
    {
        if (!GetTessarel())
            return 0.0f;
        // The board counts its ranges from the list's second entry; the first is code 07.
        SendThroughUnit(Format("vco:des 0%i", (GetOutputAttenuationIndex() + 7) % SENSITIVITIES));
    }
    OnOutputAttenuationChanged();
    return 1.0f;
}

void CDynamicBoard::SetCrystalFrequency(double lfMHz)
{
    CCommonLockIn::SetCrystalFrequency(lfMHz);
    double tlfSeries[SENSITIVITY_SERIES];
    for (int k = 0; k < SENSITIVITY_SERIES; ++k)
        tlfSeries[k] = lfMHz * SENSITIVITY_KHZ_PER_MHZ * std::ldexp(1.0, k);
    int iSerialNumber = 0;
    GetControlUnitSerialNumber(&iSerialNumber);
    // Older units start their ranges one doubling higher.
    const int iFirst = iSerialNumber >= FIRST_SENSITIVITY_SERIAL ? 0 : 1;
    m_snOutputAttenuation.SetAllowedValues(tlfSeries + iFirst, SENSITIVITIES, 3);
}

int CDynamicBoard::GetInputGainValues(double* plfValues, int iCount) const
{
    if (!plfValues)
        return 0;
    const int iCopied = std::clamp(iCount, 0, INPUT_GAINS);
    std::copy_n(INPUT_GAIN_VALUES, iCopied, plfValues);
    return iCopied;
}

void CDynamicBoard::SetControlManual()
{
    CCommonLockIn::SetControlManual();
    SendThroughUnit("vco:con man");
}

void CDynamicBoard::SetControlInput()
{
    CCommonLockIn::SetControlInput();
    SendThroughUnit("vco:con in");
}

void CDynamicBoard::SetControlOutput()
{
    CCommonLockIn::SetControlOutput();
    SendThroughUnit("vco:con out");
}

void CDynamicBoard::SetInputMode(int iMode)
{
    CCommonLockIn::SetInputMode(iMode);
    if (!IsPresent() || !GetTessarel())
        return;
    if (iMode == 1)
        SendThroughUnit("previo:pa 4");
    else if (iMode == 2)
        SendThroughUnit("previo:pa 1");
    else
        SetHighPassFilter(true, GetHighPassFilterFrequency());
    NotifyInputModeChanged(FALSE);
}

float CDynamicBoard::SetPhase(float fDegrees, BOOL bApply, BOOL bNotify)
{
    const float fPhase = CCommonLockIn::SetPhase(fDegrees, bApply, bNotify);
    if (!std::isfinite(fDegrees) || !IsPresent() || !GetTessarel())
        return fPhase;
    const CString value = Format("%.2f", static_cast<double>(fPhase));
    // A plain write is not confirmed, so only a failed read-back holds the announcement back.
    bool bConfirmed = true;
    if (bApply)
        bConfirmed = SendThroughUnit("vco:fas " + value, "vco:fas?", value);
    else
        SendThroughUnit("vco:fas " + value);
    if (bConfirmed || IsSimulatedControlUnit())
        NotifyPhaseChanged(bNotify);
    return fPhase;
}

void CDynamicBoard::SetOutputEnabled(bool bOn)
{
    SetOutputDigitalSignal(m_iUnitIndex == 1 ? SECOND_UNIT_OUTPUT_BIT : FIRST_UNIT_OUTPUT_BIT, !bOn, false,
                           true, false);
}

const double* CDynamicBoard::GetLowPassFilterTable() const
{
    return LOW_PASS_KHZ;
}

const double* CDynamicBoard::GetHighPassFilterTable() const
{
    return HIGH_PASS_KHZ;
}

void CDynamicBoard::WriteExcitationDac(int iWord) const
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || pDPRam->GetDPRamAction() == DO_SCANXY)
        return;
    pDPRam->SetActionAndWait(DO_PAUSE_DSP, DPRAM_WAIT_MS);
    pDPRam->SetDPRamParameter(iWord, 2, TRUE);
    pDPRam->SetDPRamParameter(m_iUnitIndex == 1 ? SECOND_UNIT_DAC : FIRST_UNIT_DAC, 1, TRUE);
    pDPRam->SetDPRamParameter(FloatBits(-1.0f), 3, TRUE);
    pDPRam->SetDPRamParameter(-1, 4, TRUE);
    pDPRam->SetDPRamParameter(0, 5, TRUE);
    DoMicroscopeAction(DO_SET_DAC_VALUE);
}

bool CDynamicBoard::SetAmplitude(float fVolts, BOOL bNotify, BOOL bPosted)
{
    if (!IsPresent() || !GetTessarel())
        return false;
    const bool bMailbox = GetDPRam() != nullptr;
    double lfBoardAmplitude = 1.0;
    if (bMailbox)
    {
        if (m_bFirstDSPAmplitudeControlled)
        {
            ChangeDivision(1.0, FALSE, FALSE);
            m_bFirstDSPAmplitudeControlled = false;
        }
    }
    else
    {
        const double lfDivisor = fVolts > 1.0f ? 1.0 : fVolts > 0.1f ? 10.0 : 100.0;
        ChangeDivision(lfDivisor, FALSE, FALSE);
        lfBoardAmplitude = fVolts * m_lfDivision / 10.0;
    }
    const CString value = Format("%.2f", lfBoardAmplitude);
    if (!SendThroughUnit("vco:ampl " + value, "vco:ampl?", value) && !IsSimulatedControlUnit())
        return false;
    SetAmplitudeValue(fVolts);
    SetDivision(std::trunc(m_lfDivision), TRUE);
    if (m_bFrequencyExternalMode)
        SetControlOutput();
    if (bMailbox)
    {
        const int iWord = std::clamp(SaturateToInt(m_lfDivision * fVolts * CDsp::GetDACUnitsPerVolt()),
                                     -DAC_WORD_LIMIT, DAC_WORD_LIMIT);
        WriteExcitationDac(iWord);
        SetAmplitudeForDSP(iWord);
    }
    NotifyAmplitudeChanged(bNotify, bPosted);
    return true;
}
