#include "platform/win/SafeSave.h"

#include "platform/win/CodePage.h"
#include "platform/win/Files.h"
#include "platform/win/LastError.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

namespace
{
// Log lines show the program's texts.
CString Shown(const std::string& path)
{
    return Utf8ToAnsi(path);
}
} // namespace

bool SaveThroughTemporaryFileAtSystemPath(const std::string& path,
                                          const std::function<bool(const std::string& temporaryPath)>& write)
{
    std::string temporaryPath;
    if (!CreateTemporaryFileBeside(path, &temporaryPath))
    {
        const auto error = static_cast<unsigned>(GetLastError());
        LogMessage("[SaveThroughTemporaryFile] Cannot create a file beside %s (error %u)",
                   Shown(path).GetString(), error);
        return false;
    }
    if (!write(temporaryPath))
    {
        DeleteFileAtSystemPath(temporaryPath);
        LogMessage("[SaveThroughTemporaryFile] Writing %s failed", Shown(path).GetString());
        return false;
    }
    // Write-through syncs the file before the rename and its folder after it.
    if (!MoveFileAtSystemPath(temporaryPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        const auto error = static_cast<unsigned>(GetLastError());
        LogMessage("[SaveThroughTemporaryFile] Cannot replace %s (error %u)", Shown(path).GetString(), error);
        DeleteFileAtSystemPath(temporaryPath);
        return false;
    }
    return true;
}

bool SaveThroughTemporaryFile(const CString& path,
                              const std::function<bool(const CString& temporaryPath)>& write)
{
    return SaveThroughTemporaryFileAtSystemPath(
        SystemPath(path),
        [&write](const std::string& temporaryPath)
        {
            CString programPath;
            if (!ProgramPath(temporaryPath, &programPath))
            {
                LogMessage("[SaveThroughTemporaryFile] %s has no name in the program's code page",
                           Shown(temporaryPath).GetString());
                return false;
            }
            return write(programPath);
        });
}
