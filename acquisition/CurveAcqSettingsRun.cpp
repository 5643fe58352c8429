#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/Time.h"
#include "shell/RemoteControlAccessors.h"

std::atomic<bool> CCurveAcqSettings::s_bDontShowIVLimitMessage{false};

namespace
{
// Words of the ramp block the run reads or writes apart from the table fill.
enum RampWord_e
{
    WORD_FORWARD_POINTS = 1,
    WORD_BACKWARD_POINTS = 2,
    WORD_ATOM_TRACKING = 35,
    WORD_KIND = 45,
    WORD_MOVE = 46,
    WORD_MOVE_X = 47,
    WORD_MOVE_Y = 48,
    WORD_RETURN = 49,
    WORD_RETURN_X = 50,
    WORD_RETURN_Y = 51,
    WORD_POINTS_SENT = 54
};

constexpr int MAX_IVS_PER_POINT = 128;
// DSP parameters a run with move targets sets: spectroscopy imaging and the FZ jumping mode.
constexpr int PARAMETER_SPECTROSCOPY_IMAGING = 236;
constexpr int PARAMETER_JUMPING_CURVES = 247;
constexpr int IV_COUNT_WORDS = 1;
// The curve page's time above which the run reports its progress to the kind's sheet.
constexpr int PROGRESS_CURVE_TIME_MS = 1000;
// The remote curve commands that wait for the end of a run.
constexpr int REMOTE_CURVE_COMMANDS[] = {REMOTE_COMMAND_FZ_ACQUIRE, REMOTE_COMMAND_IZ_ACQUIRE,
                                         REMOTE_COMMAND_IV_ACQUIRE, REMOTE_COMMAND_ZV_ACQUIRE,
                                         REMOTE_COMMAND_GC_ACQUIRE};
constexpr int REMOTE_STATUS_OK = 0;
constexpr int REMOTE_STATUS_INCOMPLETE = 5;

const char* const IV_LIMIT_MESSAGE = "IV Limit reached before\nmeasurements start";

enum VirtualKind_e
{
    VIRTUAL_DECOUPLED,
    VIRTUAL_PHASE,
    VIRTUAL_X_CALIBRATED,
    VIRTUAL_Y_CALIBRATED
};
struct VirtualName_t
{
    const char* pszName;
    VirtualKind_e eKind;
};
constexpr VirtualName_t VIRTUAL_NAMES[] = {{"Decoupled Lateral Force", VIRTUAL_DECOUPLED},
                                           {"Phase Shift", VIRTUAL_PHASE},
                                           {"Phase Shift (2)", VIRTUAL_PHASE},
                                           {"X Calibrated", VIRTUAL_X_CALIBRATED},
                                           {"Y Calibrated", VIRTUAL_Y_CALIBRATED}};

DWORD BoardBound()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
}

int ZToDAC(double lfNanometers)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? RoundToNearestInt(pMicro->ZNanometersToDAC(lfNanometers, false, false)) : 0;
}

int BiasToDAC(double lfMillivolts)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->BiasToDAC(lfMillivolts) : 0;
}

int OutputToDAC(const CChannel* pChannel, double lfValue)
{
    return pChannel ? pChannel->PhysicalToDAC(lfValue) : 0;
}

int ChannelNumber(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetPrimaryNumber() : -1;
}

// A whole count of a ratio, at least 1; 1 for a ratio that is not a number.
int AtLeastOne(double lfCount, bool bRound)
{
    if (!std::isfinite(lfCount) || lfCount > 2147483647.0)
        return 1;
    return std::max(1, bRound ? RoundToNearestInt(lfCount) : static_cast<int>(lfCount));
}

void PostToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd)
        PostMessage(hWnd, message, wParam, lParam);
}

// Polls every millisecond while the condition holds, keeping the worker alive, until the board's
// bound or the worker's stop; false then, logged when the bound ran out.
template <typename Condition> bool WaitFor(Condition condition, CCommonThread* pThread, const char* pszWhat)
{
    const DWORD dwStart = GetTickCount();
    while (!condition())
    {
        if (pThread->m_bStopThread)
            return false;
        if (GetTickCount() - dwStart >= BoardBound())
        {
            LogMessage("[CurveAcquisitionThreadProc] %s did not come within %u ms: the run ends", pszWhat,
                       static_cast<unsigned>(BoardBound()));
            return false;
        }
        pThread->KeepAlive();
        Sleep(1);
    }
    return true;
}
} // namespace

