#include "shell/RemotelyControlledUI.h"

#include <new>

#include "foundation/Logger.h"
#include "shell/RemoteControlAccessors.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"

CRemoteControlResponse* CRemotelyControlledUI::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    CRemoteControlResponse* pResponse = new (std::nothrow) CRemoteControlResponse(
        pCommand ? pCommand->GetTag() : CString(), REMOTE_RESPONSE_INTERNAL_ERROR, CString());
    if (!pResponse)
        LogMessage("[CRemotelyControlledUI::OnRemoteCommand] Out of memory for the answer");
    return pResponse;
}

void CRemotelyControlledUI::ExecutePendingRemoteCommand()
{
    CRemoteControlCommandInfo* pCommand = GetPendingRemoteCommand();
    if (!pCommand)
        return;
    const std::uint64_t uSerial = pCommand->GetSerial();
    if (CRemoteControlResponse* pResponse = OnRemoteCommand(pCommand))
        SubmitRemoteResponse(uSerial, pResponse);
}
