#pragma once

#include "platform/ui/Brush.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CDC;
class CWnd;

// Lets a dialog or page shown inside a tab control pass mouse clicks on to the window that holds
// the tab control, and take the tab's background colour for itself and its static controls.
class CTabControlPageInterface
{
public:
    explicit CTabControlPageInterface(CWnd* pOwner) : m_pOwnerWnd(pOwner) {}
    virtual ~CTabControlPageInterface() = default;
    CTabControlPageInterface(const CTabControlPageInterface&) = delete;
    CTabControlPageInterface& operator=(const CTabControlPageInterface&) = delete;

    // Set by the tab control when it shows the window as one of its pages.
    void SetTabPage(bool bTabPage) { m_bIsTabPage = bTabPage; }
    bool IsTabPage() const { return m_bIsTabPage; }
    // The colour and a solid brush of it, which the page answers for itself and its statics; a
    // page shown repaints in it.
    void SetPageBackground(COLORREF color);
    // -1 while none is set.
    COLORREF GetPageBackground() const { return m_crBackground; }
    // The owner's WM_CTLCOLOR after the framework chose hbrDefault: a tab page with a colour
    // answers its brush, with a transparent text background, for itself and its statics.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor, HBRUSH hbrDefault);
    void RelayLButtonDown(UINT nFlags, CPoint point);
    void RelayLButtonDblClk(UINT nFlags, CPoint point);

protected:
    void Relay(UINT message, UINT nFlags, CPoint point);

    CWnd* m_pOwnerWnd;

private:
    bool m_bIsTabPage = false;
    COLORREF m_crBackground = static_cast<COLORREF>(-1);
    CBrush m_brushBackground;
};
