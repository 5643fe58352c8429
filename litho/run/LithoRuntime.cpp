#include "litho/run/LithoRuntime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstIf.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWhile.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Time.h"

namespace
{
// The host memory of a node record, which the DSP lays out alike.
constexpr int NODE_RECORD_MEMORY = 32;
constexpr DWORD SIMULATED_WAIT_STEP_MS = 200;
constexpr int CONFIG_START = 1;
constexpr int CONFIG_FINISH = -1;

using StepFunction = int (*)(LithoNode_t*, LithoProgram_t*, LithoNode_t**);

BYTE* At(BYTE* pBuffer, int offset)
{
    return pBuffer ? pBuffer + offset : nullptr;
}

LithoBlock_t* GetBlock(LithoNode_t* pNode)
{
    return pNode && pNode->m_iKind == LITHO_NODE_BLOCK ? static_cast<LithoBlock_t*>(pNode->m_pPayload)
                                                       : nullptr;
}

LithoIf_t* GetIf(LithoNode_t* pNode)
{
    return pNode && pNode->m_iKind == LITHO_NODE_IF ? static_cast<LithoIf_t*>(pNode->m_pPayload) : nullptr;
}

bool IsPaused()
{
    const CLithoThread* pThread = GetLithoThread();
    return pThread && pThread->IsPaused();
}

void SetBusy(bool bBusy)
{
    if (CLithoThread* pThread = GetLithoThread())
        pThread->SetBusy(bBusy);
}

// A step with the run thread busy and the code view following; 0 while paused.
int NotifiedStep(StepFunction pStep, LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (IsPaused())
        return 0;
    SetBusy(true);
    const int result = pStep(pNode, pProgram, ppNext);
    SetBusy(false);
    LithoNotifyProgress(pProgram);
    return result;
}

// The block's current index moves on; the next slot names the new current child, or stays empty
// when the index wrapped to the first.
void Advance(LithoBlock_t* pBlock, LithoNode_t** ppNext)
{
    if (++pBlock->m_iCurrent >= pBlock->m_iCount)
    {
        pBlock->m_iCurrent = 0;
        *ppNext = nullptr;
        return;
    }
    *ppNext = pBlock->m_ppChildren[pBlock->m_iCurrent];
}

// A block runs from its current child to its end, and starts over at the first child.
int ExecuteBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    LithoBlock_t* pBlock = GetBlock(pNode);
    if (!pBlock)
        return -1;
    while (pBlock->m_iCurrent < pBlock->m_iCount)
    {
        if (!LithoExecuteNotified(pBlock->m_ppChildren[pBlock->m_iCurrent], pProgram, ppNext, iExtra))
            return 0;
        Advance(pBlock, ppNext);
        if (!*ppNext)
            break;
        LithoNotifyProgress(pProgram);
    }
    return 1;
}

int ResetBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    LithoBlock_t* pBlock = GetBlock(pNode);
    for (int i = 0; pBlock && i < pBlock->m_iCount; ++i)
        if (!LithoResetNode(pBlock->m_ppChildren[i], pProgram, ppNext))
            return 0;
    *ppNext = nullptr;
    if (pBlock)
        pBlock->m_iCurrent = 0;
    pNode->m_iExecuted = 0;
    return 1;
}

int StepIntoBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    LithoBlock_t* pBlock = GetBlock(pNode);
    if (!pBlock || pBlock->m_iCount <= 0)
        return 0;
    if (!NotifiedStep(LithoStepIntoNode, pBlock->m_ppChildren[pBlock->m_iCurrent], pProgram, ppNext))
        return 0;
    if (!*ppNext)
        Advance(pBlock, ppNext);
    return 1;
}

int StepOverBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (*ppNext && (*ppNext)->m_iId == pNode->m_iId)
    {
        const int result = LithoExecuteNotified(pNode, pProgram, ppNext, 0);
        *ppNext = nullptr;
        return result;
    }
    LithoBlock_t* pBlock = GetBlock(pNode);
    if (!pBlock || pBlock->m_iCount <= 0)
        return 0;
    LithoNode_t* pChild = pBlock->m_ppChildren[pBlock->m_iCurrent];
    if (!*ppNext)
    {
        if (!LithoExecuteNotified(pChild, pProgram, ppNext, 0))
            return 0;
        Advance(pBlock, ppNext);
        return 1;
    }
    // The next instruction lies inside the current child.
    if (!NotifiedStep(LithoStepOverNode, pChild, pProgram, ppNext))
        return 0;
    if (!*ppNext)
        Advance(pBlock, ppNext);
    return 1;
}

LithoNode_t* SetExecutedTreeOfBlock(LithoNode_t* pNode, bool bExecuted)
{
    pNode->m_iExecuted = bExecuted ? 1 : 0;
    LithoNode_t* pLast = pNode;
    const LithoBlock_t* pBlock = GetBlock(pNode);
    for (int i = 0; pBlock && i < pBlock->m_iCount; ++i)
        if (LithoNode_t* pVisited = LithoSetExecutedTree(pBlock->m_ppChildren[i], bExecuted))
            pLast = pVisited;
    return pLast;
}

// An If steps its chosen branch: the then branch when the condition holds (a condition that
// does not evaluate counts as false), else the else branch; nothing without one.
int StepIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, StepFunction pStep)
{
    const LithoIf_t* pIf = GetIf(pNode);
    if (!pIf)
        return 1;
    BOOL bOk = FALSE;
    const BOOL bCondition = EvaluateBoolean(pIf->m_pCondition, pProgram, &bOk);
    LithoNode_t* pBranch = bCondition && bOk ? pIf->m_pThen : pIf->m_pElse;
    return pBranch ? NotifiedStep(pStep, pBranch, pProgram, ppNext) : 1;
}

int StepIntoIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    return StepIf(pNode, pProgram, ppNext, LithoStepIntoNode);
}

int StepOverIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    return StepIf(pNode, pProgram, ppNext, LithoStepOverNode);
}

int ResetIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    const LithoIf_t* pIf = GetIf(pNode);
    pNode->m_iExecuted = 0;
    for (LithoNode_t* pBranch : {pIf ? pIf->m_pThen : nullptr, pIf ? pIf->m_pElse : nullptr})
        if (pBranch)
        {
            LithoSetExecutedTree(pBranch, false);
            LithoResetNode(pBranch, pProgram, ppNext);
        }
    *ppNext = nullptr;
    return 1;
}

LithoNode_t* SetExecutedTreeOfIf(LithoNode_t* pNode, bool bExecuted)
{
    pNode->m_iExecuted = bExecuted ? 1 : 0;
    LithoNode_t* pLast = pNode;
    const LithoIf_t* pIf = GetIf(pNode);
    for (LithoNode_t* pBranch : {pIf ? pIf->m_pThen : nullptr, pIf ? pIf->m_pElse : nullptr})
        if (LithoNode_t* pVisited = LithoSetExecutedTree(pBranch, bExecuted))
            pLast = pVisited;
    return pLast;
}

LithoNode_t* LoopBody(const LithoNode_t* pNode)
{
    if (pNode->m_iKind == LITHO_NODE_WHILE)
        return static_cast<const LithoWhile_t*>(pNode->m_pPayload)->m_pBody;
    return static_cast<const LithoFor_t*>(pNode->m_pPayload)->m_pBody;
}

int ResetLoop(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    LithoSetExecutedTree(pNode, false);
    if (LithoNode_t* pBody = pNode->m_pPayload ? LoopBody(pNode) : nullptr)
        LithoResetNode(pBody, pProgram, ppNext);
    *ppNext = nullptr;
    return 1;
}

