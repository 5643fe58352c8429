#include <algorithm>
#include <bit>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/win/Array.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD FORCE_CLAMP_POLL_MS = 100;
constexpr DWORD COUNTDOWN_STEP_MS = 1000;
// The initial stage shows a countdown only when it is longer than this.
constexpr int COUNTDOWN_FROM_MS = 2000;
// What int parameter 0 says of the run.
constexpr int FORCE_CLAMP_CURVE_READY = 1;
constexpr int FORCE_CLAMP_FINISHED = 2;
constexpr int FORCE_CLAMP_POINTS_PARAMETER = 12;
constexpr int FORCE_CLAMP_DATA_KIND = 1;

// Truncated, and held to the int range of the board's words.
int SamplesOf(int iMs, double lfSamplingFrequency)
{
    return SaturateToInt(static_cast<double>(iMs) * lfSamplingFrequency / 1000.0);
}

// With the clamp's P and I, or the feedback's own.
void SendClampController(CFeedback& feedback, double lfP, double lfI)
{
    const CTopo* pTopo = GetTopo();
    feedback.SendControllerParameters(pTopo ? pTopo->GetZGain(true) : 1.0, GetInputGain(), lfP, lfI, true);
}
} // namespace

std::vector<int> CThreadDSP::BuildForceClampTable(const CForceClampSettings& settings,
                                                  const CChannelInput& channel, double lfSamplingFrequency)
{
    const CString strUnit = settings.GetSetPointUnit();
    auto toDAC = [&](double lfValue) { return channel.PhysicalToDAC(static_cast<float>(lfValue), strUnit); };
    const int iIntervals = std::min(settings.GetNumberOfIntervals(), FORCE_CLAMP_MAX_INTERVALS);
    // A step of no samples would divide by zero on both sides.
    const int iSamplesPerStep = std::max(settings.m_iSamplesPerStep, 1);
    std::vector<int> arrTable = {SamplesOf(settings.m_iInitialTime, lfSamplingFrequency),
                                 settings.GetNumberOfCurvesToAcquire(),
                                 toDAC(settings.m_lfInitialSetPoint),
                                 settings.m_bUseAcquisitionPoints ? 1 : 0,
                                 iIntervals,
                                 iSamplesPerStep};
    for (int i = 0; i < iIntervals; ++i)
    {
        const CForceClampInterval interval = settings.GetInterval(i);
        const float fStart = static_cast<float>(toDAC(interval.m_lfInitialSetPoint));
        const float fTarget = static_cast<float>(toDAC(interval.m_lfFinalSetPoint));
        const int iSteps = SamplesOf(interval.m_iTime, lfSamplingFrequency) / iSamplesPerStep;
        const float fIncrement = iSteps > 0 ? (fTarget - fStart) / static_cast<float>(iSteps) : 0.0f;
        arrTable.push_back(std::bit_cast<int>(fStart));
        arrTable.push_back(std::bit_cast<int>(fIncrement));
        arrTable.push_back(iSteps);
    }
    return arrTable;
}

void CThreadDSP::ForceClamp()
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    CForceClampSettings* pSettings = GetForceClampSettings();
    CFeedback* pFeedback = GetFeedback();
    CChannelInput* pChannel = pFeedback ? pFeedback->m_pChannel.load() : nullptr;
    if (!pDPRam || !pDsp || !pSettings || !pChannel)
    {
        LogMessage(
            "[CThreadDSP::ForceClamp] No force clamp without a board, its settings and a feedback channel");
        return;
    }
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    pDsp->ClearNewData();
    const bool bPoints = pSettings->m_bUseAcquisitionPoints;
    if (bPoints)
        pDsp->SendAcquisitionPoints();
    else if (CMicro* pMicro = GetMicro())
        pMicro->MoveXYToLineCenter();
    SendClampController(*pFeedback, pSettings->m_lfFeedbackP, pSettings->m_lfFeedbackI);

    const std::vector<int> arrTable =
        BuildForceClampTable(*pSettings, *pChannel, pDsp->GetSamplingFrequency());
    const int iBytes = static_cast<int>(arrTable.size() * sizeof(int));
    if (pDsp->IsSimulation())
    {
        // The simulated board records nothing: the programme only takes its time.
        const DWORD dwStart = GetTickCount();
        ForceClampCountdown(pSettings->m_iInitialTime);
        WaitForForceClampProgramme(pSettings->GetProgrammeTime(), dwStart);
    }
    else if (!pDsp->SendDataBlockToDsp(arrTable.data(), iBytes, FALSE))
        LogMessage("[CThreadDSP::ForceClamp] The board did not take the table of %d bytes", iBytes);
    else
    {
        pDPRam->SetDPRamParameter(0, 0);
        pDPRam->SetAction(DO_FORCE_CLAMP);
        if (WaitForEcho(DO_FORCE_CLAMP, true))
        {
            ForceClampCountdown(pSettings->m_iInitialTime);
            CollectForceClampCurves(*pDsp, *pDPRam, *pSettings, bPoints);
        }
    }

    if (bPoints)
        PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_ACQUISITION_POINT_MEASURED,
                        static_cast<WPARAM>(-1), 0);
    pDPRam->SetAction(DO_NOTHING);
    SendClampController(*pFeedback, pFeedback->m_lfP, pFeedback->m_lfI);
    pDPRam->SetAction(DO_NOTHING);
    PostToDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, WM_FORCE_CLAMP_NOTIFY, 2, 0);
}

