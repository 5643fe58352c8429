#include "process/GraphProcessDilation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
constexpr const char* NANOMETRES = "nm";

// The size of a pixel in nm, taken along Y for both directions.
double PixelSize(const CImageSTM* pImage)
{
    return pImage->GetRows() > 0 ? pImage->GetYAmplitudeInUnit(NANOMETRES) / pImage->GetRows() : 0.0;
}
} // namespace

CGraphProcess* CGraphProcessDilation::CreateClone() const
{
    return new (std::nothrow) CGraphProcessDilation(this);
}

int CGraphProcessDilation::GetHalfWidth(const CImageSTM* pImage) const
{
    const double h = PixelSize(pImage);
    if (!(m_dTipRadiusX > 0.0) || !(m_dTipRadiusY > 0.0) || !(h > 0.0))
        return 0;
    const double curvature = std::max(1.0 / (2.0 * m_dTipRadiusX), 1.0 / (2.0 * m_dTipRadiusY));
    const double depth = pImage->GetZAmplitudeInUnit(NANOMETRES);
    const double reach = depth > 0.0 ? std::sqrt(depth / curvature) / h : 0.0;
    // Offsets beyond the image's side reach no pixel: the kernel never grows past it.
    const double side = std::max(pImage->GetRows(), pImage->GetColumns());
    return static_cast<int>(std::min(reach, side));
}

void CGraphProcessDilation::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    const int f = GetHalfWidth(pInput);
    if (f <= 0)
    {
        LogMessage("[CGraphProcessDilation::Process] No kernel for radii %g, %g nm on a Y amplitude of %g nm",
                   m_dTipRadiusX, m_dTipRadiusY, pInput->GetYAmplitudeInUnit(NANOMETRES));
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return;
    }
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessDilation::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const double h = PixelSize(pInput);
    const double cx = 1.0 / (2.0 * m_dTipRadiusX);
    const double cy = 1.0 / (2.0 * m_dTipRadiusY);
    // Heights in a Z unit that is no length are taken as nm.
    double u = ConvertUnitFactor(NANOMETRES, pInput->GetZUnit().GetString());
    if (u < 0.0)
        u = 1.0;
    const int width = 2 * f;
    std::vector<double> kernel;
    try
    {
        kernel.resize(static_cast<std::size_t>(width) * width);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphProcessDilation::Process] No memory for a kernel of %d x %d", width, width);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int dy = -f; dy < f; ++dy)
        for (int dx = -f; dx < f; ++dx)
            kernel[static_cast<std::size_t>(dy + f) * width + (dx + f)] =
                -(cx * dx * dx + cy * dy * dy) * h * h * u;
    pContext->SetTotal(columns, nullptr);
    for (int c = 0; c < columns; ++c)
    {
        if (!StepProgress(pContext))
            return;
        const int dxFirst = std::max(-f, -c);
        const int dxEnd = std::min(f, columns - c);
        for (int r = 0; r < rows; ++r)
        {
            const int dyFirst = std::max(-f, -r);
            const int dyEnd = std::min(f, rows - r);
            double best = -DBL_MAX;
            for (int dy = dyFirst; dy < dyEnd; ++dy)
            {
                const double* pIn = pInput->m_mxData[r + dy];
                const double* pKernel = &kernel[static_cast<std::size_t>(dy + f) * width + f];
                for (int dx = dxFirst; dx < dxEnd; ++dx)
                    best = std::max(best, pIn[c + dx] + pKernel[dx]);
            }
            pOutput->m_mxData[r][c] = best;
        }
    }
    pOutput->UpdateLimits();
    pContext->SetFinished(true);
}
