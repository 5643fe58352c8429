#include "litho/instructions/LithoInstBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstText.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoRuntime.h"
#include "platform/ui/DC.h"

namespace
{
constexpr int CHILD_SLOTS_STEP = 40;
// The host memory of a block's payload besides its child pointers, which the DSP lays out alike.
constexpr int BLOCK_MEMORY = 32;
constexpr int CHILD_POINTER_MEMORY = 4;

const char* TypeWord(int iType)
{
    switch (iType)
    {
    case COMPILER_VALUE_INTEGER:
        return "integer";
    case COMPILER_VALUE_FLOAT:
        return "float";
    case COMPILER_VALUE_BOOLEAN:
        return "boolean";
    default:
        return nullptr;
    }
}

// The declarations of the top block: the compiler's variables that have a name.
CString Declarations(int iDepth)
{
    CString text;
    CLithoCodeManager* pManager = GetLithoCodeManager();
    const CompilerSymbolTable_t* pSymbols = pManager ? pManager->GetSymbolTable() : nullptr;
    for (int i = 0; pSymbols && i < pSymbols->m_iCount; ++i)
    {
        const CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(pSymbols, i);
        const char* pszType = pSymbol ? TypeWord(pSymbol->m_value.m_iType) : nullptr;
        if (!pSymbol || SymbolIsConstant(pSymbol) || !pSymbol->m_pszName || !*pSymbol->m_pszName || !pszType)
            continue;
        CString line;
        line.Format("%s %s\r\n", pszType, pSymbol->m_pszName);
        text += LithoIndent(iDepth) + line;
    }
    return text;
}

void Widen(CRealPoint& topLeft, CRealPoint& bottomRight, const CRealPoint& childTopLeft,
           const CRealPoint& childBottomRight)
{
    topLeft = CRealPoint(std::min(topLeft.x, childTopLeft.x), std::max(topLeft.y, childTopLeft.y));
    bottomRight =
        CRealPoint(std::max(bottomRight.x, childBottomRight.x), std::min(bottomRight.y, childBottomRight.y));
}
} // namespace

CLithoInstBlock::CLithoInstBlock()
{
    m_block.m_ppChildren = new (std::nothrow) LithoNode_t*[CHILD_SLOTS_STEP]();
    m_block.m_iCapacity = m_block.m_ppChildren ? CHILD_SLOTS_STEP : 0;
    m_block.m_pNode = &m_node;
    m_node.m_pPayload = &m_block;
    m_node.m_iKind = LITHO_NODE_BLOCK;
}

CLithoInstBlock::CLithoInstBlock(const CLithoInstBlock& other) : CLithoInstBlock()
{
    m_node.m_iExecuted = other.IsExecuted() ? 1 : 0;
    SetTokens(other.m_node.m_pTokens);
    m_block.m_iCurrent = other.m_block.m_iCurrent;
    m_block.m_pExtra = other.m_block.m_pExtra;
    m_block.m_iBlockKind = other.m_block.m_iBlockKind;
    m_block.m_iTopLevel = other.m_block.m_iTopLevel;
    if (other.m_block.m_iBlockKind != LITHO_BLOCK_TEXT)
        CopyChildrenFrom(other);
}

CLithoInstBlock::~CLithoInstBlock()
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        delete GetInstruction(m_block.m_ppChildren[i]);
    delete[] m_block.m_ppChildren;
}

CLithoInstruction* CLithoInstBlock::CreateCopy() const
{
    return new (std::nothrow) CLithoInstBlock(*this);
}

void CLithoInstBlock::CopyChildrenFrom(const CLithoInstBlock& other)
{
    for (int i = 0; i < other.m_block.m_iCount; ++i)
    {
        CLithoInstruction* pCopy = other.GetChild(i) ? other.GetChild(i)->CreateCopy() : nullptr;
        if (pCopy && AddChild(pCopy) < 0)
            delete pCopy;
    }
}

bool CLithoInstBlock::ReserveChildren(int iCount)
{
    if (iCount <= m_block.m_iCapacity)
        return true;
    const long long steps = (static_cast<long long>(iCount) + CHILD_SLOTS_STEP - 1) / CHILD_SLOTS_STEP;
    if (steps * CHILD_SLOTS_STEP > std::numeric_limits<int>::max())
        return false;
    const int capacity = static_cast<int>(steps * CHILD_SLOTS_STEP);
    auto** ppChildren = new (std::nothrow) LithoNode_t*[static_cast<std::size_t>(capacity)]();
    if (!ppChildren)
        return false;
    std::copy(m_block.m_ppChildren, m_block.m_ppChildren + m_block.m_iCount, ppChildren);
    delete[] m_block.m_ppChildren;
    m_block.m_ppChildren = ppChildren;
    m_block.m_iCapacity = capacity;
    return true;
}

