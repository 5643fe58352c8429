#include "litho/instructions/LithoInstFor.h"

#include <new>

#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoControlFlow.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"

namespace
{
// The host memory of a For's payload, which the DSP lays out alike.
constexpr int FOR_MEMORY = 36;
// Names of the symbol table are cut to 20 characters in the source text.
constexpr int NAME_LENGTH = 21;

// Runs the body once; false when the loop is to end (a pause or a stop).
bool RunPass(const LithoFor_t& loop, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    if (!loop.m_pBody)
        return !LithoRunInterrupted();
    LithoSetExecutedTree(loop.m_pBody, false);
    return LithoExecuteNotified(loop.m_pBody, pProgram, ppNext, iExtra) && !LithoRunInterrupted();
}

void RunFloatLoop(const LithoFor_t& loop, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra,
                  double from, double to, const double* pStep)
{
    double step = 1.0;
    double direction = 1.0;
    if (pStep)
    {
        step = *pStep;
        direction = step > 0 ? 1.0 : -1.0;
    }
    else if (from > to)
        step = direction = -1.0;
    for (double current = from; direction * to >= direction * current;)
    {
        if (!RunPass(loop, pProgram, ppNext, iExtra))
            return;
        current += step;
        CompilerValue_t value;
        ValueSetFloat(&value, current);
        SymbolTableSetValue(pProgram->m_pVariables, loop.m_iVariable, &value);
    }
}

void RunIntegerLoop(const LithoFor_t& loop, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra,
                    int from, int to, const int* pStep)
{
    long long step = 1;
    long long direction = 1;
    if (pStep)
    {
        step = *pStep;
        direction = step > 0 ? 1 : -1;
    }
    else if (to < from)
        step = direction = -1;
    // Counted in 64 bits so that a bound near the end of the range ends the loop.
    for (long long current = from; direction * current <= direction * to;)
    {
        if (!RunPass(loop, pProgram, ppNext, iExtra))
            return;
        current += step;
        CompilerValue_t value;
        ValueSetInteger(&value, static_cast<int>(static_cast<unsigned int>(current)));
        SymbolTableSetValue(pProgram->m_pVariables, loop.m_iVariable, &value);
    }
}
} // namespace

CLithoInstFor::CLithoInstFor()
{
    m_for.m_pNode = &m_node;
    m_node.m_pPayload = &m_for;
    m_node.m_iKind = LITHO_NODE_FOR;
}

CLithoInstFor::CLithoInstFor(const CLithoInstFor& other) : CLithoInstruction(other)
{
    m_for.m_pNode = &m_node;
    m_node.m_pPayload = &m_for;
    m_for.m_iIterationCount = other.m_for.m_iIterationCount;
    m_for.m_iVariable = other.m_for.m_iVariable;
    m_for.m_pFrom = CopyTree(other.m_for.m_pFrom);
    m_for.m_pStep = CopyTree(other.m_for.m_pStep);
    m_for.m_pTo = CopyTree(other.m_for.m_pTo);
    if (const CLithoInstruction* pBody = other.GetBody())
        SetBody(pBody->CreateCopy());
}

CLithoInstFor::~CLithoInstFor()
{
    FreeTree(m_for.m_pFrom);
    FreeTree(m_for.m_pStep);
    FreeTree(m_for.m_pTo);
    delete GetBody();
}

CLithoInstruction* CLithoInstFor::CreateCopy() const
{
    return new (std::nothrow) CLithoInstFor(*this);
}

void CLithoInstFor::SetBody(CLithoInstruction* pBody)
{
    if (GetBody() == pBody)
        return;
    delete GetBody();
    m_for.m_pBody = pBody ? pBody->GetNode() : nullptr;
}

void CLithoInstFor::SetFrom(_PolynomialMember* pFrom)
{
    LithoReplaceExpression(&m_for.m_pFrom, pFrom);
}

void CLithoInstFor::SetStep(_PolynomialMember* pStep)
{
    LithoReplaceExpression(&m_for.m_pStep, pStep);
}

void CLithoInstFor::SetTo(_PolynomialMember* pTo)
{
    LithoReplaceExpression(&m_for.m_pTo, pTo);
}

BOOL CLithoInstFor::WalkPositions(int iMode, LithoWalk_t& walk)
{
    if (!WalkTokens(iMode, walk))
        return FALSE;
    return GetBody() ? GetBody()->WalkPositions(iMode, walk) : TRUE;
}

CString CLithoInstFor::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CLithoCodeManager* pManager = GetLithoCodeManager();
    int found = 0;
    char szName[NAME_LENGTH] = {};
    SymbolTableGetName(pManager ? pManager->GetSymbolTable() : nullptr, m_for.m_iVariable, &found, szName,
                       NAME_LENGTH);
    if (!found)
        return CString();
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += "For (" + CString(szName) + " = " + GetText(m_for.m_pFrom) + " To " + GetText(m_for.m_pTo);
    if (m_for.m_pStep)
        text += " Step " + GetText(m_for.m_pStep);
    text += ") Do\r\n";
    if (const CLithoInstruction* pBody = GetBody())
        text += pBody->GetSourceCode(iDepth + 1, bRegenerate);
    return text;
}

