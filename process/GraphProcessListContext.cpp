#include "process/GraphProcessListContext.h"

CGraphProcessListContext::CGraphProcessListContext(CCommonThread* pThread, CGraphProcessList* pList,
                                                   CGraph* pInput, CWnd* pOwner)
    : CGraphProcessContextInterface(pThread, pInput, pOwner), m_pList(pList)
{
}