int CLithoInstBlock::AddChild(CLithoInstruction* pChild)
{
    if (!pChild)
        return -1;
    if (m_block.m_iCount >= m_block.m_iCapacity && !ReserveChildren(m_block.m_iCapacity + 1))
        return -1;
    m_block.m_ppChildren[m_block.m_iCount] = pChild->GetNode();
    return m_block.m_iCount++;
}

void CLithoInstBlock::RemoveChild(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_block.m_iCount)
        return;
    std::copy(m_block.m_ppChildren + iIndex + 1, m_block.m_ppChildren + m_block.m_iCount,
              m_block.m_ppChildren + iIndex);
    m_block.m_ppChildren[--m_block.m_iCount] = nullptr;
}

void CLithoInstBlock::DeleteChild(int iIndex)
{
    CLithoInstruction* pChild = GetChild(iIndex);
    RemoveChild(iIndex);
    delete pChild;
}

void CLithoInstBlock::ReverseChildren()
{
    std::reverse(m_block.m_ppChildren, m_block.m_ppChildren + m_block.m_iCount);
}

CLithoInstruction* CLithoInstBlock::GetChild(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_block.m_iCount ? GetInstruction(m_block.m_ppChildren[iIndex]) : nullptr;
}

LithoNode_t* CLithoInstBlock::FindFirstOfKind(int iKind) const
{
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        LithoNode_t* pChild = m_block.m_ppChildren[i];
        if (pChild->m_iKind == iKind)
            return pChild;
        if (pChild->m_iKind == LITHO_NODE_SIMPLE &&
            static_cast<const LithoSimple_t*>(pChild->m_pPayload)->m_iSimpleCode == iKind)
            return pChild;
        if (pChild->m_iKind == LITHO_NODE_BLOCK)
            if (const auto* pBlock = dynamic_cast<const CLithoInstBlock*>(GetInstruction(pChild)))
                if (LithoNode_t* pFound = pBlock->FindFirstOfKind(iKind))
                    return pFound;
    }
    return nullptr;
}

void CLithoInstBlock::CollectSelected(std::vector<CLithoInstruction*>* pSelected) const
{
    if (!pSelected)
        return;
    for (int i = 0; i < m_block.m_iCount; ++i)
        if (CLithoInstruction* pChild = GetChild(i); pChild->IsSelected())
            pSelected->push_back(pChild);
}

CRealPoint CLithoInstBlock::GetFitFactors(double lfTargetSize, bool bKeepAspect) const
{
    const double size = GetLithoSizeNanometers();
    if (size == 0.0)
        return CRealPoint(1.0, 1.0);
    if (lfTargetSize != 0.0)
        return CRealPoint(size / lfTargetSize, size / lfTargetSize);
    CRealPoint extent = GetExtent();
    if (const CMicro* pMicro = GetMicro())
        extent = CRealPoint(pMicro->XDACToNanometers(extent.x), pMicro->YDACToNanometers(extent.y));
    CRealPoint factors(extent.x != 0.0 ? size / (2.0 * extent.x) : 1.0,
                       extent.y != 0.0 ? size / (2.0 * extent.y) : 1.0);
    if (bKeepAspect)
        factors.x = factors.y = std::min(factors.x, factors.y);
    return factors;
}

void CLithoInstBlock::FitToSize(double lfTargetSize, bool bKeepAspect)
{
    const CRealPoint factors = GetFitFactors(lfTargetSize, bKeepAspect);
    Scale(factors.x, factors.y);
}

BOOL CLithoInstBlock::WalkPositions(int iMode, LithoWalk_t& walk)
{
    if (!WalkTokens(iMode, walk))
        return FALSE;
    for (int i = 0; i < m_block.m_iCount; ++i)
        if (!GetChild(i)->WalkPositions(iMode, walk))
            return FALSE;
    return TRUE;
}

void CLithoInstBlock::GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const
{
    // The box is the figures': an assignment or a wait draws nothing and has no place.
    CRealPoint topLeft;
    CRealPoint bottomRight;
    bool bFigure = false;
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        if (!GetChild(i)->HasDrawing())
            continue;
        CRealPoint childTopLeft;
        CRealPoint childBottomRight;
        GetChild(i)->GetBoundingBox(&childTopLeft, &childBottomRight);
        if (bFigure)
            Widen(topLeft, bottomRight, childTopLeft, childBottomRight);
        else
        {
            topLeft = childTopLeft;
            bottomRight = childBottomRight;
            bFigure = true;
        }
    }
    if (!bFigure)
        return;
    if (pTopLeft)
        *pTopLeft = topLeft;
    if (pBottomRight)
        *pBottomRight = bottomRight;
}

