#pragma once

#include <array>
#include <memory>

#include "data/CurveForceClamp.h"
#include "platform/ui/Object.h"

// The two curves of one force-clamp curve: 0 the Z position, 1 the normal force, both over time.
class CForceClampCurveGroup : public CObject
{
public:
    // Both curves sampled at the board's rate with buffers for iPoints samples (at most what the
    // board can record); the normal force in strForceUnit, lfForceFactor of it per DAC unit.
    CForceClampCurveGroup(int iPoints, const CString& strForceUnit, double lfForceFactor);
    ~CForceClampCurveGroup() override = default;

    const char* GetRuntimeClassName() const override { return "CForceClampCurveGroup"; }
    // Null for an index other than 0 and 1.
    CCurveForceClamp* GetCurve(int iIndex) const;

private:
    std::array<std::unique_ptr<CCurveForceClamp>, 2> m_arrCurves;
};
