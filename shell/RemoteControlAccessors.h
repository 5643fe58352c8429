#pragma once

class CRemoteControlCommandInfo;
class CRemoteControlResponse;

// What the shell's remotely controlled windows ask of the remote-control commands server, which
// lies on a floor above them and defines these functions (remote/RemoteControlAccessors.cpp).
// GUI thread only.

// The command the server has waiting for a window, which the server keeps; null without a server
// or a command.
CRemoteControlCommandInfo* GetPendingRemoteCommand();
// Answers the pending command with the response, which the server takes over (a null response
// answers nothing); without a server the response is deleted.
void SubmitRemoteResponse(CRemoteControlResponse* pResponse);
// A new answer to the command with status 3 "Internal error." and the command's tag (an empty tag
// without a command); null, with a log line, when out of memory.
CRemoteControlResponse* NewInternalErrorResponse(const CRemoteControlCommandInfo* pCommand);
