#pragma once

#include <functional>
#include <memory>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Shell open between instances of the program run by one user, in place of DDE: the first
// instance listens on a local socket in the user's private folder; a later start hands its
// command there and ends. Only a peer of the same user is served, and only commands of the DDE
// execute shape ("[open(\"path\")]" or "Open(path)"), printable and at most
// SHELL_OPEN_MAX_COMMAND_LENGTH bytes long. Commands are Windows-1252 texts on both sides.
inline constexpr int SHELL_OPEN_MAX_COMMAND_LENGTH = 4096;
// The listening instance may be starting or busy with another command.
inline constexpr DWORD SHELL_OPEN_CONNECT_TIMEOUT_MS = 5000;
// Reading or writing one command or its answer; a local peer does it at once.
inline constexpr DWORD SHELL_OPEN_IO_TIMEOUT_MS = 5000;

inline constexpr int SHELL_OPEN_LISTENING = 0;
// Another instance of the user listens: hand the command to it with SendCommand.
inline constexpr int SHELL_OPEN_OTHER_INSTANCE = 1;
// No endpoint could be made (the log says why); the program runs on its own.
inline constexpr int SHELL_OPEN_UNAVAILABLE = -1;

// Called on the GUI thread with each command received.
using ShellOpenCallback = std::function<void(const CString& strCommand)>;

class CShellOpenEndpoint
{
public:
    // The folder must be the user's own private folder (mode 0700); the socket and its lock file
    // take the name given.
    explicit CShellOpenEndpoint(const CString& strFolder, const CString& strName = "shell-open");
    ~CShellOpenEndpoint();
    CShellOpenEndpoint(const CShellOpenEndpoint&) = delete;
    CShellOpenEndpoint& operator=(const CShellOpenEndpoint&) = delete;

    // Listen, Close and the destructor are called on the GUI thread. A socket file left by an
    // instance that ended without removing it is replaced.
    int Listen(ShellOpenCallback callback);
    // Stops listening; commands received but not yet delivered are dropped.
    void Close();
    BOOL IsListening() const;

    // TRUE once the listening instance has accepted the command; FALSE when none listens (an
    // instance that was told of another one may then listen itself), when it refuses the command
    // or when a bound runs out. Any thread.
    BOOL SendCommand(const CString& strCommand) const;

    CString GetSocketPath() const;

    struct State;

private:
    CString m_strFolder;
    CString m_strName;
    std::shared_ptr<State> m_pState;
};

// The user's private folder that every instance finds again (CreatePrivateStableFolder); empty
// when there is none.
CString GetShellOpenFolder();

// The command the shell gives to open a file: [open("path")].
CString MakeShellOpenCommand(const CString& strPath);
// TRUE and the path for a command of that form.
BOOL ParseShellOpenCommand(const CString& strCommand, CString* pPath);
// The shape and length checks that every command passes before it is sent or delivered.
BOOL IsValidShellCommand(const CString& strCommand);
