#include "controls/LayoutResizing.h"

#include <cstddef>
#include <new>

#include "foundation/Logger.h"
#include "platform/ui/Wnd.h"

namespace
{
CWnd* ChildAt(const std::vector<CWnd*>& arrChildren, int nIndex)
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < arrChildren.size()
               ? arrChildren[static_cast<std::size_t>(nIndex)]
               : nullptr;
}
} // namespace

void CLayoutResizing::CaptureLayout()
{
    m_arrPositions.clear();
    const std::vector<CWnd*> arrChildren = CControlPos::GetChildrenInOrder(m_pLayoutOwner);
    try
    {
        m_arrPositions.reserve(arrChildren.size());
        for (std::size_t i = 0; i < arrChildren.size(); ++i)
            m_arrPositions.emplace_back(m_pLayoutOwner, static_cast<int>(i), arrChildren[i]);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CLayoutResizing::CaptureLayout] Out of memory: %d controls keep their places",
                   static_cast<int>(arrChildren.size() - m_arrPositions.size()));
    }
}

void CLayoutResizing::RepositionControls(UINT, int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || m_arrPositions.empty())
        return;
    const std::vector<CWnd*> arrChildren = CControlPos::GetChildrenInOrder(m_pLayoutOwner);
    for (const CControlPos& position : m_arrPositions)
        position.RepositionControl(ChildAt(arrChildren, position.GetIndex()), cx, cy);
}

void CLayoutResizing::AdjustReferenceHeights(int nDelta)
{
    const std::vector<CWnd*> arrChildren = CControlPos::GetChildrenInOrder(m_pLayoutOwner);
    for (CControlPos& position : m_arrPositions)
        position.AdjustReferenceHeight(ChildAt(arrChildren, position.GetIndex()), nDelta);
}

CControlPos* CLayoutResizing::FindRecord(HWND hControl, const std::vector<CWnd*>& arrChildren)
{
    for (CControlPos& position : m_arrPositions)
        if (const CWnd* pControl = ChildAt(arrChildren, position.GetIndex());
            pControl && pControl->m_hWnd == hControl)
            return &position;
    return nullptr;
}

void CLayoutResizing::OffsetControlTop(HWND hControl, int nDelta)
{
    if (CControlPos* pPosition = FindRecord(hControl, CControlPos::GetChildrenInOrder(m_pLayoutOwner)))
        pPosition->OffsetTop(nDelta);
}

void CLayoutResizing::OffsetControlHeight(HWND hControl, int nDelta)
{
    if (CControlPos* pPosition = FindRecord(hControl, CControlPos::GetChildrenInOrder(m_pLayoutOwner)))
        pPosition->OffsetHeight(nDelta);
}

void CLayoutResizing::DisableFontScaling(int nID)
{
    const std::vector<CWnd*> arrChildren = CControlPos::GetChildrenInOrder(m_pLayoutOwner);
    for (CControlPos& position : m_arrPositions)
        if (const CWnd* pControl = ChildAt(arrChildren, position.GetIndex());
            pControl && pControl->GetDlgCtrlID() == nID)
            position.DisableFontScaling();
}
