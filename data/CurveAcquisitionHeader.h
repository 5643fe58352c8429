#pragma once

#include <functional>
#include <vector>

#include "foundation/Measure.h"
#include "foundation/RealPointWithUnits.h"
#include "platform/win/String.h"

class CImageHeader;

// One unit of the channel a curve holds, as the header records its conversion.
struct CurveHeaderUnit_t
{
    CString strName;
    double lfFactor = 1.0;
    double lfOffset = 0.0;
};

// What a curve of an acquired series records of how it was measured. The curve acquisition fills
// it from its settings, the channel and the acquisition settings (this floor cannot see them).
struct CurveAcquisitionHeader_t
{
    bool bFirstForward = true;
    int iNumberOfCurves = 0;
    // From 1; below 1 the curve is the average of the series.
    int iCurveIndex = 0;
    int iSamplesPerPoint = 0;
    double lfForwardTime = 0.0;  // ms
    double lfBackwardTime = 0.0; // ms
    bool bFeedbackBetweenCurves = false;
    int iRecoverTime = 0; // ms
    bool bLimitOn = false;
    double lfLimitValue = 0.0;
    CString strLimitUnit;
    CString strLimitChannel;
    bool bDoIV = false;
    double lfBias = 0.0;
    CMeasure setPoint;
    // Where the curve was taken; without one the point keys are removed.
    bool bHasAcquisitionPoint = false;
    CRealPointWithUnits acquisitionPoint;
    double lfInitialZ = 0.0;    // nm
    double lfInitialBias = 0.0; // mV
    // The channel: its inverted flag, its units and the current one.
    bool bChannelInverted = false;
    int iUnitIndex = 0;
    std::vector<CurveHeaderUnit_t> arrUnits;
    // The acquisition document's own parameters (scanner sections), when there is a document.
    std::function<void(CImageHeader&)> fnAddDocumentParameters;
    // "Z Scanner mode" of "Miscellaneous"; not written when empty (no piezo settings).
    CString strZScannerMode;
    // The acquisition comments as the curve keeps them.
    CString strComments;
};
