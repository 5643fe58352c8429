#include "process/GraphProcessMultipleInterface.h"

#include "process/GraphProcess.h"

CGraphProcessMultipleInterface::~CGraphProcessMultipleInterface()
{
    delete m_pProcess;
}

void CGraphProcessMultipleInterface::SetProcess(CGraphProcess* pProcess)
{
    if (pProcess == m_pProcess)
        return;
    delete m_pProcess;
    m_pProcess = pProcess;
}
