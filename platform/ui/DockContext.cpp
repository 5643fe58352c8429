#include "platform/ui/DockContext.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <cstdlib>
#include <new>

#include "platform/ui/ControlBar.h"

// Follows the mouse for a drag: the bar holds the mouse until the button goes up.
class CDockDragTracker : public QObject
{
public:
    CDockDragTracker(CDockContext* pContext, QWidget* pWidget) : m_pContext(pContext), m_pWidget(pWidget)
    {
        pWidget->installEventFilter(this);
        pWidget->grabMouse();
    }
    ~CDockDragTracker() override
    {
        if (m_pWidget)
        {
            m_pWidget->removeEventFilter(this);
            m_pWidget->releaseMouse();
        }
    }
    CDockDragTracker(const CDockDragTracker&) = delete;
    CDockDragTracker& operator=(const CDockDragTracker&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseMove)
        {
            const QPoint pt = static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint();
            m_pContext->Move(CPoint(pt.x(), pt.y()));
            return true;
        }
        if (pEvent->type() == QEvent::MouseButtonRelease)
        {
            // Ends the drag and with it this tracker.
            m_pContext->EndDrag();
            return true;
        }
        return false;
    }

private:
    CDockContext* m_pContext;
    QPointer<QWidget> m_pWidget;
};

namespace
{
// The distance the mouse travels with the button down before the bar comes loose.
constexpr int DRAG_DISTANCE = 4;
} // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar) {}

CDockContext::~CDockContext()
{
    delete m_pTracker;
}

void CDockContext::StartDrag(CPoint ptScreen)
{
    if (m_bDragging || !m_pBar->m_pDockBar || !m_pBar->GetWidget())
        return;
    try
    {
        m_pTracker = new CDockDragTracker(this, m_pBar->GetWidget());
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    m_bDragging = true;
    m_bMoved = false;
    m_ptStart = ptScreen;
    const QPoint ptBar = m_pBar->m_pDockBar->mapToGlobal(QPoint(0, 0));
    m_ptBarStart = CPoint(ptBar.x(), ptBar.y());
}

void CDockContext::Move(CPoint ptScreen)
{
    QDockWidget* pDock = m_pBar->m_pDockBar;
    if (!m_bDragging || !pDock)
        return;
    const int dx = ptScreen.x - m_ptStart.x;
    const int dy = ptScreen.y - m_ptStart.y;
    if (!m_bMoved && std::abs(dx) < DRAG_DISTANCE && std::abs(dy) < DRAG_DISTANCE)
        return;
    m_bMoved = true;
    if (!pDock->isFloating())
        pDock->setFloating(true);
    pDock->move(m_ptBarStart.x + dx, m_ptBarStart.y + dy);
}

void CDockContext::EndDrag()
{
    m_bDragging = false;
    CDockDragTracker* pTracker = m_pTracker;
    m_pTracker = nullptr;
    // Called from the tracker's own event filter: it goes once that has returned.
    if (pTracker)
        pTracker->deleteLater();
}

void CDockContext::ToggleDocking()
{
    QDockWidget* pDock = m_pBar->m_pDockBar;
    if (!pDock)
        return;
    if (pDock->isFloating())
    {
        pDock->setFloating(false);
        return;
    }
    const QPoint ptTopLeft = pDock->mapToGlobal(QPoint(0, 0));
    pDock->setFloating(true);
    pDock->move(ptTopLeft);
    pDock->show();
}
