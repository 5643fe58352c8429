#pragma once

#include "foundation/MeasurePair.h"
#include "process/GraphProcess.h"

// "Recalibrate" of a curve: new scales and origins of its X and Y axes. Each pair is a factor and
// an offset (flag false) or the new first and last values spread over the point index (flag true).
class CGraphProcessCurveRecalibrate : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Recalibrate";

    CGraphProcessCurveRecalibrate(const MeasurePair_t& x, const MeasurePair_t& y) : m_X(x), m_Y(y) {}
    explicit CGraphProcessCurveRecalibrate(const CGraphProcessCurveRecalibrate* pOther)
        : CGraphProcess(pOther), m_X(pOther->m_X), m_Y(pOther->m_Y)
    {
    }
    ~CGraphProcessCurveRecalibrate() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessCurveRecalibrate"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // A curve keeps its own kind when its new X unit converts from the old one. A one-point
    // curve in limits mode takes the first value.
    void Process(CGraphProcessContextInterface* pContext) override;

    MeasurePair_t m_X;
    MeasurePair_t m_Y;
};
