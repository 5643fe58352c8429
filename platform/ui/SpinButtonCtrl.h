#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

// The class name of an up-down control among a dialog's items.
inline constexpr char UPDOWN_CLASS[] = "msctls_updown32";
// Its arrows side by side (left, right) instead of one above the other.
inline constexpr DWORD UDS_HORZ = 0x0040;
// The notification (WM_NOTIFY to the parent) before the position moves; a non-zero answer keeps it.
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
struct NMUPDOWN
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// A small pair of arrow buttons that step a position within a range. A press of an arrow (or
// Click, as one) first tells the parent with UDN_DELTAPOS, then moves the position by the step
// unless the parent kept it; SetPos32 tells nothing. GUI thread.
class CSpinButtonCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    // Kept within the range.
    int SetPos32(int nPos);
    int GetPos32() const;
    // As a person pressing the arrow that steps by iDelta (-1 the left or lower one, +1 the other).
    void Click(int iDelta);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
