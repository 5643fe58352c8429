#include <gtest/gtest.h>

#include "foundation/ImageHeader.h"

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessListContext.h"
#include "process/TestProcess.h"

namespace
{
class GraphProcessContextTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_iLiveAtStart = CCountedGraph::s_iLive;
    }
    void TearDown() override
    {
        EXPECT_EQ(CCountedGraph::s_iLive, m_iLiveAtStart) << "a graph was leaked or freed twice";
        ProcessLogTest::TearDown();
    }
    int Live() const { return CCountedGraph::s_iLive - m_iLiveAtStart; }

    int m_iLiveAtStart = 0;
};

TEST_F(GraphProcessContextTest, StartsEmptyAndKnowsItsKind)
{
    CCountedGraph input;
    CTestProcessTwoOutputs process;
    CGraphProcessContext context(nullptr, &process, &input, nullptr);
    EXPECT_EQ(context.GetInput(), &input);
    EXPECT_EQ(context.GetOwner(), nullptr);
    EXPECT_EQ(context.GetDone(), 0);
    EXPECT_EQ(context.GetTotal(), 0);
    EXPECT_EQ(context.GetResult(), GRAPH_PROCESS_RESULT_OK);
    EXPECT_FALSE(context.IsFinished());
    EXPECT_EQ(context.GetNumberOfOutputs(), 2);

    struct Case
    {
        const CGraphProcessContextInterface* pContext;
        bool bProcess;
        bool bList;
    };
    CGraphProcessContextInterface plain(nullptr, &input, nullptr);
    CGraphProcessListContext list(nullptr, nullptr, &input, nullptr);
    const Case cases[] = {{&plain, false, false}, {&context, true, false}, {&list, false, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pContext->IsProcessContext(), c.bProcess);
        EXPECT_EQ(c.pContext->IsListContext(), c.bList);
    }

    CGraphProcessContext withoutProcess(nullptr, nullptr, &input, nullptr);
    EXPECT_EQ(withoutProcess.GetNumberOfOutputs(), 0);
}

TEST_F(GraphProcessContextTest, SlotsHoldGraphsUntilTakenAndFreeTheRestAtTheEnd)
{
    {
        CGraphProcessContextInterface context(nullptr, nullptr, nullptr);
        auto* pFirst = new CCountedGraph();
        context.SetOutput(pFirst, 0);
        context.SetOutput(new CCountedGraph(), 1);
        // Out of range: ignored, so the caller still owns it.
        CCountedGraph outside;
        context.SetOutput(&outside, 2);
        context.SetOutput(&outside, -1);
        EXPECT_EQ(Live(), 3);

        // Replacing does not delete the previous occupant.
        auto* pReplacement = new CCountedGraph();
        context.SetOutput(pReplacement, 0);
        EXPECT_EQ(Live(), 4);
        delete pFirst;

        context.DeleteOutput(false, 0);
        EXPECT_EQ(Live(), 3);
        delete pReplacement;
        context.DeleteOutput(true, 5);
    }
    EXPECT_EQ(Live(), 0);
}

