#include "view/DialogDynamicXYMerge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "controls/ControlHelpers.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/CustomTimeSpan.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
constexpr int PREVIEW_IDS[] = {IDC_MP_IM1, IDC_MP_IM2, IDC_MP_IM3, IDC_MP_IM4};
constexpr int PREVIEW_PHASE = 2;
constexpr int PREVIEW_AMPLITUDE = 3;
constexpr UINT SIDE_BUTTON[] = {IDC_MP_BUTTON_X, IDC_MP_BUTTON_Y};
constexpr UINT SEARCH_BUTTON[] = {IDC_MP_BUTTON_X2, IDC_MP_BUTTON_Y2};
// The share of a search button its bulb takes.
constexpr double SEARCH_ICON_FRACTION = 0.9;
constexpr UINT NAME_EDIT[] = {IDC_MP_ED1, IDC_MP_ED2};

// The captions of the phase controls in degrees and in radians.
struct UnitCaptions_t
{
    const char* pszRange;
    const char* pszRange360;
    const char* pszRange180;
    const char* pszCentre;
};
constexpr UnitCaptions_t DEGREE_CAPTIONS = {"Range (Deg) :", "     0  to 360", "-180  to 180",
                                            "Centrate (Deg) :"};
constexpr UnitCaptions_t RADIAN_CAPTIONS = {"Range (Rad) :", "     0  to 2\xB7PI", "   -PI  to PI",
                                            "Centrate (Rad) :"};

bool SameSize(const CImageSTM& a, const CImageSTM& b)
{
    return a.GetRows() == b.GetRows() && a.GetColumns() == b.GetColumns();
}

// The processes recorded on an image: the commas of its list plus one, 0 for none.
int ProcessCount(const CImageSTM& image)
{
    const CString processes =
        image.GetHeader()
            ? image.GetHeader()->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_IMAGE_PROCESSES)
            : CString();
    if (processes.IsEmpty())
        return 0;
    return static_cast<int>(
               std::count(processes.GetString(), processes.GetString() + processes.GetLength(), ',')) +
           1;
}

// Keeps the candidates with the smallest key; ties all stay.
template <class Key> void KeepSmallest(std::vector<CImageSTM*>& candidates, Key key)
{
    if (candidates.empty())
        return;
    auto best = key(*candidates.front());
    for (CImageSTM* pImage : candidates)
        best = std::min(best, key(*pImage));
    std::erase_if(candidates, [&](CImageSTM* pImage) { return key(*pImage) != best; });
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogDynamicXYMerge, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND_RANGE(IDC_MP_BUTTON_X, IDC_MP_BUTTON_X, &CDialogDynamicXYMerge::OnSideButton)
ON_COMMAND_RANGE(IDC_MP_BUTTON_Y, IDC_MP_BUTTON_Y, &CDialogDynamicXYMerge::OnSideButton)
ON_COMMAND_RANGE(IDC_MP_BUTTON_X2, IDC_MP_BUTTON_X2, &CDialogDynamicXYMerge::OnSearchButton)
ON_COMMAND_RANGE(IDC_MP_BUTTON_Y2, IDC_MP_BUTTON_Y2, &CDialogDynamicXYMerge::OnSearchButton)
ON_COMMAND_RANGE(IDC_RADIO_UNIT1, IDC_RADIO_UNIT2, &CDialogDynamicXYMerge::OnUnit)
ON_COMMAND(IDC_RADIO_RANGE1, &CDialogDynamicXYMerge::OnRange)
ON_COMMAND(IDC_RADIO_RANGE2, &CDialogDynamicXYMerge::OnRange)
ON_COMMAND(IDC_MP_BUTTON_OK, &CDialogDynamicXYMerge::OnMergeOk)
ON_COMMAND(IDC_MP_BUTTON_CANCEL, &CDialogDynamicXYMerge::OnCancel)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogDynamicXYMerge::OnCentreChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogDynamicXYMerge::OnCentreChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogDynamicXYMerge::OnCentreChanged)
END_MESSAGE_MAP()

