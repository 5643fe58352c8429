#include "view/STMView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/Graph.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/STMDoc.h"

IMPLEMENT_DYNCREATE(CSTMView)

BEGIN_MESSAGE_MAP(CSTMView, CImageView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_APPLY_PALETTE, &CSTMView::OnApplyPalette)
ON_MESSAGE(WM_LINK_VIEW, &CSTMView::OnLinkView)
ON_MESSAGE(WM_UNLINK_VIEW, &CSTMView::OnUnlinkView)
ON_MESSAGE(WM_APPLY_Z_SCALE, &CSTMView::OnApplyZScale)
ON_MESSAGE(WM_DESTROYCLIPBOARD, &CSTMView::OnDestroyClipboard)
ON_MESSAGE(WM_PROFILE_CHANGED, &CSTMView::OnProfileChanged)
ON_MESSAGE(WM_PROFILE_CURVE_CLOSED, &CSTMView::OnProfileCurveClosed)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace
{
constexpr const char* SECTION_MISCELLANEOUS = "Miscellaneous";
constexpr const char* KEY_VIEW_TYPE = "View type";
} // namespace

CSTMView::CSTMView()
{
    // The base image and the scale bar at their places before any header is read into the list.
    CreateDefaultLayers();
    CountDataWindow(true);
}

CSTMView::~CSTMView()
{
    DeleteAllLayers();
    CountDataWindow(false);
    // A window may leave the list while it hears the news.
    const CArray<CWnd*> linked = m_arrLinkedWindows;
    m_arrLinkedWindows.RemoveAll();
    for (CWnd* pWnd : linked)
        if (pWnd && pWnd->GetSafeHwnd())
            pWnd->SendMessage(WM_LINKED_VIEW_CLOSING, 0, reinterpret_cast<LPARAM>(this));
}

CSTMDoc* CSTMView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CGraph* CSTMView::GetGraph() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    return pDoc ? pDoc->GetGraph() : nullptr;
}

CImageSTM* CSTMView::GetImage() const
{
    CGraph* pGraph = GetGraph();
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

void CSTMView::SetViewType(int iViewType, bool bWriteToHeader)
{
    m_iViewType = iViewType;
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    pImage->SetViewType(iViewType);
    if (bWriteToHeader && pImage->GetHeader())
        pImage->GetHeader()->SetString(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE, iViewType ? "3d" : "2d");
}

int CSTMView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CImageView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CSTMView::OnDestroy()
{
    // A tool still running keeps the cursor inside this image: the confinement goes with it.
    if (m_bToolClipsCursor)
        ReleaseToolClip();
    // A line still being drawn, here or from another image of a multiple profile, is not among
    // the layers yet: its window goes with it, or it would be left holding the gone profile.
    if (m_iToolKind == TOOL_PROFILE && GetToolState() == TOOL_STATE_LINE_DRAWN && m_pCurrentProfile &&
        std::find(m_arrLayers.begin(), m_arrLayers.end(), static_cast<CGraphicLayer*>(m_pCurrentProfile)) ==
            m_arrLayers.end())
        AbandonProfile(m_pCurrentProfile);
    CloseProfileWindows();
    ForgetMultipleProfile();
    if (CImageSTM* pImage = GetImage(); pImage && pImage->m_hDrawDib)
    {
        DrawDibClose(static_cast<HDRAWDIB>(pImage->m_hDrawDib));
        pImage->m_hDrawDib = nullptr;
    }
    CImageView::OnDestroy();
}

void CSTMView::OnInitialUpdate()
{
    CImageView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    MakeWindowSquare();
}

void CSTMView::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawView(pDC, rcClient);
}

void CSTMView::DrawView(CDC* pDC, const RECT& rect)
{
    DrawLayers(GetImage(), pDC, rect, 0, 0, m_bFirstDraw, GetViewType() != 0, this, this, m_bPrintPreview,
               m_bPrinting);
}

