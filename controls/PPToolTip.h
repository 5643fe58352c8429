#pragma once

#include <map>
#include <vector>

#include "platform/kits/PPDrawManager.h"
#include "platform/kits/PPHtmlDrawer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CToolBar;

// The HTML drawer asks the tip window to draw again (lParam 0).
inline constexpr UINT WM_TIP_REPAINT_REQUEST = 0x0465;

// Which fields a tool record sets itself; the others take the tooltip's defaults when it shows.
inline constexpr UINT TIP_MASK_EFFECT = 0x02;
inline constexpr UINT TIP_MASK_COLORS = 0x04;
inline constexpr UINT TIP_MASK_BEHAVIOUR = 0x10;
inline constexpr UINT TIP_MASK_TRANSPARENCY = 0x20;

// How a tip behaves: forgets its tool once hidden (so that it may show again while the mouse
// stays in the tool), follows the mouse, restarts its display time on moves inside the tool,
// stays while the mouse is over the tip, never hides by time.
inline constexpr UINT TIP_BEHAVIOUR_FORGET_TOOL = 0x01;
inline constexpr UINT TIP_BEHAVIOUR_FOLLOW_MOUSE = 0x02;
inline constexpr UINT TIP_BEHAVIOUR_RESTART_ON_MOVE = 0x04;
inline constexpr UINT TIP_BEHAVIOUR_STAY_OVER_TIP = 0x08;
inline constexpr UINT TIP_BEHAVIOUR_NO_HIDE = 0x10;

// Where the tip lies: the high nibble is the side of the body that carries the anchor (0x00 the
// top, so the tip lies below the cursor; 0x10 the bottom; 0x20 the left; 0x30 the right), the
// low nibble where the anchor sits along it (0 near the start, 1 near the end, 2 centred).
inline constexpr UINT TIP_TOPEDGE_LEFT = 0;
inline constexpr UINT TIP_TOPEDGE_RIGHT = 1;
inline constexpr UINT TIP_TOPEDGE_CENTER = 2;
inline constexpr UINT TIP_BOTTOMEDGE_LEFT = 16;
inline constexpr UINT TIP_BOTTOMEDGE_RIGHT = 17;
inline constexpr UINT TIP_BOTTOMEDGE_CENTER = 18;
inline constexpr UINT TIP_LEFTEDGE_TOP = 32;
inline constexpr UINT TIP_LEFTEDGE_BOTTOM = 33;
inline constexpr UINT TIP_LEFTEDGE_VCENTER = 34;
inline constexpr UINT TIP_RIGHTEDGE_TOP = 48;
inline constexpr UINT TIP_RIGHTEDGE_BOTTOM = 49;
inline constexpr UINT TIP_RIGHTEDGE_VCENTER = 50;

// The delays SetDelayTime sets, ms: before a tip shows (500 at first), and of each of the five
// steps of its fading in and out (0 at first: no fading).
inline constexpr DWORD TIP_TIME_SHOW_DELAY = 0;
inline constexpr DWORD TIP_TIME_FADE_IN = 1;
inline constexpr DWORD TIP_TIME_FADE_OUT = 2;

// The timers of the tip window.
inline constexpr UINT_PTR TIP_TIMER_HIDE = 43526;
inline constexpr UINT_PTR TIP_TIMER_FADE_IN = 43527;
inline constexpr UINT_PTR TIP_TIMER_SHOW = 43528;
inline constexpr UINT_PTR TIP_TIMER_FADE_OUT = 43529;

// One tool of a tooltip; copied by value.
struct ToolTipRecord
{
    // How long the tip stays before it hides by itself, ms; 0 never.
    DWORD nDisplayTime = 0;
    // The wrap width of the text, pixels; 0 none.
    DWORD nMaxWidth = 0;
    // The control id of the tool, or the command id of a toolbar button.
    UINT nIDTool = 0;
    // The tool's area in its window's client coordinates; empty for the whole window.
    RECT rectBounds = {0, 0, 0, 0};
    // HTML; empty asks the owner for a heading.
    CString strText;
    UINT nMask = 0;
    UINT nDirection = TIP_BOTTOMEDGE_LEFT;
    int nEffect = 0;
    UINT nBehaviour = 0;
    BYTE nGranularity = 0;
    // 0 (opaque) to 100 (invisible), percent.
    BYTE nTransparency = 0;
    COLORREF crBegin = 0;
    COLORREF crMid = 0;
    COLORREF crEnd = 0;
};

