#include "platform/kits/ResizableLayout.h"

#include <new>

#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
bool IsAnchor(SIZE sizeType)
{
    return sizeType.cx >= 0 && sizeType.cy >= 0;
}

POINT AnchorPoint(const RECT& rectClient, SIZE sizeType)
{
    return {rectClient.left + (rectClient.right - rectClient.left) * sizeType.cx / 100,
            rectClient.top + (rectClient.bottom - rectClient.top) * sizeType.cy / 100};
}

RECT ChildRectInParent(const CWnd* pParent, const CWnd* pChild)
{
    RECT rect;
    pChild->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    return rect;
}

void PlaceChild(const CWnd* pParent, const LAYOUTINFO& layout)
{
    CWnd* pChild = CWnd::FromHandle(layout.hWnd);
    if (!pChild)
        return;
    RECT rectClient;
    pParent->GetClientRect(&rectClient);
    const POINT ptTL = AnchorPoint(rectClient, layout.sizeTypeTL);
    RECT rect = {ptTL.x + layout.sizeMarginTL.cx, ptTL.y + layout.sizeMarginTL.cy, 0, 0};
    if (IsAnchor(layout.sizeTypeBR))
    {
        const POINT ptBR = AnchorPoint(rectClient, layout.sizeTypeBR);
        rect.right = ptBR.x + layout.sizeMarginBR.cx;
        rect.bottom = ptBR.y + layout.sizeMarginBR.cy;
    }
    else
    {
        rect.right = rect.left + layout.sizeMarginBR.cx;
        rect.bottom = rect.top + layout.sizeMarginBR.cy;
    }
    const RECT rectNow = ChildRectInParent(pParent, pChild);
    if (rect.left != rectNow.left || rect.top != rectNow.top || rect.right != rectNow.right ||
        rect.bottom != rectNow.bottom)
        pChild->MoveWindow(&rect, TRUE);
}
} // namespace

void CResizableLayout::AddAnchor(HWND hWnd, SIZE sizeTypeTL, SIZE sizeTypeBR)
{
    const CWnd* pParent = GetResizableWnd();
    const CWnd* pChild = CWnd::FromHandle(hWnd);
    if (!pParent || !pChild || !IsAnchor(sizeTypeTL))
        return;
    RECT rectClient;
    pParent->GetClientRect(&rectClient);
    const RECT rect = ChildRectInParent(pParent, pChild);
    LAYOUTINFO layout;
    layout.hWnd = hWnd;
    layout.sizeTypeTL = sizeTypeTL;
    layout.sizeTypeBR = sizeTypeBR;
    const POINT ptTL = AnchorPoint(rectClient, sizeTypeTL);
    layout.sizeMarginTL = {rect.left - ptTL.x, rect.top - ptTL.y};
    if (IsAnchor(sizeTypeBR))
    {
        const POINT ptBR = AnchorPoint(rectClient, sizeTypeBR);
        layout.sizeMarginBR = {rect.right - ptBR.x, rect.bottom - ptBR.y};
    }
    else
        layout.sizeMarginBR = {rect.right - rect.left, rect.bottom - rect.top};
    try
    {
        m_arrLayout.push_back(layout);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CResizableLayout::AddAnchor] Out of memory: a child keeps its place");
    }
}

void CResizableLayout::AddAnchor(UINT nID, SIZE sizeTypeTL, SIZE sizeTypeBR)
{
    const CWnd* pParent = GetResizableWnd();
    if (const CWnd* pChild = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr)
        AddAnchor(pChild->m_hWnd, sizeTypeTL, sizeTypeBR);
}

void CResizableLayout::AddAnchorCallback(UINT nCallbackID)
{
    try
    {
        m_arrCallbacks.push_back(nCallbackID);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CResizableLayout::AddAnchorCallback] Out of memory: an item keeps its place");
    }
}

BOOL CResizableLayout::ArrangeLayoutCallback(LAYOUTINFO&) const
{
    return FALSE;
}

void CResizableLayout::ArrangeLayout() const
{
    const CWnd* pParent = GetResizableWnd();
    if (!pParent || !pParent->GetSafeHwnd())
        return;
    for (const LAYOUTINFO& layout : m_arrLayout)
        PlaceChild(pParent, layout);
    for (const UINT nCallbackID : m_arrCallbacks)
    {
        LAYOUTINFO layout;
        layout.nCallbackID = nCallbackID;
        if (ArrangeLayoutCallback(layout) && IsAnchor(layout.sizeTypeTL))
            PlaceChild(pParent, layout);
    }
}

void CResizableLayout::RemoveAllAnchors()
{
    m_arrLayout.clear();
    m_arrCallbacks.clear();
}
