#pragma once

#include <climits>

#include "data/ButtonPreview.h"
#include "foundation/RealPoint.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"

// The mouse actions of a tool button, posted to its parent; the button comes as wParam
// (WM_PREVIEW_LBUTTONDOWN) or lParam (the others). The marker, or for a move the tracking point,
// holds the action's fraction point by the time the parent reads it.
inline constexpr UINT WM_PREVIEW_LBUTTONDOWN = WM_APP + 0x45;
inline constexpr UINT WM_PREVIEW_MOUSEMOVE = WM_APP + 0x46;
inline constexpr UINT WM_PREVIEW_LBUTTONUP = WM_APP + 0x47;
inline constexpr UINT WM_PREVIEW_RBUTTONUP = WM_APP + 0x48;
inline constexpr UINT WM_PREVIEW_LBUTTONDBLCLK = WM_APP + 0x4C;

// The preview button with mouse tools: a marker at a remembered place (a cross, a bar, or a bar
// with a tick at its start), a crosshair that follows the mouse with the pixel under it in the
// status bar, a box around the mouse, dotted centre lines, markers set by left and right clicks,
// a tracking point, and the check of scale-bar places. Positions are kept as fractions of the plot
// rectangle (x from the left, y from the bottom), so that they survive size changes. The
// crosshair and the box are drawn inverted: drawn twice they are gone.
class CButtonPreviewWithTools : public CButtonPreview
{
public:
    // No point yet.
    static constexpr int NONE = INT_MIN;
    static constexpr COLORREF CURSOR_COLOR = RGB(255, 0, 0);
    static constexpr COLORREF CENTRE_LINES_COLOR = RGB(40, 252, 80);
    static constexpr const char* SCALE_BAR_REFUSED = "You cannot place the scale bar in that position";
    // Marker styles.
    static constexpr int MARKER_CROSS = 0;
    static constexpr int MARKER_BAR = 1;
    static constexpr int MARKER_BAR_WITH_TICK = 2;
    // Scale-bar failure codes: 1 to 4 the corners top-left, top-right, bottom-left, bottom-right;
    // 5 to 8 the bands top, bottom, left, right.
    static constexpr int BAND_TOP = 5;
    static constexpr int BAND_BOTTOM = 6;
    static constexpr int BAND_LEFT = 7;
    static constexpr int BAND_RIGHT = 8;

    explicit CButtonPreviewWithTools(CGraph* pGraph = nullptr);
    ~CButtonPreviewWithTools() override = default;

    // The base preview, then marker and centre lines; the crosshair and the box are gone after.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void SetBoxSize(double lfWidthFraction, double lfHeightFraction);
    // The box's size in pixels: the preview's size times the fractions.
    int GetBoxWidth();
    int GetBoxHeight();
    void SetCrosshairMode(bool bOn, bool bRedraw);
    void SetBoxMode(bool bOn);
    void SetMarkerHalfSize(double lfHalfSize) { SetMarkerHalfSizes(lfHalfSize, lfHalfSize); }
    void SetMarkerHalfSizes(double lfHorizontal, double lfVertical);
    // Fractions of the client height (top, bottom) or width (right, left); stored 10 % wider.
    void SetScaleBarMargins(double lfTop, double lfBottom, double lfRight, double lfLeft);

    // The client rectangle within the margins of the preview's size; with bPlotOnly FALSE the
    // margins leave out the room of the scale values.
    void GetPlotRect(RECT* pOut, BOOL bPlotOnly);
    // 0 without a graph; an image's last drawn size; else the client's, for curves in multiples
    // of 4.
    int GetPreviewWidth();
    int GetPreviewHeight();
    // The marker becomes the fraction point of a client point inside the plot (edges included).
    bool SetMarkerFromClient(int x, int y);
    // From fractions with y from the top; false, the marker unchanged, outside [0, 1].
    bool SetMarker(const CRealPoint& point);
    // The tracking point in client pixels (an image's counted in its drawn size); NONE, NONE when
    // there is none. The output stays as it was without a graph.
    POINT* GetTrackPointInClient(POINT* pOut);
    // False, with the band's code kept, for a client point in the band (BAND_TOP to BAND_RIGHT).
    bool CheckScaleBarEdge(const CRealPoint& point, int iBand);
    // False, with the code kept, for a point in a forbidden corner or, with bEdges, band; the
    // corners looked at are the top-left with bTop and bLeft, the top-right with bTop, the
    // bottom-left with bLeft and the bottom-right always, and after the first that passes only with
    // bAllCorners. TRUE clears the code.
    bool CheckScaleBarPosition(const CRealPoint& point, BOOL bTop, BOOL bLeft, BOOL bAllCorners, BOOL bEdges);
    bool GetKeepMarkersOrdered() const { return m_bKeepMarkersOrdered; }

    static bool IsNone(const CRealPoint& point) { return point.x == NONE && point.y == NONE; }
    static bool IsNone(const POINT& point) { return point.x == NONE && point.y == NONE; }

    // Set by the owning dialogs.
    bool m_bShowMarker = false;
    bool m_bCrosshairMode = false;
    bool m_bBoxMode = false;
    bool m_bCentreLines = false;
    COLORREF m_crMarker = RGB(255, 255, 255);
    int m_iMarkerStyle = MARKER_CROSS;
    bool m_bTrackingEnabled = true;
    bool m_bToolsEnabled = true;
    bool m_bScaleBarPlacement = false;
    bool m_bKeepMarkersOrdered = false;
    // Read by them and by their handlers of the notifications.
    CRealPoint m_ptMarker{NONE, NONE};
    CRealPoint m_ptTracking{NONE, NONE};
    CPoint m_ptLastClick{0, 0};
    CRealPoint m_ptLeftMarker{NONE, NONE};
    CRealPoint m_ptRightMarker{INT_MAX, INT_MAX};
    int m_iScaleBarFailureCode = 0;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    // The desktop raises the context menu at the right press, before the release: a tool's right
    // click lets it through only with Shift held (or with the tools off).
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

    double m_lfBoxWidthFraction = 0.1;
    double m_lfBoxHeightFraction = 0.1;
    int m_iBoxWidth = -1;
    int m_iBoxHeight = -1;
    // Where the inverted crosshair (and box) is on the screen; NONE when there is none.
    CPoint m_ptLastMouse{NONE, NONE};

private:
    // The fraction point of a client point in the plot rectangle; false for a plot of no width or
    // height.
    bool GetFractionPoint(const POINT& point, CRealPoint* pOut);
    void OnLeftButton(bool bDown, CPoint point);
    void DrawMarker(CDC* pDC);
    void DrawCentreLines(CDC* pDC);
    void DrawBoxOutline(CDC* pDC, int cx, int cy);
    void DrawCrosshair(CDC* pDC, const CRect& area, const POINT& point);
    // The pixel under the tracking point of an image in pane 1 of the representation frame.
    void ShowPixelReadout();
    // A point clamped into the cursor's confinement, while there is one.
    CPoint Confined(CPoint point) const;

    double m_lfScaleBarTop = 0.0;
    double m_lfScaleBarBottom = 0.0;
    double m_lfScaleBarRight = 0.0;
    double m_lfScaleBarLeft = 0.0;
    bool m_bLeftButtonHeld = false;
    double m_lfMarkerHalfWidth = -1.0;
    double m_lfMarkerHalfHeight = -1.0;
};
