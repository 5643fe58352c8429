#include "litho/LithoCodeManager.h"

#include "foundation/Logger.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/instructions/LithoNode.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"

namespace
{
std::atomic<CLithoCodeManager*> s_pLithoCodeManager{nullptr};
}

CLithoCodeManager::CLithoCodeManager()
{
    SymbolTableInit(&m_symbols);
    m_program.m_pVariables = &m_symbols;
}

CLithoCodeManager::~CLithoCodeManager()
{
    m_pRunRoot.reset();
    m_pBlock.reset();
    SymbolTableDestroy(&m_symbols);
}

int CLithoCodeManager::GetDrawingConfigIndex(const CString& strName) const
{
    for (int i = 0; i < m_arrDrawingConfigNames.GetSize(); ++i)
        if (m_arrDrawingConfigNames[i].CompareNoCase(strName) == 0)
            return i;
    return -1;
}

BOOL CLithoCodeManager::ReplaceProgram(CLithoInstBlock* pBlock, CStringArray* pReport)
{
    m_bModified = true;
    m_program.m_pRoot = nullptr;
    m_arrInstructions.clear();
    m_pRunRoot.reset();
    m_pBlock.reset(pBlock);
    if (!m_pBlock)
        return FALSE;
    LithoPrepareRuntime(&m_program, GetLithoThread());
    CStringArray report;
    LithoNode_t** ppNodes = LithoExpandNode(m_pBlock->GetNode(), &m_program, pReport ? pReport : &report);
    if (!ppNodes)
        return FALSE;
    // The top block expands into one block; anything more has no place in the program.
    for (int i = 0; ppNodes[i]; ++i)
    {
        std::unique_ptr<CLithoInstruction> pRun(CLithoInstruction::GetInstruction(ppNodes[i]));
        if (i == 0)
            m_pRunRoot = std::move(pRun);
    }
    delete[] ppNodes;
    m_program.m_pRoot = m_pRunRoot ? m_pRunRoot->GetNode() : nullptr;
    NumberInstructions();
    return m_program.m_pRoot != nullptr;
}

CLithoInstruction* CLithoCodeManager::GetInstruction(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetInstructionCount() ? m_arrInstructions[static_cast<std::size_t>(iIndex)]
                                                         : nullptr;
}

void CLithoCodeManager::NumberInstructions()
{
    m_arrInstructions.clear();
    NumberNode(m_program.m_pRoot);
    for (int i = 0; i < m_program.m_iConfigCount && i < LITHO_MAX_DRAWING_CONFIGS; ++i)
    {
        NumberNode(m_program.m_ppStartConfigs[i]);
        NumberNode(m_program.m_ppFinishConfigs[i]);
    }
}

// Every instruction but a block takes the next index as its id, which the DSP names it by.
void CLithoCodeManager::NumberNode(LithoNode_t* pNode)
{
    if (!pNode || !pNode->m_pPayload)
        return;
    if (pNode->m_iKind == LITHO_NODE_BLOCK)
    {
        const auto* pBlock = static_cast<const LithoBlock_t*>(pNode->m_pPayload);
        for (int i = 0; i < pBlock->m_iCount; ++i)
            NumberNode(pBlock->m_ppChildren[i]);
        return;
    }
    CLithoInstruction* pInstruction = CLithoInstruction::GetInstruction(pNode);
    if (!pInstruction)
        return;
    pNode->m_iId = GetInstructionCount();
    m_arrInstructions.push_back(pInstruction);
    switch (pNode->m_iKind)
    {
    case LITHO_NODE_POINT:
    {
        const auto* pPoint = static_cast<const LithoPoint_t*>(pNode->m_pPayload);
        for (const _PolynomialMember* pExpression : {pPoint->m_pX, pPoint->m_pY, pPoint->m_pMilliseconds})
            NumberExpression(pExpression);
        break;
    }
    case LITHO_NODE_LINE:
    {
        const auto* pLine = static_cast<const LithoLine_t*>(pNode->m_pPayload);
        for (const _PolynomialMember* pExpression : {pLine->m_pBeginX, pLine->m_pEndX, pLine->m_pBeginY,
                                                     pLine->m_pEndY, pLine->m_pNumPoints, pLine->m_pSmooth})
            NumberExpression(pExpression);
        break;
    }
    case LITHO_NODE_SIMPLE:
        for (const _PolynomialMember* pExpression :
             static_cast<const LithoSimple_t*>(pNode->m_pPayload)->m_ppArguments)
            NumberExpression(pExpression);
        break;
    case LITHO_NODE_IF:
    {
        const auto* pIf = static_cast<const LithoIf_t*>(pNode->m_pPayload);
        NumberNode(pIf->m_pThen);
        NumberNode(pIf->m_pElse);
        NumberExpression(pIf->m_pCondition);
        break;
    }
    case LITHO_NODE_WHILE:
    {
        const auto* pWhile = static_cast<const LithoWhile_t*>(pNode->m_pPayload);
        NumberNode(pWhile->m_pBody);
        NumberExpression(pWhile->m_pCondition);
        break;
    }
    case LITHO_NODE_FOR:
        NumberNode(static_cast<const LithoFor_t*>(pNode->m_pPayload)->m_pBody);
        break;
    case LITHO_NODE_RAMP:
        for (const _PolynomialMember* pExpression :
             static_cast<const LithoRamp_t*>(pNode->m_pPayload)->m_ppArguments)
            NumberExpression(pExpression);
        break;
    default:
        break;
    }
}

void CLithoCodeManager::NumberExpression(const _PolynomialMember* pExpression)
{
    if (!pExpression)
        return;
    if (pExpression->m_pInstruction)
        NumberNode(pExpression->m_pInstruction->GetNode());
    for (const _PolynomialMember* pChild : pExpression->m_pChildren)
        NumberExpression(pChild);
}

CLithoCodeManager* GetLithoCodeManager()
{
    return s_pLithoCodeManager.load(std::memory_order_acquire);
}

void SetLithoCodeManager(CLithoCodeManager* pManager)
{
    s_pLithoCodeManager.store(pManager, std::memory_order_release);
}
