#pragma once

#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CWnd;

// Lets a dialog or page shown inside a tab control pass mouse clicks on to the window that holds
// the tab control, and take the tab's background colour.
class CTabControlPageInterface
{
public:
    explicit CTabControlPageInterface(CWnd* pOwner) : m_pOwnerWnd(pOwner) {}
    virtual ~CTabControlPageInterface() = default;

    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void RelayLButtonDown(UINT nFlags, CPoint point);
    void RelayLButtonDblClk(UINT nFlags, CPoint point);

    // Set by the tab control when it shows the window as one of its pages.
    bool m_bIsTabPage = false;

protected:
    void Relay(UINT message, UINT nFlags, CPoint point);

    CWnd* m_pOwnerWnd;
    COLORREF m_crBackground = static_cast<COLORREF>(-1);
};
