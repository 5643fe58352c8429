#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Plain text logs of the test tools (the mailbox test of the acquisition frame), one file per name
// in the user's private temporary folder. The first line written to a name in a run starts its
// file afresh; later lines of the run are appended. Any thread may write: the named mutex
// "Tools Log" serialises the writers of every instance of the program.

inline constexpr char TOOLS_LOG_MUTEX_NAME[] = "Tools Log";
// A writer gives up, with a log line, when another one holds the log this long.
inline constexpr DWORD TOOLS_LOG_WAIT_MS = 30000;

// Appends "text\r\n", or with bWithSeconds "text: N s\r\n" where N counts the whole seconds since
// the run's first tools-log line. A name holding "/" or ".." is refused with a log line; any other
// failure ends the call silently.
void WriteToolsLog(const CString& fileName, const CString& text, bool bWithSeconds);
// The application's constructor makes the log's mutex object and its destructor deletes it;
// before and after, writers of this process still take turns, and other instances are not waited
// for.
void CreateToolsLogMutex();
void DeleteToolsLogMutex();
