#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/String.h"

// The text form in which window placements are stored in the settings files: the eleven fields
// in structure order, "%u, %u, %u, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld".

// True only when all eleven fields were read; the fields read before a failure are written.
bool ParseWindowPlacement(const CString& strText, WINDOWPLACEMENT* pPlacement);
CString FormatWindowPlacement(const WINDOWPLACEMENT& placement);
