#pragma once

#include "platform/ui/Wnd.h"

// A drop-down list of texts. A change of the selection by the user reaches the parent as
// CBN_SELCHANGE. GUI thread only.
class CComboBox : public CWnd
{
public:
    CComboBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The index of the new text, or CB_ERR without a window.
    int AddString(LPCTSTR lpszString);
    void ResetContent();
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};
