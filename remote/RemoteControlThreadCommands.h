#pragma once

#include <atomic>

class CRemoteControlCommandInfo;
class CRemoteControlResponse;

// The commands server's hand-over of a command to the window that executes it: the command now
// pending, set on the server's thread before it posts WM_REMOTE_EXECUTE_COMMAND to the window,
// and the answer the window submits on the GUI thread. While a command is pending the server
// runs no other one.
class CRemoteControlThreadCommands
{
public:
    CRemoteControlThreadCommands() = default;
    CRemoteControlThreadCommands(const CRemoteControlThreadCommands&) = delete;
    CRemoteControlThreadCommands& operator=(const CRemoteControlThreadCommands&) = delete;
    // Deletes a command still pending.
    virtual ~CRemoteControlThreadCommands();

    bool HasPendingCommand() const { return m_pPendingCommand.load() != nullptr; }
    CRemoteControlCommandInfo* GetPendingCommand() const { return m_pPendingCommand.load(); }
    // Takes the command over; one still pending is deleted.
    void SetPendingCommand(CRemoteControlCommandInfo* pCommand);
    // The pending command is answered: it is deleted, and so is the response (null for none) once
    // it is on its way. Answers travel through the notifications server; while it does not run
    // they are dropped, as the client has nowhere to read them.
    void SubmitResponse(CRemoteControlResponse* pResponse);

protected:
    std::atomic<CRemoteControlCommandInfo*> m_pPendingCommand{nullptr};
};
