#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "data/CurveProfile.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ProfileCurveWindow.h"
#include "foundation/ColorArithmetic.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WinApp.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
// The window's link and the layer's link to the window point at each other again.
void LinkProfileWindow(CGraphicLayerProfiles* pLayer)
{
    if (auto* pWindow = dynamic_cast<CProfileCurveWindow*>(pLayer->GetProfileWindow()))
        pWindow->SetProfileLayer(pLayer);
}
} // namespace

CGraphicLayerProfiles* CSTMView::FindProfileOfWindow(HWND hWnd) const
{
    if (!hWnd)
        return nullptr;
    for (CGraphicLayer* pLayer : m_arrLayers)
        if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
            if (pProfiles->GetProfileWindow() && pProfiles->GetProfileWindow()->GetSafeHwnd() == hWnd)
                return pProfiles;
    return nullptr;
}

int CSTMView::EditLayers(const LayersDialog_t& runDialog)
{
    if (!runDialog)
        return IDCANCEL;
    std::vector<std::unique_ptr<CGraphicLayer>> kept;
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(pLayer));
        if (!pCopy)
        {
            // Without a copy a cancel could not bring the layer back.
            LogMessage("[CSTMView::EditLayers] The layer \"%s\" cannot be copied; the layers are not edited",
                       pLayer ? pLayer->GetName().GetString() : "");
            return IDCANCEL;
        }
        if (auto* pContours = dynamic_cast<CGraphicLayerContours*>(pLayer))
            pContours->SetImage(GetImage());
        kept.push_back(std::move(pCopy));
    }
    // A cancel brings the profile that was current back as the current one, so that the
    // profile commands act on it as before.
    const auto current =
        std::find(m_arrLayers.begin(), m_arrLayers.end(), static_cast<CGraphicLayer*>(m_pCurrentProfile));
    const CGraphicLayer* pKeptCurrent = m_pCurrentProfile && current != m_arrLayers.end()
                                            ? kept[current - m_arrLayers.begin()].get()
                                            : nullptr;
    const int result = runDialog(m_arrLayers, this);
    if (result != IDOK)
    {
        DeleteAllLayers();
        m_pCurrentProfile = nullptr;
        for (const std::unique_ptr<CGraphicLayer>& pKept : kept)
        {
            CGraphicLayer* pRestored = CGraphicLayer::CreateCopy(pKept.get());
            if (!AddLayer(pRestored))
                continue;
            if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pRestored))
            {
                LinkProfileWindow(pProfiles);
                if (pKept.get() == pKeptCurrent)
                    m_pCurrentProfile = pProfiles;
            }
        }
    }
    return result;
}

void CSTMView::CloseProfileWindows()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer);
        CWnd* pWindow = pProfiles ? pProfiles->GetProfileWindow() : nullptr;
        if (!pWindow)
            continue;
        if (auto* pCurveView = dynamic_cast<CCurveView*>(pWindow))
        {
            pCurveView->UnlinkAll();
            if (pCurveView->GetSafeHwnd())
                pCurveView->SendMessage(WM_CURVE_UNLINK_PROFILE, 0, 0);
            pCurveView->SetProfileLayer(nullptr);
        }
        pProfiles->SetProfileWindow(nullptr);
    }
}

void CSTMView::UnselectProfiles()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer);
        if (!pProfiles)
            continue;
        // The profiles linked to it in other images go unselected with it.
        if (auto* pWindow = dynamic_cast<CCurveView*>(pProfiles->GetProfileWindow());
            pWindow && pWindow->IsLinked())
            for (int i = 0; i < pWindow->GetLinkedViewCount(); ++i)
            {
                CCurveView* pLinked = pWindow->GetLinkedView(i);
                CGraphicLayerProfiles* pOther = pLinked ? pLinked->GetProfileLayer() : nullptr;
                auto* pView = pOther ? dynamic_cast<CSTMView*>(pOther->GetView()) : nullptr;
                if (!pView || pView == this || !pView->GetSafeHwnd())
                    continue;
                pOther->SetSelected(false);
                pView->Invalidate();
            }
        pProfiles->SetSelected(false);
    }
    Invalidate();
}

void CSTMView::RedrawProfilesIn3D()
{
    CImageSTM* pImage = GetImage();
    if (pImage && GetViewType() != 0 && pImage->Get3DParam().m_bDrawProfiles)
        pImage->SetRedraw(TRUE);
}

LRESULT CSTMView::OnProfileChanged(WPARAM wParam, LPARAM lParam)
{
    const auto* pSource = reinterpret_cast<const CGraphicLayerProfiles*>(lParam);
    CGraphicLayerProfiles* pLayer = FindProfileOfWindow(reinterpret_cast<HWND>(wParam));
    if (pLayer && pSource && pSource != pLayer)
        pLayer->CopyState(*pSource);
    RedrawProfilesIn3D();
    Invalidate();
    return 0;
}

