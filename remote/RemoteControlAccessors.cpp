#include "shell/RemoteControlAccessors.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteNotificationManager.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"

CRemoteControlCommandInfo* GetPendingRemoteCommand()
{
    const CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    return pServer ? pServer->GetPendingCommand() : nullptr;
}

void SubmitRemoteResponse(std::uint64_t uCommandSerial, CRemoteControlResponse* pResponse)
{
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
    {
        pServer->SubmitResponse(uCommandSerial, pResponse);
        return;
    }
    LogMessage("[SubmitRemoteResponse] No commands server: the answer to command %llu is dropped",
               static_cast<unsigned long long>(uCommandSerial));
    delete pResponse;
}

BOOL AnswerPendingRemoteCommand(bool (*pfnAccepts)(int iCommandId), int iStatus, const CString& strPayload)
{
    CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    return pServer ? pServer->AnswerPendingCommand(pfnAccepts, iStatus, strPayload) : FALSE;
}

void NotifyRemoteCommandAck(const CString& strText)
{
    if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
        pManager->NotifyCommandAck(strText);
}
