#include "platform/ui/FrameDocking.h"

#include <QDockWidget>
#include <QMainWindow>

#include "platform/ui/ControlBar.h"

Qt::DockWidgetArea AreaOfDockBarID(UINT nDockBarID)
{
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        return Qt::TopDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightDockWidgetArea;
    default:
        return Qt::NoDockWidgetArea;
    }
}

UINT DockBarIDOfArea(Qt::DockWidgetArea area)
{
    switch (area)
    {
    case Qt::TopDockWidgetArea:
        return AFX_IDW_DOCKBAR_TOP;
    case Qt::BottomDockWidgetArea:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::LeftDockWidgetArea:
        return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightDockWidgetArea:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return 0;
    }
}

namespace
{
DWORD AlignmentOfArea(Qt::DockWidgetArea area)
{
    switch (area)
    {
    case Qt::TopDockWidgetArea:
        return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea:
        return CBRS_ALIGN_BOTTOM;
    case Qt::LeftDockWidgetArea:
        return CBRS_ALIGN_LEFT;
    case Qt::RightDockWidgetArea:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

bool IsAlongRows(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}
} // namespace

void NoteBarDocking(HWND hBar)
{
    auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandle(hBar));
    QDockWidget* pDock = pBar ? pBar->m_pDockBar : nullptr;
    if (!pDock)
        return;
    DWORD dwStyle = pBar->GetBarStyle();
    if (pDock->isFloating())
        dwStyle |= CBRS_FLOATING;
    else
    {
        dwStyle &= ~CBRS_FLOATING;
        const auto* pHost = qobject_cast<const QMainWindow*>(pDock->parentWidget());
        const Qt::DockWidgetArea area = pHost ? pHost->dockWidgetArea(pDock) : Qt::NoDockWidgetArea;
        if (const DWORD dwAlign = AlignmentOfArea(area))
        {
            dwStyle = (dwStyle & ~CBRS_ALIGN_ANY) | dwAlign;
            pBar->m_nMRUDockID = DockBarIDOfArea(area);
        }
    }
    pBar->SetBarStyle(dwStyle);
}

void PlaceDockBar(QMainWindow* pHost, QDockWidget* pDock, Qt::DockWidgetArea area, const RECT* pRect)
{
    const bool bRows = IsAlongRows(area);
    if (pRect)
    {
        for (QDockWidget* pOther : BarDocksOf(pHost))
        {
            if (pOther == pDock || pOther->isFloating() || pOther->isHidden() ||
                pHost->dockWidgetArea(pOther) != area)
                continue;
            const QRect rect(pOther->mapToGlobal(QPoint(0, 0)), pOther->size());
            if (rect.contains(pRect->left, pRect->top))
            {
                pHost->splitDockWidget(pOther, pDock, bRows ? Qt::Horizontal : Qt::Vertical);
                return;
            }
        }
    }
    pHost->addDockWidget(area, pDock, bRows ? Qt::Vertical : Qt::Horizontal);
}

std::vector<QDockWidget*> BarDocksOf(const QMainWindow* pHost)
{
    std::vector<QDockWidget*> arrDocks;
    if (!pHost)
        return arrDocks;
    for (QDockWidget* pDock : pHost->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    {
        const auto* pBar = dynamic_cast<const CControlBar*>(CWnd::FromWidget(pDock->widget()));
        if (pBar && pBar->m_pDockBar == pDock)
            arrDocks.push_back(pDock);
    }
    return arrDocks;
}
