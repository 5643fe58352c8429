#include <algorithm>
#include <cmath>
#include <new>

#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr double READING_SECONDS = 5.0;
constexpr int PROGRESS_STEPS = 9;
constexpr double CALIBRATION_FREQUENCY_HZ = 150000.0;
constexpr int ZERO_SIGNAL_GAIN_IN = 30;
constexpr int EXCITATION_GAIN_IN = 2;
constexpr int ZERO_SIGNAL_GAIN_OUT = 10;
constexpr int EXCITATION_GAIN_OUT = 2;
constexpr int CALIBRATION_FILTER_OUT = 10;
constexpr double ZERO_SIGNAL_DIVIDER = 100.0;
constexpr int TEST_AMPLITUDES = 5;
constexpr int TEST_GAINS[] = {10, 5, 2};
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int OUTPUT_DISABLED_BIT_FIRST = 24;

// What the calibration changes, to put back at the end.
struct SavedLockIn_t
{
    float fAmplitude;
    double lfDivision;
    float fPhase;
    int iFilterOut;
    double lfFrequency;
    int iGainIn;
    int iGainOutX;
    int iGainOutY;
    int iInputMode;
    bool bOutputEnabled;
};

bool IsOutputEnabled(int iUnitIndex)
{
    CDPRam* pDPRam = GetDPRam();
    if (!HasMicroscope() || !pDPRam || !DoMicroscopeAction(DO_GET_DIGITAL_SIGNAL))
        return true;
    const unsigned uBits = static_cast<unsigned>(pDPRam->GetDPRamParameter(0));
    return (uBits & (1u << (OUTPUT_DISABLED_BIT_FIRST + (iUnitIndex == 1 ? 1 : 0)))) == 0;
}
} // namespace

BOOL CCommonLockIn::ReadOffsetChannels(float* pfX, float* pfY, bool bShowProgress)
{
    float tfValues[DSP_ALL_CHANNEL_VALUES] = {};
    const int iNeeded = std::max(GetXChannel(), GetYChannel()) + 1;
    if (!HasMicroscope() ||
        ReadMicroscopeChannels(tfValues, DSP_ALL_CHANNEL_VALUES, READING_SECONDS) < iNeeded)
        return FALSE;
    *pfX = tfValues[GetXChannel()];
    *pfY = tfValues[GetYChannel()];
    if (bShowProgress)
        PostProgress(2, 0);
    return TRUE;
}

