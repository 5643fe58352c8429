#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "platform/ui/Document.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"
#include "process/GraphProcessList.h"
#include "process/GraphProcessListContext.h"
#include "process/GraphProcessMultipleInterface.h"
#include "process/TestProcess.h"

namespace
{
constexpr UINT WM_LIST_TEST_MARKER = WM_APP + 2;

// Records the chain notices it handles; on "finished" it takes the chain's context over, as the
// receiving window does, and keeps its output and result.
class CListOwnerWnd : public CWnd
{
public:
    CListOwnerWnd()
    {
        m_hFinished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hMarker = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ~CListOwnerWnd() override
    {
        CloseHandle(m_hFinished);
        CloseHandle(m_hMarker);
    }

    std::vector<WPARAM> m_kinds;
    std::vector<int> m_totals;
    std::unique_ptr<CGraph> m_pOutput;
    int m_iResult = -1;
    int m_iLiveContexts = 0;
    HANDLE m_hFinished;
    HANDLE m_hMarker;

protected:
    LRESULT OnList(WPARAM wParam, LPARAM lParam)
    {
        m_kinds.push_back(wParam);
        CGraphProcessContextInterface* pContext = CGraphProcessContextInterface::FromHandle(lParam);
        if (pContext)
            ++m_iLiveContexts;
        if (wParam == GRAPH_PROCESS_NOTIFY_STARTED && pContext)
            m_totals.push_back(pContext->GetTotal());
        if (wParam == GRAPH_PROCESS_NOTIFY_FINISHED)
        {
            if (pContext)
            {
                CGraph* pOutput = nullptr;
                pContext->TakeOutput(&pOutput, 0);
                m_pOutput.reset(pOutput);
                m_iResult = pContext->GetResult();
                delete pContext;
            }
            SetEvent(m_hFinished);
        }
        return 0;
    }
    LRESULT OnMarker(WPARAM, LPARAM)
    {
        SetEvent(m_hMarker);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListOwnerWnd, CWnd)
ON_MESSAGE(WM_GRAPH_PROCESS_LIST, &CListOwnerWnd::OnList)
ON_MESSAGE(WM_LIST_TEST_MARKER, &CListOwnerWnd::OnMarker)
END_MESSAGE_MAP()

// Copies an input image into an output image titled "<title> out"; a curve is the wrong kind.
class CImageCopyProcess : public CGraphProcess
{
public:
    CImageCopyProcess() = default;
    explicit CImageCopyProcess(const CImageCopyProcess* pOther) : CGraphProcess(pOther) {}
    const char* GetRuntimeClassName() const override { return "CImageCopyProcess"; }
    CString GetName() const override { return "Copy"; }
    CGraphProcess* CreateClone() const override { return new CImageCopyProcess(this); }
    void Process(CGraphProcessContextInterface* pContext) override
    {
        CGraph* pInput = pContext->GetInput();
        if (!pInput->IsImageSTM())
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_WRONG_KIND);
            return;
        }
        CImageSTM* pOutput = pContext->CreateOutputImage(static_cast<CImageSTM*>(pInput), 0);
        pOutput->SetTitle(pInput->GetTitle() + " out");
        pContext->SetFinished(true);
    }
};

CImageSTM* MakeImage(const char* title, int rows = 4, int columns = 4)
{
    auto* pImage = new CImageSTM();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = r + c;
    pImage->UpdateLimits();
    pImage->SetTitle(title);
    return pImage;
}

class GraphProcessListTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_iLiveAtStart = CCountedGraph::s_iLive;
        ASSERT_TRUE(m_window.Create(nullptr, "List owner", WS_OVERLAPPED, CRect(0, 0, 120, 80), nullptr, 0));
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        m_window.m_pOutput.reset();
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "an output was leaked or freed twice";
        GuiTest::TearDown();
    }
    bool DeliverPosted()
    {
        ResetEvent(m_window.m_hMarker);
        m_window.PostMessage(WM_LIST_TEST_MARKER);
        return WaitForSingleObjectWithEvents(m_window.m_hMarker, TEST_BOUND_MS) == WAIT_OBJECT_0;
    }

    CListOwnerWnd m_window;
    int m_iLiveAtStart = 0;
};

