#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "common/ProcessLogTest.h"
#include "common/TestChannels.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DspFirmware.h"
#include "dsp/DummyDsp.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/win/Time.h"

namespace
{
// A line that goes on from where the tip is.
class CContinuingLine : public CLithoInstruction
{
public:
    bool ContinuesDrawnPath() const override { return true; }
};

// Run trees made by hand: leaves of kinds that have no step of their own yet (they are done at
// once), blocks and Ifs with their payloads.
class CTree
{
public:
    ~CTree()
    {
        for (_PolynomialMember* pCondition : m_arrConditions)
            FreeTree(pCondition);
    }

    // A simple instruction that does nothing on the host, or a bare node of another kind.
    LithoNode_t* Leaf(int iKind = LITHO_NODE_SIMPLE)
    {
        if (iKind == LITHO_NODE_SIMPLE)
            return Add(std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_WRITE_DIGITAL_BYTE), iKind);
        return Add(std::make_unique<CLithoInstruction>(), iKind);
    }
    LithoNode_t* ContinuingLine() { return Add(std::make_unique<CContinuingLine>(), LITHO_NODE_LINE); }

    LithoNode_t* Block(std::vector<LithoNode_t*> arrChildren)
    {
        LithoNode_t* pNode = Leaf(LITHO_NODE_BLOCK);
        m_arrChildren.push_back(std::move(arrChildren));
        LithoBlock_t& block = m_arrBlocks.emplace_back();
        block.m_ppChildren = m_arrChildren.back().data();
        block.m_iCount = static_cast<int>(m_arrChildren.back().size());
        block.m_iCapacity = block.m_iCount;
        block.m_pNode = pNode;
        pNode->m_pPayload = &block;
        return pNode;
    }

    LithoNode_t* If(_PolynomialMember* pCondition, LithoNode_t* pThen, LithoNode_t* pElse)
    {
        LithoNode_t* pNode = Leaf(LITHO_NODE_IF);
        m_arrConditions.push_back(pCondition);
        LithoIf_t& record = m_arrIfs.emplace_back();
        record.m_pCondition = pCondition;
        record.m_pThen = pThen;
        record.m_pElse = pElse;
        record.m_pNode = pNode;
        pNode->m_pPayload = &record;
        return pNode;
    }

    static LithoBlock_t& BlockOf(LithoNode_t* pNode)
    {
        return *static_cast<LithoBlock_t*>(pNode->m_pPayload);
    }

private:
    LithoNode_t* Add(std::unique_ptr<CLithoInstruction> pInstruction, int iKind)
    {
        pInstruction->GetNode()->m_iKind = iKind;
        m_arrInstructions.push_back(std::move(pInstruction));
        return m_arrInstructions.back()->GetNode();
    }

    std::vector<std::unique_ptr<CLithoInstruction>> m_arrInstructions;
    std::deque<std::vector<LithoNode_t*>> m_arrChildren;
    std::deque<LithoBlock_t> m_arrBlocks;
    std::deque<LithoIf_t> m_arrIfs;
    std::vector<_PolynomialMember*> m_arrConditions;
};

std::vector<int> Executed(std::initializer_list<const LithoNode_t*> nodes)
{
    std::vector<int> flags;
    for (const LithoNode_t* pNode : nodes)
        flags.push_back(pNode->m_iExecuted);
    return flags;
}

// A running simulation: the run thread un-paused, the program over its variables.
class LithoRuntimeTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_pThread = std::make_unique<CLithoThread>();
        m_pThread->SetPaused(false);
        m_pThread->SetSimulation(true);
        SetLithoThread(m_pThread.get());
        SymbolTableInit(&m_symbols);
        m_program.m_pVariables = &m_symbols;
    }
    void TearDown() override
    {
        SetLithoThread(nullptr);
        m_pThread.reset();
        SymbolTableDestroy(&m_symbols);
        ProcessLogTest::TearDown();
    }

    LithoNode_t*& Next() { return m_pThread->m_pNext; }

    std::unique_ptr<CLithoThread> m_pThread;
    CompilerSymbolTable_t m_symbols;
    LithoProgram_t m_program;
    CTree m_tree;
};
} // namespace

