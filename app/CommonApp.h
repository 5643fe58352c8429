#pragma once

#include <atomic>

#include "platform/ui/WinApp.h"

class CGraphReader;

// The application class of the program's executables: the window layer's application with the
// format table that every reader of files asks. Only the process's application object (the first
// one made) builds a format table.
class CCommonApp : public CWinApp
{
public:
    CCommonApp();
    ~CCommonApp() override;

    CGraphReader* GetGraphReader() const { return m_pGraphReader; }

private:
    // Worker threads ask for it while the application may be ending.
    std::atomic<CGraphReader*> m_pGraphReader{nullptr};
};