LRESULT CSTMView::OnProfileCurveClosed(WPARAM wParam, LPARAM)
{
    if (CGraphicLayerProfiles* pLayer = FindProfileOfWindow(reinterpret_cast<HWND>(wParam)))
    {
        if (pLayer == m_pCurrentProfile)
            m_pCurrentProfile = nullptr;
        if (auto* pWindow = dynamic_cast<CProfileCurveWindow*>(pLayer->GetProfileWindow());
            pWindow && pWindow->GetProfileLayer() == pLayer)
            pWindow->SetProfileLayer(nullptr);
        RemoveLayer(pLayer);
        delete pLayer;
    }
    RedrawProfilesIn3D();
    Invalidate();
    return 0;
}

namespace
{
constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
constexpr const char* KEY_LAST_POINT_WITH_RIGHT_BUTTON = "Last point with right button";
constexpr const char* KEY_AUTOTILE_MULTIPLE_PROFILE = "Autotile for multiple profile";
constexpr const char* KEY_INFLUENCE_RADIUS_IN_MATRIX_UNITS = "Profile Influence Radius In Matrix Units";
constexpr const char* KEY_INFLUENCE_RADIUS_LOOK_FOR = "Influence Radius Look For";
// The open images of the same size, the view's image first and the others by acquisition time.
constexpr int SORT_BY_DATE_BUT_FIRST = 2;
// The offset of a profile pasted into the view it was copied from.
constexpr int PASTE_OFFSET_COLUMNS = 20;
constexpr int PASTE_OFFSET_ROWS = -20;

// The identifier shared by the profiles of one multiple profile.
int g_iNextProfileLink = 0;

CCurveView* CurveWindowOf(const CGraphicLayerProfiles* pLayer)
{
    return pLayer ? dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()) : nullptr;
}

constexpr const char* MESSAGE_ROTATE_TOO_FEW_POINTS = "You cannot rotate a profile with less than 2 points.";

bool ReadBool(const char* pszKey)
{
    CIniFile* pIni = GetIniFile();
    return pIni && pIni->GetBool(SECTION_REPRESENTATION, pszKey);
}
} // namespace

void CSTMView::ForEachLinkedProfile(CGraphicLayerProfiles* pLayer,
                                    const std::function<void(CSTMView*, CGraphicLayerProfiles*)>& action)
{
    CCurveView* pWindow = CurveWindowOf(pLayer);
    if (!pWindow || !pWindow->IsLinked() || !pWindow->IsPropagating())
        return;
    pWindow->RunRepeated(
        [&](CCurveView* pLinked)
        {
            if (pLinked == pWindow)
                return;
            CGraphicLayerProfiles* pOther = pLinked->GetProfileLayer();
            auto* pView = pOther ? dynamic_cast<CSTMView*>(pOther->GetView()) : nullptr;
            if (pView && pView != this && pView->GetSafeHwnd())
                action(pView, pOther);
        });
}

CWnd* CSTMView::UpdateProfileCurve(CGraphicLayerProfiles* pLayer, bool bPropagate, bool bNewWindow,
                                   bool bCurveToolBars)
{
    CImageSTM* pImage = GetImage();
    if (!pLayer || !pImage)
        return nullptr;
    CCurveView* pWindow = CurveWindowOf(pLayer);
    if (pLayer->GetKind() == CGraphicLayerProfiles::KIND_LINE && bPropagate)
        ForEachLinkedProfile(pLayer,
                             [&](CSTMView* pView, CGraphicLayerProfiles* pOther)
                             {
                                 pOther->SetPoints(pLayer->GetPoints());
                                 pView->UpdateProfileCurve(pOther, true, bNewWindow, true);
                             });
    else if (pWindow && pWindow->IsLinked() && !pWindow->IsPropagating())
        RedrawProfilesIn3D();
    auto* pCurveDoc = !bNewWindow && pWindow ? dynamic_cast<CSTMDoc*>(pWindow->GetDocument()) : nullptr;
    // The new curve keeps the look of the one it replaces.
    const auto* pOld = pCurveDoc ? dynamic_cast<const CCurve*>(pCurveDoc->m_pGraph) : nullptr;
    CCurveProfile* pCurve =
        pImage->BuildProfile(pLayer, pLayer->GetKind() == CGraphicLayerProfiles::KIND_AVERAGE, pOld);
    if (!pCurve)
        return nullptr;
    // The curve is named after its image, so that its window's title and the question when it
    // closes say what it is, and it carries the points it was taken along.
    const CArray<CPoint>& layerPoints = pLayer->GetPoints();
    CArray<POINT> points;
    points.SetSize(layerPoints.GetSize());
    for (INT_PTR k = 0; k < layerPoints.GetSize(); ++k)
        points[k] = layerPoints[k];
    pCurve->SetProfileInformation(pImage, pLayer->GetKind() == CGraphicLayerProfiles::KIND_AVERAGE,
                                  pImage->GetTitle(), points);
    if (m_iToolKind != TOOL_PROFILE)
        InvalidateProfile(pLayer);
    if (!bNewWindow)
    {
        if (!pCurveDoc)
        {
            delete pCurve;
            return nullptr;
        }
        pWindow->RememberDisplayState();
        delete pCurveDoc->m_pGraph;
        pCurveDoc->m_pGraph = pCurve;
        pCurveDoc->SetModifiedFlag(TRUE);
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
        pWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        UpdateWindow();
        return nullptr;
    }
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    auto* pNewWindow =
        dynamic_cast<CCurveView*>(pOpener ? pOpener->OpenGraphInNewDocument(pCurve, true) : nullptr);
    if (!pNewWindow)
    {
        if (!pOpener || !FindViewOfGraph(pCurve))
            delete pCurve;
        ShowMessageBox(MESSAGE_NO_CURVE, MB_OK | MB_ICONHAND);
        return nullptr;
    }
    if (bCurveToolBars)
        pNewWindow->SetFrameToolBars();
    pNewWindow->SetProfileLinked(true);
    // A wavelet line's profile only lives until its analysis: its window is not shown.
    if (CFrameWnd* pFrame = pNewWindow->GetParentFrame())
    {
        if (m_bWaveletLine)
            pFrame->ShowWindow(SW_HIDE);
        else
            pFrame->ActivateFrame();
    }
    if (pLayer->GetKind() != CGraphicLayerProfiles::KIND_AVERAGE)
        if (CFrameWnd* pFrame = GetParentFrame())
        {
            pFrame->ActivateFrame();
            UpdateWindow();
        }
    pLayer->SetProfileWindow(pNewWindow);
    pNewWindow->SetProfileLayer(pLayer);
    // A profile read with its image puts its window back where it was saved.
    WINDOWPLACEMENT placement{};
    if (CFrameWnd* pFrame = pNewWindow->GetParentFrame(); pFrame && pLayer->GetPlacement(&placement))
        pFrame->SetWindowPlacement(&placement);
    return pNewWindow;
}