TEST_F(LithoRuntimeTest, DispatchKnowsKindsAndNodesAlreadyRun)
{
    LithoNode_t* pNext = nullptr;
    EXPECT_EQ(LithoExecuteNode(nullptr, &m_program, &pNext, 0), 0);
    LithoNode_t* pNone = m_tree.Leaf(LITHO_NODE_NONE);
    EXPECT_EQ(LithoExecuteNode(pNone, &m_program, &pNext, 0), 0);
    EXPECT_EQ(pNone->m_iExecuted, 0);
    // Codes 4 to 6 are no kinds: nothing runs, yet the node counts as run.
    LithoNode_t* pNoKind = m_tree.Leaf(5);
    EXPECT_EQ(LithoExecuteNode(pNoKind, &m_program, &pNext, 0), 0);
    EXPECT_EQ(pNoKind->m_iExecuted, 1);
    EXPECT_EQ(LithoExecuteNode(pNoKind, &m_program, &pNext, 0), 1);
    LithoNode_t* pPoint = m_tree.Leaf();
    EXPECT_EQ(LithoExecuteNode(pPoint, &m_program, nullptr, 0), 1);
    EXPECT_EQ(pPoint->m_iExecuted, 1);
    EXPECT_EQ(LithoSetExecutedTree(pPoint, false), pPoint);
    EXPECT_EQ(pPoint->m_iExecuted, 0);
    EXPECT_EQ(LithoExpandNode(pNone, &m_program, nullptr), nullptr);
    EXPECT_EQ(LithoExecuteNotified(pPoint, nullptr, &pNext, 0), 0);
    EXPECT_EQ(LithoExecuteNotified(pPoint, &m_program, nullptr, 0), 0);
}

