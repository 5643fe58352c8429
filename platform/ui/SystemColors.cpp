#include "platform/ui/SystemColors.h"

#include <QApplication>
#include <QPalette>

namespace
{
COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
} // namespace

COLORREF GetSysColor(int nIndex)
{
    const bool bApp = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    const QPalette palette = bApp ? QApplication::palette() : QPalette();
    switch (nIndex)
    {
    case COLOR_ACTIVECAPTION:
        return bApp ? FromQColor(palette.color(QPalette::Highlight)) : RGB(153, 180, 209);
    case COLOR_CAPTIONTEXT:
        return bApp ? FromQColor(palette.color(QPalette::HighlightedText)) : RGB(0, 0, 0);
    case COLOR_WINDOW:
        return bApp ? FromQColor(palette.color(QPalette::Base)) : RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return bApp ? FromQColor(palette.color(QPalette::Text)) : RGB(0, 0, 0);
    case COLOR_APPWORKSPACE:
        return bApp ? FromQColor(palette.color(QPalette::Dark)) : RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
        return bApp ? FromQColor(palette.color(QPalette::Highlight)) : RGB(0, 120, 215);
    case COLOR_BTNFACE:
        return bApp ? FromQColor(palette.color(QPalette::Button)) : RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return bApp ? FromQColor(palette.color(QPalette::Dark)) : RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return bApp ? FromQColor(palette.color(QPalette::Disabled, QPalette::Text)) : RGB(109, 109, 109);
    case COLOR_BTNTEXT:
        return bApp ? FromQColor(palette.color(QPalette::ButtonText)) : RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
        return bApp ? FromQColor(palette.color(QPalette::Light)) : RGB(255, 255, 255);
    case COLOR_INFOTEXT:
        return bApp ? FromQColor(palette.color(QPalette::ToolTipText)) : RGB(0, 0, 0);
    default:
        return 0;
    }
}
