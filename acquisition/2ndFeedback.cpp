#include "acquisition/2ndFeedback.h"

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DspWindowMessages.h"

namespace
{
// The output a loop drives when it is given no other.
constexpr int DEFAULT_OUTPUT_CHANNEL = 4;
} // namespace

void C2ndFeedback::SetP(double lfP)
{
    m_lfP = lfP;
    Notify(SECOND_FEEDBACK_P);
}

void C2ndFeedback::SetI(double lfI)
{
    m_lfI = lfI;
    Notify(SECOND_FEEDBACK_I);
}

void C2ndFeedback::SetSetPoint(double lfSetPoint)
{
    m_lfSetPoint = lfSetPoint;
    Notify(SECOND_FEEDBACK_SET_POINT);
}

void C2ndFeedback::SetInputChannel(CChannel* pChannel)
{
    if (!pChannel)
    {
        const CChannelsManagerInput* pManager = GetChannelsManagerInput();
        m_pInputChannel = pManager ? pManager->GetChannelByNumber(1) : nullptr;
        return;
    }
    if (pChannel == m_pInputChannel)
        return;
    m_pInputChannel = pChannel;
    Notify(SECOND_FEEDBACK_INPUT_CHANNEL);
}

void C2ndFeedback::SetOutputChannel(int iNumber)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    CChannel* pChannel = pManager ? pManager->GetChannelByNumber(iNumber) : nullptr;
    if (!pChannel)
    {
        m_pOutputChannel = pManager ? pManager->GetChannelByNumber(DEFAULT_OUTPUT_CHANNEL) : nullptr;
        return;
    }
    if (pChannel == m_pOutputChannel)
        return;
    m_pOutputChannel = pChannel;
    Notify(SECOND_FEEDBACK_OUTPUT_CHANNEL);
}

bool C2ndFeedback::Activate(bool bOn)
{
    m_bOn = bOn;
    return true;
}

void C2ndFeedback::Notify(int iParameter) const
{
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_2ND_FEEDBACK_CHANGED, static_cast<WPARAM>(iParameter),
                    m_iIndex);
}
