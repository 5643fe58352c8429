#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"
#include "shell/ZoltMDIChildWnd.h"

class CView;

// Sent by an editor's frame to its view in place of closing: the view hides its window.
inline constexpr UINT WM_CLOSE_VIEW_WINDOW = WM_APP + 0x17;

// The MDI child frame of the source-code editor: closing it hides it (the view toggles its window
// through the lithography frame), so the editor keeps its text.
class CLithoFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CLithoFrame)

public:
    CLithoFrame() = default;

    // The view registers itself in its initial update.
    void SetView(CView* pView) { m_pView = pView; }
    CView* GetView() const { return m_pView; }

protected:
    void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    CView* m_pView = nullptr;
};
