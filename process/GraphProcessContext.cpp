#include "process/GraphProcessContext.h"

#include "data/Graph.h"
#include "process/GraphProcess.h"

CGraphProcessContext::CGraphProcessContext(CCommonThread* pThread, CGraphProcess* pProcess, CGraph* pInput,
                                           CWnd* pOwner)
    : CGraphProcessContextInterface(pThread, pInput, pOwner), m_pProcess(pProcess)
{
}

CGraphProcessContext::~CGraphProcessContext()
{
    if (m_pProcess && m_pProcess->m_pContext == this)
        m_pProcess->m_pContext = nullptr;
    if (m_bOwnsRunCopies)
    {
        delete m_pProcess;
        delete m_pInput;
    }
}

int CGraphProcessContext::GetNumberOfOutputs() const
{
    return m_pProcess ? m_pProcess->GetNumberOfOutputs() : 0;
}
