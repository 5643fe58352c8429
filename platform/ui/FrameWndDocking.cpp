#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <new>

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameDocking.h"
#include "platform/ui/FrameLayoutHost.h"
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

bool IsDynamicBar(const CControlBar* pBar)
{
    return (pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC) != 0;
}

// Sizes a dynamic bar as it asks for where it sits; the resizes this makes are not the user's.
class CDynamicBarSizer : public QObject
{
public:
    CDynamicBarSizer(CControlBar* pBar, QDockWidget* pDock)
        : QObject(pDock), m_hBar(pBar->m_hWnd), m_pDock(pDock)
    {
        pBar->GetWidget()->installEventFilter(this);
    }

    void Apply()
    {
        CControlBar* pBar = Bar();
        QWidget* pWidget = pBar ? pBar->GetWidget() : nullptr;
        if (!pWidget || !IsDynamicBar(pBar))
            return;
        DWORD dwMode = LM_MRUWIDTH;
        if (!m_pDock->isFloating())
        {
            const auto* pHost = qobject_cast<const QMainWindow*>(m_pDock->parentWidget());
            const Qt::DockWidgetArea area = pHost ? pHost->dockWidgetArea(m_pDock) : Qt::TopDockWidgetArea;
            dwMode = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
                         ? LM_VERTDOCK
                         : LM_HORZ | LM_HORZDOCK;
        }
        const CSize size = pBar->CalcDynamicLayout(-1, dwMode);
        const QSize sizeBar(std::clamp<LONG>(size.cx, 1, QWIDGETSIZE_MAX),
                            std::clamp<LONG>(size.cy, 1, QWIDGETSIZE_MAX));
        const QSize sizeFrame = m_pDock->size() - pWidget->size();
        const bool bApplying = m_bApplying;
        m_bApplying = true;
        if (m_pDock->isFloating())
        {
            // Floating, the user may make the bar smaller than it asks for now.
            pWidget->setMinimumSize(1, 1);
            pWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            pWidget->resize(sizeBar);
            m_pDock->resize(sizeBar + sizeFrame);
        }
        else
            pWidget->setFixedSize(sizeBar);
        m_bApplying = bApplying;
    }
    // Docking and floating move the bar between layouts: not the user's resizing either.
    template <class TChange> void Change(TChange change)
    {
        const bool bApplying = m_bApplying;
        m_bApplying = true;
        change();
        m_bApplying = bApplying;
        Apply();
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        CControlBar* pBar = Bar();
        if (pEvent->type() != QEvent::Resize || m_bApplying || !pBar || !m_pDock->isFloating() ||
            !IsDynamicBar(pBar))
            return QObject::eventFilter(pWatched, pEvent);
        const auto* pResize = static_cast<const QResizeEvent*>(pEvent);
        const QSize sizeOld = pResize->oldSize();
        const QSize sizeNew = pResize->size();
        if (sizeOld.isValid() && sizeNew.width() != sizeOld.width())
            pBar->CalcDynamicLayout(sizeNew.width(), 0);
        if (sizeOld.isValid() && sizeNew.height() != sizeOld.height())
            pBar->CalcDynamicLayout(sizeNew.height(), LM_LENGTHY);
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    // The bar may go before its dock bar.
    CControlBar* Bar() const { return dynamic_cast<CControlBar*>(CWnd::FromHandle(m_hBar)); }

    HWND m_hBar;
    QDockWidget* m_pDock;
    bool m_bApplying = false;
};

CDynamicBarSizer* SizerOf(const QDockWidget* pDock)
{
    if (pDock)
        for (QObject* pChild : pDock->children())
            if (auto* pSizer = dynamic_cast<CDynamicBarSizer*>(pChild))
                return pSizer;
    return nullptr;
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
    // A bar that stood fixed above the client window leaves that place for its dock bar.
    if (auto* pToolBar = qobject_cast<QToolBar*>(pWidget);
        pToolBar && pHost->toolBarArea(pToolBar) != Qt::NoToolBarArea)
        pHost->removeToolBar(pToolBar);
    pDock->setWidget(pWidget);
    pWidget->show();
    try
    {
        new CDynamicBarSizer(pBar, pDock);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CFrameWnd::DockControlBar] Out of memory: the bar keeps its size");
    }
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
    const auto dock = [pHost, pDock, area, lpRect]
    {
        PlaceDockBar(pHost, pDock, area, lpRect);
        pDock->setFloating(false);
        pDock->show();
    };
    if (CDynamicBarSizer* pSizer = SizerOf(pDock))
        pSizer->Change(dock);
    else
        dock();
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
    const auto floatBar = [pHost, pDock, point]
    {
        if (pHost->dockWidgetArea(pDock) == Qt::NoDockWidgetArea)
            pHost->addDockWidget(Qt::TopDockWidgetArea, pDock);
        pDock->setFloating(true);
        pDock->move(point.x, point.y);
        pDock->show();
    };
    if (CDynamicBarSizer* pSizer = SizerOf(pDock))
        pSizer->Change(floatBar);
    else
        floatBar();
    NoteBarDocking(pBar->m_hWnd);
}

