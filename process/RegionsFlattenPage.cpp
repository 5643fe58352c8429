#include "process/RegionsFlattenPage.h"

#include <algorithm>

#include "data/ImageSTM.h"
#include "foundation/RectHelpers.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenRegions.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CRegionsFlattenPage, CFlattenPage)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_NEW_REGION, &CRegionsFlattenPage::OnNewRegion)
ON_CONTROL(BN_CLICKED, IDC_REMOVE_REGION, &CRegionsFlattenPage::OnRemoveRegion)
ON_CONTROL(BN_CLICKED, IDC_REMOVE_ALL, &CRegionsFlattenPage::OnRemoveAllRegions)
ON_CONTROL(BN_CLICKED, IDC_CHECK_FLATTEN_REGIONS_FILT, &CRegionsFlattenPage::OnMarkRegionsInFiltered)
ON_MESSAGE(WM_PREVIEW_LBUTTONDOWN, &CRegionsFlattenPage::OnPreviewLButtonDown)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CRegionsFlattenPage::OnPreviewLButtonUp)
ON_MESSAGE(WM_PREVIEW_RBUTTONUP, &CRegionsFlattenPage::OnPreviewRButtonUp)
END_MESSAGE_MAP()

CRegionsFlattenPage::CRegionsFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage)
    : CFlattenPage(IDD_PROPPAGE_FLATTEN_REGIONS, "Flatten discarding regions", pSheet, pImage)
{
    BuildTemplate("Apply Flatten discarding regions", true, RegionItems(190, 198));
}

CRegionsFlattenPage::CRegionsFlattenPage(UINT nIDTemplate, const char* pszCaption,
                                         CFlattenPropertySheet* pSheet, const CImageSTM* pImage)
    : CFlattenPage(nIDTemplate, pszCaption, pSheet, pImage)
{
}

std::vector<CDialog::UnitItem_t> CRegionsFlattenPage::RegionItems(int x, int y)
{
    return {
        {"Button", "Discarding Regions Options", BS_GROUPBOX, x, y, 185, 58, IDC_STATIC_DISCARD_REGIONS},
        {"Button", "Mark regions in filtered image", BS_AUTOCHECKBOX | WS_TABSTOP, x + 5, y + 10, 170, 10,
         IDC_CHECK_FLATTEN_REGIONS_FILT},
        {"Button", "New region", BS_PUSHBUTTON | WS_TABSTOP, x + 5, y + 24, 55, 14, IDC_BUTTON_NEW_REGION},
        {"Button", "Remove region", BS_PUSHBUTTON | WS_TABSTOP, x + 64, y + 24, 55, 14, IDC_REMOVE_REGION},
        {"Button", "Remove all regions", BS_PUSHBUTTON | WS_TABSTOP, x + 123, y + 24, 58, 14,
         IDC_REMOVE_ALL}};
}

BOOL CRegionsFlattenPage::OnInitDialog()
{
    CFlattenPage::OnInitDialog();
    m_paneLeft.EnableWindow(TRUE);
    m_paneRight.EnableWindow(FALSE);
    m_paneLeft.SetMode(CButtonPWTDraw::MODE_REGIONS);
    m_paneRight.SetMode(CButtonPWTDraw::MODE_REGIONS);
    AddToolTip(IDC_BUTTON_NEW_REGION, "Create new discarded region");
    AddToolTip(IDC_REMOVE_REGION, "Remove selected region (Supr)");
    AddToolTip(IDC_REMOVE_ALL, "Remove all created regions");
    return TRUE;
}