void CSTMView::InvalidateProfile(const CGraphicLayerProfiles* pLayer)
{
    // Inverted figures outside the painted part would no longer match what the view knows of them.
    const bool bWhole = GetViewType() != 0 || GetToolState() != TOOL_STATE_IDLE ||
                        m_eShownFigure != ToolFigure_e::NONE || m_bRotationFigureShown;
    const CRect drawn = pLayer->GetDrawnRect();
    const CRect now = pLayer->GetDeviceBounds();
    if (bWhole || drawn.IsRectEmpty() || now.IsRectEmpty())
    {
        Invalidate();
        return;
    }
    const CRect both(std::min(drawn.left, now.left), std::min(drawn.top, now.top),
                     std::max(drawn.right, now.right), std::max(drawn.bottom, now.bottom));
    InvalidateRect(&both);
}

void CSTMView::CloseWaveletProfile(CGraphicLayerProfiles* pLayer)
{
    // A line too short was abandoned when it ended: then it is no longer listed.
    if (!pLayer || std::find(m_arrLayers.begin(), m_arrLayers.end(), pLayer) == m_arrLayers.end())
        return;
    CCurveView* pWindow = CurveWindowOf(pLayer);
    CDocument* pDocument = pWindow ? pWindow->GetDocument() : nullptr;
    if (!pDocument)
        return;
    // Its window tells the view as it goes, which takes the profile away.
    pWindow->SetProfileLinked(true);
    pDocument->OnCloseDocument();
}

void CSTMView::RestoreProfile(CGraphicLayerProfiles* pLayer)
{
    if (pLayer && pLayer->IsCurveWindowPending())
        AttachProfile(pLayer, nullptr, false);
}

bool CSTMView::BeginProfile(int column, int row)
{
    if (m_bMultipleProfile)
    {
        m_arrLinePoints.RemoveAll();
        m_arrLinePoints.Add(CPoint(column, row));
        m_arrLinePoints.Add(CPoint(column, row));
        return BeginMultipleProfile();
    }
    m_arrLinePoints.RemoveAll();
    DrawToolFigure();
    RedrawNow();
    m_arrLinePoints.Add(CPoint(column, row));
    m_arrLinePoints.Add(CPoint(column, row));
    auto* pLayer = new (std::nothrow) CGraphicLayerProfiles;
    if (pLayer && AttachProfile(pLayer, nullptr, true))
    {
        m_pCurrentProfile = pLayer;
        return true;
    }
    // Without a curve window there is no profile to draw: the tool ends.
    if (pLayer)
        pLayer->SetProfileWindow(nullptr);
    delete pLayer;
    m_iToolKind = TOOL_NONE;
    EndTool(TOOL_STATE_LINE_ENDED);
    return false;
}

