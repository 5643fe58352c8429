#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "data/Curve.h"
#include "dsp/C6678.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "dsp/LowPassFilters.h"
#include "foundation/FormattedString.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
const char* const SECTION = "C6678 Settings";
constexpr int ACTION_POLL_MS = 5;
constexpr int STREAMER_WORDS = 4096;
constexpr int STREAMER_SAMPLES = 2 * STREAMER_WORDS;
constexpr int STREAMER_ANALOG_INPUT = 2;
// The lock-in's records at 50 MHz: samples 20 ns apart.
constexpr double STREAMER_LOCK_IN_MHZ = 50.0;
constexpr int EMIF_AMPLIQ_REGISTER = 0xFFB;
// The converters' range in DAC units.
constexpr double DAC_LOWEST = -32768.0;
constexpr double DAC_HIGHEST = 32767.0;

// A key that neither settings file holds gives the default without asking the user for one.
double ReadNumber(CIniFile* pIni, const CString& key, double lfDefault)
{
    if (!pIni || (!pIni->HasKey(SECTION, key) && !pIni->HasDefault(SECTION, key)))
        return lfDefault;
    const double lfValue = pIni->GetNumber(SECTION, key);
    return std::isfinite(lfValue) ? lfValue : lfDefault;
}

bool ReadBool(CIniFile* pIni, const CString& key)
{
    return pIni && (pIni->HasKey(SECTION, key) || pIni->HasDefault(SECTION, key)) &&
           pIni->GetBool(SECTION, key);
}

CString ChannelKey(const char* pszFormat, int iChannel)
{
    CString key;
    key.Format(pszFormat, iChannel);
    return key;
}

// The 64 keys of the analog coefficients in the table's order: input gains, input offsets, output
// gains, output offsets, each of 16 channels.
struct AnalogKey_t
{
    const char* pszFormat;
    double lfDefault;
    bool bOffset;
};
constexpr AnalogKey_t ANALOG_KEYS[] = {{"Input %d gain", 1.0, false},
                                       {"Input %d offset (mV)", 0.0, true},
                                       {"Output %d gain", 1.0, false},
                                       {"Output %d offset (mV)", 0.0, true}};

bool Act(CDPRam* pDPRam, int iAction)
{
    return pDPRam && pDPRam->SetActionAndWait(iAction, ACTION_POLL_MS);
}
} // namespace

void CC6678::SetLowPassFilters(const unsigned short* pusInputCoefficients, const bool* pbInputEnabled,
                               const unsigned short* pusOutputCoefficients, const bool* pbOutputEnabled)
{
    if (pusInputCoefficients && pbInputEnabled)
    {
        std::copy(pusInputCoefficients, pusInputCoefficients + C6678_LPF_CHANNELS,
                  m_ausInputLPFCoefficient.begin());
        std::copy(pbInputEnabled, pbInputEnabled + C6678_LPF_CHANNELS, m_abInputLPFEnabled.begin());
    }
    if (pusOutputCoefficients && pbOutputEnabled)
    {
        std::copy(pusOutputCoefficients, pusOutputCoefficients + C6678_LPF_CHANNELS,
                  m_ausOutputLPFCoefficient.begin());
        std::copy(pbOutputEnabled, pbOutputEnabled + C6678_LPF_CHANNELS, m_abOutputLPFEnabled.begin());
    }
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return;
    unsigned short ausTable[2 * C6678_LPF_CHANNELS];
    BuildLowPassTable(ausTable);
    if (SendDataBlockToDsp(ausTable, sizeof(ausTable), TRUE))
        Act(pDPRam, DO_UPDATE_C6678_LPF);
}

void CC6678::BuildLowPassTable(unsigned short* pusTable) const
{
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        pusTable[i] = m_abInputLPFEnabled[index] ? m_ausInputLPFCoefficient[index] : LOW_PASS_OFF;
        pusTable[C6678_LPF_CHANNELS + i] =
            m_abOutputLPFEnabled[index] ? m_ausOutputLPFCoefficient[index] : LOW_PASS_OFF;
    }
}

bool CC6678::IsLowPassEnabled(bool bInput, int iIndex) const
{
    if (iIndex < 0 || iIndex >= C6678_LPF_CHANNELS)
        return false;
    return (bInput ? m_abInputLPFEnabled : m_abOutputLPFEnabled)[static_cast<std::size_t>(iIndex)];
}

