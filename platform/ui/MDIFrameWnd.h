#pragma once

#include <vector>

#include "platform/ui/FrameWnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class CMDIChildWnd;
class CMDIClientWnd;
class CMenu;
class QPainter;

// The messages of the MDI client (m_hWndMDIClient); wParam names the child they act on.
inline constexpr UINT WM_MDIDESTROY = 0x0221;
// To the client: activates the child of wParam. To the children that lose and gain the
// activation: wParam the child deactivated, lParam the child activated (either may be null).
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
// lParam non-zero: the previous child instead of the next.
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
// The active child's handle; lParam, when not null, a BOOL that receives whether it is maximised.
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;

// The Window menu: the popup of the frame's menu that holds a command of the framework's window
// range. Each time it opens, it lists the first MDI_WINDOW_LIST_LENGTH children after a
// separator, "&1 title" and on with the commands AFX_IDM_FIRST_MDICHILD and on (the active one
// checked); with more children "&More Windows..." (ID_WINDOW_MORE) follows, which the derived
// frame answers (nothing here).
inline constexpr UINT AFX_IDM_WINDOW_FIRST = 0xE130;
inline constexpr UINT AFX_IDM_WINDOW_LAST = 0xE13F;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
inline constexpr int MDI_WINDOW_LIST_LENGTH = 9;
inline constexpr UINT ID_WINDOW_MORE = AFX_IDM_FIRST_MDICHILD + MDI_WINDOW_LIST_LENGTH;

inline constexpr int MDITILE_VERTICAL = 0x0000;
inline constexpr int MDITILE_HORIZONTAL = 0x0001;

// A frame whose client area is an MDI client (a QMdiArea) holding child frames. Commands go to
// the active child first (and on through it), then to this frame. The frame shows the active
// child's menu when it has one, else its default menu, and adds the active child's title to its
// own. The client's window (or an object that subclassed it) may erase its background through
// WM_ERASEBKGND, and the program may draw on it after that (OnDrawMDIClientBackground).
class CMDIFrameWnd : public CFrameWnd
{
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    HWND m_hWndMDIClient = nullptr;

    // The active child, null when there is none; pbMaximized receives whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    // The client knows one way of tiling; both kinds give it.
    void MDITile(int nType = MDITILE_HORIZONTAL);
    // The children, oldest first.
    std::vector<CMDIChildWnd*> GetMDIChildren() const;

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The commands of the window list activate their children.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The children of the window list, in its order: the visible ones, oldest first.
    std::vector<CMDIChildWnd*> GetWindowListChildren() const;

    // For platform code: draws over the client's background after it was erased, whenever the
    // client is painted; rcClient is the client's area. The drawing layer's device context
    // builds on the painter.
    virtual void OnDrawMDIClientBackground(QPainter* pPainter, const CRect& rcClient);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // WM_INITMENUPOPUP of the Window menu fills the window list first.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CMDIClientWnd;
    // The client tells of a change of the active child.
    void OnActiveChildChanged();
    CMDIClientWnd* GetClient() const;
    void UpdateWindowList(CMenu* pMenu) const;
};