bool CSTMView::BeginMultipleProfile()
{
    std::vector<CCurveView*> windows;
    std::vector<CGraphicLayerProfiles*> layers;
    bool bFailed = false;
    for (CSTMView* pView : m_arrProfileViews)
    {
        // An image closed since it was chosen gets no profile: the multiple profile fails.
        if (!IsOpenImageView(pView))
        {
            bFailed = true;
            break;
        }
        // One that has taken up another tool since has left the multiple profile.
        if (pView != this && (pView->m_iToolKind != TOOL_PROFILE || pView->GetToolState() != TOOL_STATE_IDLE))
            continue;
        auto* pLayer = new (std::nothrow) CGraphicLayerProfiles;
        auto* pWindow = pLayer ? dynamic_cast<CCurveView*>(
                                     pView->AttachProfile(pLayer, this, pView == m_arrProfileViews.back()))
                               : nullptr;
        if (!pWindow)
        {
            if (pLayer)
                pLayer->SetProfileWindow(nullptr);
            delete pLayer;
            bFailed = true;
            break;
        }
        pWindow->SetLinked(true);
        windows.push_back(pWindow);
        layers.push_back(pLayer);
        pView->SetCurrentProfile(pLayer);
    }
    if (bFailed)
    {
        for (CGraphicLayerProfiles* pLayer : layers)
            if (auto* pOwner = dynamic_cast<CSTMView*>(pLayer->GetView()))
                pOwner->SetCurrentProfile(nullptr);
        for (CGraphicLayerProfiles* pLayer : layers)
            AbandonProfile(pLayer);
        ForgetMultipleProfile();
        m_iToolKind = TOOL_NONE;
        EndTool(TOOL_STATE_LINE_ENDED);
        ShowMessageBoxCaption(MESSAGE_NO_PROFILES, MB_OK | MB_ICONHAND, "Error");
        return false;
    }
    for (CCurveView* pWindow : windows)
        for (CCurveView* pOther : windows)
            pWindow->AddLinkedView(pOther);
    m_bMultipleProfile = false;
    m_arrProfileViews.clear();
    if (ReadBool(KEY_AUTOTILE_MULTIPLE_PROFILE))
        if (auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); pMain && pMain->m_hWndMDIClient)
            ::SendMessage(pMain->m_hWndMDIClient, WM_MDITILE, 0, 0);
    return true;
}

void CSTMView::ForgetMultipleProfile()
{
    // The other chosen images were put in the profile tool to wait for this view's line; those
    // still waiting leave it, so that their profiles can be taken by the mouse again.
    for (CSTMView* pView : m_arrProfileViews)
        if (pView != this && IsOpenImageView(pView) && pView->m_iToolKind == TOOL_PROFILE &&
            pView->GetToolState() == TOOL_STATE_IDLE)
            pView->m_iToolKind = TOOL_NONE;
    m_bMultipleProfile = false;
    m_arrProfileViews.clear();
}

void CSTMView::OnProcessMultipleProfile()
{
    CImageSTM* pImage = GetImage();
    CDocument* pDocument = GetDocument();
    if (!pImage || !pDocument)
        return;
    EndRunningTool();
    std::unique_ptr<CArray<CGraph*>> pSimilar(GetSimilarOpenImages(pImage, SORT_BY_DATE_BUT_FIRST, true));
    if (!pSimilar)
        return;
    CImageSTMSelectDialog dialog(*pSimilar, this, TRUE, TRUE);
    if (dialog.CheckEnoughImages("") < 2 || dialog.DoModal() != IDOK)
        return;
    for (CView* pView : dialog.GetViewsOfSelectedImages(pDocument->GetDocTemplate()))
        if (auto* pImageView = dynamic_cast<CSTMView*>(pView); pImageView && pImageView != this)
            m_arrProfileViews.push_back(pImageView);
    m_arrProfileViews.push_back(this);
    m_bMultipleProfile = true;
    for (CSTMView* pView : m_arrProfileViews)
    {
        pView->m_iToolKind = TOOL_PROFILE;
        pView->SwitchToTopView();
    }
    UpdateWindow();
    SwitchToTopView();
    StartTool(TOOL_STATE_LINE_WAIT);
}

void CSTMView::AbandonProfile(CGraphicLayerProfiles* pLayer)
{
    if (CCurveView* pWindow = CurveWindowOf(pLayer))
    {
        pWindow->UnlinkAll();
        pWindow->SetProfileLayer(nullptr);
        if (CDocument* pDoc = pWindow->GetDocument())
            pDoc->SetModifiedFlag(FALSE);
        if (pWindow->GetSafeHwnd())
            pWindow->SendMessage(WM_CURVE_UNLINK_PROFILE, 0, 0);
    }
    if (pLayer == m_pCurrentProfile)
        m_pCurrentProfile = nullptr;
    delete pLayer;
}

void CSTMView::EndProfileLine(CGraphicLayerProfiles* pLayer)
{
    if (!pLayer)
        return;
    const bool bLastPoint = ReadBool(KEY_LAST_POINT_WITH_RIGHT_BUTTON);
    if (CCurveView* pWindow = CurveWindowOf(pLayer);
        pWindow && pWindow->IsLinked() && pWindow->IsPropagating())
    {
        const int link = ++g_iNextProfileLink;
        pLayer->SetGroupNumber(link);
        ForEachLinkedProfile(pLayer,
                             [link](CSTMView* pView, CGraphicLayerProfiles* pOther)
                             {
                                 pOther->SetGroupNumber(link);
                                 pView->EndProfileLine(pOther);
                             });
    }
    m_iToolKind = TOOL_RIGHT_BUTTON;
    const int count = m_arrLinePoints.GetSize();
    if (count <= 2 && (count < 2 || m_arrLinePoints[0] == m_arrLinePoints[1] || !bLastPoint))
    {
        EndTool(TOOL_STATE_LINE_ENDED);
        AbandonProfile(pLayer);
        RedrawNow();
        m_iToolKind = TOOL_NONE;
        return;
    }
    EndTool(TOOL_STATE_LINE_ENDED);
    if (bLastPoint)
        RedrawNow();
    else
    {
        // The moving end goes unless the last click left it where it is.
        if (m_arrLinePoints[count - 1] != m_arrLinePoints[count - 2])
            m_arrLinePoints.RemoveAt(count - 1);
        pLayer->SetPoints(m_arrLinePoints);
        UpdateProfileCurve(pLayer, false, false, true);
    }
    UnselectProfiles();
    pLayer->SetSelected(true);
    if (CCurveView* pWindow = CurveWindowOf(pLayer))
        SendMessage(WM_PROFILE_CHANGED, reinterpret_cast<WPARAM>(pWindow->GetSafeHwnd()),
                    reinterpret_cast<LPARAM>(pLayer));
    AddLayer(pLayer);
    m_pCurrentProfile = nullptr;
    m_iToolKind = TOOL_NONE;
}

