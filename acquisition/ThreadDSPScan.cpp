#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/RemoteControlServices.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/Array.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD BLOCK_POLL_MS = 10;
constexpr DWORD FAST_FRAME_POLL_MS = 50;
// The Y scan without scan options: towards increasing lines, a frame end at the top.
constexpr int DEFAULT_Y_SCAN_MODE = Y_SCAN_ONLY_DOWN;
// How far the line position may leave the image before the scan restarts in the middle.
constexpr double LINE_POSITION_MARGIN = 0.2;
constexpr int LARGE_MATRIX_POINTS = 1024;
// The simulated surface: bumps of this period and half height (counts).
constexpr double SIMULATED_LATTICE_NM = 125.0;
constexpr double SIMULATED_BUMP_COUNTS = 6000.0;

int ClampToInt(long long llValue)
{
    if (llValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (llValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(llValue);
}

} // namespace

BOOL CThreadDSP::ScanXY()
{
    const bool bBoard = CDPRam::IsDspBoardPresent() != FALSE;
    // Without a data stream the scan's points are the scan settings' at every start.
    if (m_bFirstTime.exchange(false) || !bBoard)
    {
        m_ulFrameStart = GetTickCount64();
        if (CDsp* pDsp = GetDsp(); pDsp && GetTopo())
            pDsp->m_iNumPoints = GetTopo()->m_iPoints.load();
    }
    if (CDADoc* pDoc = GetDADoc(); pDoc && GetDsp())
        pDoc->PrepareAcquiredImages(GetDsp()->m_iNumPoints);
    WriteScanParameters();
    CMicro* pMicro = GetMicro();
    if (!pMicro || !pMicro->DoDSPAction(DO_SCANXY))
    {
        LogMessage("[CThreadDSP::ScanXY] The board did not start the scan");
        SetAction(THREAD_DO_NOTHING);
        return FALSE;
    }
    while (IsRunning(THREAD_DO_SCANXY))
    {
        KeepAlive();
        if (!bBoard)
        {
            WaitForActionChange(THREAD_DO_SCANXY, static_cast<DWORD>(m_fSleepTime));
            if (!IsRunning(THREAD_DO_SCANXY))
                break;
            // The main viewer's 3D picture follows the written line, as after a block.
            if (WriteSimulatedLine())
                PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_GENERAL_SCREEN_LINE,
                                static_cast<WPARAM>(GetCurrentLine()), 0);
        }
        else if (!ReadScanBlock())
            continue;
        if (m_bFastFrameRead)
        {
            AfterFastFrame();
            continue;
        }
        if (m_iAction != THREAD_DO_SCANXY)
            if (CDPRam* pDPRam = GetDPRam())
                pDPRam->SetActionAndWait(DO_PAUSE_DSP, 1);
        const int iLine = GetCurrentLine();
        const int iPoints = GetDsp() ? GetDsp()->m_iNumPoints.load() : 0;
        AfterLine(TRUE, m_iAction == THREAD_DO_SCANXY);
        // The scan bar redraws its Z bar on the GUI thread.
        PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_Z_POSITION_UPDATE, 0, 0);
        // A line the images do not hold is never announced.
        if (iLine >= 0 && iLine < iPoints)
        {
            PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_LINE_ACQUIRED,
                            static_cast<WPARAM>(iLine & 0xFFFF), static_cast<LPARAM>(iPoints & 0xFFFF));
            NotifyRemoteLinesAcquired(iLine, iPoints);
        }
    }
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, -1);
    return TRUE;
}

