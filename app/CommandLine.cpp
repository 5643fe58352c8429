#include "app/CommandLine.h"

#include "foundation/PathHelpers.h"
#include "platform/win/CodePage.h"
#include "platform/win/Files.h"

namespace
{
// The window layer's options that take a value in the next argument.
bool TakesValue(const CString& strOption)
{
    static const char* const OPTIONS[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                          "-style",    "-stylesheet",         "-display",       "-geometry",
                                          "-session",  "-qwindowgeometry",    "-qwindowtitle"};
    for (const char* pszOption : OPTIONS)
        if (strOption == pszOption)
            return true;
    return false;
}

} // namespace

std::vector<CString> CommandLineFiles(int argc, char** argv, std::vector<CString>* pUnreachable)
{
    char szCurrent[MAX_PATH + 1] = {};
    const CString strCurrent = GetCurrentDirectoryA(MAX_PATH, szCurrent) > 0 ? CString(szCurrent) : CString();
    std::vector<CString> arrFiles;
    for (int i = 1; i < argc; ++i)
    {
        CString strArgument;
        const bool bReachable = SystemTextToAnsi(argv[i], &strArgument) != FALSE;
        if (strArgument.IsEmpty())
            continue;
        if (strArgument[0] == '-')
        {
            if (TakesValue(strArgument))
                ++i;
            continue;
        }
        const CString strPath = strArgument[0] == '/' || strCurrent.IsEmpty()
                                    ? strArgument
                                    : AppendPathName(strCurrent, strArgument);
        (bReachable ? arrFiles : *pUnreachable).push_back(strPath);
    }
    return arrFiles;
}