void CSTMView::SetDragging(bool bOn, CGraphicLayerProfiles* pLayer)
{
    if (!bOn)
    {
        ForEachLinkedProfile(pLayer, [](CSTMView* pView, CGraphicLayerProfiles* pOther)
                             { pView->SetDragging(false, pOther); });
        m_pCurrentProfile = nullptr;
    }
    m_bDragging = bOn;
}

void CSTMView::SetProfileMarker(CGraphicLayerProfiles* pLayer, int which, POINT position)
{
    if (!pLayer)
        return;
    ForEachLinkedProfile(pLayer, [which, position](CSTMView* pView, CGraphicLayerProfiles* pOther)
                         { pView->SetProfileMarker(pOther, which, position); });
    int segment = -1;
    const CPoint nearest = pLayer->ProjectPoint(position, &segment);
    const double length = pLayer->GetLength();
    const double f = length > 0.0 ? pLayer->GetLengthTo(CRealPoint(nearest), segment) / length : 0.0;
    CRect client;
    GetClientRect(&client);
    // The markers keep one pixel of the window's larger side apart.
    const double step = 1.0 / std::max({client.Width(), client.Height(), 1});
    const bool bSecond = which == HIT_SECOND_MARKER;
    const double p = bSecond ? (f > 1.0 ? 1.0 : std::min(1.0, std::max(f, pLayer->GetMarker(0) + step)))
                             : std::max(0.0, std::min(f, pLayer->GetMarker(1) - step));
    pLayer->SetMarker(bSecond ? 1 : 0, p);
    if (CCurveView* pWindow = CurveWindowOf(pLayer))
        pWindow->DrawMarkers(m_bDragging ? (bSecond ? 2 : 1) : 0);
    Invalidate();
}

CGraphicLayerProfiles* CSTMView::FindNearestProfile(int column, int row)
{
    const CImageSTM* pImage = GetImage();
    if (!pImage)
        return nullptr;
    const int side = std::min(pImage->GetColumns(), pImage->GetRows());
    const double near = std::max(side / 20, 1);
    const double onVertex = std::max(side / 50, 1);
    const CPoint point(column, row);
    CGraphicLayerProfiles* pNearest = nullptr;
    double best = near;
    int bestHit = 0;
    for (CGraphicLayer* pBase : m_arrLayers)
    {
        auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pBase);
        if (!pLayer || !pLayer->GetProfileWindow())
            continue;
        const CArray<CPoint>& points = pLayer->GetPoints();
        double d = 1e10;
        int hit = 0;
        if (pLayer->IsMeasuring())
            for (const int iMarker : {0, 1})
                if (const double v = pLayer->PlaceMarker(iMarker).Distance(CRealPoint(point)); v < d)
                {
                    d = v;
                    hit = iMarker == 0 ? HIT_FIRST_MARKER : HIT_SECOND_MARKER;
                }
        if (d >= near || !pLayer->IsMeasuring())
        {
            d = 1e10;
            hit = 0;
        }
        for (int i = 0; i < points.GetSize() && hit >= 0; ++i)
            if (const double v = std::hypot(points[i].x - column, points[i].y - row); v < d)
            {
                d = v;
                hit = i;
            }
        if (d >= onVertex && hit >= 0)
            if (const double s = pLayer->GetDistanceTo(point); s < d)
            {
                d = s;
                hit = HIT_SEGMENT;
            }
        if (d < best)
        {
            best = d;
            pNearest = pLayer;
            bestHit = hit;
        }
    }
    m_pCurrentProfile = pNearest;
    if (pNearest)
        m_iHitIndex = bestHit;
    return pNearest;
}

CGraphicLayerProfiles* CSTMView::GetSelectedProfile() const
{
    CGraphicLayerProfiles* pSelected = nullptr;
    for (CGraphicLayer* pBase : m_arrLayers)
        if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pBase); pLayer && pLayer->IsSelected())
            pSelected = pLayer;
    return pSelected;
}

void CSTMView::DragProfile(const CPoint& point, bool bShift)
{
    CGraphicLayerProfiles* pLayer = m_pCurrentProfile;
    if (!pLayer || pLayer->GetKind() != CGraphicLayerProfiles::KIND_LINE)
        return;
    if (m_iHitIndex == HIT_FIRST_MARKER || m_iHitIndex == HIT_SECOND_MARKER)
    {
        SetProfileMarker(pLayer, m_iHitIndex, point);
        return;
    }
    const int dx = point.x - GetProfileCursor().x;
    const int dy = point.y - GetProfileCursor().y;
    if (m_iHitIndex == HIT_SEGMENT)
    {
        // A move that would take a point out of the image does not happen.
        if (pLayer->MoveBy(m_arrProfileStartPoints, dx, dy))
            UpdateProfileCurve(pLayer, true, false, true);
        return;
    }
    if (pLayer->MovePoint(m_arrProfileStartPoints, dx, dy, m_iHitIndex, bShift))
        UpdateProfileCurve(pLayer, true, false, true);
}