BOOL CThreadDSP::ReadScanBlock()
{
    CDsp* pDsp = GetDsp();
    CDPRam* pDPRam = GetDPRam();
    if (!pDsp || !pDPRam)
        return FALSE;
    const DWORD dwBound = pDsp->GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    // Falx Scan's board sends whole frames instead of lines.
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    m_bFastFrameRead = pFast && pFast->IsActive();
    const int iKind = m_bFastFrameRead ? DSP_BLOCK_FAST_ACQUISITION : DSP_BLOCK_SCAN_LINE;
    CArray<int> arrHeader;
    for (;;)
    {
        KeepAlive();
        if (pDPRam->GetDPRamWord2() == DSP_FIBER_ETCHING_FINISHED)
        {
            SetAction(THREAD_DO_NOTHING);
            pDPRam->SetActionAndWait(DO_NOTHING, -1);
            PostToDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG, WM_FIBER_ETCHING_FINISHED, 0, 0);
            return FALSE;
        }
        if (!IsRunning(THREAD_DO_SCANXY))
            return FALSE;
        int iWords = 0;
        const std::unique_ptr<int[]> piPayload = pDsp->GetNewData(&iWords, &arrHeader, FALSE, iKind);
        if (piPayload && m_bFastFrameRead)
        {
            if (ProcessFastFrame(pDsp, arrHeader.GetData(), arrHeader.GetSize(), piPayload.get(), iWords))
                return TRUE;
            continue;
        }
        if (piPayload)
        {
            if (ProcessLineBlock(pDsp, arrHeader.GetData(), arrHeader.GetSize(), piPayload.get(), iWords))
            {
                PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_GENERAL_SCREEN_LINE,
                                static_cast<WPARAM>(GetCurrentLine()), 0);
                return TRUE;
            }
            continue;
        }
        if (GetTickCount64() - ulStart >= dwBound)
        {
            LogMessage("[CThreadDSP::ReadScanBlock] No line came within %u ms",
                       static_cast<unsigned>(dwBound));
            return FALSE;
        }
        WaitForActionChange(THREAD_DO_SCANXY, m_bFastFrameRead ? FAST_FRAME_POLL_MS : BLOCK_POLL_MS);
    }
}

BOOL CThreadDSP::ProcessLineBlock(CDsp* pDsp, const int* piHeader, int iHeaderWords, const int* piPayload,
                                  int iPayloadWords)
{
    if (!pDsp || !piHeader || iHeaderWords < DSP_BLOCK_HEADER_WORDS || !piPayload || iPayloadWords < 0)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a line block without its header or payload");
        return FALSE;
    }
    const int iPoints = piHeader[DSP_LINE_HEADER_POINTS];
    const int iWords = piHeader[DSP_HEADER_LENGTH];
    const int iLines = piHeader[DSP_LINE_HEADER_LINES];
    const bool bBackward = piHeader[DSP_LINE_HEADER_BACKWARD] == 1;
    if (piHeader[DSP_LINE_HEADER_MODE] == DSP_LINE_MODE_SPECTROSCOPY_IMAGING && !m_bSpectroscopyImagingMode)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a spectroscopy-imaging line: spectroscopy imaging "
                   "is off");
        return FALSE;
    }
    if (iPoints < 1 || iPoints > DSP_MAX_POINTS_PER_LINE)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a line block of %d points", iPoints);
        return FALSE;
    }
    // Two 16-bit samples to a word: each point holds the same whole number of channels.
    if (iWords < 1 || (2LL * iWords) % iPoints != 0)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a line block of %d words for %d points", iWords,
                   iPoints);
        return FALSE;
    }
    if (iLines != 1 && iLines != 2)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a line block of %d lines", iLines);
        return FALSE;
    }
    const int iDirections = bBackward ? 2 : 1;
    if (static_cast<long long>(iLines) * iDirections * iWords > iPayloadWords)
    {
        LogMessage("[CThreadDSP::ProcessLineBlock] Dropped a line block of %d payload words: its header "
                   "asks for %lld",
                   iPayloadWords, static_cast<long long>(iLines) * iDirections * iWords);
        return FALSE;
    }
    for (int i = 0; i < iLines; ++i)
    {
        const int* piLine = piPayload + static_cast<std::size_t>(i) * iDirections * iWords;
        WriteLineIntoImages(pDsp, piHeader, piLine, iWords, TRUE, i == 1);
        if (bBackward)
            WriteLineIntoImages(pDsp, piHeader, piLine + iWords, iWords, FALSE, i == 1);
    }
    return TRUE;
}

