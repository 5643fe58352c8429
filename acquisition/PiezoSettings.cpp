#include "acquisition/PiezoSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"

namespace
{
constexpr double LOW_VOLTAGE_DIVISOR = 15.0;
constexpr double LOW_VOLTAGE_LIMIT = 150.0;
constexpr double NORMAL_LIMIT = 140.0;
constexpr double FULL_SPAN_VOLTS = 300.0;
constexpr double HV_UNITS_PER_VOLT = 65536.0 / FULL_SPAN_VOLTS;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr double SMALLEST_CALIBRATION = 0.001;
constexpr int ACTION_RETRY_MS = 5;
// Board words the scanner's filter and auxiliary scanner take.
constexpr int FLOAT_RESONANCE_FILTER = 0;
constexpr int RESONANCE_FILTER_WORDS = 5;
constexpr int FLOAT_AUX_CUT_OFF = 6;
constexpr int FLOAT_AUX_CUT_OFF_SECOND = 7;
constexpr int FLOAT_AUX_MAIN_RATIO = 8;
constexpr int FLOAT_AUX_RANGE_FACTOR = 10;
constexpr int FLOAT_XY_CALIBRATION_RATIO = 34;
constexpr int PARAMETER_AUX_MODE = 5;
constexpr int PARAMETER_AUX_OFFSET = 9;
constexpr int PARAMETER_AUX_CHANNEL = 11;

struct PolarityRow_t
{
    const char* pszText;
    const char* pszXYSign;
    // -1 below zero, 0 both sides, +1 above zero.
    int iXYSide;
    int iZSide;
};
constexpr PolarityRow_t POLARITIES[] = {
    {PIEZO_POLARITY_XY_PLUS, "+", 1, 0},     {PIEZO_POLARITY_XY_MINUS, "-", -1, 0},
    {PIEZO_POLARITY_BOTH, "+/-", 0, 0},      {PIEZO_POLARITY_XYZ_PLUS, "+", 1, 1},
    {PIEZO_POLARITY_XYZ_MINUS, "-", -1, -1}, {PIEZO_POLARITY_CUSTOM, "+/-", 0, 0}};

const PolarityRow_t* FindPolarity(const CString& strText)
{
    for (const PolarityRow_t& row : POLARITIES)
        if (strText == row.pszText)
            return &row;
    return nullptr;
}

constexpr const char* AUX_MODE_TEXTS[] = {"Main scanner", "Auxiliar scanner", "Tilt + offset on main",
                                          "Low frequency on main"};

bool IsLowVoltageHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->m_bLowVoltageControlUnit;
}

double SingleSidedLimit()
{
    return IsLowVoltageHead() ? LOW_VOLTAGE_LIMIT : NORMAL_LIMIT;
}

// The window's middle in high-voltage units and its span over 300 V.
void DeriveWindow(double lfMin, double lfMax, double& lfRangeFactor, int& iOffset)
{
    lfRangeFactor = (lfMax - lfMin) / FULL_SPAN_VOLTS;
    iOffset = static_cast<int>((lfMax + lfMin) / 2.0 * HV_UNITS_PER_VOLT);
}

// A side of the table's limits: 0 to the single-sided limit, its negative to 0, or +-150 V.
void SideLimits(int iSide, double& lfMin, double& lfMax)
{
    lfMin = iSide > 0 ? 0.0 : iSide < 0 ? -SingleSidedLimit() : -LOW_VOLTAGE_LIMIT;
    lfMax = iSide > 0 ? SingleSidedLimit() : iSide < 0 ? 0.0 : LOW_VOLTAGE_LIMIT;
}

double Divide(double lfNumerator, double lfDenominator, const char* pszWhat)
{
    const double lfResult = lfNumerator / lfDenominator;
    if (lfDenominator == 0.0 || !std::isfinite(lfResult))
    {
        LogMessage("[CPiezoSettings] %s has no finite value: 0 is used", pszWhat);
        return 0.0;
    }
    return lfResult;
}
} // namespace

CPiezoSettings::CPiezoSettings() = default;

