#include "shell/RemotelyControlledUI.h"

#include <new>

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "remote/RemoteControlCommandInfo.h"
#include "remote/RemoteControlResponse.h"
#include "remote/RemoteControlThreadCommands.h"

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
    CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    if (!pServer || !pServer->HasPendingCommand())
        return;
    if (CRemoteControlResponse* pResponse = OnRemoteCommand(pServer->GetPendingCommand()))
        pServer->SubmitResponse(pResponse);
}