CImageSTM* CDialogDynamicXYMerge::ComputeAmplitude(const CImageSTM& model, const CImageSTM& x,
                                                   const CImageSTM& y)
{
    if (!SameSize(model, x) || !SameSize(model, y))
        return nullptr;
    std::unique_ptr<CImageSTM> pResult(new (std::nothrow) CImageSTM(&model));
    if (!pResult || !SameSize(*pResult, model))
        return nullptr;
    for (int r = 0; r < model.GetRows(); ++r)
    {
        const double* pX = x.m_mxData[r];
        const double* pY = y.m_mxData[r];
        double* pOut = pResult->m_mxData[r];
        for (int c = 0; c < model.GetColumns(); ++c)
            pOut[c] = std::sqrt(pX[c] * pX[c] + pY[c] * pY[c]);
    }
    pResult->UpdateLimits();
    pResult->UpdateZAmplitude();
    return pResult.release();
}

CImageSTM* CDialogDynamicXYMerge::ComputePhase(const CImageSTM& model, const CImageSTM& x, const CImageSTM& y,
                                               bool bDegrees, bool bRange360, double lfCentre)
{
    if (!SameSize(model, x) || !SameSize(model, y))
        return nullptr;
    std::unique_ptr<CImageSTM> pResult(new (std::nothrow) CImageSTM(&model));
    if (!pResult || !SameSize(*pResult, model))
        return nullptr;
    const double lfLower = bRange360 ? 0.0 : -PI_SINGLE;
    const double lfUpper = bRange360 ? TWO_PI_SINGLE : PI_SINGLE;
    const double lfCentreRadians = bDegrees ? lfCentre * PI_SINGLE / 180.0 : lfCentre;
    for (int r = 0; r < model.GetRows(); ++r)
    {
        const double* pX = x.m_mxData[r];
        const double* pY = y.m_mxData[r];
        double* pOut = pResult->m_mxData[r];
        for (int c = 0; c < model.GetColumns(); ++c)
        {
            double e = std::atan2(pY[c], pX[c]) - lfCentreRadians;
            while (e < lfLower)
                e += TWO_PI_SINGLE;
            while (e > lfUpper)
                e -= TWO_PI_SINGLE;
            pOut[c] = bDegrees ? e * 180.0 / PI_SINGLE : e;
        }
    }
    const char* pszUnit = bDegrees ? "Deg" : "Rad";
    pResult->UpdateLimits();
    pResult->SetZAmplitude(CMeasure(pResult->GetMaximum() - pResult->GetMinimum(), pszUnit));
    return pResult.release();
}

bool CDialogDynamicXYMerge::ArePartnerChannels(CString first, CString second)
{
    first.MakeUpper();
    second.MakeUpper();
    const auto pair = [&](const char* a, const char* b)
    { return (first == a && second == b) || (first == b && second == a); };
    return pair("CH13", "CH14") || pair("CH15", "CH16");
}

