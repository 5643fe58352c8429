#pragma once

#include <algorithm>

#include "data/GraphicLayer.h"
#include "data/ProfileCross.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;

// The polyline of an image view along which profiles are taken, in pixels of the drawn image
// (x the display column from the left, y the row), with its influence settings and the pixels the
// last profile used. It knows the view that owns it and the window that shows its profile; that
// window holds a link back to the layer. Its entry in the header holds its points and influence
// settings; read back from a header it waits for its view to give it a profile window on the
// first draw.
class CGraphicLayerProfiles : public CGraphicLayer
{
public:
    // What the influence radius looks for.
    static constexpr int LOOK_FOR_MAXIMUM = 0;
    static constexpr int LOOK_FOR_MINIMUM = 1;
    static constexpr int LOOK_FOR_MEAN = 2;
    // A line drawn by the user, or the average profile of the image's rows.
    static constexpr int KIND_LINE = 0;
    static constexpr int KIND_AVERAGE = 1;
    static constexpr int DEFAULT_INFLUENCE_RADIUS = 4;
    // An influence radius reaches across the widest image at most: a larger one from a damaged
    // header or a pasted text looks at nothing more, only longer (2r + 1 pixels a sample).
    static constexpr int MAX_INFLUENCE_RADIUS = 16384;
    // Where the placement of the profile window's frame is kept beside the layer's entry.
    static constexpr const char* SECTION_PLACEMENT = "Profiles";
    static constexpr const char* SECTION_SETTINGS = "Representation Settings";
    static constexpr const char* KEY_ACTIVE_COLOR = "Active profile color";
    static constexpr const char* KEY_DEFAULT_COLOR = "Default profile color";
    static constexpr COLORREF BUILT_IN_ACTIVE_COLOR = RGB(40, 252, 80);
    static constexpr COLORREF BUILT_IN_DEFAULT_COLOR = RGB(150, 190, 255);

    // A profile as its clipboard text carries it: real positions in the two units, the influence
    // settings and the window it was copied from (0 for none).
    struct ProfileText_t
    {
        CString strXUnit;
        CString strYUnit;
        bool bUseInfluenceRadius = false;
        int iInfluenceRadius = DEFAULT_INFLUENCE_RADIUS;
        int iLookFor = LOOK_FOR_MAXIMUM;
        unsigned long long hParentWindow = 0;
        CArray<CRealPoint> points;
    };
    // False for a text without numbers or with an odd count of them.
    static bool ParseProfileText(const CString& text, ProfileText_t* pProfile);

