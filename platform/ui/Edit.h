#pragma once

#include "platform/ui/Wnd.h"

// A single-line text field. Its text changes reach its parent as EN_CHANGE (offered to the
// control's own ON_CONTROL_REFLECT line first), focus changes as EN_SETFOCUS and EN_KILLFOCUS.
// Characters the handlers pass on (Default) are typed by the field; WM_CUT, WM_COPY and WM_PASTE
// go through the clipboard. GUI thread only.
class CEdit : public CWnd
{
public:
    CEdit() = default;

    // The style's ES_READONLY makes the field read-only.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The selection as character positions; start equals end at the caret.
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(int nStartChar, int nEndChar);
    void ReplaceSel(LPCTSTR lpszNewText);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(int nChars);
    // The caret's x position in client coordinates.
    int GetCaretX() const;
    // Text and background colours the field is drawn with; see GetControlColors.
    void RefreshColors();

protected:
    // The colours of the field's next drawing; FALSE keeps the desktop's.
    virtual BOOL GetControlColors(COLORREF* pText, COLORREF* pBackground);

    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};
