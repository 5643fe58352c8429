#pragma once

#include "platform/win/Types.h"

// Text for a developer watching the process: written to standard error as it is.
void OutputDebugStringA(LPCSTR text);
