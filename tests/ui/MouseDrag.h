#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A mouse event at the point of the screen, in the widget's coordinates as the widget stands now.
inline void SendMouseEvent(QWidget* pWidget, QEvent::Type type, QPoint ptGlobal, Qt::MouseButton button,
                           Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pWidget->mapFromGlobal(ptGlobal)), QPointF(ptGlobal), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &event);
}

// The user points at the widget's point, grabs it with the left button and drags it by the offset
// in two steps; the widget may move under the pointer meanwhile.
inline void DragWidget(QWidget* pWidget, QPoint ptFrom, QPoint offset)
{
    const QPoint ptStart = pWidget->mapToGlobal(ptFrom);
    SendMouseEvent(pWidget, QEvent::MouseMove, ptStart, Qt::NoButton, Qt::NoButton);
    SendMouseEvent(pWidget, QEvent::MouseButtonPress, ptStart, Qt::LeftButton, Qt::LeftButton);
    SendMouseEvent(pWidget, QEvent::MouseMove, ptStart + offset / 2, Qt::NoButton, Qt::LeftButton);
    SendMouseEvent(pWidget, QEvent::MouseMove, ptStart + offset, Qt::NoButton, Qt::LeftButton);
    SendMouseEvent(pWidget, QEvent::MouseButtonRelease, ptStart + offset, Qt::LeftButton, Qt::NoButton);
}
