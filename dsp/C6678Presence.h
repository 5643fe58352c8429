#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The presence check of the networked C6678 board: sets *pbFound when the board answers, and
// answers the probe's result code (DSP_PROBE_ADDRESS_IN_USE when another program holds the
// board's address), which the caller passes on.
using C6678BoardCheck = int (*)(BOOL* pbFound);

// The board's boot state through its control service, or the firmware server's word that the
// boot loader asked lately (state 1): 0 with the state 0 to 5, or the firmware server's last
// socket error. Nothing is asked, 0 returned and the state left, without a state to fill or
// without a firmware server.
int GetC6678BootState(int* piState);
// GetC6678BootState as the application's detection: found for any state but 0.
int DetectC6678Board(BOOL* pbFound);

// The control service's two requests, one connection each. TRUE when the reset went out.
bool SendC6678ResetCommand();
// TRUE when the board answered with its reply tag and a state of 2 to 5, stored in *piState.
bool QueryC6678BootState(int* piState, const CString& digest);
