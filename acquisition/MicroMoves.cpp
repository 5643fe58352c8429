#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int FLOAT_MOVE_STEP = 68;
constexpr int FLOAT_Y_INCREMENT = 8;
constexpr int PARAMETER_JUMPING = 238;
// The jumping settings' words.
constexpr int PARAMETER_JUMP_SAMPLE = 239;
constexpr int PARAMETER_JUMP_OFF = 240;
constexpr int PARAMETER_NON_CONTACT_POINTS = 241;
constexpr int PARAMETER_BIAS_ALWAYS_ON = 242;
constexpr int PARAMETER_NON_CONTACT_DELAY = 243;
constexpr int PARAMETER_CONTROL_CYCLES = 244;
constexpr int PARAMETER_FAST_AMPLITUDE = 60;
constexpr int PARAMETER_SLOW_AMPLITUDE = 58;
constexpr int PARAMETER_LINE_LEFT_FLAG = 247;
constexpr int PARAMETER_MOVE_FLAG = 236;
constexpr int PARAMETER_PLANE_SCAN = 14;
constexpr int PARAMETER_MANIPULATION = 246;
constexpr int PARAMETER_WORD_237 = 237;
constexpr int PARAMETER_WORD_248 = 248;
// Word 248 of a move to a point.
constexpr int MOVE_TO_POINT_WORD_248 = -1;
constexpr int ACTION_RETRY_MS = 5;
// The plane scan drives Z alone while the retrace's second pass is off.
constexpr int PLANE_SCAN_WITHOUT_RETRACE = 2;
constexpr int MANIPULATION_ACTIVE = 1;
// A move at the scan's speed is never slower than this many DAC units per 5 samples.
constexpr double MINIMUM_STEP_UNITS = 131072.0;
constexpr double STEP_OF_NULL_AMPLITUDE = 10.0;

double SamplingFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

bool IsJumping()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bJumpingMode;
}
} // namespace

double CMicro::ComputeMoveStep(double lfSpeed) const
{
    const double lfFrequency = SamplingFrequency();
    if (!(lfFrequency > 0.0))
        return 0.0;
    if (lfSpeed != 0.0)
    {
        // A jumping scan advances once a point, not once a sample.
        const CJumpingSettings* pJumping = IsJumping() ? GetJumpingSettings() : nullptr;
        const double lfPointTime = pJumping ? pJumping->GetTimePerPoint() : 0.0;
        if (lfPointTime > 0.0)
            return std::fabs(XNanometersToDAC(lfSpeed * lfPointTime));
        return std::fabs(XNanometersToDAC(lfSpeed) / lfFrequency);
    }
    double lfStep = STEP_OF_NULL_AMPLITUDE;
    if (!IsFastAmplitudeNull())
    {
        const int iFast = GetFastAmplitudeDAC(true);
        if (IsJumping())
        {
            const CDsp* pDsp = GetDsp();
            const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
            // Without points the step is the minimum below.
            lfStep = iPoints > 0 ? static_cast<double>(iFast / iPoints) : 0.0;
        }
        else
        {
            const CTopo* pTopo = GetTopo();
            const double lfScanFrequency = pTopo ? pTopo->m_lfFrequency.load() : 0.0;
            // The speed that sweeps the line forward and back at the scan frequency.
            lfStep = iFast / lfFrequency * 2.0 * lfScanFrequency;
        }
    }
    return std::max(std::fabs(lfStep), MINIMUM_STEP_UNITS / (5.0 * lfFrequency));
}