TEST_F(GraphProcessListTest, AnEmptyListStartedPostsStartedWithNoStepsAndFinishesWithACopy)
{
    std::unique_ptr<CImageSTM> pInput(MakeImage("Topo"));
    CGraphProcessList list;
    EXPECT_TRUE(list.IsIdle());
    EXPECT_TRUE(list.Start(pInput.get(), &m_window));
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);

    EXPECT_EQ(m_window.m_kinds,
              (std::vector<WPARAM>{GRAPH_PROCESS_NOTIFY_STARTED, GRAPH_PROCESS_NOTIFY_FINISHED}));
    EXPECT_EQ(m_window.m_totals, std::vector<int>{0});
    EXPECT_EQ(m_window.m_iResult, GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(m_window.m_pOutput, nullptr);
    EXPECT_NE(m_window.m_pOutput.get(), pInput.get());
    EXPECT_TRUE(m_window.m_pOutput->IsImageSTM());
    EXPECT_EQ(list.GetContext(), nullptr) << "the window owns the context of a finished chain";
    EXPECT_TRUE(list.Stop());
}

TEST_F(GraphProcessListTest, AChainRunsEachProcessOnThePreviousOutputAndNamesTheResult)
{
    std::unique_ptr<CImageSTM> pInput(MakeImage("Topo"));
    CGraphProcessList list;
    list.Add(new CTestProcess(2, 1.0));
    list.Add(new CTestProcess(3, 1.0));
    list.Start(pInput.get(), &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);

    // One step notice per process, not per step of a process: the processes themselves post nothing.
    EXPECT_EQ(m_window.m_kinds,
              (std::vector<WPARAM>{GRAPH_PROCESS_NOTIFY_STARTED, GRAPH_PROCESS_NOTIFY_PROGRESS,
                                   GRAPH_PROCESS_NOTIFY_PROGRESS, GRAPH_PROCESS_NOTIFY_FINISHED}));
    EXPECT_EQ(m_window.m_totals, std::vector<int>{2});
    ASSERT_NE(m_window.m_pOutput, nullptr);
    EXPECT_EQ(m_window.m_pOutput->GetTitle(), "Topo out :Test out :Test")
        << "each process's name is recorded";

    // The same chain at once on this thread gives the same graph, its names left to the caller.
    CGraph* pOutput = nullptr;
    EXPECT_EQ(list.RunSync(pInput.get(), &pOutput), GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(pOutput->GetTitle(), "Topo out out");
    delete pOutput;
}

TEST_F(GraphProcessListTest, AFailingStepEndsTheChainWithItsCodeAndNoOutput)
{
    std::unique_ptr<CImageSTM> pInput(MakeImage("Topo"));
    CGraphProcessList list;
    list.Add(new CTestProcess(1, 1.0));
    list.Add(new CUncopiedProcess());
    list.Add(new CTestProcess(1, 1.0));
    list.Start(pInput.get(), &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(m_window.m_kinds.back(), static_cast<WPARAM>(GRAPH_PROCESS_NOTIFY_FINISHED));
    EXPECT_EQ(m_window.m_iResult, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(m_window.m_pOutput, nullptr);

    struct Case_t
    {
        const char* name;
        bool bNullEntry;
        int iExpected;
    };
    for (const Case_t& c : {Case_t{"null entry", true, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS},
                            Case_t{"curve into an image process", false, GRAPH_PROCESS_RESULT_NOT_FINISHED}})
    {
        CGraphProcessList chain;
        chain.Add(new CTestProcess(1, 1.0));
        chain.Add(c.bNullEntry ? nullptr : new CTestProcess(1, 1.0));
        CCurve curve("", "", 0);
        CGraph* pOutput = nullptr;
        EXPECT_EQ(chain.RunSync(c.bNullEntry ? static_cast<CGraph*>(pInput.get()) : &curve, &pOutput),
                  c.iExpected)
            << c.name;
        EXPECT_EQ(pOutput, nullptr) << c.name;
    }
}

TEST_F(GraphProcessListTest, AStopDuringTheSecondProcessPostsNoFinishedAndLeavesNoContext)
{
    std::unique_ptr<CImageSTM> pInput(MakeImage("Topo"));
    HANDLE hSecondRuns = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto* pSecond = new CTestProcess(5, 1.0);
    pSecond->m_onStep = [hSecondRuns](CGraphProcessContextInterface* pContext, int)
    {
        SetEvent(hSecondRuns);
        const DWORD dwStart = GetTickCount();
        while (!pContext->GetThread()->m_bStopThread && GetTickCount() - dwStart < TEST_BOUND_MS)
            Sleep(1);
    };
    CGraphProcessList list;
    list.Add(new CTestProcess(1, 1.0));
    list.Add(pSecond);
    list.Add(new CTestProcess(1, 1.0));
    list.Start(pInput.get(), &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(hSecondRuns, TEST_BOUND_MS), WAIT_OBJECT_0);
    CGraphProcessListContext* pContext = list.GetContext();
    ASSERT_NE(pContext, nullptr);
    const LPARAM handle = pContext->GetHandle();

    EXPECT_TRUE(list.Stop());
    m_window.m_iLiveContexts = 0;
    EXPECT_TRUE(list.IsIdle());
    EXPECT_EQ(list.GetContext(), nullptr);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(handle), nullptr)
        << "the stopped chain's notices name a context that is gone";
    ASSERT_TRUE(DeliverPosted());
    EXPECT_EQ(std::count(m_window.m_kinds.begin(), m_window.m_kinds.end(), GRAPH_PROCESS_NOTIFY_FINISHED), 0);
    EXPECT_EQ(m_window.m_iLiveContexts, 0) << "no notice handled after the stop names a context";
    EXPECT_EQ(m_window.m_pOutput, nullptr);

    // The list can run again after a stop.
    pSecond->m_onStep = nullptr;
    list.Start(pInput.get(), &m_window);
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
    ASSERT_NE(m_window.m_pOutput, nullptr);
    EXPECT_EQ(m_window.m_pOutput->GetTitle(), "Topo out :Test out :Test out :Test");
    CloseHandle(hSecondRuns);
}

TEST_F(GraphProcessListTest, ACopyClonesEachProcessAndEntriesAreBounded)
{
    CGraphProcessList list;
    list.Add(new CTestProcess(7, 2.5));
    list.Add(new CUncopiedProcess());
    const CGraphProcessList copy(list);
    ASSERT_EQ(copy.GetSize(), 2);
    const auto* pClone = dynamic_cast<const CTestProcess*>(copy.GetAt(0));
    ASSERT_NE(pClone, nullptr);
    EXPECT_NE(pClone, list.GetAt(0));
    EXPECT_EQ(pClone->m_iSteps, 7);
    EXPECT_EQ(copy.GetAt(1), nullptr) << "a process without a clone becomes a null entry";
    EXPECT_EQ(copy.GetAt(-1), nullptr);
    EXPECT_EQ(copy.GetAt(2), nullptr);
    EXPECT_TRUE(list.RemoveLast());
    EXPECT_TRUE(list.RemoveLast());
    EXPECT_FALSE(list.RemoveLast());
}

// Stands in for the application's documents: keeps every graph it takes.
class CKeepingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool) override
    {
        m_graphs.emplace_back(pGraph);
        m_names.emplace_back("");
        return &m_view;
    }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString& processName, const CString&) override
    {
        m_graphs.emplace_back(pGraph);
        m_names.push_back(processName);
        return &m_document;
    }

    std::vector<std::unique_ptr<CGraph>> m_graphs;
    std::vector<CString> m_names;
    CWnd m_view;
    CDocument m_document;
};

