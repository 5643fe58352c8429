#pragma once

#include <memory>

#include "platform/win/Types.h"

class CCmdUI;
class CProgressCtrlX;
class CWnd;

// The gauge of the notification queue's fill level: a bar from green to red over 0 to 100 percent.
// GUI thread only.
class CBufferIndicator
{
public:
    CBufferIndicator();
    virtual ~CBufferIndicator();
    CBufferIndicator(const CBufferIndicator&) = delete;
    CBufferIndicator& operator=(const CBufferIndicator&) = delete;

    // Makes the bar as the control nID of the parent, in the rectangle given.
    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect);
    void Initialize();
    void Enable(CCmdUI* pCmdUI, bool bEnable);
    // used × 100 / capacity in whole percent; a capacity of 0 counts as 1.
    void SetUsage(int iUsed, int iCapacity);
    int GetPercent() const;

private:
    std::unique_ptr<CProgressCtrlX> m_pBar;
};
