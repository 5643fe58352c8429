#pragma once

#include "foundation/Logger.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// The lines of the program's log so far; none without a log.
inline CArray<CString> LogLines()
{
    CArray<CString> lines;
    if (CLogger* pLogger = GetLogger())
        pLogger->CopyLines(&lines);
    return lines;
}

inline int CountLogLines(const char* text)
{
    int count = 0;
    for (const CString& line : LogLines())
        count += line.Find(text) >= 0 ? 1 : 0;
    return count;
}

inline bool LogContains(const char* text)
{
    return CountLogLines(text) > 0;
}
