#include "platform/ui/MouseCapture.h"

#include <QWidget>

#include "platform/ui/Wnd.h"

namespace
{
HWND g_hCapture = nullptr;
bool g_bConfined = false;
RECT g_rectConfinement = {};

QWidget* WidgetOf(HWND hWnd)
{
    const CWnd* pWnd = CWnd::FromHandle(hWnd);
    return pWnd ? pWnd->GetWidget() : nullptr;
}
} // namespace

HWND SetCapture(HWND hWnd)
{
    const HWND hPrevious = GetCapture();
    QWidget* pWidget = WidgetOf(hWnd);
    if (!pWidget)
        return hPrevious;
    // Qt grabs only for shown widgets; a hidden window still counts as capturing, as it would.
    if (pWidget->isVisible())
        pWidget->grabMouse();
    g_hCapture = hWnd;
    return hPrevious;
}

BOOL ReleaseCapture()
{
    if (QWidget* pWidget = WidgetOf(g_hCapture); pWidget && QWidget::mouseGrabber() == pWidget)
        pWidget->releaseMouse();
    g_hCapture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    return IsWindow(g_hCapture) ? g_hCapture : nullptr;
}

BOOL ClipCursor(const RECT* lpRect)
{
    g_bConfined = lpRect != nullptr;
    if (lpRect)
        g_rectConfinement = *lpRect;
    return TRUE;
}

BOOL GetClipCursor(RECT* lpRect)
{
    if (!g_bConfined || !lpRect)
        return FALSE;
    *lpRect = g_rectConfinement;
    return TRUE;
}
