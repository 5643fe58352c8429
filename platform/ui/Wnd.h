#pragma once

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Icon.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CFont;
class CMenu;
class CWndBinding;
class CScrollBar;
class QWidget;

using LPPOINT = POINT*;

// A worker's SendMessage waits this long for the GUI thread to start the handler; then it logs,
// gives up and returns 0, and the handler never runs. A handler that has started is waited for to
// its end, since it may write into the sender's memory.
inline constexpr DWORD SEND_MESSAGE_TIMEOUT_MS = 30000;
// For tests: a shorter bound for SendMessage from workers; 0 restores SEND_MESSAGE_TIMEOUT_MS.
void SetSendMessageTimeoutForTests(DWORD dwMilliseconds);

// Marks a reflected map line whose handler answers whether the parent is kept from the
// notification (ON_CONTROL_REFLECT_EX).
inline constexpr UINT REFLECT_MAY_PASS_ON = 1;

// A Create position or size that leaves the choice to the layer.
inline constexpr LONG CW_USEDEFAULT = static_cast<LONG>(0x80000000u);

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended window styles of top-level windows (CreateEx).
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
// The caption's question-mark button; recorded only, as the desktop draws every frame.
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;

// What WM_CREATE carries (lParam) and OnCreate receives.
struct CREATESTRUCT
{
    LPVOID lpCreateParams;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The show state and normal position of a window. showCmd is SW_SHOWNORMAL, SW_SHOWMINIMIZED or
// SW_SHOWMAXIMIZED, or SW_HIDE for a hidden child window; rcNormalPosition is the window's
// rectangle in its normal state, in the coordinates of its parent (the screen for a top-level
// window). The minimised and maximised positions are kept for the layout only.
struct WINDOWPLACEMENT
{
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// A window over a Qt widget. The handle m_hWnd names the window in messages and maps back to the
// object while the window lives; a destroyed window's handle is never reused, so a message posted
// to it is dropped. Messages reach WindowProc, which runs the handler of the class's message map
// (most derived first) or DefWindowProc. Qt's own events of the widget become the usual messages
// (WM_SIZE, WM_PAINT, WM_CLOSE, mouse, keys, focus, drops); the mouse moving with no button held
// counts too, each move after a WM_SETCURSOR. When no handler takes such a message, or the
// handler calls Default(), the widget's own Qt behaviour runs after the handler.
// Every member except PostMessage, SendMessage and IsWindow is for the GUI thread.
class CWnd : public CCmdTarget
{
public:
    CWnd();
    // Destroys the window when it still exists (without PostNcDestroy); a subclassing object
    // gives the window back to the object it subclassed instead.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // For SetWindowPos: first among the siblings (the bottom of Qt's stack).
    static const CWnd wndBottom;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window of the handle; null for a handle that names no live window.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    // For platform code: the window of the widget, or null.
    static CWnd* FromWidget(const QWidget* pWidget);
    // The object of the class that serves the window, this one or one it subclassed; null for
    // none.
    template <class T> static T* FromHandleAs(HWND hWnd) { return FindInChain<T>(FromHandle(hWnd)); }
    template <class T> static T* FromWidgetAs(const QWidget* pWidget)
    {
        return FindInChain<T>(FromWidget(pWidget));
    }

    // Makes the window: a WS_CHILD window needs a parent and takes rect in its parent's client
    // coordinates; any other takes it in screen coordinates. A top-level WS_POPUP window without
    // WS_CAPTION has no frame; WS_EX_TOOLWINDOW keeps it out of the task bar, WS_EX_TOPMOST above
    // the other windows, and WS_EX_LAYERED gives it an image with alpha, transparent at first,
    // that shows over whatever lies beneath it. WM_CREATE is sent before the window shows;
    // OnCreate returning -1 destroys it again and Create fails. The class name is kept only for
    // the record: the kind of widget comes from CreateWidget.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // WM_DESTROY to the window, then its child windows are destroyed, then the handle dies and
    // PostNcDestroy runs (where a window made with new may delete itself). The widget goes after
    // the current event; timers stop at once.
    virtual BOOL DestroyWindow();

