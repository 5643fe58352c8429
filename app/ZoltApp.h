#pragma once

#include <atomic>

#include "foundation/ObjectWithMutex.h"

class CLogger;
class CThreadManager;

// The application object: one per process, owner of the process-wide services. Its mutex 0
// ("ZoltSpecificFree") is shared by every instance of the program run by the same user.
//
// A second application object made while one exists is refused: it logs so in the existing
// object's log, owns nothing, and GetZoltApp goes on returning the first.
class CZoltApp : public CObjectWithMutex
{
public:
    CZoltApp();
    ~CZoltApp() override;

private:
    std::atomic<CThreadManager*> m_pThreadManager{nullptr};
    std::atomic<CLogger*> m_pLogger{nullptr};

    friend CThreadManager* GetThreadManager();
    friend CLogger* GetLogger();
};

// The application object; null when none exists.
CZoltApp* GetZoltApp();
// The thread registry; null without an application object.
CThreadManager* GetThreadManager();
// The log; null without an application object.
CLogger* GetLogger();
