#include "litho/instructions/LithoInstWhile.h"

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
// The host memory of a While's payload, which the DSP lays out alike.
constexpr int WHILE_MEMORY = 24;
} // namespace

CLithoInstWhile::CLithoInstWhile()
{
    m_while.m_pNode = &m_node;
    m_node.m_pPayload = &m_while;
    m_node.m_iKind = LITHO_NODE_WHILE;
}

CLithoInstWhile::CLithoInstWhile(const CLithoInstWhile& other) : CLithoInstruction(other)
{
    m_while.m_pNode = &m_node;
    m_node.m_pPayload = &m_while;
    m_while.m_pCondition = CopyTree(other.m_while.m_pCondition);
    m_while.m_iState = other.m_while.m_iState;
    if (const CLithoInstruction* pBody = other.GetBody())
        SetBody(pBody->CreateCopy());
}

CLithoInstWhile::~CLithoInstWhile()
{
    FreeTree(m_while.m_pCondition);
    delete GetBody();
}

CLithoInstruction* CLithoInstWhile::CreateCopy() const
{
    return new (std::nothrow) CLithoInstWhile(*this);
}

void CLithoInstWhile::SetCondition(_PolynomialMember* pCondition)
{
    LithoReplaceExpression(&m_while.m_pCondition, pCondition);
}

void CLithoInstWhile::SetBody(CLithoInstruction* pBody)
{
    if (GetBody() == pBody)
        return;
    delete GetBody();
    m_while.m_pBody = pBody ? pBody->GetNode() : nullptr;
}

BOOL CLithoInstWhile::WalkPositions(int iMode, LithoWalk_t& walk)
{
    if (!WalkTokens(iMode, walk))
        return FALSE;
    return GetBody() ? GetBody()->WalkPositions(iMode, walk) : TRUE;
}

CString CLithoInstWhile::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += "While (" + GetText(m_while.m_pCondition) + ") Do\r\n";
    if (const CLithoInstruction* pBody = GetBody())
        text += pBody->GetSourceCode(iDepth + 1, bRegenerate);
    return text;
}

void CLithoInstWhile::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    if (CLithoInstruction* pBody = GetBody())
        pBody->Draw(pDC, size, origin, pExtent, iPenWidth);
}

void CLithoInstWhile::Scale(double lfFactorX, double lfFactorY)
{
    if (CLithoInstruction* pBody = GetBody())
        pBody->Scale(lfFactorX, lfFactorY);
}

CRealPoint CLithoInstWhile::GetExtent() const
{
    return GetBody() ? GetBody()->GetExtent() : CRealPoint(0.0, 0.0);
}

bool CLithoInstWhile::HasDrawing() const
{
    return GetBody() && GetBody()->HasDrawing();
}

int LithoExecuteWhile(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    const auto* pWhile = static_cast<const LithoWhile_t*>(pNode->m_pPayload);
    for (;;)
    {
        BOOL bOk = FALSE;
        if (!EvaluateBoolean(pWhile->m_pCondition, pProgram, &bOk) || !bOk || !pWhile->m_pBody)
            break;
        LithoSetExecutedTree(pWhile->m_pBody, false);
        // A loop with nothing to pause in its body still ends on a pause.
        if (!LithoExecuteNotified(pWhile->m_pBody, pProgram, ppNext, iExtra) || LithoRunInterrupted())
            break;
    }
    LithoSetExecutedTree(pNode, true);
    return 1;
}

LithoNode_t** LithoExpandWhile(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    const auto* pSource = dynamic_cast<const CLithoInstWhile*>(CLithoInstruction::GetInstruction(pNode));
    auto* pCopy = pSource ? static_cast<CLithoInstWhile*>(pSource->CreateCopy()) : nullptr;
    if (!pCopy)
        return nullptr;
    if (const auto* pBody = static_cast<const LithoWhile_t*>(pNode->m_pPayload)->m_pBody)
    {
        CLithoInstruction* pExpanded =
            LithoExpandBody(const_cast<LithoNode_t*>(pBody), pProgram, pReport, false);
        if (!pExpanded)
        {
            delete pCopy;
            return nullptr;
        }
        pCopy->SetBody(pExpanded);
    }
    FoldConstants(&pCopy->GetWhile()->m_pCondition, pProgram, pReport);
    LithoNode_t** ppList = LithoSingleNodeList(pCopy->GetNode());
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeWhile(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pWhile = static_cast<const LithoWhile_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += WHILE_MEMORY;
    int bytes = SerializeInt(pBuffer, pWhile->m_iState, bCountOnly);
    bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pWhile->m_pCondition, bCountOnly, pEstimate);
    bytes += LithoSerializeOptionalNode(LithoImageAt(pBuffer, bytes), pWhile->m_pBody, bCountOnly, pEstimate);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pWhile->m_iExtensionCode, bCountOnly);
}