    // For platform code: takes an existing widget as this window's (a control of a dialog, a
    // frame's part). From then on the window owns it.
    BOOL SubclassWidget(QWidget* pWidget, UINT nID = 0);
    QWidget* GetWidget() const;

    // Queues the message for the GUI thread (from any thread, in order); FALSE when the window
    // does not exist. A message whose window is gone when its turn comes is dropped.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs the handler and returns its result: at once on the GUI thread; from another thread
    // through the GUI thread's queue, waiting at most SEND_MESSAGE_TIMEOUT_MS for the handler to
    // start (0 after that) and then for its end.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    // Asked for each queued and input message of this window and of its children before it is
    // dispatched; TRUE keeps it from being dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Asks PreTranslateMessage of the message's window and then of its parents, up to hWndStop
    // (included) or the top; TRUE as soon as one takes the message.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // DefWindowProc with the message being handled.
    LRESULT Default();

    // Starts or restarts (same id) a timer that sends WM_TIMER with the id every nElapse ms (or
    // calls lpfnTimer instead); the id, or 0 when the window does not exist. A killed timer never
    // fires afterwards.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // TRUE when the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    // TRUE when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // Positions are in the parent's client coordinates, or the screen's for a top-level window.
    // These three send WM_WINDOWPOSCHANGING first and apply the place and size it leaves.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // pWndInsertAfter: null raises the window (last in GW_HWNDNEXT order), &wndBottom makes it
    // the first, a sibling takes it right after itself.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // In screen coordinates.
    void GetWindowRect(LPRECT lpRect) const;
    // (0, 0) to the client area's width and height.
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    // Moves the window to its normal position and shows it in the placement's state.
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);

    // The window's font, through WM_SETFONT and WM_GETFONT; the font stays the caller's and must
    // live as long as the window uses it. Null gives the widget its default font back; a window
    // that was given none answers null (a dialog its dialog font).
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Windows-1252 texts, through WM_SETTEXT and WM_GETTEXT.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // The DC of the client area outside a paint (ClientDC.h); ReleaseDC ends it, and the
    // window shows its drawing at the next paint. Null when the window does not exist.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    // Paints the invalid parts now.
    void UpdateWindow();
    // The region argument is not supported and must be null.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, const void* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // The window that had the focus before, or null.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // The nearest ancestor that is a window of this layer.
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    int SetDlgCtrlID(int nID);
    // The child window (at any depth) with the id; the windows it owns are no children of it.
    CWnd* GetDlgItem(int nID) const;
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    // Changes the recorded style bits; controls apply those they know (ES_READONLY, SS_NOTIFY).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);
    // Changes the recorded extended style bits.
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd);
    // GW_CHILD: the first child window; GW_HWNDNEXT, GW_HWNDPREV, GW_HWNDFIRST, GW_HWNDLAST: among
    // the windows of the same parent, in creation order. Null at the ends.
    CWnd* GetWindow(UINT nCmd) const;
    // Makes this object the window of the parent's item nID: the item's widget, handle, id and
    // style pass to this object, and the object that held them is left without a window.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Puts this object in front of the window's own: it gets the window's messages first, and
    // what it leaves to DefWindowProc goes on to the earlier object, which keeps its window and
    // serves it as before (the earlier object must outlive this one's hold). The handle finds
    // this object from then on. FALSE when this object has a window or the handle names none.
    BOOL SubclassWindow(HWND hWnd);
    // The window goes back to the object this one subclassed; its handle, or null when this
    // object subclassed none.
    HWND UnsubclassWindow();
    // The object whose window this one subclassed; null for none.
    CWnd* GetSuperWnd() const { return m_pSuperWnd; }
    // The items' texts and check states, through WM_SETTEXT, WM_GETTEXT, BM_SETCHECK, BM_GETCHECK.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    // Runs the command-UI update of every child control against the target.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    // Centres the window over its parent (or the alternate owner, or the screen).
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // The menu bar of a top-level window; the menu stays the caller's. Null removes the bar.
    BOOL SetMenu(CMenu* pMenu);
    CMenu* GetMenu() const;
    // Shows the menu bar again after its menu changed.
    void DrawMenuBar();

