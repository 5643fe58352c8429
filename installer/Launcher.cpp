#include "installer/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "installer/InstallerNames.h"

extern char** environ;

namespace
{
// Copies the file to a new file, never over an existing one.
bool CopyExclusively(const std::string& strFrom, const std::string& strTo)
{
    const int iFrom = open(strFrom.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFrom < 0)
        return false;
    const int iTo = open(strTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (iTo < 0)
    {
        close(iFrom);
        return false;
    }
    char buffer[65536];
    bool bCopied = true;
    for (;;)
    {
        const ssize_t iRead = read(iFrom, buffer, sizeof buffer);
        if (iRead == 0)
            break;
        if (iRead < 0)
        {
            if (errno == EINTR)
                continue;
            bCopied = false;
            break;
        }
        for (ssize_t iDone = 0; iDone < iRead;)
        {
            const ssize_t iWritten = write(iTo, buffer + iDone, static_cast<size_t>(iRead - iDone));
            if (iWritten < 0 && errno == EINTR)
                continue;
            if (iWritten <= 0)
            {
                bCopied = false;
                break;
            }
            iDone += iWritten;
        }
        if (!bCopied)
            break;
    }
    close(iFrom);
    if (close(iTo) != 0 || !bCopied)
    {
        unlink(strTo.c_str());
        return false;
    }
    return true;
}
} // namespace

int RunAndWait(const std::string& strProgram)
{
    char* argv[] = {const_cast<char*>(strProgram.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int iStatus = 0;
    while (waitpid(pid, &iStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

int RunInstallation(const std::string& strFolder)
{
    const std::string strDatabase = strFolder + "/" + installer::DATABASE_NAME;
    const std::string strBackup = strFolder + "/" + installer::BACKUP_NAME;
    // A backup left by an interrupted run stays: it is the database as shipped.
    CopyExclusively(strDatabase, strBackup);
    if (RunAndWait(strFolder + "/" + installer::PATCH_TOOL_NAME) == 0)
        RunAndWait(strFolder + "/" + installer::SETUP_NAME);
    if (rename(strBackup.c_str(), strDatabase.c_str()) != 0)
    {
        std::fprintf(stderr, "Error: Can't restore the installer database from %s\n", strBackup.c_str());
        return 1;
    }
    return 0;
}
