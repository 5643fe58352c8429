#include "shell/RemotelyControlledUI.h"

#include "shell/RemoteControlAccessors.h"

CRemoteControlResponse* CRemotelyControlledUI::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    return NewInternalErrorResponse(pCommand);
}

void CRemotelyControlledUI::ExecutePendingRemoteCommand()
{
    CRemoteControlCommandInfo* pCommand = GetPendingRemoteCommand();
    if (!pCommand)
        return;
    if (CRemoteControlResponse* pResponse = OnRemoteCommand(pCommand))
        SubmitRemoteResponse(pResponse);
}
