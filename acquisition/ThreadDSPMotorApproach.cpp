#include <algorithm>
#include <climits>
#include <cmath>

#include "acquisition/ApproachDialogInterface.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspInertialWords.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD APPROACH_POLL_MS = 1;
// Below this Z (DAC units) the Z piezo is no longer fully extended: the tip touches.
constexpr int APPROACH_CONTACT_Z = 30000;
// Settle times from this long are waited in slices, with the panels updated after each.
constexpr int SETTLE_SLICED_FROM_MS = 300;
constexpr int SETTLE_SLICE_MS = 50;
// The bound of the waits on DPRAM word 2: the withdrawal between bursts and a burst of steps.
constexpr DWORD APPROACH_WORD2_BOUND_MS = 30000;
constexpr DWORD STEP_TIME_MARGIN_MS = 10;
constexpr DWORD WORD2_STEPS_POLL_MS = 10;
// 1 the panel drives the board's step approach, 0 the motor object.
constexpr int PARAMETER_APPROACH_DRIVER = 279;
constexpr ULONGLONG RELAY_PERIOD_MS = 200;
// The most mailbox words taken in one round, so that a board that never stops writing still
// leaves the loop its look at the action.
constexpr int MAILBOX_WORDS_PER_ROUND = 256;
// 65536000 / (steps per second x sampling frequency): the Z withdrawal's pace parameter.
constexpr float WITHDRAWAL_PACE_NUMERATOR = 65536000.0f;
// Panel approach types whose board-driven approach streams its inputs through the mailbox.
constexpr int MONITORED_APPROACH_CODES[] = {2, 16, 17};
// Head approach types whose control unit holds a window of the approach.
constexpr int DETACHED_APPROACH_CODES[] = {19, 20};

template <std::size_t N> bool IsOneOf(int iCode, const int (&arrCodes)[N])
{
    for (const int iEntry : arrCodes)
        if (iCode == iEntry)
            return true;
    return false;
}
} // namespace

ApproachMailboxWord_t CThreadDSP::DecodeApproachMailboxWord(int iWord)
{
    const auto uWord = static_cast<unsigned int>(iWord);
    ApproachMailboxWord_t word;
    switch (uWord >> 30)
    {
    case 0:
        word.eKind = ApproachMailboxWord_t::INPUTS_1_AND_2;
        word.sInput1 = static_cast<short>((uWord >> 14) & 0xFFFFu);
        word.sInput2 = static_cast<short>((uWord & 0x7FFFu) * 2u);
        break;
    case 1:
        word.eKind = ApproachMailboxWord_t::INPUT_3;
        word.sInput3 = static_cast<short>(uWord & 0xFFFFu);
        break;
    case 2:
        word.eKind = ApproachMailboxWord_t::PLL_SWITCH;
        word.bPLLOn = (uWord & 1u) != 0;
        break;
    default:
        break;
    }
    return word;
}

void CThreadDSP::MotorApproach()
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    PlayBeep(MB_OK);
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (pInputs)
        pInputs->ReadAllValues();

    CString strHeadApproach;
    bool bMotorHead = false;
    ReadActiveHead(
        [&](const CHeadSettings& head)
        {
            strHeadApproach = head.GetApproach();
            bMotorHead = head.HasMotorApproach();
        });
    CApproachMotor* pMotor = GetMotor();
    CApproachDialogInterface* pDialog = GetApproachDialogInterface();
    CFeedback* pFeedback = GetFeedback();
    // Motor heads time their approach with the motor object, every other head with the panel.
    const bool bMotorTimed = pMotor || bMotorHead;
    BOOL bInRange = FALSE;
    if (!pDPRam || !pDsp)
        LogMessage("[CThreadDSP::MotorApproach] No approach without a board");
    else if (bMotorTimed && !pMotor)
        LogMessage("[CThreadDSP::MotorApproach] The %s head has no motor object to time its approach",
                   strHeadApproach.GetString());
    else if (pDialog && pDialog->GetPositioner() == "Attocube")
    {
        const int iSettleMs = pMotor ? pMotor->GetWaitTimeInApproach() : pDialog->GetSettleTime();
        bInRange =
            SteppingApproach(*pDPRam, *pDsp, *pDialog, pFeedback, iSettleMs, strHeadApproach == "Attocube");
    }
    else if (!pMotor && !pDialog)
        LogMessage("[CThreadDSP::MotorApproach] No approach panel to drive the approach");
    else
    {
        const bool bMonitor =
            bMotorTimed || IsOneOf(pDialog->GetApproachTypeCode(), MONITORED_APPROACH_CODES);
        bInRange =
            ContinuousApproach(*pDPRam, *pDsp, pMotor ? nullptr : pDialog, pMotor, pFeedback, bMonitor);
    }

    if (IsOneOf(GetApproachTypeCode(strHeadApproach), DETACHED_APPROACH_CODES))
        if (CElectronics* pElectronics = GetElectronics())
            pElectronics->DetachWindow();
    // A controller that changed the action stopped the approach: the tip is not in range then.
    if (bInRange && IsRunning(THREAD_DO_APPROACH_DCMOTOR))
    {
        const auto wText = reinterpret_cast<WPARAM>(CApproachMotor::IN_RANGE_TEXT);
        if (pMotor)
            pMotor->PostApproachMessage(WM_FULL_AUTO_APPROACH_IN_RANGE, 1, 0, WM_APPROACH_NOTIFY, wText, 0);
        else
            PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_NOTIFY, wText, 0);
    }
}