LithoNode_t* SetExecutedTreeOfLoop(LithoNode_t* pNode, bool bExecuted)
{
    pNode->m_iExecuted = bExecuted ? 1 : 0;
    LithoNode_t* pVisited = pNode->m_pPayload ? LithoSetExecutedTree(LoopBody(pNode), bExecuted) : nullptr;
    return pVisited ? pVisited : pNode;
}

// What each kind does for the runtime; a kind's Part fills its row. An empty entry takes the
// runtime's common behaviour.
struct KindSteps_t
{
    int iKind;
    int (*pExecute)(LithoNode_t*, LithoProgram_t*, LithoNode_t**, int);
    StepFunction pReset;
    StepFunction pStepInto;
    StepFunction pStepOver;
    LithoNode_t* (*pSetExecutedTree)(LithoNode_t*, bool);
    LithoNode_t** (*pExpand)(LithoNode_t*, LithoProgram_t*, CStringArray*);
    // The kind's record after the id and the kind code.
    int (*pSerialize)(BYTE*, const LithoNode_t*, bool, int*);
};

const KindSteps_t KIND_STEPS[] = {{LITHO_NODE_BLOCK, ExecuteBlock, ResetBlock, StepIntoBlock, StepOverBlock,
                                   SetExecutedTreeOfBlock, LithoExpandBlock, LithoSerializeBlock},
                                  {LITHO_NODE_POINT, LithoExecutePoint, nullptr, nullptr, nullptr, nullptr,
                                   LithoExpandPoint, LithoSerializePoint},
                                  {LITHO_NODE_LINE, LithoExecuteLine, nullptr, nullptr, nullptr, nullptr,
                                   LithoExpandLine, LithoSerializeLine},
                                  {LITHO_NODE_SIMPLE, LithoExecuteSimple, nullptr, nullptr, nullptr, nullptr,
                                   LithoExpandSimple, LithoSerializeSimple},
                                  {LITHO_NODE_IF, LithoExecuteIf, ResetIf, StepIntoIf, StepOverIf,
                                   SetExecutedTreeOfIf, LithoExpandIf, LithoSerializeIf},
                                  {LITHO_NODE_WHILE, LithoExecuteWhile, ResetLoop, nullptr, nullptr,
                                   SetExecutedTreeOfLoop, LithoExpandWhile, LithoSerializeWhile},
                                  {LITHO_NODE_FOR, LithoExecuteFor, ResetLoop, nullptr, nullptr,
                                   SetExecutedTreeOfLoop, LithoExpandFor, LithoSerializeFor},
                                  {LITHO_NODE_RAMP, LithoExecuteRamp, nullptr, nullptr, nullptr, nullptr,
                                   LithoExpandRamp, LithoSerializeRamp}};

const KindSteps_t* FindKind(const LithoNode_t* pNode)
{
    for (const KindSteps_t& kind : KIND_STEPS)
        if (pNode && kind.iKind == pNode->m_iKind)
            return &kind;
    return nullptr;
}

// The common step of the kinds that are run whole: executed with the next slot emptied first.
int ExecuteWhole(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    *ppNext = nullptr;
    return LithoExecuteNode(pNode, pProgram, ppNext, 0);
}

bool ContinuesDrawnPath(const LithoNode_t* pNode)
{
    const CLithoInstruction* pInstruction = CLithoInstruction::GetInstruction(pNode);
    return pNode->m_iKind == LITHO_NODE_LINE && pInstruction && pInstruction->ContinuesDrawnPath();
}

// The current drawing configuration's code of the wanted kind.
LithoNode_t* GetConfigCode(const LithoProgram_t* pProgram, bool bStart)
{
    const int index = pProgram->m_iCurrentConfig;
    if (index < 0 || index >= pProgram->m_iConfigCount || index >= LITHO_MAX_DRAWING_CONFIGS)
        return nullptr;
    return bStart ? pProgram->m_ppStartConfigs[index] : pProgram->m_ppFinishConfigs[index];
}