BOOL CCommonLockIn::MeasureDspOffsets(CDsp* pDsp, bool bShowProgress)
{
    const int iX = GetXChannel();
    const int iY = GetYChannel();
    const int iExcitation = GetExcitationChannel() + 16;
    const auto setWords = [pDsp](int iXWord, int iYWord, int iExcitationWord, int iXChannel, int iYChannel,
                                 int iExcitationChannel)
    {
        pDsp->SetChannelOffset(iXChannel, iXWord);
        pDsp->SetChannelOffset(iYChannel, iYWord);
        pDsp->SetChannelOffset(iExcitationChannel, iExcitationWord);
        pDsp->SendChannelOffsets();
    };
    float fX = 0.0f;
    float fY = 0.0f;
    SetAmplitude(0.0f, TRUE, TRUE);
    ChangeDivision(ZERO_SIGNAL_DIVIDER, TRUE, TRUE);
    SetOutputEnabled(false);
    SetFilterOut(CALIBRATION_FILTER_OUT, FALSE);
    SetFrequencyHz(CALIBRATION_FREQUENCY_HZ, 1, 1, FALSE, TRUE);
    SetGainIn(ZERO_SIGNAL_GAIN_IN, FALSE);
    ChangeGainOutX(ZERO_SIGNAL_GAIN_OUT, FALSE);
    ChangeGainOutY(ZERO_SIGNAL_GAIN_OUT, FALSE, TRUE);
    SetInputMode(1);

    setWords(0, 0, 0, iX, iY, iExcitation);
    if (!ReadOffsetChannels(&fX, &fY, bShowProgress))
        return FALSE;
    setWords(-RoundToNearestInt(fX), -RoundToNearestInt(fY), 0, iX, iY, iExcitation);

    ChangeDivision(1.0, TRUE, TRUE);
    SetOutputEnabled(true);
    SetGainIn(EXCITATION_GAIN_IN, FALSE);
    ChangeGainOutX(EXCITATION_GAIN_OUT, FALSE);
    ChangeGainOutY(EXCITATION_GAIN_OUT, FALSE, TRUE);
    SetAmplitude(0.0f, TRUE, TRUE);

    if (!ReadOffsetChannels(&fX, &fY, bShowProgress))
        return FALSE;
    const double r1 = std::hypot(fX, fY);
    const int iXWord = pDsp->GetChannelOffset(iX);
    const int iYWord = pDsp->GetChannelOffset(iY);
    setWords(iXWord, iYWord, RoundToNearestInt(r1), iX, iY, iExcitation);
    if (!ReadOffsetChannels(&fX, &fY, bShowProgress))
        return FALSE;
    const double r2 = std::hypot(fX, fY);
    setWords(iXWord, iYWord, RoundToNearestInt(-r1), iX, iY, iExcitation);
    if (!ReadOffsetChannels(&fX, &fY, bShowProgress))
        return FALSE;
    const double r3 = std::hypot(fX, fY);
    setWords(iXWord, iYWord, r3 > r2 ? RoundToNearestInt(r1) : RoundToNearestInt(-r1), iX, iY, iExcitation);

    SetGainIn(ZERO_SIGNAL_GAIN_IN, FALSE);
    ChangeGainOutX(ZERO_SIGNAL_GAIN_OUT, FALSE);
    ChangeGainOutY(ZERO_SIGNAL_GAIN_OUT, FALSE, TRUE);
    double tlfAmplitudes[TEST_AMPLITUDES];
    double tlfX[TEST_AMPLITUDES];
    double tlfY[TEST_AMPLITUDES];
    bool bAll = true;
    for (int i = 0; i < TEST_AMPLITUDES && bAll; ++i)
    {
        tlfAmplitudes[i] = (i * 0.5 - 1.0) * 0.1;
        SetAmplitude(static_cast<float>(tlfAmplitudes[i]), TRUE, TRUE);
        bAll = ReadOffsetChannels(&fX, &fY, bShowProgress) != FALSE;
        tlfX[i] = fX;
        tlfY[i] = fY;
    }
    if (!bAll)
        return FALSE;
    const double* plfChosen =
        std::fabs(tlfX[TEST_AMPLITUDES - 1] - tlfX[0]) > std::fabs(tlfY[TEST_AMPLITUDES - 1] - tlfY[0])
            ? tlfX
            : tlfY;
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    LinearRegression(tlfAmplitudes, plfChosen, TEST_AMPLITUDES, &lfSlope, &lfIntercept);
    int iExcitationWord = pDsp->GetChannelOffset(iExcitation);
    if (lfSlope != 0.0 && std::isfinite(lfIntercept / lfSlope))
        iExcitationWord = RoundToNearestInt(iExcitationWord - DAC_UNITS_PER_VOLT * lfIntercept / lfSlope);
    else
        LogMessage(
            "[CCommonLockIn::CalibrateDspOffsets] The excitation does not move the signals: its offset "
            "word stays %d",
            iExcitationWord);
    setWords(0, 0, iExcitationWord, iX, iY, iExcitation);

    SetAmplitude(0.0f, TRUE, TRUE);
    ChangeDivision(ZERO_SIGNAL_DIVIDER, TRUE, TRUE);
    SetOutputEnabled(false);
    double tlfGains[std::size(TEST_GAINS)];
    double tlfGainX[std::size(TEST_GAINS)];
    double tlfGainY[std::size(TEST_GAINS)];
    for (std::size_t i = 0; i < std::size(TEST_GAINS) && bAll; ++i)
    {
        tlfGains[i] = TEST_GAINS[i];
        ChangeGainOutX(TEST_GAINS[i], FALSE);
        ChangeGainOutY(TEST_GAINS[i], FALSE, TRUE);
        bAll = ReadOffsetChannels(&fX, &fY, bShowProgress) != FALSE;
        tlfGainX[i] = fX;
        tlfGainY[i] = fY;
    }
    if (!bAll)
        return FALSE;
    LinearRegression(tlfGains, tlfGainX, static_cast<int>(std::size(TEST_GAINS)), &lfSlope, &lfIntercept);
    m_fXOffsetDSPGain = static_cast<float>(-lfSlope);
    m_fXOffsetDSPOffset = static_cast<float>(-lfIntercept);
    LinearRegression(tlfGains, tlfGainY, static_cast<int>(std::size(TEST_GAINS)), &lfSlope, &lfIntercept);
    m_fYOffsetDSPGain = static_cast<float>(-lfSlope);
    m_fYOffsetDSPOffset = static_cast<float>(-lfIntercept);
    setWords(GetOffsetWordX(0), GetOffsetWordY(0), iExcitationWord, iX, iY, iExcitation);
    return TRUE;
}

void CCommonLockIn::CalibrateDspOffsets(float /*fAmplitude*/, bool bShowProgress)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp || !pDsp->GetOffsetCorrection())
    {
        if (auto* pInfo = new (std::nothrow)
                CAfxMessageBoxInfo("Error. DSP offset correction must be active before using this process.\n"
                                   "Please activate it in the \"Advanced\" menu.",
                                   MB_ICONERROR, 0))
            if (!PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_MESSAGE_BOX,
                                 reinterpret_cast<WPARAM>(pInfo), 0))
                delete pInfo;
        return;
    }
    const SavedLockIn_t saved{
        m_fAmplitude, m_lfDivision, m_fPhase,    m_iFilterOut, GetFrequency(),
        m_iGainIn,    m_iGainOutX,  m_iGainOutY, m_iInputMode, IsOutputEnabled(m_iUnitIndex)};
    if (bShowProgress)
        PostProgress(0, PROGRESS_STEPS);
    // The feedback's own state is not known here: it is switched off and back on.
    DoMicroscopeAction(DO_REMOVE_FEEDBACK);

    if (!MeasureDspOffsets(pDsp, bShowProgress))
        LogMessage(
            "[CCommonLockIn::CalibrateDspOffsets] A reading of the channels did not come: the calibration "
            "stopped and the settings are put back");

    ChangeDivision(saved.lfDivision, FALSE, TRUE);
    SetAmplitude(saved.fAmplitude, TRUE, TRUE);
    SetOutputEnabled(saved.bOutputEnabled);
    SetPhase(saved.fPhase, TRUE, TRUE);
    SetFilterOut(saved.iFilterOut, FALSE);
    SetFrequencyHz(saved.lfFrequency, 1, 1, FALSE, TRUE);
    SetGainIn(saved.iGainIn, FALSE);
    ChangeGainOutX(saved.iGainOutX, FALSE);
    ChangeGainOutY(saved.iGainOutY, FALSE, TRUE);
    SetInputMode(saved.iInputMode);
    DoMicroscopeAction(DO_CONTROL_FEEDBACK);
    if (bShowProgress)
        PostProgress(1, 0);
}