BOOL CThreadDSP::SteppingApproach(CDPRam& dpram, CDsp& dsp, CApproachDialogInterface& dialog,
                                  CFeedback* pFeedback, int iSettleMs, bool bAttocubeHead)
{
    const float fRate =
        static_cast<float>(dialog.GetApproachSpeed()) * static_cast<float>(dsp.GetSamplingFrequency());
    if (!(fRate > 0.0f) || !std::isfinite(fRate))
    {
        LogMessage("[CThreadDSP::MotorApproach] No withdrawal at %g steps/s and %g Hz",
                   dialog.GetApproachSpeed(), dsp.GetSamplingFrequency());
        return FALSE;
    }
    const float fPace = std::ceil(WITHDRAWAL_PACE_NUMERATOR / fRate);
    // A very slow withdrawal saturates the board's parameter instead of wrapping it.
    const int iPace = fPace < static_cast<float>(INT_MAX) ? static_cast<int>(fPace) : INT_MAX;
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    bool bContact = false;
    while (!bContact && IsRunning(THREAD_DO_APPROACH_DCMOTOR))
    {
        if (pInputs)
            pInputs->ReadAllValues();
        dpram.SetActionAndWait(DO_NOTHING, 5);
        // The withdrawal's end is word 2 turning non-zero: it starts from 0.
        dpram.SetDPRamWord2(0);
        dpram.SetDPRamParameter(iPace, 0);
        dpram.SetActionAndWait(DO_ZWITHDRAW_APPROACH, 5);
        if (!WaitForApproachWord2(dpram, 0, false, APPROACH_POLL_MS, "the withdrawal"))
            break;
        PostToCurvePanels();

        if (!dialog.SendAxisCommand("setm", "stp") || !dialog.MakeSteps())
        {
            LogMessage("[CThreadDSP::MotorApproach] The positioner made no steps: the approach ends");
            dialog.SendAxisCommand("setm", "gnd");
            break;
        }
        BOOL bStepped = TRUE;
        if (bAttocubeHead)
            WaitForActionChange(THREAD_DO_APPROACH_DCMOTOR,
                                static_cast<DWORD>(std::max(dialog.GetApproachStepTime(), 0)) +
                                    STEP_TIME_MARGIN_MS);
        else
            bStepped =
                WaitForApproachWord2(dpram, DSP_INERTIAL_STEPS_DONE, true, WORD2_STEPS_POLL_MS, "the steps");
        dialog.SendAxisCommand("setm", "gnd");
        if (!bStepped)
            break;

        if (pFeedback)
            SendFeedbackParameters(*pFeedback, dialog.GetApproachP(), dialog.GetApproachI());
        dpram.SetActionAndWait(DO_CONTROL_FEEDBACK, 5);
        const bool bSliced = iSettleMs >= SETTLE_SLICED_FROM_MS;
        const int iSlices = bSliced ? iSettleMs / SETTLE_SLICE_MS : 1;
        const DWORD dwSlice = static_cast<DWORD>(bSliced ? SETTLE_SLICE_MS : std::max(iSettleMs, 0));
        for (int i = 0; i < iSlices && IsRunning(THREAD_DO_APPROACH_DCMOTOR); ++i)
        {
            WaitForActionChange(THREAD_DO_APPROACH_DCMOTOR, dwSlice);
            PostToCurvePanels();
        }
        bContact = GetCurrentZ() < APPROACH_CONTACT_Z;
    }
    if (pFeedback)
        SendFeedbackParameters(*pFeedback, pFeedback->m_lfP, pFeedback->m_lfI);
    return bContact ? TRUE : FALSE;
}

