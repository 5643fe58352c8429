#pragma once

#include <atomic>
#include <functional>

#include "data/Graph.h"
#include "foundation/CommonThread.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"
#include "process/GraphProcess.h"

// A graph that counts its live instances, so that a test sees every output that was not freed.
class CCountedGraph : public CGraph
{
public:
    explicit CCountedGraph(bool bCurve = false) : m_bCurve(bCurve) { ++s_iLive; }
    CCountedGraph(const CCountedGraph& other) : CGraph(other), m_bCurve(other.m_bCurve) { ++s_iLive; }
    ~CCountedGraph() override { --s_iLive; }

    bool IsCurve() const override { return m_bCurve; }

    bool m_bCurve;
    static inline std::atomic<int> s_iLive{0};
};

// An image process in miniature: given an image-kind graph it makes a copy titled "<title> out"
// in steps; given a curve it records a wrong kind. A test can act at each step. A run works on a
// copy of the process, which keeps the test's step action and reports its worker to the original.
class CTestProcess : public CGraphProcess
{
public:
    CTestProcess(int iSteps, double lfFactor) : m_iSteps(iSteps), m_lfFactor(lfFactor) {}
    explicit CTestProcess(const CTestProcess* pOther)
        : CGraphProcess(pOther), m_iSteps(pOther->m_iSteps), m_lfFactor(pOther->m_lfFactor),
          m_onStep(pOther->m_onStep), m_pWorkerThreadId(pOther->m_pWorkerThreadId)
    {
    }

    const char* GetRuntimeClassName() const override { return "CTestProcess"; }
    CString GetName() const override { return "Test"; }
    CGraphProcess* CreateClone() const override { return new CTestProcess(this); }
    CGraph* CopyInput(const CGraph* pInput) const override
    {
        const auto* pCounted = dynamic_cast<const CCountedGraph*>(pInput);
        return pCounted ? new CCountedGraph(*pCounted) : CGraphProcess::CopyInput(pInput);
    }

    void Process(CGraphProcessContextInterface* pContext) override
    {
        *m_pWorkerThreadId = GetCurrentThreadId();
        CGraph* pInput = pContext->GetInput();
        if (!pInput)
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
            return;
        }
        if (pInput->IsCurve())
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_WRONG_KIND);
            return;
        }
        pContext->SetTotal(m_iSteps, nullptr);
        auto* pOutput = new CCountedGraph();
        pOutput->SetTitle(pInput->GetTitle() + " out");
        pContext->SetOutput(pOutput, 0);
        pContext->SetFinished(false);
        for (int i = 0; i < m_iSteps; ++i)
        {
            if (m_onStep)
                m_onStep(pContext, i);
            if (!StepProgress(pContext))
                return;
        }
        pContext->SetFinished(true);
    }

    int m_iSteps;
    double m_lfFactor;
    // Called before step i, on the worker.
    std::function<void(CGraphProcessContextInterface*, int)> m_onStep;
    std::atomic<DWORD> m_dwWorkerThreadId{0};
    // The original's, for every copy.
    std::atomic<DWORD>* m_pWorkerThreadId = &m_dwWorkerThreadId;
};

// A process of a class that cannot be cloned.
class CUncopiedProcess : public CGraphProcess
{
public:
    const char* GetRuntimeClassName() const override { return "CUncopiedProcess"; }
};

// A derived class copied as itself, not as its base.
class CTestProcessTwoOutputs : public CTestProcess
{
public:
    CTestProcessTwoOutputs() : CTestProcess(1, 2.0) {}
    explicit CTestProcessTwoOutputs(const CTestProcessTwoOutputs* pOther) : CTestProcess(pOther) {}

    const char* GetRuntimeClassName() const override { return "CTestProcessTwoOutputs"; }
    int GetNumberOfOutputs() const override { return 2; }
    CGraphProcess* CreateClone() const override { return new CTestProcessTwoOutputs(this); }
};

// Bound of every wait of a test for a worker.
inline constexpr DWORD TEST_BOUND_MS = 10000;

// Waits for the process's last run to end; false when it did not end within the bound.
inline bool WaitForRunEnd(CGraphProcess* pProcess)
{
    CCommonThread* pThread = pProcess->GetThread();
    return !pThread || WaitForSingleObject(pThread->GetThreadHandle(), TEST_BOUND_MS) == WAIT_OBJECT_0;
}
