#include "process/GraphProcessRemoveLines.h"

#include <new>

#include "data/ImageSTM.h"
#include "process/GraphProcessHelpers.h"

namespace
{
bool Fits(const _RemoveLinesInfo_t& block, int rows, int columns)
{
    return block.iFirstRow >= 0 && block.iNumRows >= 1 && block.iFirstRow + block.iNumRows <= rows &&
           block.iFirstColumn >= 0 && block.iNumColumns >= 1 &&
           block.iFirstColumn + block.iNumColumns <= columns;
}

void Repair(const _RemoveLinesInfo_t& block, CImageSTM* pImage)
{
    const int k = block.iFirstRow;
    const int n = block.iNumRows;
    const int a = block.iFirstColumn;
    const int b = block.iNumColumns;
    const int R = pImage->GetRows();
    CMx<double>& out = pImage->m_mxData;
    const bool bBelow = k > 0;
    const bool bAbove = k + n < R;
    for (int c = a; c < a + b; ++c)
    {
        // A block over every row has no neighbour to blend from: it is zeroed as in zero mode.
        if (!(block.bAverage & 0xFF) || (!bBelow && !bAbove))
        {
            for (int l = 0; l < n; ++l)
                out[k + l][c] = 0.0;
            continue;
        }
        const double f = bBelow ? out[k - 1][c] : out[k + n][c];
        const double g = bAbove ? out[k + n][c] : out[k - 1][c];
        for (int l = 0; l < n; ++l)
            out[k + l][c] = f * (n - l) / n + g * l / n;
    }
}
} // namespace

CGraphProcessRemoveLines::CGraphProcessRemoveLines(const CArray<_RemoveLinesInfo_t>& arrLines)
    : m_arrLines(arrLines)
{
}

CGraphProcessRemoveLines::CGraphProcessRemoveLines(const CGraphProcessRemoveLines* pOther)
    : CGraphProcess(pOther), m_arrLines(pOther->m_arrLines)
{
}

CGraphProcess* CGraphProcessRemoveLines::CreateClone() const
{
    return new (std::nothrow) CGraphProcessRemoveLines(this);
}

void CGraphProcessRemoveLines::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0);
    if (!pOutput)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(m_arrLines.GetSize(), nullptr);
    for (int i = 0; i < m_arrLines.GetSize(); ++i)
    {
        if (!StepProgress(pContext))
            return;
        if (Fits(m_arrLines[i], pOutput->GetRows(), pOutput->GetColumns()))
            Repair(m_arrLines[i], pOutput);
    }
    pOutput->UpdateZAmplitude();
    pContext->SetFinished(true);
}
