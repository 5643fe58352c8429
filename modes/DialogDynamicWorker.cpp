#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/PreviewsLock.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/CommonThread.h"
#include "foundation/FormattedString.h"
#include "modes/DialogDynamic.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD IDLE_MS = 400;
constexpr DWORD RUN_SETTLE_MS = 200;
constexpr DWORD RUN_POLL_MS = 100;
constexpr DWORD BURST_PAUSE_MS = 100;
constexpr int BURST_EXCHANGES = 100;
constexpr double DAC_UNITS_PER_VOLT = 32768.0 / 10.0;
constexpr double VOLTS_PER_DAC_UNIT = 1.0 / DAC_UNITS_PER_VOLT;
constexpr double MAX_OUTPUT_FILTER_HZ = 8079.0;
constexpr float PHASE_SCAN_END = 360.0f;
constexpr float PHASE_SCAN_STEP = 2.0f;
constexpr float FIT_PHASE_OFFSET = 180.0f;
constexpr double DAC_LIMIT = 32767.0;
constexpr double AMPLITUDE_BAR_VOLTS = 15.0;

// Sleeps in short steps while the run's action stands and the thread is not told to stop.
void WaitWhileAction(const CCommonLockIn& lockIn, const CCommonThread& thread, int iAction)
{
    while (lockIn.GetThreadAction() == iAction && !thread.m_bStopThread)
        Sleep(RUN_POLL_MS);
}
} // namespace

UINT CDialogDynamic::WorkerProc(CCommonThread* pThread)
{
    auto* pPanel = static_cast<CDialogDynamic*>(pThread->m_pData);
    CCommonLockIn* pLockIn = pPanel ? pPanel->m_pCommonLockIn : nullptr;
    if (!pLockIn)
        return 0;
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        const int iAction = pLockIn->GetThreadAction();
        switch (iAction)
        {
        case 1:
        case 2:
        case 4:
        case 5:
        case 8:
            pLockIn->SetThreadAck(iAction);
            Sleep(RUN_SETTLE_MS);
            if (iAction == 1)
                pPanel->FinishTune();
            else if (iAction == 2)
                pPanel->FinishLinearScan();
            else if (iAction == 4)
                pPanel->FinishPhaseScan();
            else if (iAction == 8)
                pPanel->FinishImpedanceSpectroscopy();
            else
                pPanel->FinishExponentialScan();
            WaitWhileAction(*pLockIn, *pThread, iAction);
            break;
        case 6:
            pLockIn->SetThreadAck(6);
            pPanel->FitPhase();
            pLockIn->SetThreadAction(0);
            pPanel->PostMessage(WM_DYNAMIC_FIT_PHASE_DONE, 0, 0);
            break;
        case 7:
            pLockIn->SetThreadAck(7);
            if (CMicro* pMicro = GetMicro())
                pMicro->DoDSPAction(DO_NOTHING);
            pLockIn->CalibrateDspOffsets(pPanel->m_fOffsetsTuneAmplitude, true);
            if (CWnd* pAdvanced = pPanel->m_pDialogAdvanced)
                pAdvanced->PostMessage(WM_DYNAMIC_ADVANCED_TASK_DONE, 0, 0);
            pLockIn->SetThreadAction(0);
            pPanel->m_pDialogAdvanced = nullptr;
            break;
        default:
            pLockIn->SetThreadAck(0);
            if (GetDsp() && pPanel->m_bUpdateXYDSPOffsetsAndRealTimeValues)
                pPanel->ReadRealTimeValues(pThread);
            for (DWORD dwSlept = 0;
                 dwSlept < IDLE_MS && pLockIn->GetThreadAction() == 0 && !pThread->m_bStopThread;
                 dwSlept += RUN_POLL_MS)
                Sleep(RUN_POLL_MS);
            break;
        }
    }
    pLockIn->SetThreadAck(0);
    return 0;
}