BOOL CMicro::ComputeMoveXYParameters(double lfSpeed)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    if (!(SamplingFrequency() > 0.0))
    {
        LogMessage(
            "[CMicro::ComputeMoveXYParameters] The board's sampling frequency is not positive: no move");
        return FALSE;
    }
    const double lfStep = ComputeMoveStep(lfSpeed);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfRatio = pPiezo ? pPiezo->GetFastSlowRatio() : 1.0;
    const int iFast = GetFastAmplitudeDAC(true);
    const int iSlow = RoundToNearestInt(GetSlowAmplitudeDAC(true) * lfRatio);
    const float fYIncrement = GetYIncrement();
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfStep), FLOAT_MOVE_STEP);
    pDPRam->SetDPRamArrayValue(fYIncrement, FLOAT_Y_INCREMENT);
    pDPRam->SetDPRamParameter(IsJumping() ? 1 : 0, PARAMETER_JUMPING);
    const CJumpingSettings* pJumping = GetJumpingSettings();
    const struct
    {
        int iParameter;
        int iValue;
    } jumpingWords[] = {
        {PARAMETER_JUMP_SAMPLE, pJumping ? pJumping->GetJumpSample() : 0},
        {PARAMETER_JUMP_OFF,
         pJumping ? SaturateToInt(ZNanometersToDAC(-pJumping->m_lfJumpOff, true, true)) : 0},
        {PARAMETER_NON_CONTACT_POINTS, pJumping ? pJumping->GetNonContactIndex() : 0},
        {PARAMETER_BIAS_ALWAYS_ON, pJumping && pJumping->m_bBiasAlwaysOn ? 1 : 0},
        {PARAMETER_NON_CONTACT_DELAY, pJumping ? pJumping->GetNonContactDelay() : 0},
        {PARAMETER_CONTROL_CYCLES, pJumping ? pJumping->GetControlCycles() : 0},
    };
    for (const auto& word : jumpingWords)
        pDPRam->SetDPRamParameter(word.iValue, word.iParameter);
    pDPRam->SetDPRamParameter(iFast, PARAMETER_FAST_AMPLITUDE);
    pDPRam->SetDPRamParameter(iSlow, PARAMETER_SLOW_AMPLITUDE);
    pDPRam->SetDPRamParameter(0, PARAMETER_LINE_LEFT_FLAG);
    pDPRam->SetDPRamParameter(0, PARAMETER_MOVE_FLAG);
    LogMessage("[Move parameters] Step: %g; Y incre: %g; X amp: %d; Y amp: %d", lfStep,
               static_cast<double>(fYIncrement), iFast, iSlow);
    const CPlaneScan* pPlane = GetPlaneScan();
    const CScanOptions* pOptions = GetScanOptions();
    const bool bPlaneAlone = pPlane && pPlane->IsActive() && !(pOptions && pOptions->m_bRetraceMode);
    pDPRam->SetDPRamParameter(bPlaneAlone ? PLANE_SCAN_WITHOUT_RETRACE : 0, PARAMETER_PLANE_SCAN);
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    const bool bManipulating = pManipulation && pManipulation->m_bActive;
    pDPRam->SetDPRamParameter(bManipulating ? MANIPULATION_ACTIVE : 0, PARAMETER_MANIPULATION);
    if (bManipulating)
        if (CDsp* pDsp = GetDsp())
            pDsp->ClearNewData();
    return TRUE;
}

BOOL CMicro::PrepareMoveXY(double lfSpeed)
{
    return ComputeMoveXYParameters(lfSpeed);
}

BOOL CMicro::PrepareMoveXYTo(int x, int y, double lfSpeed)
{
    if (!ComputeMoveXYParameters(lfSpeed))
        return FALSE;
    CDPRam* pDPRam = GetDPRam();
    pDPRam->SetDPRamParameter(x, PARAMETER_MOVE_TARGET_X);
    pDPRam->SetDPRamParameter(y, PARAMETER_MOVE_TARGET_Y);
    return TRUE;
}

BOOL CMicro::SetMoveXYParameters(int x, int y, int iWord237, double lfSpeed, int iWord248)
{
    // Kept for the callers that report the speed a move was asked at.
    m_lfMoveXYSpeed = lfSpeed;
    if (!PrepareMoveXYTo(x, y, lfSpeed))
        return FALSE;
    CDPRam* pDPRam = GetDPRam();
    pDPRam->SetDPRamParameter(iWord237, PARAMETER_WORD_237);
    pDPRam->SetDPRamParameter(iWord248, PARAMETER_WORD_248);
    return TRUE;
}

