#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

// The class name of a track bar among a dialog's items.
inline constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";

// Styles: a vertical bar (its minimum at the top), and a selection range shown in the channel.
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_ENABLESELRANGE = 0x0020;

// The track bar's notification codes in the low word of WM_HSCROLL (WM_VSCROLL for a vertical bar).
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_ENDTRACK = 8;

// A track bar over a QSlider, horizontal unless TBS_VERT. The range, position and selection live in
// the widget, so that every object subclassing the control sees the same; the position stays within
// the range. A move by a person (or MoveTo, as one) sends WM_HSCROLL (WM_VSCROLL) to the parent with
// the code and the new position, and TB_ENDTRACK once the mouse button or key is released; SetPos
// sends nothing. With TBS_ENABLESELRANGE the channel is drawn white and sunken with the selection
// filled in its colour. GUI thread.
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
    // As a person letting the thumb go: TB_ENDTRACK at the current position.
    void EndTrack();

    // The selection, from nMin to nMax inclusive; -1, -1 when there is none.
    void SetSelection(int nMin, int nMax);
    void ClearSel(BOOL bRedraw = FALSE);
    int GetSelStart() const;
    int GetSelEnd() const;
    void SetSelectionColor(COLORREF colour);
    // The channel the thumb runs along, in client coordinates; empty without a window.
    void GetChannelRect(LPRECT lpRect) const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
};
