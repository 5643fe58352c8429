#pragma once

#include <cstdint>

#include "platform/win/Types.h"

class CRemoteControlCommandInfo;
class CRemoteControlResponse;
class CString;

// What the shell's remotely controlled windows and the answers ask of the remote control, which
// lies on a floor above them and defines these functions (remote/RemoteControlAccessors.cpp).

// The command the commands server has waiting for a window, which the server keeps; null without
// a server or a command. GUI thread.
CRemoteControlCommandInfo* GetPendingRemoteCommand();
// Answers the command of the serial with the response, which the server takes over (a null
// response answers nothing). An answer to a command that is no longer pending is dropped with a
// log line, and so is any answer without a server. Any thread.
void SubmitRemoteResponse(std::uint64_t uCommandSerial, CRemoteControlResponse* pResponse);
// The pending command answered with the status and payload when pfnAccepts takes
// its id, all under the server's lock: FALSE without a server, a command or an accepted one. Any
// thread (the pointer of GetPendingRemoteCommand is not safe off the GUI thread).
BOOL AnswerPendingRemoteCommand(bool (*pfnAccepts)(int iCommandId), int iStatus, const CString& strPayload);
// The answer text as a "Command ACK" notice of the acquisition's notification manager; dropped
// without one. Any thread.
void NotifyRemoteCommandAck(const CString& strText);