// X (or Z) DAC units per sample of a speed in nm/s.
double SpeedFactor(double lfDACPerNanometer, double lfSpeed)
{
    const CDsp* pDsp = GetDsp();
    const double lfFrequency = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    return lfFrequency > 0.0 ? lfSpeed * lfDACPerNanometer / lfFrequency : 0.0;
}

bool IsCantileverHead(const CHeadSettings& head)
{
    const CFeedback* pFeedback = GetFeedback();
    return head.IsAFM() || head.IsInterferometer() || head.IsSNOM() || head.IsMFM() ||
           (head.IsTuningFork() && pFeedback && pFeedback->m_bTuningForkForce);
}

// 1 / divisor as a factor; a factor of 1 when the divisor is nothing to divide by.
double Reciprocal(double lfDivisor)
{
    return lfDivisor != 0.0 && std::isfinite(lfDivisor) ? 1.0 / lfDivisor : 1.0;
}
} // namespace

int LithoExecuteNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    if (!pNode)
        return 0;
    LithoNode_t* pScratch = nullptr;
    if (!ppNext)
        ppNext = &pScratch;
    if (pNode->m_iExecuted)
        return 1;
    if (pNode->m_iKind == LITHO_NODE_NONE)
        return 0;
    if (pProgram && pProgram->m_iConfigRunning == 0 && pProgram->m_iLastConfigRun == CONFIG_START &&
        !ContinuesDrawnPath(pNode))
        LithoRunDrawingConfig(false, pProgram, ppNext);
    const KindSteps_t* pKind = FindKind(pNode);
    // A kind without a step of its own has nothing to do on the host.
    // A node without its kind's record has nothing to do.
    const int result = !pKind ? 0
                       : pKind->pExecute && pNode->m_pPayload
                           ? pKind->pExecute(pNode, pProgram, ppNext, iExtra)
                           : 1;
    if (pNode->m_iKind != LITHO_NODE_BLOCK)
        pNode->m_iExecuted = 1;
    return result;
}

int LithoResetNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    LithoNode_t* pScratch = nullptr;
    if (!ppNext)
        ppNext = &pScratch;
    const KindSteps_t* pKind = FindKind(pNode);
    if (pKind && pKind->pReset)
        return pKind->pReset(pNode, pProgram, ppNext);
    if (pNode)
        pNode->m_iExecuted = 0;
    *ppNext = nullptr;
    return 1;
}

int LithoStepIntoNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (!pNode || !ppNext)
        return 0;
    const KindSteps_t* pKind = FindKind(pNode);
    return pKind && pKind->pStepInto ? pKind->pStepInto(pNode, pProgram, ppNext)
                                     : ExecuteWhole(pNode, pProgram, ppNext);
}

int LithoStepOverNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (!pNode || !ppNext)
        return 0;
    const KindSteps_t* pKind = FindKind(pNode);
    return pKind && pKind->pStepOver ? pKind->pStepOver(pNode, pProgram, ppNext)
                                     : ExecuteWhole(pNode, pProgram, ppNext);
}

LithoNode_t* LithoSetExecutedTree(LithoNode_t* pNode, bool bExecuted)
{
    if (!pNode)
        return nullptr;
    const KindSteps_t* pKind = FindKind(pNode);
    if (pKind && pKind->pSetExecutedTree)
        return pKind->pSetExecutedTree(pNode, bExecuted);
    pNode->m_iExecuted = bExecuted ? 1 : 0;
    return pNode;
}

int LithoSerializeNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    if (!pNode)
        return 0;
    int bytes = SerializeInt(pBuffer, pNode->m_iId, bCountOnly);
    bytes += SerializeInt(At(pBuffer, bytes), pNode->m_iKind, bCountOnly);
    if (pEstimate)
        *pEstimate += NODE_RECORD_MEMORY;
    const KindSteps_t* pKind = FindKind(pNode);
    if (pKind && pKind->pSerialize && pNode->m_pPayload)
        bytes += pKind->pSerialize(At(pBuffer, bytes), pNode, bCountOnly, pEstimate);
    return bytes;
}

int LithoSerializeOptionalNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const int bytes = SerializeBool(pBuffer, pNode != nullptr, bCountOnly);
    return bytes + LithoSerializeNode(At(pBuffer, bytes), pNode, bCountOnly, pEstimate);
}

LithoNode_t** LithoExpandNode(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    const KindSteps_t* pKind = FindKind(pNode);
    return pKind && pKind->pExpand ? pKind->pExpand(pNode, pProgram, pReport) : nullptr;
}

std::unique_ptr<CLithoInstruction> LithoBuildRuntimeList(CLithoInstBlock* pBlock, LithoProgram_t* pProgram,
                                                         CStringArray* pMessages)
{
    if (!pBlock || !pProgram || !pMessages)
        return nullptr;
    LithoNode_t** ppNodes = LithoExpandNode(pBlock->GetNode(), pProgram, pMessages);
    if (!ppNodes)
        return nullptr;
    // A block expands into one block; anything more has no place in the run tree.
    std::unique_ptr<CLithoInstruction> pRoot;
    for (int i = 0; ppNodes[i]; ++i)
    {
        std::unique_ptr<CLithoInstruction> pRun(CLithoInstruction::GetInstruction(ppNodes[i]));
        if (i == 0)
            pRoot = std::move(pRun);
    }
    delete[] ppNodes;
    return pRoot;
}

int LithoExecuteNotified(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    if (!pNode || !pProgram || !ppNext)
        return 0;
    if (*ppNext)
        LithoNotifyProgress(pProgram);
    else
    {
        // The code view shows the instruction about to run.
        *ppNext = pNode;
        LithoNotifyProgress(pProgram);
        *ppNext = nullptr;
    }
    CDsp* pDsp = GetDsp();
    if (IsPaused() && !(pDsp && pDsp->HasNewData()))
        return 0;
    SetBusy(true);
    const int result = LithoExecuteNode(pNode, pProgram, ppNext, iExtra);
    SetBusy(false);
    LithoNotifyProgress(pProgram);
    return result;
}

int LithoStepInto(LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (!pProgram || !pProgram->m_pRoot || !ppNext)
        return 0;
    return NotifiedStep(LithoStepIntoNode, pProgram->m_pRoot, pProgram, ppNext);
}

int LithoStepOver(LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (!pProgram || !pProgram->m_pRoot || !ppNext)
        return 0;
    return NotifiedStep(LithoStepOverNode, pProgram->m_pRoot, pProgram, ppNext);
}

void LithoRunDrawingConfig(bool bStart, LithoProgram_t* pProgram, LithoNode_t**)
{
    const CLithoThread* pThread = GetLithoThread();
    const int wanted = bStart ? CONFIG_START : CONFIG_FINISH;
    if (!pThread || !pThread->IsSimulation() || !pProgram || pProgram->m_iConfigRunning != 0 ||
        pProgram->m_iLastConfigRun == wanted)
        return;
    pProgram->m_iConfigRunning = wanted;
    pProgram->m_iNotify = 0;
    if (LithoNode_t* pCode = GetConfigCode(pProgram, bStart))
    {
        // Configuration code keeps a slot of its own: the program's resume point stays.
        LithoNode_t* pConfigNext = nullptr;
        LithoExecuteNotified(pCode, pProgram, &pConfigNext, 0);
        LithoResetNode(pCode, pProgram, &pConfigNext);
    }
    pProgram->m_iNotify = 1;
    pProgram->m_iLastConfigRun = wanted;
    pProgram->m_iConfigRunning = 0;
}

