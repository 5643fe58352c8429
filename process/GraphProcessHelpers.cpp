#include "process/GraphProcessHelpers.h"

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "process/GraphProcess.h"

CGraph* RunGraphProcessOutput(CGraphProcess& process, CGraph* pInput, bool bShowProgress)
{
    CGraph* pOutput = nullptr;
    const int result = process.Run(pInput, &pOutput, bShowProgress);
    if (result != GRAPH_PROCESS_RESULT_OK)
    {
        LogMessage("[RunGraphProcessOutput] \"%s\" gave no output (code %d)", process.GetName().GetString(),
                   result);
        delete pOutput;
        return nullptr;
    }
    return pOutput;
}

namespace
{
// The input when it is of the kind asked; otherwise null, with the result recorded.
CGraph* GetInputOfKind(CGraphProcessContextInterface* pContext, bool (CGraph::*pIsKind)() const)
{
    if (!pContext)
        return nullptr;
    CGraph* pInput = pContext->GetInput();
    if (!pInput)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return nullptr;
    }
    if (!(pInput->*pIsKind)())
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_WRONG_KIND);
        return nullptr;
    }
    return pInput;
}
} // namespace

CImageSTM* GetInputImage(CGraphProcessContextInterface* pContext)
{
    return static_cast<CImageSTM*>(GetInputOfKind(pContext, &CGraph::IsImageSTM));
}

CCurve* GetInputCurve(CGraphProcessContextInterface* pContext)
{
    return static_cast<CCurve*>(GetInputOfKind(pContext, &CGraph::IsCurve));
}

CImageSTM* CreateOutputCopy(CGraphProcessContextInterface* pContext, CImageSTM* pInput, const char* pszCaller)
{
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0);
    if (!pOutput || pOutput->GetRows() != pInput->GetRows() || pOutput->GetColumns() != pInput->GetColumns())
    {
        LogMessage("[%s] No memory for a copy of %d x %d", pszCaller, pInput->GetColumns(),
                   pInput->GetRows());
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return nullptr;
    }
    return pOutput;
}
