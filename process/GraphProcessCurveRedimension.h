#pragma once

#include "process/GraphProcess.h"

class CCurve;

// "Redimension" of a curve: every line resampled to a new number of points, evenly over its
// point indices, Y interpolated linearly between the neighbouring points.
class CGraphProcessCurveRedimension : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Redimension";

    explicit CGraphProcessCurveRedimension(int iNumberOfPoints) : m_iNumberOfPoints(iNumberOfPoints) {}
    explicit CGraphProcessCurveRedimension(const CGraphProcessCurveRedimension* pOther)
        : CGraphProcess(pOther), m_iNumberOfPoints(pOther->m_iNumberOfPoints)
    {
    }
    ~CGraphProcessCurveRedimension() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessCurveRedimension"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // One point or fewer, or a line of fewer than 2 points, record 2.
    void Process(CGraphProcessContextInterface* pContext) override;

    int m_iNumberOfPoints;
};

// The data model's runner of the curve "Redimension": the resampled curve, or null.
CCurve* RunCurveRedimension(CCurve* pCurve, int iPoints);
