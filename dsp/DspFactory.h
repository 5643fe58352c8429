#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDsp;

// The detection of the boards in the system: bit 0 (0x01) the M6701 found by the device
// enumeration, bit 2 (0x04) the C6678 answered its probe (bit 1 is never set); the result code of
// the C6678 probe goes to *piProbeResult (10048 when the local address is already in use).
using DspBoardDetector = int (*)(int* piProbeResult);

inline constexpr int DSP_DETECTED_M6701 = 0x01;
inline constexpr int DSP_DETECTED_M6713 = 0x02;
inline constexpr int DSP_DETECTED_C6678 = 0x04;
// The probe's result when a TFTP server of another program holds the board's address.
inline constexpr int DSP_PROBE_ADDRESS_IN_USE = 10048;

// The application installs its detection at start-up; without one no board is found.
void SetDspBoardDetector(DspBoardDetector pDetector);

// Picks and opens a board: the detected boards (bAutoDetect) or the model asked for when it was
// detected, and the simulated board in every case last, so a board always comes back. The DSP
// error code of the wanted board goes to *piError (0 when it opened); the caller shows
// GetDspErrorText for a non-zero code. Null only when no board could be made at all.
CDsp* GetDspFactory(int iModel, BOOL bAutoDetect, int* piError);

// The message of a DSP error code; empty for 0 and for codes above 20.
CString GetDspErrorText(int iCode);
