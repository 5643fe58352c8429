#include <QDockWidget>
#include <QMainWindow>
#include <QWidget>

#include <new>

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameDocking.h"
#include "platform/ui/FrameWnd.h"
#include "platform/win/LogSink.h"

namespace
{
Qt::DockWidgetArea AreaOfDockBar(UINT nDockBarID, DWORD dwAllowed)
{
    const Qt::DockWidgetArea area = AreaOfDockBarID(nDockBarID);
    if (area != Qt::NoDockWidgetArea)
        return area;
    if (dwAllowed & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (dwAllowed & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    if (dwAllowed & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (dwAllowed & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

Qt::DockWidgetAreas AreasOfStyle(DWORD dwStyle)
{
    Qt::DockWidgetAreas areas;
    if (dwStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (dwStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    if (dwStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (dwStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    return areas;
}

// The dock bar of a bar: made on first docking, with no title of its own, so that the bar's own
// empty space is what the user takes hold of.
QDockWidget* DockBarOf(CControlBar* pBar, QMainWindow* pHost)
{
    if (pBar->m_pDockBar)
        return pBar->m_pDockBar;
    QWidget* pWidget = pBar->GetWidget();
    if (!pWidget)
        return nullptr;
    QDockWidget* pDock = nullptr;
    try
    {
        pDock = new QDockWidget(pHost);
        pDock->setTitleBarWidget(new QWidget(pDock));
    }
    catch (const std::bad_alloc&)
    {
        delete pDock;
        LogMessage("[CFrameWnd::DockControlBar] Out of memory: the bar is not docked");
        return nullptr;
    }
    CString strTitle;
    pBar->GetWindowText(strTitle);
    pDock->setObjectName(QString::number(pBar->GetDlgCtrlID()));
    pDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The user drags bars too: their styles follow wherever they go.
    const HWND hBar = pBar->m_hWnd;
    QObject::connect(pDock, &QDockWidget::topLevelChanged, pDock, [hBar](bool) { NoteBarDocking(hBar); });
    QObject::connect(pDock, &QDockWidget::dockLocationChanged, pDock,
                     [hBar](Qt::DockWidgetArea) { NoteBarDocking(hBar); });
    pDock->setWidget(pWidget);
    pWidget->show();
    pBar->m_pDockBar = pDock;
    return pDock;
}
} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    QMainWindow* pHost = GetLayoutHost();
    if (!pBar || !pHost || !pBar->GetSafeHwnd())
        return;
    const DWORD dwAllowed = m_dwDockStyle & pBar->m_dwDockStyle;
    const Qt::DockWidgetArea area =
        AreaOfDockBar(nDockBarID, dwAllowed ? dwAllowed : (pBar->GetBarStyle() & CBRS_ALIGN_ANY));
    QDockWidget* pDock = DockBarOf(pBar, pHost);
    if (!pDock || area == Qt::NoDockWidgetArea)
        return;
    pDock->setAllowedAreas(AreasOfStyle(dwAllowed));
    pBar->m_pDockSite = this;
    PlaceDockBar(pHost, pDock, area, lpRect);
    pDock->setFloating(false);
    pDock->show();
    NoteBarDocking(pBar->m_hWnd);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    QMainWindow* pHost = GetLayoutHost();
    if (!pBar || !pHost || !pBar->GetSafeHwnd())
        return;
    QDockWidget* pDock = DockBarOf(pBar, pHost);
    if (!pDock)
        return;
    pBar->m_pDockSite = this;
    if (pHost->dockWidgetArea(pDock) == Qt::NoDockWidgetArea)
        pHost->addDockWidget(Qt::TopDockWidgetArea, pDock);
    pDock->setFloating(true);
    pDock->move(point.x, point.y);
    pDock->show();
    NoteBarDocking(pBar->m_hWnd);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    if (QDockWidget* pDock = pBar->m_pDockBar)
        pDock->setVisible(bShow != FALSE);
    else
        pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!bShow)
    {
        WINDOWPOS pos = {pBar->GetSafeHwnd(),
                         nullptr,
                         0,
                         0,
                         0,
                         0,
                         SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                             SWP_NOACTIVATE};
        pBar->SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    RecalcLayout();
}
