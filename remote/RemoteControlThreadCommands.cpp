#include "remote/RemoteControlThreadCommands.h"

#include "remote/RemoteControlCommandInfo.h"
#include "remote/RemoteControlResponse.h"

CRemoteControlThreadCommands::~CRemoteControlThreadCommands()
{
    delete m_pPendingCommand.exchange(nullptr);
}

void CRemoteControlThreadCommands::SetPendingCommand(CRemoteControlCommandInfo* pCommand)
{
    delete m_pPendingCommand.exchange(pCommand);
}

void CRemoteControlThreadCommands::SubmitResponse(CRemoteControlResponse* pResponse)
{
    delete m_pPendingCommand.exchange(nullptr);
    delete pResponse;
}
