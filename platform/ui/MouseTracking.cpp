#include "platform/ui/MouseTracking.h"

#include <QEvent>
#include <QWidget>

#include <new>

#include "platform/ui/Wnd.h"

namespace
{
constexpr char TRACKER_NAME[] = "zoltMouseLeaveTracker";

// Watches its widget for the mouse leaving and ends itself with the message.
class CLeaveTracker : public QObject
{
public:
    CLeaveTracker(QWidget* pWidget, HWND hWnd) : QObject(pWidget), m_hWnd(hWnd)
    {
        setObjectName(QString::fromLatin1(TRACKER_NAME));
        pWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Leave && !objectName().isEmpty())
        {
            // Unnamed, the tracker is no longer found, so the window may arm a new one at once.
            setObjectName(QString());
            PostMessage(m_hWnd, WM_MOUSELEAVE, 0, 0);
            deleteLater();
        }
        return false;
    }

private:
    HWND m_hWnd;
};
} // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (!lpEventTrack || !(lpEventTrack->dwFlags & TME_LEAVE))
        return FALSE;
    CWnd* pWnd = CWnd::FromHandle(lpEventTrack->hwndTrack);
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget)
        return FALSE;
    if (pWidget->findChild<CLeaveTracker*>(QString::fromLatin1(TRACKER_NAME), Qt::FindDirectChildrenOnly))
        return TRUE;
    return new (std::nothrow) CLeaveTracker(pWidget, lpEventTrack->hwndTrack) ? TRUE : FALSE;
}