void CSTMView::DrawToolOverlays(CDC* pDC)
{
    CBrush green(MARKED_REGION_COLOR);
    for (int i = 0; i < m_iMarkedRegions; ++i)
    {
        const CRect region(m_arrRegionLeft[i], m_arrRegionTop[i], m_arrRegionRight[i], m_arrRegionBottom[i]);
        pDC->FrameRect(&region, &green);
    }
    // The polygon's fixed sides; its moving one is the rubber band.
    if (const CImageSTM* pImage = GetImage(); m_iToolKind == TOOL_POLYGON && m_arrLinePoints.GetSize() > 2)
    {
        CPen pen(PS_SOLID, 1, MARKED_REGION_COLOR);
        CPen* pOldPen = pDC->SelectObject(&pen);
        for (int i = 0; i + 1 < m_arrLinePoints.GetSize(); ++i)
        {
            int x = 0;
            int y = 0;
            pImage->MatrixToBitmap(m_arrLinePoints[i].x, m_arrLinePoints[i].y, &x, &y, true);
            if (i == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
        pDC->SelectObject(pOldPen);
    }
    m_bRubberBandShown = false;
    // The repaint took any tool figure away with the old picture.
    m_eShownFigure = ToolFigure_e::NONE;
}

bool CSTMView::AddMarkedRegion(const RECT& region)
{
    if (m_iMarkedRegions >= MAX_MARKED_REGIONS)
        return false;
    m_arrRegionTop[m_iMarkedRegions] = region.top;
    m_arrRegionBottom[m_iMarkedRegions] = region.bottom;
    m_arrRegionLeft[m_iMarkedRegions] = region.left;
    m_arrRegionRight[m_iMarkedRegions] = region.right;
    ++m_iMarkedRegions;
    return true;
}

void CSTMView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
    {
        CCommonApp* pApp = GetCommonApp();
        if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
            pFrame->SetToolBarsForResource(IDR_STM, false);
    }
    else
        UnselectProfiles();
    if (m_iToolKind != TOOL_PROFILE)
        m_bRubberBandShown = bActivate != FALSE;
    CImageView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CSTMView::SetProfileCursor(int column, int row)
{
    m_ptDragStart = POINT{column, row};
}

void CSTMView::SetProfilePoints(const CArray<CPoint>& points)
{
    m_arrProfileStartPoints.Copy(points);
}

void CSTMView::StartProfileDrag(const CPoint& point, const CArray<CPoint>& points)
{
    SetProfileCursor(point.x, point.y);
    SetProfilePoints(points);
    m_bDragging = true;
}

void CSTMView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (CImageSTM* pImage = GetImage(); pImage && !m_bFirstDraw)
        pImage->SetRedraw(TRUE);
}

void CSTMView::SetImagePalette(const CSTMPalette* pPalette)
{
    if (CImageSTM* pImage = GetImage(); pImage && pPalette)
        pImage->SetPalette(pPalette);
}

LRESULT CSTMView::OnApplyPalette(WPARAM, LPARAM lParam)
{
    SetImagePalette(reinterpret_cast<const CSTMPalette*>(lParam));
    Invalidate();
    UpdateWindow();
    return 0;
}

LRESULT CSTMView::OnLinkView(WPARAM, LPARAM lParam)
{
    if (auto* pWnd = reinterpret_cast<CWnd*>(lParam))
        m_arrLinkedWindows.Add(pWnd);
    return 0;
}

LRESULT CSTMView::OnUnlinkView(WPARAM, LPARAM lParam)
{
    auto* pWnd = reinterpret_cast<CWnd*>(lParam);
    for (int i = 0; i < m_arrLinkedWindows.GetSize(); ++i)
        if (m_arrLinkedWindows[i] == pWnd)
        {
            m_arrLinkedWindows.RemoveAt(i);
            break;
        }
    return 0;
}

LRESULT CSTMView::OnApplyZScale(WPARAM, LPARAM lParam)
{
    const auto* pSource = reinterpret_cast<const CZoltImage*>(lParam);
    if (CImageSTM* pImage = GetImage(); pImage && pSource)
    {
        pImage->SetZScaleFactor(pSource->GetZScaleFactor());
        pImage->SetZScaleOffset(pSource->GetZScaleOffset());
        pImage->SetRedraw(TRUE);
    }
    Repaint();
    return 0;
}

bool CSTMView::ApplyInformation(const CImageSTM& edited)
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return false;
    bool bChanged = false;
    // A value taken through another unit may come back a rounding apart.
    const auto differs = [](double a, double b)
    { return std::fabs(a - b) > 1e-12 * std::max(std::fabs(a), std::fabs(b)); };
    const auto change = [&bChanged](bool bDiffers, auto write)
    {
        if (!bDiffers)
            return;
        write();
        bChanged = true;
    };
    change(edited.GetComments() != pImage->GetComments(), [&] { pImage->SetComments(edited.GetComments()); });
    change(edited.GetForceConstant() != pImage->GetForceConstant(),
           [&] { pImage->SetForceConstant(edited.GetForceConstant()); });
    change(edited.GetXCalibration() != pImage->GetXCalibration(),
           [&] { pImage->SetXCalibration(edited.GetXCalibration()); });
    change(edited.GetZCalibration() != pImage->GetZCalibration(),
           [&] { pImage->SetZCalibration(edited.GetZCalibration()); });
    // Each amplitude keeps the unit the image holds it in.
    const CString xUnit = pImage->GetXAmplitude().GetUnit();
    const double x = edited.GetXAmplitudeInUnit(xUnit);
    change(differs(x, pImage->GetXAmplitudeInUnit(xUnit)),
           [&] { pImage->SetXAmplitude(CMeasure(x, xUnit)); });
    const CString yUnit = pImage->GetYAmplitude().GetUnit();
    const double y = edited.GetYAmplitudeInUnit(yUnit);
    change(differs(y, pImage->GetYAmplitudeInUnit(yUnit)),
           [&] { pImage->SetYAmplitude(CMeasure(y, yUnit)); });
    const CString zUnit = pImage->GetZAmplitude().GetUnit();
    const double z = edited.GetZAmplitudeInUnit(zUnit);
    change(differs(z, pImage->GetZAmplitudeInUnit(zUnit)),
           [&] { pImage->SetZAmplitude(CMeasure(z, zUnit)); });
    if (bChanged)
        if (CSTMDoc* pDoc = GetSTMDocument())
            pDoc->SetModifiedFlag(TRUE);
    return bChanged;
}

void CSTMView::Repaint()
{
    Invalidate(TRUE);
    UpdateWindow();
}

void CSTMView::RedrawNow()
{
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

bool CSTMView::IsLayerActive(const char* pszName) const
{
    const CGraphicLayer* pLayer = FindLayer(pszName);
    return pLayer && pLayer->IsActive();
}
