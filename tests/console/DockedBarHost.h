#pragma once

#include <memory>

#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameWnd.h"

// A bar under test docked in a visible frame of its own: the bar's window goes first, then the
// frame's, which deletes itself as it is destroyed. GUI thread.
template <class TBar> class CDockedBarHost
{
protected:
    // Opens the frame, 800 pixels wide; false when it could not be made.
    bool OpenFrame(int cyFrame = 600)
    {
        m_pWindow = new CFrameWnd;
        if (!m_pWindow->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 800, cyFrame)))
            return false;
        m_pWindow->EnableDocking(CBRS_ALIGN_ANY);
        return true;
    }
    // Makes the bar's window from its template, docked left, with its tooltips.
    bool CreateBar(UINT nTemplate)
    {
        if (!m_pBar || !m_pBar->Create(m_pWindow, nTemplate, WS_VISIBLE | CBRS_LEFT, nTemplate))
            return false;
        m_pBar->InitToolTips();
        return true;
    }
    void CloseBarAndFrame()
    {
        if (m_pBar && m_pBar->GetSafeHwnd())
            m_pBar->DestroyWindow();
        m_pBar.reset();
        if (m_pWindow)
            m_pWindow->DestroyWindow();
        m_pWindow = nullptr;
    }

    CFrameWnd* m_pWindow = nullptr;
    std::unique_ptr<TBar> m_pBar;
};
