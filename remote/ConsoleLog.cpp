#include "remote/ConsoleLog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/Logger.h"

void ConsoleLog(int iLevel, const char* pFormat, ...)
{
    static constexpr const char* INDENTS[] = {"", "    ", "        ", "            "};
    const char* pIndent = iLevel >= 1 && iLevel <= 4 ? INDENTS[iLevel - 1] : "              ";
    char text[1024];
    va_list arguments;
    va_start(arguments, pFormat);
    std::vsnprintf(text, sizeof text, pFormat, arguments);
    va_end(arguments);
    std::printf("%s%s\n", pIndent, text);
    std::fflush(stdout);
    LogMessage("[Nanomanipulator] %s", text);
}