BOOL CMicro::MoveXYToLineCenter(double lfSpeed, int iFlag236)
{
    if (IsFastAmplitudeNull() && IsSlowAmplitudeNull())
        return TRUE;
    if (!PrepareMoveXY(lfSpeed))
        return FALSE;
    GetDPRam()->SetDPRamParameter(iFlag236, PARAMETER_MOVE_FLAG);
    return DoDSPAction(DO_MOVE_XY_TO_LINE_CENTER);
}

BOOL CMicro::MoveXYToLineLeft(double lfSpeed, int iFlag247, int iFlag236)
{
    if (IsFastAmplitudeNull() && IsSlowAmplitudeNull())
        return TRUE;
    if (!PrepareMoveXY(lfSpeed))
        return FALSE;
    CDPRam* pDPRam = GetDPRam();
    pDPRam->SetDPRamParameter(iFlag247, PARAMETER_LINE_LEFT_FLAG);
    pDPRam->SetDPRamParameter(iFlag236, PARAMETER_MOVE_FLAG);
    return DoDSPAction(DO_MOVE_XY_TO_LINE_LEFT);
}

BOOL CMicro::MoveXYToColumnRow(int iColumn, int iRow, BOOL bSetUpdateLine, double lfSpeed, bool bSkipWhenNull)
{
    if (bSetUpdateLine)
        if (CThreadDSP* pThread = GetThreadDSP())
            pThread->SetUpdateLineFromIndex(iRow);
    if (bSkipWhenNull && IsFastAmplitudeNull() && IsSlowAmplitudeNull())
        return TRUE;
    if (!PrepareMoveXYTo(iColumn, iRow, lfSpeed))
        return FALSE;
    return DoDSPAction(DO_MOVE_XY_TO_COLUMN_ROW);
}

BOOL CMicro::MoveXYToImageCenter(double lfSpeed)
{
    const CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
    return MoveXYToColumnRow(iPoints / 2, iPoints / 2, FALSE, lfSpeed, true);
}

BOOL CMicro::MoveXYToPoint(const XYMove_t& move)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
    if (!SetMoveXYParameters(move.x, move.y, 0, move.lfSpeed, MOVE_TO_POINT_WORD_248))
        return FALSE;
    pDPRam->SetDPRamParameter(move.iFlag236, PARAMETER_MOVE_FLAG);
    if (move.bWait)
    {
        if (!DoDSPAction(DO_MOVE_XY))
        {
            LogMessage("[CMicro::MoveXYToPoint] The board did not take the move to (%d, %d)", move.x, move.y);
            return FALSE;
        }
    }
    else
        pDPRam->SetAction(DO_MOVE_XY);
    if (!m_bAcquisitionStopped)
        return TRUE;
    // With the scan held the tip stays where it went: the board's Z there is read, and the board
    // is left on the action it had.
    const int iAction = pDPRam->GetDPRamAction();
    ReadZFromDSP();
    if (iAction == DO_MOVE_XY)
        pDPRam->SetDPRamParameter(0, PARAMETER_MANIPULATION);
    pDPRam->SetAction(iAction);
    SetCurrentPoint(move.x, move.y);
    PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_TIP_MOVED, 0, 0);
    return TRUE;
}

std::unique_ptr<int[]> CMicro::MoveXYToDACPointAndReadChannelData(int x, int y, double lfSpeed, int iCount,
                                                                  int iWord248)
{
    LogMessage("[MoveXYToDACPointAndReadChannelData] (%i, %i, %lf, %i, %i)", x, y, lfSpeed, iCount, iWord248);
    CDPRam* pDPRam = GetDPRam();
    if (iCount <= 0 || !pDPRam)
        return nullptr;
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
    if (!SetMoveXYParameters(x, y, 0, lfSpeed, iWord248))
        return nullptr;
    pDPRam->SetAction(DO_MOVE_XY);
    auto piData = std::make_unique<int[]>(static_cast<std::size_t>(iCount));
    if (ReadDspDataBlock(piData.get(), iCount / 2, 1, nullptr))
    {
        LogMessage("[MoveXYToDACPointAndReadChannelData] Data");
        return piData;
    }
    LogMessage("[MoveXYToDACPointAndReadChannelData] No Data");
    pDPRam->SetAction(DO_NOTHING);
    return nullptr;
}