    // The window of this layer under the screen point, the topmost; a disabled window gives way
    // to its nearest enabled parent, as on the platform the program was designed on. Null when
    // the point lies on no window of the program.
    static CWnd* WindowFromPoint(POINT point);

    // Files dropped on the window arrive as WM_DROPFILES with an HDROP (DropFiles.h).
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // The window shows (and takes the mouse) only inside the region, in its own coordinates; a
    // null region gives it all of its rectangle back. The window owns the region from then on and
    // deletes it when it gets another one or ends. FALSE, the region deleted all the same, when
    // the window does not exist or the region names none.
    BOOL SetWindowRgn(HRGN hRgn, BOOL bRedraw);

    // The window's big or small icon (WM_SETICON, WM_GETICON); a top-level window shows it in its
    // title bar and task bar, the big one before the small. The icon stays the caller's and must
    // live as long as the window shows it. SetIcon answers the icon before.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    // The message dispatch; public so that the layer's pumps and frames can reach it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The map's handler of the message (commands go to OnCommand); FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // What a window does with a message nobody handled: WM_CLOSE destroys it, WM_SYSCOMMAND
    // minimises, maximises, restores or closes, WM_SETTEXT and WM_GETTEXT set and read the text,
    // WM_INITMENUPOPUP runs the update handlers of the popup's items (through OnCmdMsg, so that
    // frames route them), WM_DROPFILES frees the drop, WM_SETFONT and WM_GETFONT set and read the
    // font. Everything else answers 0.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: routes LOWORD(wParam) with HIWORD(wParam) as code through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY from a child: FALSE when nobody handled it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of this control to its parent (WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
    // WM_VSCROLL), offered to the control's own reflected map lines first; TRUE keeps it from the
    // parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Sends WM_COMMAND with the control's id and the code to its parent.
    void NotifyParent(UINT nCode);
    // The control's own reflected update handler (ON_UPDATE_COMMAND_UI_REFLECT) with the item;
    // FALSE when it has none.
    BOOL OnReflectedUpdateCmdUI(CCmdUI* pCmdUI);
    // After the handle died; a window made with new may delete itself here.
    virtual void PostNcDestroy();
    // After SubclassDlgItem gave this object its window; it does nothing by default.
    virtual void PreSubclassWindow();
    // The widget that Create makes; derived windows make frames, dialogs and controls.
    virtual QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle);
    // The text that WM_SETTEXT and WM_GETTEXT set and read: the widget's title; controls have
    // their own.
    virtual void SetWidgetText(const CString& strText);
    virtual CString GetWidgetText() const;

    // The handlers that the ON_WM_ lines call; each does what DefWindowProc does.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    // The brush of a control's background (nCtlColor a CTLCOLOR_* kind): the control's own
    // reflected answer, or null for the layer's colours.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnDropFiles(HDROP hDropInfo);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // Menu items without command handler are disabled before a popup opens (frames set it).
    BOOL m_bAutoMenuEnable = FALSE;