void CFrameWnd::SizeDynamicBars()
{
    const QMainWindow* pHost = GetLayoutHost();
    if (!pHost)
        return;
    for (const QDockWidget* pDock : pHost->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (CDynamicBarSizer* pSizer = SizerOf(pDock))
            pSizer->Apply();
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

void CFrameWnd::GetEffectiveClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    *lpRect = {0, 0, 0, 0};
    QMainWindow* pHost = GetLayoutHost();
    if (!pHost)
        return;
    // A layout scheduled for the next turn of the loop is done now, so that the bars stand where
    // they will.
    if (pHost->layout())
        pHost->layout()->activate();
    QRect area = pHost->rect();
    const auto Leave = [&area](const QWidget* pWidget, Qt::DockWidgetArea side)
    {
        if (!pWidget || pWidget->isHidden())
            return;
        const QRect rect = pWidget->geometry();
        if (side == Qt::TopDockWidgetArea)
            area.setTop(std::max(area.top(), rect.bottom() + 1));
        else if (side == Qt::BottomDockWidgetArea)
            area.setBottom(std::min(area.bottom(), rect.top() - 1));
        else if (side == Qt::LeftDockWidgetArea)
            area.setLeft(std::max(area.left(), rect.right() + 1));
        else if (side == Qt::RightDockWidgetArea)
            area.setRight(std::min(area.right(), rect.left() - 1));
    };
    Leave(pHost->menuWidget(), Qt::TopDockWidgetArea);
    for (QDockWidget* pDock : BarDocksOf(pHost))
        if (!pDock->isFloating())
            Leave(pDock, pHost->dockWidgetArea(pDock));
    // A view's own toolbar stands in the toolbar area above the client window.
    for (QToolBar* pToolBar : pHost->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (pHost->toolBarArea(pToolBar) == Qt::TopToolBarArea)
            Leave(pToolBar, Qt::TopDockWidgetArea);
    if (const auto* pLayoutHost = dynamic_cast<const CFrameLayoutHost*>(pHost))
        Leave(pLayoutHost->m_pPlacedStatusBar, Qt::BottomDockWidgetArea);
    *lpRect = {area.left(), area.top(), area.right() + 1, std::max(area.top(), area.bottom() + 1)};
}

CSize CFrameWnd::GetNonClientSize() const
{
    QWidget* pWidget = GetWidget();
    const QMainWindow* pHost = GetLayoutHost();
    if (!pWidget || !pHost || pHost == pWidget)
        return CSize(0, 0);
    if (pWidget->layout())
        pWidget->layout()->activate();
    return CSize(pWidget->width() - pHost->width(), pWidget->height() - pHost->height());
}
