#include "data/EnvironmentReadings.h"

CArray<EnvironmentReading_t> CollectEnvironmentReadings()
{
    return CArray<EnvironmentReading_t>();
}
