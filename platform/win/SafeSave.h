#pragma once

#include <functional>
#include <string>

#include "platform/win/String.h"

// Saves a whole file so that a failed save never destroys the previous one: write fills a new
// temporary file beside path and closes it, having flushed all it wrote; the file's bytes then
// reach the disk, it is renamed over path and the folder's entry reaches the disk too. A path that
// is a symbolic link keeps its link: the file it leads to is saved, beside itself, and a link to a
// file not there yet makes that file when its folder exists. The temporary file is removed on
// every failure; false (with a log line) when the file was not saved.
bool SaveThroughTemporaryFile(const CString& path,
                              const std::function<bool(const CString& temporaryPath)>& write);
// The same for a path in the system's form (UTF-8), for a file whose name Windows-1252 may not
// hold; write gets the temporary file's path in that form too.
bool SaveThroughTemporaryFileAtSystemPath(const std::string& path,
                                          const std::function<bool(const std::string& temporaryPath)>& write);
