#include "process/GraphProcessCurveRedimension.h"

#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessCurveRedimension::CreateClone() const
{
    return new (std::nothrow) CGraphProcessCurveRedimension(this);
}

void CGraphProcessCurveRedimension::Process(CGraphProcessContextInterface* pContext)
{
    CCurve* pInput = GetInputCurve(pContext);
    if (!pInput)
        return;
    auto* pSource = pInput;
    CCurveDataLock lock(pSource, "CGraphProcessCurveRedimension::Process");
    if (!lock.IsLocked())
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const int lines = pSource->GetNumberOfLines();
    const int points = m_iNumberOfPoints;
    auto* pOutput = dynamic_cast<CCurve*>(pContext->CreateOutputCurve(pSource, false));
    if (!pOutput)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(lines, nullptr);
    if (points <= 1)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return;
    }
    if (!pOutput->SetSize(lines, points, true))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int i = 0; i < lines; ++i)
    {
        const int d = pSource->GetNumberOfPoints(i);
        if (d < 2)
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
            return;
        }
        if (!StepProgress(pContext))
            return;
        const double x0 = pSource->GetX(i, 0);
        const double x1 = pSource->GetX(i, d - 1);
        double* pX = pOutput->GetXLine(i);
        double* pY = pOutput->GetYLine(i);
        for (int j = 0; j < points; ++j)
        {
            const double t = static_cast<double>(j) * (d - 1) / (points - 1);
            pY[j] = pSource->GetYAtIndex(t, i);
            pX[j] = x0 + (x1 - x0) * t / (d - 1);
        }
    }
    pOutput->UpdateLimits(false);
    pContext->SetFinished(true);
}

CCurve* RunCurveRedimension(CCurve* pCurve, int iPoints)
{
    CGraphProcessCurveRedimension process(iPoints);
    std::unique_ptr<CGraph> pOutput(RunGraphProcessOutput(process, pCurve, false));
    auto* pResult = dynamic_cast<CCurve*>(pOutput.get());
    if (pResult)
        pOutput.release();
    return pResult;
}
