#include "litho/instructions/LithoInstIf.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "litho/LithoDesignView.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoControlFlow.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoRuntime.h"

namespace
{
// The host memory of an If's payload, which the DSP lays out alike.
constexpr int IF_MEMORY = 28;

void ReplaceBranch(LithoNode_t** ppSlot, CLithoInstruction* pBranch)
{
    CLithoInstruction* pOld = CLithoInstruction::GetInstruction(*ppSlot);
    if (pOld == pBranch)
        return;
    delete pOld;
    *ppSlot = pBranch ? pBranch->GetNode() : nullptr;
}
} // namespace

CLithoInstIf::CLithoInstIf()
{
    m_if.m_pNode = &m_node;
    m_node.m_pPayload = &m_if;
    m_node.m_iKind = LITHO_NODE_IF;
}

CLithoInstIf::CLithoInstIf(const CLithoInstIf& other) : CLithoInstruction(other)
{
    m_if.m_pNode = &m_node;
    m_node.m_pPayload = &m_if;
    m_if.m_pCondition = CopyTree(other.m_if.m_pCondition);
    m_if.m_iBranchTaken = other.m_if.m_iBranchTaken;
    if (const CLithoInstruction* pThen = other.GetThen())
        SetThen(pThen->CreateCopy());
    if (const CLithoInstruction* pElse = other.GetElse())
        SetElse(pElse->CreateCopy());
}

CLithoInstIf::~CLithoInstIf()
{
    FreeTree(m_if.m_pCondition);
    delete GetThen();
    delete GetElse();
}

CLithoInstruction* CLithoInstIf::CreateCopy() const
{
    return new (std::nothrow) CLithoInstIf(*this);
}

void CLithoInstIf::SetCondition(_PolynomialMember* pCondition)
{
    LithoReplaceExpression(&m_if.m_pCondition, pCondition);
}

void CLithoInstIf::SetThen(CLithoInstruction* pThen)
{
    ReplaceBranch(&m_if.m_pThen, pThen);
}

void CLithoInstIf::SetElse(CLithoInstruction* pElse)
{
    ReplaceBranch(&m_if.m_pElse, pElse);
}

BOOL CLithoInstIf::WalkPositions(int iMode, LithoWalk_t& walk)
{
    if (!WalkTokens(iMode, walk))
        return FALSE;
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch && !pBranch->WalkPositions(iMode, walk))
            return FALSE;
    return TRUE;
}

CString CLithoInstIf::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += "If (" + GetText(m_if.m_pCondition) + ") Then\r\n";
    if (const CLithoInstruction* pThen = GetThen())
        text += pThen->GetSourceCode(iDepth + 1, bRegenerate);
    if (const CLithoInstruction* pElse = GetElse())
    {
        text += "\r\n";
        if (bRegenerate)
            text += LithoIndent(iDepth);
        text += "Else\r\n" + pElse->GetSourceCode(iDepth + 1, bRegenerate);
    }
    return text;
}

void CLithoInstIf::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    if (!GetLithoDesignView())
        return;
    const int width = iPenWidth == -1 ? LithoDotSize() : iPenWidth;
    // After a run only the branch taken shows.
    CLithoInstruction* pThen = GetThen();
    CLithoInstruction* pElse = GetElse();
    if (pThen && (!IsExecuted() || m_if.m_iBranchTaken == 1))
        pThen->Draw(pDC, size, origin, pExtent, width);
    if (pElse && (!IsExecuted() || m_if.m_iBranchTaken == 0))
        pElse->Draw(pDC, size, origin, pExtent, width);
}

double CLithoInstIf::SelectInRect(const CRealPoint&, const CRealPoint&, CRealPoint*, bool)
{
    return -1.0;
}

double CLithoInstIf::HitTest(const CRealPoint&, CRealPoint*, bool)
{
    return -1.0;
}

void CLithoInstIf::Scale(double lfFactorX, double lfFactorY)
{
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch)
            pBranch->Scale(lfFactorX, lfFactorY);
}

