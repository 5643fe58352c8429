#pragma once

#include "platform/win/String.h"

// Writes one line to the program's log; printf-style, formatted in the C locale. Every floor
// calls it; the lines go to the sink installed last and are dropped while none is.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the log's lines go: installed by the program's logger when it starts, removed (null)
// before it ends. Any thread may log meanwhile.
using LogSink_t = void (*)(const CString& line);
void SetLogSink(LogSink_t pSink);
