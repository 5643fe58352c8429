#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

class CRemoteControlCommandInfo;
class CRemoteControlResponse;
class CWnd;

// Posted by the remote-control commands server to the window that is to execute its pending
// command; both parameters 0. The window calls ExecutePendingRemoteCommand and returns 0.
inline constexpr UINT WM_REMOTE_EXECUTE_COMMAND = WM_APP + 0xE0;

// The part of a window (a dialog bar, a main frame) that executes remote-control commands. The
// windows that handle commands of their own override OnRemoteCommand. GUI thread only.
class CRemotelyControlledUI
{
public:
    explicit CRemotelyControlledUI(CWnd* pWnd) : m_pWnd(pWnd) {}
    CRemotelyControlledUI(const CRemotelyControlledUI&) = delete;
    CRemotelyControlledUI& operator=(const CRemotelyControlledUI&) = delete;
    virtual ~CRemotelyControlledUI() = default;

    // Executes the command, which stays the server's, and returns a new answer to send now, or
    // null when the answer is submitted later. The base knows no command: status 3
    // "Internal error." with the command's tag.
    virtual CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand);
    // Executes the commands server's pending command and submits the answer; nothing without a
    // server or a pending command. A null answer leaves the command pending.
    void ExecutePendingRemoteCommand();

protected:
    CWnd* m_pWnd;
};
