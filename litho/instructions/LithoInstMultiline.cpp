#include "litho/instructions/LithoInstMultiline.h"

#include <new>

#include "litho/LithoDesignView.h"
#include "litho/instructions/LithoInstLine.h"

CLithoInstMultiline::CLithoInstMultiline()
{
    m_block.m_iBlockKind = LITHO_BLOCK_MULTILINE;
}

CLithoInstruction* CLithoInstMultiline::CreateCopy() const
{
    return new (std::nothrow) CLithoInstMultiline(*this);
}

CString CLithoInstMultiline::GetSourceCode(int iDepth, bool bRegenerate) const
{
    return "\r\n// Multiline block\r\n" + CLithoInstBlock::GetSourceCode(iDepth, bRegenerate);
}

int CLithoInstMultiline::GetLastPointIndex(CLithoDesignView*, int, int)
{
    if (IsEmpty())
        return -1;
    const auto* pFirst = dynamic_cast<const CLithoInstLine*>(GetChild(0));
    return GetChildCount() == 1 && pFirst && pFirst->IsMoveTo() ? -1 : 0;
}

int CLithoInstMultiline::PlacePoint(CLithoDesignView* pView, int x, int y)
{
    if (!pView)
        return -2;
    const CRealPoint point = pView->ClientToDesign(POINT{x, y}, true);
    auto* pLast = dynamic_cast<CLithoInstLine*>(GetChild(GetChildCount() - 1));
    if (pLast && pLast->IsMoveTo())
    {
        pLast->SetEndPoint(point.x, point.y);
        return -2;
    }
    auto* pLine = new (std::nothrow) CLithoInstLine();
    if (!pLine)
        return -2;
    if (IsEmpty())
        pLine->SetStartPoint(point.x, point.y);
    else
        pLine->SetEndPoint(point.x, point.y);
    if (AddChild(pLine) < 0)
        delete pLine;
    return -2;
}
