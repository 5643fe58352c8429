#include "modes/calibration/IVGainBarSteps.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Micro.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/WaitCursor.h"

namespace
{
constexpr int ACTION_RETRY_MS = 5;
constexpr int PARAMETER_IV_CHANNEL = 0;
} // namespace

CString GetActivePreamplifier()
{
    CString strPreamplifier = PREAMPLIFIER_FIXED;
    ReadActiveHead([&strPreamplifier](const CHeadSettings& head)
                   { strPreamplifier = head.GetPreamplifier(); });
    return strPreamplifier;
}

CString GetIVChannelName()
{
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    const int iInput = pSettings ? pSettings->GetConverterInputChannel() : -1;
    if (iInput < 0)
        return CString();
    if (const CChannelsManagerInput* pInputs = GetChannelsManagerInput())
        for (int i = 0; i < pInputs->GetChannelCount(); ++i)
            if (const CChannelInput* pChannel = pInputs->GetInputChannel(i);
                pChannel && pChannel->GetPrimaryNumber() == iInput)
                return pChannel->GetName();
    CString strName;
    strName.Format("Channel %d", iInput);
    return strName;
}

void WithDspThreadIdle(const std::function<void()>& exchange)
{
    CMicro* pMicro = GetMicro();
    const bool bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
    exchange();
    if (bStopped)
        pMicro->RestartThread();
}

void BroadcastInputGainsChanged()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(WM_INPUT_GAIN_CHANGED, 0, 0, true);
}

void FitIVOffset(int iHighestIndex, const std::function<void(int)>& setGain)
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings)
        return;
    CWaitCursor wait;
    WithDspThreadIdle(
        [&]
        {
            const int iPrevious = pSettings->GetGainIndex();
            const bool bSwitched = iPrevious != iHighestIndex;
            if (bSwitched)
                setGain(iHighestIndex);
            if (CDPRam* pDPRam = GetDPRam())
            {
                pDPRam->SetDPRamParameter(pSettings->GetConverterInputChannel(), PARAMETER_IV_CHANNEL);
                pDPRam->SetActionAndWait(DO_FIT_OFFSET_VARIABLE_GAIN_IV, ACTION_RETRY_MS);
                pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
            }
            if (bSwitched)
                setGain(iPrevious);
        });
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->OnSend();
}
