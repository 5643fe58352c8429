#include "process/GraphProcessImageRedimension.h"

#include <new>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessImageRedimension::CreateClone() const
{
    return new (std::nothrow) CGraphProcessImageRedimension(this);
}

void CGraphProcessImageRedimension::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    if (m_iRows < 1 || m_iColumns < 1 || m_iRows > MAX_SIDE || m_iColumns > MAX_SIDE)
    {
        LogMessage(
            "[CGraphProcessImageRedimension::Process] A size of %d x %d is refused: sides run from 1 to %d",
            m_iColumns, m_iRows, MAX_SIDE);
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    if (rows < 2 || columns < 2)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return;
    }
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0, m_iRows, m_iColumns);
    if (!pOutput)
    {
        LogMessage("[CGraphProcessImageRedimension::Process] No memory for %d x %d", m_iColumns, m_iRows);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(m_iRows, nullptr);
    const double rowScale = static_cast<double>(rows) / m_iRows;
    const double columnScale = static_cast<double>(columns) / m_iColumns;
    for (int i = 0; i < m_iRows; ++i)
    {
        if (!StepProgress(pContext))
            return;
        double* pRow = pOutput->m_mxData[i];
        for (int j = 0; j < m_iColumns; ++j)
            pRow[j] = BilinearInterpolate(pInput->m_mxData, i * rowScale, j * columnScale);
    }
    pOutput->UpdateLimits();
    pContext->SetFinished(true);
}

CGraph* MakeImageRedimension(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    CGraphProcessImageRedimension process(arguments.iFirst, arguments.iSecond);
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