BOOL CThreadDSP::WriteLineIntoImages(CDsp* pDsp, const int* piHeader, const int* piPayload, int iWords,
                                     BOOL bForward, BOOL bRetrace)
{
    const int iPoints = piHeader[DSP_LINE_HEADER_POINTS];
    const int iChannels = 2 * iWords / iPoints;
    const int iBoardPoints = pDsp->m_iNumPoints;
    pDsp->m_iNumPoints = iPoints;
    // The second offset's scaling needs the XY gain of the scan parameters; unscaled without them.
    pDsp->SetOffsetDAC(ClampToInt(static_cast<long long>(piHeader[DSP_LINE_HEADER_OFFSET_X]) +
                                  piHeader[DSP_LINE_HEADER_SECOND_OFFSET_X]),
                       ClampToInt(static_cast<long long>(piHeader[DSP_LINE_HEADER_OFFSET_Y]) +
                                  piHeader[DSP_LINE_HEADER_SECOND_OFFSET_Y]));
    pDsp->m_iZOffsetDAC = ClampToInt(static_cast<long long>(piHeader[DSP_LINE_HEADER_Z_OFFSET]) +
                                     piHeader[DSP_LINE_HEADER_Z_OFFSET_2]);
    // While the Y scan runs the board reports the line it scans (word 81 holds the Y mode).
    if (const CDPRam* pDPRam = GetDPRam();
        pDPRam && pDPRam->GetDPRamParameter(DSP_PARAMETER_Y_SCAN_MODE) != -1)
    {
        SetUpdateLineFromIndex(iPoints / 2 - piHeader[DSP_LINE_HEADER_LINE]);
        m_iUpdateLineSentido = std::clamp(-piHeader[DSP_LINE_HEADER_DIRECTION], -1, 1);
    }
    m_iRampPointsForward = piHeader[DSP_LINE_HEADER_RAMP_POINTS_FORWARD];
    m_iRampPointsBackward = piHeader[DSP_LINE_HEADER_RAMP_POINTS_BACKWARD];
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetDPRamWord4(std::bit_cast<float>(piHeader[DSP_HEADER_FLOAT_FOR_DPRAM]));
        pDPRam->SetDPRamWord6(
            ClampToInt(iBoardPoints / 2 -
                       (iPoints / 2 - static_cast<long long>(piHeader[DSP_LINE_HEADER_LINE]))),
            FALSE);
    }

    CDADoc* pDoc = GetDADoc();
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    if (!pDoc || !pChannels)
        return TRUE;
    if (piHeader[DSP_LINE_HEADER_MODE] == DSP_LINE_MODE_SPECTROSCOPY_IMAGING)
    {
        const bool bBackwardRamps = piHeader[DSP_LINE_HEADER_BACKWARD_RAMPS] != 0;
        const int iCurves = std::min(piHeader[DSP_LINE_HEADER_CURVES], m_iSpectroscopyCurves.load());
        m_arrSamples.resize(2 * static_cast<std::size_t>(iWords));
        std::memcpy(m_arrSamples.data(), piPayload, static_cast<std::size_t>(iWords) * sizeof(int));
        return WriteSpectroscopyLine(pDoc, m_arrSamples.data(), iPoints, iChannels, iCurves, bBackwardRamps,
                                     bForward);
    }
    bool bResize = false;
    for (int j = 0; j < iChannels && !bResize; ++j)
    {
        const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(
            bForward != FALSE, pChannels->GetBlockColumnDataIndex(j, bRetrace != FALSE));
        bResize = pImage && pImage->GetRows() > 0 &&
                  (pImage->GetRows() != iPoints || pImage->GetColumns() != iPoints);
    }
    if (bResize && !ResizeImages(pDoc, iPoints))
        return FALSE;
    m_arrSamples.resize(2 * static_cast<std::size_t>(iWords));
    std::memcpy(m_arrSamples.data(), piPayload, static_cast<std::size_t>(iWords) * sizeof(int));
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::WriteLineIntoImages"))
        return FALSE;
    const BOOL bCopied = CopyColumns(pDoc, m_arrSamples.data(), iPoints, iChannels, bForward, bRetrace);
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    return bCopied;
}

