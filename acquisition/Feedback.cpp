#include "acquisition/Feedback.h"

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"

CString CFeedback::GetChannelName() const
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    const CChannel* pChannel = pManager ? pManager->GetChannelByNumber(m_iInputChannel) : nullptr;
    return pChannel ? pChannel->GetName() : CString();
}
