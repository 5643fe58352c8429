#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The layout of one read of the heuristic open, as the user states it: an image layout, which the
// heuristic open's own image builder reads frame by frame, or raw curves.
struct CHeuristicConfiguration
{
    bool bImage = true;

    // Images: nFrames of nRows x nColumns each.
    int nFrames = 0;
    int nRows = 0;
    int nColumns = 0;
    bool bInvertX = false;
    bool bInvertY = false;
    double lfXAmplitude = 1000.0;
    double lfYAmplitude = 1000.0;
    double lfZAmplitude = 1000.0;
    // The Z amplitude is lfZAmplitude, not the data's range.
    bool bCustomZ = false;
    CString xUnit;
    CString yUnit;
    CString zUnit;

    // Both: the bytes before the data.
    LONGLONG llDataOffset = 0;
    // Curves.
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
