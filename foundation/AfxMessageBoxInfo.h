#pragma once

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// A framework message box asked for on a worker thread, handed to the main window to be shown on
// the GUI thread; the window that receives it deletes it after the box has been shown.
class CAfxMessageBoxInfo
{
public:
    CAfxMessageBoxInfo(const CString& strText, UINT nType, UINT nIDHelp);
    virtual ~CAfxMessageBoxInfo();

    // Shows the box on the GUI thread: with a do-not-show flag, a box with the "Do not show
    // again" check box whose state goes into the flag; nothing while the flag is set.
    int Show() const;

    CString m_strText;
    UINT m_nType;
    // Carried with the request; the receiver does not use it.
    UINT m_nIDHelp;
    // A process-wide flag of the sender's, which outlives every request; null for a plain box.
    std::atomic<bool>* m_pbDontShowAgain = nullptr;
};