CDialogDynamicXYMerge::CDialogDynamicXYMerge(CSTMView* pView)
    : CDialogResizing(IDD_DIALOG_DYNAMIC_XY_MERGE, pView), m_pView(pView),
      m_editCentre(this, RGB(255, 255, 255), RGB(200, 200, 200), RGB(255, 255, 0), RGB(255, 255, 200),
                   RGB(0, 0, 0))
{
    SetTemplateInDialogUnits(
        420, 250,
        {{"Static", "X:", 0, 7, 8, 12, 10, IDC_MP_ST1},
         {"Edit", "", ES_READONLY, 20, 6, 110, 12, IDC_MP_ED1},
         {"Button", "", BS_OWNERDRAW, 7, 22, 100, 100, IDC_MP_IM1},
         {"Button", CAPTION_SWAP, WS_TABSTOP, 7, 126, 80, 14, IDC_MP_BUTTON_X},
         {"Button", "", WS_TABSTOP, 90, 126, 17, 14, IDC_MP_BUTTON_X2},
         {"Static", "Y:", 0, 140, 8, 12, 10, IDC_MP_ST2},
         {"Edit", "", ES_READONLY, 153, 6, 110, 12, IDC_MP_ED2},
         {"Button", "", BS_OWNERDRAW, 140, 22, 100, 100, IDC_MP_IM2},
         {"Button", CAPTION_CHOOSE, WS_TABSTOP, 140, 126, 80, 14, IDC_MP_BUTTON_Y},
         {"Button", "", WS_TABSTOP, 223, 126, 17, 14, IDC_MP_BUTTON_Y2},
         {"Button", "Phase Configuration : ", BS_GROUPBOX, 273, 4, 140, 140, IDC_STATIC},
         {"Static", "Unit :", 0, 280, 16, 60, 10, IDC_STATIC},
         {"Button", "Degrees (Deg)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 280, 28, 70, 10,
          IDC_RADIO_UNIT1},
         {"Button", "Radians (Rad)", BS_AUTORADIOBUTTON, 280, 40, 70, 10, IDC_RADIO_UNIT2},
         {"Static", DEGREE_CAPTIONS.pszRange, 0, 280, 56, 70, 10, IDC_RANGE},
         {"Button", DEGREE_CAPTIONS.pszRange360, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 280, 68, 70, 10,
          IDC_RADIO_RANGE1},
         {"Button", DEGREE_CAPTIONS.pszRange180, BS_AUTORADIOBUTTON, 280, 80, 70, 10, IDC_RADIO_RANGE2},
         {"Static", DEGREE_CAPTIONS.pszCentre, 0, 280, 98, 70, 10, IDC_CENTRAL},
         {"Edit", "", ES_RIGHT | WS_TABSTOP | WS_GROUP, 280, 110, 60, 12, IDC_EDIT_SCAN_PHASE},
         {"ScrollBar", "", SBS_HORZ, 342, 110, 16, 12, IDC_SCROLL_SCAN_PHASE},
         {"Static", "Amplitude:", 0, 7, 146, 60, 10, IDC_MP_ST3},
         {"Button", "", BS_OWNERDRAW, 7, 158, 80, 80, IDC_MP_IM4},
         {"Static", "Phase:", 0, 140, 146, 60, 10, IDC_MP_ST4},
         {"Button", "", BS_OWNERDRAW, 140, 158, 80, 80, IDC_MP_IM3},
         {"Button", "OK", WS_TABSTOP | WS_DISABLED, 300, 206, 50, 14, IDC_MP_BUTTON_OK},
         {"Button", "Cancel", WS_TABSTOP, 356, 206, 50, 14, IDC_MP_BUTTON_CANCEL}});
}

CDialogDynamicXYMerge::~CDialogDynamicXYMerge()
{
    for (CButtonPreview& preview : m_preview)
        preview.SetGraph(nullptr);
}

CImageSTM* CDialogDynamicXYMerge::GetViewImage() const
{
    return m_pView ? m_pView->GetImage() : nullptr;
}

void CDialogDynamicXYMerge::OnDestroy()
{
    // The buttons' pictures stay their setter's.
    for (UINT nID : SEARCH_BUTTON)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(nID)));
    CDialogResizing::OnDestroy();
}

void CDialogDynamicXYMerge::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, PREVIEW_IDS[i], m_preview[i]);
}

