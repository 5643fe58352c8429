#include "litho/instructions/LithoInstruction.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialTree.h"

namespace
{
std::atomic<int> s_iInstructionCounter{0};

// The data index every channel name stands for while there is no acquisition.
constexpr int CHANNEL_WITHOUT_ACQUISITION = 4;
constexpr int NAMED_INPUT_CHANNELS = 18;
constexpr const char* PLAIN_INPUT_KIND = "Standard";

CArray<CToken>* CopyTokens(const CArray<CToken>* pTokens)
{
    return pTokens ? new CArray<CToken>(*pTokens) : nullptr;
}

// Puts the constant in the slot, keeping the name the expression was written with.
bool ReplaceByConstant(_PolynomialMember** ppSlot, _PolynomialMember* pConstant)
{
    if (!pConstant)
        return false;
    SetText(pConstant, GetText(*ppSlot));
    FreeTree(*ppSlot);
    *ppSlot = pConstant;
    return true;
}

void Report(CStringArray* pReport, const CString& text)
{
    if (pReport)
        pReport->Add(text);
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
    m_node.m_iExecuted = other.IsExecuted() ? 1 : 0;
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

BOOL CLithoInstruction::DrawFitted(CDC* pDC, SIZE boxSize, LPARAM)
{
    DrawPreview(pDC, boxSize, POINT{0, 0});
    return TRUE;
}

void CLithoInstruction::DrawPreview(CDC* pDC, SIZE size, POINT origin)
{
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const CRealPoint extent = GetExtent();
    const double scale = std::max(2.0 * extent.x / size.cx, 2.0 * extent.y / size.cy);
    const CRealPoint designExtent(size.cx * scale, size.cy * scale);
    Draw(pDC, size, origin, &designExtent, -1);
}

BOOL CLithoInstruction::WalkTokens(int iMode, LithoWalk_t& walk)
{
    if (iMode == LITHO_WALK_COLLECT)
    {
        if (walk.pCollected)
            walk.pCollected->push_back(this);
        return TRUE;
    }
    if (!m_node.m_pTokens)
        return TRUE;
    CArray<CToken>& tokens = *m_node.m_pTokens;
    switch (iMode)
    {
    case LITHO_WALK_FIND:
        for (const CToken& token : tokens)
            if (token.GetPosition() <= walk.iFirst && walk.iFirst <= token.GetEndPosition())
            {
                walk.pFound = this;
                return FALSE;
            }
        return TRUE;
    case LITHO_WALK_SHIFT:
        for (CToken& token : tokens)
            if (token.GetPosition() > walk.iSecond)
                token.SetPosition(token.GetPosition() + walk.iFirst);
        return TRUE;
    default:
        return TRUE;
    }
}

BOOL CLithoInstruction::WalkPositions(int iMode, LithoWalk_t& walk)
{
    return WalkTokens(iMode, walk);
}

void CLithoInstruction::GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const
{
    if (pTopLeft)
        *pTopLeft = CRealPoint(0.0, 0.0);
    if (pBottomRight)
        *pBottomRight = CRealPoint(0.0, 0.0);
}

int CLithoInstruction::GetDrawState() const
{
    return 2;
}

CString CLithoInstruction::GetSourceCode(int iDepth, bool bRegenerate) const
{
    return bRegenerate && iDepth > 0 ? CString(' ', 4 * iDepth) : CString();
}

void CLithoInstruction::Draw(CDC*, SIZE, POINT, const CRealPoint*, int) {}

int CLithoInstruction::GetLastPointIndex(CLithoDesignView*, int, int)
{
    return -1;
}

int CLithoInstruction::PlacePoint(CLithoDesignView*, int, int)
{
    return -2;
}

int CLithoInstruction::DrawTracking(CLithoDesignView*, POINT, const POINT*)
{
    return -2;
}

double CLithoInstruction::SelectInRect(const CRealPoint&, const CRealPoint&, CRealPoint*, bool)
{
    SetSelected(false);
    return -1.0;
}

double CLithoInstruction::HitTest(const CRealPoint&, CRealPoint*, bool)
{
    SetSelected(false);
    return -1.0;
}

void CLithoInstruction::SetSelected(bool bSelected)
{
    m_node.m_iSelected = bSelected ? 1 : 0;
}

bool CLithoInstruction::IsExecuted() const
{
    return m_node.m_iExecuted != 0;
}

void CLithoInstruction::SetExecuted(bool bExecuted)
{
    m_node.m_iExecuted = bExecuted ? 1 : 0;
}

int CLithoInstruction::Execute(LithoProgram_t*, LithoNode_t**, int)
{
    return 1;
}

void CLithoInstruction::Scale(double, double) {}

void CLithoInstruction::Rotate(double) {}

CRealPoint CLithoInstruction::GetExtent() const
{
    return CRealPoint(0.0, 0.0);
}

void CLithoInstruction::Notify(int) {}

void CLithoInstruction::Move(double, double) {}

void CLithoInstruction::SaveArguments()
{
    m_node.m_iSavedSelected = m_node.m_iSelected;
}

void CLithoInstruction::RestoreArguments()
{
    m_node.m_iSelected = m_node.m_iSavedSelected;
}

bool CLithoInstruction::HasDrawing() const
{
    return false;
}

void CLithoInstruction::RefreshDesignView() {}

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

int CLithoInstruction::GetTokenCount() const
{
    return m_node.m_pTokens ? m_node.m_pTokens->GetSize() : 0;
}

CToken CLithoInstruction::GetToken(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetTokenCount() ? (*m_node.m_pTokens)[iIndex] : CToken();
}

void CLithoInstruction::SetToken(int iIndex, const CToken& token)
{
    if (iIndex >= 0 && iIndex < GetTokenCount())
        (*m_node.m_pTokens)[iIndex] = token;
}

void CLithoInstruction::SetTokens(const CArray<CToken>* pTokens)
{
    CArray<CToken>* pCopy = CopyTokens(pTokens);
    delete m_node.m_pTokens;
    m_node.m_pTokens = pCopy;
}

void CLithoInstruction::GetTextRange(int* piStart, int* piEnd) const
{
    const int count = GetTokenCount();
    if (piStart)
        *piStart = count > 0 ? (*m_node.m_pTokens)[0].GetPosition() : -1;
    if (piEnd)
        *piEnd = count > 0 ? (*m_node.m_pTokens)[count - 1].GetEndPosition() : -1;
}

CLithoInstruction* CLithoInstruction::GetInstruction(const LithoNode_t* pNode)
{
    return pNode ? pNode->m_pOwner : nullptr;
}

int CLithoInstruction::ResolveChannelName(_PolynomialMember** ppSlot, bool bInput, CStringArray* pReport)
{
    if (!ppSlot || !*ppSlot)
        return -1;
    if ((*ppSlot)->m_iCode == POLY_NODE_HANDLE)
    {
        CompilerValue_t value;
        return Evaluate(*ppSlot, nullptr, &value, nullptr, nullptr) == POLY_EVAL_OK ? ValueGetHandle(&value)
                                                                                    : -1;
    }
    if ((*ppSlot)->m_iCode != POLY_NODE_STRING)
        return -1;
    const CString name = GetText(*ppSlot);
    int index = CHANNEL_WITHOUT_ACQUISITION;
    if (GetMicro())
    {
        const CChannelsManager* pManager =
            bInput ? static_cast<const CChannelsManager*>(GetChannelsManagerInput())
                   : static_cast<const CChannelsManager*>(GetChannelsManagerOutput());
        const CChannel* pChannel = pManager ? pManager->FindChannel(name) : nullptr;
        if (!pChannel)
        {
            CString text;
            text.Format("Invalid %s channel name: %s\n", bInput ? "input" : "output", name.GetString());
            Report(pReport, text);
            return -1;
        }
        index = pChannel->GetMainDataIndex() + (bInput ? 0 : 1);
    }
    return ReplaceByConstant(ppSlot, NewHandleMember(index)) ? index : -1;
}

int CLithoInstruction::ResolveDrawingConfig(_PolynomialMember** ppSlot, CStringArray* pReport)
{
    if (!ppSlot || !*ppSlot)
        return -1;
    if ((*ppSlot)->m_iCode == POLY_NODE_INTEGER)
    {
        CompilerValue_t value;
        return Evaluate(*ppSlot, nullptr, &value, nullptr, nullptr) == POLY_EVAL_OK ? ValueGetInteger(&value)
                                                                                    : -1;
    }
    if ((*ppSlot)->m_iCode != POLY_NODE_STRING)
        return -1;
    const CString name = GetText(*ppSlot);
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    int index = -1;
    if (pManager)
        pManager->FindDrawingConfig(name, &index);
    if (index < 0)
    {
        CString text;
        text.Format("Invalid drawing configuration: %s\n", name.GetString());
        Report(pReport, text);
        return -1;
    }
    return ReplaceByConstant(ppSlot, NewIntegerMember(index)) ? index : -1;
}

CChannel* CLithoInstruction::GetInputChannelForIndex(int iIndex)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return nullptr;
    const CChannelInputPrimary* pPrimary =
        dynamic_cast<const CChannelInputPrimary*>(pManager->GetPrimaryChannelByIndex(iIndex));
    if (!pPrimary || pPrimary->m_strGroup != PLAIN_INPUT_KIND || pPrimary->m_bVirtual)
        return nullptr;
    CString name;
    name.Format("Channel %d", iIndex >= 1 && iIndex <= NAMED_INPUT_CHANNELS ? iIndex : 1);
    return pManager->FindChannel(name);
}

BOOL CLithoInstruction::GetInputChannelInfo(int iIndex, double* plfFactor, double* plfOffset, CString* pUnit,
                                            CString* pName, double* plfVolts)
{
    const CChannel* pChannel = GetInputChannelForIndex(iIndex);
    if (!pChannel || !plfVolts)
        return FALSE;
    if (plfFactor)
        *plfFactor = pChannel->GetCurrentFactor();
    if (plfOffset)
        *plfOffset = pChannel->GetCurrentOffset();
    if (pUnit)
        *pUnit = pChannel->GetUnitName();
    if (pName)
        *pName = pChannel->GetName();
    if (*plfVolts != 0.0)
        *plfVolts = pChannel->GetDACScale();
    return TRUE;
}
