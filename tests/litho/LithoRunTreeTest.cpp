#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/ProcessLogTest.h"
#include "common/TestChannels.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstIf.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWhile.h"
#include "litho/instructions/LithoInstWithReturn.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/win/Time.h"

namespace
{
_PolynomialMember* Call(int iCode, _PolynomialMember* pFirst, _PolynomialMember* pSecond)
{
    _PolynomialMember* children[POLY_MAX_ARGUMENTS] = {pFirst, pSecond};
    return NewCallMember(iCode, children);
}

_PolynomialMember* Named(const char* pszName)
{
    _PolynomialMember* pMember = NewStringMember(pszName);
    SetText(pMember, pszName);
    return pMember;
}

// A design view that pauses the run when the tip reaches one instruction.
class CPausingView : public CLithoDesignView
{
public:
    void SetTipPosition(double x, double y, CLithoInstruction* pInstruction) override
    {
        CLithoDesignView::SetTipPosition(x, y, pInstruction);
        if (pInstruction && pInstruction == m_pPauseAt)
            GetLithoThread()->SetPaused(true);
    }
    CLithoInstruction* m_pPauseAt = nullptr;
};

// A simulated run over the code manager's variables, with the design view registered.
class LithoRunTreeTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_thread.SetPaused(false);
        m_thread.SetSimulation(true);
        SetLithoThread(&m_thread);
        SetLithoCodeManager(&m_manager);
        SetLithoDesignView(&m_view);
        // The tip travels without waiting.
        m_settings.SetXYSpeed(1e12);
        SetLithoSettings(&m_settings);
        m_program.m_pVariables = m_manager.GetSymbolTable();
    }
    void TearDown() override
    {
        for (void (*pClear)() : {+[] { SetLithoThread(nullptr); }, +[] { SetLithoCodeManager(nullptr); },
                                 +[] { SetLithoDesignView(nullptr); }, +[] { SetMicro(nullptr); },
                                 +[] { SetDADoc(nullptr); }, +[] { SetLithoSettings(nullptr); }})
            pClear();
        ProcessLogTest::TearDown();
    }

    int Variable(const char* pszName, int iType = COMPILER_VALUE_INTEGER)
    {
        CompilerValue_t value;
        iType == COMPILER_VALUE_FLOAT ? ValueSetFloat(&value, 0.0) : ValueSetInteger(&value, 0);
        return SymbolTableAdd(m_manager.GetSymbolTable(), pszName, &value, 0, 0);
    }
    double Value(int iIndex)
    {
        CompilerValue_t value;
        SymbolTableGetValue(m_manager.GetSymbolTable(), iIndex, &value);
        return ValueGetFloat(&value);
    }
    _PolynomialMember* Var(int iIndex) { return NewVariableMember(iIndex, "v"); }
    // variable := value.
    CLithoInstSimple* Assign(int iVariable, _PolynomialMember* pValue)
    {
        auto* pAssign = new CLithoInstSimple(LITHO_SIMPLE_ASSIGNMENT);
        pAssign->SetArgument(0, Var(iVariable));
        pAssign->SetArgument(1, pValue);
        return pAssign;
    }
    CLithoInstFor* For(int iVariable, _PolynomialMember* pFrom, _PolynomialMember* pTo,
                       _PolynomialMember* pStep, CLithoInstruction* pBody)
    {
        auto* pFor = new CLithoInstFor();
        pFor->SetVariable(iVariable);
        pFor->SetFrom(pFrom);
        pFor->SetTo(pTo);
        pFor->SetStep(pStep);
        pFor->SetBody(pBody);
        return pFor;
    }
    int Run(CLithoInstruction* pRoot)
    {
        m_program.m_pRoot = pRoot->GetNode();
        return LithoExecuteNotified(pRoot->GetNode(), &m_program, &m_thread.m_pNext, 0);
    }

    CLithoThread m_thread;
    CLithoCodeManager m_manager;
    CPausingView m_view;
    CLithoSettings m_settings;
    LithoProgram_t m_program;
};
} // namespace

