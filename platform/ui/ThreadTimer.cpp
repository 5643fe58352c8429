#include "platform/ui/ThreadTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <map>

#include "platform/ui/GuiThread.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LogSink.h"
#include "platform/win/Time.h"

namespace
{
constexpr UINT MINIMUM_ELAPSE_MS = 10;

// Touched on the GUI thread only. The timers are the application's children, so they end with it.
std::map<UINT_PTR, QPointer<QTimer>>& Timers()
{
    static std::map<UINT_PTR, QPointer<QTimer>> timers;
    return timers;
}
UINT_PTR s_uLastId = 0;
} // namespace

UINT_PTR SetThreadTimer(UINT uElapse, TIMERPROC pfnTimer)
{
    if (!pfnTimer || !HasGuiApplication() || !IsGuiThread())
    {
        LogMessage("[SetThreadTimer] A timer without window needs its procedure and the GUI thread");
        return 0;
    }
    const UINT_PTR uId = ++s_uLastId;
    auto* pTimer = new QTimer(QCoreApplication::instance());
    QObject::connect(pTimer, &QTimer::timeout, pTimer,
                     [pfnTimer, uId] { pfnTimer(nullptr, WM_TIMER, uId, GetTickCount()); });
    pTimer->start(static_cast<int>(std::clamp<UINT>(uElapse, MINIMUM_ELAPSE_MS, 0x7FFFFFFF)));
    Timers()[uId] = pTimer;
    return uId;
}

BOOL KillThreadTimer(UINT_PTR uId)
{
    if (!IsGuiThread())
        return FALSE;
    const auto found = Timers().find(uId);
    if (found == Timers().end())
        return FALSE;
    const QPointer<QTimer> pTimer = found->second;
    Timers().erase(found);
    if (!pTimer)
        return FALSE;
    pTimer->stop();
    pTimer->deleteLater();
    return TRUE;
}