class GraphProcessMultipleTest : public GraphProcessListTest
{
protected:
    void SetUp() override
    {
        GraphProcessListTest::SetUp();
        SetGraphDocumentOpener(&m_opener);
    }
    void TearDown() override
    {
        SetGraphDocumentOpener(nullptr);
        m_opener.m_graphs.clear();
        GraphProcessListTest::TearDown();
    }
    CKeepingOpener m_opener;
};

TEST_F(GraphProcessMultipleTest, ApplyAndOpenOpensEveryResultWithTheProcessName)
{
    std::unique_ptr<CImageSTM> pFirst(MakeImage("A"));
    std::unique_ptr<CImageSTM> pSecond(MakeImage("B"));
    CGraphProcessMultipleInterface multiple;
    EXPECT_EQ(multiple.ApplyAndOpen(), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS) << "no process";
    multiple.SetProcess(new CImageCopyProcess());
    EXPECT_TRUE(multiple.SelectGraphs(true, pFirst.get()));
    EXPECT_FALSE(multiple.IsMultiple());
    EXPECT_TRUE(multiple.SelectGraphs(true, pSecond.get()));
    EXPECT_TRUE(multiple.IsMultiple());

    EXPECT_EQ(multiple.ApplyAndOpen(), GRAPH_PROCESS_RESULT_OK);
    ASSERT_EQ(m_opener.m_graphs.size(), 2u);
    EXPECT_EQ(m_opener.m_graphs[0]->GetTitle(), "A out");
    EXPECT_EQ(m_opener.m_graphs[1]->GetTitle(), "B out");
    EXPECT_EQ(m_opener.m_names, (std::vector<CString>{"Copy", "Copy"}));
    m_opener.m_graphs.clear();

    // A result that is neither image nor curve cannot be opened: 3, and none is.
    multiple.SetProcess(new CTestProcess(1, 1.0));
    EXPECT_EQ(multiple.ApplyAndOpen(), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_TRUE(m_opener.m_graphs.empty());
}

TEST_F(GraphProcessMultipleTest, ApplyAndOpenStopsAtTheFirstFailureAndOpensNothing)
{
    std::unique_ptr<CImageSTM> pFirst(MakeImage("A"));
    CCurve curve("", "", 0);
    std::unique_ptr<CImageSTM> pThird(MakeImage("C"));
    CGraphProcessMultipleInterface multiple;
    multiple.SetProcess(new CImageCopyProcess());
    for (CGraph* pGraph : {static_cast<CGraph*>(pFirst.get()), static_cast<CGraph*>(&curve),
                           static_cast<CGraph*>(pThird.get())})
        multiple.SelectGraphs(true, pGraph);

    // A waiting run of a process that did not finish answers 4.
    EXPECT_EQ(multiple.ApplyAndOpen(), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_TRUE(m_opener.m_graphs.empty());

    CArray<CGraph*> results;
    EXPECT_EQ(multiple.RunOnAll(&results), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    ASSERT_EQ(results.GetSize(), 1) << "the results made before the failure stay";
    delete results[0];
    EXPECT_EQ(multiple.RunOnAll(nullptr), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
}

TEST_F(GraphProcessMultipleTest, SelectGraphsTakesOnlyImagesWhenOthersAreOffered)
{
    CCurve curve("", "", 0);
    std::unique_ptr<CImageSTM> pImage(MakeImage("A"));
    CGraphProcessMultipleInterface multiple;
    EXPECT_FALSE(multiple.SelectGraphs(false, &curve));
    EXPECT_EQ(multiple.GetGraphs().GetSize(), 0);
    // No other open image: the image alone.
    EXPECT_TRUE(multiple.SelectGraphs(false, pImage.get()));
    ASSERT_EQ(multiple.GetGraphs().GetSize(), 1);
    EXPECT_EQ(multiple.GetGraphs()[0], pImage.get());

    CGraph* pOutput = nullptr;
    EXPECT_EQ(multiple.RunOne(new CTestProcess(1, 1.0), pImage.get(), &pOutput), GRAPH_PROCESS_RESULT_OK);
    ASSERT_NE(pOutput, nullptr);
    EXPECT_NE(multiple.GetProcess(), nullptr) << "the process is kept for the other images";
    delete pOutput;
}
} // namespace
