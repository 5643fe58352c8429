#pragma once

#include "platform/win/String.h"

// The first word of every mutex name: the C library generator's first number, drawn on the first
// call (before the program seeds the generator, so every run and every instance forms the same
// names), followed by one blank.
CString GetMutexNamePrefix();
