#pragma once

#include <vector>

#include "dsp/C6678Presence.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The section of the main settings that names the PCI ids of the boards the program looks for,
// and the older DSP board's entry in it: "vendor:device" pairs in hexadecimal, separated by commas.
inline constexpr char PCI_DEVICES_SECTION[] = "PCI Devices";
inline constexpr char M6X_DSP_BOARD_DEVICE[] = "M6x DSP Board";

struct PciId_t
{
    WORD wVendorId;
    WORD wDeviceId;
};

// The pairs of the text, in order; an entry that is no pair of 16-bit hexadecimal ids is left
// out with a log line.
std::vector<PciId_t> ParsePciIds(const CString& strIds);
// Whether one of the PCI devices under the root carries one of the pairs.
bool HasPciDevice(const CString& strPciRoot, const std::vector<PciId_t>& arrIds);
// The DSP boards found, as hardware-word bits: DSP_BOARD_M6X when the older board is among the
// PCI devices, DSP_BOARD_C6678 when the networked board answers its check (none without a check).
// The check's own answer goes to *piCheckResult when it is given (0 without a check).
int DetectDspBoardBits(const CString& strPciRoot, const CString& strM6xIds, C6678BoardCheck pfnCheck,
                       int* piCheckResult);
// The DSP word of the acquisition's open board: 0 without a real board, else DSP_BOARD_M6X or
// DSP_BOARD_C6678 by its kind.
DWORD GetDspWord(bool bRealBoard, bool bM6x, bool bC6678);
// The control-unit word of a "Tessarel" unit by its lock-in boards, or of an "Ampliq" unit by its
// model (2, 1 or another); 0 for any other unit.
DWORD GetControlUnitWord(const CString& strUnit, int nLockIns, int iAmpliqModel);