    // The pen colours from the settings, the influence settings off.
    explicit CGraphicLayerProfiles(CString name = LAYER_NAME_PROFILES);
    // Everything CopyFrom takes, and the group; the selection is taken without telling the window.
    explicit CGraphicLayerProfiles(const CGraphicLayerProfiles* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerProfiles"; }

    // The segments in the selected or the plain colour, the significant points as small circles.
    // A layer read from a header or pasted is first handed to its view, which makes its window.
    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    // The device rectangle the layer's drawing covers now, at the origin of its last drawing;
    // empty before its first drawing. Right and bottom exclusive.
    CRect GetDeviceBounds() const;
    // The device rectangle its last drawing covered: what must be painted again to take it away.
    const CRect& GetDrawnRect() const { return m_rectDrawn; }
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    // The description, and the placement of the profile window's frame when there is one.
    void WriteToHeader(CImageHeader* pHeader, int index) override;
    // The description read without offset, then the placement stored for the header index.
    void ReadFromHeader(CImageHeader* pHeader, CString description) override;

    // "Name: Profiles; Active: Yes; Number of Points: 2; Points 0: ^10,20.; ..." with the
    // influence settings last.
    CString GetDescription() const;
    // The layer from a description, its points moved by (dx, dy) and kept inside the image. False
    // without a name, with an active word neither "Yes" nor "No" or without a point count; what was
    // read before stays. The count is believed only as far as the items present: the read stops at
    // the first missing point.
    bool SetFromDescription(const CString& description, int dx, int dy);
    // The index of the header entry the layer was read from; -1 for none.
    int GetHeaderIndex() const { return m_iHeaderIndex; }
    void SetHeaderIndex(int index) { m_iHeaderIndex = index; }
    // The placement of the profile window's frame read from the header; false for none.
    bool GetPlacement(WINDOWPLACEMENT* pPlacement) const;

    // The pen colours from "Representation Settings": the three components of the key, or the
    // single number of the older form, which goes from the settings once read (negative for the
    // built-in colour).
    static COLORREF ReadProfileColor(const char* pszKey, COLORREF builtIn);
    COLORREF GetActiveColor() const { return m_crActive; }
    COLORREF GetDefaultColor() const { return m_crDefault; }
    void SetActiveColor(COLORREF crColor) { m_crActive = crColor; }
    void SetDefaultColor(COLORREF crColor) { m_crDefault = crColor; }
    bool IsShowingSignificantPoints() const { return m_bShowSignificantPoints; }
    void SetShowSignificantPoints(bool bShow) { m_bShowSignificantPoints = bShow; }

    // The state of another profiles layer: view, window, active state, selection, points, markers,
    // name, image and influence settings with the significant points; the group stays.
    void CopyFrom(const CGraphicLayerProfiles& source);
    // What a profile window hands its view's layer: the same as CopyFrom, the layer's own active
    // flag kept.
    void CopyState(const CGraphicLayerProfiles& source);

    // The text of the profile: its points at their real positions in the image's lateral units,
    // with the parent window given; empty without an image.
    CString GetProfileText(unsigned long long hParentWindow) const;
    // One "X\tY\tZ" line a significant point: its position in the image's lateral units and the
    // profile curve's value at its sample. Each line ends with "\r", lines are parted by "\n";
    // empty without an image or a curve, and only the points that have a sample are written.
    CString GetXYZText(const CCurve* pProfileCurve) const;
    // The parsed profile's points taken to this layer's image, moved by (dx, dy) matrix points and
    // kept inside it, with the influence settings; false without an image, over an image of zero
    // width or height, or below two points.
    bool SetFromText(const ProfileText_t& profile, int dx, int dy);
    // The point kept inside the image's matrix.
    void ClampPoint(CPoint& point) const;
    bool IsInsideMatrix(const CPoint& point) const;
    // Every start point moved by (dx, dy), only when all stay inside the matrix; false otherwise.
    bool MoveBy(const CArray<CPoint>& startPoints, int dx, int dy);
    // The vertex of the start points moved by (dx, dy) and kept inside the matrix; an end vertex
    // reads its segment (ShowSegmentReadout) and, with bShift, keeps in line with its neighbour.
    // The layer's points become the start points with the moved vertex; false for no such vertex.
    bool MovePoint(const CArray<CPoint>& startPoints, int dx, int dy, int iVertex, bool bShift);
    // The point in line with the reference along the axis it is nearer: on its row, or on its
    // column when it is nearer horizontally.
    static void AlignWith(const CPoint& reference, CPoint& point);
    // The point of the line nearest to the matrix point, truncated to whole points, and the index
    // of its segment; the last vertex, with its own index, when it is at least as near. -1 and
    // the point itself for fewer than 2 vertices.
    CPoint ProjectPoint(const CPoint& point, int* pSegment) const;
    // The distance from the matrix point to the nearest point of the line; 1e10 without a segment.
    double GetDistanceTo(const CPoint& point) const;
    // The start points turned about the centre by the angle from the context point to the cursor
    // (seen from the centre), each rounded, into pRotated and the layer's points. No angle changes
    // nothing; false, nothing changed, when a turned point would leave the matrix.
    bool RotateAbout(const CArray<CPoint>& startPoints, CArray<CPoint>* pRotated, const CPoint& cursor,
                     const CPoint& context, const CPoint& centre);
    // A click on the layer at the matrix point: true when it was selected already (the view then
    // starts dragging it); otherwise it becomes the only selected profile of its view, which hears
    // it through WM_PROFILE_CHANGED, and false.
    bool SelectAt(int column, int row);
    // The length of the end segment at the first or the last vertex ("Module: %.3f %s ", in the
    // image's lateral unit with its prefix, "a.u." when X and Y do not convert) followed, for lines
    // of more than 2 vertices, by its angle with the next segment ("Angle: %i Degrees"), in status
    // pane 2. Nothing for another vertex.
    void ShowSegmentReadout(int iVertex) const;
    // The mirror of every point about the middle column (row), kept inside the matrix.
    void FlipHorizontally();
    void FlipVertically();
    int GetKind() const { return m_iKind; }
    void SetKind(int iKind) { m_iKind = iKind; }
    // The layer has points but its curve window is still to be made.
    bool IsCurveWindowPending() const { return m_bCurveWindowPending; }
    void SetCurveWindowPending(bool bPending) { m_bCurveWindowPending = bPending; }

    const CArray<CPoint>& GetPoints() const { return m_arrPoints; }
    void SetPoints(const CArray<CPoint>& points) { m_arrPoints.Copy(points); }
    const CArray<CPoint>& GetSignificantPoints() const { return m_arrSignificantPoints; }
    void ClearSignificantPoints() { m_arrSignificantPoints.RemoveAll(); }
    void AddSignificantPoints(const CArray<CPoint>& points) { m_arrSignificantPoints.Append(points); }

    bool IsUsingInfluenceRadius() const { return m_bUseInfluenceRadius; }
    void SetUsingInfluenceRadius(bool bUse) { m_bUseInfluenceRadius = bUse; }
    int GetInfluenceRadius() const { return m_iInfluenceRadius; }
    void SetInfluenceRadius(int iRadius)
    {
        m_iInfluenceRadius = std::clamp(iRadius, 0, MAX_INFLUENCE_RADIUS);
    }
    int GetInfluenceRadiusLookFor() const { return m_iLookFor; }
    // The mean has no significant points: choosing it hides them.
    void SetInfluenceRadiusLookFor(int iLookFor);

    // The group of linked profiles the layer belongs to; -1 for none.
    int GetGroupNumber() const { return m_iGroupNumber; }
    void SetGroupNumber(int iGroup) { m_iGroupNumber = iGroup; }
    // The view whose list holds the layer (not owned); null until it is linked.
    CCommonSTMViewInterface* GetView() const { return m_pView; }
    void SetView(CCommonSTMViewInterface* pView) { m_pView = pView; }
    // The window that shows the layer's profile (not owned); null while there is none.
    CWnd* GetProfileWindow() const { return m_pProfileWindow; }
    void SetProfileWindow(CWnd* pWindow) { m_pProfileWindow = pWindow; }
    // The active profile of its view. A change is told to the profile window, which shows it.
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool bSelected);
    // The two measuring markers, fractions of the profile's length.
    double GetMarker(int iMarker) const;
    void SetMarker(int iMarker, double lfFraction);
    // The profile window measures distances: the markers show as crosses on the line.
    bool IsMeasuring() const { return m_bMeasuring; }
    void SetMeasuring(bool bMeasuring) { m_bMeasuring = bMeasuring; }
    // Lengths along the line are in the image's lateral units when its X and Y units convert, else
    // in matrix points.
    bool HasRealLengths() const;
    double GetLength() const;
    // The length from the start of the line to a point of segment iSegment.
    double GetLengthTo(const CRealPoint& point, int iSegment) const;
    // Where the marker lies on the line, in matrix coordinates; its segment, the segment's length
    // and its offset along it go into the crosses. The first vertex for a line without length.
    CRealPoint PlaceMarker(int iMarker);
    const CProfileCross& GetCrosses() const { return m_crosses; }

private:
    // A matrix point in the units of the line's lengths.
    CRealPoint ToLengthUnits(const CRealPoint& point) const;
    // The pens' sizes in device pixels, from the settings and the image's drawn size.
    struct PenSizes_t
    {
        int iLine;
        int iCross;
        int iCrossHalf;
    };
    PenSizes_t GetPenSizes() const;
    // A matrix point where the last drawing put it on the device.
    CPoint ToDevice(const CPoint& point) const;

    CArray<CPoint> m_arrPoints;
    CArray<CPoint> m_arrSignificantPoints;
    bool m_bUseInfluenceRadius = false;
    int m_iInfluenceRadius = 0;
    int m_iLookFor = LOOK_FOR_MAXIMUM;
    int m_iGroupNumber = -1;
    CCommonSTMViewInterface* m_pView = nullptr;
    CWnd* m_pProfileWindow = nullptr;
    bool m_bSelected = false;
    int m_iKind = KIND_LINE;
    bool m_bCurveWindowPending = false;
    double m_lfMarkers[2] = {0.0, 0.0};
    bool m_bMeasuring = false;
    CProfileCross m_crosses;
    int m_iHeaderIndex = -1;
    WINDOWPLACEMENT m_placement{};
    bool m_bHasPlacement = false;
    COLORREF m_crActive = BUILT_IN_ACTIVE_COLOR;
    COLORREF m_crDefault = BUILT_IN_DEFAULT_COLOR;
    bool m_bShowSignificantPoints = false;
    CPoint m_ptDrawOrigin{0, 0};
    bool m_bDrawn = false;
    CRect m_rectDrawn{0, 0, 0, 0};
};
