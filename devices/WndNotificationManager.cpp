#include "devices/WndNotificationManager.h"

#include <new>

#include "platform/ui/WindowHandles.h"

void CWndNotificationManager::Notify(const CString& payload)
{
    const HWND hWnd = m_hWnd;
    if (!hWnd || !IsWindow(hWnd))
        return;
    auto* pText = new (std::nothrow) CString(payload);
    if (pText && !PostMessage(hWnd, m_message, reinterpret_cast<WPARAM>(pText), 0))
        delete pText;
}
