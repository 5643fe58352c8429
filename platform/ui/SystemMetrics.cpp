#include "platform/ui/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/Icon.h"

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
    default:
        return 0;
    }
}