BOOL CDialogDynamic::ReadRealTimeValues(const CCommonThread* pThread)
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    CMicro* pMicro = GetMicro();
    if (CDPRam* pDPRam = GetDPRam())
    {
        const int iIndex = pLockIn->m_iUnitIndex;
        const int tiParameters[][2] = {{14, 1},      {15, BURST_EXCHANGES},
                                       {17, iIndex}, {18, pLockIn->GetExtraPrimaryChannel()},
                                       {20, 0},      {21, 0},
                                       {19, 0},      {22, iIndex}};
        for (const auto& parameter : tiParameters)
            pDPRam->SetDPRamParameter(parameter[1], parameter[0], TRUE);
    }
    if (pMicro)
        pMicro->DoDSPAction(DO_READ_ALL_M6701);
    double tlfMin[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max()};
    double tlfMax[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest()};
    double tlfSum[3] = {};
    int iCount = 0;
    for (int i = 0; i < BURST_EXCHANGES; ++i)
    {
        const bool bStop = pLockIn->GetThreadAction() != 0 || (pThread && pThread->m_bStopThread);
        float tfReplies[4] = {};
        if (!pLockIn->ExchangeSweepPoint(bStop, tfReplies, pThread))
            break;
        if (bStop)
            break;
        // Y, X and amplitude, in the order of the replies.
        for (int k = 0; k < 3; ++k)
        {
            tlfMin[k] = std::min(tlfMin[k], static_cast<double>(tfReplies[k]));
            tlfMax[k] = std::max(tlfMax[k], static_cast<double>(tfReplies[k]));
            tlfSum[k] += tfReplies[k];
        }
        ++iCount;
    }
    Sleep(BURST_PAUSE_MS);
    if (pMicro)
        pMicro->DoDSPAction(DO_NOTHING);
    if (iCount == 0)
        return FALSE;
    m_lfYValue = tlfSum[0] / iCount * VOLTS_PER_DAC_UNIT;
    m_lfXValue = tlfSum[1] / iCount * VOLTS_PER_DAC_UNIT;
    m_lfAmplitudeValue = tlfSum[2] / iCount * VOLTS_PER_DAC_UNIT;
    // The bars: X and Y over the converter's range, the amplitude's least over 0 to 15 V.
    const double tlfLevels[6] = {tlfMax[1] / DAC_LIMIT,
                                 tlfMin[1] / DAC_LIMIT,
                                 tlfMax[0] / DAC_LIMIT,
                                 tlfMin[0] / DAC_LIMIT,
                                 -1.0,
                                 2.0 * std::fabs(tlfMin[2]) / (DAC_UNITS_PER_VOLT * AMPLITUDE_BAR_VOLTS) -
                                     1.0};
    for (int i = 0; i < 6; ++i)
        m_tlfLevels[i] = tlfLevels[i];
    PostMessage(WM_DYNAMIC_REAL_TIME_VALUES, 0, 0);
    return TRUE;
}

void CDialogDynamic::FinishTune()
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    // The range the panel took from its edits when "Tune" was pressed.
    if (pLockIn->AutoTune(TRUE, pLockIn->m_lfMaxFreq, pLockIn->m_lfMinFreq) != 0)
        return;
    pLockIn->SetResonanceFrequency(pLockIn->GetFrequency());
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_RESONANCE_FREQ, 0);
    PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_PHASE, 0);
    PostMessage(WM_DYNAMIC_TUNE_DONE, 0, 0);
}

void CDialogDynamic::FinishLinearScan()
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    pLockIn->LinearFrequencyScan();
    if (pLockIn->GetThreadAction() != 2)
        return;
    int k = pLockIn->BuildSweepCurves(true, true, false, TRUE);
    if (k < 0)
        k = 1;
    PostMessage(WM_DYNAMIC_CURVES_READY, 1, 0);
    const double lfHz = pLockIn->m_lfMinFreq + pLockIn->GetStepFreq() * k;
    SetResonanceFrequency(lfHz);
    pLockIn->SetAllowDynamic(TRUE);
    pLockIn->ChangeFrequency(lfHz, FALSE);
    PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ, 0);
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_QUALITY_FACTOR, 0);
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_BANDWIDTH, 0);
    pLockIn->m_iLastAction = 2;
    PostMessage(WM_DYNAMIC_LINEAR_SCAN_DONE, 0, 0);
}

void CDialogDynamic::FinishExponentialScan()
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    pLockIn->SetNumLogPoints(std::max(pLockIn->GetLogPointCount(), 1));
    pLockIn->AllocateSweepData();
    pLockIn->LogFrequencyScan();
    if (pLockIn->GetThreadAction() != 5)
        return;
    pLockIn->m_iLastAction = 5;
    const int k = std::max(pLockIn->BuildSweepCurves(false, false, false, TRUE), 0);
    PostMessage(WM_DYNAMIC_CURVES_READY, 0, 0);
    const double lfHz = pLockIn->m_lfMinFreq * std::pow(pLockIn->GetStepFreq(), k);
    pLockIn->ChangeFrequency(lfHz, FALSE);
    PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ, 0);
    SetResonanceFrequency(lfHz);
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_QUALITY_FACTOR, 0);
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_BANDWIDTH, 0);
    PostMessage(WM_DYNAMIC_EXP_SCAN_DONE, 0, 0);
}

