#include "process/GraphProcessRadialAverage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/Curve.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// A circle is sampled at 1001 angles: 2 pi and its thousandth in single precision, summed in double.
constexpr double FULL_TURN = static_cast<double>(6.2831855f);
constexpr double ANGLE_STEP = static_cast<double>(0.0062831854f);
} // namespace

CGraphProcess* CGraphProcessRadialAverage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessRadialAverage(this);
}

void CGraphProcessRadialAverage::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    auto* pCurve = dynamic_cast<CCurve*>(pContext->CreateOutputCurve(nullptr, false));
    if (!pCurve)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const CMeasure xAmplitude = pInput->GetXAmplitude();
    CMeasure xMeasure = xAmplitude.GetNormalized();
    if (ConvertUnitFactor(xAmplitude.GetUnit().GetString(), pInput->GetYAmplitude().GetUnit().GetString()) ==
        -1)
        xMeasure.SetUnit(UNIT_TEXT_ARBITRARY);
    const CMeasure zAmplitude = pInput->GetZAmplitude();
    const CString zUnit = zAmplitude.GetNormalized().GetUnit();
    double zFactor = ConvertUnitFactor(zAmplitude.GetUnit().GetString(), zUnit.GetString());
    if (zFactor == -1)
        zFactor = 1.0;

    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const int centreRow = rows / 2;
    const int centreColumn = columns / 2;
    const int points =
        std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(centreRow) * centreRow +
                                                         static_cast<double>(centreColumn) * centreColumn))));
    if (rows < 1 || columns < 1 || !pCurve->SetSize(1, points, true))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pCurve->SetXUnit(xMeasure.GetUnit());
    pCurve->SetYUnit(zUnit);
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    pX[0] = 0.0;
    pY[0] = pInput->m_mxData[centreRow][centreColumn] * zFactor;
    // A one-column image has no horizontal radius to scale by: its radii count in columns.
    const double radiusScale = xMeasure.GetValue(nullptr) * 0.5 / std::max(centreColumn, 1);

    pContext->SetTotal(points - 1, nullptr);
    for (int radius = 1; radius < points; ++radius)
    {
        if (!StepProgress(pContext))
            return;
        double sum = 0.0;
        int count = 0;
        for (double angle = 0.0; angle < FULL_TURN; angle += ANGLE_STEP)
        {
            const int column = RoundToNearestInt(radius * std::cos(angle) + centreColumn);
            const int row = RoundToNearestInt(radius * std::sin(angle) + centreRow);
            if (column >= 0 && column < columns && row >= 0 && row < rows)
            {
                sum += pInput->m_mxData[row][column];
                ++count;
            }
        }
        pX[radius] = radiusScale * radius;
        pY[radius] = count > 0 ? sum * zFactor / count : pY[radius - 1];
    }
    if (pInput->IsRelativeZ())
    {
        const double shift = pInput->GetMinimum() * zFactor;
        for (int i = 0; i < points; ++i)
            pY[i] -= shift;
    }
    CString title;
    // The title of an image read from a file holds its folder, which a result's title leaves out.
    title.Format("Radial average from %s",
                 GetFileNameWithExtension(GetDocumentBaseName(pInput->GetTitle(), false, false)).GetString());
    pCurve->SetTitle(title);
    pCurve->SetXAxisText(CFormattedString("Radius [#x]", false));
    pCurve->SetYAxisText(CFormattedString("Average value [#y]", false));
    pCurve->UpdateLimits(false);
    pContext->SetFinished(true);
}

CGraph* MakeRadialAverage(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    CGraphProcessRadialAverage process;
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
