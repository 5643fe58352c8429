#pragma once

#include "platform/ui/Wnd.h"

// wParam -1 for the selection field, else any item (all items are as high); CB_SETITEMHEIGHT's
// lParam the height in pixels, from 1 to 255. CB_ERR for another height.
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
// A combo box whose selection field the user can also type in, and its notification when the user
// changed that text.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr UINT CBN_EDITCHANGE = 5;

// A drop-down list of texts. A change of the selection by the user reaches the parent as
// CBN_SELCHANGE, and the list about to drop as CBN_DROPDOWN. The selection field and the list items
// are as high as a line of the font until they are given heights. The box stands as high as its
// field: the height it is placed with counts the dropped list too, as a dialog template's does.
// With CBS_DROPDOWN the field also takes typed text (its window text), each change by the user
// reaching the parent as CBN_EDITCHANGE. GUI thread only.
class CComboBox : public CWnd
{
public:
    CComboBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The index of the new text, or CB_ERR without a window; the selection stays as it was (none
    // in a new list).
    int AddString(LPCTSTR lpszString);
    // The number of texts left, or CB_ERR for an index that names none.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;
    // nIndex -1 for the selection field, else the list items; CB_ERR without a window.
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    // Selects the first text after nStartAfter (-1 for the top), going round to the top, that
    // begins with the given one, whatever the case; its index, or CB_ERR with the selection left
    // as it was.
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    // The least width of the dropped list; it is never narrower than the box. GetDroppedWidth
    // answers the width the list drops with; both CB_ERR without a window.
    int SetDroppedWidth(UINT nWidth);
    int GetDroppedWidth() const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};
