#include "shell/RemoteControlAccessors.h"

#include <new>

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "remote/RemoteControlCommandInfo.h"
#include "remote/RemoteControlResponse.h"
#include "remote/RemoteControlThreadCommands.h"

CRemoteControlCommandInfo* GetPendingRemoteCommand()
{
    const CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    return pServer ? pServer->GetPendingCommand() : nullptr;
}

void SubmitRemoteResponse(CRemoteControlResponse* pResponse)
{
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
        pServer->SubmitResponse(pResponse);
    else
        delete pResponse;
}

CRemoteControlResponse* NewInternalErrorResponse(const CRemoteControlCommandInfo* pCommand)
{
    CRemoteControlResponse* pResponse = new (std::nothrow) CRemoteControlResponse(
        pCommand ? pCommand->GetTag() : CString(), REMOTE_RESPONSE_INTERNAL_ERROR, CString());
    if (!pResponse)
        LogMessage("[CRemotelyControlledUI::OnRemoteCommand] Out of memory for the answer");
    return pResponse;
}