unsigned short CC6678::GetLowPassCoefficient(bool bInput, int iIndex) const
{
    if (iIndex < 0 || iIndex >= C6678_LPF_CHANNELS)
        return 1;
    return (bInput ? m_ausInputLPFCoefficient : m_ausOutputLPFCoefficient)[static_cast<std::size_t>(iIndex)];
}

double CC6678::GetInputLowPassCutoff(int iIndex) const
{
    return LowPassCutoffFromCoefficient(GetSamplingFrequency(), GetLowPassCoefficient(true, iIndex));
}

double CC6678::GetOutputLowPassCutoff(int iIndex) const
{
    return LowPassCutoffFromCoefficient(GetSamplingFrequency(), GetLowPassCoefficient(false, iIndex));
}

void CC6678::LoadLowPassSettings()
{
    CIniFile* pIni = GetIniFile();
    const double lfSampling = GetSamplingFrequency();
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        m_ausInputLPFCoefficient[index] = LowPassCoefficientFromCutoff(
            lfSampling,
            ReadNumber(pIni, ChannelKey("Input %d low pass Filter frequency (Hz)", i), lfSampling));
        m_abInputLPFEnabled[index] = ReadBool(pIni, ChannelKey("Input %d low pass filter enabled", i));
    }
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        m_ausOutputLPFCoefficient[index] = LowPassCoefficientFromCutoff(
            lfSampling,
            ReadNumber(pIni, ChannelKey("Output %d low pass Filter frequency (Hz)", i), lfSampling));
        m_abOutputLPFEnabled[index] = ReadBool(pIni, ChannelKey("Output %d Low Pass filter enabled", i));
    }
}

void CC6678::SaveLowPassSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const double lfSampling = GetSamplingFrequency();
    const auto cutoff = [lfSampling](unsigned short usCoefficient)
    {
        const double lfCutoff = LowPassCutoffFromCoefficient(lfSampling, usCoefficient);
        return std::isfinite(lfCutoff) ? lfCutoff : lfSampling;
    };
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        pIni->SetNumber(SECTION, ChannelKey("Input %d low pass Filter frequency (Hz)", i),
                        cutoff(m_ausInputLPFCoefficient[index]));
        pIni->SetBool(SECTION, ChannelKey("Input %d low pass filter enabled", i), m_abInputLPFEnabled[index]);
        pIni->SetNumber(SECTION, ChannelKey("Output %d low pass Filter frequency (Hz)", i),
                        cutoff(m_ausOutputLPFCoefficient[index]));
        pIni->SetBool(SECTION, ChannelKey("Output %d Low Pass filter enabled", i),
                      m_abOutputLPFEnabled[index]);
    }
}

void CC6678::SendAnalogCoefficients()
{
    CIniFile* pIni = GetIniFile();
    float afTable[C6678_ANALOG_COEFFICIENTS];
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        {
            const AnalogKey_t& key = ANALOG_KEYS[k];
            const double lfValue = ReadNumber(pIni, ChannelKey(key.pszFormat, i), key.lfDefault);
            // An offset is sent in converter units and never beyond the converter.
            afTable[k * C6678_LPF_CHANNELS + i] = static_cast<float>(
                key.bOffset ? std::clamp(lfValue * GetDACUnitsPerVolt() / 1000.0, DAC_LOWEST, DAC_HIGHEST)
                            : lfValue);
        }
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING) || !SendDataBlockToDsp(afTable, sizeof(afTable), TRUE) ||
        !Act(pDPRam, DO_C6678_SEND_ANALOG_COEFFS_TO_DSP))
        return;
    SetOffsetCorrection(GetOffsetCorrection());
    SetGainCorrection(IsGainCorrectionActive());
}

void CC6678::ReceiveAnalogCoefficients()
{
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return;
    ClearNewData();
    if (!Act(pDPRam, DO_C6678_RECEIVE_ANALOG_COEFFS_FROM_DSP))
        return;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock = GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_ANALOG_COEFFICIENTS);
    if (!piBlock || iWords < C6678_ANALOG_COEFFICIENTS)
    {
        LogMessage("[CC6678::ReceiveAnalogCoefficients] The board sent no coefficients\n");
        return;
    }
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        {
            const AnalogKey_t& key = ANALOG_KEYS[k];
            const double lfValue =
                std::bit_cast<float>(piBlock[static_cast<std::size_t>(k * C6678_LPF_CHANNELS + i)]);
            pIni->SetNumber(SECTION, ChannelKey(key.pszFormat, i),
                            key.bOffset ? lfValue * 1000.0 / GetDACUnitsPerVolt() : lfValue);
        }
}

