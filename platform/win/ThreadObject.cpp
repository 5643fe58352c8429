#include "platform/win/ThreadObject.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace
{
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

int NiceValue(int priority)
{
    switch (priority)
    {
    case THREAD_PRIORITY_IDLE:
        return 19;
    case THREAD_PRIORITY_LOWEST:
        return 10;
    case THREAD_PRIORITY_BELOW_NORMAL:
        return 5;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return -5;
    case THREAD_PRIORITY_HIGHEST:
        return -10;
    case THREAD_PRIORITY_TIME_CRITICAL:
        return -20;
    default:
        return 0;
    }
}

bool IsPriority(int priority)
{
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
           priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}
} // namespace

CThreadObject::CThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool bSuspended)
    : m_pStart(start), m_pParameter(parameter), m_dwId(g_nextThreadId++), m_dwSuspendCount(bSuspended ? 1 : 0)
{
}

CThreadObject::~CThreadObject()
{
    // The last reference may go on the thread itself, at the end of its run: it cannot join itself.
    if (m_thread.joinable())
    {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

BOOL CThreadObject::Launch()
{
    try
    {
        std::lock_guard<std::mutex> lock(m_joinMutex);
        m_thread = std::thread([self = shared_from_this()] { self->Run(); });
        return TRUE;
    }
    catch (const std::system_error&)
    {
        return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
}

void CThreadObject::Run()
{
    t_threadId = m_dwId;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_systemId = gettid();
        ApplyPriority();
        m_changed.wait(lock, [this] { return m_dwSuspendCount == 0; });
    }
    const DWORD exitCode = m_pStart(m_pParameter);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dwExitCode = exitCode;
        m_bEnded = true;
    }
    m_changed.notify_all();
}

void CThreadObject::ApplyPriority()
{
    // Raising a priority needs a privilege most users lack; the thread then keeps its nice value.
    if (m_systemId != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(m_systemId), NiceValue(m_iPriority));
}

DWORD CThreadObject::Wait(DWORD milliseconds)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto ended = [this] { return m_bEnded; };
        if (milliseconds == INFINITE)
            m_changed.wait(lock, ended);
        else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended))
            return WAIT_TIMEOUT;
    }
    Join();
    return WAIT_OBJECT_0;
}

void CThreadObject::Join()
{
    std::lock_guard<std::mutex> lock(m_joinMutex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

DWORD CThreadObject::Resume()
{
    DWORD previous = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_dwSuspendCount;
        if (m_dwSuspendCount > 0)
            --m_dwSuspendCount;
    }
    m_changed.notify_all();
    return previous;
}

DWORD CThreadObject::GetExitCode()
{
    bool bEnded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bEnded = m_bEnded;
    }
    if (bEnded)
        Join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dwExitCode;
}

BOOL CThreadObject::SetPriority(int priority)
{
    if (!IsPriority(priority))
        return FALSE;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iPriority = priority;
    if (!m_bEnded)
        ApplyPriority();
    return TRUE;
}

int CThreadObject::GetPriority()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iPriority;
}

DWORD CThreadObject::CurrentId()
{
    if (t_threadId == 0)
        t_threadId = g_nextThreadId++;
    return t_threadId;
}