bool CCurveAcqSettings::RefuseUnfitCounts()
{
    const char* pszRefusal = nullptr;
    CCurveWithIVsAcqSettings* pIVs = GetCurveWithIVs();
    const bool bIVs = pIVs && pIVs->IsIVEnabled();
    if (m_iNumberOfPoints < 1 || m_iNumberOfPoints > CURVE_BUFFER_WORDS)
        pszRefusal = "The number of points of a curve must lie between 1 and 4096.";
    else if (m_iNumberOfCurves < 1 || m_iNumberOfCurvesToAcquire < 1)
        pszRefusal = "The number of curves must be at least 1.";
    else if (m_iNumberOfSamples < 1 && !IsGC())
        pszRefusal = "The number of samples must be at least 1.";
    else if (bIVs && (pIVs->GetNumberOfIVPoints() < 1 || pIVs->GetNumberOfIVPoints() > CURVE_BUFFER_WORDS))
        pszRefusal = "The number of points of an IV curve must lie between 1 and 4096.";
    else if (bIVs && (pIVs->GetNumberOfIVs() < 1 || pIVs->GetNumberOfIVs() > MAX_IVS_PER_POINT))
        pszRefusal = "The number of IV curves per point must lie between 1 and 128.";
    else if (IsGC() && IsRampMode() && m_lfSpeed == 0.0)
        pszRefusal = "The speed of the ramp cannot be 0.";
    else if (!m_pCurveDAArray->Allocate(m_iNumberOfCurvesToAcquire, m_iNumberOfPoints) ||
             (bIVs && !m_pCurveDAArray->AllocateIV(m_iNumberOfCurvesToAcquire, pIVs->GetNumberOfIVs(),
                                                   pIVs->GetNumberOfIVPoints(), IsForwardAndBackward())))
        pszRefusal = "There is not enough memory for the curves.";
    if (pszRefusal)
    {
        ShowMessage(pszRefusal);
        return false;
    }
    if (pIVs)
        pIVs->SetNumberOfIVsInRun(bIVs ? pIVs->GetNumberOfIVs() : 0);
    // The display curves are made here, on the GUI thread, for the worker to fill.
    if (CFZDAData* pData = GetCurveDAData())
    {
        pData->CreateCurves(pData->GetNumberOfViews(false), m_iNumberOfPoints,
                            IsForwardAndBackward() ? 2 : 1);
        if (bIVs)
            pData->CreateIVCurve(pIVs->GetNumberOfIVPoints());
    }
    return true;
}

bool CCurveAcqSettings::UseAcquisitionPoints() const
{
    return !m_bAcquisitionPointDefault && CurveSheetHasExtraPage(GetKindNumber()) &&
           GetMainChannelViewerAcquisitionPoints();
}

void CCurveAcqSettings::PrepareAcquisition(HWND hCaller)
{
    m_hCallerWnd = hCaller;
    if (IsAnyCurveAcquisitionRunning() || !m_pThread->IsStopped())
    {
        ShowMessage("Please, stop the previous curve acquisition first.");
        return;
    }
    if (!GetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER))
    {
        LogMessage("[CCurveAcqSettings::PrepareAcquisition] No main channel viewer: no curves taken");
        ShowMessage("The live channels window is not open: no curves are taken.");
        return;
    }
    const bool bPoints = UseAcquisitionPoints();
    if (bPoints)
    {
        const int iPoints = GetMainChannelViewerAcquisitionPoints()->GetNumberOfPoints();
        if (iPoints == 0)
        {
            ShowMessage("If you want to use Acquisition Points, there must be at least one of them.");
            return;
        }
        if (iPoints != m_iNumberOfCurvesToAcquire)
        {
            MessageBoxButtonTexts_t texts;
            texts[IDOK] = "Yes";
            if (ShowMessageBoxParent(
                    "The number of Acquisition Points is different to the number of curves.\n"
                    "Do you want to adjust the number of curves?",
                    MB_OKCANCEL, nullptr, 0, &texts) != IDOK)
                return;
            m_iNumberOfCurvesToAcquire = iPoints;
            if (CCurveCountShower* pShower = GetCurveCountShower(GetKindNumber()))
                pShower->ShowAdjustedNumberOfCurves(this);
        }
    }
    if ((IsInFieldLoopsMode() || IsRemanentLoopsMode()) && m_iNumberOfPoints % 4 != 0 &&
        ShowMessageBox("For simmetry reasons, it is recommended that Number of points is a multiple of 4. "
                       "Continue anyway?",
                       MB_YESNO) != IDYES)
        return;
    if (!RefuseUnfitCounts())
        return;
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pMicro || !pDPRam || !pDsp)
    {
        LogMessage("[CCurveAcqSettings::PrepareAcquisition] No board: no curves taken");
        return;
    }
    pMicro->StopThread(FALSE, TRUE, TRUE);
    const auto giveBack = [pMicro, pDPRam]
    {
        pDPRam->SetDPRamParameter(0, PARAMETER_SPECTROSCOPY_IMAGING);
        pDPRam->SetDPRamParameter(0, PARAMETER_JUMPING_CURVES);
        pMicro->RestartThread();
    };
    AllocateInitialStates();
    if (!FillRampBlock())
    {
        giveBack();
        return;
    }
    FillPositions(bPoints);
    if (bPoints)
    {
        if (!pDsp->SendAcquisitionPoints())
        {
            ShowMessage("The acquisition points could not be sent to the DSP.");
            giveBack();
            return;
        }
        m_pRampBlock->m_iWords[WORD_POINTS_SENT] = 1;
    }
    AllocateCurveTables();
    if (!CheckSettings())
    {
        giveBack();
        return;
    }
    m_bAllCurvesAcquired = false;
    m_pThread->SetFunction(CurveAcquisitionThreadProc, this);
    if (!m_pThread->Start())
    {
        LogMessage("[CCurveAcqSettings::PrepareAcquisition] The worker could not start");
        giveBack();
        return;
    }
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(false);
}