private:
    // Both corners of the rectangle through the point form of a mapping.
    void MapRectCorners(LPRECT lpRect, void (CWnd::*pMapPoint)(LPPOINT) const) const;
    // WM_SETFONT's default: the widget takes the font (wParam) as a Qt font.
    void ApplyFont(WPARAM wParamFont, bool bRedraw);
    friend class CWndBinding;
    friend int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);

    BOOL Attach(QWidget* pWidget);
    void ReleaseHandle();
    void OnWidgetGone();
    template <class T> static T* FindInChain(CWnd* pWnd)
    {
        for (; pWnd; pWnd = pWnd->m_pSuperWnd)
            if (auto* pFound = dynamic_cast<T*>(pWnd))
                return pFound;
        return nullptr;
    }

    CWndBinding* m_pBinding = nullptr;
    // The earlier object of a window this one subclassed (SubclassWindow).
    CWnd* m_pSuperWnd = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    UINT m_nID = 0;
    HMENU m_hMenu = nullptr;
};

// The visible child window of the parent (of the parent's own children, not deeper) that holds
// the point, given in the parent's client coordinates; of several, the one made last, and a group
// box only when no other child holds the point. The parent itself when no child holds it, null
// when the point lies outside the parent's client area.
HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords);

// GUI thread: copies the window's region into an existing region and answers its kind;
// RGN_ERROR when the window has none.
int GetWindowRgn(HWND hWnd, HRGN hRgn);
// GUI thread: the state of a key at the input message being handled, as the desktop reported it
// (the high bit set while the key is down); VK_SHIFT, VK_CONTROL, VK_MENU and the left mouse
// button, VK_LBUTTON, are known.
short GetKeyState(int nVirtKey);
// For platform code: TRUE while a window's handler runs on this thread.
BOOL IsHandlingMessage();
// The class name the window was made with ("Button", "ComboBox"...), cut to nMaxCount - 1
// characters; its length, 0 for a window without one or a handle that names no window.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// GUI thread: what a queued message goes through: the application's PreTranslateMessage (or,
// without an application, WalkPreTranslateTree), then the window's WindowProc. FALSE when the
// window is gone and the message dropped.
BOOL DispatchQueuedMessage(const MSG& msg);

// The lines of a message map for the usual messages; each calls the handler of the usual name.
#define ON_WM_CREATE()                                                                                       \
    {                                                                                                        \
        WM_CREATE, 0, 0, 0,                                                                                  \
            ZOLT_MAP_HANDLER(return static_cast<LRESULT>(                                                    \
                                        pThis->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)));)    \
    }                                                                                                        \
    ,
#define ON_WM_DESTROY()                                                                                      \
    {                                                                                                        \
        WM_DESTROY, 0, 0, 0, ZOLT_MAP_HANDLER(pThis->OnDestroy(); return 0;)                                 \
    }                                                                                                        \
    ,
#define ON_WM_CLOSE()                                                                                        \
    {                                                                                                        \
        WM_CLOSE, 0, 0, 0, ZOLT_MAP_HANDLER(pThis->OnClose(); return 0;)                                     \
    }                                                                                                        \
    ,
#define ON_WM_SIZE()                                                                                         \
    {                                                                                                        \
        WM_SIZE, 0, 0, 0,                                                                                    \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->OnSize(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));     \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
#define ON_WM_MOVE()                                                                                         \
    {                                                                                                        \
        WM_MOVE, 0, 0, 0,                                                                                    \
            ZOLT_MAP_HANDLER(pThis->OnMove(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)); return 0;) \
    }                                                                                                        \
    ,
#define ON_WM_TIMER()                                                                                        \
    {                                                                                                        \
        WM_TIMER, 0, 0, 0, ZOLT_MAP_HANDLER(pThis->OnTimer(static_cast<UINT_PTR>(call.wParam)); return 0;)   \
    }                                                                                                        \
    ,
#define ON_WM_PAINT()                                                                                        \
    {                                                                                                        \
        WM_PAINT, 0, 0, 0, ZOLT_MAP_HANDLER(pThis->OnPaint(); return 0;)                                     \
    }                                                                                                        \
    ,
// Needs platform/ui/DC.h where it is used.
#define ON_WM_ERASEBKGND()                                                                                   \
    {                                                                                                        \
        WM_ERASEBKGND, 0, 0, 0,                                                                              \
            ZOLT_MAP_HANDLER(return static_cast<LRESULT>(pThis->OnEraseBkgnd(                                \
                CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))));)                                      \
    }                                                                                                        \
    ,
