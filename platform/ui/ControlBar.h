#pragma once

#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

class CDockContext;
class CFrameWnd;
class QDockWidget;

// Where a bar may dock and how it moves.
inline constexpr DWORD CBRS_ALIGN_ANY =
    CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0080;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

// The modes of CalcDynamicLayout: the bar stretches along its dock (LM_STRETCH), runs
// horizontally (LM_HORZ), floats at its last size (LM_MRUWIDTH), is docked at the top or bottom
// (LM_HORZDOCK) or at a side (LM_VERTDOCK); without these, the user drags a floating bar's height
// (LM_LENGTHY) or width to the length asked.
inline constexpr DWORD LM_STRETCH = 0x01;
inline constexpr DWORD LM_HORZ = 0x02;
inline constexpr DWORD LM_MRUWIDTH = 0x04;
inline constexpr DWORD LM_HORZDOCK = 0x08;
inline constexpr DWORD LM_VERTDOCK = 0x10;
inline constexpr DWORD LM_LENGTHY = 0x20;
// The layout found is the one the bar shows from then on, not only measured.
inline constexpr DWORD LM_COMMIT = 0x40;

// The ids of the dock bars of a frame, one per side.
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

// A bar of a frame (a dialog bar, a toolbar) that can dock to the sides of its frame or float in
// a small window of its own. Docked or floating, the bar sits in a dock bar of the frame (a
// QDockWidget without a title, so that the bar itself is what the user drags): m_pDockBar is
// set, and m_pDockContext drags and docks it. The bar's parent stays its frame. A bar of style
// CBRS_SIZE_DYNAMIC takes the size CalcDynamicLayout answers whenever it docks, floats or its
// frame lays out, and a user's resizing of it floating asks it for the dragged width or height.
// GUI thread only.
class CControlBar : public CWnd
{
public:
    CControlBar();
    ~CControlBar() override;

    // The sides (CBRS_ALIGN_*) the bar may dock to; 0 keeps it where it is. Makes the dock context.
    void EnableDocking(DWORD dwDockStyle);
    // CBRS_ bits: the side it docks at (the side it last docked at while it floats), CBRS_FLOATING
    // while it floats, its borders and gripper. The frame keeps them up to date as the bar moves.
    DWORD GetBarStyle() const { return m_dwStyle; }
    // A change reaches OnBarStyleChange.
    void SetBarStyle(DWORD dwStyle);
    // The widths of the margins inside the bar's borders, around its contents.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    // Shrinks a rectangle of the bar's size to the part inside its borders, its gripper (docked
    // bars with CBRS_GRIPPER: at the left when bHorz, else at the top) and its margins: what is
    // left of it for the bar's contents. Its outside is the bar's frame, which WM_NCPAINT paints.
    void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // The layout mode of the bar where it is: floating with CBRS_SIZE_DYNAMIC LM_HORZ |
    // LM_MRUWIDTH; otherwise along the top or bottom LM_HORZ | LM_HORZDOCK; otherwise LM_VERTDOCK.
    DWORD GetDockedLayoutMode() const;
    BOOL IsFloating() const;
    // Docked or floating in a dock bar of the frame.
    BOOL IsInDockBar() const { return m_pDockBar != nullptr ? TRUE : FALSE; }
    // The frame the bar docks in; null before docking.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    // The child control under a point of the client area and its id; -1 when the point lies on
    // no control (the empty space of the bar).
    virtual INT_PTR OnToolHitTest(CPoint point, CWnd** ppControl) const;

    // Runs the command-UI update of the bar's controls; the frame's idle turn calls it.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    // The size the bar takes for the mode (LM_*); nLength is the dragged length, -1 otherwise.
    // This bar keeps the size it has.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);

    DWORD m_dwDockStyle = 0;
    CDockContext* m_pDockContext = nullptr;
    // For platform code: the dock bar that holds the bar.
    QDockWidget* m_pDockBar = nullptr;
    CFrameWnd* m_pDockSite = nullptr;
    // The dock bar (AFX_IDW_DOCKBAR_*) the bar docked at last; 0 before it docked.
    UINT m_nMRUDockID = 0;

    // The extent of the gripper of a docked bar across its length.
    static constexpr int GRIPPER_EXTENT = 8;

protected:
    // The style changed from the old to the new; the bar lays its frame out anew.
    virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // The bar's dock bar goes with its window (or with the bar deleted with its window): a frame
    // that makes and deletes bars (a toolbar set for each document type) keeps no empty ones. A
    // derived bar's handler calls this one.
    void OnDestroy();

    int m_cxLeftBorder = 0;
    int m_cyTopBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyBottomBorder = 0;

    DECLARE_MESSAGE_MAP()

private:
    void DropDockBar();

    DWORD m_dwStyle = 0;
};
