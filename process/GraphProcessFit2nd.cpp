#include "process/GraphProcessFit2nd.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

namespace
{
constexpr int SURFACE_TERMS = 6;
constexpr int SURFACE_BASIS_TYPE = 0;
constexpr int SIDE_DIVISIONS = 16;

// The region within the image.
CImageRegion Clamped(const CImageRegion& region, int rows, int columns)
{
    return {std::clamp(region.iFirstRow, 0, rows), std::clamp(region.iEndRow, 0, rows),
            std::clamp(region.iFirstColumn, 0, columns), std::clamp(region.iEndColumn, 0, columns)};
}

// How many of first, first + step, ... lie below end.
long long CountSteps(int first, int end, int step)
{
    return end > first ? (end - first + step - 1LL) / step : 0;
}

long long CountSamples(const CArray<CImageRegion>& regions, int rows, int columns, int rowStep,
                       int columnStep)
{
    long long count = 0;
    for (int i = 0; i < regions.GetSize(); ++i)
    {
        const CImageRegion region = Clamped(regions[i], rows, columns);
        count += CountSteps(region.iFirstRow, region.iEndRow, rowStep) *
                 CountSteps(region.iFirstColumn, region.iEndColumn, columnStep);
    }
    return count;
}
} // namespace

CGraphProcessFit2nd::CGraphProcessFit2nd(const CArray<CImageRegion>& regions)
{
    m_arrRegions.Copy(regions);
}

CGraphProcessFit2nd::CGraphProcessFit2nd(const CGraphProcessFit2nd* pOther) : CGraphProcess(pOther)
{
    m_arrRegions.Copy(pOther->m_arrRegions);
}

void CGraphProcessFit2nd::GetSampleSteps(const CArray<CImageRegion>& regions, int rows, int columns,
                                         int* pRowStep, int* pColumnStep)
{
    int rowStep = std::max(rows / SIDE_DIVISIONS, 1);
    int columnStep = std::max(columns / SIDE_DIVISIONS, 1);
    while (CountSamples(regions, rows, columns, rowStep, columnStep) > MAX_SAMPLES)
    {
        ++rowStep;
        ++columnStep;
    }
    *pRowStep = rowStep;
    *pColumnStep = columnStep;
}

void CGraphProcessFit2nd::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0);
    if (!pOutput)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    if (m_arrRegions.IsEmpty())
        m_arrRegions.Add(CImageRegion{0, rows, 0, columns});
    int rowStep = 1;
    int columnStep = 1;
    GetSampleSteps(m_arrRegions, rows, columns, &rowStep, &columnStep);
    std::vector<float> indices;
    std::vector<float> values;
    std::vector<float> x;
    std::vector<float> y;
    try
    {
        for (std::vector<float>* pSamples : {&indices, &values, &x, &y})
            pSamples->reserve(MAX_SAMPLES);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphProcessFit2nd::Process] Out of memory for the samples");
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    pContext->SetTotal(m_arrRegions.GetSize(), nullptr);
    for (int i = 0; i < m_arrRegions.GetSize(); ++i)
    {
        if (!StepProgress(pContext))
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
            return;
        }
        const CImageRegion region = Clamped(m_arrRegions[i], rows, columns);
        for (int r = region.iFirstRow; r < region.iEndRow; r += rowStep)
            for (int c = region.iFirstColumn; c < region.iEndColumn; c += columnStep)
            {
                indices.push_back(static_cast<float>(indices.size()));
                values.push_back(static_cast<float>(pInput->m_mxData[r][c]));
                x.push_back(static_cast<float>(c));
                y.push_back(static_cast<float>(r));
            }
    }
    const int n = static_cast<int>(indices.size());
    float coefficients[SURFACE_TERMS] = {};
    const int iFit = n >= SURFACE_TERMS ? FitBasisByType(indices.data(), values.data(), n, x.data(), y.data(),
                                                         n, SURFACE_TERMS, coefficients, SURFACE_BASIS_TYPE)
                                        : -1;
    if (iFit != 0)
    {
        LogMessage("[CGraphProcessFit2nd::Process] No surface through %d samples (%d)", n, iFit);
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    const float* a = coefficients;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const float fr = static_cast<float>(r);
            const float fc = static_cast<float>(c);
            const float surface =
                a[0] + a[1] * fr + a[2] * fc + a[3] * fr * fc + a[4] * fr * fr + a[5] * fc * fc;
            pOutput->m_mxData[r][c] = pInput->m_mxData[r][c] - surface;
        }
    pOutput->UpdateLimits();
    pContext->SetFinished(true);
}
