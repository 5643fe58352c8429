#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win/CriticalSection.h"
#include "platform/win/EventObject.h"
#include "remote/RemoteCommunicationThread.h"

class CRemoteControlCommandInfo;
class CRemoteControlResponse;
class CRemoteInstructionPrototype;

// The most bytes of one command line that may wait for its "$": more drops the line and the
// client (a peer that never ends its line).
inline constexpr int REMOTE_MAX_LINE_BYTES = 1 << 20;
// The most command lines that wait to run; beyond them the server reads no more until they have
// run, so that a fast client waits in its socket and nothing is lost.
inline constexpr int REMOTE_MAX_WAITING_LINES = 256;
// How long the user's cancel waits for a wait command to see it.
inline constexpr DWORD REMOTE_CANCEL_WAIT_MS = 1000;

// The commands server: it cuts the client's bytes into command lines at each "$", queues them and
// runs them one at a time. A command runs here when it is built in; any other is handed to the
// acquisition frame, which finds its window on the GUI thread. From then until it is answered the
// command is pending and no other starts. Answers go out on the notifications server.
class CRemoteControlThreadCommands : public CRemoteCommunicationThread
{
public:
    CRemoteControlThreadCommands();
    // Deletes a command still pending.
    ~CRemoteControlThreadCommands() override;

    void Communicate() override;
    // Also ends a wait command at once.
    void AskToEnd() override;
    // The settings' "Commands Port"; 0 without settings.
    int GetPort() override;

    bool HasPendingCommand() const { return m_bHasPendingCommand.load(); }
    CRemoteControlCommandInfo* GetPendingCommand() const;
    // Takes the command over; one still pending is deleted.
    void SetPendingCommand(CRemoteControlCommandInfo* pCommand);
    // The pending command is answered: the response (null for none) is sent, then the command and
    // the response are deleted.
    void SubmitResponse(CRemoteControlResponse* pResponse);
    // The same for the command of the serial only: an answer to a command that is no longer
    // pending is dropped with a log line, the pending one untouched; FALSE then. Any thread.
    BOOL SubmitResponse(std::uint64_t uCommandSerial, CRemoteControlResponse* pResponse);
    // Any thread: the pending command answered with the status and payload when pfnAccepts takes
    // its id, read and answered under the lock that guards it so no other thread frees it
    // meanwhile; FALSE when none is pending or it is another command.
    BOOL AnswerPendingCommand(bool (*pfnAccepts)(int iCommandId), int iStatus, const CString& strPayload);

    // Cleared by the DSP thread when an image is finished, which ends a wait_image.
    void SetWaitingForImage(bool bWaiting);
    bool IsWaitingForImage() const { return m_bWaitingForImage.load(); }
    bool IsCancelRequested() const { return m_bCancelRequested.load(); }
    // GUI thread: a running wait or wait_image stops and is answered as usual, awaited for at most
    // REMOTE_CANCEL_WAIT_MS; any other pending command is left to its window, without waiting.
    void CancelCurrentCommand();
    bool IsCancellableCommandRunning() const;

    // The client's bytes cut into queued lines while fewer than REMOTE_MAX_WAITING_LINES wait.
    void ReadCommands();
    // The remote-control settings bar is told the line that runs now, or with null that it has run.
    void PostCurrentCommand(const CString* pstrLine);
    // Parses the tag and the name and runs the command of the table; a line is dropped without
    // an answer while the acquisition frame has no table.
    void ExecuteCommandLine(const CString& strLine);
    void ExecuteCommand(const CRemoteInstructionPrototype* pPrototype, const CString& strName,
                        const CString& strLine, const CString& strTag);
    // "\r\n" and the name of every command of the table but the state dump, in table order.
    CString GetCommandList() const;
    // "\r\n" and the help of the command of the (lower-case) name; empty for another name.
    CString GetCommandHelp(const CString& strName) const;

protected:
    short GetClientEvents() override;
    // The unfinished text of a client is never the start of the next client's line.
    void OnClientClosed() override { m_strReceived.clear(); }

private:
    // Appends received bytes and queues every line they end; FALSE when the unfinished text has
    // grown beyond REMOTE_MAX_LINE_BYTES (it is dropped).
    bool AppendReceived(const char* pBytes, int iCount);
    // A built-in command run here: its status code, and the payload of its answer.
    int RunBuiltInCommand(const CRemoteControlCommandInfo& command, CString* pstrPayload);
    int RunWait(const CString& strArgument);
    int RunWaitImage();
    int RunSetSavingName(CString strName);
    int RunSetSavingType(CString strType);
    // Whether a wait is to stop now: cancelled or the server stopping.
    bool IsWaitInterrupted() const { return m_bCancelRequested || m_bStopThread; }

    std::string m_strReceived;
    mutable CRITICAL_SECTION m_csPending;
    CRemoteControlCommandInfo* m_pPendingCommand = nullptr;
    std::atomic<bool> m_bHasPendingCommand{false};
    std::atomic<int> m_iPendingCommandId{-1};
    std::atomic<bool> m_bWaitingForImage{false};
    std::atomic<bool> m_bCancelRequested{false};
    // Raised to end a wait early (cancel, stop, image finished) and when a command is answered.
    CEventObject m_waitChanged{TRUE, FALSE};
    CEventObject m_commandAnswered{TRUE, FALSE};
};
