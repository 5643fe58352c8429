#include "data/CurveFFT.h"

CCurveFFT::CCurveFFT(const CCurve* pSource) : CCurve(pSource) {}
