#pragma once

#include "controls/DialogBarCollapsible.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"
#include "shell/RemotelyControlledUI.h"
#include "shell/ToolTipInterface.h"

class CCmdUI;

// The messages through which other threads and windows change a bar's controls; the handlers
// return 0. Ids that the bar lacks change nothing.
// No parameters: the whole bar is redrawn.
inline constexpr UINT WM_REDRAW_BAR = WM_APP + 0xDA;
// wParam a control id, lParam the check state.
inline constexpr UINT WM_CHECK_DLG_BUTTON = WM_APP + 0xD7;
// wParam flags (low word not 0: read-only, else editable; high word not 0: a colour edit
// refreshes its colour), lParam a numeric edit of the bar.
inline constexpr UINT WM_UPDATE_NUMERIC_EDIT = WM_APP + 0xD8;
// wParam a control id, lParam the show command; the bar is redrawn also when the id is missing.
inline constexpr UINT WM_SHOW_DLG_ITEM = WM_APP + 0xD9;

// The base of the control bars of the acquisition and lithography frames: the command log line
// "[WM_COMMAND] Class = %s IdDialogBar = %s Control = %s", condition-driven state of its
// controls, HTML tooltips headed by the bar's title, the item messages above for workers, and
// dragging and docking from any empty space of the bar (its tab controls count as empty), and the
// execution of remote-control commands.
class CZoltDialogBar : public CDialogBarCollapsible, public CToolTipInterface, public CRemotelyControlledUI
{
public:
    CZoltDialogBar();
    ~CZoltDialogBar() override;

    // The class named in the log lines of commands.
    virtual const char* GetRuntimeClassName() const { return "CZoltDialogBar"; }

    // Shows or hides the bar through its frame; with bRemember the user's choice is kept.
    void ShowBar(BOOL bShow, bool bRemember);
    BOOL IsHiddenByUser() const { return m_bHiddenByUser; }
    // The user's choice as a restored layout records it, without showing or hiding the bar.
    void SetHiddenByUser(BOOL bHidden) { m_bHiddenByUser = bHidden; }

    // Makes the bar's tooltip and registers the bar itself (id 0); the frame calls it once the
    // window exists, and derived bars add their controls' tooltips.
    virtual void InitToolTips();
    // The bar was hidden.
    virtual void OnBarHidden() {}
    // A check box or push-like switch of the bar; nothing for a control the bar does not have.
    bool IsButtonTicked(UINT nID) const;
    void SetButtonTicked(UINT nID, bool bTicked);

    CString GetToolTipHeader(UINT nID) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The idle pass: the bar's own update handlers and condition lists set its controls.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The control under the client point, -1 for empty space or a tab control.
    INT_PTR HitTestControls(CPoint point) const;

protected:
    // A docked bar is dragged, or docked and floated, from its empty space: not from a control nor
    // from a folding group's header, which the click folds.
    bool IsDragPoint(CPoint point) const;
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRedrawBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableDlgItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnCheckDlgButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateNumericEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowDlgItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoteExecuteCommand(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void RedrawBar();

    BOOL m_bHiddenByUser = FALSE;
};
