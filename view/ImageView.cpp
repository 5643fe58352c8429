#include "view/ImageView.h"

#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerProfiles.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"
#include "platform/ui/FrameWnd.h"

IMPLEMENT_DYNCREATE(CImageView)

CImageView::CImageView() = default;

CImageView::~CImageView() = default;

void CImageView::SetLinePoints(const CArray<CPoint>& points)
{
    m_arrLinePoints.Copy(points);
}

void CImageView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{100, 100});
}

void CImageView::FitFrameToSquareView(int iSide)
{
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    CFrameWnd* pFrame = GetParentFrame();
    WINDOWPLACEMENT view{};
    WINDOWPLACEMENT frame{};
    view.length = frame.length = sizeof(WINDOWPLACEMENT);
    if (!pFrame || !GetWindowPlacement(&view) || !pFrame->GetWindowPlacement(&frame))
        return;
    frame.rcNormalPosition.right += view.rcNormalPosition.left - view.rcNormalPosition.right + iSide;
    frame.rcNormalPosition.bottom += view.rcNormalPosition.top - view.rcNormalPosition.bottom + iSide;
    view.rcNormalPosition.right = view.rcNormalPosition.left + iSide;
    view.rcNormalPosition.bottom = view.rcNormalPosition.top + iSide;
    if (!pFrame->IsWindowVisible())
        frame.showCmd = SW_HIDE;
    pFrame->SetWindowPlacement(&frame);
    SetWindowPlacement(&view);
}

void CImageView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_bActive = bActivate;
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

namespace
{
constexpr const char* SECTION_REPRESENTATION_SETTINGS = "Representation Settings";
constexpr const char* KEY_USE_INFLUENCE_RADIUS = "Perform Profile Using Influence Radius";
constexpr const char* KEY_INFLUENCE_RADIUS = "Profile Influence Radius In Matrix Units";
constexpr const char* KEY_LOOK_FOR = "Influence Radius Look For";
constexpr const char* KEY_SHOW_SIGNIFICANT = "Show the significant points of Profile Using Influence Radius";
} // namespace

CWnd* CImageView::AttachProfile(CGraphicLayerProfiles* pLayer, CImageView* pSourceView, bool bSelected)
{
    if (!pLayer)
        return nullptr;
    if (pSourceView && pSourceView != this)
        m_arrLinePoints.Copy(pSourceView->GetLinePoints());
    if (pLayer->IsCurveWindowPending())
    {
        m_arrLinePoints.Copy(pLayer->GetPoints());
        pLayer->SetCurveWindowPending(false);
    }
    else
    {
        pLayer->SetView(dynamic_cast<CCommonSTMViewInterface*>(this));
        pLayer->SetPoints(m_arrLinePoints);
        CIniFile* pIni = GetIniFile();
        if (pLayer->GetKind() == CGraphicLayerProfiles::KIND_LINE && pIni)
        {
            const bool bUse = pIni->GetBool(SECTION_REPRESENTATION_SETTINGS, KEY_USE_INFLUENCE_RADIUS);
            pLayer->SetUsingInfluenceRadius(bUse);
            if (bUse)
            {
                pLayer->SetShowSignificantPoints(
                    pIni->GetBool(SECTION_REPRESENTATION_SETTINGS, KEY_SHOW_SIGNIFICANT));
                pLayer->SetInfluenceRadius(
                    SaturateToInt(pIni->GetNumber(SECTION_REPRESENTATION_SETTINGS, KEY_INFLUENCE_RADIUS)));
                pLayer->SetInfluenceRadiusLookFor(
                    SaturateToInt(pIni->GetNumber(SECTION_REPRESENTATION_SETTINGS, KEY_LOOK_FOR)));
            }
        }
    }
    pLayer->SetImage(GetProfileImage());
    pLayer->SetSelected(bSelected);
    return UpdateProfileCurve(pLayer, false, true, false);
}
