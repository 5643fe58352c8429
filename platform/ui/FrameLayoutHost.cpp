#include "platform/ui/FrameLayoutHost.h"

#include <QChildEvent>

#include "platform/ui/FrameWnd.h"

CFrameLayoutHost::CFrameLayoutHost(QWidget* pParent, Qt::WindowFlags flags) : QMainWindow(pParent, flags)
{
    m_pWatched = this;
}

void CFrameLayoutHost::WatchChildrenOf(QWidget* pWatched)
{
    if (m_pWatched && m_pWatched != this)
        m_pWatched->removeEventFilter(this);
    m_pWatched = pWatched;
    if (m_pWatched != this)
        m_pWatched->installEventFilter(this);
}

void CFrameLayoutHost::ScheduleLayout()
{
    if (m_bLayoutScheduled)
        return;
    m_bLayoutScheduled = true;
    QPointer<CFrameLayoutHost> pThis(this);
    QMetaObject::invokeMethod(
        this,
        [pThis]
        {
            if (!pThis)
                return;
            pThis->m_bLayoutScheduled = false;
            if (auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromWidget(pThis->m_pWatched)))
                pFrame->RecalcLayout();
        },
        Qt::QueuedConnection);
}

void CFrameLayoutHost::childEvent(QChildEvent* pEvent)
{
    QMainWindow::childEvent(pEvent);
    if (pEvent->added() && pEvent->child()->isWidgetType())
        ScheduleLayout();
}

bool CFrameLayoutHost::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWatched && pEvent->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent*>(pEvent)->child()->isWidgetType())
        ScheduleLayout();
    return QMainWindow::eventFilter(pWatched, pEvent);
}
