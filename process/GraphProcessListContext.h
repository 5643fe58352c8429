#pragma once

#include "process/GraphProcessContextInterface.h"

class CGraphProcessList;

// The context of a chain of processes: owned by its list while the chain runs, then by the window
// that receives the chain's final notification.
class CGraphProcessListContext : public CGraphProcessContextInterface
{
public:
    CGraphProcessListContext(CCommonThread* pThread, CGraphProcessList* pList, CGraph* pInput, CWnd* pOwner);
    ~CGraphProcessListContext() override = default;

    bool IsListContext() const override { return true; }

    CGraphProcessList* GetList() const { return m_pList; }

    CGraphProcessList* m_pList;
};
