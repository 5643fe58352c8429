#pragma once

#include "controls/DialogResizing.h"
#include "platform/win/String.h"

// "Comments": the comments of a session on a pale yellow page, editable for a session about to be
// saved, read-only for one previewed. OK writes the text back to the caller's; Cancel leaves it
// alone. GUI thread only.
class CDialogCommentsSession : public CDialogResizing
{
public:
    CDialogCommentsSession(CString* pstrComments, bool bEditable, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogCommentsSession"; }

    // The page's colour, as 0x00BBGGRR.
    static constexpr COLORREF COMMENTS_BACKGROUND = 0x00C8FFFF;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString m_strComments;
    CString* m_pstrComments;
    bool m_bEditable;
};
