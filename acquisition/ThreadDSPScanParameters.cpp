#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "acquisition/3dModes.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ClosedLoopWords.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/TipSafeSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"

namespace
{
constexpr int DAC_LIMIT = 32767;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double HIGH_VOLTAGE_GAIN = 15.0;

// Int parameters of the map that hold their "off" value while the settings that would switch
// them on do not exist, and the role-only words no settings object defines yet.
struct ParameterWord_t
{
    int iParameter;
    int iValue;
};

constexpr ParameterWord_t OFF_PARAMETERS[] = {
    // No values object: no selected value. The microscope's DAC value of word 98 has no role yet.
    {44, 0},
    {98, 0},
    // No lithography mode.
    {38, 0},
};

// The words of each lock-in: its PLL (every board), its networked-board demodulator, and the
// amplitude word a running scan takes.
struct LockInWords_t
{
    int iPLLOn;
    int iPLLFirstGain;
    int iPLLSecondGain;
    int iEnabled;
    int iAmplitude;
    int iFirstFeedbackGain;
    int iSecondFeedbackGain;
    int iScanAmplitude;
};

constexpr LockInWords_t LOCK_IN_WORDS[] = {
    {46, 22, 23, 287, 288, 69, 70, 95},
    {289, 71, 72, 290, 291, 73, 74, 99},
};

// The PLL gains are written for the board's output attenuation, taking 0.781 as unity.
constexpr double PLL_GAIN_FACTOR = 0.0001;
constexpr double PLL_UNITY_ATTENUATION = 0.781;
constexpr double LOCK_IN_FEEDBACK_GAIN_FACTOR = 0.001;

// Float parameters likewise: the piezo value that goes with word 71, which has no role yet.
constexpr int OFF_FLOAT_PARAMETERS[] = {30};

// Offset correction: int parameters 161 to 164 take the input offsets 14, 15, 12 and 13.
constexpr int OFFSET_PARAMETERS[] = {161, 162, 163, 164};
constexpr int OFFSET_INDICES[] = {14, 15, 12, 13};

// An integer word from a value computed in double: held within the int range; a value that is not
// finite gives 0 (logged).
int ToWord(double lfValue, int iParameter, double lfLimit = std::numeric_limits<int>::max())
{
    if (!std::isfinite(lfValue))
    {
        LogMessage("[CThreadDSP::WriteScanParameters] Parameter %d has no finite value: 0", iParameter);
        return 0;
    }
    return static_cast<int>(std::trunc(std::fmax(-lfLimit, std::fmin(lfValue, lfLimit))));
}

int ToDacWord(double lfValue, int iParameter)
{
    return ToWord(lfValue, iParameter, DAC_LIMIT);
}

float ToFloatWord(double lfValue, int iParameter)
{
    if (!std::isfinite(lfValue) || std::fabs(lfValue) > std::numeric_limits<float>::max())
    {
        LogMessage("[CThreadDSP::WriteScanParameters] Float parameter %d has no finite value: 0", iParameter);
        return 0.0f;
    }
    return static_cast<float>(lfValue);
}

// A running movie: the lines of all its frames, the delay between frames and the bias and set point
// ramps (bias in mV, set points in DAC units). Without one: no frame count, no ramps.
void WriteMovieWords(CDPRam& dpram, const CTopo* pTopo)
{
    const CMovieAcquisitionData* pMovie = GetMovieAcquisitionData();
    if (!pMovie || pMovie->GetState() == MOVIE_STATE_IDLE)
    {
        dpram.SetDPRamParameter(-1, 18, TRUE);
        dpram.SetDPRamParameter(0, 100, TRUE);
        return;
    }
    const double lfLines =
        static_cast<double>(pMovie->GetNumberOfFrames()) * (pTopo ? pTopo->m_iPoints.load() : 0);
    dpram.SetDPRamParameter(ToWord(lfLines, 18), 18, TRUE);
    dpram.SetDPRamParameter(pMovie->GetTimeDelay(), 120, TRUE);
    const bool bEvolution = pMovie->IsParameterEvolutionAllowed();
    dpram.SetDPRamParameter(bEvolution ? 1 : 0, 100, TRUE);
    if (!bEvolution)
        return;
    dpram.SetDPRamArrayValue(ToFloatWord(pMovie->GetInitialBias(), 29), 29);
    dpram.SetDPRamArrayValue(ToFloatWord(pMovie->GetBiasStep(), 26), 26);
    dpram.SetDPRamArrayValue(ToFloatWord(pMovie->GetInitialSetPoint() * DAC_UNITS_PER_VOLT, 27), 27);
    dpram.SetDPRamArrayValue(ToFloatWord(pMovie->GetSetPointStep() * DAC_UNITS_PER_VOLT, 28), 28);
}

// A retrace whose first pass jumps: the board takes the jump's words for it.
bool RetraceJumpsFirst(const CScanOptions* pOptions, const CRetraceSettings* pRetrace)
{
    return pOptions && pOptions->m_bRetraceMode && pRetrace && pRetrace->m_bJumpingOn1stScan;
}

// The retrace group: the second pass of every retrace line (and the backward line of X mode 3).
void WriteRetrace(CDPRam& dpram, const CMicro& micro, const CScanOptions* pOptions, const CTopo* pTopo)
{
    const CRetraceSettings* pRetrace = GetRetraceSettings();
    const bool bRetraceMode = pOptions && pOptions->m_bRetraceMode;
    const bool bRetraceLines =
        bRetraceMode || (pOptions && pOptions->m_iXScanMode == X_SCAN_FORWARD_BACKWARD_RETRACE);
    dpram.SetDPRamParameter(bRetraceMode ? 1 : 0, 25);
    if (pRetrace)
    {
        const int iOption = pRetrace->m_iFeedbackOption;
        dpram.SetDPRamParameter(ToDacWord(pRetrace->GetSetPoint("DSP V") * DAC_UNITS_PER_VOLT, 83), 83);
        dpram.SetDPRamParameter(iOption == RETRACE_FEEDBACK_ON ? 1 : 0, 84);
        for (const auto& [iLoop, iParameter] : {std::pair{0, 101}, std::pair{1, 232}, std::pair{2, 233}})
            dpram.SetDPRamParameter(pRetrace->m_tbAuxiliaryFeedback[iLoop] ? 1 : 0, iParameter);
        dpram.SetDPRamParameter(ToDacWord(micro.ZNanometersToDAC(-pRetrace->m_fZLift, false, false), 15), 15);
        dpram.SetDPRamParameter(pRetrace->m_iWaitTime, 85);
        dpram.SetDPRamParameter(RetraceJumpsFirst(pOptions, pRetrace) ? 1 : 0, 20);
        if (IsDspC6678())
            dpram.SetDPRamParameter(pRetrace->m_iFrequencyShiftGain, 302);
        dpram.SetDPRamParameter(pRetrace->AllAuxiliaryLoopsAllowBias() ? 1 : 0, 212);
        dpram.SetDPRamParameter(micro.BiasToDAC(pRetrace->m_lfBias), 86);
        dpram.SetDPRamParameter(pRetrace->GetDynamicAmplitudeDAC(), 72);
        dpram.SetDPRamParameter(pRetrace->m_bRunLithoDrawingConfigurations ? 1 : 0, 156);
    }
    if (pTopo)
        dpram.SetDPRamParameter(ToDacWord(pTopo->GetSetPoint("DAC"), 88), 88);
    if (!bRetraceLines)
        dpram.SetDPRamParameter(0, 14);
    else if (pRetrace && pRetrace->m_iFeedbackOption != RETRACE_FEEDBACK_ON)
    {
        constexpr int Z_MODES[] = {0, 1, 3, 5};
        dpram.SetDPRamParameter(Z_MODES[std::clamp(pRetrace->m_iFeedbackOption.load(), 0, 3)], 14);
    }
}

// The scan options' group: directions, delays, lift, round percent, Y mode and NFOC.
void WriteScanOptions(CDPRam& dpram, const CMicro& micro, const CScanOptions& options, const CTopo* pTopo)
{
    dpram.SetDPRamArrayValue(ToFloatWord(options.m_lfRoundPercent, 3), 3);
    dpram.SetDPRamParameter(options.m_iXScanMode, 13);
    dpram.SetDPRamParameter(ToDacWord(micro.ZNanometersToDAC(-options.m_lfSafetyZLift, false, false), 16),
                            16);
    dpram.SetDPRamParameter(options.m_iXDelay, 17);
    dpram.SetDPRamParameter(options.m_iYScanMode == Y_SCAN_UP_AND_DOWN ? 0 : options.m_iYDelay.load(), 120);
    dpram.SetDPRamParameter(pTopo && pTopo->m_bYScan ? options.m_iYScanMode.load() : -1, 81);
    if (!options.m_bNormalForceOffsetCorrection)
        dpram.SetDPRamParameter(0, 147);
    else
    {
        dpram.SetDPRamParameter(options.m_bFrameSynchronization ? 1 : 2, 147);
        dpram.SetDPRamParameter(options.m_iNumberOfFrames, 148);
        dpram.SetDPRamParameter(options.m_iRecoverTime, 149);
        dpram.SetDPRamParameter(
            ToDacWord(micro.ZNanometersToDACMainScanner(options.m_iZLift, false, false), 150), 150);
    }
    const CNonLinearData* pNonLinear = GetNonLinearData();
    const bool bNonLinear = options.m_bNonLinearCorrection && pNonLinear;
    dpram.SetDPRamArrayValue(
        bNonLinear ? ToFloatWord(pNonLinear->GetC(pTopo ? pTopo->GetXYGain() : 0.0), 9) : 0.0f, 9);
    dpram.SetDPRamArrayValue(bNonLinear ? ToFloatWord(pNonLinear->GetI(), 10) : 0.0f, 10);
}

// The lock-ins of the control unit, from their objects; a lock-in without one is disabled.
void WriteLockIns(CDPRam& dpram)
{
    const CElectronics* pUnit = GetElectronics();
    const bool bNetworked = IsDspC6678();
    for (int i = 0; i < static_cast<int>(std::size(LOCK_IN_WORDS)); ++i)
    {
        const LockInWords_t& words = LOCK_IN_WORDS[i];
        const CCommonLockIn* pLockIn = pUnit ? pUnit->GetLockIn(i) : nullptr;
        const bool bEnabled = pLockIn && pLockIn->IsActive();
        dpram.SetDPRamParameter(bEnabled ? pLockIn->GetAmplitudeForDSP() : 0, words.iScanAmplitude);
        dpram.SetDPRamParameter(bNetworked && bEnabled ? 1 : 0, words.iEnabled);
        if (!pLockIn)
            continue;
        if (bNetworked)
        {
            dpram.SetDPRamParameter(ToDacWord(pLockIn->GetAmplitude() * DAC_UNITS_PER_VOLT, words.iAmplitude),
                                    words.iAmplitude);
            dpram.SetDPRamArrayValue(
                ToFloatWord(pLockIn->GetAmplP() * LOCK_IN_FEEDBACK_GAIN_FACTOR, words.iFirstFeedbackGain),
                words.iFirstFeedbackGain);
            dpram.SetDPRamArrayValue(
                ToFloatWord(pLockIn->GetAmplI() * LOCK_IN_FEEDBACK_GAIN_FACTOR, words.iSecondFeedbackGain),
                words.iSecondFeedbackGain);
        }
        const CPLL* pPLL = pLockIn->GetPLL();
        dpram.SetDPRamParameter(pPLL && pPLL->IsActive() ? 1 : 0, words.iPLLOn);
        if (!pPLL)
            continue;
        const double lfScale = (bNetworked ? -PLL_GAIN_FACTOR : PLL_GAIN_FACTOR) /
                               (pLockIn->GetOutputAttenuation() / PLL_UNITY_ATTENUATION);
        dpram.SetDPRamArrayValue(ToFloatWord(pPLL->GetP() * lfScale, words.iPLLFirstGain),
                                 words.iPLLFirstGain);
        dpram.SetDPRamArrayValue(ToFloatWord(pPLL->GetI() * lfScale, words.iPLLSecondGain),
                                 words.iPLLSecondGain);
    }
}

// The Z the board holds while the feedback is off: the values bar's, lowered by the jump's lift
// while jumping, within the DAC's range; 0 without the values.
int HeldZ(const CMicro& micro, bool bJumping)
{
    const CDADoc* pDoc = GetDADoc();
    const CValues* pValues = pDoc ? pDoc->GetValues() : nullptr;
    if (!pValues)
        return 0;
    double lfLift = 0.0;
    if (const CJumpingSettings* pJumping = GetJumpingSettings(); pJumping && bJumping)
        lfLift = micro.ZNanometersToDAC(pJumping->m_lfJumpOff, false, false);
    const double lfZ = pValues->GetZDAC() - (std::isfinite(lfLift) ? std::trunc(lfLift) : 0.0);
    return static_cast<int>(std::clamp(lfZ, -32767.0, 32767.0));
}

// The scan parameters' group and the scan geometry of the microscope object. While the 3D modes
// run, the feedback's state, the amplitudes and the Y step are their block's.
void WriteScanAndFeedback(CDPRam& dpram, const CMicro& micro, CTopo* pTopo, bool b3dModes, bool bJumping)
{
    const CFeedback* pFeedback = GetFeedback();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (pFeedback)
    {
        if (!b3dModes)
            dpram.SetDPRamParameter(pFeedback->m_iFeedback, 19);
        dpram.SetDPRamParameter(pFeedback->m_bLinear ? 1 : 0, 82);
        if (pFeedback->m_iFeedback == 0)
            dpram.SetDPRamParameter(HeldZ(micro, bJumping), 40);
    }
    if (pTopo)
    {
        dpram.SetDPRamParameter(pTopo->m_bSmooth ? 1 : 0, 42);
        dpram.SetDPRamParameter(micro.BiasToDAC(pTopo->m_lfBias), 63);
        dpram.SetDPRamParameter(pTopo->m_iPoints, 77);
        dpram.SetDPRamParameter(pTopo->m_iZPolarity, 79);
    }
    double lfBiasOffset = 0.0;
    ReadActiveHead([&lfBiasOffset](const CHeadSettings& head) { lfBiasOffset = head.GetBiasOffset(); });
    dpram.SetDPRamParameter(micro.BiasToDAC(lfBiasOffset), 52);
    dpram.SetDPRamArrayValue(micro.GetXIncrement(true), 7);
    dpram.SetDPRamArrayValue(micro.GetXIncrement(false), 75);
    const double lfRatio = pPiezo ? pPiezo->GetFastSlowRatio() : 1.0;
    if (const C3dModes* p3dModes = Get3dModes())
    {
        const CFeedback* pFeedbackNow = GetFeedback();
        p3dModes->WriteToBoard(dpram, pTopo ? pTopo->m_iPoints.load() : 0, lfRatio,
                               pFeedbackNow ? pFeedbackNow->m_iFeedback.load() : 0);
    }
    else
        C3dModes::WriteOffWords(dpram);
    if (!b3dModes)
    {
        dpram.SetDPRamArrayValue(micro.GetYIncrement(), 8);
        dpram.SetDPRamParameter(micro.GetFastAmplitudeDAC(true), 60);
        dpram.SetDPRamParameter(ToWord(std::round(lfRatio * micro.GetSlowAmplitudeDAC(true)), 58), 58);
    }
    dpram.SetDPRamParameter(pPiezo && pPiezo->GetAuxZScannerCalibration(false) < 0.0 ? -1 : 1, 286);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.ZDACToNanometers(1.0, -1.0, true), 35), 35);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.YDACToNanometers(1.0), 37), 37);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.XDACToNanometers(1.0), 36), 36);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.XNanometersToDAC(1.0), 46), 46);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.YNanometersToDAC(1.0), 47), 47);
    dpram.SetDPRamArrayValue(ToFloatWord(micro.ZNanometersToDACMainScanner(1.0, false, false), 48), 48);
    const CDsp* pDsp = GetDsp();
    const double lfSampling = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    const double lfZSpeed = pPiezo ? pPiezo->m_lfZOffsetSpeed * DAC_UNITS_PER_VOLT /
                                         std::fabs(pPiezo->GetZCalibration()) / HIGH_VOLTAGE_GAIN / lfSampling
                                   : 0.0;
    dpram.SetDPRamArrayValue(ToFloatWord(lfZSpeed, 65), 65);
    // The offsets are written at every write while the continuous XY drift correction is off (the
    // board moves them while it is on), and once when a move was asked for.
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    if (!pDrift || !pDrift->m_bContinuousXY || (pTopo && pTopo->m_bOffsetsMoved))
        dpram.SetDPRamParameter(
            static_cast<int>((static_cast<unsigned int>(micro.m_iXOffsetDSP.load()) << 16) |
                             (static_cast<unsigned int>(micro.m_iYOffsetDSP.load()) & 0xFFFFu)),
            71);
    if (pTopo)
        pTopo->m_bOffsetsMoved = false;
    dpram.SetDPRamParameter(micro.IsFastAmplitudeNull() && micro.IsSlowAmplitudeNull() ? 1 : 0, 61);
}
} // namespace

