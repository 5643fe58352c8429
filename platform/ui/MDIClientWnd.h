#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

class CMDIFrameWnd;
class QMdiArea;
class QMdiSubWindow;

// The MDI client of a CMDIFrameWnd: the window over the QMdiArea that holds the child frames.
// It answers the WM_MDI* messages and tells the children and the frame when the active child
// changes. It is made by the frame and deletes itself with its window.
class CMDIClientWnd : public CWnd
{
public:
    CMDIClientWnd() = default;

    BOOL Create(CMDIFrameWnd* pFrame);

    // For platform code.
    QMdiArea* GetArea() const;
    // The sub-window of a child frame in this client; null for any other window.
    QMdiSubWindow* GetSubWindow(HWND hWndChild) const;
    HWND GetActiveChild() const { return m_hWndActive; }
    // Looks whether the active child changed and tells of it; when the active child was hidden
    // or is going (pGone), the child active before it takes its place.
    void UpdateActiveChild(const QMdiSubWindow* pGone = nullptr);
    // Shows the child's sub-window and leaves the activation where it was (when a child had it).
    void ShowWithoutActivation(QMdiSubWindow* pSubWindow, int nCmdShow);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void PostNcDestroy() override;

    LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIGetActive(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIRestore(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIMaximize(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDINext(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDICascade(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDITile(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndActive = nullptr;
    bool m_bUpdating = false;
};
