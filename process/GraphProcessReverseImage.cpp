#include "process/GraphProcessReverseImage.h"

#include <new>

#include "data/ImageSTM.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessReverseImage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessReverseImage(this);
}

void CGraphProcessReverseImage::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessReverseImage::Process");
    if (!pOutput)
        return;
    const double maximum = pInput->GetMaximum();
    const double minimum = pInput->GetMinimum();
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    pContext->SetTotal(rows, nullptr);
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        const double* pIn = pInput->m_mxData[r];
        double* pOut = pOutput->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pOut[c] = -pIn[c];
    }
    pOutput->SetMaximum(-minimum);
    pOutput->SetMinimum(-maximum);
    pContext->SetFinished(true);
}