TEST_F(GraphProcessContextTest, TakeOutputAnswersTheResultCodes)
{
    CGraphProcessContextInterface context(nullptr, nullptr, nullptr);
    auto* pMade = new CCountedGraph();
    context.SetOutput(pMade, 0);

    CGraph* pOutput = nullptr;
    EXPECT_EQ(context.TakeOutput(nullptr, 0), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(context.TakeOutput(&pOutput, 0), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    context.SetFinished(true);
    EXPECT_EQ(context.TakeOutput(&pOutput, 1), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS) << "empty slot";
    EXPECT_EQ(context.TakeOutput(&pOutput, 2), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS) << "no such slot";
    EXPECT_EQ(context.TakeOutput(&pOutput, -1), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_EQ(pOutput, nullptr);

    EXPECT_EQ(context.TakeOutput(&pOutput, 0), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(pOutput, pMade);
    // Taken once: the address now holds the graph, and the slot is empty.
    EXPECT_EQ(context.TakeOutput(&pOutput, 0), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    CGraph* pAgain = nullptr;
    EXPECT_EQ(context.TakeOutput(&pAgain, 0), GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    delete pOutput;

    // A finished run hands over its graph with whatever result it recorded.
    context.SetOutput(new CCountedGraph(), 1);
    context.SetResult(GRAPH_PROCESS_RESULT_WRONG_KIND);
    EXPECT_EQ(context.TakeOutput(&pAgain, 1), GRAPH_PROCESS_RESULT_WRONG_KIND);
    EXPECT_NE(pAgain, nullptr);
    delete pAgain;
}

TEST_F(GraphProcessContextTest, ProgressCountsFromTheDeclaredTotal)
{
    CGraphProcessContextInterface context(nullptr, nullptr, nullptr);
    context.IncrementProgress(nullptr);
    context.SetTotal(3, nullptr);
    EXPECT_EQ(context.GetDone(), 0);
    EXPECT_EQ(context.GetTotal(), 3);
    context.IncrementProgress(nullptr);
    context.IncrementProgress(nullptr);
    EXPECT_EQ(context.GetDone(), 2);
}

TEST_F(GraphProcessContextTest, DeletingAProcessContextDetachesItFromItsProcess)
{
    CCountedGraph input;
    CTestProcess process(1, 1.0);
    auto* pContext = new CGraphProcessContext(nullptr, &process, &input, nullptr);
    process.m_pContext = pContext;
    pContext->SetOutput(new CCountedGraph(), 0);
    delete pContext;
    EXPECT_EQ(process.GetContext(), nullptr);
    EXPECT_EQ(Live(), 1);
}

TEST_F(GraphProcessContextTest, AHandleResolvesOnlyWhileItsContextLives)
{
    auto* pFirst = new CGraphProcessContextInterface(nullptr, nullptr, nullptr);
    const LPARAM first = pFirst->GetHandle();
    EXPECT_NE(first, 0);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(first), pFirst);
    delete pFirst;
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(first), nullptr);

    // A new context, even one at the freed address, has a handle of its own.
    auto* pSecond = new CGraphProcessContextInterface(nullptr, nullptr, nullptr);
    EXPECT_NE(pSecond->GetHandle(), first);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(first), nullptr);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(pSecond->GetHandle()), pSecond);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(0), nullptr);
    EXPECT_EQ(CGraphProcessContextInterface::FromHandle(reinterpret_cast<LPARAM>(pSecond)), nullptr);
    delete pSecond;
}
TEST_F(GraphProcessContextTest, CreateOutputImageMakesANewImageInTheSlot)
{
    CImageSTM source;
    source.SetTitle("Source");
    source.SetSize(2, 3);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            source.m_mxData[row][column] = row * 10 + column;
    source.UpdateLimits();

    CGraphProcessContextInterface context(nullptr, &source, nullptr);
    context.SetFinished(true);
    CImageSTM* pCopy = context.CreateOutputImage(&source, 1);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, &source);
    EXPECT_FALSE(context.IsFinished()) << "a new output makes the run unfinished until declared";
    EXPECT_EQ(pCopy->GetTitle(), "Source");
    ASSERT_EQ(pCopy->GetRows(), 2);
    ASSERT_EQ(pCopy->GetColumns(), 3);
    EXPECT_EQ(pCopy->m_mxData[1][2], 12.0);
    EXPECT_EQ(pCopy->GetMaximum(), 12.0);

    CImageSTM* pEmpty = context.CreateOutputImage(nullptr, 0);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetRows(), 0);
    EXPECT_EQ(pEmpty->GetColumns(), 0);
    EXPECT_NE(pEmpty->GetPalette(), nullptr);

    // A second image for the same slot replaces (and frees) the first.
    EXPECT_NE(context.CreateOutputImage(&source, 1), nullptr);
    EXPECT_EQ(context.CreateOutputImage(&source, 2), nullptr);

    context.SetFinished(true);
    CGraph* pTaken = nullptr;
    EXPECT_EQ(context.TakeOutput(&pTaken, 0), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(pTaken, pEmpty);
    EXPECT_TRUE(pTaken->IsImageSTM());
    delete pTaken;

    // An output of another size is the source's copy but for its values, which are left to fill.
    CImageSTM* pResized = context.CreateOutputImage(&source, 1, 4, 5);
    ASSERT_NE(pResized, nullptr);
    EXPECT_FALSE(context.IsFinished());
    EXPECT_EQ(pResized->GetTitle(), "Source");
    EXPECT_EQ(pResized->GetRows(), 4);
    EXPECT_EQ(pResized->GetColumns(), 5);
    EXPECT_EQ(pResized->GetHeader()->GetNumber("General Info", "Number of rows"), 4.0);
    EXPECT_EQ(pResized->GetHeader()->GetNumber("General Info", "Number of columns"), 5.0);
    EXPECT_EQ(pResized->GetMaximum(), 12.0) << "the limits stay the source's";
    EXPECT_EQ(context.CreateOutputImage(&source, 2, 4, 5), nullptr);
    EXPECT_EQ(context.CreateOutputImage(nullptr, 0, 4, 5), nullptr);
}
TEST_F(GraphProcessContextTest, TakenImagesReadBackTheViewSettingsWrittenAtCreation)
{
    CImageSTM source;
    source.SetSize(2, 2);
    source.SetViewType(1);
    CGraphProcessContextInterface context(nullptr, &source, nullptr);
    CImageSTM* pOutput = context.CreateOutputImage(&source, 0);
    ASSERT_NE(pOutput, nullptr);
    // The process works on the view state; what the header recorded at creation comes back.
    pOutput->SetViewType(0);
    context.SetFinished(true);
    CGraph* pTaken = nullptr;
    ASSERT_EQ(context.TakeOutput(&pTaken, 0), GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(static_cast<CImageSTM*>(pTaken)->GetViewType(), 1);
    delete pTaken;
}

TEST_F(GraphProcessContextTest, CreateOutputCurveMakesACurveInSlotZero)
{
    CCurve source("nm", "nA", 0);
    source.SetTitle("IZ");
    ASSERT_TRUE(source.SetSize(1, 3, true));
    for (int i = 0; i < 3; ++i)
        source.SetPoint(0, i, i, 2.0 * i);
    CImageSTM image;
    image.SetTitle("Image");
    image.SetSize(2, 2);

    CGraphProcessContextInterface context(nullptr, &source, nullptr);
    CGraph* pEmpty = context.CreateOutputCurve(nullptr, false);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_TRUE(pEmpty->IsCurve());

    context.SetFinished(true);
    CGraph* pCopy = context.CreateOutputCurve(&source, false);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_FALSE(context.IsFinished());
    ASSERT_TRUE(pCopy->IsCurve());
    EXPECT_NE(pCopy, &source);
    EXPECT_EQ(static_cast<CCurve*>(pCopy)->GetNumberOfPoints(0), 3);
    EXPECT_EQ(static_cast<CCurve*>(pCopy)->GetY(0, 2), 4.0);

    // Copying any kind keeps the kind of the source; otherwise only a curve is copied.
    CGraph* pImageCopy = context.CreateOutputCurve(&image, true);
    ASSERT_NE(pImageCopy, nullptr);
    EXPECT_TRUE(pImageCopy->IsImageSTM());
    EXPECT_EQ(context.CreateOutputCurve(&image, false), nullptr);
    EXPECT_TRUE(LogContains("[CGraphProcessContextInterface::CreateOutputCurve] The source is not a curve"));

    ASSERT_NE(context.CreateOutputCurve(&source, false), nullptr);
    context.SetFinished(true);
    CGraph* pTaken = nullptr;
    ASSERT_EQ(context.TakeOutput(&pTaken, 0), GRAPH_PROCESS_RESULT_OK);
    EXPECT_TRUE(pTaken->IsCurve());
    delete pTaken;
}
} // namespace
