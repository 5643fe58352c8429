#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

// For the frames of this layer: the main window whose layout holds a frame's status bar and
// client window. New children of the watched widget bring a layout of the frame on the next turn
// of the loop, so that bars and views made by a frame's creation find their places.
class CFrameLayoutHost : public QMainWindow
{
public:
    // pWatched is the frame's own widget, whose window is the frame: this host itself for a
    // top-level frame, the MDI child's sub-window for an MDI child.
    CFrameLayoutHost(QWidget* pParent, Qt::WindowFlags flags);

    void WatchChildrenOf(QWidget* pWatched);
    void ScheduleLayout();

    // The status bar placed last; QMainWindow would make one when asked for it without one.
    QPointer<QStatusBar> m_pPlacedStatusBar;

protected:
    void childEvent(QChildEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* m_pWatched = nullptr;
    bool m_bLayoutScheduled = false;
};