void CThreadDSP::SendLockInParameters()
{
    if (CDPRam* pDPRam = GetDPRam())
        WriteLockIns(*pDPRam);
}

void CThreadDSP::SendThermoVoltageParameters(CDPRam& dpram, double lfSamplingHz)
{
    const CDADoc* pDoc = GetDADoc();
    const CThermoVoltageSettings* pSettings = pDoc ? pDoc->m_pThermoVoltageSettings : nullptr;
    const CFeedback* pFeedback = GetFeedback();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pInput =
        pFeedback && pInputs ? pInputs->GetChannelByName(pFeedback->GetChannelName(), true) : nullptr;
    if (!pSettings || !pInput || !GetTopo())
        return;
    // An input gain of 0 counts as 1.
    const double lfGain = GetInputGain() != 0.0 ? std::fabs(GetInputGain()) : 1.0;
    const double lfSetPoint = pInput->PhysicalToDAC(pSettings->GetSetPointValue()) / lfGain;
    pSettings->WriteToBoard(dpram, lfSamplingHz, static_cast<int>(std::trunc(lfSetPoint)));
}

void CThreadDSP::WriteScanParameters()
{
    const CScanOptions* pOptions = GetScanOptions();
    m_bJumping = pOptions && pOptions->m_bJumpingMode;
    CDPRam* pDPRam = GetDPRam();
    const CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
    {
        m_bSpectroscopyImagingMode = false;
        return;
    }
    CTopo* pTopo = GetTopo();
    if (pOptions)
        WriteScanOptions(*pDPRam, *pMicro, *pOptions, pTopo);
    else
        pDPRam->SetDPRamParameter(-1, DSP_PARAMETER_Y_SCAN_MODE);
    WriteRetrace(*pDPRam, *pMicro, pOptions, pTopo);
    const C3dModes* p3dModes = Get3dModes();
    WriteScanAndFeedback(*pDPRam, *pMicro, pTopo, p3dModes && p3dModes->IsActive(), m_bJumping);
    WriteLockIns(*pDPRam);
    SendAuxFeedbackParameters(-1);
    // The closed-loop scanner's axes; without their objects the board keeps them off.
    if (const CFeedbackXY* pXY = GetFeedbackXY())
        pXY->WriteToBoard(*pDPRam, *pMicro, pTopo ? pTopo->GetXYGain() : 1.0);
    else
        pDPRam->SetDPRamParameter(0, CLOSED_LOOP_XY_ON_WORD);
    if (const CFeedbackZScanner* pZ = GetFeedbackZScanner())
        pZ->WriteToBoard(*pDPRam, pTopo ? pTopo->GetZGain(false) : 1.0);
    else
        pDPRam->SetDPRamParameter(0, CLOSED_LOOP_Z_ON_WORD);
    for (const ParameterWord_t& word : OFF_PARAMETERS)
        pDPRam->SetDPRamParameter(word.iValue, word.iParameter, TRUE);
    for (const int iParameter : OFF_FLOAT_PARAMETERS)
        pDPRam->SetDPRamArrayValue(0.0f, iParameter);
    // The light detection of the fibre etching; off while fast acquisition runs.
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    if (const COpticalFiberEtchingData* pEtching = GetOpticalFiberEtchingData())
        pEtching->WriteBoardWords(*pDPRam, pFast && pFast->IsActive());
    else
        pDPRam->SetDPRamParameter(0, 68);
    if (const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings())
        pDrift->WriteBoardWords(*pDPRam);
    else
        CDriftCorrectionSettings::WriteOffWords(*pDPRam);
    // The zero force level while the force calibration is applied.
    const CForceCaliData* pForceCali = GetForceCaliData();
    pDPRam->SetDPRamParameter(pForceCali ? pForceCali->GetAppliedZeroForceLevelDAC() : 0, 48, TRUE);
    WriteMovieWords(*pDPRam, pTopo);
    // Without settings the board's tip safe is off.
    if (const CTipSafeSettings* pTipSafe = GetTipSafeSettings())
        pTipSafe->WriteToBoard(*pDPRam);
    else
        pDPRam->SetDPRamParameter(0, CTipSafeSettings::ENABLE_WORD);
    // The plane: its Z at the origin and its DAC slopes, whether plane scan is on or not.
    if (const CPlaneScan* pPlane = GetPlaneScan())
        pPlane->WriteToBoard(*pDPRam);
    else
        CPlaneScan().WriteToBoard(*pDPRam);
    if (const CRearBNCData* pRear = GetRearBNCData())
        pRear->WriteToBoard(*pDPRam);
    else
        CRearBNCData().WriteToBoard(*pDPRam);
    if (const CJumpingSettings* pJumping = GetJumpingSettings();
        pJumping && (m_bJumping || RetraceJumpsFirst(pOptions, GetRetraceSettings())))
        pJumping->WriteToBoard(*pDPRam);
    WriteSpectroscopyImagingParameters(*pDPRam);
    const CDsp* pDsp = GetDsp();
    SendThermoVoltageParameters(*pDPRam, pDsp ? pDsp->GetSamplingFrequency() : 0.0);
    for (int i = 0; i < 4; ++i)
        pDPRam->SetDPRamParameter(pDsp && pDsp->GetOffsetCorrection() ? pDsp->GetOffset(OFFSET_INDICES[i])
                                                                      : 0,
                                  OFFSET_PARAMETERS[i], TRUE);
    if (CFeedback* pFeedback = GetFeedback(); pFeedback && pFeedback->m_iFeedback == 1)
        pFeedback->SendControllerParameters(pTopo ? pTopo->GetZGain(true) : 1.0, GetInputGain(),
                                            pFeedback->m_lfP, pFeedback->m_lfI, false);
}
