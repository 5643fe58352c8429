#include "foundation/ObjectWithMutex.h"

#include <new>

#include "foundation/Logger.h"
#include "foundation/MutexNamePrefix.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"

CObjectWithMutex::CObjectWithMutex(const CString& name, int count)
    : m_strMutexName(name), m_iMutexCount(count < 1 ? 1 : count)
{
    CreateMutexes();
}

CObjectWithMutex::~CObjectWithMutex()
{
    CloseMutexes();
}

void CObjectWithMutex::CreateMutexes()
{
    try
    {
        m_arrMutexes.assign(static_cast<std::size_t>(m_iMutexCount), nullptr);
        for (int index = 0; index < m_iMutexCount; ++index)
        {
            CString name;
            name.Format("%s %s (%d)", GetMutexNamePrefix().GetString(), m_strMutexName.GetString(), index);
            m_arrMutexes[static_cast<std::size_t>(index)] = CreateMutexA(nullptr, FALSE, name);
            if (!m_arrMutexes[static_cast<std::size_t>(index)])
                LogMessage("[CObjectWithMutex::CreateMutexes] Cannot create the mutex \"%s\"",
                           name.GetString());
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CObjectWithMutex::CreateMutexes] Out of memory for the mutexes of \"%s\"",
                   m_strMutexName.GetString());
    }
}

void CObjectWithMutex::CloseMutexes()
{
    for (HANDLE handle : m_arrMutexes)
        if (handle)
            CloseHandle(handle);
    m_arrMutexes.clear();
}

int CObjectWithMutex::WaitMutex(int index, DWORD milliseconds)
{
    if (index < 0 || index >= static_cast<int>(m_arrMutexes.size()))
        return -1;
    return static_cast<int>(WaitForSingleObject(m_arrMutexes[static_cast<std::size_t>(index)], milliseconds));
}

BOOL CObjectWithMutex::ReleaseMutex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_arrMutexes.size()))
        return FALSE;
    return ::ReleaseMutex(m_arrMutexes[static_cast<std::size_t>(index)]);
}

HANDLE CObjectWithMutex::GetMutexHandle(int index) const
{
    if (m_arrMutexes.empty())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(m_arrMutexes.size()))
        index = 0;
    return m_arrMutexes[static_cast<std::size_t>(index)];
}

BOOL CObjectWithMutex::LockMutex(int index, const char* caller, MutexProblemReport report, DWORD milliseconds)
{
    const int result = WaitMutex(index, milliseconds);
    if (result == static_cast<int>(WAIT_OBJECT_0))
        return TRUE;
    CString what("cannot be waited on");
    if (result == static_cast<int>(WAIT_ABANDONED))
        what = "was abandoned by its owner and is taken over";
    else if (result == static_cast<int>(WAIT_TIMEOUT))
        what.Format("was not obtained within %u ms", static_cast<unsigned>(milliseconds));
    CString text;
    text.Format("[%s] Mutex %d of \"%s\" %s", caller ? caller : "CObjectWithMutex::LockMutex", index,
                m_strMutexName.GetString(), what.GetString());
    if (report)
        report(text);
    else
        LogMessage("%s", text.GetString());
    return result == static_cast<int>(WAIT_ABANDONED);
}