void CDialogDynamic::FinishPhaseScan()
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    if (pLockIn->m_iUnitIndex == 0 && !(pLockIn->GetResonanceFrequency() > 0.0))
    {
        // The box is the panel's, on its own thread.
        PostMessage(WM_DYNAMIC_PHASE_SCAN_DONE, 0, 1);
        return;
    }
    std::unique_ptr<CCurve> pCurve(pLockIn->TunePhase(0.0f, PHASE_SCAN_END, PHASE_SCAN_STEP, TRUE));
    if (pCurve && pLockIn->GetThreadAction() == 4)
    {
        pLockIn->m_iLastAction = 4;
        // The previews draw these curves on the window thread.
        if (const CPreviewsLock lock("CDialogDynamic::FinishPhaseScan"); lock.IsLocked())
            FillCurves(pCurve.get(), pLockIn->IsShowExtraChannel());
        PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ, 0);
        PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_PHASE, 0);
    }
    PostMessage(WM_DYNAMIC_PHASE_SCAN_DONE, 0, 0);
}

void CDialogDynamic::FitPhase()
{
    m_pCommonLockIn->AutoPhase(FIT_PHASE_OFFSET);
    PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_PHASE, 0);
}

void CDialogDynamic::SetResonanceFrequency(double lfHz)
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    pLockIn->SetResonanceFrequency(lfHz);
    // The output filter keeps a tenth of the resonance, within what the filter reaches.
    pLockIn->SetFilterOut(static_cast<int>(std::min(lfHz * 0.1, MAX_OUTPUT_FILTER_HZ)), TRUE);
    PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_RESONANCE_FREQ, 0);
    pLockIn->SetFilterOut(pLockIn->GetFilterOut(), TRUE);
    if (m_tpEdits[11])
        m_tpEdits[11]->PostSetValue(pLockIn->GetFilterOut());
}

void CDialogDynamic::FillCurves(const CCurve* pSource, bool bExtra)
{
    CCommonLockIn* pLockIn = m_pCommonLockIn;
    CCurve* pAmplitude = pLockIn->GetCurveAmp();
    CCurve* pPhase = pLockIn->GetCurvePhase();
    if (!pSource || pSource->GetNumberOfLines() < 2)
        return;
    const int n = pSource->GetNumberOfPoints(0);
    const bool bExtraLine = bExtra && pSource->GetNumberOfLines() > 2;
    if (pAmplitude)
    {
        pAmplitude->SetSize(bExtraLine ? 2 : 1, n, true);
        CCurveDataLock lock(pAmplitude, "CDialogDynamic::FillCurves");
        if (lock.IsLocked())
            for (int i = 0; i < n; ++i)
            {
                const double x = pSource->GetY(0, i);
                const double y = pSource->GetY(1, i);
                pAmplitude->GetXLine(0)[i] = pSource->GetX(0, i);
                pAmplitude->GetYLine(0)[i] = std::hypot(x, y) * VOLTS_PER_DAC_UNIT;
                if (bExtraLine)
                {
                    pAmplitude->GetXLine(1)[i] = pSource->GetX(0, i);
                    pAmplitude->GetYLine(1)[i] = pSource->GetY(2, i) * VOLTS_PER_DAC_UNIT;
                }
            }
    }
    if (pPhase)
    {
        pPhase->SetSize(2, n, true);
        CCurveDataLock lock(pPhase, "CDialogDynamic::FillCurves");
        if (lock.IsLocked())
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < n; ++i)
                {
                    pPhase->GetXLine(j)[i] = pSource->GetX(0, i);
                    pPhase->GetYLine(j)[i] = pSource->GetY(j, i) * VOLTS_PER_DAC_UNIT;
                }
    }
    for (CCurve* pCurve : {pAmplitude, pPhase})
        if (pCurve)
        {
            pCurve->UpdateLimits(false);
            pCurve->SetXUnit("Deg");
            pCurve->SetXAxisText(CFormattedString("Phase [#x]", false));
        }
    PostMessage(WM_DYNAMIC_CURVES_READY, 1, 0);
}
