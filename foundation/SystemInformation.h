#pragma once

#include "platform/win/String.h"

// The name of the running operating system for the state dump, as "system release (machine)",
// e.g. "Linux 6.1.0-18-amd64 (x86_64)"; empty when the system cannot be asked.
CString GetWindowsVersionName();
