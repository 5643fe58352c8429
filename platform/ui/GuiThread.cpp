#include "platform/ui/GuiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/win/LogSink.h"

namespace
{
struct GuiCall
{
    std::mutex mutex;
    std::condition_variable changed;
    bool bStarted = false;
    bool bEnded = false;
    bool bSucceeded = false;
    bool bAbandoned = false;
    std::function<void()> work;
};

// How often the GUI thread tries again for an object that only its waiting thread can own.
constexpr int OWNED_WAIT_RETRY_MS = 5;

// What the bound of a call to the GUI thread applies to.
enum class GuiCallBound
{
    End,
    Start,
};

// The GUI thread's event loop cannot carry an exception; running out of memory ends the work.
bool RunWork(const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

BOOL RunOnGuiThreadWithin(std::function<void()> work, DWORD milliseconds, GuiCallBound bound)
{
    QCoreApplication* pApplication = QCoreApplication::instance();
    if (!pApplication)
        return FALSE;
    if (QThread::currentThread() == pApplication->thread())
        return RunWork(work) ? TRUE : FALSE;
    std::shared_ptr<GuiCall> pCall;
    try
    {
        pCall = std::make_shared<GuiCall>();
        pCall->work = std::move(work);
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    QMetaObject::invokeMethod(
        pApplication,
        [pCall]
        {
            {
                const std::lock_guard<std::mutex> lock(pCall->mutex);
                if (pCall->bAbandoned)
                    return;
                pCall->bStarted = true;
                pCall->changed.notify_all();
            }
            const bool bSucceeded = RunWork(pCall->work);
            const std::lock_guard<std::mutex> lock(pCall->mutex);
            pCall->bEnded = true;
            pCall->bSucceeded = bSucceeded;
            pCall->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(pCall->mutex);
    const auto bounded = [&] { return bound == GuiCallBound::Start ? pCall->bStarted : pCall->bEnded; };
    if (!pCall->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), bounded))
    {
        pCall->bAbandoned = true;
        return FALSE;
    }
    DWORD dwReports = 0;
    while (!pCall->changed.wait_for(lock, std::chrono::milliseconds(RUNNING_GUI_WORK_REPORT_MS),
                                    [&] { return pCall->bEnded; }))
    {
        lock.unlock();
        LogMessage("[RunOnGuiThread] Work on the GUI thread has run for %u s; the caller waits for its end",
                   ++dwReports * (RUNNING_GUI_WORK_REPORT_MS / 1000));
        lock.lock();
    }
    return pCall->bSucceeded ? TRUE : FALSE;
}

// A mutex belongs to the thread that took it, so no helper thread can wait for it: the GUI thread
// tries it itself, between the events it delivers.
DWORD WaitToOwnWithEvents(CKernelObject& object, DWORD milliseconds)
{
    DWORD result = object.Wait(0);
    if (result != WAIT_TIMEOUT || milliseconds == 0)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    QEventLoop loop;
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &loop,
                     [&]
                     {
                         result = object.Wait(0);
                         if (result != WAIT_TIMEOUT ||
                             (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline))
                             loop.quit();
                     });
    retry.start(OWNED_WAIT_RETRY_MS);
    loop.exec();
    return result;
}
} // namespace

BOOL HasGuiApplication()
{
    return QCoreApplication::instance() ? TRUE : FALSE;
}

BOOL IsGuiThread()
{
    const QCoreApplication* pApplication = QCoreApplication::instance();
    return pApplication && QThread::currentThread() == pApplication->thread() ? TRUE : FALSE;
}

BOOL RunOnGuiThread(std::function<void()> work, DWORD milliseconds)
{
    return RunOnGuiThreadWithin(std::move(work), milliseconds, GuiCallBound::End);
}

BOOL RunOnGuiThreadToItsEnd(std::function<void()> work, DWORD milliseconds)
{
    return RunOnGuiThreadWithin(std::move(work), milliseconds, GuiCallBound::Start);
}

BOOL PostToGuiThread(std::function<void()> work)
{
    QCoreApplication* pApplication = QCoreApplication::instance();
    if (!pApplication)
        return FALSE;
    QMetaObject::invokeMethod(
        pApplication, [work = std::move(work)] { RunWork(work); }, Qt::QueuedConnection);
    return TRUE;
}

DWORD WaitForSingleObjectWithEvents(HANDLE handle, DWORD milliseconds)
{
    if (!IsGuiThread())
        return WaitForSingleObject(handle, milliseconds);
    const std::shared_ptr<CKernelObject> pObject = GetKernelObject(handle);
    if (!pObject)
        return WAIT_FAILED;
    if (pObject->IsOwnedByItsWaiter())
        return WaitToOwnWithEvents(*pObject, milliseconds);
    QEventLoop loop;
    std::atomic<DWORD> result{WAIT_FAILED};
    try
    {
        // The waiter ends the loop once the object is signalled or the time is out; until then
        // the loop delivers the GUI's events.
        std::thread waiter(
            [&]
            {
                result = pObject->Wait(milliseconds);
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        loop.exec();
        waiter.join();
    }
    catch (const std::system_error&)
    {
        return pObject->Wait(milliseconds);
    }
    return result;
}