int CCurveAcqSettings::SamplesPerPoint()
{
    if (!IsGC())
        return m_iNumberOfSamples;
    const auto& gc = static_cast<const CGCSettings&>(*this);
    const CDsp* pDsp = GetDsp();
    const double f = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    const double g = GetDSPLoopFrequency();
    const double N = m_iNumberOfPoints;
    if (IsRampMode())
        return AtLeastOne(std::fabs(GetEndBias() - GetStartBias()) * f / (N * m_lfSpeed), true);
    if (IsTimeMode())
        return AtLeastOne(gc.GetCurveTime() * f / (N * 1000.0), true);
    if (IsInFieldLoopsMode())
        return AtLeastOne(gc.GetInFieldStairsTime() / 1000.0 * g, false);
    if (IsRemanentLoopsMode())
        return AtLeastOne(gc.GetRemanentPulseTime() / 1000.0 * g, false);
    return AtLeastOne(gc.GetDVTime() * f / (N * 1000.0), false);
}

void CCurveAcqSettings::FillKindRamp()
{
    int* w = m_pRampBlock->m_iWords;
    if (IsFZ() || IsIZ())
    {
        w[4] = ZToDAC(m_lfInitialValue);
        w[5] = ZToDAC(m_lfFinalValue);
    }
    else if (IsIV())
    {
        double lfStart = 0.0;
        double lfEnd = 0.0;
        GetIVBiasLimits(&lfStart, &lfEnd, true);
        // The sweep is kept in mV: an output in volts converts through its millivolts.
        const bool bVolts = m_pOutputChannel && m_pOutputChannel->GetUnitName() == "V";
        w[4] = !m_pOutputChannel ? 0
               : bVolts          ? m_pOutputChannel->PhysicalToDAC(lfStart, "mV")
                                 : m_pOutputChannel->PhysicalToDAC(lfStart);
        w[5] = !m_pOutputChannel ? 0
               : bVolts          ? m_pOutputChannel->PhysicalToDAC(lfEnd, "mV")
                                 : m_pOutputChannel->PhysicalToDAC(lfEnd);
    }
    else if (IsZV())
    {
        w[4] = BiasToDAC(GetStartBias());
        w[5] = BiasToDAC(GetEndBias());
    }
    else if (IsDVCurvesMode())
    {
        w[4] = 0;
        w[5] = OutputToDAC(m_pOutputChannel,
                           static_cast<const CGCSettings&>(*this).GetDVMaxAmplitude() / 1000.0);
    }
    else
    {
        w[4] = OutputToDAC(m_pOutputChannel, GetStartBias());
        w[5] = OutputToDAC(m_pOutputChannel, GetEndBias());
    }
}

