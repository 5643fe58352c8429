#pragma once

#include "platform/win/Types.h"

// The presence check of the networked C6678 board: sets *pbFound when the board answers, and
// answers the probe's result code (DSP_PROBE_ADDRESS_IN_USE when another program holds the
// board's address), which the caller passes on.
using C6678BoardCheck = int (*)(BOOL* pbFound);

// The board's network protocol is not part of the program yet: the check finds no board and
// answers 0.
int DetectC6678Board(BOOL* pbFound);