void CThreadDSP::ForceClampCountdown(int iInitialTimeMs)
{
    if (!GetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME) || iInitialTimeMs <= COUNTDOWN_FROM_MS)
        return;
    const int iSeconds = iInitialTimeMs / 1000;
    PostToDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, WM_PROGRESS_IN_STATUS, 1, iSeconds);
    for (int i = 0; i < iSeconds && IsRunning(THREAD_DO_FORCE_CLAMP); ++i)
    {
        PostToDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, WM_PROGRESS_IN_STATUS, 2, 0);
        WaitForActionChange(THREAD_DO_FORCE_CLAMP, COUNTDOWN_STEP_MS);
    }
    PostToDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, WM_PROGRESS_IN_STATUS, 3, 0);
}

void CThreadDSP::WaitForForceClampProgramme(std::int64_t iProgrammeMs, DWORD dwStart)
{
    while (IsRunning(THREAD_DO_FORCE_CLAMP))
    {
        const std::int64_t iLeft = iProgrammeMs - static_cast<std::int64_t>(GetTickCount() - dwStart);
        if (iLeft <= 0)
            return;
        WaitForActionChange(THREAD_DO_FORCE_CLAMP,
                            static_cast<DWORD>(std::min<std::int64_t>(iLeft, FORCE_CLAMP_POLL_MS)));
    }
}

void CThreadDSP::CollectForceClampCurves(CDsp& dsp, CDPRam& dpram, CForceClampSettings& settings,
                                         bool bPoints)
{
    int iPoint = 0;
    while (IsRunning(THREAD_DO_FORCE_CLAMP))
    {
        WaitForActionChange(THREAD_DO_FORCE_CLAMP, FORCE_CLAMP_POLL_MS);
        const int iState = dpram.GetDPRamParameter(0);
        if (iState == FORCE_CLAMP_FINISHED)
            break;
        if (iState != FORCE_CLAMP_CURVE_READY)
            continue;
        const int iCount = dpram.GetDPRamParameter(FORCE_CLAMP_POINTS_PARAMETER);
        if (iCount > 0 && iCount <= CCurveForceClamp::GetMaxSamples())
        {
            settings.AddCurveGroup(
                std::make_unique<CForceClampCurveGroup>(iCount, "V", CDsp::GetVoltsPerDACUnit()));
            ReadForceClampCurve(dsp, settings, iCount);
            PostToDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, WM_FORCE_CLAMP_NOTIFY, 1, 0);
        }
        else
            LogMessage(
                "[CThreadDSP::ForceClamp] A curve of %d points does not fit the %d samples of a curve: "
                "skipped",
                iCount, CCurveForceClamp::GetMaxSamples());
        // The board goes on to its next curve only once it is answered, taken or not.
        dpram.SetDPRamParameter(0, 0);
        if (bPoints)
            PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_ACQUISITION_POINT_MEASURED,
                            static_cast<WPARAM>(iPoint++), 0);
    }
}

void CThreadDSP::ReadForceClampCurve(CDsp& dsp, CForceClampSettings& settings, int iCount)
{
    int iStored = 0;
    while (iStored < iCount && IsRunning(THREAD_DO_FORCE_CLAMP))
    {
        int iWords = 0;
        CArray<int> arrHeader;
        const std::unique_ptr<int[]> pData =
            dsp.GetNewData(&iWords, &arrHeader, TRUE, FORCE_CLAMP_DATA_KIND, this);
        if (!pData)
        {
            LogMessage("[CThreadDSP::ForceClamp] %d of %d points of the curve came", iStored, iCount);
            return;
        }
        // Each word is one record of two samples; words beyond the announced count have no room.
        int iTake = std::max(iWords, 0);
        if (iTake > iCount - iStored)
        {
            LogMessage(
                "[CThreadDSP::ForceClamp] A block of %d records beyond the %d announced: the rest dropped",
                iWords, iCount);
            iTake = iCount - iStored;
        }
        settings.AppendData(reinterpret_cast<const short*>(pData.get()), iTake);
        iStored += iTake;
    }
}
