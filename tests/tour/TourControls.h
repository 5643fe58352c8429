#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCollapsiblePanel;
class CWnd;

// The controls of one window as a user's hands reach them: a modal dialog, a bar, a pane. Each
// control is named by its id, and each action answers an AssertionResult that names the window,
// the control and what did not work. Every input goes to the control's widget as the keyboard or
// the mouse would give it, so the program hears it through its own notifications.
class CTourControls
{
public:
    // strName names the window in failures, as in "the dialog \"Save As\"".
    CTourControls(CWnd* pWindow, const CString& strName);

    CWnd* GetWindow() const { return m_pWindow; }
    const CString& GetName() const { return m_strName; }
    // The control with the id among the window's descendants, a shown one first; null when there is none.
    CWnd* GetControl(UINT nID) const;

    // The id of the control that shows the text ("&" marks left out), as a check box's label; the
    // id of the control that follows the label of the text, as a field beside its label. 0 when
    // there is none.
    UINT FindByText(const CString& strText) const;
    UINT FindLabelled(const CString& strLabel) const;

    // Clicks the button (a push button, a check box, a radio button): it must be shown and enabled.
    ::testing::AssertionResult Press(UINT nID) const;
    // Clicks a check box until it shows the state.
    ::testing::AssertionResult Check(UINT nID, bool bChecked) const;
    // Selects everything in the text field and types the text over it, key by key; a line feed is
    // Return. Then the focus leaves with Tab, as a user moves on to the next field.
    ::testing::AssertionResult Type(UINT nID, const CString& strText) const;
    // Chooses the item of the combo box or list as a click in its list does; the item must be there.
    ::testing::AssertionResult Choose(UINT nID, const CString& strItem) const;

    // Double-clicks the item of the list, as a user opens what it names.
    ::testing::AssertionResult Open(UINT nID, const CString& strItem) const;
    // Ticks or clears the item of a check list, as the user does with the space bar on it.
    ::testing::AssertionResult Tick(UINT nID, const CString& strItem, bool bChecked) const;
    // Clicks the items of the tree down the path of item texts, each opened before its children are
    // looked for; the last one ends selected.
    ::testing::AssertionResult ChooseTreePath(UINT nID, const std::vector<CString>& arrPath) const;

    // What the control shows: a text field's or a button's text, a combo box's chosen item.
    CString GetText(UINT nID) const;
    // The items of a combo box or list, in their order.
    std::vector<CString> GetItems(UINT nID) const;
    bool IsEnabled(UINT nID) const;
    bool IsChecked(UINT nID) const;
    // The button shows the program's picture of the id, and no text beside it.
    ::testing::AssertionResult ShowsPicture(UINT nID, UINT nIcon) const;

private:
    // The control, shown and enabled, or the failure that says why it cannot be used.
    ::testing::AssertionResult Reach(UINT nID, CWnd** ppControl) const;
    ::testing::AssertionResult Failure(UINT nID, const std::string& strWhat) const;
    // The window while it lives, else null: a dialog that ends by itself (a run that stops) deletes
    // its object, so it is looked up by its handle, which no later window is given.
    CWnd* Live() const;

    CWnd* m_pWindow;
    HWND m_hWnd;
    CString m_strName;
};

// The id's name in the program's resource header with its number, as failures name commands and
// controls: "ID_FILE_SAVE_AS (57604)".
std::string TourIdName(UINT nID);

// The text a window shows: a text field's or editor's content, else its window text.
CString TourShownText(CWnd* pWnd);

// Keys and clicks as the user gives them, on any widget of a window.
namespace tour_input
{
// A left click at the point of the window's client area (its centre by default).
void Click(CWnd* pWnd, const POINT* pPoint = nullptr, bool bDouble = false);
// A right click at the point of the window's client area (its centre by default).
void RightClick(CWnd* pWnd, const POINT* pPoint = nullptr);
// A click on the arrow at the end of a horizontal scroll bar: its right arrow steps it forward, its
// left one back.
void ClickScrollArrow(CWnd* pScroll, bool bForward);
// The left button pressed at one point of the window's client area, the mouse moved with it held,
// and let go at the other.
void Drag(CWnd* pWnd, POINT from, POINT to);
// The mouse moved, no button held, to the point of the window's client area (its centre by default).
void MoveMouse(CWnd* pWnd, const POINT* pPoint = nullptr);
// Each character as a key with its text; a line feed as Return.
void TypeKeys(CWnd* pWnd, const CString& strText);
// A key without text (VK_TAB, VK_RETURN, VK_ESCAPE, VK_DELETE, VK_HOME and the arrows), with
// Control held when bControl.
void PressKey(CWnd* pWnd, UINT nVirtKey, bool bControl = false);
// The window dragged by its edges to that size, its top left corner kept.
void Resize(CWnd* pWnd, int cx, int cy);
// A left click in the middle of the header of the window's folding group.
void ClickHeader(CWnd* pWnd, const CCollapsiblePanel& group);
} // namespace tour_input
