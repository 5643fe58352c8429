#pragma once

#include "foundation/Measure.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// One reading of an environment device at acquisition time, under the section and key that an
// image header records it with.
struct EnvironmentReading_t
{
    CString strSection;
    CString strKey;
    CMeasure measure;
};

// The readings of the environment devices that are present, in the order of the devices: the
// CAL 9500 controller, the minichiller, the control unit's environment data, the companion
// program's temperature monitor. The devices' floor registers the function that reads them while an
// acquisition runs; without one there are none.
CArray<EnvironmentReading_t> CollectEnvironmentReadings();
using EnvironmentReadingsSource = void (*)(CArray<EnvironmentReading_t>& readings);
void SetEnvironmentReadingsSource(EnvironmentReadingsSource pfnSource);
