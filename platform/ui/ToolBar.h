#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ControlBar.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class CFrameWnd;

// The id of a toolbar button that is a separator.
inline constexpr UINT ID_TOOLBAR_SEPARATOR = 0;

// Registers (or replaces) the buttons that LoadToolBar(nIDResource) makes, in place of a toolbar
// resource: their command ids in order, ID_TOOLBAR_SEPARATOR for a separator. FALSE for id 0.
BOOL RegisterToolBarResource(UINT nIDResource, std::vector<UINT> arrIDs);
// The command ids registered for the toolbar resource, in order; FALSE when none are.
BOOL GetToolBarResource(UINT nIDResource, std::vector<UINT>* pIDs);

// A row of buttons over a QToolBar, a control bar that docks in its frame like the others. Each
// button has a command id, a style (TBSTYLE_*), a state (TBSTATE_*) and an image index into the
// bar's image list (TB_SETIMAGELIST). A click sends WM_COMMAND with the button's id (posted to the
// bar, so that the command may even destroy the bar); a check button changes its checked state
// first. Commands and notifications that the bar's own map does not take go to its owner, the
// parent window (the frame it docks in): a press on a drop-down button's arrow sends it
// WM_NOTIFY with TBN_DROPDOWN. While the application is idle the buttons take their enabled and
// checked state from the update handlers of their ids, the bar's own first, then the frame's.
// A separator is as wide as its image index says (TBBUTTON::iBitmap, a default width for 0); one
// with a command id keeps the place of a control that the bar puts there. The bar hears
// WM_MOUSEMOVE over its buttons too and WM_MOUSELEAVE when the mouse leaves it, as the platform's
// toolbar control tracks the mouse itself; the button under the mouse is the hot item. After
// each WM_PAINT the bar gets WM_NCPAINT for its frame, the part outside CalcInsideRect.
// GUI thread only.
class CToolBar : public CControlBar
{
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // dwCtrlStyle holds the TBSTYLE_ control styles; the borders are not drawn here.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // The registered buttons of the resource replace the bar's; FALSE when none are registered.
    virtual BOOL LoadToolBar(UINT nIDResource);
    // The same for a resource named by number (MAKEINTRESOURCEA); a name in text finds nothing.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    // Replaces the buttons: one per id, enabled, separators for ID_TOOLBAR_SEPARATOR; the buttons
    // take the images 0, 1, ... in order, separators none. A null array makes nIDCount separators.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const;
    // -1 when no button has the id.
    int CommandToIndex(UINT nIDFind) const;
    // 0 for a separator or an index out of range.
    UINT GetItemID(int nIndex) const;
    // In the bar's client coordinates; empty for an index out of range or a hidden button.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // The style word (TBBS_*); 0 for an index out of range.
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // An index out of range gives id 0, style 0 and image -1, and sets nothing.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Lays the buttons out as TB_GETBUTTON reports them (a button reported hidden takes no place),
    // standing upright for LM_VERTDOCK (every button then has TBSTATE_WRAP) and lying otherwise;
    // the size the bar then needs. Without LM_COMMIT the bar goes back to the layout it had.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // Commands and notifications go on to the owner when the bar's map does not take them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The window that receives the bar's commands and notifications: its parent.
    CWnd* GetOwner() const { return GetParent(); }

    struct Buttons;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    // The bar's contents sit inside its frame, standing upright along a side.
    void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;
    // With TRUE the bar paints its buttons itself in its WM_PAINT: they draw nothing of their own,
    // and every change of a button, of the hot item or of a press repaints the bar.
    void SetButtonsPaintedByBar(BOOL bByBar);
    // Where the mouse is, in the bar's client coordinates, and whether its left button is down.
    void GetMouseState(CPoint* pPoint, BOOL* pbLeftDown) const;

    LRESULT OnInsertButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnCheckButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnHideButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsButtonEnabled(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsButtonChecked(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsButtonHidden(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonCount(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandToIndex(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetItemRect(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRect(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetImageList(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetExtendedStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetExtendedStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetHotItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetHotItem(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Changes the state bits of the button with the id; FALSE when there is none.
    BOOL ChangeState(UINT nID, BYTE fsSet, BYTE fsClear);
    // Shared with the bar's widget and its buttons, which may outlive the object by a turn of
    // the loop.
    std::shared_ptr<Buttons> m_pButtons;
};