void CLithoInstIf::Rotate(double lfAngle)
{
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch)
            pBranch->Rotate(lfAngle);
}

CRealPoint CLithoInstIf::GetExtent() const
{
    const CLithoInstruction* pThen = GetThen();
    if (!pThen)
        return CRealPoint(0.0, 0.0);
    CRealPoint extent = pThen->GetExtent();
    if (const CLithoInstruction* pElse = GetElse())
    {
        const CRealPoint other = pElse->GetExtent();
        extent = CRealPoint(std::max(std::fabs(extent.x), std::fabs(other.x)),
                            std::max(std::fabs(extent.y), std::fabs(other.y)));
    }
    return extent;
}

void CLithoInstIf::Move(double lfOffsetX, double lfOffsetY)
{
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch)
            pBranch->Move(lfOffsetX, lfOffsetY);
}

void CLithoInstIf::SaveArguments()
{
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch)
            pBranch->SaveArguments();
}

void CLithoInstIf::RestoreArguments()
{
    for (CLithoInstruction* pBranch : {GetThen(), GetElse()})
        if (pBranch)
            pBranch->RestoreArguments();
}

bool CLithoInstIf::HasDrawing() const
{
    const CLithoInstruction* pThen = GetThen();
    const CLithoInstruction* pElse = GetElse();
    return (pThen && pThen->HasDrawing()) || (pElse && pElse->HasDrawing());
}

int LithoExecuteIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    auto* pIf = static_cast<LithoIf_t*>(pNode->m_pPayload);
    BOOL bOk = FALSE;
    const BOOL bCondition = EvaluateBoolean(pIf->m_pCondition, pProgram, &bOk);
    if (bOk && bCondition && pIf->m_pThen)
        pIf->m_iBranchTaken = LithoExecuteNotified(pIf->m_pThen, pProgram, ppNext, iExtra) ? 1 : 0;
    else if (!(bOk && bCondition) && pIf->m_pElse)
        pIf->m_iBranchTaken = LithoExecuteNotified(pIf->m_pElse, pProgram, ppNext, iExtra) ? 0 : 1;
    else
        pIf->m_iBranchTaken = 0;
    LithoSetExecutedTree(pNode, true);
    return 1;
}

LithoNode_t** LithoExpandIf(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    const auto* pSource = dynamic_cast<const CLithoInstIf*>(CLithoInstruction::GetInstruction(pNode));
    auto* pCopy = pSource ? static_cast<CLithoInstIf*>(pSource->CreateCopy()) : nullptr;
    if (!pCopy)
        return nullptr;
    const LithoIf_t& source = *static_cast<const LithoIf_t*>(pNode->m_pPayload);
    for (bool bThen : {true, false})
    {
        LithoNode_t* pBranch = bThen ? source.m_pThen : source.m_pElse;
        if (!pBranch)
            continue;
        CLithoInstruction* pExpanded = LithoExpandBody(pBranch, pProgram, pReport, false);
        if (!pExpanded)
        {
            delete pCopy;
            return nullptr;
        }
        bThen ? pCopy->SetThen(pExpanded) : pCopy->SetElse(pExpanded);
    }
    FoldConstants(&pCopy->GetIf()->m_pCondition, pProgram, pReport);
    LithoNode_t** ppList = LithoSingleNodeList(pCopy->GetNode());
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeIf(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pIf = static_cast<const LithoIf_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += IF_MEMORY;
    int bytes = SerializeChild(pBuffer, pIf->m_pCondition, bCountOnly, pEstimate);
    bytes += LithoSerializeOptionalNode(LithoImageAt(pBuffer, bytes), pIf->m_pThen, bCountOnly, pEstimate);
    bytes += LithoSerializeOptionalNode(LithoImageAt(pBuffer, bytes), pIf->m_pElse, bCountOnly, pEstimate);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pIf->m_iExtensionCode, bCountOnly);
}
