#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"

class CGraphicLayerProfiles;
class CImageSTM;
class CWnd;

// The base of the views that show an image: the points of a line or polygon drawn with the
// mouse, and the profile interaction, which the views that show profiles fill in.
class CImageView : public CZoltView
{
    DECLARE_DYNCREATE(CImageView)

public:
    CImageView();
    ~CImageView() override;

    virtual void TrackLinePoint(CGraphicLayerProfiles* /*pLayer*/, int /*x*/, int /*y*/) {}
    virtual void EndProfileLine(CGraphicLayerProfiles* /*pLayer*/) {}
    virtual void AddLinePoint(CGraphicLayerProfiles* /*pLayer*/, int /*x*/, int /*y*/) {}
    virtual void SetProfileMarker(CGraphicLayerProfiles* /*pLayer*/, int /*which*/, POINT /*position*/) {}
    // The profile's curve window; none here.
    virtual CWnd* UpdateProfileCurve(CGraphicLayerProfiles* /*pLayer*/, bool /*bPropagate*/,
                                     bool /*bNewWindow*/, bool /*bCurveToolBars*/)
    {
        return nullptr;
    }
    virtual void SetDragging(bool /*bOn*/, CGraphicLayerProfiles* /*pLayer*/) {}
    // Binds the profiles layer to this view, on its image, selected as asked, and gives it its
    // curve window (UpdateProfileCurve with a new window): the layer takes the line points, those of
    // the source view when one is given, or, waiting for its window, gives the view its own. A new
    // line profile takes the influence settings of "Representation Settings". The curve window, or
    // null.
    virtual CWnd* AttachProfile(CGraphicLayerProfiles* pLayer, CImageView* pSourceView, bool bSelected);
    // The image the profiles are taken on; none here.
    virtual CImageSTM* GetProfileImage() const { return nullptr; }
    virtual void SetProfileCursor(int /*column*/, int /*row*/) {}
    virtual void SetProfilePoints(const CArray<CPoint>& /*points*/) {}
    // 0 top view, 1 3D.
    virtual int GetViewType() const { return 0; }

    void SetLinePoints(const CArray<CPoint>& points);
    const CArray<CPoint>& GetLinePoints() const { return m_arrLinePoints; }
    BOOL IsViewActive() const { return m_bActive; }

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // What the mouse is over on the current profile: a vertex >= 0, -1 a segment, -2 the second
    // marker, -3 the first.
    int m_iHitIndex = 0;

protected:
    // Without scrolling, the frame resized so that the view's client is iSide pixels square; a
    // hidden frame stays hidden.
    void FitFrameToSquareView(int iSide);

    BOOL m_bActive = FALSE;
    // Matrix coordinates (column, row).
    CArray<CPoint> m_arrLinePoints;
    CArray<CPoint> m_arrProfileStartPoints;
    CArray<CPoint> m_arrRotatedPoints;
};