// Every number 0, rectangle and text empty, direction 16.
ToolTipRecord InitToolRecord();

// The sizes of a tip's balloon.
struct TipSizes_t
{
    SIZE sizeRounding;
    int nMarginX;
    int nMarginY;
    int nAnchorWidth;
    int nAnchorHeight;
    int nAnchorMargin;
};

// Where a tip goes: text and body in, window and anchor out; all relative to the window's
// top-left corner, which lies at the cursor less the anchor point.
struct TipLayout_t
{
    RECT rectText;
    RECT rectBody;
    RECT rectWindow;
    POINT ptAnchor;
};

// The program's tooltip window: tools of its owner's windows (whole windows or rectangles in
// them, and the buttons of registered toolbars) show an HTML tip in a balloon whose anchor
// touches the cursor, with a gradient, a border, a soft shadow and optional transparency and
// fading, all drawn with alpha over whatever lies beneath. A tool without text, or with enabling
// conditions, takes its heading and the list of its conditions from the owner (CToolTipInterface
// and CStateInterface, by run-time type), so that a disabled control says why. The delays run on
// the monotonic clock (GetTickCount64): a timer that comes early waits for the rest. At most one
// tip of the process shows at a time. GUI thread only.
class CPPToolTip : public CWnd
{
public:
    CPPToolTip();
    ~CPPToolTip() override;

    // The popup tip window, owned by the parent; FALSE when it cannot be made. Balloon or plain
    // sizes.
    BOOL Create(CWnd* pParentWnd, BOOL bBalloon = TRUE);
    void SetHyperlinkCallback(HWND hWnd, UINT nMessage, LPARAM lParam);
    void SetDelayTime(DWORD dwType, DWORD dwTime);
    // Watches the owner's mouse and keys; never takes the message.
    void RelayEvent(const MSG* pMsg);

    // A tool from InitToolRecord with these values (no rectangle: the whole window).
    void AddTool(CWnd* pWnd, const CString& strText, UINT nIDTool, DWORD nDisplayTime, DWORD nMaxWidth,
                 const RECT* pRectBounds, UINT nDirection);
    // Replaces the window's record of an equal rectangle, else appends it.
    void AddToolRecord(CWnd* pWnd, const ToolTipRecord& record);
    // The window's first record of the id; FALSE when none.
    BOOL GetTool(ToolTipRecord& record, CWnd* pWnd, UINT nIDTool) const;
    BOOL HasTool(CWnd* pWnd, UINT nIDTool) const;
    // The records of all windows.
    int GetToolCount() const;
    void UpdateTipText(const CString& strText, CWnd* pWnd, UINT nIDTool);
    // With a rectangle the record of that rectangle goes (the whole entry when it is the only
    // one); without, all the window's tools.
    void RemoveTool(CWnd* pWnd, const RECT* pRectBounds = nullptr);
    void RemoveAllTools();
    // The bar's buttons become tools; the bar shows no tips of its own from then on.
    void AddToolBar(CToolBar* pBar);
    void RemoveAllToolBars();
    // The tip of a toolbar button: its command's short name, saying so when no window the bar
    // docks in (or the bar's owner) has a handler for the command: the command is not part of the
    // program yet, and its button stays disabled.
    static CString GetToolBarButtonTip(CToolBar* pBar, UINT nID);

    // Shows the text at once at the screen point; mouse moves leave it, it never hides by time,
    // a click or a key hides it.
    void ShowHelpTooltip(POINT point, UINT nIDTool, const CString& strText, UINT nDirection);
    void ShowAtPoint(POINT point, ToolTipRecord record);
    // Hides the tip at once and forgets what was to show.
    void HideNow();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Frames the region with the border brush.
    virtual void DrawBorder(CDC* pDC, const CRgn* pRgn);

    // 0 hidden, 1 showing, 2 shown, 3 hiding.
    int GetState() const { return m_nState; }
    // The tool the tip shows or showed last: its record as shown, the text with the owner's
    // heading and conditions and the colours chosen; and the tip's transparency now.
    HWND GetDisplayedWindow() const { return m_toolDisplayed.hWnd; }
    const ToolTipRecord& GetDisplayedRecord() const { return m_toolDisplayed.record; }
    int GetTransparency() const { return m_nTransparency; }

    // The tip of the process that shows now, or null.
    static CPPToolTip* GetActiveTooltip();

