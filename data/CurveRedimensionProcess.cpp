#include "data/CurveRedimensionProcess.h"

#include <atomic>

#include "data/Curve.h"
#include "foundation/Logger.h"

namespace
{
std::atomic<CurveRedimensionRunner_t> s_runner{nullptr};
} // namespace

void SetCurveRedimensionRunner(CurveRedimensionRunner_t runner)
{
    s_runner.store(runner);
}

CCurve* RunCurveRedimensionProcess(CCurve* pCurve, int iPoints)
{
    const CurveRedimensionRunner_t runner = s_runner.load();
    if (!runner)
    {
        LogMessage("[RunCurveRedimensionProcess] No \"Redimension\" process to resample \"%s\" to %d points",
                   pCurve ? pCurve->GetTitle().GetString() : "", iPoints);
        return nullptr;
    }
    CCurve* pResult = pCurve ? runner(pCurve, iPoints) : nullptr;
    if (!pResult)
        LogMessage("[RunCurveRedimensionProcess] \"Redimension\" to %d points made no curve", iPoints);
    return pResult;
}
