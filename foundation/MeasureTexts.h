#pragma once

#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The display text of a measure. A time ("min", "s" or "ms") reads "01 h 02 min 03.4 s " (tenths of a
// second rounded), or "01:02:03" with bClock; any other measure is normalised and written "%lf %s".
CString FormatMeasureAsTime(const CMeasure& measure, BOOL bClock);
