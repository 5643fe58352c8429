#pragma once

#include <utility>
#include <vector>

#include "platform/ui/MenuAccelerators.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CControlBar;
class CDockState;
class QMainWindow;
// What the document templates hand to a frame they make (the document, the view's class); the
// frames only pass it on.
struct CCreateContext;

// Frame styles: the title carries the name of the active child (or document), after or before
// the frame's own title. They lie in the class's own part of the style, clear of the WS_ bits.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// The id of the window that fills a frame's client area: its view, or the MDI client.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The place a new window takes when no rectangle is given.
inline const RECT rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};

// A frame window over a QMainWindow: its menu bar comes from a CMenu, its status bar is placed at
// its bottom, and the child with the id AFX_IDW_PANE_FIRST fills the rest (RecalcLayout).
// Commands that reach the frame are routed to the frame itself and then to the application.
// WM_CLOSE destroys the frame; a derived frame refuses a close by not calling OnClose of this
// class from its own. Destroying the application's main window ends the application's loop.
// A frame is made with new and deletes itself once its window is destroyed.
class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame with the menu registered under nIDResource (when there is one) as its
    // default menu. The title is the one set with SetTitle before; the frame is not shown.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // nIDMenu names a registered menu that becomes the default menu (0: none).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, UINT nIDMenu = 0,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    // Places the status bar and the client window; the frame calls it itself when it is sized
    // and when bars come or go.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Shows the frame (nCmdShow -1: normal when hidden, restored when minimised, else as it is)
    // and, unless the command shows it without activation, brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // The active frame: the active MDI child of an MDI frame, else this frame.
    virtual CFrameWnd* GetActiveFrame();

    // Windows-1252.
    void SetTitle(LPCTSTR lpszTitle);
    CString GetTitle() const;
    // With FWS_ADDTOTITLE, puts the title into the window text; an MDI frame adds the active
    // child's. A frame without that style keeps the text it was made with or given.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Shows the menu of the handle, or the default menu for null.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    // Hides this frame and shows pNext in its place with its placement (position, size and
    // maximised or normal state); pNext becomes the application's main window when this frame
    // was it. FALSE when either frame does not exist or pNext is this frame.
    BOOL HandOverTo(CFrameWnd* pNext);

    // Docking of control bars: the sides (CBRS_ALIGN_*) where the frame takes bars; a bar docks
    // to a side both allow (nDockBarID AFX_IDW_DOCKBAR_*, or 0 for the first side of the bar's
    // style), floats at a screen point, and is shown or hidden with its dock bar. Hiding tells
    // the bar with WM_WINDOWPOSCHANGED (SWP_HIDEWINDOW | SWP_NOREDRAW). bDelay is not needed
    // here: the change is made at once. A bar docked without a rectangle starts a row (a column
    // at the left and right) of its own after the others; with a rectangle (screen coordinates)
    // whose top-left corner lies on a bar of that side, it goes right after that bar in its row.
    // The bar's style follows: the side it docks at, CBRS_FLOATING while it floats.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    // The part of the frame's layout area that its docked bars and status bar leave, in that
    // area's coordinates: its top is the height of the bars docked at the top. The layout area is
    // the client area of a top-level frame, and of an MDI child the area inside its caption and
    // border.
    void GetEffectiveClientRect(LPRECT lpRect) const;
    // How much larger the frame's window is than its layout area (an MDI child's caption and
    // border); 0 by 0 for a top-level frame, whose frame the desktop draws outside it.
    CSize GetNonClientSize() const;

    // The bar with the id among the frame's docking bars (docked, floating or hidden); null when
    // there is none.
    CControlBar* GetControlBar(UINT nID) const;
    // The docking of the frame's bars: one record per side (AFX_IDW_DOCKBAR_TOP, BOTTOM, LEFT,
    // RIGHT) listing its bars row by row, then one record per bar (DockState.h). SetDockState
    // lays out the bars of the records that the frame has and leaves the others where they are.
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);

    // The frame nearest above the window (the window itself excluded); null when there is none.
    static CFrameWnd* GetParentFrameOf(const CWnd* pWnd);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A top-level frame runs the command of the item of its menu bar whose text names the key
    // pressed in one of its windows (MenuAccelerators.h), when the item's update handler leaves
    // it enabled; a text field keeps every key but those with Alt and the function keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Keys that run a command no menu item names (an accelerator table's rows without an item);
    // a key a menu item names runs that item first.
    struct KeyCommand_t
    {
        MenuAcceleratorKey_t key;
        UINT nID = 0;
    };
    void SetKeyCommands(std::vector<KeyCommand_t> arrKeyCommands)
    {
        m_arrKeyCommands = std::move(arrKeyCommands);
    }

    // The menu shown while nothing else asks for one.
    HMENU m_hMenuDefault = nullptr;

    // For platform code: the main window whose layout holds the bars and the client window.
    virtual QMainWindow* GetLayoutHost() const;

protected:
    // Makes the window that fills the client area; the MDI frame makes its MDI client here.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void PostNcDestroy() override;
    // Raises and activates the frame; an MDI child is made the active child.
    virtual void BringToTop(int nCmdShow);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    // What the next idle turn brings up to date.
    enum IdleFlags : UINT
    {
        idleTitle = 0x01,
        idleMenu = 0x02,
        idleLayout = 0x04,
    };
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    UINT m_nIdleFlags = 0;

    // Builds the frame's own menu from the menu registered under the id, once; its handle, or
    // null when there is no such menu. The menu goes with the frame.
    HMENU LoadOwnMenu(UINT nIDResource);

    CString m_strTitle;

private:
    // The dynamic bars docked or floating in the frame take the sizes they ask for.
    void SizeDynamicBars();

    CMenu* m_pLoadedMenu = nullptr;
    DWORD m_dwDockStyle = 0;
    std::vector<KeyCommand_t> m_arrKeyCommands;

    DECLARE_MESSAGE_MAP()
};
