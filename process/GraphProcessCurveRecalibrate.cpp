#include "process/GraphProcessCurveRecalibrate.h"

#include <new>

#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// How one axis maps: its new unit, and either an even spread from first to last over the point
// index, or offset + factor x the old value.
struct AxisMap_t
{
    CString unit;
    bool bLimits = false;
    double first = 0.0;
    double step = 0.0;
    double factor = 1.0;
    double offset = 0.0;

    AxisMap_t(const MeasurePair_t& pair, const CString& oldUnit, int width)
    {
        bLimits = pair.GetFlag();
        if (bLimits)
        {
            unit = pair.GetFirst().GetUnit();
            first = pair.GetFirst().GetValue(nullptr);
            step = width > 1 ? (pair.GetSecond().GetValue(nullptr) - first) / (width - 1) : 0.0;
            return;
        }
        unit = pair.GetSecond().GetUnit();
        factor = (CMeasure(1.0, oldUnit) * pair.GetFirst()).GetValue(unit.GetString());
        offset = pair.GetSecond().GetValue(nullptr);
    }
    double Map(int j, double value) const { return bLimits ? first + j * step : offset + factor * value; }
};
} // namespace

CGraphProcess* CGraphProcessCurveRecalibrate::CreateClone() const
{
    return new (std::nothrow) CGraphProcessCurveRecalibrate(this);
}

void CGraphProcessCurveRecalibrate::Process(CGraphProcessContextInterface* pContext)
{
    CCurve* pInput = GetInputCurve(pContext);
    if (!pInput)
        return;
    auto* pSource = pInput;
    CCurveDataLock lock(pSource, "CGraphProcessCurveRecalibrate::Process");
    if (!lock.IsLocked())
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const int width = pSource->GetNumberOfPoints(-1);
    const AxisMap_t x(m_X, pSource->GetXRange().GetUnit(), width);
    const AxisMap_t y(m_Y, pSource->GetYRange().GetUnit(), width);
    const bool bSameKind =
        ConvertUnitFactor(pSource->GetXRange().GetUnit().GetString(), x.unit.GetString()) != -1;
    auto* pOutput = dynamic_cast<CCurve*>(pContext->CreateOutputCurve(pSource, bSameKind));
    if (!pOutput || pOutput->GetNumberOfLines() != pSource->GetNumberOfLines() ||
        pOutput->GetNumberOfPoints(-1) != width)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int i = 0; i < pSource->GetNumberOfLines(); ++i)
    {
        double* pX = pOutput->GetXLine(i);
        double* pY = pOutput->GetYLine(i);
        const double* pOldX = pSource->GetXLine(i);
        const double* pOldY = pSource->GetYLine(i);
        for (int j = 0; j < width; ++j)
        {
            pX[j] = x.Map(j, pOldX[j]);
            pY[j] = y.Map(j, pOldY[j]);
        }
    }
    pOutput->UpdateLimits(false);
    pOutput->SetXUnit(x.unit);
    pOutput->SetYUnit(y.unit);
    pContext->SetFinished(true);
}
