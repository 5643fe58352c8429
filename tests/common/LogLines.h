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

inline bool LogContains(const char* text)
{
    for (const CString& line : LogLines())
        if (line.Find(text) >= 0)
            return true;
    return false;
}