TEST_F(LithoRunTreeTest, LoopsCountAsTheirBoundsSay)
{
    const int n = Variable("n");
    const int s = Variable("s");
    const int x = Variable("x", COMPILER_VALUE_FLOAT);
    const int c = Variable("c");
    // s := s x 10 + n shows the order of the passes.
    auto digits = [&]
    { return Assign(s, Call(POLY_CODE_PLUS, Call(POLY_CODE_TIMES, Var(s), NewIntegerMember(10)), Var(n))); };
    CLithoInstBlock up;
    up.AddChild(For(n, NewIntegerMember(1), NewIntegerMember(3), nullptr, digits()));
    EXPECT_EQ(Run(&up), 1);
    EXPECT_EQ(Value(s), 123);
    EXPECT_EQ(Value(n), 4);
    EXPECT_TRUE(up.GetChild(0)->IsExecuted());

    CLithoInstBlock down;
    down.AddChild(Assign(s, NewIntegerMember(0)));
    down.AddChild(For(n, NewIntegerMember(3), NewIntegerMember(1), nullptr, digits()));
    Run(&down);
    EXPECT_EQ(Value(s), 321);
    EXPECT_EQ(Value(n), 0);

    CLithoInstBlock quarters;
    quarters.AddChild(For(x, NewFloatMember(0.0), NewFloatMember(1.0), NewFloatMember(0.25),
                          Assign(c, Call(POLY_CODE_PLUS, Var(c), NewIntegerMember(1)))));
    Run(&quarters);
    EXPECT_EQ(Value(c), 5);
    EXPECT_EQ(Value(x), 1.25);

    // The wrong direction runs no pass and leaves the start value.
    CLithoInstBlock wrong;
    wrong.AddChild(Assign(s, NewIntegerMember(0)));
    wrong.AddChild(For(n, NewIntegerMember(1), NewIntegerMember(3), NewIntegerMember(-1), digits()));
    Run(&wrong);
    EXPECT_EQ(Value(s), 0);
    EXPECT_EQ(Value(n), 1);

    // Near the end of the range the count does not wrap into an endless loop.
    CLithoInstBlock edge;
    edge.AddChild(Assign(c, NewIntegerMember(0)));
    edge.AddChild(For(n, NewIntegerMember(2147483640), NewIntegerMember(2147483647), NewIntegerMember(5),
                      Assign(c, Call(POLY_CODE_PLUS, Var(c), NewIntegerMember(1)))));
    Run(&edge);
    EXPECT_EQ(Value(c), 2);

    auto* pWhile = new CLithoInstWhile();
    pWhile->SetCondition(Call(POLY_CODE_LESS, Var(n), NewIntegerMember(5)));
    pWhile->SetBody(Assign(n, Call(POLY_CODE_PLUS, Var(n), NewIntegerMember(1))));
    auto* pNever = new CLithoInstWhile();
    pNever->SetCondition(NewBooleanMember(false));
    pNever->SetBody(Assign(c, NewIntegerMember(99)));
    CLithoInstBlock whiles;
    whiles.AddChild(Assign(n, NewIntegerMember(0)));
    whiles.AddChild(pWhile);
    whiles.AddChild(pNever);
    Run(&whiles);
    EXPECT_EQ(Value(n), 5);
    EXPECT_EQ(Value(c), 2);
    EXPECT_TRUE(pNever->IsExecuted());

    // An If without Else and a false condition runs nothing and is still marked.
    auto* pIf = new CLithoInstIf();
    pIf->SetCondition(NewBooleanMember(false));
    pIf->SetThen(Assign(c, NewIntegerMember(7)));
    CLithoInstBlock conditional;
    conditional.AddChild(pIf);
    Run(&conditional);
    EXPECT_EQ(Value(c), 2);
    EXPECT_TRUE(pIf->IsExecuted());
    EXPECT_EQ(pIf->GetBranchTaken(), 0);
}

