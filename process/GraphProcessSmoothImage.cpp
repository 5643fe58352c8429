#include "process/GraphProcessSmoothImage.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessSmoothImage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessSmoothImage(this);
}

void CGraphProcessSmoothImage::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessSmoothImage::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    if (rows < 2 || columns < 2)
    {
        pContext->SetFinished(true);
        return;
    }
    // The column sums of the three input rows around the current one; the input is never
    // written, so its rows serve as the sliding window without copies.
    std::vector<double> sums;
    try
    {
        sums.resize(static_cast<std::size_t>(columns));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphProcessSmoothImage::Process] No memory for a row of %d", columns);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(rows - 1, nullptr);
    for (int r = 0; r < rows - 1; ++r)
    {
        if (!StepProgress(pContext))
            return;
        double* pOut = pOutput->m_mxData[r];
        if (r >= 1)
        {
            const double* pAbove = pInput->m_mxData[r - 1];
            const double* pRow = pInput->m_mxData[r];
            const double* pBelow = pInput->m_mxData[r + 1];
            for (int c = 0; c < columns; ++c)
                sums[c] = pAbove[c] + pRow[c] + pBelow[c];
            for (int c = 1; c < columns - 1; ++c)
                pOut[c] = (sums[c - 1] + sums[c] + sums[c + 1]) / 9.0;
        }
        pOut[0] = pOut[1];
        pOut[columns - 1] = pOut[columns - 2];
    }
    std::copy_n(pOutput->m_mxData[1], columns, pOutput->m_mxData[0]);
    std::copy_n(pOutput->m_mxData[rows - 2], columns, pOutput->m_mxData[rows - 1]);
    pOutput->UpdateLimits();
    pContext->SetFinished(true);
}