void CSTMView::RemoveProfile(CGraphicLayerProfiles* pLayer)
{
    CCurveView* pWindow = CurveWindowOf(pLayer);
    ReleaseToolClip();
    m_bDragging = false;
    if (!pWindow)
        return;
    pWindow->SetProfileLinked(true);
    if (CFrameWnd* pFrame = pWindow->GetParentFrame())
        pFrame->SendMessage(WM_CLOSE);
}

void CSTMView::OnKeyDown(UINT nChar, UINT, UINT)
{
    CGraphicLayerProfiles* pSelected = GetViewType() == 0 && IsViewActive() ? GetSelectedProfile() : nullptr;
    if (pSelected && pSelected->GetKind() == CGraphicLayerProfiles::KIND_LINE)
    {
        // Rows count from the bottom: Up moves the profile up on the screen.
        int dx = 0;
        int dy = 0;
        if (nChar == VK_LEFT)
            dx = -1;
        else if (nChar == VK_RIGHT)
            dx = 1;
        else if (nChar == VK_UP)
            dy = 1;
        else if (nChar == VK_DOWN)
            dy = -1;
        if ((dx != 0 || dy != 0) && pSelected->MoveBy(pSelected->GetPoints(), dx, dy))
        {
            UpdateProfileCurve(pSelected, true, false, true);
            Invalidate();
        }
    }
    if (nChar == VK_ESCAPE && m_bRotatingProfile)
    {
        EndProfileRotation(false);
        m_bDragging = false;
    }
    if (pSelected && nChar == VK_DELETE)
        RemoveProfile(pSelected);
    Default();
}

