#include "platform/ui/SystemMetrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "platform/ui/Icon.h"

namespace
{
constexpr int MINIMUM_TRACKING_WIDTH = 136;
} // namespace

int GetSystemMetrics(int nIndex)
{
    if (nIndex == SM_CXICON || nIndex == SM_CYICON)
        return BIG_ICON_SIZE;
    if (!QGuiApplication::instance())
        return 0;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return 0;
    switch (nIndex)
    {
    case SM_CXSCREEN:
        return pScreen->geometry().width();
    case SM_CYSCREEN:
        return pScreen->geometry().height();
    case SM_CXFULLSCREEN:
        return pScreen->availableGeometry().width();
    case SM_CYFULLSCREEN:
        return pScreen->availableGeometry().height();
    case SM_CXVSCROLL:
        return qobject_cast<QApplication*>(QCoreApplication::instance())
                   ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                   : 0;
    case SM_CXMINTRACK:
        return MINIMUM_TRACKING_WIDTH;
    case SM_XVIRTUALSCREEN:
        return pScreen->virtualGeometry().left();
    case SM_YVIRTUALSCREEN:
        return pScreen->virtualGeometry().top();
    case SM_CXVIRTUALSCREEN:
        return pScreen->virtualGeometry().width();
    case SM_CYVIRTUALSCREEN:
        return pScreen->virtualGeometry().height();
    default:
        return 0;
    }
}
