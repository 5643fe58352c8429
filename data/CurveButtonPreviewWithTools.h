#pragma once

#include "data/ButtonPreviewWithTools.h"
#include "foundation/RealPoint.h"

// What a curve preview tells its dialog: a press in the plot (wParam the preview), a left release
// (the lower limit placed) and a right release (the upper limit placed), lParam the preview.
inline constexpr UINT WM_CURVE_PREVIEW_CLICK = WM_PREVIEW_LBUTTONDOWN;
inline constexpr UINT WM_CURVE_PREVIEW_LOWER_LIMIT = WM_PREVIEW_LBUTTONUP;
inline constexpr UINT WM_CURVE_PREVIEW_UPPER_LIMIT = WM_PREVIEW_RBUTTONUP;

// The curve preview that dialogs embed to pick an interval of X: two vertical markers that follow
// the tool button's left and right clicks, their X values on a linear or "Log10" bottom axis, and
// a highlight of the preview clicked last. The markers are drawn inverted, so that drawing one
// twice takes it away. GUI thread only.
class CCurveButtonPreviewWithTools : public CButtonPreviewWithTools
{
public:
    // Pixels of markers that are not set.
    static constexpr int FIRST_NOT_SET = -10000000;
    static constexpr int SECOND_NOT_SET = 10000000;

    CCurveButtonPreviewWithTools();

    // Markers inactive and not set, their values cleared.
    void ResetMarkers();
    // 0 the first marker, 1 the second, 2 both.
    bool IsMarkerSet(int iWhich) const;
    // With bActive the markers of iWhich (0, 1 or 2) take the places of the left and right clicks
    // (a first marker only left of the second click, a second only right of the first marker, each
    // only inside the plot) and are drawn; inactive, they stay as drawn and stop following.
    void DrawIntervalMarkers(bool bActive, int iWhich);
    // The markers' X values in curve units, from their pixels; an unset marker gives the curve's
    // end on its side.
    CRealPoint UpdateMarkerValues();
    // Places the markers at two X values, each held to the bottom axis' range, and the tool
    // button's two points with them.
    void SetMarkerValues(double x1, double x2);
    // The point indices of the first line that the interval covers: the first X not below the
    // first value (0 when it is not set), then the first X not below the second value (the number
    // of points when it is not set or none is); (0, 0) without a curve.
    CPoint GetMarkerIndices() const;
    bool AreMarkersActive() const { return m_bMarkersActive; }
    int GetFirstMarkerPixel() const { return m_iFirstPixel; }
    int GetSecondMarkerPixel() const { return m_iSecondPixel; }
    // The plot fraction of the last left press, which the click notice reports.
    double GetClickFraction() const { return m_ptMarker.x; }

    // The base's painting, the highlight of a clicked preview and the active markers again.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Set by the dialog: the preview clicked last shows a frame in the marker colour.
    bool m_bClicked = false;
    // Set by the dialog: while the left (right) button is held over the plot, the first (second)
    // marker's point follows the mouse and each step is told as a release of that button.
    bool m_bMarkersFollowDrag = false;

protected:
    // The base's tools, the marker's point of a drag, then the mouse in curve units in the status
    // bar's fourth pane.
    void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void DrawMarkerLine(CDC* pDC, int x, int iHeight) const;

    bool m_bMarkersActive = false;
    bool m_bFirstPending = true;
    bool m_bSecondPending = true;
    int m_iSecondPixel = SECOND_NOT_SET;
    int m_iFirstPixel = FIRST_NOT_SET;
    int m_iSecondDrawnAt = SECOND_NOT_SET;
    int m_iFirstDrawnAt = FIRST_NOT_SET;
    CRealPoint m_ptMarkerValues;
};
