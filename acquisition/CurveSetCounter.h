#pragma once

#include "data/AcquiredCurvesCounter.h"

// The acquisition's side of the "Histogram" curve process: the samples of the current view's
// channel over the acquired curves marked for the histogram, in the directions acquired and chosen
// for it. Registered by the acquisition document while it lives. GUI thread.
class CCurveSetCounter : public CAcquiredCurvesCounter
{
public:
    bool CountCurrentChannel(CFZDAData* pData, double lfMinimum, double lfMaximum, int nClasses, int* pCounts,
                             CString* pChannelName, CString* pUnit) override;
};
