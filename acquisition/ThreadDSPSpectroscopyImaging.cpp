#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/DPRam.h"
#include "foundation/Logger.h"

namespace
{
constexpr char TOPOGRAPHY_CHANNEL[] = "Topography";
// The slopes of the simulated tunnelling curves, and their height in converter counts.
constexpr double SIMULATED_CURVE_STEEPNESS = 3.0;
constexpr double SIMULATED_CURVE_COUNTS = 9000.0;
constexpr double SIMULATED_TOPOGRAPHY_WEIGHT = 1.0 / 24000.0;

// What the board takes of the settings, copied under the document's line-copy mutex.
struct SpectroscopyWords_t
{
    bool bActive = false;
    bool bForwardAndBackward = false;
    bool bStartFromFeedbackPoint = false;
    int iRampFirst = 0;
    int iRampSecond = 0;
    int iRampPoints = 0;
    int iBackwardRampPoints = 0;
    int iSamplesPerRampPoint = 0;
    int iStabilizationOff = 0;
    int iSamplesPerTopoPoint = 0;
    int iStabilizationOn = 0;
    int iStartAddOn = 0;
    int iEndAddOn = 0;
    int iWaveType = 0;
    bool bBiasAlwaysOn = false;
    int iFirstInput = 0;
    int iCurves = 0;
    bool bFeedbackBetweenPoints = false;
    bool bFeedbackDuringRamp = false;
    bool bFeedbackBetweenRamps = false;
    bool bGoBack = false;
    bool bNormalForceOffset = false;
    bool bDragging = false;
    double lfDraggingFactor = 0.0;
    int iOutput = 0;
    int iWaitingTime = 0;
    int tiCurveInputs[CSpectroscopyImagingSettings::INPUT_SLOTS] = {};
};

int PrimaryNumber(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetPrimaryNumber() : 0;
}

// The settings' values for the board; the ramp values as they go are kept as the sent ones.
SpectroscopyWords_t ReadWords(CSpectroscopyImagingSettings& settings)
{
    SpectroscopyWords_t words;
    words.bActive = settings.m_bActive;
    if (!words.bActive)
        return words;
    words.bForwardAndBackward = settings.IsForwardAndBackward();
    words.bStartFromFeedbackPoint = settings.IsStartFromFeedbackPoint();
    words.iRampFirst =
        words.bStartFromFeedbackPoint ? settings.GetRampStartOffsetDAC() : settings.GetRampStartDAC();
    words.iRampSecond =
        words.bStartFromFeedbackPoint ? settings.GetRampAmplitudeDAC() : settings.GetRampEndDAC();
    words.iRampPoints = settings.GetRampPoints();
    words.iBackwardRampPoints = settings.GetBackwardRampPoints();
    words.iSamplesPerRampPoint = settings.GetSamplesPerRampPoint();
    words.iStabilizationOff = settings.GetStabilizationSamplesFeedbackOff();
    words.iSamplesPerTopoPoint = settings.GetSamplesPerTopoPoint();
    words.iStabilizationOn = settings.GetStabilizationSamplesFeedbackOn();
    words.iStartAddOn = settings.GetStartRampAddOn();
    words.iEndAddOn = settings.GetEndRampAddOn();
    words.iWaveType = settings.GetWaveType();
    words.bBiasAlwaysOn = settings.IsBiasAlwaysOn();
    words.iFirstInput = PrimaryNumber(settings.GetInputChannel(0));
    words.iCurves = settings.GetEnabledInputChannelCount(true);
    for (int i = 0; i < CSpectroscopyImagingSettings::INPUT_SLOTS; ++i)
        words.tiCurveInputs[i] =
            settings.IsInputChannelEnabled(i) ? PrimaryNumber(settings.GetInputChannel(i)) : 0;
    words.bFeedbackBetweenPoints = settings.m_bFeedbackOnBetweenPoints;
    words.bFeedbackDuringRamp = settings.m_bFeedbackOnDuringRamp;
    words.bFeedbackBetweenRamps = settings.m_bFeedbackOnBetweenRamps;
    words.bGoBack = settings.IsGoBackInSpectroscopyMode();
    words.bNormalForceOffset = settings.IsNormalForceOffsetCorrection();
    words.iOutput = PrimaryNumber(settings.GetOutputChannel());
    const CString mode = settings.GetScanningMode();
    words.bDragging = mode == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME ||
                      (mode == CSpectroscopyImagingSettings::MODE_CUSTOM && words.iOutput == 3);
    words.lfDraggingFactor = settings.GetDraggingFactor();
    words.iWaitingTime = settings.GetWaitingTime();
    settings.m_lfSentRampStart = settings.GetRampStart().GetValue(nullptr);
    settings.m_lfSentRampEnd = settings.GetRampEnd().GetValue(nullptr);
    settings.m_lfSentRampAmplitude = settings.GetRampAmplitude().GetValue(nullptr);
    settings.m_lfSentRampStartOffset = settings.GetRampStartOffset().GetValue(nullptr);
    return words;
}

// The data set of a curve for the line and ramp direction, shaped to the line.
CImageSpectroscopyImagingAcquired* ShapedDataSet(CDADoc* pDoc, int iKind, int iCurve, int iPoints,
                                                 int iRampPoints)
{
    CImageSpectroscopyImagingAcquired* pData = iCurve < pDoc->GetSpectroscopyImagingSetCount()
                                                   ? pDoc->GetSpectroscopyImagingData(iKind, iCurve)
                                                   : nullptr;
    if (pData && (pData->GetNumberOfRows() != iPoints || pData->GetNumberOfColumns() != iPoints ||
                  pData->GetNumberOfPointsPerRamp() != iRampPoints))
        pData->Reshape(iPoints, iPoints, iRampPoints);
    return pData;
}
} // namespace

