#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "acquisition/AcquisitionStatusText.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "platform/win/Time.h"

namespace
{
constexpr char PROGRESS_TITLE[] = "Moving offset";
constexpr int PROGRESS_STEPS = 100;
constexpr int PARAMETER_TARGET = 1;
constexpr int PARAMETER_RAMP_MODE = 3;
constexpr int FLOAT_RAMP_RATE = 4;
constexpr int PARAMETER_PERCENT = 5;
constexpr int RAMP_MODE_PROGRESS = 2;
constexpr int RAMP_MODE_NON_LINEAR = 1;
// The jumping ramp's own copies of the jumping settings, and its rate.
constexpr int PARAMETER_JUMP_SAMPLE = 21;
constexpr int PARAMETER_JUMP_OFF = 22;
constexpr int PARAMETER_CONTROL_CYCLES = 23;
constexpr int PARAMETER_NON_CONTACT_POINTS = 26;
constexpr int PARAMETER_BIAS_ALWAYS_ON = 27;
constexpr int PARAMETER_NON_CONTACT_DELAY = 29;
constexpr float JUMPING_RAMP_RATE = 10.0f;
// Offset units the jumping ramp moves between two counts.
constexpr int JUMPING_UNITS_PER_STEP = 10;
// The board's count after the last step.
constexpr int JUMPING_RAMP_DONE = -1;
constexpr int ACTION_RETRY_MS = 5;
constexpr int ACTION_RETRY_GROWING = -1;
constexpr DWORD PROGRESS_PAUSE_MS = 200;
constexpr DWORD POLL_PAUSE_MS = 10;
constexpr DWORD JUMPING_POLL_PAUSE_MS = 5;

void StoreScanOffset(int x, int y)
{
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        pOffsets->SetXOffset(CMicro::OffsetUnitsToNanometers(x, true), true);
        pOffsets->SetYOffset(CMicro::OffsetUnitsToNanometers(y, false), true);
    }
}

ULONGLONG ResponseBound()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
}

// The head's type and the scanner's name, as the frame shows them while nothing else runs.
void ShowHeadAndScanner()
{
    CString strType;
    ReadActiveHead([&strType](const CHeadSettings& head) { strType = head.GetType(); });
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    CString strText;
    strText.Format("%s - %s", strType.GetString(), pPiezo ? pPiezo->GetName().GetString() : "");
    PostAcquisitionStatusText(0, strText);
}
} // namespace

BOOL CPio::MoveOffset(int x0, int y0, int x1, int y1, double lfOffsetSpeedNm, bool bShowProgress)
{
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pMicro)
        return FALSE;
    std::unique_ptr<CProgressInterface> pProgress =
        bShowProgress ? MakeProgress(PROGRESS_TITLE, PROGRESS_STEPS) : nullptr;
    const float fRate = static_cast<float>(pMicro->XOffsetNanometersToDAC(lfOffsetSpeedNm));
    pMicro->DoDSPAction(DO_PAUSE_DSP);
    const CScanOptions* pOptions = GetScanOptions();
    const bool bNonLinear = pOptions && pOptions->m_bNonLinearCorrection;
    pDPRam->SetDPRamParameter(PackDspOffsets(x1, y1), PARAMETER_TARGET);
    pDPRam->SetDPRamParameter((bShowProgress ? RAMP_MODE_PROGRESS : 0) +
                                  (bNonLinear ? RAMP_MODE_NON_LINEAR : 0),
                              PARAMETER_RAMP_MODE);
    pDPRam->SetDPRamArrayValue(fRate, FLOAT_RAMP_RATE);
    pDPRam->SetDPRamParameter(0, PARAMETER_PERCENT);
    pDPRam->SetAction(DO_CHANGE_OFFSET);

    // The ramp's own time at the board's rate (offset units a second), twice, beyond the response
    // bound; a rate of nothing would never end, so it gets the response bound alone.
    const double lfUnits =
        std::max(std::abs(static_cast<double>(x1) - x0), std::abs(static_cast<double>(y1) - y0));
    const double lfRampMs = fRate > 0.0f && std::isfinite(fRate) ? lfUnits / fRate * 1000.0 : 0.0;
    const ULONGLONG ulBound = ResponseBound() + static_cast<ULONGLONG>(std::min(2.0 * lfRampMs, 86400000.0));
    const ULONGLONG ulStart = GetTickCount64();
    int x = x0;
    int y = y0;
    while (pDPRam->GetDPRamActionAck() != DO_CHANGE_OFFSET)
    {
        if (GetTickCount64() - ulStart > ulBound)
        {
            LogMessage("[CPio::MoveOffset] The board did not end the offset ramp in %llu ms",
                       static_cast<unsigned long long>(ulBound));
            pDPRam->SetAction(DO_NOTHING);
            StoreScanOffset(x, y);
            return FALSE;
        }
        if (bShowProgress)
        {
            const float fPercent = std::bit_cast<float>(pDPRam->GetDPRamParameter(PARAMETER_PERCENT));
            // Only a percentage the board could mean moves the offsets shown.
            if (std::isfinite(fPercent) && fPercent >= 0.0f && fPercent <= 100.0f)
            {
                x = x0 + SaturateToInt((static_cast<double>(x1) - x0) * fPercent / 100.0);
                y = y0 + SaturateToInt((static_cast<double>(y1) - y0) * fPercent / 100.0);
                StoreScanOffset(x, y);
                if (pProgress)
                    pProgress->SetPos(static_cast<int>(fPercent));
            }
            Sleep(PROGRESS_PAUSE_MS);
        }
        Sleep(POLL_PAUSE_MS);
    }
    StoreScanOffset(x1, y1);
    pProgress.reset();
    ShowHeadAndScanner();
    return TRUE;
}

