#include "process/GraphProcessFlattenSimple.h"

#include <vector>

#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Measure.h"
#include "process/GraphProcessHelpers.h"

namespace
{
constexpr double MASK_USED = 1.0;

// The points of one line in the order of its abscissas 0, 1, 2, ...: a row from column 0, or a
// column from the last row down to row 0.
struct FlattenLine_t
{
    int iDirection;
    int iLine;
    int rows;

    int Row(int t) const { return iDirection == FLATTEN_DIRECTION_ROWS ? iLine : rows - 1 - t; }
    int Column(int t) const { return iDirection == FLATTEN_DIRECTION_ROWS ? t : iLine; }
};

// The fit of the used points at the abscissa t, as the subtract type and their count choose it.
class CLineFit
{
public:
    CLineFit(int iSubtractType, const std::vector<double>& x, const std::vector<double>& y, int k)
    {
        double lfSum = 0.0;
        for (int i = 0; i < k; ++i)
            lfSum += y[static_cast<size_t>(i)];
        m_c[0] = lfSum / k;
        if (k == 1 || iSubtractType == FLATTEN_SUBTRACT_OFFSET)
            return;
        if (iSubtractType == FLATTEN_SUBTRACT_PARABOLA && k >= 3 &&
            FitParabola(x.data(), y.data(), k, m_c) == 0)
            return;
        m_c[2] = 0.0;
        LinearRegression(x.data(), y.data(), k, &m_c[1], &m_c[0]);
    }
    double At(double t) const { return (m_c[2] * t + m_c[1]) * t + m_c[0]; }

private:
    double m_c[3] = {0.0, 0.0, 0.0};
};
} // namespace

CGraphProcessFlattenSimple::CGraphProcessFlattenSimple(int iSubtractType, int iDirection)
    : m_iSubtractType(iSubtractType), m_iDirection(iDirection)
{
}

CGraphProcessFlattenSimple::CGraphProcessFlattenSimple(const CGraphProcessFlattenSimple* pOther)
    : CGraphProcess(pOther), m_iSubtractType(pOther->m_iSubtractType), m_iDirection(pOther->m_iDirection)
{
}

void CGraphProcessFlattenSimple::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0);
    CImageSTM* pMask = pContext->CreateOutputImage(pInput, 1);
    if (!pOutput || !pMask)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    int iResult = FitLine(pInput, pMask, pContext);
    if (iResult == GRAPH_PROCESS_RESULT_OK)
        iResult = SubtractLineFits(m_iSubtractType, pInput, pOutput, pMask);
    if (iResult != GRAPH_PROCESS_RESULT_OK)
    {
        pContext->SetResult(iResult);
        return;
    }
    pMask->SetMinimum(0.0);
    pMask->SetMaximum(1.0);
    pMask->SetZAmplitude(CMeasure(1.0, pMask->GetZUnit()));
    pContext->SetFinished(true);
}

int CGraphProcessFlattenSimple::FitLine(CImageSTM*, CImageSTM* pMask, CGraphProcessContextInterface*)
{
    if (!pMask)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    for (int r = 0; r < pMask->GetRows(); ++r)
        for (int c = 0; c < pMask->GetColumns(); ++c)
            pMask->m_mxData[r][c] = MASK_USED;
    return GRAPH_PROCESS_RESULT_OK;
}

int CGraphProcessFlattenSimple::SubtractLineFits(int iSubtractType, const CImageSTM* pInput,
                                                 CImageSTM* pOutput, CImageSTM* pMask) const
{
    if (!pInput || !pOutput || !pMask)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    for (const CImageSTM* pImage :
         {static_cast<const CImageSTM*>(pOutput), static_cast<const CImageSTM*>(pMask)})
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    const bool bRows = m_iDirection == FLATTEN_DIRECTION_ROWS;
    const int nLines = bRows ? rows : columns;
    const int length = bRows ? columns : rows;
    // A line with no point has nothing to fit, nor has any other line then.
    if (length <= 0)
        return GRAPH_PROCESS_RESULT_OK;
    std::vector<double> x(static_cast<size_t>(length));
    std::vector<double> y(static_cast<size_t>(length));
    for (int iLine = 0; iLine < nLines; ++iLine)
    {
        const FlattenLine_t line{m_iDirection, iLine, rows};
        int k = 0;
        for (int t = 0; t < length; ++t)
        {
            if (pMask->m_mxData[line.Row(t)][line.Column(t)] != MASK_USED)
                continue;
            x[static_cast<size_t>(k)] = t;
            y[static_cast<size_t>(k)] = pInput->m_mxData[line.Row(t)][line.Column(t)];
            ++k;
        }
        if (k == 0)
        {
            // Nothing of the line is used: all of it is.
            for (int t = 0; t < length; ++t)
                pMask->m_mxData[line.Row(t)][line.Column(t)] = MASK_USED;
            --iLine;
            continue;
        }
        const CLineFit fit(iSubtractType, x, y, k);
        for (int t = 0; t < length; ++t)
            pOutput->m_mxData[line.Row(t)][line.Column(t)] =
                pInput->m_mxData[line.Row(t)][line.Column(t)] - fit.At(t);
    }
    pOutput->UpdateZAmplitude();
    return GRAPH_PROCESS_RESULT_OK;
}
