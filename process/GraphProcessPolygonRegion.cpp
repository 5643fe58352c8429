#include "process/GraphProcessPolygonRegion.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Rgn.h"
#include "process/GraphProcessHelpers.h"

CGraphProcessPolygonRegion::CGraphProcessPolygonRegion(const CArray<CPoint>& vertices)
    : m_nVertices(vertices.GetSize()), m_arrVertices(vertices)
{
}

CGraphProcessPolygonRegion::CGraphProcessPolygonRegion(const CGraphProcessPolygonRegion* pOther)
    : CGraphProcess(pOther), m_nVertices(pOther->m_nVertices), m_arrVertices(pOther->m_arrVertices)
{
}

CGraphProcess* CGraphProcessPolygonRegion::CreateClone() const
{
    return new (std::nothrow) CGraphProcessPolygonRegion(this);
}

void CGraphProcessPolygonRegion::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessPolygonRegion::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    std::vector<POINT> points;
    for (int i = 0; i < m_nVertices && i < m_arrVertices.GetSize(); ++i)
        points.push_back(POINT{columns - 1 - m_arrVertices[i].x, m_arrVertices[i].y});
    CRgn region;
    const bool bRegion =
        !points.empty() && region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);

    pContext->SetTotal(2 * rows, nullptr);
    double smallest = pInput->GetMaximum();
    double largest = pInput->GetMinimum();
    bool bAnyInside = false;
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        for (int c = 0; bRegion && c < columns; ++c)
            if (region.PtInRegion(c, r))
            {
                const double value = pInput->m_mxData[r][c];
                smallest = std::min(smallest, value);
                largest = std::max(largest, value);
                bAnyInside = true;
            }
    }
    if (!bAnyInside)
        smallest = largest = pInput->GetMinimum();
    const double fill = smallest - (largest - smallest) * 0.01;
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        for (int c = 0; c < columns; ++c)
            pOutput->m_mxData[r][c] = bRegion && region.PtInRegion(c, r) ? pInput->m_mxData[r][c] : fill;
    }
    pOutput->SetMinimum(fill);
    pOutput->SetMaximum(largest);
    pOutput->SetZAmplitude(CMeasure(largest - fill, pInput->GetZUnit()));
    pOutput->AddProcess("polygon region");
    pContext->SetFinished(true);
}

CGraph* MakePolygonRegion(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    CGraphProcessPolygonRegion process(arguments.pPolygon ? *arguments.pPolygon : CArray<CPoint>());
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
