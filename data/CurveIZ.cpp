#include "data/CurveIZ.h"

#include <cmath>
#include <new>
#include <vector>

#include "data/CurveDataLock.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"

CCurveIZ::CCurveIZ(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveIZ::CCurveIZ(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveIZ::CCurveIZ(const CCurveIZ* pSource)
    : CCurve(pSource), m_bShowBarrierHeight(pSource->m_bShowBarrierHeight)
{
    for (int i = 0; i < FITS; ++i)
    {
        m_lfSquaredSlope[i] = pSource->m_lfSquaredSlope[i];
        m_lfIntercept[i] = pSource->m_lfIntercept[i];
    }
}

CGraph* CCurveIZ::CreateObject()
{
    return new CCurveIZ(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveIZ::Reset()
{
    SetDefaultAxisTexts("Z[#x]", "I[#y]");
    m_bShowBarrierHeight = true;
    SetFirstForward(false);
}

void CCurveIZ::UpdateLimits(bool bValuesAreLog)
{
    CCurve::UpdateLimits(bValuesAreLog);
    // Values turned into decimal logarithms for logarithmic axes are no currents to fit: the fits
    // of the values themselves stay.
    if (!bValuesAreLog)
        ComputeBarrierHeight();
}

void CCurveIZ::ComputeBarrierHeight()
{
    const int lines = GetNumberOfLines();
    const int n = GetNumberOfPoints(-1);
    if (lines > 2 || n == 0)
        return;
    // A unit that does not convert scales by -1, as the conversion answers; the fit is made then.
    const double fx = ConvertUnitFactor(GetXUnit(), "\xC5");
    const double fy = ConvertUnitFactor(GetYUnit(), "nA");
    const bool bLog = IsLogarizeState();
    constexpr double SMALLEST_CURRENT = 1e-5f;
    std::vector<double> x;
    std::vector<double> y;
    try
    {
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurveIZ::ComputeBarrierHeight] No memory for %d points", n);
        return;
    }
    CCurveDataLock lock(this, "CCurveIZ::ComputeBarrierHeight");
    if (!lock.IsLocked())
        return;
    auto fit = [&](const double* pX, const double* pY, int k)
    {
        for (int j = 0; j < n; ++j)
        {
            const double current = pY[j] * fy;
            x[static_cast<std::size_t>(j)] = pX[j] * fx;
            y[static_cast<std::size_t>(j)] = bLog ? current : std::log(std::fabs(current) + SMALLEST_CURRENT);
        }
        double slope = 0.0;
        double intercept = 0.0;
        LinearRegression(x.data(), y.data(), n, &slope, &intercept);
        m_lfSquaredSlope[k] = slope * slope;
        m_lfIntercept[k] = intercept;
    };
    for (int i = 0; i < lines; ++i)
        fit(GetXLine(i), GetYLine(i), i);
    if (lines == 2 && m_arrAverageX.GetSize() >= n && m_arrAverageY.GetSize() >= n)
        fit(GetAverageXLine(), GetAverageYLine(), 2);
}
