#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// A layout of an unknown file that the user described in the heuristic open and saved: an image
// layout, which the heuristic open's own image builder reads frame by frame, or raw curves.
struct CHeuristicConfiguration
{
    bool bImage = true;

    // Images.
    int nFrames = 0;
    CString xUnit;
    CString yUnit;
    CString zUnit;

    // Curves.
    LONGLONG llDataOffset = 0;
    int nPointsPerCurve = 0;
    int nCurvesPerSet = 0;
    int nSets = 0;
    bool bReverseBytes = false;
    bool bUnsigned = false;
    int iDataType = 0;
    double lfXStart = 0.0;
    double lfXEnd = 0.0;
    double lfYMinimum = 0.0;
    double lfYMaximum = 0.0;

    // The number of graphs the layout describes.
    int GetGraphCount() const { return bImage ? nFrames : nSets; }
};
