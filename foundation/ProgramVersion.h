#pragma once

#include "platform/win/String.h"

// The program's version text, fixed at build time; files, the about box, the splash and the
// state dumps carry it.
CString GetProgramVersion();
// The release date of this version, shown beside it.
CString GetProgramVersionDate();
