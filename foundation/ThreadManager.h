#pragma once

#include "foundation/ObjectWithMutex.h"
#include "foundation/ProcessInstance.h"
#include "platform/win/Array.h"

class CCommonThread;
class CDump;

// The list of every worker-thread object that exists, in registration order, for the state dump.
// It neither starts, stops nor owns threads. Mutex 0 guards the list. Worker threads register
// with the process's registry (the first one made).
class CThreadManager : public CObjectWithMutex, public CProcessInstance<CThreadManager>
{
public:
    CThreadManager();
    ~CThreadManager() override;

    // True when the thread is listed; its position goes to pIndex when given.
    bool Find(CCommonThread* pThread, int* pIndex);
    // False when the thread is listed already (or null).
    bool Add(CCommonThread* pThread);
    // False when the thread is not listed; the later entries move up.
    bool Remove(CCommonThread* pThread);
    // Writes the list and every thread's members under the parent node of a state dump, holding
    // the lock throughout (bounded: a list that stays locked is written as inaccessible).
    void Dump(CDump* pDump, const CString& strParent);

private:
    // With the lock held.
    int IndexOf(CCommonThread* pThread) const;

    CArray<CCommonThread*> m_arrThreads;
};

// The process's thread registry, or null while there is none.
CThreadManager* GetThreadManager();
