#pragma once

#include "data/GraphicLayer.h"
#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"

class CWnd;

// The polyline of an image view along which profiles are taken, in pixels of the drawn image
// (x the display column from the left, y the row), with its influence settings and the pixels the
// last profile used. It knows the view that owns it and the window that shows its profile; that
// window holds a link back to the layer. Its drawing and its own entry in the header come with the
// image overlays; read back from a header it takes its place in the view's list with no points yet.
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

    explicit CGraphicLayerProfiles(CString name = LAYER_NAME_PROFILES) : CGraphicLayer(name) {}
    // Everything CopyFrom takes, and the group; the selection is taken without telling the window.
    explicit CGraphicLayerProfiles(const CGraphicLayerProfiles* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerProfiles"; }

    void Draw(CDC*, SIZE, int, int, int) override {}
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

    // The state of another profiles layer: view, window, active state, selection, points, markers,
    // name, image and influence settings with the significant points; the group stays.
    void CopyFrom(const CGraphicLayerProfiles& source);

    // The text of the profile: its points at their real positions in the image's lateral units,
    // with the parent window given; empty without an image.
    CString GetProfileText(unsigned long long hParentWindow) const;
    // The parsed profile's points taken to this layer's image, moved by (dx, dy) matrix points and
    // kept inside it, with the influence settings; false without an image or below two points.
    bool SetFromText(const ProfileText_t& profile, int dx, int dy);
    // The point kept inside the image's matrix.
    void ClampPoint(CPoint& point) const;
    bool IsInsideMatrix(const CPoint& point) const;
    // Every start point moved by (dx, dy), only when all stay inside the matrix; false otherwise.
    bool MoveBy(const CArray<CPoint>& startPoints, int dx, int dy);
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
    void SetInfluenceRadius(int iRadius) { m_iInfluenceRadius = iRadius; }
    int GetInfluenceRadiusLookFor() const { return m_iLookFor; }
    void SetInfluenceRadiusLookFor(int iLookFor) { m_iLookFor = iLookFor; }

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

private:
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
};
