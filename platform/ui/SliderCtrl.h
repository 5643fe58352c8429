#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

// The class name of a track bar among a dialog's items.
inline constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";

// The track bar's notification codes in the low word of WM_HSCROLL.
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBTRACK = 5;

// A horizontal track bar over a QSlider. The range and position live in the widget, so that every
// object subclassing the control sees the same; the position stays within the range. A move by a
// person (or MoveBy, as one) sends WM_HSCROLL to the parent with the code and the new position;
// SetPos sends nothing. GUI thread.
class CSliderCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int nPos);
    // The position; 0 without a window.
    int GetPos() const;
    void SetTicFreq(int nFreq);
    // As a person dragging the thumb to nPos.
    void MoveTo(int nPos);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
};
