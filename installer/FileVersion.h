#pragma once

#include <string>
#include <string_view>

// The file version of a Windows program file's version resource, "5.0.9.1" for "5, 0, 9, 1
// (build)": the first translation's FileVersion string, ", " made ".", cut at the first blank.
// Empty when the bytes hold no such resource; every offset is checked against the bytes.
std::string ReadFileVersion(std::string_view bytes);
// The same of a file; empty when it cannot be read.
std::string ReadFileVersionOfFile(const std::string& strPath);
