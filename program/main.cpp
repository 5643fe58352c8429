#include "app/CommandLine.h"
#include "app/CrashHandling.h"
#include "app/ZoltApp.h"
#include "platform/ui/WinApp.h"

int main(int argc, char** argv)
{
    CZoltApp theApp;
    ZoltStartupOptions_t options;
    options.arrFiles = CommandLineFiles(argc, argv, &options.arrUnreachableFiles);
    theApp.SetStartupOptions(options);
    InstallCrashHandlers();
    return AfxWinMain(argc, argv);
}
