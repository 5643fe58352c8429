#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFZDAData;
class CWnd;

// The "Histogram" process's request: the classes between the minimum and the maximum, and the
// acquired curves whose values they count.
struct _sCurveHistogramRequest_t
{
    double lfMinimum = 0.0;
    double lfMaximum = 0.0;
    int nClasses = 0;
    CFZDAData* pData = nullptr;
};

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
    // "Histogram".
    const _sCurveHistogramRequest_t* pHistogramRequest = nullptr;
};