void CLithoInstFor::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    if (CLithoInstruction* pBody = GetBody())
        pBody->Draw(pDC, size, origin, pExtent, iPenWidth);
}

void CLithoInstFor::Scale(double lfFactorX, double lfFactorY)
{
    if (CLithoInstruction* pBody = GetBody())
        pBody->Scale(lfFactorX, lfFactorY);
}

void CLithoInstFor::Rotate(double lfAngle)
{
    if (CLithoInstruction* pBody = GetBody())
        pBody->Rotate(lfAngle);
}

CRealPoint CLithoInstFor::GetExtent() const
{
    return GetBody() ? GetBody()->GetExtent() : CRealPoint(0.0, 0.0);
}

bool CLithoInstFor::HasDrawing() const
{
    return GetBody() && GetBody()->HasDrawing();
}

int LithoExecuteFor(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    const auto& loop = *static_cast<const LithoFor_t*>(pNode->m_pPayload);
    CompilerValue_t variable;
    CompilerValue_t from;
    CompilerValue_t to;
    CompilerValue_t step;
    if (!pProgram || !SymbolTableGetValue(pProgram->m_pVariables, loop.m_iVariable, &variable) ||
        variable.m_iType == COMPILER_VALUE_BOOLEAN ||
        Evaluate(loop.m_pFrom, pProgram->m_pVariables, &from, nullptr, pProgram) != POLY_EVAL_OK ||
        Evaluate(loop.m_pTo, pProgram->m_pVariables, &to, nullptr, pProgram) != POLY_EVAL_OK ||
        (loop.m_pStep &&
         Evaluate(loop.m_pStep, pProgram->m_pVariables, &step, nullptr, pProgram) != POLY_EVAL_OK))
        return 1;
    CompilerValue_t start;
    if (LithoConvertValue(variable.m_iType, from, &start))
        SymbolTableSetValue(pProgram->m_pVariables, loop.m_iVariable, &start);
    int error = 0;
    if (variable.m_iType == COMPILER_VALUE_FLOAT)
    {
        const double lfFrom = ValueGetFloat(&from, &error);
        const double lfTo = ValueGetFloat(&to, &error);
        const double lfStep = loop.m_pStep ? ValueGetFloat(&step, &error) : 1.0;
        if (!error)
            RunFloatLoop(loop, pProgram, ppNext, iExtra, lfFrom, lfTo, loop.m_pStep ? &lfStep : nullptr);
    }
    else
    {
        const int iFrom = ValueGetInteger(&from, &error);
        const int iTo = ValueGetInteger(&to, &error);
        const int iStep = loop.m_pStep ? ValueGetInteger(&step, &error) : 1;
        if (!error)
            RunIntegerLoop(loop, pProgram, ppNext, iExtra, iFrom, iTo, loop.m_pStep ? &iStep : nullptr);
    }
    LithoSetExecutedTree(pNode, true);
    return 1;
}

LithoNode_t** LithoExpandFor(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    const auto* pSource = dynamic_cast<const CLithoInstFor*>(CLithoInstruction::GetInstruction(pNode));
    auto* pCopy = pSource ? static_cast<CLithoInstFor*>(pSource->CreateCopy()) : nullptr;
    if (!pCopy)
        return nullptr;
    if (LithoNode_t* pBody = static_cast<LithoFor_t*>(pNode->m_pPayload)->m_pBody)
    {
        CLithoInstruction* pExpanded = LithoExpandBody(pBody, pProgram, pReport, true);
        if (!pExpanded)
        {
            delete pCopy;
            return nullptr;
        }
        pCopy->SetBody(pExpanded);
    }
    LithoFor_t* pLoop = pCopy->GetFor();
    for (_PolynomialMember** ppBound : {&pLoop->m_pFrom, &pLoop->m_pStep, &pLoop->m_pTo})
        if (*ppBound)
            FoldConstants(ppBound, pProgram, pReport);
    LithoNode_t** ppList = LithoSingleNodeList(pCopy->GetNode());
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeFor(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pLoop = static_cast<const LithoFor_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += FOR_MEMORY;
    int bytes = SerializeInt(pBuffer, pLoop->m_iIterationCount, bCountOnly);
    bytes += SerializeInt(LithoImageAt(pBuffer, bytes), pLoop->m_iVariable, bCountOnly);
    for (const _PolynomialMember* pBound : {pLoop->m_pFrom, pLoop->m_pStep, pLoop->m_pTo})
        bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pBound, bCountOnly, pEstimate);
    bytes += LithoSerializeOptionalNode(LithoImageAt(pBuffer, bytes), pLoop->m_pBody, bCountOnly, pEstimate);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pLoop->m_iExtensionCode, bCountOnly);
}