void CPiezoSettings::Copy(const CPiezoSettings& other)
{
    m_strName = other.m_strName;
    SetScanPolarity(other.m_strScanPolarity);
    m_iXYOffsetDAC = other.m_iXYOffsetDAC;
    m_iZOffsetDAC = other.m_iZOffsetDAC;
    m_lfXYRangeFactor = other.m_lfXYRangeFactor;
    m_lfZRangeFactor = other.m_lfZRangeFactor;
    m_lfXYOffsetSpeed = other.m_lfXYOffsetSpeed;
    m_lfZOffsetSpeed = other.m_lfZOffsetSpeed;
    m_lfAngle = other.GetAngle();
    m_lfXYMinVoltage = other.m_lfXYMinVoltage;
    m_lfXYMaxVoltage = other.m_lfXYMaxVoltage;
    m_lfZMinVoltage = other.m_lfZMinVoltage;
    m_lfZMaxVoltage = other.m_lfZMaxVoltage;
    m_lfXCalibration = other.m_lfXCalibration;
    m_lfYCalibration = other.m_lfYCalibration;
    m_lfZCalibration = other.m_lfZCalibration;
    m_lfXCalibrationSize = other.m_lfXCalibrationSize;
    m_lfYCalibrationSize = other.m_lfYCalibrationSize;
    m_lfResonanceFrequency = other.m_lfResonanceFrequency;
    m_lfDeadeningFactor = other.m_lfDeadeningFactor;
    m_bResonanceCorrection = other.m_bResonanceCorrection;
    m_iFastSlowRatio = other.m_iFastSlowRatio;
    SetAuxZScannerMode(other.m_iAuxZScannerMode);
    m_lfAuxZScannerCutOff = other.m_lfAuxZScannerCutOff;
    m_lfAuxZScannerCalibration = other.m_lfAuxZScannerCalibration;
    m_lfAuxZScannerMinVoltage = other.m_lfAuxZScannerMinVoltage;
    m_lfAuxZScannerMaxVoltage = other.m_lfAuxZScannerMaxVoltage;
    m_lfAuxZScannerAnalogGain = other.m_lfAuxZScannerAnalogGain;
    m_iAuxZScannerChannelIndex = other.m_iAuxZScannerChannelIndex;
}

double CPiezoSettings::GetCalibrationForSize(double k, double c, double s)
{
    if (s == PIEZO_SIZE_FULL_RANGE)
        return c + k * (IsLowVoltageHead() ? 300.0 : 280.0);
    double lfSize = s;
    if (s == PIEZO_SIZE_PRESENT_SCAN)
    {
        const CTopo* pTopo = GetDADoc() ? GetTopo() : nullptr;
        lfSize = pTopo ? pTopo->GetSize() : 0.0;
    }
    if (std::fabs(k) < SMALLEST_CALIBRATION)
        return c;
    const double lfDiscriminant = std::max(0.0, c * c + 4.0 * k * lfSize);
    const double lfRoot = std::sqrt(lfDiscriminant);
    const double lfVolts = k > 0.0 ? (lfRoot - c) / (2.0 * k) : (-c - lfRoot) / (2.0 * k);
    const double lfResult = c + k * lfVolts;
    return std::fabs(lfResult) < SMALLEST_CALIBRATION || !std::isfinite(lfResult) ? SMALLEST_CALIBRATION
                                                                                  : lfResult;
}

double CPiezoSettings::GetXCalibration(double lfSize) const
{
    const double lfCalibration = GetCalibrationForSize(m_lfXCalibrationSize, m_lfXCalibration, lfSize);
    return IsLowVoltageHead() ? lfCalibration / LOW_VOLTAGE_DIVISOR : lfCalibration;
}

double CPiezoSettings::GetYCalibration(double lfSize) const
{
    const double lfCalibration = GetCalibrationForSize(m_lfYCalibrationSize, m_lfYCalibration, lfSize);
    return IsLowVoltageHead() ? lfCalibration / LOW_VOLTAGE_DIVISOR : lfCalibration;
}

double CPiezoSettings::GetZCalibration() const
{
    return IsLowVoltageHead() ? m_lfZCalibration / LOW_VOLTAGE_DIVISOR : m_lfZCalibration;
}