bool CCurveAcqSettings::FillRampBlock()
{
    *m_pRampBlock = CurveRampBlock_t();
    const int iKind = GetKindNumber();
    if (iKind < 0)
        return false;
    int* w = m_pRampBlock->m_iWords;
    const double lfLoop = GetDSPLoopFrequency();
    const bool bTimeWithoutOutput = IsTimeMode() && !UseOutputChannel();
    w[3] = bTimeWithoutOutput ? -1 : ChannelNumber(m_pOutputChannel) - 1;
    FillKindRamp();
    w[CURVE_RAMP_WORD_CURVES] = m_iNumberOfCurvesToAcquire;
    w[7] = m_iNumberOfPoints;
    w[8] = SamplesPerPoint();
    w[9] = static_cast<int>(m_lfInitialWaitTime);
    w[10] = RoundToNearestInt(lfLoop * m_lfWaitTime / 1000.0);
    w[11] = m_cWaitMode;
    w[12] = m_bKeepFeedbackActive ? 1 : 0;
    w[13] = m_bLimitEnable ? m_iLimitType : 0;
    w[14] = m_bLimitEnable ? static_cast<int>(GetLimitInDAC(m_iLimitType == CURVE_LIMIT_ABSOLUTE)) : 0;
    w[15] = m_bLimitEnable && m_pLimitChannel ? ChannelNumber(m_pLimitChannel) : -1;
    w[16] = m_bFirstForward ? 1 : 0;
    w[17] = !IsTimeMode() && m_bForwardAndBackward ? 1 : 0;
    w[18] = m_bFirstForward ? -ZToDAC(m_lfInitialZMotion) : ZToDAC(m_lfInitialZMotion);
    w[19] = IsFZ() || IsIZ() ? 1 : 0;
    if (CCurveWithIVsAcqSettings* pIVs = GetCurveWithIVs())
    {
        const bool bIVs = pIVs->IsIVEnabled();
        w[20] = bIVs ? 1 : 0;
        w[21] = pIVs->GetNumberOfIVs();
        w[22] = pIVs->GetNumberOfIVPoints();
        w[23] = pIVs->GetNumberOfIVSamples();
        w[24] = bIVs ? BiasToDAC(pIVs->GetStartBias()) : 0;
        w[25] = bIVs ? BiasToDAC(pIVs->GetEndBias()) : 0;
        w[27] = RoundToNearestInt(pIVs->GetWaitTimeInIV() * lfLoop / 1000.0);
    }
    w[26] = m_bIVLimitEnable ? m_iLimitType : 0;
    w[28] = m_iRestoreBias;
    w[29] = m_iOvervoltage;
    w[30] = m_bSmoothAcquiredData ? 1 : 0;
    w[31] = m_bStairs ? 1 : 0;
    w[32] = m_bEnabled ? 1 : 0;
    w[33] = std::bit_cast<std::int32_t>(m_fAmplitudeStepPercent);
    w[34] = m_bAmplitudeRamp ? 1 : 0;
    w[WORD_ATOM_TRACKING] = -1;
    w[36] = IsTimeMode() ? 1 : IsInFieldLoopsMode() || IsRemanentLoopsMode() ? 2 : 0;
    w[37] =
        IsGC() ? OutputToDAC(m_pOutputChannel, static_cast<const CGCSettings&>(*this).GetPulseValue()) : 0;
    w[38] = m_bRecoverTimeEnable ? 1 : 0;
    w[39] = m_iRecoverTime;
    w[40] = static_cast<int>(m_lfRecoverTimeFeedbackOff * 10.0);
    const bool bSecond = IsRampMode() && m_b2ndOutputChannelEnabled && m_p2ndOutputChannel;
    w[41] = bSecond ? 1 : 0;
    w[42] = bSecond ? ChannelNumber(m_p2ndOutputChannel) - 1 : w[3];
    w[43] = !bSecond ? w[4] : IsIV() ? w[4] : OutputToDAC(m_p2ndOutputChannel, m_lf2ndInitialValue);
    w[44] = !bSecond ? w[5] : IsIV() ? w[5] : OutputToDAC(m_p2ndOutputChannel, m_lf2ndFinalValue);
    w[WORD_KIND] = iKind;
    w[52] = m_bIVLimitEnable ? static_cast<int>(GetLimitInDAC(m_iLimitType == CURVE_LIMIT_ABSOLUTE)) : 0;
    w[53] = m_bIVLimitEnable && m_pLimitChannel ? ChannelNumber(m_pLimitChannel) : -1;
    if (IsInFieldLoopsMode() || IsRemanentLoopsMode())
    {
        const auto& gc = static_cast<const CGCSettings&>(*this);
        const bool bInField = IsInFieldLoopsMode();
        w[55] =
            OutputToDAC(m_pOutputChannel, bInField ? gc.GetInFieldMinDCBias() : gc.GetRemanentMinDCBias());
        w[56] =
            OutputToDAC(m_pOutputChannel, bInField ? gc.GetInFieldMaxDCBias() : gc.GetRemanentMaxDCBias());
        w[57] = bInField ? 0 : static_cast<int>(gc.GetRemanentPauseTime() / 1000.0 * lfLoop);
    }
    return true;
}

void CCurveAcqSettings::FillPositions(bool bAcquisitionPoints)
{
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    const CTopo* pTopo = GetTopo();
    if (!pMicro || !pDPRam || !pTopo)
        return;
    const bool bStopped = pMicro->m_bAcquisitionStopped;
    if (!bAcquisitionPoints && bStopped)
        return;
    const double S = pTopo->GetSize();
    const int N = pTopo->m_iPoints;
    int* w = m_pRampBlock->m_iWords;
    const auto toDAC = [pMicro](double x, double y, int* pX, int* pY)
    {
        *pX = RoundToNearestInt(pMicro->XNanometersToDAC(x));
        *pY = RoundToNearestInt(pMicro->YNanometersToDAC(y));
    };
    if (!bAcquisitionPoints)
    {
        const int L = pDPRam->GetDPRamWord6();
        const double y = N > 1 ? (L - 0.5) / (N - 1) * S : 0.0;
        toDAC(0.0, y, &w[WORD_MOVE_X], &w[WORD_MOVE_Y]);
        toDAC(-S / 2.0, y, &w[WORD_RETURN_X], &w[WORD_RETURN_Y]);
    }
    else
    {
        const CRealPoint first = GetMainChannelViewerAcquisitionPoints()->GetPoint(0);
        toDAC(first.x, first.y, &w[WORD_MOVE_X], &w[WORD_MOVE_Y]);
        if (bStopped)
        {
            const POINT tip = pMicro->GetCurrentPoint();
            w[WORD_RETURN_X] = tip.x;
            w[WORD_RETURN_Y] = tip.y;
        }
        else
        {
            const CThreadDSP* pThreadDSP = GetThreadDSP();
            const double r =
                pThreadDSP && N > 1 ? static_cast<double>(pThreadDSP->GetCurrentLine()) / (N - 1) : 0.0;
            toDAC(-S / 2.0, -S / 2.0 + S * r, &w[WORD_RETURN_X], &w[WORD_RETURN_Y]);
        }
    }
    const CScanOptions* pOptions = GetScanOptions();
    if (IsFZ() && pOptions && pOptions->m_bJumpingMode)
        pDPRam->SetDPRamParameter(1, PARAMETER_JUMPING_CURVES);
    const CSpectroscopyImagingSettings* pImaging = GetSpectroscopyImagingSettings();
    const bool bImaging = pImaging && pImaging->m_bActive &&
                          (pImaging->m_bFeedbackOnBetweenPoints || pImaging->m_bFeedbackOnDuringRamp);
    pDPRam->SetDPRamParameter(bImaging ? 1 : 0, PARAMETER_SPECTROSCOPY_IMAGING);
    w[WORD_MOVE] = 1;
    w[WORD_RETURN] = 1;
}