TEST_F(LithoRunTreeTest, PauseResumesInTheNestedBlock)
{
    const int n = Variable("n");
    auto* pPoint = new CLithoInstPoint();
    pPoint->SetPosition(10.0, 20.0);
    m_view.m_pPauseAt = pPoint;
    auto* pInner = new CLithoInstBlock();
    CLithoInstruction* pFirst = Assign(n, NewIntegerMember(1));
    CLithoInstruction* pLast = Assign(n, NewIntegerMember(3));
    pInner->AddChild(pFirst);
    pInner->AddChild(Assign(n, NewIntegerMember(2)));
    pInner->AddChild(pPoint);
    pInner->AddChild(pLast);
    CLithoInstBlock root;
    CLithoInstruction* pAfter = Assign(n, NewIntegerMember(4));
    root.AddChild(Assign(n, NewIntegerMember(0)));
    root.AddChild(pInner);
    root.AddChild(pAfter);
    EXPECT_EQ(Run(&root), 0);
    EXPECT_TRUE(pPoint->IsExecuted());
    EXPECT_FALSE(pLast->IsExecuted());
    EXPECT_EQ(Value(n), 2);
    EXPECT_EQ(m_view.GetTipPosition(), CRealPoint(10.0, 20.0));
    EXPECT_EQ(root.GetBlock()->m_iCurrent, 1);
    EXPECT_EQ(pInner->GetBlock()->m_iCurrent, 3);

    m_view.m_pPauseAt = nullptr;
    m_thread.SetPaused(false);
    EXPECT_EQ(Run(&root), 1);
    EXPECT_TRUE(pLast->IsExecuted());
    EXPECT_TRUE(pAfter->IsExecuted());
    EXPECT_EQ(Value(n), 4);
    EXPECT_EQ(root.GetBlock()->m_iCurrent, 0);

    // A pause inside a For body ends the loop at once.
    auto* pDwell = new CLithoInstPoint();
    pDwell->SetPosition(0.0, 0.0);
    m_view.m_pPauseAt = pDwell;
    CLithoInstBlock loop;
    loop.AddChild(For(n, NewIntegerMember(1), NewIntegerMember(3), nullptr, pDwell));
    EXPECT_EQ(Run(&loop), 1);
    EXPECT_EQ(Value(n), 1);
    EXPECT_TRUE(loop.GetChild(0)->IsExecuted());
}

TEST_F(LithoRunTreeTest, StepIntoAndOverWalkTheTree)
{
    const int n = Variable("n");
    CLithoInstBlock root;
    CLithoInstruction* pFirst = Assign(n, NewIntegerMember(1));
    CLithoInstruction* pLoop =
        For(n, NewIntegerMember(1), NewIntegerMember(2), nullptr, new CLithoInstBlock());
    auto* pInner = new CLithoInstBlock();
    CLithoInstruction* pA = Assign(n, NewIntegerMember(10));
    CLithoInstruction* pB = Assign(n, NewIntegerMember(11));
    pInner->AddChild(pA);
    pInner->AddChild(pB);
    root.AddChild(pFirst);
    root.AddChild(pLoop);
    root.AddChild(pInner);
    m_program.m_pRoot = root.GetNode();
    LithoNode_t*& next = m_thread.m_pNext;
    ASSERT_EQ(LithoStepInto(&m_program, &next), 1);
    EXPECT_TRUE(pFirst->IsExecuted());
    EXPECT_EQ(next, pLoop->GetNode());
    // A loop is not stepped into: it runs whole.
    ASSERT_EQ(LithoStepInto(&m_program, &next), 1);
    EXPECT_EQ(Value(n), 3);
    EXPECT_EQ(next, pInner->GetNode());
    // Step into enters the block and runs only its first child.
    ASSERT_EQ(LithoStepInto(&m_program, &next), 1);
    EXPECT_TRUE(pA->IsExecuted());
    EXPECT_FALSE(pB->IsExecuted());
    EXPECT_EQ(next, pB->GetNode());
    ASSERT_EQ(LithoStepOver(&m_program, &next), 1);
    EXPECT_EQ(Value(n), 11);
    EXPECT_EQ(next, nullptr);

    // Step over with the block as the next instruction runs it whole.
    LithoRestartProgram(&m_program, &next);
    ASSERT_EQ(LithoStepOver(&m_program, &next), 1);
    ASSERT_EQ(LithoStepOver(&m_program, &next), 1);
    ASSERT_EQ(next, pInner->GetNode());
    ASSERT_EQ(LithoStepOver(&m_program, &next), 1);
    EXPECT_TRUE(pA->IsExecuted());
    EXPECT_TRUE(pB->IsExecuted());
    EXPECT_EQ(next, nullptr);
}