void CRegionsFlattenPage::GetRegions(CButtonPWTDraw& pane, CArray<CRect>* pRegions) const
{
    pRegions->RemoveAll();
    if (!m_pInput)
        return;
    CRect client;
    if (pane.GetSafeHwnd())
        pane.GetClientRect(&client);
    for (int i = 0; i < pane.GetRegionCount(); ++i)
    {
        const CRect rect = pane.GetRegionRect(i);
        POINT a = {0, 0};
        POINT b = {0, 0};
        ControlPointToImagePixel(client.left, client.top, client.right, client.bottom, rect.left, rect.top,
                                 &a, m_pInput->GetRows(), m_pInput->GetColumns());
        ControlPointToImagePixel(client.left, client.top, client.right, client.bottom, rect.right,
                                 rect.bottom, &b, m_pInput->GetRows(), m_pInput->GetColumns());
        pRegions->Add(CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
    }
}

CImageSTM* CRegionsFlattenPage::CreatePreviewResult(CImageSTM* pInput, CImageSTM**, bool)
{
    if (!m_pSheet)
        return nullptr;
    CArray<CRect> regions;
    GetRegions(GetRegionsPane(), &regions);
    CGraph* pResult = nullptr;
    if (m_pSheet->RunOne(new CGraphProcessFlattenRegions(m_iSubtractType, m_iDirection, regions), pInput,
                         &pResult) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pResult;
        return nullptr;
    }
    return static_cast<CImageSTM*>(pResult);
}

void CRegionsFlattenPage::OnNewRegion()
{
    CButtonPWTDraw& pane = GetRegionsPane();
    CRect client;
    pane.GetClientRect(&client);
    pane.Redraw();
    pane.CentreCursor();
    pane.ClipCursorToImage(client);
    pane.SetMode(CButtonPWTDraw::MODE_REGIONS);
    pane.SetState(CButtonPWTDraw::STATE_NEW_REGION);
    m_bDrawingRegion = true;
}

void CRegionsFlattenPage::OnRemoveRegion()
{
    GetRegionsPane().RemoveSelectedRegion();
    GetRegionsPane().Redraw();
}

void CRegionsFlattenPage::OnRemoveAllRegions()
{
    GetRegionsPane().RemoveAllRegions();
    GetRegionsPane().Redraw();
}

void CRegionsFlattenPage::OnMarkRegionsInFiltered()
{
    MoveRegions();
}

void CRegionsFlattenPage::MoveRegions()
{
    CButtonPWTDraw& source = GetRegionsPane();
    m_bRegionsOnFiltered = !m_bRegionsOnFiltered;
    CButtonPWTDraw& target = GetRegionsPane();
    target.RemoveAllRegions();
    for (const CRealRect& relative : source.GetRelativeRegions())
        target.AddRegion(relative);
    source.RemoveAllRegions();
    source.ReleaseCursorClip();
    target.EnableWindow(TRUE);
    source.EnableWindow(FALSE);
    for (CButtonPWTDraw* pPane : {&source, &target})
    {
        pPane->SetMode(CButtonPWTDraw::MODE_REGIONS);
        pPane->Redraw();
    }
}

LRESULT CRegionsFlattenPage::OnPreviewLButtonDown(WPARAM wParam, LPARAM)
{
    CButtonPWTDraw& pane = GetRegionsPane();
    if (reinterpret_cast<CWnd*>(wParam) != &pane)
        return 0;
    const CPoint point = pane.ConfinePoint(pane.m_ptLastClick);
    if (pane.GetState() == CButtonPWTDraw::STATE_NEW_REGION)
    {
        pane.BeginRegionDrag(point.x, point.y);
        pane.SetMode(CButtonPWTDraw::MODE_REGIONS_DRAWING);
        return 0;
    }
    const int iRegion = pane.HitTestRegions(point.x, point.y);
    if (iRegion < 0)
        return 0;
    pane.HoverRegion(point.x, point.y, iRegion);
    if (iRegion != pane.GetSelectedRegion())
    {
        pane.SetSelectedRegion(iRegion);
        pane.Redraw();
        return 0;
    }
    CRect client;
    pane.GetClientRect(&client);
    if (pane.IsOverCorner())
    {
        pane.SetState(CButtonPWTDraw::STATE_RESIZE_REGION);
        pane.ClipCursorToImage(client);
        m_bResizingRegion = true;
    }
    else
    {
        pane.SetState(CButtonPWTDraw::STATE_MOVE_REGION);
        pane.ClipCursorForRegionMove(point.x, point.y, pane.GetRegionRect(iRegion));
        pane.SetLastMousePos(point.x, point.y);
        m_bMovingRegion = true;
    }
    return 0;
}

LRESULT CRegionsFlattenPage::OnPreviewLButtonUp(WPARAM, LPARAM lParam)
{
    CButtonPWTDraw& pane = GetRegionsPane();
    if (reinterpret_cast<CWnd*>(lParam) != &pane)
        return 0;
    const CPoint point = pane.ConfinePoint(pane.m_ptLastClick);
    if (pane.GetState() == CButtonPWTDraw::STATE_NEW_REGION)
    {
        pane.AddRegionFromDrag(point.x, point.y);
        pane.SetMode(CButtonPWTDraw::MODE_REGIONS);
        pane.Redraw();
        return 0;
    }
    if (m_bResizingRegion)
        pane.NormalizeSelectedRegion();
    m_bResizingRegion = false;
    m_bMovingRegion = false;
    pane.SetState(CButtonPWTDraw::STATE_IDLE);
    pane.ReleaseCursorClip();
    return 0;
}

LRESULT CRegionsFlattenPage::OnPreviewRButtonUp(WPARAM, LPARAM)
{
    ClearToolStatusText();
    CButtonPWTDraw& pane = GetRegionsPane();
    pane.ReleaseCursorClip();
    pane.SetMode(CButtonPWTDraw::MODE_REGIONS);
    pane.SetState(CButtonPWTDraw::STATE_IDLE);
    pane.Redraw();
    m_bDrawingRegion = false;
    return 0;
}

CString CRegionsFlattenPage::GetHelpText() const
{
    return "- How the filter works:\n"
           "This filter does the same process as the Simple Flatten, but excludes the points\n"
           "within drawn regions when doing the fit in each line, according to the selected\n"
           "subtract type.\n\n"
           "- How to use the filter:\n"
           "Create as many regions as you wish, indicating the zones of the image excluded\n"
           "for the fit. Select the type of subtraction to be applied. And click on the\n"
           "\"Apply Flatten discarding regions\" button.";
}
