#include "process/ImageProcessRuns.h"

#include "data/Graph.h"
#include "process/GraphProcess.h"

CGraph* RunProcessForOutput(CGraphProcess& process, CGraph* pInput, bool bShowProgress)
{
    CGraph* pOutput = nullptr;
    if (process.Run(pInput, &pOutput, bShowProgress) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pOutput;
        return nullptr;
    }
    return pOutput;
}
