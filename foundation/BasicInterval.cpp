#include "foundation/BasicInterval.h"

template class CBasicInterval<double>;
