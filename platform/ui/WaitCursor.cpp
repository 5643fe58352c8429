#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace
{
bool OnGuiThread()
{
    return QGuiApplication::instance() && QThread::currentThread() == QGuiApplication::instance()->thread();
}
} // namespace

CWaitCursor::CWaitCursor()
{
    if (!OnGuiThread())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_bShown = true;
}

CWaitCursor::~CWaitCursor()
{
    if (m_bShown && OnGuiThread())
        QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (m_bShown && OnGuiThread())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
