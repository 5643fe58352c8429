#pragma once

#include <atomic>

#include "platform/ui/WinApp.h"

class CBrushManager;
class CGraphReader;

// The application class of the program's executables: the window layer's application with the
// format table that every reader of files asks and the cache of solid brushes. Only the process's application
// object (the first one made) builds a format table.
class CCommonApp : public CWinApp
{
public:
    CCommonApp();
    ~CCommonApp() override;

    CGraphReader* GetGraphReader() const { return m_pGraphReader; }
    // The cache of solid brushes (GetBrushManager, foundation/BrushManager.h).
    CBrushManager* GetBrushManager() const { return m_pBrushManager; }

private:
    std::atomic<CBrushManager*> m_pBrushManager{nullptr};
    // Worker threads ask for it while the application may be ending.
    std::atomic<CGraphReader*> m_pGraphReader{nullptr};
};
