#include "platform/ui/KeyboardInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <new>

#include "platform/ui/Wnd.h"

namespace
{
struct PostedKey_t
{
    UINT nVirtKey;
    Qt::Key key;
    const char* text;
};

constexpr PostedKey_t POSTED_KEYS[] = {
    {VK_SPACE, Qt::Key_Space, " "},
    {VK_RETURN, Qt::Key_Return, "\r"},
    {VK_TAB, Qt::Key_Tab, "\t"},
    {VK_ESCAPE, Qt::Key_Escape, "\x1B"},
};
} // namespace

BOOL PostKeyEvent(HWND hWnd, UINT message, UINT nVirtKey)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget || (message != WM_KEYDOWN && message != WM_KEYUP))
        return FALSE;
    for (const PostedKey_t& posted : POSTED_KEYS)
    {
        if (posted.nVirtKey != nVirtKey)
            continue;
        auto* pEvent =
            new (std::nothrow) QKeyEvent(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease,
                                         posted.key, Qt::NoModifier, QString::fromLatin1(posted.text));
        if (!pEvent)
            return FALSE;
        QCoreApplication::postEvent(pWidget, pEvent);
        return TRUE;
    }
    return FALSE;
}