void CCurveAcqSettings::ComputeVirtualChannels(bool bVirtual, bool bResolved, const CString& strName,
                                               int iRow, int iIV, int iDataIndex, const int* piSources,
                                               CCurveDAArray::StoreValue_t pfnStore)
{
    const CCurveWithIVsAcqSettings* pIVs = GetCurveWithIVs();
    if (!pIVs || !pfnStore)
        return;
    const int iPoints = std::clamp(pIVs->GetNumberOfIVPoints(), 0, CURVE_BUFFER_WORDS);
    const auto buffer = [this](int iIndex) -> const std::vector<int>*
    {
        return iIndex >= 0 && iIndex < CURVE_CHANNEL_BUFFERS ? &m_ppChannelData[static_cast<size_t>(iIndex)]
                                                             : nullptr;
    };
    const VirtualName_t* pVirtual = nullptr;
    if (bVirtual)
    {
        for (const VirtualName_t& entry : VIRTUAL_NAMES)
            if (strName == entry.pszName)
                pVirtual = &entry;
        if (!pVirtual)
            return;
    }
    const std::vector<int>* pPlain = bVirtual ? nullptr : buffer(iDataIndex);
    if (!bVirtual && !pPlain)
    {
        LogMessage("[CCurveAcqSettings::ComputeVirtualChannels] No buffer %d: the IV curve is not stored",
                   iDataIndex);
        return;
    }
    const std::vector<int>* pFirst = bResolved && piSources ? buffer(piSources[0]) : nullptr;
    const std::vector<int>* pSecond = bResolved && piSources ? buffer(piSources[1]) : nullptr;
    const CChannelsVirtualData* pData = GetChannelsVirtualData();
    const CCommonLockIn* pLockIn = GetLockIn(0);
    const double lfFrequency = pLockIn ? pLockIn->GetFrequency() : 0.0;
    for (int p = 0; p < iPoints; p++)
    {
        float fValue = 0.0f;
        if (pPlain)
            fValue = static_cast<float>((*pPlain)[static_cast<size_t>(p)]);
        else if (pFirst && pSecond && pData)
        {
            const int a = (*pFirst)[static_cast<size_t>(p)];
            const int b = (*pSecond)[static_cast<size_t>(p)];
            switch (pVirtual->eKind)
            {
            case VIRTUAL_DECOUPLED:
                fValue = pData->DecoupledLateralForce(a, b, 1.0);
                break;
            case VIRTUAL_PHASE:
                fValue = pData->PhaseAngle(static_cast<float>(a), static_cast<float>(b));
                break;
            case VIRTUAL_X_CALIBRATED:
                fValue = pData->NormalizedPhaseCos(static_cast<float>(a), static_cast<float>(b), lfFrequency);
                break;
            case VIRTUAL_Y_CALIBRATED:
                fValue = pData->NormalizedPhaseSin(static_cast<float>(a), static_cast<float>(b), lfFrequency);
                break;
            }
        }
        (m_pCurveDAArray->*pfnStore)(iRow, iIV, p, fValue);
    }
}

namespace
{
// One run of the worker: the board's mailbox, the settings and where the messages go.
class CCurveRun
{
public:
    CCurveRun(CCurveAcqSettings& settings, CCommonThread& thread) : m_settings(settings), m_thread(thread) {}

    void Run()
    {
        Start();
        const CDsp* pDsp = GetDsp();
        if (pDsp && pDsp->IsSimulation())
            CollectSimulated(pDsp->GetSamplingFrequency());
        else if (Handshake())
            Collect();
        Finish();
        AnswerRemoteCommand();
    }

private:
    void Progress(WPARAM wAction, LPARAM lValue) const
    {
        PostToWindow(m_hProgress, WM_PROGRESS_IN_STATUS, wAction, lValue);
    }
    void PointMeasured(int iPoint) const
    {
        if (m_bPointsSent)
            PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_ACQUISITION_POINT_MEASURED,
                            static_cast<WPARAM>(iPoint), 0);
    }

