#include "platform/ui/MessagePump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "platform/ui/GuiThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Time.h"

namespace
{
// Counts the events the application delivers, so that a pump knows whether it handled any:
// Qt's processEvents does not tell for every kind of event.
class CEventCounter : public QObject
{
public:
    explicit CEventCounter(QObject* pParent) : QObject(pParent) {}
    unsigned long long m_ullEvents = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++m_ullEvents;
        return false;
    }
};

CEventCounter* GetEventCounter()
{
    static CEventCounter* s_pCounter = nullptr;
    if (!s_pCounter)
    {
        s_pCounter = new CEventCounter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(s_pCounter);
    }
    return s_pCounter;
}

int g_iPumpDepth = 0;

// A pump that runs inside no other pump and no handler is outside every event of a widget:
// windows destroyed by handlers may be freed now.
class CPumpScope
{
public:
    CPumpScope() { ++g_iPumpDepth; }
    ~CPumpScope()
    {
        if (--g_iPumpDepth == 0 && !IsHandlingMessage())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CPumpScope(const CPumpScope&) = delete;
    CPumpScope& operator=(const CPumpScope&) = delete;
};
} // namespace

BOOL PumpPendingMessages()
{
    if (!IsGuiThread())
        return FALSE;
    CPumpScope scope;
    CEventCounter* pCounter = GetEventCounter();
    const unsigned long long ullBefore = pCounter->m_ullEvents;
    // Handlers post further messages; a bounded number of rounds keeps a self-feeding handler
    // from holding the pump, and a bounded time a worker whose messages come faster than the
    // thread handles them: the caller looks at its condition, or idles, between two pumps.
    constexpr int MAX_ROUNDS = 1000;
    constexpr ULONGLONG MAX_PUMP_MS = 500;
    const ULONGLONG ullEnd = GetTickCount64() + MAX_PUMP_MS;
    for (int iRound = 0; iRound < MAX_ROUNDS && GetTickCount64() < ullEnd; ++iRound)
    {
        const unsigned long long ullRound = pCounter->m_ullEvents;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (pCounter->m_ullEvents == ullRound)
            break;
    }
    return pCounter->m_ullEvents != ullBefore ? TRUE : FALSE;
}

BOOL PumpNextMessages(DWORD dwMilliseconds)
{
    if (!IsGuiThread())
        return FALSE;
    CPumpScope scope;
    CEventCounter* pCounter = GetEventCounter();
    const unsigned long long ullBefore = pCounter->m_ullEvents;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (pCounter->m_ullEvents != ullBefore)
        return TRUE;
    if (dwMilliseconds == 0)
        return FALSE;
    // The timer ends the wait when nothing else comes; its own event is no message.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(std::min<DWORD>(dwMilliseconds, 0x7FFFFFFF)));
    const unsigned long long ullWaiting = pCounter->m_ullEvents;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    unsigned long long ullHandled = pCounter->m_ullEvents - ullWaiting;
    if (!wake.isActive() && ullHandled > 0)
        --ullHandled;
    return ullHandled > 0 ? TRUE : FALSE;
}

BOOL PumpMessagesUntil(const std::function<bool()>& done, DWORD dwMilliseconds)
{
    if (!IsGuiThread())
        return FALSE;
    const ULONGLONG ullEnd = GetTickCount64() + dwMilliseconds;
    for (;;)
    {
        PumpPendingMessages();
        if (done())
            return TRUE;
        const ULONGLONG ullNow = GetTickCount64();
        if (ullNow >= ullEnd)
            return FALSE;
        PumpNextMessages(static_cast<DWORD>(ullEnd - ullNow));
    }
}
