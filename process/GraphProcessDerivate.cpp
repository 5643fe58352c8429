#include "process/GraphProcessDerivate.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/UnitAlgebra.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// The quick derivative of one row: four-point fits while four points remain, then two-point
// differences; the last point repeats the one before.
void QuickDerivative(const double* pX, const double* pValues, int n, double* pSlopes)
{
    for (int k = 0; k + 4 < n; ++k)
    {
        double intercept = 0.0;
        LinearRegression(pX + k, pValues + k, 4, &pSlopes[k], &intercept);
    }
    // Coincident X (a zero X amplitude) gives the slope 0, as the line fits do.
    for (int k = std::max(n - 4, 0); k <= n - 2; ++k)
    {
        const double dx = pX[k + 1] - pX[k];
        pSlopes[k] = dx != 0.0 ? (pValues[k + 1] - pValues[k]) / dx : 0.0;
    }
    pSlopes[n - 1] = pSlopes[n - 2];
}
} // namespace

CGraphProcess* CGraphProcessDerivate::CreateClone() const
{
    return new (std::nothrow) CGraphProcessDerivate(this);
}

void CGraphProcessDerivate::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    if (m_iWidth == QUICK && (rows < 3 || columns < 3))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return;
    }
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessDerivate::Process");
    if (!pOutput)
        return;
    std::vector<double> x;
    std::vector<double> values;
    std::vector<double> slopes;
    try
    {
        x.resize(static_cast<std::size_t>(columns));
        values.resize(static_cast<std::size_t>(columns));
        slopes.resize(static_cast<std::size_t>(columns));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphProcessDerivate::Process] No memory for a row of %d", columns);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    if (m_iWidth == QUICK)
        for (int k = 0; k < columns; ++k)
            x[k] = pInput->GetXPosition(columns - 1 - k, true).GetValue("");
    else
    {
        const double step = columns > 0 ? pInput->GetXAmplitude().GetValue("") / columns : 0.0;
        const double x0 = pInput->GetXOffset().GetValue("");
        for (int m = 0; m < columns; ++m)
            x[m] = x0 + m * step;
    }
    pContext->SetTotal(rows, nullptr);
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        double* pRow = pOutput->m_mxData[r];
        if (m_iWidth == QUICK)
        {
            QuickDerivative(x.data(), pRow, columns, slopes.data());
            std::copy(slopes.begin(), slopes.end(), pRow);
        }
        else
        {
            for (int m = 0; m < columns; ++m)
                values[m] = pRow[columns - 1 - m];
            // Rows it cannot take (fewer than 3 or more than 4096 points) stay as they are.
            if (DerivativeByRegression(x.data(), values.data(), columns, m_iWidth) == 0)
                for (int m = 0; m < columns; ++m)
                    pRow[columns - 1 - m] = values[m];
        }
    }
    pOutput->UpdateLimits();
    pOutput->SetZAmplitude(CMeasure(pOutput->GetMaximum() - pOutput->GetMinimum(),
                                    DivideUnits(pInput->GetZUnit(), pInput->GetXAmplitude().GetUnit())));
    pContext->SetFinished(true);
}