void CThreadDSP::WriteSpectroscopyImagingParameters(CDPRam& dpram)
{
    CDADoc* pDoc = GetDADoc();
    CSpectroscopyImagingSettings* pSettings = pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
    SpectroscopyWords_t words;
    if (pSettings && pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::WriteSpectroscopyImagingParameters"))
    {
        words = ReadWords(*pSettings);
        pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    }
    m_bSpectroscopyImagingMode = words.bActive;
    if (!words.bActive)
    {
        m_iSpectroscopyCurves = 0;
        return;
    }
    m_iSpectroscopyCurves = words.iCurves;
    m_iRampPointsForward = words.iRampPoints;
    m_iRampPointsBackward = words.bForwardAndBackward ? words.iBackwardRampPoints : 0;
    const CScanOptions* pOptions = GetScanOptions();
    const struct
    {
        int iParameter;
        int iValue;
    } parameters[] = {
        {137, words.bForwardAndBackward ? 1 : 0},
        {127, words.iRampFirst},
        {128, words.iRampSecond},
        {129, words.iRampPoints},
        {158, words.iBackwardRampPoints},
        {130, words.iSamplesPerRampPoint},
        {131, words.iStabilizationOff},
        {132, words.iSamplesPerTopoPoint},
        {133, words.iStabilizationOn},
        {125, words.iStartAddOn},
        {126, words.iEndAddOn},
        {134, words.iWaveType},
        {138, words.bStartFromFeedbackPoint ? 1 : 0},
        {90, pOptions && pOptions->ScansBothLineDirections() ? 1 : 0},
        {27, words.bBiasAlwaysOn ? 1 : 0},
        {139, 1},
        {140, words.iFirstInput},
        {141, words.iCurves},
        {142, words.bFeedbackBetweenPoints ? 1 : 0},
        {143, words.bFeedbackDuringRamp ? 1 : 0},
        {144, words.bFeedbackBetweenRamps ? 1 : 0},
        {145, words.bGoBack ? 1 : 0},
        {146, words.bNormalForceOffset ? 1 : 0},
        {180, words.iOutput},
        {181, words.tiCurveInputs[0]},
        {182, words.tiCurveInputs[1]},
        {183, words.tiCurveInputs[2]},
        {160, words.iWaitingTime},
        {184, words.iCurves},
    };
    for (const auto& parameter : parameters)
        dpram.SetDPRamParameter(parameter.iValue, parameter.iParameter, TRUE);
    if (words.bDragging)
        dpram.SetDPRamArrayValue(static_cast<float>(words.lfDraggingFactor), 66);
}

BOOL CThreadDSP::WriteSpectroscopyLine(CDADoc* pDoc, const short* psSamples, int iPoints,
                                       int iSamplesPerPoint, int iCurves, bool bBackwardRamps, BOOL bForward)
{
    const int iForwardRamp = m_iRampPointsForward;
    const int iBackwardRamp = bBackwardRamps ? m_iRampPointsBackward.load() : 0;
    if (!pDoc || !psSamples || iPoints < 1 || iCurves < 0 || iForwardRamp < 0 || iBackwardRamp < 0 ||
        1LL + static_cast<long long>(iCurves) * (iForwardRamp + iBackwardRamp) > iSamplesPerPoint)
    {
        LogMessage(
            "[CThreadDSP::WriteSpectroscopyLine] %d samples a point cannot hold %d curves of %d and %d "
            "ramp points",
            iSamplesPerPoint, iCurves, iForwardRamp, iBackwardRamp);
        return FALSE;
    }
    const int iForwardKind = bForward ? 0 : 2;
    // The data sets change shape, come and go only with the tables of acquired images held: held
    // to the end of the line.
    if (!pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CThreadDSP::WriteSpectroscopyLine"))
        return FALSE;
    iCurves = std::min(iCurves, pDoc->GetSpectroscopyImagingSetCount());
    std::vector<CImageSpectroscopyImagingAcquired*> arrForward;
    std::vector<CImageSpectroscopyImagingAcquired*> arrBackward;
    for (int c = 0; c < iCurves; ++c)
    {
        arrForward.push_back(ShapedDataSet(pDoc, iForwardKind, c, iPoints, iForwardRamp));
        arrBackward.push_back(
            iBackwardRamp > 0 ? ShapedDataSet(pDoc, iForwardKind + 1, c, iPoints, iBackwardRamp) : nullptr);
    }

    const CChannelsManagerInput* pChannels = pDoc->GetChannelsManagerInput();
    const CChannel* pTopographyChannel = pChannels ? pChannels->FindChannel(TOPOGRAPHY_CHANNEL) : nullptr;
    CImageSTMAcquired* pTopography =
        pTopographyChannel ? pDoc->GetAcquiredImage(bForward != FALSE, pTopographyChannel->GetMainDataIndex())
                           : nullptr;
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::WriteSpectroscopyLine"))
    {
        pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
        return FALSE;
    }
    const int iLine = GetCurrentLine();
    if (pTopography && (pTopography->GetColumns() != iPoints || iLine < 0 || iLine >= pTopography->GetRows()))
        pTopography = nullptr;
    for (int i = 0; i < iPoints; ++i)
    {
        const short* psPoint = psSamples + static_cast<std::size_t>(i) * iSamplesPerPoint;
        const int iColumn = bForward ? i : iPoints - 1 - i;
        if (pTopography)
            pTopography->m_mxData[iLine][iColumn] = psPoint[0];
        for (int c = 0; c < iCurves; ++c)
            for (CImageSpectroscopyImagingAcquired* pData : {arrForward[c], arrBackward[c]})
                if (pData && iLine >= 0 && iLine < pData->GetNumberOfRows())
                    pData->SetTopographyValue(iColumn, iLine, psPoint[0]);
    }
    // The ramps go in whole rows of each ramp image.
    for (int c = 0; c < iCurves; ++c)
    {
        const std::size_t forward = 1 + static_cast<std::size_t>(c) * iForwardRamp;
        const std::size_t backward = 1 + static_cast<std::size_t>(iCurves) * iForwardRamp +
                                     static_cast<std::size_t>(c) * iBackwardRamp;
        for (const auto& [pData, offset, iRamp] : {std::tuple{arrForward[c], forward, iForwardRamp},
                                                   std::tuple{arrBackward[c], backward, iBackwardRamp}})
            if (pData && iLine >= 0 && iLine < pData->GetNumberOfRows() &&
                pData->GetNumberOfPointsPerRamp() == iRamp)
                pData->SetRawLine(iLine, psSamples + offset, static_cast<std::size_t>(iSamplesPerPoint),
                                  iPoints, !bForward);
    }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
    return TRUE;
}

short CThreadDSP::SimulatedRampSample(short topography, int iCurve, int iPoint, int iPoints,
                                      bool bBackwardRamp)
{
    if (iPoints < 2)
        return 0;
    const int iStep = bBackwardRamp ? iPoints - 1 - iPoint : iPoint;
    const double v = 2.0 * iStep / (iPoints - 1) - 1.0;
    const double lfGain = (1.0 + topography * SIMULATED_TOPOGRAPHY_WEIGHT) / (1 + iCurve);
    return static_cast<short>(
        std::lround(SIMULATED_CURVE_COUNTS * lfGain * std::tanh(SIMULATED_CURVE_STEEPNESS * v)));
}