BOOL CPio::MoveOffsetJumping(int x0, int y0, int x1, int y1, bool bShowProgress)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    const CMicro* pMicro = GetMicro();
    if (!pDPRam || !pDsp || !pMicro)
        return FALSE;
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_GROWING);
    if (const CJumpingSettings* pJumping = GetJumpingSettings())
    {
        pDPRam->SetDPRamParameter(pJumping->GetJumpSample(), PARAMETER_JUMP_SAMPLE);
        pDPRam->SetDPRamParameter(pJumping->GetNonContactIndex(), PARAMETER_NON_CONTACT_POINTS);
        pDPRam->SetDPRamParameter(pJumping->m_bBiasAlwaysOn ? 1 : 0, PARAMETER_BIAS_ALWAYS_ON);
        pDPRam->SetDPRamParameter(pJumping->GetNonContactDelay(), PARAMETER_NON_CONTACT_DELAY);
        pDPRam->SetDPRamParameter(pJumping->GetControlCycles(), PARAMETER_CONTROL_CYCLES);
        pDPRam->SetDPRamParameter(SaturateToInt(pMicro->ZNanometersToDAC(-pJumping->m_lfJumpOff, true, true)),
                                  PARAMETER_JUMP_OFF);
    }
    pDPRam->SetDPRamParameter(PackDspOffsets(x1, y1), PARAMETER_TARGET);
    pDPRam->SetDPRamArrayValue(JUMPING_RAMP_RATE, FLOAT_RAMP_RATE);
    pDPRam->SetActionAndWait(DO_CHANGE_OFFSET_JUMPING, ACTION_RETRY_MS);

    const int iSteps = std::max(std::abs(x0 - x1), std::abs(y0 - y1)) / JUMPING_UNITS_PER_STEP;
    std::unique_ptr<CProgressInterface> pProgress =
        bShowProgress ? MakeProgress(PROGRESS_TITLE, iSteps) : nullptr;
    pDPRam->SetAction(DO_NOTHING);
    // The board answers DO_NOTHING only once the ramp is over; meanwhile it counts the steps.
    const ULONGLONG ulBound = ResponseBound();
    ULONGLONG ulLastCount = GetTickCount64();
    int iCount = 0;
    int x = x0;
    int y = y0;
    BOOL bEnded = TRUE;
    while (pDPRam->GetDPRamActionAck() != DO_NOTHING && iCount != JUMPING_RAMP_DONE)
    {
        int iWord = 0;
        if (pDsp->PollMailbox(&iWord) > 0)
        {
            iCount = iWord;
            ulLastCount = GetTickCount64();
            if (iSteps > 0 && iCount != JUMPING_RAMP_DONE)
            {
                x = x0 + static_cast<int>(static_cast<long long>(x1 - x0) * iCount / iSteps);
                y = y0 + static_cast<int>(static_cast<long long>(y1 - y0) * iCount / iSteps);
                StoreScanOffset(x, y);
                if (pProgress)
                    pProgress->SetPos(iCount);
            }
        }
        else if (GetTickCount64() - ulLastCount > ulBound)
        {
            LogMessage("[CPio::MoveOffsetJumping] No step of the offset ramp came in %llu ms",
                       static_cast<unsigned long long>(ulBound));
            bEnded = FALSE;
            break;
        }
        Sleep(JUMPING_POLL_PAUSE_MS);
    }
    pDsp->WriteMailbox(0);
    StoreScanOffset(x, y);
    pDPRam->SetAction(DO_NOTHING);
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_GROWING);
    return bEnded;
}
