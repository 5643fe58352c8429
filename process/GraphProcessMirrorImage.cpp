#include "process/GraphProcessMirrorImage.h"

#include <new>

#include "data/ImageSTM.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessMirrorImage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessMirrorImage(this);
}

void CGraphProcessMirrorImage::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessMirrorImage::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    if (m_bHorizontal)
    {
        pContext->SetTotal(rows, nullptr);
        for (int r = 0; r < rows; ++r)
        {
            if (!StepProgress(pContext))
                return;
            const double* pIn = pInput->m_mxData[r];
            double* pOut = pOutput->m_mxData[r];
            for (int c = 0; c < columns; ++c)
                pOut[c] = pIn[columns - 1 - c];
        }
    }
    else
    {
        pContext->SetTotal(columns, nullptr);
        for (int c = 0; c < columns; ++c)
        {
            if (!StepProgress(pContext))
                return;
            for (int r = 0; r < rows; ++r)
                pOutput->m_mxData[r][c] = pInput->m_mxData[rows - 1 - r][c];
        }
    }
    pContext->SetFinished(true);
}
