#pragma once

#include "platform/win/String.h"

// The symbolic names of the action codes for log lines and state dumps; empty for a code without
// a name. Pure functions, callable from any thread.

// Codes the host writes into the DSP board's action mailbox, -1 to 150.
CString GetDspActionName(int code);
// Actions of the DSP thread's action loop, 0 to 25.
CString GetThreadActionName(unsigned int code);
