#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CCurve;
class CWnd;

// The crosshair that follows the mouse over the plot of a curve preview: drawn inverted across the
// plot (the last one taken away first) and read, while it lies in the plot, in the curve's units in
// the status bar. The plot is the preview's client area, rounded down to multiples of 4, less the
// curve's margins. GUI thread only.
class CCurveCrosshair
{
public:
    static constexpr const char* MESSAGE_MEASURING = "Move the mouse for measuring points";
    static constexpr int READOUT_DECIMALS = 3;

    // The crosshair at a point of the preview's client area: pane 1 reads
    // "\tPoint: (x unit, y unit)" and pane 0 the measuring message while it lies in the plot.
    void Track(CWnd* pPreview, const CCurve* pCurve, CPoint point);
    // A mouse move the preview itself gets, before its own handling; others are left alone.
    void TrackMessage(const MSG* pMsg, CWnd* pPreview, const CCurve* pCurve);
    // A repaint of the preview took the crosshair away with the old picture.
    void Forget() { m_ptCrosshair = CPoint(NO_CROSSHAIR, NO_CROSSHAIR); }
    CPoint GetPoint() const { return m_ptCrosshair; }

private:
    // Outside any plot: no crosshair is on the screen.
    static constexpr int NO_CROSSHAIR = -1;

    CPoint m_ptCrosshair{0, 0};
};