    void Start()
    {
        m_settings.m_iAcquisitionState = CURVE_STATE_STARTING;
        int* w = m_settings.m_pRampBlock->m_iWords;
        const int iKind = w[WORD_KIND];
        m_bPointsSent = w[WORD_POINTS_SENT] == 1;
        m_hProgress =
            m_settings.m_iPageCurveTime > PROGRESS_CURVE_TIME_MS ? GetCurveSheetWindow(iKind) : nullptr;
        PostToWindow(m_settings.GetCallerWindow(), WM_CURVE_ACQUISITION_STARTED, 0, 0);
        const CFZDAData* pData = m_settings.GetCurveDAData();
        const CCurveAcqSettings* pShown = pData && pData->m_pSettings ? pData->m_pSettings : &m_settings;
        w[WORD_ATOM_TRACKING] = pShown->m_bAtomTrackingActive ? pShown->m_iAtomTrackingTime : -1;
        m_pAtomTracking = w[WORD_ATOM_TRACKING] != -1 ? GetAtomTrackingData() : nullptr;
        if (m_pAtomTracking)
        {
            m_pAtomTracking->SendParameters();
            m_pAtomTracking->SetLockedByCurves(true, true);
        }
        // The board takes as many curves as the host waits for, which acquisition points may have
        // raised above the curves set.
        w[CURVE_RAMP_WORD_CURVES] = m_settings.m_iNumberOfCurvesToAcquire;
        w[CURVE_RAMP_WORD_CONTROL] = 0;
    }

    // The block sent, DO_ACQUIRE_CURVES echoed and the word-2 hand-shake done.
    bool Handshake()
    {
        m_pDPRam = GetDPRam();
        m_pDsp = GetDsp();
        if (!m_pDPRam || !m_pDsp)
            return false;
        if (!m_pDPRam->SetActionAndWait(DO_NOTHING, 1) || !m_pDPRam->SetActionAndWait(DO_NOTHING, 5) ||
            !m_pDPRam->SetDPRamTable(CURVE_RAMP_BLOCK_WORDS, m_settings.m_pRampBlock->m_iWords) ||
            !m_pDPRam->SetActionAndWait(DO_NOTHING, 5))
        {
            LogMessage("[CurveAcquisitionThreadProc] The board did not take the curve block");
            return false;
        }
        m_pDPRam->SetAction(DO_ACQUIRE_CURVES);
        if (!WaitFor([this] { return m_pDPRam->GetDPRamActionAck() == DO_ACQUIRE_CURVES; }, &m_thread,
                     "The echo of DO_ACQUIRE_CURVES"))
            return false;
        m_pDPRam->SetDPRamWord2(-1);
        if (!WaitFor([this] { return m_pDPRam->GetDPRamWord2() == 0; }, &m_thread, "The curve hand-shake"))
            return false;
        m_pDsp->ClearNewData();
        m_pDPRam->SetDPRamWord2(1);
        m_settings.m_iAcquisitionState = CURVE_STATE_RUNNING;
        return true;
    }