BOOL CThreadDSP::ContinuousApproach(CDPRam& dpram, CDsp& dsp, CApproachDialogInterface* pDialog,
                                    CApproachMotor* pMotor, CFeedback* pFeedback, bool bMonitor)
{
    CCommonLockIn* pLockIn = GetLockIn(0);
    CPLL* pPLL = pLockIn ? pLockIn->GetPLL() : nullptr;
    const bool bPLLOnAtStart = pPLL && pPLL->IsActive();
    CApproachDialogInterface* pPanel = GetApproachDialogInterface();
    ULONGLONG ulLastRelay = 0;
    BOOL bEnded = FALSE;
    auto monitor = [&]
    {
        if (bMonitor)
            MonitorApproachMailbox(dsp, pPanel, &ulLastRelay);
    };
    if (pMotor)
        // The motor object sends its own gains and parameters and approaches until the board's
        // echo or the action's change.
        bEnded = pMotor->StepAutoApproachLoop(monitor);
    else if (pDialog)
    {
        if (pFeedback)
            SendFeedbackParameters(*pFeedback, pDialog->GetApproachP(), pDialog->GetApproachI());
        pDialog->StartStepApproach();
        dpram.SetDPRamParameter(1, PARAMETER_APPROACH_DRIVER);
        dpram.SetAction(DO_STEP_AUTO_APPROACH);
        // The board echoes the step approach once it has ended it.
        const ULONGLONG ulStart = GetTickCount64();
        while (IsRunning(THREAD_DO_APPROACH_DCMOTOR) && dpram.GetDPRamActionAck() != DO_STEP_AUTO_APPROACH)
        {
            if (GetTickCount64() - ulStart >= CApproachMotor::CONTINUOUS_MOTION_BOUND_MS)
            {
                LogMessage("[CThreadDSP::MotorApproach] The step approach ran %u min: stopped",
                           static_cast<unsigned>(CApproachMotor::CONTINUOUS_MOTION_BOUND_MS / 60000));
                PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_LIMITS_EXCEEDED, 0, 0);
                break;
            }
            monitor();
            WaitForActionChange(THREAD_DO_APPROACH_DCMOTOR, APPROACH_POLL_MS);
        }
        bEnded = dpram.GetDPRamActionAck() == DO_STEP_AUTO_APPROACH;
    }
    if (bPLLOnAtStart && !pPLL->IsActive())
        pPLL->SetActive(true);
    dpram.SetActionAndWait(DO_NOTHING, 5);
    if (pFeedback)
        SendFeedbackParameters(*pFeedback, pFeedback->m_lfP, pFeedback->m_lfI);
    dpram.SetActionAndWait(DO_CONTROL_FEEDBACK, 5);
    return bEnded;
}

BOOL CThreadDSP::WaitForApproachWord2(CDPRam& dpram, int iValue, bool bEqual, DWORD dwPollMs,
                                      const char* pszWhat)
{
    const ULONGLONG ulStart = GetTickCount64();
    while ((dpram.GetDPRamWord2() == iValue) != bEqual)
    {
        if (!IsRunning(THREAD_DO_APPROACH_DCMOTOR))
            return FALSE;
        if (GetTickCount64() - ulStart >= APPROACH_WORD2_BOUND_MS)
        {
            LogMessage("[CThreadDSP::MotorApproach] The board did not end %s within %u ms: the approach ends",
                       pszWhat, static_cast<unsigned>(APPROACH_WORD2_BOUND_MS));
            return FALSE;
        }
        WaitForActionChange(THREAD_DO_APPROACH_DCMOTOR, dwPollMs);
    }
    return TRUE;
}

void CThreadDSP::MonitorApproachMailbox(CDsp& dsp, CApproachDialogInterface* pDialog, ULONGLONG* pulLastRelay)
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    int iWord = 0;
    for (int i = 0; i < MAILBOX_WORDS_PER_ROUND && dsp.PollMailbox(&iWord) > 0; ++i)
    {
        const ApproachMailboxWord_t word = DecodeApproachMailboxWord(iWord);
        switch (word.eKind)
        {
        case ApproachMailboxWord_t::INPUTS_1_AND_2:
            if (pInputs)
            {
                pInputs->SetLastValue(1, word.sInput1);
                pInputs->SetLastValue(2, word.sInput2);
            }
            break;
        case ApproachMailboxWord_t::INPUT_3:
            if (pInputs)
                pInputs->SetLastValue(3, word.sInput3);
            break;
        case ApproachMailboxWord_t::PLL_SWITCH:
            if (CCommonLockIn* pLockIn = GetLockIn(0))
                if (CPLL* pPLL = pLockIn->GetPLL())
                    pPLL->SetActive(word.bPLLOn);
            dsp.WriteMailbox(0);
            break;
        case ApproachMailboxWord_t::UNKNOWN:
            LogMessage("[CThreadDSP::MotorApproach] Mailbox word 0x%08X ignored",
                       static_cast<unsigned>(iWord));
            break;
        }
    }
    const ULONGLONG ulNow = GetTickCount64();
    if (pDialog && pDialog->ShowsValues() && (*pulLastRelay == 0 || ulNow - *pulLastRelay >= RELAY_PERIOD_MS))
    {
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_PHOTODIODE_TUNE, 1);
        *pulLastRelay = ulNow;
    }
}
