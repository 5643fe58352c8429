#include "platform/win/SystemPath.h"

#include "platform/win/CodePage.h"

std::string SystemPath(const CString& path)
{
    return AnsiToUtf8(path);
}

BOOL ProgramPath(std::string_view systemPath, CString* path)
{
    return SystemTextToAnsi(systemPath, path);
}