void CC6678::SetADCDACTransfer()
{
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return;
    pDPRam->SetDPRamParameter(m_iADCTransferMode, 0);
    pDPRam->SetDPRamParameter(m_iDACTransferMode, 1);
    Act(pDPRam, DO_C6678_SET_ADC_DAC_OP_TYPE);
}

void CC6678::SetADCTransferMode(int iMode)
{
    if (iMode < C6678_TRANSFER_EMIF || iMode > C6678_TRANSFER_SRIO)
        return;
    m_iADCTransferMode = iMode;
    SetADCDACTransfer();
}

void CC6678::SetDACTransferMode(int iMode)
{
    if (iMode < C6678_TRANSFER_EMIF || iMode > C6678_TRANSFER_EMIF_EDMA)
        return;
    m_iDACTransferMode = iMode;
    SetADCDACTransfer();
}

void CC6678::SetInterruptPeriods(int iMain, int iSecond)
{
    // A period that is not above 0 would stand for an infinite rate.
    if (iMain <= 0 || iSecond <= 0)
    {
        LogMessage("[CC6678::SetInterruptPeriods] Periods %d and %d us refused\n", iMain, iSecond);
        return;
    }
    m_iMainInterruptPeriod = iMain;
    m_iSecondInterruptPeriod = iSecond;
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return;
    pDPRam->SetDPRamParameter(iMain, 0);
    pDPRam->SetDPRamParameter(iSecond, 1);
    Act(pDPRam, DO_C6678_SET_INTERRUPT_PERIOD);
}

void CC6678::SetBoardDelayCycles(int iCycles)
{
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return;
    pDPRam->SetDPRamParameter(iCycles, 0);
    Act(pDPRam, DO_C6678_SET_TAD_DELAY);
}

int CC6678::EmifRead16(int iAddress)
{
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return 0;
    pDPRam->SetDPRamParameter(iAddress, 0);
    if (!Act(pDPRam, DO_C6678_EMIF_READ16))
        return 0;
    return pDPRam->GetDPRamParameter(1);
}

void CC6678::ApplySettings()
{
    CDsp::ApplySettings();
    SendAnalogCoefficients();
    SetLowPassFilters(nullptr, nullptr, nullptr, nullptr);
    if (GetDspHost().GetControlUnitModelName() == "Ampliq")
        EmifRead16(EMIF_AMPLIQ_REGISTER);
}

CCurve* CC6678::AcquireStreamerCurve(int iDecimation, int iSource, int iInputChannel, CCommonThread* pThread)
{
    CDPRam* pDPRam = GetDPRam();
    if (!Act(pDPRam, DO_NOTHING))
        return nullptr;
    pDPRam->SetDPRamParameter(iSource, 0);
    pDPRam->SetDPRamParameter(iDecimation, 1);
    pDPRam->SetDPRamParameter(iInputChannel, 2);
    if (!Act(pDPRam, DO_ACQUIRE_STREAMER))
        return nullptr;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock =
        GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, pThread);
    if (!piBlock)
        return nullptr;
    std::unique_ptr<CCurve> pCurve(new (std::nothrow) CCurve("ms", "V", 0));
    if (!pCurve || !pCurve->SetSize(1, STREAMER_SAMPLES, true))
    {
        LogMessage("[CC6678::AcquireStreamerCurve] Out of memory for the curve\n");
        return nullptr;
    }
    pCurve->SetTitle("Streamer");
    pCurve->SetXAxisText(CFormattedString("Time [#x]", false));
    pCurve->SetYAxisText(CFormattedString("Raw data [#y]", false));
    // The analog input's rate is the board's sampling frequency, in Hz.
    const double lfMHz =
        iSource == STREAMER_ANALOG_INPUT ? GetSamplingFrequency() / 1000000.0 : STREAMER_LOCK_IN_MHZ;
    const double lfStep = lfMHz > 0.0 ? 1000.0 / lfMHz * iDecimation * 0.000001 : 0.0;
    for (int i = 0; i < STREAMER_SAMPLES; ++i)
    {
        // Two samples a word, the low half first; a short block leaves the rest at 0.
        const int iWord = i / 2 < iWords ? piBlock[static_cast<std::size_t>(i / 2)] : 0;
        const auto sSample = static_cast<short>(i % 2 == 0 ? iWord & 0xFFFF : (iWord >> 16) & 0xFFFF);
        pCurve->SetPoint(0, i, i * lfStep, sSample * GetVoltsPerDACUnit());
    }
    pCurve->UpdateLimits(false);
    return pCurve.release();
}