BOOL CDialogDynamicXYMerge::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    for (UINT nID : SEARCH_BUTTON)
        SetButtonIcon(IDI_ICON_BULB, dynamic_cast<CButton*>(GetDlgItem(nID)), SEARCH_ICON_FRACTION);
    CImageSTM* pImage = GetViewImage();
    if (!pImage)
        return TRUE;
    CString channel = pImage->GetAcquisitionChannel();
    channel.MakeUpper();
    const int iFilled = channel == "CH14" || channel == "CH16" ? SIDE_Y : SIDE_X;
    const int iEmpty = 1 - iFilled;
    for (CButtonPreview& preview : m_preview)
    {
        preview.InitPreview();
        SIZE removed = {};
        preview.MakeSquare(&removed);
    }
    TakeImage(iFilled, pImage);
    if (CWnd* pOk = GetDlgItem(IDC_MP_BUTTON_OK))
        pOk->EnableWindow(FALSE);
    SetDlgItemText(SIDE_BUTTON[iFilled], CAPTION_SWAP);
    SetDlgItemText(SIDE_BUTTON[iEmpty], CAPTION_CHOOSE);
    GetDlgItem(SEARCH_BUTTON[iFilled])->ShowWindow(SW_HIDE);
    GetDlgItem(SEARCH_BUTTON[iEmpty])->ShowWindow(SW_SHOW);
    CheckDlgButton(IDC_RADIO_UNIT1, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_RANGE1, BST_CHECKED);
    m_editCentre.SubclassEdit(IDC_EDIT_SCAN_PHASE, this, true, 4, 2, true, 180.0, "Center scan phase", -1,
                              IDC_SCROLL_SCAN_PHASE);
    m_editCentre.SetMinimum(-180.0, true);
    m_editCentre.SetMaximum(360.0, true);
    m_editCentre.SetSteps(0, 1.0, 10.0, 20.0);
    FindAssociatedImage(*m_pSide[iFilled], iEmpty, m_bSilentSearch);
    Recompute(m_pSide[iFilled].get(), true);
    return TRUE;
}

void CDialogDynamicXYMerge::NotEnoughImages()
{
    ShowMessage(MESSAGE_NOT_ENOUGH);
    OnCancel();
}

void CDialogDynamicXYMerge::FindAssociatedImage(const CImageSTM& reference, int iSide, bool bSilent)
{
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        GetSimilarOpenImages(GetViewImage(), SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates || pCandidates->GetSize() < 2)
    {
        NotEnoughImages();
        return;
    }
    // The view's image leads the list and is never taken by itself.
    std::vector<CImageSTM*> rest;
    for (int i = 1; i < pCandidates->GetSize(); ++i)
        if (auto* pImage = dynamic_cast<CImageSTM*>(pCandidates->GetAt(i)))
            if (!(pImage->GetXAmplitude() != reference.GetXAmplitude()) &&
                !(pImage->GetYAmplitude() != reference.GetYAmplitude()) &&
                ArePartnerChannels(pImage->GetAcquisitionChannel(), reference.GetAcquisitionChannel()))
                rest.push_back(pImage);
    KeepSmallest(rest, [](const CImageSTM& image) { return ProcessCount(image); });
    const CDateTime time = reference.GetAcquisitionTime();
    KeepSmallest(rest, [&time](const CImageSTM& image)
                 { return std::llabs((image.GetAcquisitionTime() - time).GetTotalMilliseconds()); });
    if (rest.size() == 1)
    {
        TakeImage(iSide, rest.front());
        return;
    }
    if (rest.empty())
    {
        AskToChooseImage(iSide, bSilent);
        return;
    }
    CImageSTMSelectDialog dialog(*pCandidates, this, FALSE, FALSE);
    pCandidates.reset();
    if (dialog.DoModal() == IDOK)
        if (const auto* pChosen = dynamic_cast<const CImageSTM*>(dialog.GetFirstSelectedImage()))
            TakeImage(iSide, pChosen);
}

void CDialogDynamicXYMerge::AskToChooseImage(int iSide, bool bSilent)
{
    if (bSilent)
    {
        m_bSilentSearch = false;
        return;
    }
    if (!m_bDontAsk)
        m_bChooseWhenNotFound = ShowMessageBoxParent(MESSAGE_NOT_FOUND, MB_YESNO | MB_ICONEXCLAMATION,
                                                     &m_bDontAsk, 0, nullptr) == IDYES;
    if (m_bChooseWhenNotFound)
        ChooseImage(iSide);
}

void CDialogDynamicXYMerge::ChooseImage(int iSide)
{
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        GetSimilarOpenImages(GetViewImage(), SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates || pCandidates->GetSize() < 2)
    {
        NotEnoughImages();
        return;
    }
    CImageSTMSelectDialog dialog(*pCandidates, this, FALSE, FALSE);
    pCandidates.reset();
    if (dialog.DoModal() == IDOK)
        if (const auto* pChosen = dynamic_cast<const CImageSTM*>(dialog.GetFirstSelectedImage()))
            TakeImage(iSide, pChosen);
}

