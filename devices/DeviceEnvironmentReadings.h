#pragma once

#include "data/EnvironmentReadings.h"

// The stored readings of the temperature sources present now, as acquired images record them:
// the CAL 9500's temperature and set point, the chiller's bath, the control unit's head sensors,
// and the companion monitor's reported channels and non-negative power-source values.
void AddDeviceEnvironmentReadings(CArray<EnvironmentReading_t>& readings);