double CPiezoSettings::VoltsToNmX(double lfVolts, double lfAmplitude) const
{
    const double lfAt = lfAmplitude < 0.0 ? lfVolts : lfAmplitude;
    return lfVolts * (m_lfXCalibration + m_lfXCalibrationSize * lfAt);
}

double CPiezoSettings::VoltsToNmY(double lfVolts, double lfAmplitude) const
{
    const double lfAt = lfAmplitude < 0.0 ? lfVolts : lfAmplitude;
    return lfVolts * (m_lfYCalibration + m_lfYCalibrationSize * lfAt);
}

void CPiezoSettings::VoltsToNm(double lfXVolts, double lfYVolts, double* plfX, double* plfY,
                               double lfAmplitude) const
{
    if (plfX)
        *plfX = VoltsToNmX(lfXVolts, lfAmplitude);
    if (plfY)
        *plfY = VoltsToNmY(lfYVolts, lfAmplitude);
}

double CPiezoSettings::GetAngle() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsSTM() ? 0.0 : m_lfAngle;
}

void CPiezoSettings::SetScanPolarity(const CString& strPolarity)
{
    const PolarityRow_t* pRow = FindPolarity(strPolarity);
    if (!pRow)
        pRow = FindPolarity(strPolarity == "+"   ? PIEZO_POLARITY_XY_PLUS
                            : strPolarity == "-" ? PIEZO_POLARITY_XY_MINUS
                                                 : PIEZO_POLARITY_BOTH);
    m_strScanPolarity = pRow->pszText;
    if (m_strScanPolarity != PIEZO_POLARITY_CUSTOM)
    {
        SideLimits(pRow->iXYSide, m_lfXYMinVoltage, m_lfXYMaxVoltage);
        SideLimits(pRow->iZSide, m_lfZMinVoltage, m_lfZMaxVoltage);
    }
    DeriveWindow(m_lfXYMinVoltage, m_lfXYMaxVoltage, m_lfXYRangeFactor, m_iXYOffsetDAC);
    DeriveWindow(m_lfZMinVoltage, m_lfZMaxVoltage, m_lfZRangeFactor, m_iZOffsetDAC);
}

CString CPiezoSettings::GetXYPolaritySign() const
{
    const PolarityRow_t* pRow = FindPolarity(m_strScanPolarity);
    return pRow ? pRow->pszXYSign : "+/-";
}

CString CPiezoSettings::GetAuxZScannerModeText() const
{
    const bool bKnown =
        m_iAuxZScannerMode >= AUX_Z_SCANNER_MAIN && m_iAuxZScannerMode <= AUX_Z_SCANNER_LOW_FREQUENCY_ON_MAIN;
    return AUX_MODE_TEXTS[bKnown ? m_iAuxZScannerMode : AUX_Z_SCANNER_MAIN];
}

bool CPiezoSettings::IsAuxZScannerInUse() const
{
    return m_iAuxZScannerMode == AUX_Z_SCANNER_AUXILIARY ||
           m_iAuxZScannerMode == AUX_Z_SCANNER_TILT_OFFSET_ON_MAIN;
}

double CPiezoSettings::GetAuxZScannerOffset() const
{
    return Divide(m_lfAuxZScannerMaxVoltage + m_lfAuxZScannerMinVoltage, 2.0 * m_lfAuxZScannerAnalogGain,
                  "The auxiliary scanner's offset");
}

double CPiezoSettings::GetAuxZScannerRangeFactor() const
{
    return std::fabs(Divide(m_lfAuxZScannerMaxVoltage - m_lfAuxZScannerMinVoltage,
                            20.0 * m_lfAuxZScannerAnalogGain, "The auxiliary scanner's range factor"));
}

double CPiezoSettings::GetAuxZScannerCalibration(bool bScaled) const
{
    return bScaled ? m_lfAuxZScannerCalibration * GetAuxZScannerRangeFactor() : m_lfAuxZScannerCalibration;
}

double CPiezoSettings::GetMainToAuxZRatio() const
{
    if (m_iAuxZScannerMode == AUX_Z_SCANNER_MAIN)
        return 1.0;
    const CTopo* pTopo = GetTopo();
    const double lfMainGain = pTopo ? pTopo->GetZGain(false) : 1.0;
    return Divide(GetZCalibration() * lfMainGain, GetAuxZScannerCalibration(true) * m_lfAuxZScannerAnalogGain,
                  "The main to auxiliary Z ratio");
}