TEST_F(LithoRuntimeTest, FinishedProgramRunsAgainOnlyAfterARestart)
{
    LithoNode_t* a = m_tree.Leaf();
    LithoNode_t* x = m_tree.Leaf();
    LithoNode_t* y = m_tree.Leaf();
    LithoNode_t* pInner = m_tree.Block({x, y});
    LithoNode_t* pEmpty = m_tree.Block({});
    LithoNode_t* pRoot = m_tree.Block({a, pInner, pEmpty});
    m_program.m_pRoot = pRoot;
    EXPECT_EQ(LithoExecuteNotified(pRoot, &m_program, &Next(), 0), 1);
    EXPECT_EQ(Executed({a, x, y}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(CTree::BlockOf(pRoot).m_iCurrent, 0);
    EXPECT_EQ(CTree::BlockOf(pInner).m_iCurrent, 0);
    EXPECT_FALSE(Next());
    // Blocks are never marked: running the program again walks it and does nothing.
    EXPECT_EQ(pRoot->m_iExecuted, 0);
    EXPECT_EQ(LithoExecuteNotified(pRoot, &m_program, &Next(), 0), 1);
    EXPECT_EQ(LithoSetExecutedTree(pRoot, true), pEmpty);
    EXPECT_EQ(y->m_iExecuted, 1);
    EXPECT_EQ(pRoot->m_iExecuted, 1);

    CompilerValue_t value;
    ValueSetInteger(&value, 5);
    SymbolTableAdd(&m_symbols, "n", &value, 0, 0);
    ValueSetFloat(&value, 3.25);
    SymbolTableAdd(&m_symbols, "c", &value, 1, 0);
    m_program.m_iLastConfigRun = 1;
    EXPECT_EQ(LithoRestartProgram(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({pRoot, a, pInner, x, y}), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(m_program.m_iLastConfigRun, -1);
    EXPECT_EQ(m_program.m_iConfigRunning, 0);
    SymbolTableGetValue(&m_symbols, 0, &value);
    EXPECT_EQ(value.m_iValue, 0);
    SymbolTableGetValue(&m_symbols, 1, &value);
    EXPECT_EQ(value.m_lfValue, 3.25);

    m_program.m_pVariables = nullptr;
    EXPECT_EQ(LithoRestartProgram(&m_program, &Next()), 0);
    EXPECT_EQ(LithoRestartProgram(nullptr, &Next()), 0);
}

TEST_F(LithoRuntimeTest, StopInANestedBlockResumesAtThatChild)
{
    LithoNode_t* a = m_tree.Leaf();
    LithoNode_t* x = m_tree.Leaf();
    LithoNode_t* y = m_tree.Leaf();
    // A node of no kind runs nothing and answers 0, as a paused instruction does.
    LithoNode_t* pStop = m_tree.Leaf(4);
    LithoNode_t* w = m_tree.Leaf();
    LithoNode_t* b = m_tree.Leaf();
    LithoNode_t* pInner = m_tree.Block({x, y, pStop, w});
    LithoNode_t* pRoot = m_tree.Block({a, pInner, b});
    EXPECT_EQ(LithoExecuteNotified(pRoot, &m_program, &Next(), 0), 0);
    EXPECT_EQ(Executed({a, x, y, w, b}), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(CTree::BlockOf(pRoot).m_iCurrent, 1);
    EXPECT_EQ(CTree::BlockOf(pInner).m_iCurrent, 2);

    // A paused thread runs nothing further.
    m_pThread->SetPaused(true);
    EXPECT_EQ(LithoExecuteNotified(pRoot, &m_program, &Next(), 0), 0);
    EXPECT_EQ(w->m_iExecuted, 0);
    m_pThread->SetPaused(false);
    EXPECT_EQ(LithoExecuteNotified(pRoot, &m_program, &Next(), 0), 1);
    EXPECT_EQ(Executed({w, b}), (std::vector<int>{1, 1}));
    EXPECT_FALSE(m_pThread->IsBusy());
}

TEST_F(LithoRuntimeTest, StepIntoEntersABlockAndRunsOnlyItsFirstChild)
{
    LithoNode_t* a = m_tree.Leaf();
    LithoNode_t* x = m_tree.Leaf();
    LithoNode_t* y = m_tree.Leaf();
    LithoNode_t* b = m_tree.Leaf();
    LithoNode_t* pInner = m_tree.Block({x, y});
    m_program.m_pRoot = m_tree.Block({a, pInner, b});

    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({a, x}), (std::vector<int>{1, 0}));
    EXPECT_EQ(Next(), pInner);
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({x, y}), (std::vector<int>{1, 0}));
    EXPECT_EQ(Next(), y);
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(y->m_iExecuted, 1);
    EXPECT_EQ(Next(), b);
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(b->m_iExecuted, 1);
    EXPECT_FALSE(Next());
    EXPECT_EQ(CTree::BlockOf(m_program.m_pRoot).m_iCurrent, 0);

    // No step while paused, none without a program.
    m_pThread->SetPaused(true);
    EXPECT_EQ(LithoStepInto(&m_program, &Next()), 0);
    m_pThread->SetPaused(false);
    LithoProgram_t empty;
    EXPECT_EQ(LithoStepInto(&empty, &Next()), 0);
    EXPECT_EQ(LithoStepOver(&empty, &Next()), 0);
}

TEST_F(LithoRuntimeTest, StepOverRunsTheNextBlockWhole)
{
    LithoNode_t* a = m_tree.Leaf();
    LithoNode_t* x = m_tree.Leaf();
    LithoNode_t* y = m_tree.Leaf();
    LithoNode_t* b = m_tree.Leaf();
    LithoNode_t* pInner = m_tree.Block({x, y});
    m_program.m_pRoot = m_tree.Block({a, pInner, b});

    ASSERT_EQ(LithoStepOver(&m_program, &Next()), 1);
    EXPECT_EQ(Next(), pInner);
    ASSERT_EQ(LithoStepOver(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({x, y, b}), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Next(), b);

    // With the next slot empty the current child runs whole as well.
    LithoRestartProgram(&m_program, &Next());
    CTree::BlockOf(m_program.m_pRoot).m_iCurrent = 1;
    ASSERT_EQ(LithoStepOver(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({a, x, y, b}), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(Next(), b);

    // Inside the current child a step over takes one of its children.
    LithoRestartProgram(&m_program, &Next());
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    ASSERT_EQ(Next(), y);
    ASSERT_EQ(LithoStepOver(&m_program, &Next()), 1);
    EXPECT_EQ(y->m_iExecuted, 1);
    EXPECT_EQ(Next(), b);
}

TEST_F(LithoRuntimeTest, IfStepsItsChosenBranchAndLoopsRunWhole)
{
    LithoNode_t* x = m_tree.Leaf();
    LithoNode_t* y = m_tree.Leaf();
    LithoNode_t* z = m_tree.Leaf();
    LithoNode_t* pIf = m_tree.If(NewBooleanMember(true), m_tree.Block({x, y}), m_tree.Block({z}));
    LithoNode_t* pLoop = m_tree.Leaf(LITHO_NODE_WHILE);
    m_program.m_pRoot = m_tree.Block({pIf, pLoop});

    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({x, y, z}), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Next(), y);
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(Executed({y, z}), (std::vector<int>{1, 0}));
    EXPECT_EQ(Next(), pLoop);
    // A loop is not stepped into: a step runs it whole and moves past it.
    ASSERT_EQ(LithoStepInto(&m_program, &Next()), 1);
    EXPECT_EQ(pLoop->m_iExecuted, 1);
    EXPECT_FALSE(Next());

    // Reset clears below the If; a condition that does not evaluate takes the else branch.
    EXPECT_EQ(LithoResetNode(pIf, &m_program, &Next()), 1);
    EXPECT_EQ(Executed({x, y}), (std::vector<int>{0, 0}));
    _PolynomialMember* pChildren[POLY_MAX_ARGUMENTS] = {NewIntegerMember(1), NewIntegerMember(0)};
    LithoNode_t* pBroken = m_tree.If(NewCallMember(POLY_CODE_DIVIDE, pChildren), m_tree.Block({x}), nullptr);
    ASSERT_EQ(LithoStepOverNode(pBroken, &m_program, &Next()), 1);
    EXPECT_EQ(x->m_iExecuted, 0);
    LithoNode_t* pElse = m_tree.If(NewBooleanMember(false), m_tree.Block({x}), m_tree.Block({z}));
    ASSERT_EQ(LithoStepOverNode(pElse, &m_program, &Next()), 1);
    EXPECT_EQ(Executed({x, z}), (std::vector<int>{0, 1}));
    EXPECT_EQ(LithoSetExecutedTree(pElse, true), z);
    EXPECT_EQ(x->m_iExecuted, 1);
}

TEST_F(LithoRuntimeTest, DrawingEndsBeforeWhatDoesNotContinueIt)
{
    LithoNode_t* pStart = m_tree.Block({m_tree.Leaf()});
    m_program.m_iConfigCount = 2;
    m_program.m_iCurrentConfig = 1;
    m_program.m_ppStartConfigs[1] = pStart;
    m_program.m_ppFinishConfigs[1] = m_tree.Block({m_tree.Leaf()});

    LithoRunDrawingConfig(true, &m_program, &Next());
    EXPECT_EQ(m_program.m_iLastConfigRun, 1);
    EXPECT_EQ(m_program.m_iConfigRunning, 0);
    EXPECT_EQ(m_program.m_iNotify, 1);
    // The start code ran and was reset for the next drawing.
    EXPECT_EQ(CTree::BlockOf(pStart).m_ppChildren[0]->m_iExecuted, 0);

    // Lines that go on from the tip keep drawing; anything else ends the drawing first.
    EXPECT_EQ(LithoExecuteNode(m_tree.ContinuingLine(), &m_program, &Next(), 0), 1);
    EXPECT_EQ(m_program.m_iLastConfigRun, 1);
    EXPECT_EQ(LithoExecuteNode(m_tree.Leaf(LITHO_NODE_LINE), &m_program, &Next(), 0), 1);
    EXPECT_EQ(m_program.m_iLastConfigRun, -1);

    // Outside the configurations nothing runs, but the markers move.
    m_program.m_iCurrentConfig = 7;
    LithoRunDrawingConfig(true, &m_program, &Next());
    EXPECT_EQ(m_program.m_iLastConfigRun, 1);
    // A real run leaves the configuration code to the DSP.
    m_pThread->SetSimulation(false);
    LithoRunDrawingConfig(false, &m_program, &Next());
    EXPECT_EQ(m_program.m_iLastConfigRun, 1);
}

namespace
{
// A clock that moves only when the code under test sleeps.
std::atomic<ULONGLONG> s_ulFakeNow{0};
ULONGLONG FakeClock()
{
    return s_ulFakeNow;
}
void FakeSleep(DWORD dwMilliseconds)
{
    s_ulFakeNow += dwMilliseconds;
}
} // namespace

TEST_F(LithoRuntimeTest, SimulatedWaitSleepsInSteps)
{
    SetClockHook(FakeClock);
    SetSleepHook(FakeSleep);
    EXPECT_EQ(LithoSimulatedWait(-5), 0);
    EXPECT_EQ(LithoSimulatedWait(450), 600);
    EXPECT_EQ(s_ulFakeNow, 600u);
    m_pThread->SetPaused(true);
    EXPECT_EQ(LithoSimulatedWait(450), 0);
    m_pThread->SetPaused(false);
    m_pThread->m_bStopThread = TRUE;
    EXPECT_EQ(LithoSimulatedWait(INT_MAX), 0);
    SetLithoThread(nullptr);
    EXPECT_EQ(LithoSimulatedWait(450), 0);
    SetSleepHook(nullptr);
    SetClockHook(nullptr);
}

namespace
{
// A control unit whose inputs have a gain of 4.
class CGainElectronics : public CElectronics
{
public:
    // A Z gain of 2 (index 34).
    CGainElectronics() { m_iZGain = 34; }
    double GetInputGain(int iInput) const override { return iInput == 2 ? 4.0 : 1.0; }
};

// A simulated board of a chosen sampling frequency that takes blocks as a board delivers them.
class CTestDsp : public CDummyDsp
{
public:
    explicit CTestDsp(double lfFrequency) { m_lfSamplingFrequency = lfFrequency; }
    void Deliver(int iKind, const std::vector<int>& arrPayload)
    {
        DspDataBlock block(DSP_BLOCK_HEADER_WORDS, 0);
        block[DSP_HEADER_KIND] = iKind;
        block[DSP_HEADER_LENGTH] = static_cast<int>(arrPayload.size());
        block[DSP_HEADER_COMPLETE] = 1;
        block[DSP_HEADER_PARTS] = 1;
        block.insert(block.end(), arrPayload.begin(), arrPayload.end());
        OnDataBlock(block);
    }
};

// The acquisition objects the runtime reads before a run.
class AcquisitionRuntimeTest : public LithoRuntimeTest
{
protected:
    void TearDown() override
    {
        for (void (*pClear)() :
             {+[] { SetMicro(nullptr); }, +[] { SetDsp(nullptr); }, +[] { SetTopo(nullptr); },
              +[] { SetActivePiezoSettings(nullptr); }, +[] { SetHeadSettings(nullptr); },
              +[] { SetElectronics(nullptr); }, +[] { SetFeedback(nullptr); },
              +[] { SetScanOptions(nullptr); }, +[] { SetDADoc(nullptr); },
              +[] { SetLithoCodeManager(nullptr); }, +[] { SetManipulationSettings(nullptr); },
              +[] { SetLithoSettings(nullptr); }})
            pClear();
        LithoRuntimeTest::TearDown();
    }
};
} // namespace

TEST_F(AcquisitionRuntimeTest, PreparationTakesConfigurationSpeedsAndCalibrations)
{
    EXPECT_EQ(LithoPrepareRuntime(nullptr, m_pThread.get()), -1);
    EXPECT_EQ(LithoPrepareRuntime(&m_program, nullptr), -1);

    CLithoCodeManager manager;
    manager.m_iSelectedDrawingConfig = 2;
    manager.m_iManipulationDrawingConfig = 3;
    SetLithoCodeManager(&manager);
    m_program.m_iConfigRunning = 1;
    ASSERT_EQ(LithoPrepareRuntime(&m_program, m_pThread.get()), 0);
    EXPECT_EQ(m_program.m_iConfigRunning, 0);
    EXPECT_EQ(m_program.m_iLastConfigRun, -1);
    EXPECT_EQ(m_program.m_iCurrentConfig, 2);
    // Without a microscope object there are no speeds, and every input is uncalibrated.
    EXPECT_EQ(m_program.m_fXYSpeedFactor, 0.0f);
    EXPECT_EQ(m_program.m_fZSpeedFactor, 0.0f);
    EXPECT_EQ(m_program.m_pInputCalibrations[3].m_fFactor, 1.0f);
    for (float fFactor : m_program.m_pfUnitFactors)
        EXPECT_EQ(fFactor, 1.0f);
    EXPECT_EQ(m_program.m_fLastFactor, 1.0f);
    CManipulationSettings manipulation;
    manipulation.m_bActive = true;
    SetManipulationSettings(&manipulation);
    LithoPrepareRuntime(&m_program, m_pThread.get());
    EXPECT_EQ(m_program.m_iCurrentConfig, 3);

    CMicro micro;
    SetMicro(&micro);
    CTopo topo;
    topo.SetXYGain(2.0);
    topo.SetZGain(3.0);
    SetTopo(&topo);
    CPiezoSettings piezo;
    piezo.SetXCalibration(-10.0);
    piezo.SetZCalibration(5.0);
    SetActivePiezoSettings(&piezo);
    // Without a board there is no sampling frequency: no XY speed, and the Z speed is at least 1.
    LithoPrepareRuntime(&m_program, m_pThread.get());
    EXPECT_EQ(m_program.m_fXYSpeedFactor, 0.0f);
    EXPECT_EQ(m_program.m_fZSpeedFactor, 1.0f);
    CTestDsp dsp(10000.0);
    SetDsp(&dsp);
    // The Z conversion needs the head as well as the board.
    CHeadSettings zHead;
    SetHeadSettings(&zHead);
    CLithoSettings settings;
    settings.SetXYSpeed(1000.0);
    SetLithoSettings(&settings);
    LithoPrepareRuntime(&m_program, m_pThread.get());
    // 1000 nm/s x 65536 / (20 V x 2 x 10 nm/V) per nm / 10 kHz; 500 nm/s x 3276.8 / (5 x 3) / 10 kHz.
    EXPECT_FLOAT_EQ(m_program.m_fXYSpeedFactor, 16.384f);
    EXPECT_FLOAT_EQ(m_program.m_fZSpeedFactor, 500.0f * 3276.8f / 15.0f / 10000.0f);

    CDADoc document;
    CChannelsManagerInput* pInput = document.GetChannelsManagerInput();
    for (int i = 0; i < 3; ++i)
    {
        CChannelInput* pChannel = AddTestInputChannel(*pInput, i == 2 ? "Channel 2" : "Unnamed", i, -1,
                                                      "Input", "Standard", false, 0.001);
        if (i == 2)
            pChannel->SetUnit("nA", 20.0, 0.5, 0);
    }
    SetDADoc(&document);
    LithoPrepareRuntime(&m_program, m_pThread.get());
    EXPECT_FLOAT_EQ(m_program.m_pInputCalibrations[2].m_fFactor, 0.02f);
    EXPECT_FLOAT_EQ(m_program.m_pInputCalibrations[2].m_fOffset, 0.5f);
    EXPECT_EQ(m_program.m_pInputCalibrations[1].m_fFactor, 1.0f);
    EXPECT_EQ(m_program.m_pInputCalibrations[23].m_fOffset, 0.0f);
}

TEST_F(AcquisitionRuntimeTest, UnitFactorsFollowTheHeadAndTheGains)
{
    CHeadSettings head;
    head.m_strType = "AFM";
    SetHeadSettings(&head);
    // Without the scan parameters every factor is 1.
    EXPECT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 1.0f);
    CTopo topo;
    topo.SetZGain(-2.0);
    SetTopo(&topo);
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 50.0f / 2.0f * 0.0001f);
    head.m_strType = "STM";
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 25.0f);

    // The feedback input's gain divides, unless the scan options leave it out.
    CGainElectronics electronics;
    electronics.AddLockIn(0, std::make_unique<CLockIn>(0));
    SetElectronics(&electronics);
    CFeedback feedback;
    CTestInputChannel input("Channel 3", 3, 3);
    feedback.m_pChannel = &input;
    SetFeedback(&feedback);
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 50.0f / 8.0f);
    CScanOptions options;
    options.m_bIgnoreInputGain = true;
    SetScanOptions(&options);
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 25.0f);
    head.m_strType = "Tuning Fork";
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 25.0f);
    feedback.m_bTuningForkForce = true;
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(LITHO_UNIT_SET_POINT), 0.0025f);

    // The Z gain is the control unit's, which has no sign.
    const float expected[] = {1, 0.0025f, 0.0001f, 0.0001f, 0.0001f, 1, 1, 1, 1, 1, 0.0015f, 0.00075f};
    for (int kind = 0; kind < LITHO_UNIT_FACTORS; ++kind)
        EXPECT_FLOAT_EQ(LithoGetUnitFactor(kind), expected[kind]) << kind;
    // A Z gain of 0 is nothing to divide by.
    topo.SetZGain(0.0);
    EXPECT_FLOAT_EQ(LithoGetUnitFactor(11), 0.0015f);
}

