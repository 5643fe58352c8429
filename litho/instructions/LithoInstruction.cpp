#include "litho/instructions/LithoInstruction.h"

#include <atomic>
#include <new>

namespace
{
std::atomic<int> s_iInstructionCounter{0};

CArray<CToken>* CopyTokens(const CArray<CToken>* pTokens)
{
    return pTokens ? new CArray<CToken>(*pTokens) : nullptr;
}
} // namespace

CLithoInstruction::CLithoInstruction()
{
    m_node.m_iId = ++s_iInstructionCounter;
    m_node.m_pOwner = this;
}

CLithoInstruction::CLithoInstruction(const CLithoInstruction& other) : CGraph()
{
    m_node.m_iId = ++s_iInstructionCounter;
    m_node.m_iExecuted = other.m_node.m_iExecuted;
    m_node.m_pOwner = this;
    m_node.m_pTokens = CopyTokens(other.m_node.m_pTokens);
    m_node.m_pPayload = other.m_node.m_pPayload;
    m_node.m_iKind = other.m_node.m_iKind;
}

CLithoInstruction::~CLithoInstruction()
{
    delete m_node.m_pTokens;
}

CLithoInstruction* CLithoInstruction::CreateCopy() const
{
    return new (std::nothrow) CLithoInstruction(*this);
}

BOOL CLithoInstruction::GetReturnValue(LithoProgram_t*, CompilerValue_t*) const
{
    return FALSE;
}

BOOL CLithoInstruction::FoldConstants(LithoProgram_t*, CStringArray*, _PolynomialMember** ppReplacement)
{
    if (ppReplacement)
        *ppReplacement = nullptr;
    return TRUE;
}

CLithoInstruction* CLithoInstruction::GetInstruction(const LithoNode_t* pNode)
{
    return pNode ? pNode->m_pOwner : nullptr;
}
