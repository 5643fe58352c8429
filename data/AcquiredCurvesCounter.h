#pragma once

#include "platform/win/String.h"

class CFZDAData;

// What the "Histogram" curve process asks of the acquired curves of an acquisition, which lie on
// the acquisition floor: the curve acquisition registers its implementation while it lives and
// removes it (null) before it ends.
class CAcquiredCurvesCounter
{
public:
    virtual ~CAcquiredCurvesCounter() = default;

    // Adds into the classes (nClasses of them between the minimum and the maximum, the last one
    // holding the maximum) the converted samples of the data's current channel over every
    // acquired curve and each acquired direction; the channel's name and the Y unit of its curve
    // go to the outputs. False for data without acquisition settings or curve array.
    virtual bool CountCurrentChannel(CFZDAData* pData, double lfMinimum, double lfMaximum, int nClasses,
                                     int* pCounts, CString* pChannelName, CString* pUnit) = 0;
    // Adds into the classes the converted samples of one channel of every marked curve of the set,
    // from its first sample set or its second; false when the acquisition cannot count them.
    virtual bool CountChannel(CFZDAData* /*pData*/, double /*lfMinimum*/, double /*lfMaximum*/,
                              int* /*pCounts*/, int /*nClasses*/, bool /*bSecondSet*/, int /*iChannel*/)
    {
        return false;
    }
};

// Null while none is registered.
CAcquiredCurvesCounter* GetAcquiredCurvesCounter();
void SetAcquiredCurvesCounter(CAcquiredCurvesCounter* pCounter);