BOOL CThreadDSP::ResizeImages(CDADoc* pDoc, int iPoints)
{
    if (!pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CThreadDSP::ResizeImages"))
        return FALSE;
    pDoc->ResizeDataMatrix(iPoints, iPoints >= LARGE_MATRIX_POINTS);
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
    return TRUE;
}

short CThreadDSP::SimulatedSurface(double lfXNanometers, double lfYNanometers)
{
    const double lfX = 2.0 * std::numbers::pi * lfXNanometers / SIMULATED_LATTICE_NM;
    const double lfY = 2.0 * std::numbers::pi * lfYNanometers / SIMULATED_LATTICE_NM;
    return static_cast<short>(std::lround(SIMULATED_BUMP_COUNTS * (std::cos(lfX) + std::cos(lfY))));
}

void CThreadDSP::NearestSimulatedFeature(double lfXNanometers, double lfYNanometers, bool bMinimum,
                                         double* plfXFeature, double* plfYFeature)
{
    // Tops lie on the lattice's points, hollows half a period off them along both axes.
    const double lfShift = bMinimum ? SIMULATED_LATTICE_NM / 2.0 : 0.0;
    const auto nearest = [lfShift](double lfNanometers)
    { return lfShift + SIMULATED_LATTICE_NM * std::round((lfNanometers - lfShift) / SIMULATED_LATTICE_NM); };
    *plfXFeature = nearest(lfXNanometers);
    *plfYFeature = nearest(lfYNanometers);
}

BOOL CThreadDSP::WriteSimulatedLine()
{
    CDsp* pDsp = GetDsp();
    CDADoc* pDoc = GetDADoc();
    const CTopo* pTopo = GetTopo();
    if (!pDsp || !pDoc || !pTopo)
        return FALSE;
    const int iPoints = pTopo->m_iPoints;
    if (iPoints < 2 || iPoints > DSP_MAX_POINTS_PER_LINE)
    {
        LogMessage("[CThreadDSP::WriteSimulatedLine] No line of %d points", iPoints);
        return FALSE;
    }
    pDsp->m_iNumPoints = iPoints;
    bool bResize = false;
    for (int i = 0; i < DADOC_DATA_INDICES && !bResize; ++i)
        for (const bool bForward : {true, false})
            if (const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(bForward, i);
                pImage && pImage->GetRows() > 0 &&
                (pImage->GetRows() != iPoints || pImage->GetColumns() != iPoints))
                bResize = true;
    if (bResize && !ResizeImages(pDoc, iPoints))
        return FALSE;

    // The frame on the sample: point (u, v) of the scan, from its centre, turned by the angle.
    const double lfSize = pTopo->GetSize();
    const double lfAngle = pTopo->m_lfAngle * std::numbers::pi / 180.0;
    const double lfXCentre = GetXOffset();
    const double lfYCentre = GetYOffset();
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::WriteSimulatedLine"))
        return FALSE;
    const int iLine = GetCurrentLine();
    const double lfStep = lfSize / (iPoints - 1);
    const double v = iLine * lfStep - lfSize / 2.0;
    m_arrSurface.resize(static_cast<std::size_t>(iPoints));
    for (int c = 0; c < iPoints; ++c)
    {
        const double u = c * lfStep - lfSize / 2.0;
        m_arrSurface[static_cast<std::size_t>(c)] =
            SimulatedSurface(lfXCentre + u * std::cos(lfAngle) - v * std::sin(lfAngle),
                             lfYCentre + u * std::sin(lfAngle) + v * std::cos(lfAngle));
    }
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
        for (const bool bForward : {true, false})
        {
            CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(bForward, i);
            if (!pImage || pImage->GetColumns() != iPoints || iLine < 0 || iLine >= pImage->GetRows())
                continue;
            // A forward row holds its line from the end.
            short* psRow = pImage->m_mxData[iLine];
            if (bForward)
                std::reverse_copy(m_arrSurface.begin(), m_arrSurface.end(), psRow);
            else
                std::copy(m_arrSurface.begin(), m_arrSurface.end(), psRow);
        }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    if (!m_bSpectroscopyImagingMode)
        return TRUE;
    // The map: at each point the surface as the images hold it, then every curve's ramps.
    const int iCurves = m_iSpectroscopyCurves;
    const int iForwardRamp = m_iRampPointsForward;
    const int iBackwardRamp = m_iRampPointsBackward;
    const int iSamples = 1 + iCurves * (iForwardRamp + iBackwardRamp);
    m_arrSimulatedSpectroscopy.resize(static_cast<std::size_t>(iSamples) * iPoints);
    for (int i = 0; i < iPoints; ++i)
    {
        short* psPoint = m_arrSimulatedSpectroscopy.data() + static_cast<std::size_t>(i) * iSamples;
        psPoint[0] = m_arrSurface[static_cast<std::size_t>(iPoints - 1 - i)];
        for (int c = 0; c < iCurves; ++c)
        {
            for (int k = 0; k < iForwardRamp; ++k)
                psPoint[1 + c * iForwardRamp + k] =
                    SimulatedRampSample(psPoint[0], c, k, iForwardRamp, false);
            for (int k = 0; k < iBackwardRamp; ++k)
                psPoint[1 + iCurves * iForwardRamp + c * iBackwardRamp + k] =
                    SimulatedRampSample(psPoint[0], c, k, iBackwardRamp, true);
        }
    }
    const CScanOptions* pOptions = GetScanOptions();
    BOOL bWritten = WriteSpectroscopyLine(pDoc, m_arrSimulatedSpectroscopy.data(), iPoints, iSamples, iCurves,
                                          iBackwardRamp > 0, TRUE);
    if (pOptions && pOptions->ScansBothLineDirections())
        bWritten = WriteSpectroscopyLine(pDoc, m_arrSimulatedSpectroscopy.data(), iPoints, iSamples, iCurves,
                                         iBackwardRamp > 0, FALSE) &&
                   bWritten;
    return bWritten;
}

BOOL CThreadDSP::CopyColumns(CDADoc* pDoc, const short* psSamples, int iPoints, int iChannels, BOOL bForward,
                             BOOL bRetrace)
{
    const CChannelsManagerInput* pChannels = pDoc->GetChannelsManagerInput();
    const int iLine = GetCurrentLine();
    BOOL bCopied = TRUE;
    // The rows to fill, by block column.
    m_arrRows.clear();
    for (int j = 0; j < iChannels; ++j)
    {
        CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(
            bForward != FALSE, pChannels->GetBlockColumnDataIndex(j, bRetrace != FALSE));
        if (!pImage || pImage->GetRows() == 0)
            continue;
        if (pImage->GetColumns() != iPoints || iLine < 0 || iLine >= pImage->GetRows())
        {
            LogMessage("[CThreadDSP::WriteLineIntoImages] Line %d of %d points does not fit a %d x %d image",
                       iLine, iPoints, pImage->GetRows(), pImage->GetColumns());
            bCopied = FALSE;
            continue;
        }
        m_arrRows.push_back({j, pImage->m_mxData[iLine]});
    }
    // Row by row: each row is written straight through with a fixed stride over the samples,
    // which the compiler keeps in registers, instead of looking up every row at every point.
    for (const LineRow_t& row : m_arrRows)
    {
        const short* psColumn = psSamples + row.iColumn;
        short* psRow = row.psRow;
        for (int i = 0; i < iPoints; ++i)
            psRow[i] = psColumn[static_cast<std::size_t>(i) * iChannels];
    }
    return bCopied;
}

BOOL CThreadDSP::AfterLine(BOOL bLineDone, BOOL bStillScanning)
{
    const CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
    SendChangedBiasAndSetPoint();
    bool bFrameEnd = false;
    if (bLineDone && iPoints > 0)
    {
        int iDirection = m_iUpdateLineSentido;
        const CScanOptions* pOptions = GetScanOptions();
        const int iYScanMode = pOptions ? pOptions->m_iYScanMode.load() : DEFAULT_Y_SCAN_MODE;
        const int iLine = NextScanLine(GetCurrentLine(), &iDirection, iPoints, iYScanMode, &bFrameEnd);
        if (iLine != GetCurrentLine() + m_iUpdateLineSentido)
            m_ulFrameStart = GetTickCount64();
        m_iUpdateLineSentido = iDirection;
        SetUpdateLineFromIndex(iLine);
        PostToDspWindow(DSP_WINDOW_ZOOM_PREVIEW, WM_THREAD_UPDATE, 0, 0);
    }
    // The board asks for a change of its Z offset; the offset itself is not known yet without the
    // piezo's Z centre and calibration, so only the request is answered.
    if (CDPRam* pDPRam = GetDPRam(); pDPRam && pDPRam->GetDPRamParameter(DSP_PARAMETER_Z_OFFSET_REQUEST) != 0)
        pDPRam->SetDPRamParameter(0, DSP_PARAMETER_Z_OFFSET_REQUEST, TRUE);
    TellNonLinearCorrection();
    CompletePendingLoopSwitchOffs();
    WriteScanParameters();
    if (CFeedback* pFeedback = GetFeedback(); pFeedback && bLineDone)
        pFeedback->PISearchStep();
    if (bFrameEnd)
    {
        OnFrameFinished(false);
        SaveAtFrameEnd();
    }
    m_iPreviousLineClock = m_iCurrentLineClock.load();
    m_iCurrentLineClock = GetProcessClock();
    // On every board, the simulated one too: word 0 tells the rest of the program that a scan runs.
    BOOL bResult = WaitForEcho(DO_CHANGE_OFFSET, false);
    if (bStillScanning && !WaitForEcho(DO_SCANXY, true))
        bResult = FALSE;
    return bResult;
}

void CThreadDSP::SendChangedBiasAndSetPoint()
{
    CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    if (!pTopo || !pMicro)
        return;
    if (!pTopo->m_bBiasSent.exchange(true))
    {
        bool bForce = false;
        ReadActiveHead(
            [&bForce](const CHeadSettings& head)
            { bForce = head.IsAFM() || head.IsMFM() || head.IsSNOM() || head.IsInterferometer(); });
        pMicro->ChangeBias(pTopo->m_lfBias, FALSE, bForce ? 5 : 10, FALSE);
    }
    if (!pTopo->m_bSetPointSent.exchange(true))
        pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
}

void CThreadDSP::TellNonLinearCorrection()
{
    CScanOptions* pOptions = GetScanOptions();
    CMicro* pMicro = GetMicro();
    if (!pOptions || !pMicro || !pOptions->m_bNonLinearCorrectionChanged.exchange(false))
        return;
    pMicro->DoDSPAction(DO_PAUSE_DSP);
    pMicro->DoDSPAction(pOptions->m_bNonLinearCorrection ? DO_START_NON_LINEAR_CORRECTION
                                                         : DO_FINISH_NON_LINEAR_CORRECTION);
}

int CThreadDSP::NextScanLine(int iLine, int* piDirection, int iPoints, int iYScanMode, bool* pbFrameEnd)
{
    int iNext = iLine + *piDirection;
    *pbFrameEnd = false;
    if (iNext > iPoints - 1)
    {
        // Only down starts again at the bottom; the other modes turn at the top.
        if (iYScanMode == Y_SCAN_ONLY_DOWN)
            iNext = 0;
        else
        {
            *piDirection = -*piDirection;
            iNext = iPoints - 1;
        }
        *pbFrameEnd = iYScanMode != Y_SCAN_ONLY_UP;
    }
    else if (iNext < 0)
    {
        if (iYScanMode == Y_SCAN_ONLY_UP)
            iNext = iPoints - 1;
        else
        {
            *piDirection = -*piDirection;
            iNext = 0;
        }
        *pbFrameEnd = iYScanMode != Y_SCAN_ONLY_DOWN;
    }
    return iNext;
}

void CThreadDSP::OnFrameFinished(bool bFastFrame)
{
    LogMessage("[CThreadDSP::OnFrameFinished] Frame %d finished", ++m_iFramesFinished);
    if (CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
        pDrift && (pDrift->m_bDiscrete || pDrift->m_bContinuousXY || pDrift->m_bContinuousZ))
        if (const CMicro* pMicro = GetMicro())
            pDrift->ProcessFrame(pMicro->m_iXOffsetDSP, pMicro->m_iYOffsetDSP,
                                 GetDsp() ? GetDsp()->m_iZOffsetDAC.load() : 0);
    NotifyRemoteImageFinished();
    if (const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
        pSettings && pSettings->m_bAutoScaleAfterEveryImage)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_AUTO_SCALE_VIEWERS, bFastFrame ? 1 : 0, 0);
    if (CDADoc* pDoc = GetDADoc())
        pDoc->UpdatePositionBackgroundImage();
    if (const HWND hPicture = GetPositionXYPictureWindow())
        ::PostMessage(hPicture, WM_THREAD_UPDATE, 1, 0);
    PostMovieFrameAcquired();
}

