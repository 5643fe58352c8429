#pragma once

#include "process/GraphProcessContextInterface.h"

class CGraphProcess;

// The context of one process's run, owned by the process (its m_pContext) from the start of the
// run until the caller releases it, or kept for good when the run is lost.
class CGraphProcessContext : public CGraphProcessContextInterface
{
public:
    CGraphProcessContext(CCommonThread* pThread, CGraphProcess* pProcess, CGraph* pInput, CWnd* pOwner);
    // The process forgets this context first; the outputs not taken go with it.
    ~CGraphProcessContext() override;

    bool IsProcessContext() const override { return true; }

    CGraphProcess* GetProcess() const { return m_pProcess; }
    // The process's number of outputs, 0 without a process.
    int GetNumberOfOutputs() const;
    // The process and the input given at construction are the run's own copies from here on,
    // deleted with the context.
    void OwnRunCopies() { m_bOwnsRunCopies = true; }

    CGraphProcess* m_pProcess;

private:
    bool m_bOwnsRunCopies = false;
};