// Every WM_CTLCOLOR* message about a child or the window itself. Needs platform/ui/DC.h.
#define ON_WM_CTLCOLOR()                                                                                     \
    {                                                                                                        \
        WM_CTLCOLOR, 0, 0, 0,                                                                                \
            ZOLT_MAP_HANDLER(return reinterpret_cast<LRESULT>(pThis->OnCtlColor(                             \
                CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),                                         \
                CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), call.uMessage - WM_CTLCOLORMSGBOX));) \
    }                                                                                                        \
    ,
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    {                                                                                                        \
        WM_WINDOWPOSCHANGING, 0, 0, 0,                                                                       \
            ZOLT_MAP_HANDLER(pThis->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam));          \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_GETMINMAXINFO()                                                                                \
    {                                                                                                        \
        WM_GETMINMAXINFO, 0, 0, 0,                                                                           \
            ZOLT_MAP_HANDLER(pThis->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)); return 0;)  \
    }                                                                                                        \
    ,
#define ON_WM_SHOWWINDOW()                                                                                   \
    {                                                                                                        \
        WM_SHOWWINDOW, 0, 0, 0,                                                                              \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));         \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
#define ON_WM_SETFOCUS()                                                                                     \
    {                                                                                                        \
        WM_SETFOCUS, 0, 0, 0,                                                                                \
            ZOLT_MAP_HANDLER(pThis->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)));       \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_KILLFOCUS()                                                                                    \
    {                                                                                                        \
        WM_KILLFOCUS, 0, 0, 0,                                                                               \
            ZOLT_MAP_HANDLER(pThis->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)));      \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_ACTIVATE()                                                                                     \
    {                                                                                                        \
        WM_ACTIVATE, 0, 0, 0,                                                                                \
            ZOLT_MAP_HANDLER(pThis->OnActivate(LOWORD(call.wParam),                                          \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),        \
                                               HIWORD(call.wParam) != 0);                                    \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_ACTIVATEAPP()                                                                                  \
    {                                                                                                        \
        WM_ACTIVATEAPP, 0, 0, 0,                                                                             \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->OnActivateApp(static_cast<BOOL>(call.wParam), static_cast<DWORD>(call.lParam));       \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
#define ON_WM_SETCURSOR()                                                                                    \
    {                                                                                                        \
        WM_SETCURSOR, 0, 0, 0,                                                                               \
            ZOLT_MAP_HANDLER(return static_cast<LRESULT>(pThis->OnSetCursor(                                 \
                CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(call.lParam),                  \
                HIWORD(call.lParam)));)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_DROPFILES()                                                                                    \
    {                                                                                                        \
        WM_DROPFILES, 0, 0, 0,                                                                               \
            ZOLT_MAP_HANDLER(pThis->OnDropFiles(reinterpret_cast<HDROP>(call.wParam)); return 0;)            \
    }                                                                                                        \
    ,
// Needs platform/ui/Menu.h where it is used.
#define ON_WM_INITMENUPOPUP()                                                                                \
    {                                                                                                        \
        WM_INITMENUPOPUP, 0, 0, 0,                                                                           \
            ZOLT_MAP_HANDLER(pThis->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(call.wParam)), \
                                                    LOWORD(call.lParam), HIWORD(call.lParam) != 0);          \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_SYSCOMMAND()                                                                                   \
    {                                                                                                        \
        WM_SYSCOMMAND, 0, 0, 0,                                                                              \
            ZOLT_MAP_HANDLER(pThis->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam); return 0;)    \
    }                                                                                                        \
    ,
#define ON_WM_CONTEXTMENU()                                                                                  \
    {                                                                                                        \
        WM_CONTEXTMENU, 0, 0, 0,                                                                             \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)),                  \
                                     CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));          \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
