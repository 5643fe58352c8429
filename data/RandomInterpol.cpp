#include "data/RandomInterpol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "data/NearestSourceMean.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int SAMPLES_PER_PROGRESS_STEP = 1000;

// The automatic side along one axis: about sqrt(n) cells stretched by the aspect of the extents.
int AutomaticSide(int n, double range, double otherRange)
{
    const double side = std::sqrt(std::max(1.0, n * range / otherRange));
    return static_cast<int>(std::min(side, static_cast<double>(CRandomInterpol::MAX_SIDE)));
}
} // namespace

bool CRandomInterpol::SetPoints(const double* pX, const double* pY, const double* pZ, int n)
{
    m_iPoints = 0;
    if (n < 0 || (n > 0 && (!pX || !pY || !pZ)))
        return false;
    try
    {
        m_pX.assign(pX, pX + n);
        m_pY.assign(pY, pY + n);
        m_pZ.assign(pZ, pZ + n);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CRandomInterpol::SetPoints] No memory for %d samples", n);
        return false;
    }
    m_iPoints = n;
    return true;
}

bool CRandomInterpol::Interpolate(bool bShowProgress, int rows, int columns)
{
    m_iColumns = m_iRows = 0;
    m_ppWeights.clear();
    m_ppValues.clear();
    const int n = m_iPoints;
    if (n < 1)
    {
        LogMessage("[CRandomInterpol::Interpolate] No samples");
        return false;
    }
    const auto [xMin, xMax] = std::minmax_element(m_pX.begin(), m_pX.end());
    const auto [yMin, yMax] = std::minmax_element(m_pY.begin(), m_pY.end());
    m_lfXMin = *xMin;
    m_lfXMax = *xMax;
    m_lfYMin = *yMin;
    m_lfYMax = *yMax;
    m_lfXRange = m_lfXMax - m_lfXMin;
    m_lfYRange = m_lfYMax - m_lfYMin;
    if (!(m_lfXRange > 0.0) || !(m_lfYRange > 0.0) || !std::isfinite(m_lfXRange) ||
        !std::isfinite(m_lfYRange))
    {
        LogMessage("[CRandomInterpol::Interpolate] The %d samples span %g in x and %g in y: no grid", n,
                   m_lfXRange, m_lfYRange);
        return false;
    }
    int nx = AutomaticSide(n, m_lfXRange, m_lfYRange);
    int ny = AutomaticSide(n, m_lfYRange, m_lfXRange);
    if (rows != -1 && columns != -1)
    {
        nx = columns;
        ny = rows;
    }
    if (nx < 1 || ny < 1 || nx > MAX_SIDE || ny > MAX_SIDE)
    {
        LogMessage("[CRandomInterpol::Interpolate] A grid of %d x %d is outside 1 .. %d", nx, ny, MAX_SIDE);
        return false;
    }
    try
    {
        m_ppWeights.assign(static_cast<std::size_t>(nx) * ny, 0.0);
        m_ppValues.assign(static_cast<std::size_t>(nx) * ny, 0.0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CRandomInterpol::Interpolate] No memory for a grid of %d x %d", nx, ny);
        m_ppWeights.clear();
        m_ppValues.clear();
        return false;
    }
    m_iColumns = nx;
    m_iRows = ny;
    const std::unique_ptr<CProgressInterface> pProgress =
        bShowProgress ? MakeProgress("Interpolating", n / SAMPLES_PER_PROGRESS_STEP + 1) : nullptr;
    for (int k = 0; k < n; ++k)
    {
        Splat(k);
        if ((k + 1) % SAMPLES_PER_PROGRESS_STEP == 0)
            StepProgress(pProgress.get());
    }
    for (std::size_t cell = 0; cell < m_ppValues.size(); ++cell)
        if (m_ppWeights[cell] > 0.0)
            m_ppValues[cell] /= m_ppWeights[cell];
    const std::vector<int> distances =
        ChebyshevDistancesToSources(nx, ny, [this](int j, int i) { return m_ppWeights[Cell(j, i)] > 0.0; });
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j)
            if (m_ppWeights[Cell(j, i)] == 0.0)
                FillEmptyCell(j, i, distances[Cell(j, i)]);
    return true;
}

void CRandomInterpol::Splat(int k)
{
    const double gx = (m_pX[k] - m_lfXMin) / m_lfXRange * m_iColumns;
    const double gy = (m_pY[k] - m_lfYMin) / m_lfYRange * m_iRows;
    const int ix = RoundToNearestInt(gx);
    const int iy = RoundToNearestInt(gy);
    for (int j = std::max(ix - SPREAD, 0); j <= std::min(ix + SPREAD, m_iColumns - 1); ++j)
        for (int i = std::max(iy - SPREAD, 0); i <= std::min(iy + SPREAD, m_iRows - 1); ++i)
        {
            const double dx = gx - j;
            const double dy = gy - i;
            const double w = std::exp(-WEIGHT_EXPONENT * (dx * dx + dy * dy));
            m_ppValues[Cell(j, i)] += w * m_pZ[k];
            m_ppWeights[Cell(j, i)] += w;
        }
}

void CRandomInterpol::FillEmptyCell(int j, int i, int nearestDistance)
{
    const std::size_t cell = Cell(j, i);
    double mean = 0.0;
    if (MeanOfNearestSources(
            j, i, m_iColumns, m_iRows, WEIGHT_EXPONENT,
            [this](int jj, int ii) { return m_ppWeights[Cell(jj, ii)] > 0.0; },
            [this](int jj, int ii) { return m_ppValues[Cell(jj, ii)]; }, &mean, nearestDistance))
        m_ppValues[cell] = mean;
    // Cells filled here never serve as sources.
    m_ppWeights[cell] = -1.0;
}

void CRandomInterpol::ToImage(CImageSTM* pImage) const
{
    if (!pImage || m_iColumns < 1 || m_iRows < 1)
        return;
    pImage->SetSize(m_iRows, m_iColumns);
    if (pImage->GetRows() != m_iRows || pImage->GetColumns() != m_iColumns)
        return;
    for (int i = 0; i < m_iRows; ++i)
        for (int j = 0; j < m_iColumns; ++j)
            pImage->m_mxData[i][m_iColumns - 1 - j] = GetValue(j, i);
    pImage->UpdateLimits();
}