void CSTMView::OnContextMenu(CWnd*, CPoint point)
{
    if (m_bFirstDraw)
        return;
    if (m_rotateAngle.IsWaiting() || m_bSuppressContextMenu)
    {
        m_bSuppressContextMenu = false;
        return;
    }
    if (GetViewType() != 0 || !m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    ReleaseToolClip();
    if (m_iToolKind == TOOL_RIGHT_BUTTON)
    {
        m_iToolKind = TOOL_NONE;
        return;
    }
    if (m_iToolKind != TOOL_NONE)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    int column = 0;
    int row = 0;
    SnapToMatrix(client, &column, &row);
    m_ptContext = CPoint(column, row);
    const bool bRadiusOn = m_pCurrentProfile->IsUsingInfluenceRadius() &&
                           m_pCurrentProfile->GetKind() == CGraphicLayerProfiles::KIND_LINE;
    CMenu menu;
    if (!menu.LoadMenuIndirect(BuildProfileMenu(bRadiusOn)))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    m_bDragging = false;
}

void CSTMView::OnLButtonDblClk(UINT, CPoint point)
{
    CImageSTM* pImage = GetImage();
    if (!pImage || (m_iToolKind != TOOL_NONE && m_iToolKind != TOOL_RIGHT_BUTTON))
        return;
    if (!m_bDragging)
    {
        int column = 0;
        int row = 0;
        pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
        FindNearestProfile(column, row);
    }
    if (CCurveView* pWindow = m_pCurrentProfile ? CurveWindowOf(m_pCurrentProfile) : nullptr)
    {
        if (CFrameWnd* pFrame = pWindow->GetParentFrame())
            pFrame->ActivateFrame();
        pWindow->CenterCursorInPlot();
        return;
    }
    SendMessage(WM_COMMAND, ID_DISPLAY_INFO);
}

void CSTMView::OnProfileRotate()
{
    CGraphicLayerProfiles* pLayer = m_pCurrentProfile;
    CImageSTM* pImage = GetImage();
    if (!pLayer || !pImage || pLayer->GetKind() != CGraphicLayerProfiles::KIND_LINE)
        return;
    m_bRotatingProfile = true;
    m_bRotationPending = true;
    int x = 0;
    int y = 0;
    pImage->MatrixToBitmap(m_ptContext.x, m_ptContext.y, &x, &y, true);
    POINT screen = {x, y};
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    // The select step: a selected profile starts its drag there.
    if (!pLayer->SelectAt(m_ptContext.x, m_ptContext.y))
        pLayer->SelectAt(m_ptContext.x, m_ptContext.y);
}

void CSTMView::RotateProfileTo(const CPoint& point)
{
    CGraphicLayerProfiles* pLayer = m_pCurrentProfile;
    if (!pLayer)
        return;
    const CArray<CPoint>& start = m_arrProfileStartPoints;
    if (m_bRotationPending)
    {
        if (start.GetSize() < 2)
        {
            EndProfileRotation(false);
            ShowMessageBox(MESSAGE_ROTATE_TOO_FEW_POINTS, MB_ICONINFORMATION);
            return;
        }
        int left = start[0].x;
        int right = start[0].x;
        int bottom = start[0].y;
        int top = start[0].y;
        for (const CPoint& p : start)
        {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        m_ptRotationCentre = CPoint((left + right) / 2, (bottom + top) / 2);
        m_bRotationPending = false;
    }
    // A turn that takes a point out of the image does not happen: the figure shows where it would go.
    if (pLayer->RotateAbout(start, &m_arrRotatedPoints, point, m_ptContext, m_ptRotationCentre))
    {
        UpdateProfileCurve(pLayer, true, false, true);
        // The repaint that follows takes a figure away.
        m_bRotationFigureShown = false;
    }
    else
        DrawRotationFigure(point);
}

void CSTMView::DrawRotationFigure(const CPoint& cursor)
{
    const CImageSTM* pImage = GetImage();
    if (!pImage || !GetSafeHwnd())
        return;
    const auto toDevice = [pImage](const CPoint& point)
    {
        int x = 0;
        int y = 0;
        pImage->MatrixToBitmap(point.x, point.y, &x, &y, true);
        return CPoint(x, y);
    };
    CClientDC dc(this);
    CPen pen(PS_SOLID, 0, RGB(0, 70, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_XORPEN);
    const auto draw = [&dc](const CPoint(&figure)[3])
    {
        for (const CPoint& p : figure)
        {
            dc.MoveTo(p.x - 10, p.y);
            dc.LineTo(p.x + 11, p.y);
            dc.MoveTo(p.x, p.y - 10);
            dc.LineTo(p.x, p.y + 11);
        }
        dc.MoveTo(figure[0]);
        dc.LineTo(figure[1].x, figure[1].y);
        dc.LineTo(figure[2].x, figure[2].y);
    };
    // The figure drawn before goes first: drawn again it is gone.
    if (m_bRotationFigureShown)
        draw(m_ptRotationFigure);
    m_ptRotationFigure[0] = toDevice(cursor);
    m_ptRotationFigure[1] = toDevice(m_ptRotationCentre);
    m_ptRotationFigure[2] = toDevice(m_ptContext);
    draw(m_ptRotationFigure);
    m_bRotationFigureShown = true;
    dc.SetROP2(oldMode);
    dc.SelectObject(pOldPen);
}

void CSTMView::EndProfileRotation(bool bKeep)
{
    if (!m_bRotatingProfile)
        return;
    m_bRotatingProfile = false;
    m_bRotationPending = false;
    // The repaint below takes the figure away.
    m_bRotationFigureShown = false;
    if (CGraphicLayerProfiles* pLayer = m_pCurrentProfile)
    {
        if (bKeep)
            SetProfilePoints(pLayer->GetPoints());
        else
        {
            pLayer->SetPoints(m_arrProfileStartPoints);
            UpdateProfileCurve(pLayer, true, false, true);
        }
    }
    RedrawNow();
}

void CSTMView::OnProfileRemove()
{
    if (m_pCurrentProfile)
        RemoveProfile(m_pCurrentProfile);
}

void CSTMView::OnProfileFlipHorizontally()
{
    if (!m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    m_pCurrentProfile->FlipHorizontally();
    UpdateProfileCurve(m_pCurrentProfile, false, false, true);
    RedrawNow();
}

bool CSTMView::CanAddPointAt(const CGraphicLayerProfiles& layer, const CPoint& point)
{
    const CArray<CPoint>& points = layer.GetPoints();
    int i = -1;
    const CPoint projection = layer.ProjectPoint(point, &i);
    return i >= 0 && i + 1 < points.GetSize() && projection != points[i] && projection != points[i + 1];
}

void CSTMView::OnProfileAddPoint()
{
    if (!m_pCurrentProfile || m_pCurrentProfile->GetKind() != CGraphicLayerProfiles::KIND_LINE)
        return;
    if (!CanAddPointAt(*m_pCurrentProfile, m_ptContext))
        return;
    const CArray<CPoint>& points = m_pCurrentProfile->GetPoints();
    int i = -1;
    const CPoint projection = m_pCurrentProfile->ProjectPoint(m_ptContext, &i);
    CArray<CPoint> added;
    for (int k = 0; k <= i; ++k)
        added.Add(points[k]);
    added.Add(projection);
    for (int k = i + 1; k < points.GetSize(); ++k)
        added.Add(points[k]);
    m_pCurrentProfile->SetPoints(added);
    UpdateProfileCurve(m_pCurrentProfile, true, false, true);
    Invalidate(TRUE);
}

void CSTMView::OnProfileRemovePoint()
{
    if (!m_pCurrentProfile || m_iHitIndex < 0 || m_pCurrentProfile->GetPoints().GetSize() <= 2 ||
        m_iHitIndex >= m_pCurrentProfile->GetPoints().GetSize())
        return;
    CArray<CPoint> kept;
    kept.Copy(m_pCurrentProfile->GetPoints());
    kept.RemoveAt(m_iHitIndex);
    m_pCurrentProfile->SetPoints(kept);
    UpdateProfileCurve(m_pCurrentProfile, true, false, true);
    Invalidate(TRUE);
}

void CSTMView::OnProfileDisableInfluenceRadius()
{
    if (!m_pCurrentProfile)
        return;
    m_pCurrentProfile->SetUsingInfluenceRadius(false);
    UpdateProfileCurve(m_pCurrentProfile, false, false, true);
}

void CSTMView::OnProfileEnableInfluenceRadius()
{
    if (!m_pCurrentProfile || m_pCurrentProfile->GetKind() != CGraphicLayerProfiles::KIND_LINE)
        return;
    if (CIniFile* pIni = GetIniFile())
    {
        m_pCurrentProfile->SetInfluenceRadius(
            static_cast<int>(pIni->GetNumber(SECTION_REPRESENTATION, KEY_INFLUENCE_RADIUS_IN_MATRIX_UNITS)));
        m_pCurrentProfile->SetInfluenceRadiusLookFor(
            static_cast<int>(pIni->GetNumber(SECTION_REPRESENTATION, KEY_INFLUENCE_RADIUS_LOOK_FOR)));
    }
    m_pCurrentProfile->SetUsingInfluenceRadius(true);
    UpdateProfileCurve(m_pCurrentProfile, false, false, true);
}

void CSTMView::SetProfileLookFor(int iLookFor)
{
    if (!m_pCurrentProfile || m_pCurrentProfile->GetInfluenceRadiusLookFor() == iLookFor)
        return;
    m_pCurrentProfile->SetInfluenceRadiusLookFor(iLookFor);
    UpdateProfileCurve(m_pCurrentProfile, true, false, true);
}

void CSTMView::OnProfileLookForMaximum()
{
    SetProfileLookFor(CGraphicLayerProfiles::LOOK_FOR_MAXIMUM);
}

void CSTMView::OnProfileLookForMinimum()
{
    SetProfileLookFor(CGraphicLayerProfiles::LOOK_FOR_MINIMUM);
}

void CSTMView::OnProfileLookForAverage()
{
    SetProfileLookFor(CGraphicLayerProfiles::LOOK_FOR_MEAN);
}

void CSTMView::OnProfileShowSignificantPoints()
{
    if (!m_pCurrentProfile)
        return;
    m_pCurrentProfile->SetShowSignificantPoints(!m_pCurrentProfile->IsShowingSignificantPoints());
    Invalidate(TRUE);
}

void CSTMView::OnProfileCopyXYZ()
{
    CCurveView* pWindow = CurveWindowOf(m_pCurrentProfile);
    if (!pWindow)
        return;
    if (CopyTextToClipboard(m_pCurrentProfile->GetXYZText(pWindow->GetCurve())) != 0)
        ShowMessage(MESSAGE_NO_CLIPBOARD);
}

void CSTMView::OnProfileMeasureDistance()
{
    if (CCurveView* pWindow = CurveWindowOf(m_pCurrentProfile))
        pWindow->OnMeasureDistance();
}

void CSTMView::OnProfileChangeActiveColor()
{
    if (!m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    m_pCurrentProfile->SetActiveColor(PickColor(this, m_pCurrentProfile->GetActiveColor()));
    Invalidate(TRUE);
}

void CSTMView::OnProfileChangeDefaultColor()
{
    if (!m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    m_pCurrentProfile->SetDefaultColor(PickColor(this, m_pCurrentProfile->GetDefaultColor()));
    Invalidate(TRUE);
}

void CSTMView::OnProfileFlipVertically()
{
    if (!m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    m_pCurrentProfile->FlipVertically();
    UpdateProfileCurve(m_pCurrentProfile, false, false, true);
    RedrawNow();
}

void CSTMView::OnProfileCopy()
{
    if (!m_pCurrentProfile || !m_pCurrentProfile->IsSelected())
        return;
    const CString text =
        m_pCurrentProfile->GetProfileText(reinterpret_cast<unsigned long long>(GetSafeHwnd()));
    if (CopyTextToClipboard(text) != 0)
        ShowMessageBox(MESSAGE_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

bool CSTMView::CanPasteProfile()
{
    CString text;
    CGraphicLayerProfiles::ProfileText_t profile;
    return PasteTextFromClipboard(text) == 0 && CGraphicLayerProfiles::ParseProfileText(text, &profile);
}

void CSTMView::OnProfilePaste()
{
    CImageSTM* pImage = GetImage();
    CString text;
    CGraphicLayerProfiles::ProfileText_t profile;
    if (!pImage || PasteTextFromClipboard(text) != 0 ||
        !CGraphicLayerProfiles::ParseProfileText(text, &profile))
        return;
    auto* pLayer = new (std::nothrow) CGraphicLayerProfiles;
    if (!pLayer)
        return;
    pLayer->SetView(this);
    pLayer->SetImage(pImage);
    const unsigned long long hSelf = reinterpret_cast<unsigned long long>(GetSafeHwnd());
    const bool bHere = profile.hParentWindow == 0 || profile.hParentWindow == hSelf;
    if (!pLayer->SetFromText(profile, bHere ? PASTE_OFFSET_COLUMNS : 0, bHere ? PASTE_OFFSET_ROWS : 0) ||
        !AddLayer(pLayer))
    {
        delete pLayer;
        return;
    }
    // Its window comes as a drawn profile's does.
    pLayer->SetCurveWindowPending(true);
    AttachProfile(pLayer, nullptr, false);
    RedrawNow();
}
