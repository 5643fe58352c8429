#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The acquisition face's menus and toolbars by the microscope type of the head ("STM", "SNOM",
// "Interferometer", "MFM", "Tuning Fork"; any other type is an AFM). Types compare exactly.

// Part -1: the menu of the type (the wizard's menu while the acquisition frame runs its wizard);
// 1: the general menu; 2: the processes menu; any other part: the AFM menu.
UINT GetAcquisitionResourceId(const CString& strMicroscopeType, int iPart, bool bWizardMode = false);
// The toolbar name of the type followed by " General" for the general menu's id and " Processes"
// for any other id.
CString GetAcquisitionToolBarName(const CString& strMicroscopeType, int iResourceId);
