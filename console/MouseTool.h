#pragma once

#include <functional>
#include <vector>

#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;

// The tools of the general screen's picture, by kind.
inline constexpr int MOUSE_TOOL_ZOOM = 0;
inline constexpr int MOUSE_TOOL_SCAN_LINE = 1;
inline constexpr int MOUSE_TOOL_CENTRE = 2;
inline constexpr int MOUSE_TOOL_MEASURE = 3;
inline constexpr int MOUSE_TOOL_ADD_POINT = 4;
inline constexpr int MOUSE_TOOL_ADD_LINE = 5;
inline constexpr int MOUSE_TOOL_COUNT = 6;

// A tool's answers to a click: the press was not used, taken with more to come, the tool is done,
// or a right click gave it up.
inline constexpr int MOUSE_TOOL_IGNORED = 0;
inline constexpr int MOUSE_TOOL_CONTINUE = 1;
inline constexpr int MOUSE_TOOL_DONE = 2;
inline constexpr int MOUSE_TOOL_CANCELLED = 3;

// To the measuring tool, once started: place the oscilloscope's markers.
inline constexpr UINT WM_MOUSE_TOOL_START = 0x8029;

// The status panes a tool's readouts go to while it is active; 0 for none.
struct MouseToolPanes_t
{
    int iX = 0;
    int iY = 0;
    int iValue = 0;
    bool bShowValue = false;
};

// One tool of the general screen's picture: what it picked so far and its rubber band, drawn by
// inverting the pixels so that drawing it twice leaves the picture as it was. The measuring tool
// follows the mouse on its own and writes its readouts to the status panes through the sink; the
// others are told their clicks by the general screen. GUI thread only.
class CMouseTool
{
public:
    // Pane, text (empty to clear).
    using StatusSink = std::function<void(int, const CString&)>;

    explicit CMouseTool(int iKind);

    int GetKind() const { return m_iKind; }
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }
    // The anchor: the zoom's centre, the centre, the scan line's point.
    void SetPosition(POINT point);
    bool IsPositionSet() const { return m_bPositionSet; }
    POINT GetPosition() const { return m_position; }
    // Where the cursor is while nothing was picked yet; the zoom's corner once its centre is.
    void SetCurrent(POINT point);
    POINT GetCorner() const { return m_corner; }

    // The image rectangle the tool works in (the view's, shrunk by a pixel each way), the client
    // of the window and whether the window shows the oscilloscope.
    void SetRect(const RECT& rect) { m_rect = rect; }
    RECT GetRect() const { return m_rect; }
    void SetClient(const RECT& client) { m_client = client; }
    RECT GetClient() const { return m_client; }
    // Without the distance readout the markers' distance is not written (an FFT trace writes its
    // own readouts there).
    void SetOscilloscope(bool bOsci, bool bDistanceReadout = true)
    {
        m_bOsci = bOsci;
        m_bDistanceReadout = bDistanceReadout;
    }
    bool IsDraggingMarker() const { return m_bDraggingMarker0 || m_bDraggingMarker1; }
    // The scan sizes along the fast and the slow axis, for the distances read out.
    void SetScanSizes(const CMeasure& fast, const CMeasure& slow);
    void SetStatusSink(StatusSink sink) { m_sink = std::move(sink); }

    // Pixels to fractions of the rectangle, and back.
    void SetPoint1(int x, int y) { m_point1 = ToFraction(x, y); }
    void SetPoint2(int x, int y) { m_point2 = ToFraction(x, y); }
    CRealPoint GetPoint1() const { return m_point1; }
    CRealPoint GetPoint2() const { return m_point2; }
    POINT GetPoint1Pixels() const { return ToPixels(m_point1); }
    POINT GetPoint2Pixels() const { return ToPixels(m_point2); }
    // 0 nothing, 1 the first point of a line set, 2 both.
    int GetLineState() const { return m_iLineState; }

    // Marker 1 (the left one) for TRUE, marker 0 for FALSE.
    int GetMarker(bool bMarker1) const { return bMarker1 ? m_iMarker1 : m_iMarker0; }
    const std::vector<POINT>& GetPoints() const { return m_arrPoints; }
    void ClearPoints() { m_arrPoints.clear(); }

    MouseToolPanes_t GetReadoutPanes() const;
    // The zoom's corner brought in so that the square about the anchor stays in the rectangle.
    void ConstrainSquare();

    // The rubber band, by kind, its cross-hair cut to the clip rectangle (the same at every
    // drawing, so that the next one erases it); nothing while inactive.
    void Draw(CDC* pDC, const RECT& clip) const;
    // A left click of the tools other than measuring, at a client point: continue or done.
    int OnClick(POINT point);
    // The cursor moved: the band erased, the tool's state moved on and the band drawn again.
    void OnMove(CDC* pDC, POINT point);
    // The measuring tool's mouse (its start, buttons and moves); the click answers.
    int OnMessage(CDC* pDC, UINT message, UINT nFlags, int x, int y);

    // The readouts of the measuring tool for clicked points and the mouse, in the tool's pixels.
    // The angle is given when two points were clicked and both segments have length.
    static bool MeasureAngle(POINT a, POINT b, POINT c, int* piDegrees);
    CString FormatModule(POINT from, POINT to) const;

private:
    CRealPoint ToFraction(int x, int y) const;
    POINT ToPixels(const CRealPoint& point) const;
    void SetStatus(int iPane, const CString& strText) const;
    void DrawCrossHair(CDC* pDC, POINT point, const RECT& clip, bool bVertical) const;
    void DrawSmallCross(CDC* pDC, POINT point) const;
    void DrawMarker(CDC* pDC, int x) const;
    void OnMeasureMove(CDC* pDC, POINT point);

    bool m_bActive = false;
    bool m_bPositionSet = false;
    POINT m_position{};
    POINT m_corner{};
    RECT m_rect{};
    RECT m_client{};
    int m_iMarker1 = 0;
    int m_iMarker0 = 0;
    int m_iHandleSize = 0;
    bool m_bDraggingMarker1 = false;
    bool m_bDraggingMarker0 = false;
    int m_iLineState = 0;
    CRealPoint m_point1;
    CRealPoint m_point2;
    int m_iKind;
    bool m_bOsci = false;
    bool m_bDistanceReadout = true;
    CMeasure m_fastSize;
    CMeasure m_slowSize;
    std::vector<POINT> m_arrPoints;
    POINT m_lastMouse{};
    StatusSink m_sink;
};