TEST_F(AcquisitionRuntimeTest, LithographyBlocksAreReadWithinTheirLength)
{
    int words[3] = {};
    EXPECT_FALSE(ReadDspWords(words, 3));
    int count = 0;
    EXPECT_FALSE(ReadDspEvent(&count));
    EXPECT_TRUE(ReadDspPointBlock(1, 1, FALSE, nullptr).empty());

    CTestDsp dsp(10000.0);
    SetDsp(&dsp);
    dsp.Deliver(DSP_BLOCK_LITHOGRAPHY, {7, 8, 9, 10});
    ASSERT_TRUE(ReadDspWords(words, 3));
    EXPECT_EQ(std::vector<int>(words, words + 3), (std::vector<int>{7, 8, 9}));
    // A block shorter than what is read is dropped.
    dsp.Deliver(DSP_BLOCK_LITHOGRAPHY, {1});
    EXPECT_FALSE(ReadDspWords(words, 3));
    EXPECT_TRUE(LogContains("[ReadDspWords] A lithography block of 1 words where 3 were wanted is dropped"));
    EXPECT_FALSE(dsp.HasNewData());
    // A block of another kind stays for its reader.
    dsp.Deliver(DSP_BLOCK_GENERAL_DATA, {5});
    EXPECT_FALSE(ReadDspWords(words, 1));
    EXPECT_TRUE(dsp.HasNewData());
    dsp.ClearNewData();
    CTestDsp queue(10000.0);
    SetDsp(&queue);

    queue.Deliver(DSP_BLOCK_LITHOGRAPHY, {2, 11, 12});
    const std::unique_ptr<int[]> piEvent = ReadDspEvent(&count);
    ASSERT_TRUE(piEvent);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(piEvent[1], 11);

    // Three points of three channels: channels 0 and 1 share the first three words.
    auto word = [](int low, int high)
    { return static_cast<int>((static_cast<unsigned>(high) << 16) | (low & 0xFFFF)); };
    queue.Deliver(DSP_BLOCK_LITHOGRAPHY,
                  {word(1, -4), word(-2, 5), word(3, 32767), word(-32768, 0), word(0, 0), word(7, 99)});
    const std::vector<std::vector<int>> values = ReadDspPointBlock(3, 3, TRUE, m_pThread.get());
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(values[1], (std::vector<int>{-4, 5, 32767}));
    EXPECT_EQ(values[2], (std::vector<int>{-32768, 0, 7}));
    queue.Deliver(DSP_BLOCK_LITHOGRAPHY, {1, 2, 3, 4, 5});
    EXPECT_TRUE(ReadDspPointBlock(3, 3, TRUE, m_pThread.get()).empty());
    EXPECT_TRUE(
        LogContains("[ReadDspPointBlock] A point block of 5 words for 3 points of 3 channels is dropped"));
    queue.Deliver(DSP_BLOCK_LITHOGRAPHY, {});
    EXPECT_TRUE(ReadDspPointBlock(3, 3, TRUE, m_pThread.get()).empty());
    EXPECT_FALSE(queue.HasNewData());
}
