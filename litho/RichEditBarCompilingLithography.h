#pragma once

#include "litho/RichEditBar.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFrameWnd;

// The lithography face's compile-results bar: a rich-edit bar with its id and title, docked in the
// frame's bottom row, whose control reports mouse and scroll events and cannot be edited.
class CRichEditBarCompilingLithography : public CRichEditBar
{
public:
    CRichEditBarCompilingLithography(UINT nBarID, const CString& strTitle);

    // FALSE when the bar's window cannot be made. The control takes the frame's font when the
    // frame has one.
    BOOL CreateInFrame(CFrameWnd* pFrame);
    UINT GetBarID() const { return m_nBarID; }
    const CString& GetTitle() const { return m_strTitle; }

private:
    UINT m_nBarID;
    CString m_strTitle;
};
