#pragma once

#include "controls/DialogResizing.h"
#include "platform/win/String.h"

class CParametersFile;

// "Comments": one text value of a data object's header (in practice "Comments" of
// "Miscellaneous"), editable or read-only, on a pale yellow page. The header is reached through
// the caller's pointer each time, so the caller may swap it while the dialog exists. OK writes the
// text back, even when read-only; Cancel writes nothing. GUI thread only.
class CDialogCommentsRepresentation : public CDialogResizing
{
public:
    CDialogCommentsRepresentation(CParametersFile** ppHeader, const CString& strSection,
                                  const CString& strKey, BOOL bEditable, CWnd* pParentWnd = nullptr);

    // The page's colour, as 0x00BBGGRR: red 255, green 255, blue 200.
    static constexpr COLORREF COMMENTS_BACKGROUND = 0x00C8FFFF;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CParametersFile* GetHeader() const { return m_ppHeader ? *m_ppHeader : nullptr; }

    CParametersFile** m_ppHeader;
    CString m_strSection;
    CString m_strKey;
    BOOL m_bEditable;
    CString m_strText;
};
