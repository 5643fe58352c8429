#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
// The input gain of the photodiode signals: the lock-in board divides them down already.
constexpr double TUNE_GAIN_WITH_LOCK_IN = 1.0;
constexpr double TUNE_GAIN_WITHOUT_LOCK_IN = 0.25;
constexpr DWORD TUNE_READING_MS = 100;
constexpr int SETTLE_ROUNDS = 100;
// The board ends its stream of readings on this answer; 0 asks for the next three.
constexpr int TUNE_NEXT_READING = 0;
constexpr int TUNE_END_READINGS = 1;
// The photodiode inputs (vertical, horizontal, optical power) of the head tuned: the first head's
// without the document's photodiode.
std::array<int, 3> PhotodiodeChannels()
{
    std::array<int, 3> arrChannels = {1, 2, 3};
    const CDADoc* pDoc = GetDADoc();
    if (pDoc && pDoc->m_pPhotodiodeData)
    {
        int arrTuned[3] = {};
        pDoc->m_pPhotodiodeData->GetChannels(arrTuned);
        std::copy(std::begin(arrTuned), std::end(arrTuned), arrChannels.begin());
    }
    return arrChannels;
}
constexpr int Z_FULLY_EXTENDED = 32767;
} // namespace

void CThreadDSP::SendFeedbackParameters(CFeedback& feedback, double lfP, double lfI)
{
    const CTopo* pTopo = GetTopo();
    feedback.SendParameters(pTopo ? pTopo->GetZGain(true) : 1.0, GetInputGain(), lfP, lfI);
}

void CThreadDSP::PostToCurvePanels()
{
    PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_Z_POSITION_CHANGED, 0, 0);
    PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_Z_POSITION_CHANGED, 0, 0);
}

void CThreadDSP::PhotodiodeTune()
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    CMicro* pMicro = GetMicro();
    if (!pDPRam || !pDsp || !pMicro)
        return;
    CElectronics* pElectronics = GetElectronics();
    const double lfGain0 = pElectronics ? pElectronics->GetInputGain(0) : 1.0;
    const double lfGain1 = pElectronics ? pElectronics->GetInputGain(1) : 1.0;
    CCommonLockIn* pLockIn = GetLockIn(0);
    const double lfTuneGain = pLockIn ? TUNE_GAIN_WITH_LOCK_IN : TUNE_GAIN_WITHOUT_LOCK_IN;

    // The tip leaves the sample unless another tool holds it withdrawn already.
    const int iZ0 = GetCurrentZ();
    if (pMicro->BeginWithdrawing())
    {
        pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
        PostWaitTextToAcquisitionFrame("WITHDRAWING, PLEASE WAIT");
        pMicro->DoDSPAction(DO_ZWITHDRAW);
        CMicro::RefreshScanBarAfterWithdrawal();
    }
    const bool bRelayOff = pLockIn && pLockIn->m_bGeneralConmutationIn;
    if (bRelayOff)
        pLockIn->SetGeneralConmutationIn(false, FALSE);
    pMicro->DoDSPAction(DO_CONTROL_OPENED_LOOP);
    if (pElectronics && (lfGain0 != lfTuneGain || lfGain1 != lfTuneGain))
    {
        pElectronics->SetInputGain(0, lfTuneGain);
        pElectronics->SetInputGain(1, lfTuneGain);
    }
    PlayBeep(MB_OK);

    const std::array<int, 3> arrChannels = PhotodiodeChannels();
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    for (std::size_t i = 0; i < arrChannels.size(); ++i)
        pDPRam->SetDPRamParameter(arrChannels[i], static_cast<int>(i));
    pDPRam->SetActionAndWait(DO_PHOTODIODE, 5);
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_HIDE_WAIT_TEXT, 0, 0);
    PostToDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, WM_ENABLE_PHOTODIODE_TUNE, 1, 0);

    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    while (IsRunning(THREAD_DO_PHOTODIODE_TUNE))
    {
        ReadPhotodiodeSignals(*pDsp, pInputs, arrChannels, TUNE_NEXT_READING);
        PostToDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, WM_PHOTODIODE_TUNE, 1, 0);
        PostToCurvePanels();
        WaitForActionChange(THREAD_DO_PHOTODIODE_TUNE, TUNE_READING_MS);
    }
    ReadPhotodiodeSignals(*pDsp, nullptr, arrChannels, TUNE_END_READINGS);
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    if (pElectronics)
    {
        pElectronics->SetInputGain(0, lfGain0);
        pElectronics->SetInputGain(1, lfGain1);
    }
    if (bRelayOff)
        pLockIn->SetGeneralConmutationIn(true, FALSE);

    // The integral controller again, from the board's error figure and the Z the tip had.
    const int iTarget = iZ0 < 1 ? Z_FULLY_EXTENDED - std::abs(iZ0) : iZ0 + Z_FULLY_EXTENDED;
    pMicro->SetIntegralController(static_cast<int>(std::lround(std::fabs(pDPRam->GetDPRamWord4()))), 1000,
                                  iTarget);
    CFeedback* pFeedback = GetFeedback();
    if (pMicro->EndWithdrawing())
    {
        pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
        for (int i = 0; i < SETTLE_ROUNDS; ++i)
        {
            Sleep(1);
            PostToCurvePanels();
        }
        if (pFeedback)
            SendFeedbackParameters(*pFeedback, pFeedback->m_lfP, pFeedback->m_lfI);
        pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
    }
    else if (pFeedback)
        SendFeedbackParameters(*pFeedback, pFeedback->m_lfP, pFeedback->m_lfI);
    PostToDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, WM_PHOTODIODE_TUNE, 2, 0);
    // The piezo-motor panel shows the signals during the tune and empties them at its end.
    if (const CHeadSettings* pHead = GetHeadSettings();
        pHead && pHead->GetApproach() == "Multiple Piezomotor")
        PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_PHOTODIODE_TUNE, 2, 0);
}

void CThreadDSP::ReadPhotodiodeSignals(CDsp& dsp, CChannelsManagerInput* pInputs,
                                       const std::array<int, 3>& arrChannels, int iAnswer)
{
    std::array<int, 3> arrValues{};
    for (int& iValue : arrValues)
        iValue = dsp.ReadMailbox();
    dsp.WriteMailbox(iAnswer);
    if (pInputs)
        for (std::size_t i = 0; i < arrValues.size(); ++i)
            pInputs->SetLastValue(arrChannels[i], static_cast<short>(arrValues[i]));
}
