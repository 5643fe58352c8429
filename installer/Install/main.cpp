// The launcher: keeps a backup of the installer database of its folder, lets the patch tool
// rewrite the database, runs the setup on it when the tool succeeded, and puts the backup back.
#include <unistd.h>

#include <climits>
#include <string>

#include "installer/Launcher.h"

int main()
{
    char szPath[PATH_MAX] = {};
    const ssize_t iLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    std::string strFolder =
        iLength > 0 ? std::string(szPath, static_cast<size_t>(iLength)) : std::string(".");
    strFolder = strFolder.substr(0, strFolder.rfind('/'));
    return RunInstallation(strFolder);
}
