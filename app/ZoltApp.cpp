#include "app/ZoltApp.h"

#include <new>

#include "app/MutexNamePrefix.h"
#include "app/ThreadManager.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"
#include "platform/win/DebugOutput.h"

namespace
{
std::atomic<CZoltApp*> g_pZoltApp{nullptr};

// Draws the mutex-name prefix before anything else makes a mutex or touches the generator, so
// that every run forms the same names.
CString ApplicationMutexName()
{
    GetMutexNamePrefix();
    return "ZoltSpecificFree";
}
} // namespace

CZoltApp::CZoltApp() : CObjectWithMutex(ApplicationMutexName(), 1)
{
    CZoltApp* pNone = nullptr;
    if (!g_pZoltApp.compare_exchange_strong(pNone, this))
    {
        LogMessage("[CZoltApp::CZoltApp] An application object exists already: the new one is left empty");
        return;
    }
    // Before any measure is converted.
    InitUnitPrefixTable();
    InitUnitFactorCache();
    try
    {
        m_pThreadManager = new CThreadManager;
        m_pLogger = new CLogger;
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA("[CZoltApp::CZoltApp] Out of memory for the thread registry or the log\n");
    }
}

CZoltApp::~CZoltApp()
{
    if (g_pZoltApp.load() != this)
        return;
    // The log goes last, so that threads ending meanwhile can still write to it.
    delete m_pThreadManager.exchange(nullptr);
    delete m_pLogger.exchange(nullptr);
    g_pZoltApp = nullptr;
}

CZoltApp* GetZoltApp()
{
    return g_pZoltApp;
}

CThreadManager* GetThreadManager()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->m_pThreadManager.load() : nullptr;
}

CLogger* GetLogger()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->m_pLogger.load() : nullptr;
}
