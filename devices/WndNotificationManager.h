#pragma once

#include <atomic>

#include "devices/NotificationManager.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// Hands each notification of an Arduino link to a window: the message number given, a newly
// allocated copy of the payload (a CString*) as WPARAM, which the window owns and deletes, and 0.
// It only posts, so the link's worker never waits on the window.
class CWndNotificationManager : public CNotificationManager
{
public:
    explicit CWndNotificationManager(UINT message) : m_message(message) {}

    // Null: notifications are dropped.
    void SetWindow(HWND hWnd) { m_hWnd = hWnd; }
    HWND GetWindow() const { return m_hWnd; }
    // Nothing while no window is set or the window no longer exists.
    void Notify(const CString& payload) override;

private:
    std::atomic<HWND> m_hWnd{nullptr};
    const UINT m_message;
};