TEST_F(LithoRunTreeTest, ExpansionRefusesWhatTheHardwareCannotDo)
{
    CDADoc document;
    CChannelsManagerOutput* pOutputs = document.GetChannelsManagerOutput();
    for (auto [name, index] : {std::pair{"Out 2", 1}, std::pair{"Amplitude (2nd)", 10},
                               std::pair{"Amplitude", 15}, std::pair{"Out 5", 4}})
        AddTestOutputChannel(*pOutputs, name, index);
    AddTestInputChannel(*document.GetChannelsManagerInput(), "Channel 2", 2);
    SetDADoc(&document);
    CMicro micro;
    SetMicro(&micro);
    m_manager.m_arrDrawingConfigNames.Add("Pen");

    struct Case_t
    {
        std::unique_ptr<CLithoInstruction> pInstruction;
        const char* pszReport;
    };
    auto setValue = [](const char* pszOutput)
    {
        auto pSimple = std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_SET_VALUE);
        pSimple->SetArgument(1, Named(pszOutput));
        pSimple->SetArgument(2, NewFloatMember(1.0));
        return pSimple;
    };
    auto simple = [](int iCode, _PolynomialMember* pArgument)
    {
        auto pSimple = iCode == LITHO_SIMPLE_READ_DIGITAL_BIT ? std::make_unique<CLithoInstWithReturn>(iCode)
                                                              : std::make_unique<CLithoInstSimple>(iCode);
        pSimple->SetArgument(0, pArgument);
        return pSimple;
    };
    auto line = [](double x, _PolynomialMember** ppChannels)
    {
        auto pLine = std::make_unique<CLithoInstLine>();
        _PolynomialMember* pX = NewFloatMember(x);
        SetText(pX, "40000");
        pLine->SetEndPointExpressions(pX, NewFloatMember(0.0));
        pLine->SetNumPoints(ppChannels ? NewIntegerMember(10) : nullptr);
        pLine->SetInputChannels(ppChannels);
        return pLine;
    };
    auto ramp = std::make_unique<CLithoInstDoRamp>();
    ramp->SetArgument(LITHO_RAMP_OUTPUT_CHANNEL, Named("Out 5"));
    ramp->SetArgument(LITHO_RAMP_OUTPUT_CHANNEL_2, Named("Out 5"));
    Case_t cases[] = {
        {setValue("Out 2"), "This channel cannot be used in SetValue.\n"},
        {setValue("Amplitude (2nd)"), "Instruction \"SetValue\" cannot be used with 'Amplitude (2nd)' "
                                      "channel when amplitude gain is in 'Auto' "
                                      "mode.\n"},
        {setValue("Amplitude"), "Instruction \"SetValue\" cannot be used with 'Amplitude' channel when "
                                "amplitude gain is in 'Auto' mode.\n"},
        {setValue("Nowhere"), "Invalid output channel name: Nowhere\n"},
        {simple(LITHO_SIMPLE_SET_DYNAMIC, NewBooleanMember(true)),
         "Instruction \"SetDynamic\" is only available to Tessarel Control Unit (with Dynamic Board) "
         "users.\n"},
        {simple(LITHO_SIMPLE_SET_LASER, NewBooleanMember(true)),
         "Instruction \"SetLaser\" is only available to Tessarel Control Unit users.\n"},
        {simple(LITHO_SIMPLE_READ_DIGITAL_BIT, NewIntegerMember(1)),
         "Instruction \"ReadDigitalBit\" is only available to Tessarel Control Unit users.\n"},
        {simple(LITHO_SIMPLE_SET_DRAWING_CONFIG, Named("Brush")), "Invalid drawing configuration: Brush\n"},
        {line(
             1.0, new _PolynomialMember* [2] { Named("Nope"), nullptr }),
         "Invalid input channel name: Nope\n"},
        {std::move(ramp), "Cannot use same channel twice in DoRamp\n"}};
    for (Case_t& test : cases)
    {
        CStringArray report;
        EXPECT_EQ(LithoExpandNode(test.pInstruction->GetNode(), &m_program, &report), nullptr)
            << test.pszReport;
        ASSERT_EQ(report.GetSize(), 1) << test.pszReport;
        EXPECT_EQ(report[0], CString(test.pszReport));
    }

    // Without a microscope positions stay in DAC units as written, and must lie in the scan range.
    SetMicro(nullptr);
    CStringArray report;
    const auto pFar = line(40000.0, nullptr);
    EXPECT_EQ(LithoExpandNode(pFar->GetNode(), &m_program, &report), nullptr);
    ASSERT_EQ(report.GetSize(), 1);
    EXPECT_EQ(report[0], CString("Position outside the scan range: 40000\n"));
    auto pZ = std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_Z_MOVE);
    _PolynomialMember* pHeight = NewFloatMember(-50000.0);
    SetText(pHeight, "-50000");
    pZ->SetArgument(0, pHeight);
    EXPECT_EQ(LithoExpandNode(pZ->GetNode(), &m_program, &report), nullptr);
    EXPECT_EQ(report[1], CString("Position outside the scan range: -50000\n"));
}

