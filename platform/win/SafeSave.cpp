#include "platform/win/SafeSave.h"

#include "platform/win/Files.h"
#include "platform/win/LastError.h"
#include "platform/win/LogSink.h"

bool SaveThroughTemporaryFile(const CString& path,
                              const std::function<bool(const CString& temporaryPath)>& write)
{
    CString temporaryPath;
    if (!CreateTemporaryFileBeside(path, &temporaryPath))
    {
        LogMessage("[SaveThroughTemporaryFile] Cannot create a file beside %s (error %u)", path.GetString(),
                   static_cast<unsigned>(GetLastError()));
        return false;
    }
    if (!write(temporaryPath))
    {
        DeleteFileA(temporaryPath);
        LogMessage("[SaveThroughTemporaryFile] Writing %s failed", path.GetString());
        return false;
    }
    // Write-through syncs the file before the rename and its folder after it.
    if (!MoveFileExA(temporaryPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        LogMessage("[SaveThroughTemporaryFile] Cannot replace %s (error %u)", path.GetString(),
                   static_cast<unsigned>(GetLastError()));
        DeleteFileA(temporaryPath);
        return false;
    }
    return true;
}
