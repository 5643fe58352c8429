#pragma once

class CGraphProcess;

// The part of a dialog or sheet that keeps the process it last started, so that the same settings
// can be applied again to other images later. It owns the process it keeps. GUI thread only.
class CGraphProcessMultipleInterface
{
public:
    CGraphProcessMultipleInterface() = default;
    CGraphProcessMultipleInterface(const CGraphProcessMultipleInterface&) = delete;
    CGraphProcessMultipleInterface& operator=(const CGraphProcessMultipleInterface&) = delete;
    virtual ~CGraphProcessMultipleInterface();

    // Deletes the process kept and keeps the new one (null keeps none).
    void SetProcess(CGraphProcess* pProcess);
    void DeleteProcess() { SetProcess(nullptr); }
    CGraphProcess* GetProcess() const { return m_pProcess; }

protected:
    CGraphProcess* m_pProcess = nullptr;
};
