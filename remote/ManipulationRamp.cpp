#include "remote/ManipulationRamp.h"

#include "litho/LithoDrawingConfig.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/instructions/LithoNode.h"

namespace
{
// Deep programs are compiled from text, so their depth is bounded by what the compiler accepts;
// the bound here only keeps a malformed tree from running the stack out.
constexpr int MAX_DEPTH = 1000;

const CLithoInstDoRamp* FindRampInNode(const LithoNode_t* pNode, int iDepth)
{
    if (pNode == nullptr || iDepth > MAX_DEPTH)
        return nullptr;
    switch (pNode->m_iKind)
    {
    case LITHO_NODE_RAMP:
        return static_cast<const CLithoInstDoRamp*>(CLithoInstruction::GetInstruction(pNode));
    case LITHO_NODE_BLOCK:
    {
        const auto* pBlock = static_cast<const LithoBlock_t*>(pNode->m_pPayload);
        if (pBlock == nullptr || pBlock->m_ppChildren == nullptr)
            return nullptr;
        for (int i = 0; i < pBlock->m_iCount; ++i)
        {
            if (const CLithoInstDoRamp* pRamp = FindRampInNode(pBlock->m_ppChildren[i], iDepth + 1))
                return pRamp;
        }
        return nullptr;
    }
    case LITHO_NODE_IF:
    {
        const auto* pIf = static_cast<const LithoIf_t*>(pNode->m_pPayload);
        if (pIf == nullptr)
            return nullptr;
        if (const CLithoInstDoRamp* pRamp = FindRampInNode(pIf->m_pThen, iDepth + 1))
            return pRamp;
        return FindRampInNode(pIf->m_pElse, iDepth + 1);
    }
    case LITHO_NODE_WHILE:
    {
        const auto* pWhile = static_cast<const LithoWhile_t*>(pNode->m_pPayload);
        return pWhile == nullptr ? nullptr : FindRampInNode(pWhile->m_pBody, iDepth + 1);
    }
    case LITHO_NODE_FOR:
    {
        const auto* pFor = static_cast<const LithoFor_t*>(pNode->m_pPayload);
        return pFor == nullptr ? nullptr : FindRampInNode(pFor->m_pBody, iDepth + 1);
    }
    default:
        return nullptr;
    }
}
} // namespace

const CLithoInstDoRamp* FindManipulationRamp(const CLithoDrawingConfig* pConfig)
{
    if (pConfig == nullptr)
        return nullptr;
    for (const bool bStart : {true, false})
    {
        const CLithoInstBlock* pBlock = pConfig->GetBlock(bStart);
        if (pBlock == nullptr)
            continue;
        if (const CLithoInstDoRamp* pRamp = FindRampInNode(pBlock->GetNode(), 0))
            return pRamp;
    }
    return nullptr;
}

bool FindManipulationRampChannels(const CLithoDrawingConfig* pConfig, int* piInputChannel,
                                  int* piOutputChannel)
{
    const CLithoInstDoRamp* pRamp = FindManipulationRamp(pConfig);
    if (pRamp == nullptr)
        return false;
    if (piInputChannel != nullptr)
        *piInputChannel = pRamp->GetRampInputChannel();
    if (piOutputChannel != nullptr)
        *piOutputChannel = pRamp->GetRampOutputChannel();
    return true;
}
