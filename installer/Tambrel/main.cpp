// The patch tool: rewrites the installer database of its own folder before an installation and
// exits 0, or reports the failure on standard error and exits 1.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include <glib.h>

#include "installer/DatabasePatch.h"

namespace
{
void ReportError(const std::string& strMessage)
{
    std::fprintf(stderr, "%s\n", strMessage.c_str());
}

// The library's own warnings stay out of the tool's messages.
GLogWriterOutput IgnoreLibraryLog(GLogLevelFlags, const GLogField*, gsize, gpointer)
{
    return G_LOG_WRITER_HANDLED;
}

// libmsi can die on a damaged database while it reads its tables. The patch runs in a child
// process, so that such a database is reported as a failure like any other; the database stays
// as it was, since the patch writes nothing before its one commit at the end.
int RunPatch(const std::string& strFolder)
{
    g_log_set_writer_func(&IgnoreLibraryLog, nullptr, nullptr);
    CDatabasePatch patch(&ReportError);
    return patch.Run(strFolder) == 0 ? 0 : 1;
}
} // namespace

// Under the leak checker: libmsi keeps one small string of every database it opens for writing.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmsi.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

int main()
{
    char szPath[PATH_MAX] = {};
    const ssize_t iLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    std::string strFolder =
        iLength > 0 ? std::string(szPath, static_cast<size_t>(iLength)) : std::string(".");
    strFolder = strFolder.substr(0, strFolder.rfind('/'));
    const pid_t child = fork();
    if (child == 0)
        _exit(RunPatch(strFolder));
    if (child < 0)
        return RunPatch(strFolder);
    int iStatus = 0;
    while (waitpid(child, &iStatus, 0) < 0)
        if (errno != EINTR)
            return 1;
    if (WIFEXITED(iStatus))
        return WEXITSTATUS(iStatus);
    ReportError("Error: Can't read installer database");
    return 1;
}
