#include "foundation/Interval.h"

template class CInterval<double>;
