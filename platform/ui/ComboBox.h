#pragma once

#include "platform/ui/Wnd.h"

// A drop-down list of texts. A change of the selection by the user reaches the parent as
// CBN_SELCHANGE, and the list about to drop as CBN_DROPDOWN. GUI thread only.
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
    // Selects the first text after nStartAfter (-1 for the top), going round to the top, that
    // begins with the given one, whatever the case; its index, or CB_ERR with the selection left
    // as it was.
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    // The least width of the dropped list; it is never narrower than the box. GetDroppedWidth
    // answers the width the list drops with; both CB_ERR without a window.
    int SetDroppedWidth(UINT nWidth);
    int GetDroppedWidth() const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};