void CThreadDSP::PostMovieFrameAcquired()
{
    CMovieAcquisitionData* pMovie = GetMovieAcquisitionData();
    if (!pMovie || pMovie->GetState() != MOVIE_STATE_RUNNING)
        return;
    if (!pMovie->ClaimFramePost())
    {
        LogMessage("[CThreadDSP::PostMovieFrameAcquired] Frame %d is not stored: the movie still stores the "
                   "one before",
                   m_iFramesFinished.load());
        return;
    }
    const CMicro* pMicro = GetMicro();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    const double lfX = pMicro && pOffsets ? pMicro->XOffsetNanometersToDAC(pOffsets->GetXOffset()) : 0.0;
    const double lfY = pMicro && pOffsets ? pMicro->YOffsetNanometersToDAC(pOffsets->GetYOffset()) : 0.0;
    // A dialog already gone takes nothing: the post fails without a window.
    if (!PostToDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG, WM_MOVIE_FRAME_ACQUIRED,
                         static_cast<WPARAM>(static_cast<LPARAM>(RoundToNearestInt(lfX))),
                         static_cast<LPARAM>(RoundToNearestInt(lfY))))
        pMovie->ReleaseFramePost();
}

void CThreadDSP::SaveAtFrameEnd(CFastAcqModeImageInfo* pInfo)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro || !pMicro->m_bSaveImageToDisk)
        return;
    const bool bWizard = IsWizardAcquisition();
    bool bSaved = false;
    CString strFailure;
    if (CDADoc* pDoc = GetDADoc(); pDoc && !bWizard)
        bSaved = pDoc->SaveAcquiredChannels(true, pInfo, &strFailure);
    // A failed write keeps saving armed, so that the next frame is saved in its place.
    if (!strFailure.IsEmpty())
    {
        LogMessage("[CThreadDSP::SaveAtFrameEnd] %s", strFailure.GetString());
        PostMessageBoxToAcquisitionFrame(strFailure, MB_ICONHAND | MB_OK);
        return;
    }
    // The wizard saves the image itself, from the window thread: its one image may ask for a name.
    if (bWizard)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_COMMAND, ID_WIZARD_SAVE_SCANNED_IMAGE, 0);
    const CSavingOptions* pOptions = GetSavingOptions();
    const int iType = pOptions ? pOptions->m_iSavingType.load() : SAVING_TYPE_ONE;
    if (iType != SAVING_TYPE_CONTINUOUS)
        pMicro->SetSaveImageToDisk(FALSE);
    if (iType == SAVING_TYPE_ONE_AND_SECURE && bSaved)
        PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SECURE_AFTER_SAVE, 1, 0);
}

void CThreadDSP::SetUpdateLineFromIndex(int iIndex)
{
    const CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
    double lfLine = iPoints > 1 ? static_cast<double>(iIndex) / (iPoints - 1) : 0.0;
    if (lfLine > 1.0 + LINE_POSITION_MARGIN || lfLine < -LINE_POSITION_MARGIN)
    {
        PostMessageBoxToAcquisitionFrame("Problems with the continuous scan\nSome data can be wrong.", 0);
        lfLine = 0.5;
    }
    m_lfUpdateLine = lfLine;
}

int CThreadDSP::GetCurrentLine() const
{
    const CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
    return RoundToNearestInt((iPoints - 1) * m_lfUpdateLine);
}

void CThreadDSP::ReverseDirection()
{
    m_iUpdateLineSentido = -m_iUpdateLineSentido;
}
