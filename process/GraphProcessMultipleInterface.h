#pragma once

#include "platform/win/Array.h"

class CGraph;
class CGraphProcess;

// The part of a dialog or sheet that keeps the process it last started, so that the same settings
// can be applied again to other images later: it keeps the process and the images to apply it to,
// lets the user pick them, runs the process on each and opens each result. It owns the process it
// keeps, never the images. GUI thread only.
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

    // More than one image listed.
    bool IsMultiple() const { return m_arrGraphs.GetSize() > 1; }
    // Keeps the process and runs it on the input, waiting without a progress dialog; the code of
    // the run, *ppOutput (holding null) receiving output 0 on 0.
    int RunOne(CGraphProcess* pProcess, CGraph* pInput, CGraph** ppOutput);
    // Lists the images to apply the process to: with bOnlyThis the graph alone; otherwise the
    // graph must be an image (else false), and the user picks among the open images of its size
    // (the graph alone when there are no others). False when the user did not confirm; true and
    // nothing listed when fewer than 2 images could be chosen.
    bool SelectGraphs(bool bOnlyThis, CGraph* pGraph);
    // Runs the kept process on each listed image in turn, appending the results (owned by the
    // caller) to the array; the first failing run's code ends it at once, the results made before
    // staying in the array. 3 without a process or an array.
    int RunOnAll(CArray<CGraph*>* pResults);
    // RunOnAll, then each result opened: an image in a new image window with the process's name,
    // a curve in a new document of its kind. On the first failure every result is deleted and
    // nothing is opened; a result of any other kind gives 3 and the ones after it are deleted.
    int ApplyAndOpen();

    const CArray<CGraph*>& GetGraphs() const { return m_arrGraphs; }

protected:
    CGraphProcess* m_pProcess = nullptr;
    CArray<CGraph*> m_arrGraphs;
};