#define ZOLT_ON_MOUSE_MESSAGE(message, handler)                                                              \
    {                                                                                                        \
        message, 0, 0, 0,                                                                                    \
            ZOLT_MAP_HANDLER(pThis->handler(static_cast<UINT>(call.wParam),                                  \
                                            CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));   \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_MOUSEMOVE() ZOLT_ON_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZOLT_ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZOLT_ON_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZOLT_ON_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZOLT_ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZOLT_ON_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEWHEEL()                                                                                   \
    {                                                                                                        \
        WM_MOUSEWHEEL, 0, 0, 0,                                                                              \
            ZOLT_MAP_HANDLER(                                                                                \
                return pThis->OnMouseWheel(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)),     \
                                           CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));)   \
    }                                                                                                        \
    ,
#define ZOLT_ON_KEY_MESSAGE(message, handler)                                                                \
    {                                                                                                        \
        message, 0, 0, 0,                                                                                    \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->handler(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));    \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
#define ON_WM_KEYDOWN() ZOLT_ON_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZOLT_ON_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZOLT_ON_KEY_MESSAGE(WM_CHAR, OnChar)
// A notification that the control handles itself (WM_COMMAND code): void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(wNotifyCode), 0, 0,                                   \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(); return 0;)                                             \
    }                                                                                                        \
    ,
// The same, where the control decides: BOOL memberFxn(), FALSE lets the parent have it too.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(wNotifyCode), REFLECT_MAY_PASS_ON, 0,                 \
            ZOLT_MAP_HANDLER(return (pThis->*(memberFxn))() ? 1 : 0;)                                        \
    }                                                                                                        \
    ,
// A WM_NOTIFY code that the control handles itself: void memberFxn(NMHDR* pNotifyStruct, LRESULT*
// pResult), the result being the parent's answer.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<int>(wNotifyCode), 0, 0,                                    \
            ZOLT_MAP_HANDLER(LRESULT lResult_ = 0;                                                           \
                             (pThis->*(memberFxn))(reinterpret_cast<NMHDR*>(call.lParam), &lResult_);        \
                             return lResult_;)                                                               \
    }                                                                                                        \
    ,
// The control answers the update pass of its parent (UpdateDialogControls) itself, in place of
// the parent's handler of its id: void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn)                                                              \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, CN_UPDATE_COMMAND_UI, 0, 0,                                            \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return 0;)            \
    }                                                                                                        \
    ,
// The control's own answer to its parent's WM_CTLCOLOR* message about it; a null brush leaves
// the question to the layer: HBRUSH CtlColor(CDC* pDC, UINT nCtlColor). Needs platform/ui/DC.h.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                              \
            ZOLT_MAP_HANDLER(return reinterpret_cast<LRESULT>(pThis->CtlColor(                               \
                CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), call.uMessage - WM_CTLCOLORMSGBOX));)   \
    }                                                                                                        \
    ,
// The scroll bar's own handling of its WM_HSCROLL: void HScroll(UINT nSBCode, UINT nPos)
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0,                                                               \
            ZOLT_MAP_HANDLER(pThis->HScroll(LOWORD(call.wParam), HIWORD(call.wParam)); return 0;)            \
    }                                                                                                        \
    ,
#define ON_WM_HSCROLL()                                                                                      \
    {                                                                                                        \
        WM_HSCROLL, 0, 0, 0,                                                                                 \
            ZOLT_MAP_HANDLER(pThis->OnHScroll(                                                               \
                LOWORD(call.wParam), HIWORD(call.wParam),                                                    \
                reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))));       \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
#define ON_WM_VSCROLL()                                                                                      \
    {                                                                                                        \
        WM_VSCROLL, 0, 0, 0,                                                                                 \
            ZOLT_MAP_HANDLER(pThis->OnVScroll(                                                               \
                LOWORD(call.wParam), HIWORD(call.wParam),                                                    \
                reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))));       \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,