TEST_F(LithoRunTreeTest, ExpansionBuildsTheRunTree)
{
    const int n = Variable("n");
    CLithoInstBlock root;
    auto* pLine = new CLithoInstLine();
    pLine->SetEndPointExpressions(Var(n), Call(POLY_CODE_PLUS, NewIntegerMember(2), NewIntegerMember(3)));
    root.AddChild(For(n, Call(POLY_CODE_MINUS, NewIntegerMember(5), NewIntegerMember(4)), NewIntegerMember(3),
                      nullptr, pLine));
    auto* pIf = new CLithoInstIf();
    pIf->SetCondition(NewBooleanMember(true));
    pIf->SetThen(new CLithoInstPoint());
    root.AddChild(pIf);
    CStringArray report;
    LithoNode_t** ppNodes = LithoExpandNode(root.GetNode(), &m_program, &report);
    ASSERT_NE(ppNodes, nullptr);
    ASSERT_EQ(ppNodes[1], nullptr);
    const std::unique_ptr<CLithoInstruction> pRun(CLithoInstruction::GetInstruction(ppNodes[0]));
    delete[] ppNodes;
    EXPECT_TRUE(report.IsEmpty());
    auto* pBlock = dynamic_cast<CLithoInstBlock*>(pRun.get());
    ASSERT_NE(pBlock, nullptr);
    EXPECT_LT(pBlock->GetNode()->m_iId, 0);
    auto* pFor = dynamic_cast<CLithoInstFor*>(pBlock->GetChild(0));
    ASSERT_NE(pFor, nullptr);
    // A single node becomes the For's body itself; its bounds are folded.
    auto* pRunLine = dynamic_cast<CLithoInstLine*>(pFor->GetBody());
    ASSERT_NE(pRunLine, nullptr);
    EXPECT_EQ(pFor->GetFrom()->m_iCode, POLY_NODE_INTEGER);
    // A variable coordinate is kept within the scan range; a constant one is folded.
    EXPECT_EQ(pRunLine->GetLine()->m_pEndX->m_iCode, POLY_CODE_MAX);
    EXPECT_EQ(pRunLine->GetLine()->m_pEndX->m_pChildren[1]->m_iCode, POLY_CODE_MIN);
    EXPECT_TRUE(IsConstant(pRunLine->GetLine()->m_pEndY));
    auto* pRunIf = dynamic_cast<CLithoInstIf*>(pBlock->GetChild(1));
    ASSERT_NE(pRunIf, nullptr);
    EXPECT_LT(pRunIf->GetThen()->GetNode()->m_iId, 0);
}

TEST_F(LithoRunTreeTest, SimpleStepsInSimulation)
{
    const int n = Variable("n");
    CLithoInstBlock root;
    // A Float into an Integer variable is truncated.
    root.AddChild(Assign(n, NewFloatMember(2.75)));
    auto* pConfig = new CLithoInstSimple(LITHO_SIMPLE_SET_DRAWING_CONFIG);
    pConfig->SetArgument(0, NewIntegerMember(2));
    root.AddChild(pConfig);
    m_program.m_iConfigCount = 2;
    m_program.m_iCurrentConfig = 1;
    Run(&root);
    EXPECT_EQ(Value(n), 2);
    EXPECT_EQ(m_program.m_iCurrentConfig, 1);

    // Each wait is whole steps of 200 ms: Sleep 50, ZMove of 10 at 50 nm/s, a ramp of amplitude 1
    // at speed -5.
    m_settings.SetZSpeed(50.0);
    auto pSleep = std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_SLEEP);
    pSleep->SetArgument(0, NewIntegerMember(50));
    auto pZMove = std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_Z_MOVE);
    pZMove->SetArgument(0, NewFloatMember(10.0));
    auto pRamp = std::make_unique<CLithoInstDoRamp>();
    pRamp->SetArgument(LITHO_RAMP_NUM_POINTS, NewIntegerMember(1));
    pRamp->SetArgument(LITHO_RAMP_AMPLITUDE, NewFloatMember(1.0));
    pRamp->SetArgument(LITHO_RAMP_SPEED, NewFloatMember(-5.0));
    for (CLithoInstruction* pStep :
         std::initializer_list<CLithoInstruction*>{pSleep.get(), pZMove.get(), pRamp.get()})
    {
        const ULONGLONG ulStart = GetTickCount64();
        EXPECT_EQ(LithoExecuteNotified(pStep->GetNode(), &m_program, &m_thread.m_pNext, 0), 1);
        EXPECT_GE(GetTickCount64() - ulStart, 200u);
        EXPECT_TRUE(pStep->IsExecuted());
    }
}
