#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// What the curve view passes with a named process (CCurve::ApplyProcess).
struct _sCurveProcessArgs_t
{
    CString strName;
    // "Zoom": the first X; "Show line" and "Hide line": the line index (truncated).
    double lfFirst = 0.0;
    // "Zoom": the second X.
    double lfSecond = 0.0;
    // "Zoom": the start index in the low 16 bits, the end index in the high 16 bits.
    DWORD dwPackedIndices = 0;
    // "Change drawing settings": the parent of the settings sheet.
    CWnd* pParentWindow = nullptr;
    // "Derivate" and "Derivate Normalize": the points of the local fit, -1 for automatic.
    int iWindow = -1;
};
