#include <vector>

#include "app/CrashHandling.h"
#include "app/ZoltApp.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Files.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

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

// The files named on the command line, as full paths: another instance may be asked to open them,
// and its current directory is its own.
std::vector<CString> CommandLineFiles(int argc, char** argv)
{
    char szCurrent[MAX_PATH + 1] = {};
    const CString strCurrent = GetCurrentDirectoryA(MAX_PATH, szCurrent) > 0 ? CString(szCurrent) : CString();
    std::vector<CString> arrFiles;
    for (int i = 1; i < argc; ++i)
    {
        const CString strArgument = argv[i];
        if (strArgument.IsEmpty())
            continue;
        if (strArgument[0] == '-')
        {
            if (TakesValue(strArgument))
                ++i;
            continue;
        }
        arrFiles.push_back(strArgument[0] == '/' || strCurrent.IsEmpty()
                               ? strArgument
                               : AppendPathName(strCurrent, strArgument));
    }
    return arrFiles;
}
} // namespace

int main(int argc, char** argv)
{
    CZoltApp theApp;
    ZoltStartupOptions_t options;
    options.arrFiles = CommandLineFiles(argc, argv);
    theApp.SetStartupOptions(options);
    InstallCrashHandlers();
    return AfxWinMain(argc, argv);
}