int CLithoInstBlock::GetDrawState() const
{
    return IsEmpty() ? 2 : GetChild(0)->GetDrawState();
}

CString CLithoInstBlock::GetSourceCode(int iDepth, bool bRegenerate) const
{
    if (bRegenerate)
    {
        CString text = LithoIndent(iDepth) + "begin\r\n";
        if (IsTopLevel())
            text += Declarations(iDepth + 1);
        for (int i = 0; i < m_block.m_iCount; ++i)
            text += GetChild(i)->GetSourceCode(iDepth + 1, true) + "\r\n";
        return text + LithoIndent(iDepth) + "end";
    }
    const int count = GetTokenCount();
    if (count < 2 || GetToken(0).GetType() != LITHO_TOKEN_BEGIN ||
        GetToken(count - 1).GetType() != LITHO_TOKEN_END)
        return CString();
    const CToken first = GetToken(0);
    const CToken last = GetToken(count - 1);
    CString text = IsTopLevel() ? GetLithoCodeViewText(0, first.GetPosition() - 1) : CString();
    text += GetLithoCodeViewText(first.GetPosition(), first.GetEndPosition());
    int previousEnd = first.GetEndPosition();
    for (int i = 1; i < count - 1; ++i)
    {
        const CToken token = GetToken(i);
        text += GetLithoCodeViewText(previousEnd + 1, token.GetPosition() - 1) + token.GetText();
        previousEnd = token.GetEndPosition();
    }
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        const CLithoInstruction* pChild = GetChild(i);
        int start = -1;
        int end = -1;
        pChild->GetTextRange(&start, &end);
        if (start >= 0)
            text += GetLithoCodeViewText(previousEnd + 1, start - 1);
        text += pChild->GetSourceCode(iDepth + 1, false);
        if (end >= 0)
            previousEnd = end;
    }
    text += GetLithoCodeViewText(previousEnd + 1, last.GetPosition() - 1);
    text += GetLithoCodeViewText(last.GetPosition(), last.GetEndPosition());
    if (IsTopLevel())
        text += GetLithoCodeViewText(last.GetEndPosition() + 1, GetLithoCodeViewTextLength() - 1);
    return text;
}

void CLithoInstBlock::Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth)
{
    if (!GetLithoDesignView() || !pDC)
        return;
    if (pDC->GetCurrentPosition() == CPoint(0, 0))
    {
        const double side = GetLithoSizeNanometers();
        const RECT target{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        pDC->MoveTo(
            LithoDesignToClient(CRealPoint(0.0, 0.0), pExtent ? *pExtent : CRealPoint(side, side), target));
    }
    const int width = iPenWidth == -1 ? LithoDotSize() : iPenWidth;
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->Draw(pDC, size, origin, pExtent, width);
}

int CLithoInstBlock::GetLastPointIndex(CLithoDesignView* pView, int x, int y)
{
    return IsEmpty() ? -1 : GetChild(m_block.m_iCount - 1)->GetLastPointIndex(pView, x, y);
}

int CLithoInstBlock::PlacePoint(CLithoDesignView* pView, int x, int y)
{
    return IsEmpty() ? -1 : GetChild(m_block.m_iCount - 1)->PlacePoint(pView, x, y);
}

double CLithoInstBlock::SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                                     bool bExclusive)
{
    double nearest = -1.0;
    bool bAllInside = true;
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        const double distance = GetChild(i)->SelectInRect(first, second, pPrevious, false);
        if (distance < 0)
            bAllInside = false;
        else if (nearest < 0 || distance < nearest)
            nearest = distance;
    }
    if (bExclusive)
    {
        m_node.m_iSelected = 0;
        return -1.0;
    }
    if (!bAllInside || IsEmpty())
    {
        SetSelected(false);
        return -1.0;
    }
    SetSelected(true);
    return nearest;
}

double CLithoInstBlock::HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive)
{
    double nearest = -1.0;
    int nearestChild = -1;
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        const double distance = GetChild(i)->HitTest(point, pPrevious, false);
        if (distance >= 0 && (nearest < 0 || distance < nearest))
        {
            nearest = distance;
            nearestChild = i;
        }
    }
    if (bExclusive)
    {
        SetSelected(false);
        if (nearestChild >= 0)
            GetChild(nearestChild)->SetSelected(true);
        return -1.0;
    }
    SetSelected(nearestChild >= 0);
    return nearest;
}

void CLithoInstBlock::SetSelected(bool bSelected)
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->SetSelected(bSelected);
    CLithoInstruction::SetSelected(bSelected);
}

