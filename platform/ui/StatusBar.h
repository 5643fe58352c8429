#pragma once

#include <memory>

#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFrameWnd;

// A pane whose id is ID_SEPARATOR has no command; the first pane of that id stretches.
inline constexpr UINT ID_SEPARATOR = 0;

// Pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
// A disabled pane keeps its text but shows none.
inline constexpr UINT SBPS_DISABLED = 0x04000000;
// The pane takes the width that the others leave.
inline constexpr UINT SBPS_STRETCH = 0x08000000;

// The status control's messages that the bar answers.
// wParam parts, lParam an int array of their right edges (-1: to the end of the bar).
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
// lParam an int array of 3: horizontal border, vertical border, space between panes.
inline constexpr UINT SB_GETBORDERS = WM_USER + 7;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
// wParam the pane, lParam a RECT in the bar's client coordinates.
inline constexpr UINT SB_GETRECT = WM_USER + 10;

// The width a pane with an id gets from SetIndicators, before SetPaneInfo gives it its own.
inline constexpr int STATUS_PANE_DEFAULT_WIDTH = 100;

// The status bar of a frame: a row of panes at the frame's bottom, each with an id, a text, a
// style and a width. Panes are laid out from their widths, or from the right edges given with
// SB_SETPARTS until the panes are set anew. While the application is idle the bar asks the
// update handlers of its panes' ids (through its frame) for their state: Enable, SetText and
// SetCheck (a raised pane). Texts are Windows-1252. GUI thread only.
class CStatusBar : public CWnd
{
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; a null array makes that many panes of id ID_SEPARATOR. Texts are emptied.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const;
    // The index of the pane with the id, -1 when there is none.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client coordinates; empty for an index out of range.
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    // FALSE for an index out of range.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const;

    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    // Asks the target's update handlers for the state of the panes that have an id.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    struct Panes;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;

    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetParts(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBorders(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRect(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdatePanes();

    // Shared with the bar's widget, which may outlive the object by a turn of the loop.
    std::shared_ptr<Panes> m_pPanes;
};
