#include "platform/win/EventObject.h"

#include <chrono>

CEventObject::CEventObject(BOOL bManualReset, BOOL bInitialState)
    : m_bManualReset(bManualReset != FALSE), m_bSignalled(bInitialState != FALSE)
{
}

DWORD CEventObject::Wait(DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto signalled = [this] { return m_bSignalled; };
    if (milliseconds == INFINITE)
        m_changed.wait(lock, signalled);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return WAIT_TIMEOUT;
    if (!m_bManualReset)
        m_bSignalled = false;
    return WAIT_OBJECT_0;
}

void CEventObject::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bSignalled = true;
    }
    m_changed.notify_all();
}

void CEventObject::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSignalled = false;
}
