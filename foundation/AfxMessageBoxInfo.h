#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// A framework message box asked for on a worker thread, handed to the main window to be shown on
// the GUI thread; the window that receives it deletes it after the box has been shown.
class CAfxMessageBoxInfo
{
public:
    CAfxMessageBoxInfo(const CString& strText, UINT nType, UINT nIDHelp);
    virtual ~CAfxMessageBoxInfo();

    CString m_strText;
    UINT m_nType;
    // Carried with the request; the receiver does not use it.
    UINT m_nIDHelp;
};
