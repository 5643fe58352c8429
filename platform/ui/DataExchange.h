#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// One exchange between a dialog's members and its controls: from the members to the controls
// when m_bSaveAndValidate is FALSE, back with checks when it is TRUE. A check that fails calls
// Fail, and the dialog's UpdateData then answers FALSE.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    void Fail() { m_bFailed = TRUE; }
    BOOL HasFailed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    BOOL m_bFailed = FALSE;
};

// Makes the control object the dialog's item nIDC (SubclassDlgItem) the first time; an item that
// cannot be taken fails the exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The text of the dialog's control nIDC and the member: into the control, or back into the member.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
