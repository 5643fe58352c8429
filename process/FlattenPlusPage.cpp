#include "process/FlattenPlusPage.h"

#include <memory>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/Rounding.h"
#include "platform/ui/Dialog.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenPlus.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"

namespace
{
constexpr int SORT_BY_DATE_BUT_FIRST = 2;
// The controls a run must not change.
constexpr int LOCKED_WHILE_RUNNING[] = {IDC_SUBTRACT_OFFSET,
                                        IDC_SUBTRACT_LINE,
                                        IDC_SUBTRACT_PARABOLA,
                                        IDC_RADIO_IMAGE_UNFILTERED,
                                        IDC_RADIO_IMAGE_SUBSTRATE,
                                        IDC_CHECK_FLATTEN_REGIONS_FILT,
                                        IDC_BUTTON_NEW_REGION,
                                        IDC_REMOVE_REGION,
                                        IDC_REMOVE_ALL,
                                        IDC_EDIT_FLATTEN_SUBSTRATE_AREA,
                                        IDC_SLIDER_FLATTEN_SUBSTRATE};
constexpr int REGION_CONTROLS[] = {IDC_STATIC_DISCARD_REGIONS, IDC_CHECK_FLATTEN_REGIONS_FILT,
                                   IDC_BUTTON_NEW_REGION, IDC_REMOVE_REGION, IDC_REMOVE_ALL};
} // namespace

BEGIN_MESSAGE_MAP(CFlattenPlusPage, CRegionsFlattenPage)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CFlattenPlusPage::OnNumericChanged)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_FLATTEN_PLUS_LOAD, &CFlattenPlusPage::OnLoad)
ON_CONTROL(BN_CLICKED, IDC_RADIO_IMAGE_UNFILTERED, &CFlattenPlusPage::OnShowUnfiltered)
ON_CONTROL(BN_CLICKED, IDC_RADIO_IMAGE_SUBSTRATE, &CFlattenPlusPage::OnShowSubstrate)
END_MESSAGE_MAP()

CFlattenPlusPage::CFlattenPlusPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage,
                                   bool bShowRegionControls)
    : CRegionsFlattenPage(IDD_PROPPAGE_FLATTEN_PLUS, "Flatten plus", pSheet, pImage),
      m_bShowRegionControls(bShowRegionControls)
{
    std::vector<UnitItem_t> items = RegionItems(190, 198);
    items.push_back({"Button", "Left pane image", BS_GROUPBOX, 100, 198, 85, 38, IDC_STATIC_FLATTEN_IMAGE});
    items.push_back({"Button", "Unfiltered", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 105, 208, 75, 10,
                     IDC_RADIO_IMAGE_UNFILTERED});
    items.push_back(
        {"Button", "Calculated substrate", BS_AUTORADIOBUTTON, 105, 220, 78, 10, IDC_RADIO_IMAGE_SUBSTRATE});
    items.push_back({"Static", "Substrate area (%):", SS_LEFT, 160, 260, 70, 10, 0});
    items.push_back(
        {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 232, 258, 40, 12, IDC_EDIT_FLATTEN_SUBSTRATE_AREA});
    items.push_back(
        {"Button", "Load...", BS_PUSHBUTTON | WS_TABSTOP, 276, 257, 40, 14, IDC_BUTTON_FLATTEN_PLUS_LOAD});
    items.push_back({TRACKBAR_CLASS, "", WS_TABSTOP, 190, 240, 185, 14, IDC_SLIDER_FLATTEN_SUBSTRATE});
    BuildTemplate("Apply", false, items);
}

CFlattenPlusPage::~CFlattenPlusPage() = default;

BOOL CFlattenPlusPage::OnInitDialog()
{
    CRegionsFlattenPage::OnInitDialog();
    m_sliderSubstrate.SubclassDlgItem(IDC_SLIDER_FLATTEN_SUBSTRATE, this);
    m_sliderSubstrate.SetRange(1, 99);
    m_sliderSubstrate.SetPos(RoundToNearestInt(m_lfSubstratePercent));
    m_editSubstrate.SubclassEdit(IDC_EDIT_FLATTEN_SUBSTRATE_AREA, this, false, 2, 3, true,
                                 m_lfSubstratePercent, "Substrate area");
    if (!m_bShowRegionControls)
        for (int nID : REGION_CONTROLS)
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_RADIO_IMAGE_UNFILTERED, BST_CHECKED);
    return TRUE;
}

