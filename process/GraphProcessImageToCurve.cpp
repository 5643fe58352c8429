#include "process/GraphProcessImageToCurve.h"

#include <new>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "process/GraphProcessCurveToImage.h"
#include "process/GraphProcessHelpers.h"

namespace
{
constexpr const char* ARBITRARY_UNIT = "a.u.";
} // namespace

CGraphProcess* CGraphProcessImageToCurve::CreateClone() const
{
    return new (std::nothrow) CGraphProcessImageToCurve(this);
}

void CGraphProcessImageToCurve::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CCurve* pCurve = dynamic_cast<CCurve*>(pContext->CreateOutputCurve(nullptr, false));
    if (!pCurve)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    CImageHeader* pHeader = pCurve->GetHeader();
    const CMeasure xAmplitude = pInput->GetXAmplitude();
    double step = 1.0;
    double offset = 0.0;
    if (xAmplitude.GetValue("") == 0.0)
    {
        pCurve->SetXUnit(ARBITRARY_UNIT);
        pHeader->SetMeasure(CCurve::SECTION_MISCELLANEOUS, KEY_X_AMPLITUDE_FROM_IMAGE,
                            CMeasure(columns - 1, ARBITRARY_UNIT));
    }
    else
    {
        const CString xUnit = xAmplitude.GetUnit();
        pCurve->SetXUnit(xUnit);
        pHeader->SetMeasure(CCurve::SECTION_MISCELLANEOUS, KEY_X_AMPLITUDE_FROM_IMAGE, xAmplitude);
        // A single column has no spacing: its one point lies at the offset.
        step = columns > 1 ? xAmplitude.GetValue("") / (columns - 1) : 0.0;
        offset = pInput->GetXOffset().GetValue(xUnit.GetString());
    }
    const CMeasure yAmplitude = pInput->GetYAmplitude();
    pHeader->SetMeasure(CCurve::SECTION_MISCELLANEOUS, CGraphProcessCurveToImage::KEY_Y_AMPLITUDE_FROM_IMAGE,
                        yAmplitude.GetValue("") == 0.0 ? CMeasure(rows - 1, ARBITRARY_UNIT) : yAmplitude);
    pCurve->SetYUnit(pInput->GetZUnit());
    if (!pCurve->SetSize(rows, columns, true))
    {
        LogMessage("[CGraphProcessImageToCurve::Process] No memory for %d lines of %d points", rows, columns);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pCurve->SetXAxisText(CFormattedString("X[#x]", true));
    pCurve->SetYAxisText(CFormattedString("Y[#y]", true));
    pContext->SetTotal(rows, nullptr);
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        const double* pRow = pInput->m_mxData[r];
        double* pX = pCurve->GetXLine(r);
        double* pY = pCurve->GetYLine(r);
        for (int c = 0; c < columns; ++c)
        {
            const int point = columns - 1 - c;
            pX[point] = offset + point * step;
            pY[point] = pRow[c];
        }
    }
    pCurve->UpdateLimits(false);
    pCurve->SetTitle(pInput->GetTitle());
    pContext->SetFinished(true);
}