int LithoRestartProgram(LithoProgram_t* pProgram, LithoNode_t** ppNext)
{
    if (!pProgram || !pProgram->m_pVariables || !ppNext)
        return 0;
    LithoRunDrawingConfig(false, pProgram, ppNext);
    SymbolTableResetVariables(pProgram->m_pVariables);
    pProgram->m_iLastConfigRun = CONFIG_FINISH;
    pProgram->m_iConfigRunning = 0;
    for (int i = 0; i < LITHO_MAX_DRAWING_CONFIGS; ++i)
        for (LithoNode_t* pCode : {pProgram->m_ppStartConfigs[i], pProgram->m_ppFinishConfigs[i]})
            if (pCode)
            {
                LithoNode_t* pConfigNext = nullptr;
                LithoResetNode(pCode, pProgram, &pConfigNext);
            }
    return LithoResetNode(pProgram->m_pRoot, pProgram, ppNext);
}

int LithoPrepareRuntime(LithoProgram_t* pProgram, CLithoThread* pThread)
{
    if (!pProgram || !pThread)
        return -1;
    pProgram->m_iConfigRunning = 0;
    pProgram->m_iLastConfigRun = CONFIG_FINISH;
    pProgram->m_iNotify = 1;
    if (const CLithoCodeManager* pManager = GetLithoCodeManager())
    {
        const CManipulationSettings* pManipulation = GetManipulationSettings();
        pProgram->m_iCurrentConfig = pManipulation && pManipulation->m_bActive
                                         ? pManager->GetManipulationDrawingConfigIndex()
                                         : pManager->GetLithoDrawingConfigIndex();
    }
    pProgram->m_fXYSpeedFactor = 0.0f;
    pProgram->m_fZSpeedFactor = 0.0f;
    if (const CMicro* pMicro = GetMicro())
    {
        const CLithoSettings defaults;
        const CLithoSettings* pSettings = GetLithoSettings() ? GetLithoSettings() : &defaults;
        pProgram->m_fXYSpeedFactor =
            static_cast<float>(SpeedFactor(pMicro->XNanometersToDAC(1.0), pSettings->GetXYSpeed()));
        const double lfZ = SpeedFactor(pMicro->ZNanometersToDACMainScanner(1.0), pSettings->GetZSpeed());
        pProgram->m_fZSpeedFactor = static_cast<float>(lfZ < 1.0 ? 1.0 : lfZ);
    }
    for (int i = 0; i < LITHO_INPUT_CHANNEL_INDICES; ++i)
    {
        double lfFactor = 1.0;
        double lfOffset = 0.0;
        double lfVolts = 1.0;
        LithoChannelCalibration_t& calibration = pProgram->m_pInputCalibrations[i];
        if (CLithoInstruction::GetInputChannelInfo(i, &lfFactor, &lfOffset, nullptr, nullptr, &lfVolts))
            calibration = {static_cast<float>(lfFactor * lfVolts), static_cast<float>(lfOffset)};
        else
            calibration = {1.0f, 0.0f};
    }
    for (int kind = 0; kind < LITHO_UNIT_FACTORS; ++kind)
        pProgram->m_pfUnitFactors[kind] = LithoGetUnitFactor(kind);
    pProgram->m_fLastFactor = 1.0f;
    return 0;
}

float LithoGetUnitFactor(int iKind)
{
    const CTopo* pTopo = GetTopo();
    CHeadSettings head;
    if (!pTopo || !CopyActiveHead(&head))
        return 1.0f;
    const double lfZGain = std::fabs(pTopo->GetZGain());
    switch (iKind)
    {
    case LITHO_UNIT_SET_POINT:
    {
        const CScanOptions* pOptions = GetScanOptions();
        const double lfGain =
            pOptions && pOptions->m_bIgnoreInputGain ? lfZGain : std::fabs(GetInputGain()) * lfZGain;
        const double lfFactor = 50.0 * Reciprocal(lfGain);
        return static_cast<float>(IsCantileverHead(head) ? lfFactor * 0.0001 : lfFactor);
    }
    case 2:
    case 3:
    case 4:
        return 0.0001f;
    case 10:
        return 0.0015f;
    case 11:
        return static_cast<float>(0.0015 * Reciprocal(pTopo->GetZGain()));
    default:
        return 1.0f;
    }
}

