#pragma once

#include <string>
#include <string_view>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The program's paths are Windows-1252 texts; the system's are UTF-8. Every path the platform
// hands to the system is converted here, once, and every name the system gives back comes the
// other way through here.
std::string SystemPath(const CString& path);
// FALSE when the system's path has no program form: a name with a character Windows-1252 cannot
// hold could never be reached again by any path the program forms.
BOOL ProgramPath(std::string_view systemPath, CString* path);
