#include "app/ThreadManager.h"

#include <new>

#include "foundation/Logger.h"

CThreadManager::CThreadManager() : CObjectWithMutex("Thread Manager", 1) {}

CThreadManager::~CThreadManager()
{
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