    // The final direction; step by step as the balloon needs: flipped to the other side and
    // along it where the screen leaves no room, the anchor kept on the cursor and the window on
    // the screen. A direction outside the twelve gets no anchor and no correction.
    static UINT CalcTipPosition(UINT nDirection, POINT ptCursor, const RECT& rectScreen,
                                const TipSizes_t& sizes, TipLayout_t& layout);
    // The rounded body with the anchor triangle whose tip is at the anchor point.
    static BOOL CreateTipRegion(CRgn& rgn, UINT nDirection, POINT ptAnchor, int nWidth, int nHeight,
                                const TipSizes_t& sizes);

    static constexpr TipSizes_t BALLOON_SIZES = {{16, 16}, 12, 12, 12, 16, 16};
    static constexpr TipSizes_t PLAIN_SIZES = {{0, 0}, 3, 1, 0, 0, 0};

protected:
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    LRESULT OnRepaintRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Tool_t
    {
        HWND hWnd = nullptr;
        int nShowKind = 0;
        ToolTipRecord record;
    };

    void OnRelayedMouseMove(POINT point);
    void SetNextTool(HWND hWnd, const ToolTipRecord& record, bool bDelayed, int nShowKind);
    void ShowStep();
    void HideStep();
    void FadeInStep();
    void FadeOutStep();
    void Hide();
    void RestartDisplayTimer();
    void ForgetDisplayedTool();
    void DisplayToolTip(POINT ptCursor);
    void DrawToolTip(CDC* pDC, int nTransparency);
    void FreeDrawingResources();
    CWnd* FindTool(POINT ptScreen, ToolTipRecord& record) const;
    CWnd* FindToolAt(POINT ptScreen, ToolTipRecord& record, bool bStrict) const;
    BOOL FindToolInWindow(CWnd* pWnd, POINT ptScreen, ToolTipRecord& record) const;
    BOOL IsCursorOverTip(POINT ptScreen) const;
    static void SetActiveTooltip(CPPToolTip* pTip);
    void LeaveActive();

    // The delays on the monotonic clock.
    void StartTimer(UINT_PTR nIDEvent, DWORD dwElapse);
    void StopTimer(UINT_PTR nIDEvent);
    bool IsTimerDue(UINT_PTR nIDEvent);

    CWnd* m_pParentWnd = nullptr;
    std::map<HWND, std::vector<ToolTipRecord>> m_mapTools;
    std::vector<HWND> m_arrToolBars;
    POINT m_ptLastCursor = {0, 0};
    Tool_t m_toolDisplayed;
    Tool_t m_toolNext;
    bool m_bPending = false;
    bool m_bPendingDelayed = false;
    int m_nState = 0;
    int m_nTransparency = 0;
    UINT m_nDirection = TIP_BOTTOMEDGE_LEFT;
    TipLayout_t m_layout = {};
    // The window's size without the shadow.
    CSize m_sizeTip = CSize(0, 0);
    // Made per display: the tip's shape and its background at window size.
    CRgn m_rgnTip;
    CBitmap m_bmpBack;
    // The last click relayed: one click reaches the tip along several relays, and is taken once.
    MSG m_msgLastClick = {};

    struct Timer_t
    {
        ULONGLONG ullDue;
        DWORD dwPeriod;
    };
    std::map<UINT_PTR, Timer_t> m_mapTimers;

    DWORD m_dwShowDelay = 500;
    DWORD m_dwFadeInTime = 0;
    DWORD m_dwFadeOutTime = 0;
    UINT m_nDefaultBehaviour = TIP_BEHAVIOUR_RESTART_ON_MOVE | TIP_BEHAVIOUR_STAY_OVER_TIP;
    int m_nDefaultEffect = EFFECT_METAL;
    BYTE m_nDefaultGranularity = 40;
    BYTE m_nDefaultTransparency = 0;
    COLORREF m_arrColors[3] = {RGB(255, 255, 224), RGB(255, 255, 224), RGB(255, 215, 0)};
    COLORREF m_arrDisabledColors[3] = {RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208)};
    CBrush m_brushBorder;
    int m_nBorderWidth = 1;
    int m_nBorderHeight = 1;
    CSize m_sizeShadow = CSize(6, 6);
    int m_nShadowDarkness = 50;
    bool m_bShadowGradient = true;
    CSize m_sizeShadowSpread = CSize(7, 7);
    TipSizes_t m_sizes;
    CPPDrawManager m_drawManager;
    CPPHtmlDrawer m_drawer;

    static CPPToolTip* s_pActiveTooltip;
};