void CDialogDynamicXYMerge::TakeImage(int iSide, const CImageSTM* pImage)
{
    m_preview[iSide].SetGraph(nullptr);
    m_pSide[iSide].reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (pImage && !m_pSide[iSide])
        LogMessage("[CDialogDynamicXYMerge::TakeImage] No memory for a copy of \"%s\"",
                   pImage->GetTitle().GetString());
    m_strName[iSide] = m_pSide[iSide] ? m_pSide[iSide]->GetTitle() : CString();
    m_preview[iSide].SetGraph(m_pSide[iSide].get());
    m_preview[iSide].Refresh(FALSE, TRUE);
    SetDlgItemText(NAME_EDIT[iSide], m_strName[iSide]);
    if (CWnd* pOk = GetDlgItem(IDC_MP_BUTTON_OK))
        pOk->EnableWindow(m_pSide[SIDE_X] && m_pSide[SIDE_Y] ? TRUE : FALSE);
}

const CImageSTM* CDialogDynamicXYMerge::GetPhaseModel() const
{
    CString caption;
    GetDlgItemText(IDC_MP_BUTTON_X, caption);
    return caption == CAPTION_SWAP ? m_pSide[SIDE_X].get() : m_pSide[SIDE_Y].get();
}

void CDialogDynamicXYMerge::Recompute(const CImageSTM* pModel, bool bAmplitude)
{
    CWnd* pOk = GetDlgItem(IDC_MP_BUTTON_OK);
    if (!pModel || !pOk || !pOk->IsWindowEnabled() || !m_pSide[SIDE_X] || !m_pSide[SIDE_Y])
        return;
    if (bAmplitude)
    {
        m_preview[PREVIEW_AMPLITUDE].SetGraph(nullptr);
        m_pAmplitude.reset(ComputeAmplitude(*pModel, *m_pSide[SIDE_X], *m_pSide[SIDE_Y]));
        m_preview[PREVIEW_AMPLITUDE].SetGraph(m_pAmplitude.get());
        m_preview[PREVIEW_AMPLITUDE].Refresh(FALSE, TRUE);
    }
    m_preview[PREVIEW_PHASE].SetGraph(nullptr);
    m_pPhase.reset(ComputePhase(
        *pModel, *m_pSide[SIDE_X], *m_pSide[SIDE_Y], IsDlgButtonChecked(IDC_RADIO_UNIT1) == BST_CHECKED,
        IsDlgButtonChecked(IDC_RADIO_RANGE1) == BST_CHECKED, m_editCentre.GetValue()));
    m_preview[PREVIEW_PHASE].SetGraph(m_pPhase.get());
    m_preview[PREVIEW_PHASE].Refresh(FALSE, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CDialogDynamicXYMerge::OnSideButton(UINT nID)
{
    const int iSide = nID == IDC_MP_BUTTON_X ? SIDE_X : SIDE_Y;
    CString caption;
    GetDlgItemText(nID, caption);
    if (caption == CAPTION_CHOOSE)
    {
        ChooseImage(iSide);
        Recompute(m_pSide[1 - iSide].get(), true);
        return;
    }
    std::swap(m_pSide[SIDE_X], m_pSide[SIDE_Y]);
    std::swap(m_strName[SIDE_X], m_strName[SIDE_Y]);
    for (int side : {SIDE_X, SIDE_Y})
    {
        m_preview[side].SetGraph(m_pSide[side].get());
        m_preview[side].Refresh(FALSE, TRUE);
        SetDlgItemText(NAME_EDIT[side], m_strName[side]);
    }
    SetDlgItemText(nID, CAPTION_CHOOSE);
    SetDlgItemText(SIDE_BUTTON[1 - iSide], CAPTION_SWAP);
    GetDlgItem(SEARCH_BUTTON[iSide])->ShowWindow(SW_SHOW);
    GetDlgItem(SEARCH_BUTTON[1 - iSide])->ShowWindow(SW_HIDE);
    Recompute(GetPhaseModel(), true);
}

void CDialogDynamicXYMerge::OnSearchButton(UINT nID)
{
    const int iSide = nID == IDC_MP_BUTTON_X2 ? SIDE_X : SIDE_Y;
    if (!m_pSide[1 - iSide])
        return;
    // A copy: the search may replace the other side's image meanwhile.
    const CImageSTM reference(m_pSide[1 - iSide].get());
    FindAssociatedImage(reference, iSide, m_bSilentSearch);
    Recompute(m_pSide[1 - iSide].get(), true);
}

void CDialogDynamicXYMerge::OnUnit(UINT nID)
{
    const bool bDegrees = nID == IDC_RADIO_UNIT1;
    CheckDlgButton(IDC_RADIO_UNIT1, bDegrees ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_UNIT2, bDegrees ? BST_UNCHECKED : BST_CHECKED);
    const UnitCaptions_t& captions = bDegrees ? DEGREE_CAPTIONS : RADIAN_CAPTIONS;
    SetDlgItemText(IDC_RANGE, captions.pszRange);
    SetDlgItemText(IDC_RADIO_RANGE1, captions.pszRange360);
    SetDlgItemText(IDC_RADIO_RANGE2, captions.pszRange180);
    SetDlgItemText(IDC_CENTRAL, captions.pszCentre);
    const double lfValue = m_editCentre.GetValue();
    if (bDegrees)
    {
        m_editCentre.SetMinimum(-180.0, true);
        m_editCentre.SetMaximum(360.0, true);
        m_editCentre.SetSteps(0, 1.0, 10.0, 20.0);
        m_editCentre.SetValue(RoundToNearestInt(lfValue * 180.0 / PI_SINGLE));
    }
    else
    {
        m_editCentre.SetMinimum(-PI_SINGLE, true);
        m_editCentre.SetMaximum(TWO_PI_SINGLE, true);
        m_editCentre.SetSteps(0, 0.01, 0.1, 0.2);
        m_editCentre.SetValue(lfValue * PI_SINGLE / 180.0);
    }
    m_editCentre.RefreshColor(false, true);
    Recompute(GetPhaseModel(), false);
}

void CDialogDynamicXYMerge::OnRange()
{
    const bool b360 = IsDlgButtonChecked(IDC_RADIO_RANGE1) == BST_CHECKED;
    CheckDlgButton(IDC_RADIO_RANGE1, b360 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_RANGE2, b360 ? BST_UNCHECKED : BST_CHECKED);
    Recompute(GetPhaseModel(), false);
}

LRESULT CDialogDynamicXYMerge::OnCentreChanged(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CNumericEdit*>(lParam) != &m_editCentre)
        return 0;
    m_editCentre.RefreshColor(false, true);
    Recompute(GetPhaseModel(), false);
    return 0;
}

void CDialogDynamicXYMerge::OnMergeOk()
{
    for (std::unique_ptr<CImageSTM>* pResult : {&m_pAmplitude, &m_pPhase})
    {
        if (!*pResult)
            return;
        const bool bAmplitude = pResult == &m_pAmplitude;
        m_preview[bAmplitude ? PREVIEW_AMPLITUDE : PREVIEW_PHASE].SetGraph(nullptr);
        // The preview's bitmap of it is no picture for a window, nor is the preview's handle, which
        // closes with the dialog: the window opens its own.
        (*pResult)->SetRedraw(TRUE);
        (*pResult)->m_hDrawDib = nullptr;
        bool bReturnView = true;
        if (!OpenGraphInNewStmDocument(pResult->get(), bAmplitude ? "amplitude" : "phase", bReturnView, ""))
            return;
        // The new document owns it now.
        pResult->release();
    }
    EndDialog(IDOK);
}

void CDialogDynamicXYMerge::OnCancel()
{
    m_preview[PREVIEW_AMPLITUDE].SetGraph(nullptr);
    m_preview[PREVIEW_PHASE].SetGraph(nullptr);
    m_pAmplitude.reset();
    m_pPhase.reset();
    EndDialog(IDCANCEL);
}
