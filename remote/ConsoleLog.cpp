#include "remote/ConsoleLog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/Logger.h"

void ConsoleLog(int iLevel, const char* pszFormat, ...)
{
    char szText[1024];
    va_list arguments;
    va_start(arguments, pszFormat);
    vsnprintf(szText, sizeof szText, pszFormat, arguments);
    va_end(arguments);
    const int iIndent = iLevel == 1 ? 0 : iLevel == 2 ? 4 : iLevel == 3 ? 8 : iLevel == 4 ? 12 : 14;
    std::printf("%*s%s\n", iIndent, "", szText);
    std::fflush(stdout);
    LogMessage("[Nanomanipulator] %s", szText);
}
