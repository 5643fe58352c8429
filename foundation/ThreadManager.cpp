#include "foundation/ThreadManager.h"

#include <new>

#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"

CThreadManager::CThreadManager() : CObjectWithMutex("Thread Manager", 1) {}

CThreadManager* GetThreadManager()
{
    return CThreadManager::GetProcessInstance();
}

CThreadManager::~CThreadManager()
{
    ReleaseProcessInstance();
    if (LockMutex(0, "CThreadManager::~CThreadManager"))
    {
        m_arrThreads.RemoveAll();
        ReleaseMutex(0);
    }
}

int CThreadManager::IndexOf(CCommonThread* pThread) const
{
    for (int index = 0; index < m_arrThreads.GetSize(); ++index)
        if (m_arrThreads[index] == pThread)
            return index;
    return -1;
}

bool CThreadManager::Find(CCommonThread* pThread, int* pIndex)
{
    if (!LockMutex(0, "CThreadManager::Find"))
        return false;
    const int index = IndexOf(pThread);
    ReleaseMutex(0);
    if (index >= 0 && pIndex)
        *pIndex = index;
    return index >= 0;
}

bool CThreadManager::Add(CCommonThread* pThread)
{
    if (!pThread || !LockMutex(0, "CThreadManager::Add"))
        return false;
    bool bAdded = false;
    try
    {
        if (IndexOf(pThread) < 0)
        {
            m_arrThreads.Add(pThread);
            bAdded = true;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CThreadManager::Add] Out of memory: thread not listed");
    }
    ReleaseMutex(0);
    return bAdded;
}

bool CThreadManager::Remove(CCommonThread* pThread)
{
    if (!LockMutex(0, "CThreadManager::Remove"))
        return false;
    const int index = IndexOf(pThread);
    if (index >= 0)
        m_arrThreads.RemoveAt(index);
    ReleaseMutex(0);
    return index >= 0;
}

void CThreadManager::Dump(CDump* pDump, const CString& strParent)
{
    if (!pDump)
        return;
    const char ARRAY_NAME[] = "m_arrThreads";
    int index = 1;
    const int wait = WaitMutex(0, DUMP_LOCK_TIMEOUT_MS);
    if (wait != static_cast<int>(WAIT_OBJECT_0) && wait != static_cast<int>(WAIT_ABANDONED))
    {
        pDump->DumpInaccessible(strParent, index, ARRAY_NAME);
        return;
    }
    CString element = ARRAY_NAME;
    try
    {
        CString label;
        label.Format("%s [ size: %d ]", ARRAY_NAME, m_arrThreads.GetSize());
        CString arrayId;
        pDump->DumpPointer(strParent, index++, label, &m_arrThreads, &arrayId, TRUE, DUMP_ICON_ARRAY, 0);
        for (int i = 0; i < m_arrThreads.GetSize(); ++i)
        {
            element.Format("%s[%d]", ARRAY_NAME, i);
            pDump->WriteMember(
                arrayId, index, element,
                [&] { pDump->DumpObject(arrayId, index, element, "CCommonThread", m_arrThreads[i]); });
        }
    }
    catch (...)
    {
        pDump->DumpInaccessible(strParent, index, element);
    }
    ReleaseMutex(0);
}