void CFlattenPlusPage::SetSubstratePercent(double lfPercent)
{
    m_lfSubstratePercent = lfPercent;
    m_pReference.reset();
    if (m_editSubstrate.GetSafeHwnd())
        m_editSubstrate.SetValue(lfPercent, false, true);
    if (m_sliderSubstrate.GetSafeHwnd())
        m_sliderSubstrate.SetPos(RoundToNearestInt(lfPercent));
}

void CFlattenPlusPage::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (reinterpret_cast<CWnd*>(pScrollBar) == &m_sliderSubstrate)
        SetSubstratePercent(m_sliderSubstrate.GetPos());
}

LRESULT CFlattenPlusPage::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CNumericEdit*>(lParam) == &m_editSubstrate)
    {
        m_lfSubstratePercent = m_editSubstrate.GetValue();
        m_pReference.reset();
        m_sliderSubstrate.SetPos(RoundToNearestInt(m_lfSubstratePercent));
    }
    return 0;
}

CImageSTM* CFlattenPlusPage::CreatePreviewResult(CImageSTM* pInput, CImageSTM**, bool)
{
    if (!m_pSheet)
        return nullptr;
    CArray<CRect> regions;
    GetRegions(GetRegionsPane(), &regions);
    CGraphProcess* pProcess =
        m_pReference ? new CGraphProcessFlattenPlus(m_iSubtractType, m_pReference.get(), regions)
                     : new CGraphProcessFlattenPlus(m_iSubtractType, m_lfSubstratePercent / 100.0, regions);
    m_pSheet->m_strProcessing = m_pReference ? "Processing..." : "Finding substrate...";
    m_pSheet->StartFlattenPlus(pProcess, pInput);
    OnProcessingChanged(m_pSheet->IsProcessing());
    return nullptr;
}

void CFlattenPlusPage::OnProcessingChanged(bool bProcessing)
{
    for (int nID : LOCKED_WHILE_RUNNING)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bProcessing ? FALSE : TRUE);
    if (CWnd* pApply = GetDlgItem(IDC_BUTTON_APPLY_FLATTEN))
        pApply->SetWindowText(bProcessing ? "Stop" : "Apply");
}

void CFlattenPlusPage::UseReference(const CImageSTM* pReference)
{
    if (m_pSheet && m_pSheet->IsProcessing())
        return;
    m_pReference.reset(pReference ? new CImageSTM(*pReference) : nullptr);
    RunPreview(true);
}

void CFlattenPlusPage::OnLoad()
{
    // One run at a time: a second one waits until the first has been stopped or has ended.
    if (m_pSheet && m_pSheet->IsProcessing())
        return;
    std::unique_ptr<CArray<CGraph*>> pImages(
        GetSimilarOpenImages(m_pInput.get(), SORT_BY_DATE_BUT_FIRST, true));
    if (!pImages)
        return;
    // The sheet's image is a copy of the first candidate, which is not a reference of its own.
    if (pImages->GetSize() > 0)
        pImages->RemoveAt(0);
    CImageSTMSelectDialog dialog(*pImages, this, FALSE, FALSE);
    if (dialog.DoModal() != IDOK)
        return;
    if (const auto* pChosen = dynamic_cast<const CImageSTM*>(dialog.GetFirstSelectedImage()))
        UseReference(pChosen);
}

void CFlattenPlusPage::OnShowUnfiltered()
{
    m_bLeftShowsMask = false;
    ShowLeftImage();
}

void CFlattenPlusPage::OnShowSubstrate()
{
    m_bLeftShowsMask = true;
    ShowLeftImage();
}

CString CFlattenPlusPage::GetHelpText() const
{
    return "- How the filter works:\n"
           "This filter does the same process as the Flatten discarding regions, but excludes\n"
           "also the lower points of the image, considering them as the substrate.\n"
           "- How to use the filter:\n"
           "Create as many regions as you wish, indicating the zones of the image excluded\n"
           "for the fit and the estimated substrate area as a percentage of the total image\n"
           "area. Select the type of subtraction to be applied and click on the \"Apply Flatten\n"
           "Plus\" button.\n"
           "To show the points considered as the substrate you can select \"Calculated\n"
           "substrate\" in the \"Left pane image\" group. They will appear in white.";
}
