#pragma once

#include "platform/ui/Wnd.h"

// A push button, check box, radio button or group box, chosen by the style's BS_ type. A click
// reaches the parent as BN_CLICKED; automatic check boxes and radio buttons toggle themselves
// first; a check box with BS_PUSHLIKE looks like a push button that stays down while checked.
// BM_SETCHECK and BM_GETCHECK set and read the check state. An owner-drawn button
// (BS_OWNERDRAW) paints through DrawItem, which its parent's WM_DRAWITEM reaches, whenever it is
// pressed, released, enabled, disabled, focused or left and where the program invalidates it, and
// hears every move of the mouse over it, pressed or not. GUI thread only.
class CButton : public CWnd
{
public:
    CButton() = default;

    // The item's DC is the paint's, already erased; it draws nothing by default.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // A click as the user makes it.
    void Click();

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};