    // The count of IV curve (i, j), from 0 to the IV points; false when none or another came.
    bool ReadIVCount(int i, int j, int iIVPoints)
    {
        int iWords = 0;
        const std::unique_ptr<int[]> piBlock =
            m_pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_CURVE_WORDS, &m_thread);
        if (!piBlock || iWords < IV_COUNT_WORDS || piBlock[0] < 0 || piBlock[0] > iIVPoints)
        {
            LogMessage("[CurveAcquisitionThreadProc] Curve %d's IV count %d is missing or outside 0 to %d", i,
                       j, iIVPoints);
            return false;
        }
        if (i < m_settings.m_iNumberOfTableCurves && j < m_settings.m_iNumberOfIVSlots)
        {
            m_settings.m_ppiIVPoints[static_cast<size_t>(i)][static_cast<size_t>(j)] = piBlock[0];
            m_settings.m_ppiIVPointsBackward[static_cast<size_t>(i)][static_cast<size_t>(j)] = -1;
        }
        if (m_settings.m_bIVLimitEnable && piBlock[0] == 0 && !CCurveAcqSettings::s_bDontShowIVLimitMessage)
            PostIVLimitMessage();
        return true;
    }

    static void PostIVLimitMessage()
    {
        auto* pInfo = new (std::nothrow) CAfxMessageBoxInfo(IV_LIMIT_MESSAGE, MB_ICONINFORMATION, 0);
        if (!pInfo)
            return;
        pInfo->m_pbDontShowAgain = &CCurveAcqSettings::s_bDontShowIVLimitMessage;
        if (!PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_MESSAGE_BOX,
                             reinterpret_cast<WPARAM>(pInfo), 0))
        {
            delete pInfo;
            LogMessage("[CurveAcquisitionThreadProc] Not shown: IV Limit reached before measurements start");
        }
    }

    // The IV curves of curve i; false when a block is missing.
    bool CollectIVs(int i)
    {
        CCurveWithIVsAcqSettings* pIVs = m_settings.GetCurveWithIVs();
        if (!pIVs || !pIVs->IsIVEnabled())
            return true;
        const CChannel* pChannel = pIVs->GetIVChannel();
        const int iDataIndex = pChannel ? pChannel->GetMainDataIndex() : -1;
        const bool bVirtual = iDataIndex >= CURVE_DA_FIRST_VIRTUAL_INDEX;
        // No service resolves a virtual channel's source buffers yet: its IV values are 0.
        const CString strName =
            bVirtual ? CCurveDAArray::GetVirtualChannelName(iDataIndex - CURVE_DA_FIRST_VIRTUAL_INDEX +
                                                            CURVE_DA_FIRST_VIRTUAL_SLOT)
                     : CString();
        const int iPoints = pIVs->GetNumberOfIVPoints();
        for (int j = 0; j < pIVs->GetNumberOfIVsInRun(); j++)
        {
            if (!m_settings.ReadCurveData(iPoints, &m_thread))
                return false;
            m_settings.ComputeVirtualChannels(bVirtual, false, strName, i, j, iDataIndex, nullptr,
                                              &CCurveDAArray::SetIVForwardValue);
            if (!m_settings.ReadCurveData(iPoints, &m_thread))
                return false;
            m_settings.ComputeVirtualChannels(bVirtual, false, strName, i, j, iDataIndex, nullptr,
                                              &CCurveDAArray::SetIVBackwardValue);
            if (!ReadIVCount(i, j, iPoints))
                return false;
        }
        return true;
    }

    // The DSP's count of a ramp, held to the points of a curve.
    int TableCount(int iWord) const
    {
        const int iCount = m_pDPRam->GetDPRamTable(iWord);
        if (iCount < 0 || iCount > m_settings.m_iNumberOfPoints)
        {
            LogMessage("[CurveAcquisitionThreadProc] The DSP reported %d points of %d", iCount,
                       m_settings.m_iNumberOfPoints);
            return std::clamp(iCount, 0, m_settings.m_iNumberOfPoints);
        }
        return iCount;
    }

    void Collect()
    {
        const int iCurves = m_settings.m_iNumberOfCurvesToAcquire;
        Progress(CURVE_PROGRESS_CREATE, iCurves);
        int* w = m_settings.m_pRampBlock->m_iWords;
        CCurveDAArray* pArrays = m_settings.m_pCurveDAArray;
        int iDone = 0;
        for (int i = 0; i < iCurves && i < m_settings.m_iNumberOfTableCurves; i++)
        {
            PointMeasured(i);
            if (!m_settings.ReadInitialState(i, &m_thread))
                break;
            Progress(CURVE_PROGRESS_STEP, 0);
            w[WORD_FORWARD_POINTS] = w[WORD_BACKWARD_POINTS] = 0;
            m_settings.m_piForwardPoints[static_cast<size_t>(i)] = 0;
            m_settings.m_piBackwardPoints[static_cast<size_t>(i)] = 0;
            if (!m_settings.ReadCurveData(m_settings.m_iNumberOfPoints, &m_thread))
                break;
            pArrays->StoreCurve(i, &m_settings, &CCurveDAArray::SetForwardValue);
            if (!CollectIVs(i))
                break;
            if (m_settings.IsForwardAndBackward() &&
                !m_settings.ReadCurveData(m_settings.m_iNumberOfPoints, &m_thread))
                break;
            m_settings.m_piForwardPoints[static_cast<size_t>(i)] = TableCount(WORD_FORWARD_POINTS);
            m_settings.m_piBackwardPoints[static_cast<size_t>(i)] = TableCount(WORD_BACKWARD_POINTS);
            if (m_settings.IsForwardAndBackward())
                pArrays->StoreCurve(i, &m_settings, &CCurveDAArray::SetBackwardValue);
            iDone = i + 1;
            PostToWindow(m_settings.GetCallerWindow(), WM_CURVE_ACQUIRED, static_cast<WPARAM>(iDone), 0);
        }
        m_settings.m_bAllCurvesAcquired = iDone == iCurves;
        if (iDone < iCurves)
            LogMessage("[CurveAcquisitionThreadProc] %d of %d curves came", iDone, iCurves);
    }

    // The simulated board streams no data: as its scan does a line, each curve takes its ramp's
    // time at the board's sampling frequency (both ramps, at least 1 ms) and every sample is 0.
    void CollectSimulated(double lfSamplingFrequency)
    {
        m_settings.m_iAcquisitionState = CURVE_STATE_RUNNING;
        const int iCurves = m_settings.m_iNumberOfCurvesToAcquire;
        const int iPoints = std::clamp(m_settings.m_iNumberOfPoints, 0, CURVE_BUFFER_WORDS);
        const bool bBoth = m_settings.IsForwardAndBackward();
        const std::int64_t iSamples =
            static_cast<std::int64_t>(iPoints) * std::max(m_settings.m_iNumberOfSamples, 1);
        std::int64_t iRampMs = lfSamplingFrequency > 0.0
                                   ? static_cast<std::int64_t>(iSamples * 1000.0 / lfSamplingFrequency)
                                   : 0;
        iRampMs = std::max<std::int64_t>((bBoth ? 2 : 1) * iRampMs, 1);
        const DWORD dwRampMs = static_cast<DWORD>(std::min<std::int64_t>(iRampMs, 0x7FFFFFFF));
        for (int k = 0; k < CURVE_ACQUIRED_BUFFERS; k++)
            std::fill(m_settings.m_ppChannelData[static_cast<size_t>(k)].begin(),
                      m_settings.m_ppChannelData[static_cast<size_t>(k)].end(), 0);
        Progress(CURVE_PROGRESS_CREATE, iCurves);
        CCurveDAArray* pArrays = m_settings.m_pCurveDAArray;
        int iDone = 0;
        for (int i = 0; i < iCurves && i < m_settings.m_iNumberOfTableCurves; i++)
        {
            PointMeasured(i);
            const DWORD dwStart = GetTickCount();
            while (GetTickCount() - dwStart < dwRampMs)
            {
                if (m_thread.m_bStopThread)
                    break;
                m_thread.KeepAlive();
                Sleep(1);
            }
            if (m_thread.m_bStopThread)
                break;
            Progress(CURVE_PROGRESS_STEP, 0);
            m_settings.m_piForwardPoints[static_cast<size_t>(i)] = iPoints;
            m_settings.m_piBackwardPoints[static_cast<size_t>(i)] = bBoth ? iPoints : 0;
            pArrays->StoreCurve(i, &m_settings, &CCurveDAArray::SetForwardValue);
            if (bBoth)
                pArrays->StoreCurve(i, &m_settings, &CCurveDAArray::SetBackwardValue);
            iDone = i + 1;
            PostToWindow(m_settings.GetCallerWindow(), WM_CURVE_ACQUIRED, static_cast<WPARAM>(iDone), 0);
        }
        m_settings.m_bAllCurvesAcquired = iDone == iCurves;
    }

    void Finish()
    {
        m_settings.m_iAcquisitionState = CURVE_STATE_FINISHING;
        PointMeasured(-1);
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetActionAndWait(DO_NOTHING, 5);
        PostToWindow(m_settings.GetCallerWindow(), WM_CURVE_ACQUISITION_FINISHED, 0, 0);
        m_settings.m_iAcquisitionState = CURVE_STATE_IDLE;
        if (m_pAtomTracking)
            m_pAtomTracking->SetLockedByCurves(false, true);
        Progress(CURVE_PROGRESS_DELETE, 0);
    }

    static bool IsRemoteCurveCommand(int iCommandId)
    {
        return std::find(std::begin(REMOTE_CURVE_COMMANDS), std::end(REMOTE_CURVE_COMMANDS), iCommandId) !=
               std::end(REMOTE_CURVE_COMMANDS);
    }

    // The waiting command is read and answered under the server's lock: from this thread the
    // pending pointer itself could be freed by the GUI's answer in between.
    void AnswerRemoteCommand() const
    {
        const int iStatus = m_settings.m_bAllCurvesAcquired ? REMOTE_STATUS_OK : REMOTE_STATUS_INCOMPLETE;
        if (AnswerPendingRemoteCommand(IsRemoteCurveCommand, iStatus, CString()))
            LogMessage("[CurveAcquisitionThreadProc] The remote curve command is answered with status %d",
                       iStatus);
        CMicro* pMicro = GetMicro();
        const CScanOptions* pOptions = GetScanOptions();
        if (pMicro && pMicro->m_bAcquisitionStopped && pOptions && pOptions->m_bJumpingMode)
            pMicro->SleepDSP();
    }

    CCurveAcqSettings& m_settings;
    CCommonThread& m_thread;
    CDPRam* m_pDPRam = nullptr;
    CDsp* m_pDsp = nullptr;
    CAtomTrackingData* m_pAtomTracking = nullptr;
    HWND m_hProgress = nullptr;
    bool m_bPointsSent = false;
};
} // namespace

UINT CurveAcquisitionThreadProc(CCommonThread* pThread)
{
    auto* pSettings = pThread ? static_cast<CCurveAcqSettings*>(pThread->m_pData) : nullptr;
    if (pSettings)
        CCurveRun(*pSettings, *pThread).Run();
    return 0;
}

bool EndCurveRun(CCurveAcqSettings* pSettings, const char* pszCaller)
{
    if (!pSettings)
        return false;
    constexpr DWORD POLL_MS = 10;
    const CDsp* pDsp = GetDsp();
    const DWORD dwBound = pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
    const DWORD dwStart = GetTickCount();
    while (pSettings->m_pThread && !pSettings->m_pThread->IsStopped())
    {
        if (GetTickCount() - dwStart >= dwBound)
        {
            LogMessage("[%s] The run's worker did not stop in time", pszCaller);
            return false;
        }
        Sleep(POLL_MS);
    }
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(true);
    return true;
}