void CPiezoSettings::SendToDsp()
{
    if (!GetDADoc())
        return;
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    const bool bStopped = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    if (pDPRam)
    {
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS);
        const double lfPeriod = pDsp ? Divide(1.0, pDsp->GetSamplingFrequency(), "The sampling period") : 0.0;
        float pfFilter[RESONANCE_FILTER_WORDS] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        if (m_bResonanceCorrection)
        {
            const double lfOmega = m_lfResonanceFrequency * TWO_PI_SINGLE;
            const double lfZeta = m_lfDeadeningFactor;
            const double lfA1 =
                2.0 * std::exp(-lfZeta * lfOmega * lfPeriod) *
                std::cos(lfOmega * lfPeriod * std::sqrt(std::max(0.0, 1.0 - lfZeta * lfZeta)));
            const double lfA2 = std::exp(-2.0 * lfZeta * lfOmega * lfPeriod);
            const double lfB1 = 2.0 * std::exp(-lfOmega * lfPeriod);
            const double lfB2 = std::exp(-2.0 * lfOmega * lfPeriod);
            const double lfK = Divide(1.0 - lfB1 + lfB2, 1.0 - lfA1 + lfA2, "The resonance filter's gain");
            pfFilter[0] = static_cast<float>(lfK * lfA1);
            pfFilter[1] = static_cast<float>(lfK * lfA2);
            pfFilter[2] = static_cast<float>(lfB1);
            pfFilter[3] = static_cast<float>(lfB2);
            pfFilter[4] = static_cast<float>(lfK);
        }
        pDPRam->SetDPRamFloatBlock(RESONANCE_FILTER_WORDS, pfFilter, FLOAT_RESONANCE_FILTER);

        const CPiezoSettings* pActive = GetActivePiezoSettings();
        const CPiezoSettings& active = pActive ? *pActive : *this;
        const double lfRatio =
            Divide(active.GetXCalibration(PIEZO_SIZE_PRESENT_SCAN),
                   active.GetYCalibration(PIEZO_SIZE_PRESENT_SCAN), "The X/Y calibration ratio");
        if (CTopo* pTopo = GetTopo())
            pTopo->m_lfXYCalibrationRatio = lfRatio;
        pDPRam->SetDPRamArrayValue(static_cast<float>(lfRatio), FLOAT_XY_CALIBRATION_RATIO);

        pDPRam->SetDPRamParameter(active.m_iAuxZScannerMode, PARAMETER_AUX_MODE);
        const double lfCutOff = TWO_PI_SINGLE * active.m_lfAuxZScannerCutOff;
        const double lfSecond =
            pDsp ? Divide(lfCutOff, pDsp->GetSecondInterruptFrequency(), "The second loop's cut off") : 0.0;
        pDPRam->SetDPRamArrayValue(static_cast<float>(std::exp(-lfCutOff * lfPeriod)), FLOAT_AUX_CUT_OFF);
        pDPRam->SetDPRamArrayValue(static_cast<float>(std::exp(-lfSecond)), FLOAT_AUX_CUT_OFF_SECOND);
        pDPRam->SetDPRamArrayValue(static_cast<float>(active.GetMainToAuxZRatio()), FLOAT_AUX_MAIN_RATIO);
        pDPRam->SetDPRamParameter(static_cast<int>(std::clamp(
                                      active.GetAuxZScannerOffset() * DAC_UNITS_PER_VOLT, -32767.0, 32767.0)),
                                  PARAMETER_AUX_OFFSET);
        pDPRam->SetDPRamArrayValue(static_cast<float>(active.GetAuxZScannerRangeFactor()),
                                   FLOAT_AUX_RANGE_FACTOR);
        pDPRam->SetDPRamParameter(active.m_iAuxZScannerChannelIndex, PARAMETER_AUX_CHANNEL);
        pDPRam->SetActionAndWait(DO_UPDATE_PIEZO_PARAMETERS, ACTION_RETRY_MS);
    }
    if (bStopped)
        pMicro->RestartThread();
}
