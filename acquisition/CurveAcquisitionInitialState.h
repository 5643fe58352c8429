#pragma once

#include "foundation/RealPointWithUnits.h"

// Where and how a curve started, kept for the curve's header: the tip position (nm), the bias (mV)
// and the Z position (nm).
struct CCurveAcquisitionInitialState
{
    CRealPointWithUnits m_position;
    double m_lfBias = 0.0;
    double m_lfZ = 0.0;
};
