#include "process/GraphProcessFilterCosine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// Pixels per Z unit along one lateral axis; 0 when the amplitude has no length in the Z unit.
double PixelsPerZUnit(int count, const CMeasure& amplitude, const CString& zUnit)
{
    const double factor = ConvertUnitFactor(amplitude.GetUnit().GetString(), zUnit.GetString());
    const double length = amplitude.GetValue("") * factor;
    if (factor < 0.0 || !(length > 0.0) || !std::isfinite(length))
        return 0.0;
    return count / length;
}
} // namespace

CGraphProcess* CGraphProcessFilterCosine::CreateClone() const
{
    return new (std::nothrow) CGraphProcessFilterCosine(this);
}

void CGraphProcessFilterCosine::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessFilterCosine::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const CString zUnit = pInput->GetZUnit();
    double sx = PixelsPerZUnit(columns, pInput->GetXAmplitude(), zUnit);
    double sy = PixelsPerZUnit(rows, pInput->GetYAmplitude(), zUnit);
    const char* pszUnit = "Adimensional";
    // A zero lateral amplitude counts as one that does not convert: the tilt per pixel is used.
    if (sx == 0.0 || sy == 0.0)
    {
        sx = sy = 1.0;
        pszUnit = "a.u.";
    }
    const bool bFlat = rows < 2 || columns < 2;
    double maximum = -DBL_MAX;
    double minimum = DBL_MAX;
    pContext->SetTotal(rows, nullptr);
    for (int i = 0; i < rows; ++i)
    {
        if (!StepProgress(pContext))
            return;
        const double* pRow = pInput->m_mxData[i];
        const double* pNext = i + 1 < rows ? pInput->m_mxData[i + 1] : nullptr;
        double* pOut = pOutput->m_mxData[i];
        for (int j = 0; j < columns; ++j)
        {
            double value = 1.0;
            if (!bFlat && i == rows - 1)
                value = pOutput->m_mxData[i - 1][j];
            else if (!bFlat && j == columns - 1)
                value = pOut[j - 1];
            else if (!bFlat)
            {
                const double a = sy * (pNext[j] - pRow[j]);
                const double b = sx * (pRow[j + 1] - pRow[j]);
                value = 1.0 / (a * a + b * b + 1.0);
            }
            pOut[j] = value;
            maximum = std::max(maximum, value);
            minimum = std::min(minimum, value);
        }
    }
    pOutput->SetMaximum(maximum);
    pOutput->SetMinimum(minimum);
    pOutput->SetZAmplitude(CMeasure(rows > 0 && columns > 0 ? maximum - minimum : 0.0, pszUnit));
    pContext->SetFinished(true);
}
