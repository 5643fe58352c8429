#include "shell/GraphProcessRun.h"

#include <algorithm>

#include "data/Graph.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessMultipleInterface.h"

bool StartGraphProcessRun(CGraphProcess* pProcess, CGraph* pInput, CWnd* pOwner,
                          CGraphProcessMultipleInterface* pMultiple)
{
    if (!pProcess)
        return false;
    if (pMultiple)
        pMultiple->SetProcess(Clone(pProcess));
    return pProcess->RunThread(pInput, pOwner);
}

void DeleteGraphProcessRun(CGraphProcess* pProcess)
{
    if (!pProcess)
        return;
    pProcess->StopAndRelease();
    delete pProcess;
}

LPARAM GetGraphProcessRunHandle(const CGraphProcess* pProcess)
{
    const CGraphProcessContext* pContext = pProcess ? pProcess->GetContext() : nullptr;
    return pContext ? pContext->GetHandle() : 0;
}

int GetGraphProcessRunTotal(LPARAM handle)
{
    const CGraphProcessContextInterface* pContext = CGraphProcessContextInterface::FromHandle(handle);
    return pContext ? pContext->GetTotal() : -1;
}

int TakeGraphProcessOutputs(CGraphProcess* pProcess, CGraph** ppOutputs)
{
    CGraphProcessContext* pContext = pProcess ? pProcess->GetContext() : nullptr;
    if (!pContext || !ppOutputs)
        return 0;
    const int nOutputs = std::clamp(pContext->GetNumberOfOutputs(), 0, GRAPH_PROCESS_OUTPUT_SLOTS);
    for (int i = 0; i < nOutputs; ++i)
        pContext->TakeOutput(&ppOutputs[i], i);
    return nOutputs;
}

void DeleteGraph(CGraph* pGraph)
{
    delete pGraph;
}