void LithoNotifyProgress(LithoProgram_t* pProgram)
{
    const HWND hCodeView = GetLithoCodeViewWindow();
    if (!hCodeView || (pProgram && pProgram->m_iNotify != 1))
        return;
    PostMessage(hCodeView, WM_LITHO_CLEAR_MARK, 0, 0);
    const CLithoThread* pThread = GetLithoThread();
    const LithoNode_t* pNext = pThread ? pThread->m_pNext : nullptr;
    if (!pNext || pNext->m_iKind == LITHO_NODE_BLOCK)
        return;
    int start = -1;
    int end = -1;
    if (const CLithoInstruction* pInstruction = CLithoInstruction::GetInstruction(pNext))
        pInstruction->GetTextRange(&start, &end);
    PostMessage(hCodeView, WM_LITHO_MARK_RANGE, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

int LithoSimulatedWait(int iMilliseconds)
{
    const CLithoThread* pThread = GetLithoThread();
    if (!pThread)
        return 0;
    const ULONGLONG ulWanted = iMilliseconds > 0 ? static_cast<ULONGLONG>(iMilliseconds) : 0;
    const ULONGLONG ulStart = GetTickCount64();
    ULONGLONG ulWaited = 0;
    while (ulWaited < ulWanted && !pThread->IsPaused() && !pThread->m_bStopThread)
    {
        Sleep(SIMULATED_WAIT_STEP_MS);
        ulWaited = GetTickCount64() - ulStart;
    }
    return ulWaited > INT_MAX ? INT_MAX : static_cast<int>(ulWaited);
}

BOOL ReadDspWords(int* piBuffer, int iCount)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp || !piBuffer || iCount < 0)
        return FALSE;
    int count = 0;
    const std::unique_ptr<int[]> piWords =
        pDsp->GetNewData(&count, nullptr, TRUE, DSP_BLOCK_LITHOGRAPHY, nullptr);
    if (!piWords)
        return FALSE;
    if (count < iCount)
    {
        LogMessage("[ReadDspWords] A lithography block of %d words where %d were wanted is dropped", count,
                   iCount);
        return FALSE;
    }
    std::copy(piWords.get(), piWords.get() + iCount, piBuffer);
    return TRUE;
}

std::unique_ptr<int[]> ReadDspEvent(int* piCount)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp || !piCount)
        return nullptr;
    *piCount = 0;
    return pDsp->GetNewData(piCount, nullptr, TRUE, DSP_BLOCK_LITHOGRAPHY, GetLithoThread());
}

std::vector<std::vector<int>> ReadDspPointBlock(int iPoints, int iChannels, BOOL bWait,
                                                CCommonThread* pThread)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp || iPoints <= 0 || iChannels <= 0)
        return {};
    int count = 0;
    const std::unique_ptr<int[]> piWords =
        pDsp->GetNewData(&count, nullptr, bWait, DSP_BLOCK_LITHOGRAPHY, pThread);
    if (!piWords || count <= 0)
        return {};
    const long long pairs = (iChannels + 1) / 2;
    if (count < pairs * iPoints)
    {
        LogMessage("[ReadDspPointBlock] A point block of %d words for %d points of %d channels is dropped",
                   count, iPoints, iChannels);
        return {};
    }
    std::vector<std::vector<int>> values(static_cast<std::size_t>(iChannels),
                                         std::vector<int>(static_cast<std::size_t>(iPoints)));
    for (int channel = 0; channel < iChannels; ++channel)
        for (int point = 0; point < iPoints; ++point)
        {
            const auto word = static_cast<std::uint32_t>(
                piWords[static_cast<std::size_t>((channel / 2) * iPoints + point)]);
            const auto half = static_cast<std::uint16_t>(channel % 2 ? word >> 16 : word & 0xFFFF);
            values[static_cast<std::size_t>(channel)][static_cast<std::size_t>(point)] =
                static_cast<std::int16_t>(half);
        }
    return values;
}
