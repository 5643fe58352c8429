#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "platform/ui/ControlBar.h"
#include "platform/ui/DockState.h"
#include "platform/ui/FrameDocking.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/SystemMetrics.h"

namespace
{
constexpr UINT DOCK_BAR_IDS[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                 AFX_IDW_DOCKBAR_RIGHT};

CControlBar* BarOf(const QDockWidget* pDock)
{
    return dynamic_cast<CControlBar*>(CWnd::FromWidget(pDock->widget()));
}

bool IsAlongRows(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

// The list of a side's dock bar: 0, then its shown bars row by row (a row: the bars whose top,
// or left for a column, is the same), each row ended by 0; the places of its hidden and floating
// bars come last, as a row of their own.
void ListDockBar(const QMainWindow* pHost, const std::vector<QDockWidget*>& arrDocks, UINT nDockBarID,
                 CArray<UINT>& arrBarID)
{
    const Qt::DockWidgetArea area = AreaOfDockBarID(nDockBarID);
    const bool bRows = IsAlongRows(area);
    std::vector<std::tuple<int, int, UINT>> arrShown;
    CArray<UINT> arrPlaces;
    for (const QDockWidget* pDock : arrDocks)
    {
        const CControlBar* pBar = BarOf(pDock);
        const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
        if (pDock->isFloating() || pDock->isHidden())
        {
            if (pBar->m_nMRUDockID == nDockBarID)
                arrPlaces.Add(nID + DOCK_STATE_PLACEHOLDER);
            continue;
        }
        if (pHost->dockWidgetArea(const_cast<QDockWidget*>(pDock)) != area)
            continue;
        const QRect rect = pDock->geometry();
        arrShown.emplace_back(bRows ? rect.top() : rect.left(), bRows ? rect.left() : rect.top(), nID);
    }
    std::sort(arrShown.begin(), arrShown.end());
    arrBarID.Add(0);
    for (std::size_t i = 0; i < arrShown.size(); ++i)
    {
        arrBarID.Add(std::get<2>(arrShown[i]));
        if (i + 1 == arrShown.size() || std::get<0>(arrShown[i + 1]) != std::get<0>(arrShown[i]))
            arrBarID.Add(0);
    }
    if (!arrPlaces.IsEmpty())
    {
        arrBarID.Append(arrPlaces);
        arrBarID.Add(0);
    }
}
} // namespace

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (const QDockWidget* pDock : BarDocksOf(GetLayoutHost()))
    {
        CControlBar* pBar = BarOf(pDock);
        if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    state.m_sizeScreen = CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    QMainWindow* pHost = GetLayoutHost();
    if (!pHost)
        return;
    // The rows are read from where the bars are, so the layout must be done.
    if (QLayout* pLayout = pHost->layout())
        pLayout->activate();
    const std::vector<QDockWidget*> arrDocks = BarDocksOf(pHost);
    for (const UINT nDockBarID : DOCK_BAR_IDS)
    {
        CControlBarInfo* pInfo = state.AddBarInfo();
        if (!pInfo)
            return;
        pInfo->m_nBarID = nDockBarID;
        pInfo->m_bDockBar = TRUE;
        pInfo->m_bHorz = IsAlongRows(AreaOfDockBarID(nDockBarID)) ? TRUE : FALSE;
        ListDockBar(pHost, arrDocks, nDockBarID, pInfo->m_arrBarID);
    }
    for (const QDockWidget* pDock : arrDocks)
    {
        const CControlBar* pBar = BarOf(pDock);
        CControlBarInfo* pInfo = state.AddBarInfo();
        if (!pInfo)
            return;
        pInfo->m_nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
        pInfo->m_bVisible = pDock->isHidden() ? FALSE : TRUE;
        pInfo->m_bFloating = pDock->isFloating() ? TRUE : FALSE;
        pInfo->m_bHorz = (pBar->GetBarStyle() & CBRS_ORIENT_VERT) ? FALSE : TRUE;
        const QPoint point = pDock->pos();
        pInfo->m_pointPos = CPoint(point.x(), point.y());
        pInfo->m_uMRUDockID = pBar->m_nMRUDockID;
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    QMainWindow* pHost = GetLayoutHost();
    if (!pHost)
        return;
    std::set<const CControlBar*> setPlaced;
    for (const CControlBarInfo* pInfo : state.m_arrBarInfo)
    {
        const Qt::DockWidgetArea area = AreaOfDockBarID(pInfo->m_nBarID);
        if (!pInfo->m_bDockBar || area == Qt::NoDockWidgetArea)
            continue;
        const bool bRows = IsAlongRows(area);
        QDockWidget* pPrevious = nullptr;
        for (const UINT nElement : pInfo->m_arrBarID)
        {
            if (nElement == 0)
            {
                pPrevious = nullptr;
                continue;
            }
            CControlBar* pBar = GetControlBar(
                nElement >= DOCK_STATE_PLACEHOLDER ? nElement - DOCK_STATE_PLACEHOLDER : nElement);
            // A bar named twice keeps its first place; a side the bar may not dock at is skipped.
            if (!pBar || !pBar->m_pDockBar || setPlaced.count(pBar) ||
                !(pBar->m_pDockBar->allowedAreas() & area))
                continue;
            setPlaced.insert(pBar);
            QDockWidget* pDock = pBar->m_pDockBar;
            if (pPrevious)
                pHost->splitDockWidget(pPrevious, pDock, bRows ? Qt::Horizontal : Qt::Vertical);
            else
                pHost->addDockWidget(area, pDock, bRows ? Qt::Vertical : Qt::Horizontal);
            pDock->setFloating(false);
            pPrevious = pDock;
            NoteBarDocking(pBar->m_hWnd);
        }
    }
    for (const CControlBarInfo* pInfo : state.m_arrBarInfo)
    {
        CControlBar* pBar = pInfo->m_bDockBar ? nullptr : GetControlBar(pInfo->m_nBarID);
        if (!pBar || !pBar->m_pDockBar)
            continue;
        if (pInfo->m_bFloating)
        {
            const QPoint point = pBar->m_pDockBar->pos();
            FloatControlBar(pBar, CPoint(pInfo->m_pointPos.x != -1 ? pInfo->m_pointPos.x : point.x(),
                                         pInfo->m_pointPos.y != -1 ? pInfo->m_pointPos.y : point.y()));
        }
        ShowControlBar(pBar, pInfo->m_bVisible, FALSE);
    }
}
