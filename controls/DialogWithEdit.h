#pragma once

#include "shell/ZoltDialog.h"

// Asks for one line of text under a label; OK is the default button. It opens with the caret
// after the last character of the text and the focus in the field. GUI thread only.
class CDialogWithEdit : public CZoltDialog
{
public:
    CDialogWithEdit(const CString& strTitle, const CString& strLabel, CWnd* pParentWnd = nullptr,
                    const CString& strText = "");

    const char* GetRuntimeClassName() const override { return "CDialogWithEdit"; }
    // After OK the edited text.
    CString GetText() const { return m_strText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CString m_strText;
    CString m_strTitle;
    CString m_strLabel;
};