void CLithoInstBlock::Scale(double lfFactorX, double lfFactorY)
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->Scale(lfFactorX, lfFactorY);
}

void CLithoInstBlock::Rotate(double lfAngle)
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->Rotate(lfAngle);
}

CRealPoint CLithoInstBlock::GetExtent() const
{
    CRealPoint extent(0.0, 0.0);
    for (int i = 0; i < m_block.m_iCount; ++i)
    {
        const CRealPoint child = GetChild(i)->GetExtent();
        extent = CRealPoint(std::max(extent.x, std::fabs(child.x)), std::max(extent.y, std::fabs(child.y)));
    }
    return extent;
}

void CLithoInstBlock::Move(double lfOffsetX, double lfOffsetY)
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->Move(lfOffsetX, lfOffsetY);
}

void CLithoInstBlock::SaveArguments()
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->SaveArguments();
}

void CLithoInstBlock::RestoreArguments()
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        GetChild(i)->RestoreArguments();
}

bool CLithoInstBlock::HasDrawing() const
{
    for (int i = 0; i < m_block.m_iCount; ++i)
        if (GetChild(i)->HasDrawing())
            return true;
    return false;
}

LithoNode_t** LithoSingleNodeList(LithoNode_t* pNode)
{
    auto** ppList = new (std::nothrow) LithoNode_t*[2]();
    if (ppList)
        ppList[0] = pNode;
    return ppList;
}

void LithoDeleteNodeList(LithoNode_t** ppNodes)
{
    for (int i = 0; ppNodes && ppNodes[i]; ++i)
        delete CLithoInstruction::GetInstruction(ppNodes[i]);
    delete[] ppNodes;
}

CLithoInstBlock* LithoWrapNodes(LithoNode_t** ppNodes)
{
    auto* pBlock = new (std::nothrow) CLithoInstBlock();
    if (!pBlock)
    {
        LithoDeleteNodeList(ppNodes);
        return nullptr;
    }
    pBlock->GetNode()->m_iId = -pBlock->GetNode()->m_iId;
    for (int i = 0; ppNodes && ppNodes[i]; ++i)
        if (pBlock->AddChild(CLithoInstruction::GetInstruction(ppNodes[i])) < 0)
        {
            for (int j = i; ppNodes[j]; ++j)
                delete CLithoInstruction::GetInstruction(ppNodes[j]);
            delete[] ppNodes;
            delete pBlock;
            return nullptr;
        }
    delete[] ppNodes;
    return pBlock;
}

LithoNode_t** LithoExpandBlock(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    const auto* pBlock = static_cast<const LithoBlock_t*>(pNode->m_pPayload);
    CLithoInstBlock* pExpanded = LithoWrapNodes(nullptr);
    if (!pBlock || !pExpanded)
    {
        delete pExpanded;
        return nullptr;
    }
    for (int i = 0; i < pBlock->m_iCount; ++i)
    {
        LithoNode_t** ppChildren = LithoExpandNode(pBlock->m_ppChildren[i], pProgram, pReport);
        CLithoInstBlock* pChildren = ppChildren ? LithoWrapNodes(ppChildren) : nullptr;
        if (!pChildren)
        {
            delete pExpanded;
            return nullptr;
        }
        // The wrapper gives its children over one by one.
        while (!pChildren->IsEmpty())
        {
            CLithoInstruction* pChild = pChildren->GetChild(0);
            pChildren->RemoveChild(0);
            if (pExpanded->AddChild(pChild) < 0)
            {
                delete pChild;
                delete pChildren;
                delete pExpanded;
                return nullptr;
            }
        }
        delete pChildren;
    }
    LithoNode_t** ppList = LithoSingleNodeList(pExpanded->GetNode());
    if (!ppList)
        delete pExpanded;
    return ppList;
}

int LithoSerializeBlock(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pBlock = static_cast<const LithoBlock_t*>(pNode->m_pPayload);
    const int count = pBlock ? pBlock->m_iCount : 0;
    int bytes = SerializeInt(pBuffer, count, bCountOnly);
    bytes += SerializeInt(LithoImageAt(pBuffer, bytes), pBlock ? pBlock->m_iBlockKind : LITHO_BLOCK_PLAIN,
                          bCountOnly);
    if (pEstimate)
        *pEstimate += CHILD_POINTER_MEMORY * count + BLOCK_MEMORY;
    for (int i = 0; i < count; ++i)
        bytes +=
            LithoSerializeNode(LithoImageAt(pBuffer, bytes), pBlock->m_ppChildren[i], bCountOnly, pEstimate);
    return bytes;
}
