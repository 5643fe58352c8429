#include "view/DialogCLScanCalibrationTabCtrl.h"

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/MessageBoxes.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "view/DialogCLScanCalibration.h"
#include "view/STMView.h"

namespace
{
struct Slot_t
{
    const char* pszGroup;
    UINT nTitleID;
    UINT nPreviewID;
    UINT nButtonID;
};
const Slot_t SLOT_CONTROLS[CDialogCLScanCalibrationTabCtrl::SLOTS] = {
    {"Topography", IDC_EDIT_CLSCAN_CAL_TITLE1, IDC_BUTTON_CLSCAN_CAL_IM1, IDC_CLSCAN_CAL_BUTTON1},
    {"Sensor X", IDC_EDIT_CLSCAN_CAL_TITLE2, IDC_BUTTON_CLSCAN_CAL_IM2, IDC_CLSCAN_CAL_BUTTON2},
    {"Sensor Y", IDC_EDIT_CLSCAN_CAL_TITLE3, IDC_BUTTON_CLSCAN_CAL_IM3, IDC_CLSCAN_CAL_BUTTON3},
    {"X Scan", IDC_EDIT_CLSCAN_CAL_TITLE4, IDC_BUTTON_CLSCAN_CAL_IM4, IDC_CLSCAN_CAL_BUTTON4},
    {"Y Scan", IDC_EDIT_CLSCAN_CAL_TITLE5, IDC_BUTTON_CLSCAN_CAL_IM5, IDC_CLSCAN_CAL_BUTTON5},
};

// The acquisition channels of the drive and sensor signals, in the order they are tried.
struct Channel_t
{
    const char* pszChannel;
    int iSlot;
};
const Channel_t CHANNELS[] = {{"CH 5", CDialogCLScanCalibrationTabCtrl::SLOT_X_SCAN},
                              {"CH 6", CDialogCLScanCalibrationTabCtrl::SLOT_Y_SCAN},
                              {"CH 9", CDialogCLScanCalibrationTabCtrl::SLOT_SENSOR_X},
                              {"CH 10", CDialogCLScanCalibrationTabCtrl::SLOT_SENSOR_Y}};

std::vector<CDialog::UnitItem_t> PageItems()
{
    std::vector<CDialog::UnitItem_t> items;
    for (int i = 0; i < CDialogCLScanCalibrationTabCtrl::SLOTS; ++i)
    {
        const Slot_t& slot = SLOT_CONTROLS[i];
        const int y = 4 + 32 * i;
        items.push_back({"Button", slot.pszGroup, BS_GROUPBOX, 5, y, 240, 30, IDC_STATIC});
        items.push_back({"Button", "", BS_OWNERDRAW, 10, y + 8, 20, 20, slot.nPreviewID});
        items.push_back({"Edit", "", ES_READONLY, 35, y + 11, 130, 12, slot.nTitleID});
        items.push_back({"Button", "Choose image", WS_TABSTOP, 170, y + 10, 70, 14, slot.nButtonID});
    }
    items.push_back({"Button", "Size", BS_GROUPBOX, 5, 165, 240, 26, IDC_STATIC});
    items.push_back({"Static", "Size X:", 0, 10, 177, 50, 10, IDC_STATIC_CLSCAN_CAL_AMPL_X});
    items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, 62, 176, 55, 12, IDC_EDIT_CLSCAN_CAL_AMPL_X});
    items.push_back({"Static", "Size Y:", 0, 125, 177, 50, 10, IDC_STATIC_CLSCAN_CAL_AMP_Y});
    items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, 177, 176, 55, 12, IDC_EDIT_CLSCAN_CAL_AMPL_Y});
    return items;
}

bool IsTopographyImage(const CImageSTM* pImage)
{
    return pImage && pImage->IsTopography() && !pImage->IsCorrelationImage();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogCLScanCalibrationTabCtrl, CDialogResizing)
ON_COMMAND(IDC_CLSCAN_CAL_BUTTON1, &CDialogCLScanCalibrationTabCtrl::OnChooseImage1)
ON_COMMAND(IDC_CLSCAN_CAL_BUTTON2, &CDialogCLScanCalibrationTabCtrl::OnChooseImage2)
ON_COMMAND(IDC_CLSCAN_CAL_BUTTON3, &CDialogCLScanCalibrationTabCtrl::OnChooseImage3)
ON_COMMAND(IDC_CLSCAN_CAL_BUTTON4, &CDialogCLScanCalibrationTabCtrl::OnChooseImage4)
ON_COMMAND(IDC_CLSCAN_CAL_BUTTON5, &CDialogCLScanCalibrationTabCtrl::OnChooseImage5)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogCLScanCalibrationTabCtrl::OnNumericValueChanged)
END_MESSAGE_MAP()

CDialogCLScanCalibrationTabCtrl::CDialogCLScanCalibrationTabCtrl(int iSetIndex, CSTMView* pSourceView,
                                                                 CDialogCLScanCalibration* pDialog,
                                                                 CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_CLSCAN_CALIBRATION_TAB_CTRL, pParent), m_iSetIndex(iSetIndex),
      m_pSourceView(pSourceView), m_pDialog(pDialog), m_editSizeX(this), m_editSizeY(this)
{
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(250, 195, PageItems());
}

CDialogCLScanCalibrationTabCtrl::~CDialogCLScanCalibrationTabCtrl()
{
    for (CButtonPreview& preview : m_arrPreviews)
        preview.SetGraph(nullptr);
}

CImageSTM* CDialogCLScanCalibrationTabCtrl::GetImage(int iSlot) const
{
    return iSlot >= 1 && iSlot <= SLOTS ? m_arrImages[static_cast<size_t>(iSlot - 1)].get() : nullptr;
}

CButtonPreview* CDialogCLScanCalibrationTabCtrl::GetPreview(int iSlot)
{
    return iSlot >= 1 && iSlot <= SLOTS ? &m_arrPreviews[static_cast<size_t>(iSlot - 1)] : nullptr;
}

void CDialogCLScanCalibrationTabCtrl::SetImage(int iSlot, CImageSTM* pImage)
{
    if (iSlot < 1 || iSlot > SLOTS)
    {
        delete pImage;
        return;
    }
    const size_t i = static_cast<size_t>(iSlot - 1);
    m_arrPreviews[i].SetGraph(pImage);
    m_arrImages[i].reset(pImage);
    if (m_arrPreviews[i].m_hWnd)
    {
        m_arrPreviews[i].InitPreview();
        m_arrPreviews[i].Refresh(FALSE, TRUE);
    }
    SetSlotTitle(iSlot, pImage ? pImage->GetTitle() : CString());
}

void CDialogCLScanCalibrationTabCtrl::SetSlotTitle(int iSlot, const CString& strTitle)
{
    if (iSlot < 1 || iSlot > SLOTS)
        return;
    m_arrTitles[static_cast<size_t>(iSlot - 1)] = strTitle;
    if (m_hWnd)
        SetDlgItemText(SLOT_CONTROLS[iSlot - 1].nTitleID, strTitle);
}

CString CDialogCLScanCalibrationTabCtrl::GetSlotTitle(int iSlot) const
{
    return iSlot >= 1 && iSlot <= SLOTS ? m_arrTitles[static_cast<size_t>(iSlot - 1)] : CString();
}

bool CDialogCLScanCalibrationTabCtrl::IsComplete() const
{
    for (const auto& pImage : m_arrImages)
        if (!pImage)
            return false;
    return true;
}

void CDialogCLScanCalibrationTabCtrl::ShowSizes()
{
    if (!m_hWnd)
        return;
    m_editSizeX.SetValue(m_measSizeX.GetValue(nullptr), false, true);
    m_editSizeY.SetValue(m_measSizeY.GetValue(nullptr), false, true);
    SetDlgItemText(IDC_STATIC_CLSCAN_CAL_AMPL_X, "Size X (" + m_measSizeX.GetUnit() + "): ");
    SetDlgItemText(IDC_STATIC_CLSCAN_CAL_AMP_Y, "Size Y (" + m_measSizeY.GetUnit() + "): ");
}

BOOL CDialogCLScanCalibrationTabCtrl::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    for (int i = 0; i < SLOTS; ++i)
    {
        CButtonPreview& preview = m_arrPreviews[static_cast<size_t>(i)];
        if (preview.SubclassDlgItem(SLOT_CONTROLS[i].nPreviewID, this))
        {
            SIZE removed = {};
            preview.InitPreview();
            preview.MakeSquare(&removed);
        }
    }
    m_editSizeX.SubclassEdit(IDC_EDIT_CLSCAN_CAL_AMPL_X, this, false, 12, 3, true, 0.0, "Size X");
    m_editSizeY.SubclassEdit(IDC_EDIT_CLSCAN_CAL_AMPL_Y, this, false, 12, 3, true, 0.0, "Size Y");
    m_editSizeX.SetNotifyParent(true);
    m_editSizeY.SetNotifyParent(true);
    AssignImagesAutomatically();
    return TRUE;
}

void CDialogCLScanCalibrationTabCtrl::PlaceCopy(int iSlot, const CImageSTM* pImage)
{
    auto* pCopy = new CImageSTM(pImage);
    pCopy->SetPalette(pImage->GetPalette());
    pCopy->SetTitle(pImage->GetTitle());
    SetImage(iSlot, pCopy);
    if (iSlot == SLOT_TOPOGRAPHY)
    {
        m_measSizeX = pImage->GetXAmplitude().GetNormalized();
        m_measSizeY = pImage->GetYAmplitude().GetNormalized();
        ShowSizes();
    }
}

void CDialogCLScanCalibrationTabCtrl::AssignImagesAutomatically()
{
    const CImageSTM* pSource = m_pSourceView ? m_pSourceView->GetImage() : nullptr;
    std::unique_ptr<CArray<CGraph*>> pImages(pSource ? GetSimilarOpenImages(pSource, 0, false) : nullptr);
    if (!pImages)
        return;
    const int direction = m_iSetIndex == 0 ? 1 : -1;
    for (int i = 0; i < pImages->GetSize() && !IsComplete(); ++i)
    {
        CGraph* pGraph = (*pImages)[i];
        auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
        if (!pImage || pImage->GetXScanDirection() != direction)
            continue;
        if (!GetImage(SLOT_TOPOGRAPHY) && IsTopographyImage(pImage))
        {
            PlaceCopy(SLOT_TOPOGRAPHY, pImage);
            continue;
        }
        const CString channel = pImage->GetAcquisitionChannel();
        for (const Channel_t& row : CHANNELS)
            if (channel == row.pszChannel && !GetImage(row.iSlot))
            {
                PlaceCopy(row.iSlot, pImage);
                break;
            }
    }
    Invalidate();
}

void CDialogCLScanCalibrationTabCtrl::ChooseImage(int iSlot)
{
    if (iSlot < 1 || iSlot > SLOTS)
        return;
    const CImageSTM* pSource = m_pSourceView ? m_pSourceView->GetImage() : nullptr;
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        pSource ? GetSimilarOpenImages(pSource, SIMILAR_IMAGES_BY_DATE, true) : nullptr);
    CArray<CGraph*> none;
    CImageSTMSelectDialog select(pCandidates ? *pCandidates : none, this, FALSE, FALSE);
    pCandidates.reset();
    if (select.CheckEnoughImages(MESSAGE_NO_MORE_IMAGES) < 2)
    {
        if (CWnd* pButton = GetDlgItem(SLOT_CONTROLS[iSlot - 1].nButtonID))
            pButton->EnableWindow(FALSE);
        return;
    }
    if (select.DoModal() != IDOK || select.GetSelectedImages().GetSize() < 1)
        return;
    CGraph* pChosen = select.GetSelectedImages()[0];
    auto* pImage = pChosen && pChosen->IsImageSTM() ? static_cast<CImageSTM*>(pChosen) : nullptr;
    if (!pImage)
        return;
    if (iSlot == SLOT_TOPOGRAPHY && !IsTopographyImage(pImage))
    {
        ShowMessageBox(MESSAGE_ONLY_TOPOGRAPHY, MB_OK | MB_ICONEXCLAMATION);
        Invalidate();
        return;
    }
    PlaceCopy(iSlot, pImage);
    Invalidate();
    if (iSlot == SLOT_TOPOGRAPHY && m_pDialog && m_pDialog->m_hWnd)
        m_pDialog->PostMessage(CDialogCLScanCalibration::WM_CLSCAN_SET_CHANGED,
                               static_cast<WPARAM>(m_iCurrentSet), CDialogCLScanCalibration::CLSCAN_RELOAD);
}

LRESULT CDialogCLScanCalibrationTabCtrl::OnNumericValueChanged(WPARAM, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    CMeasure* pMeasure = pEdit == &m_editSizeX   ? &m_measSizeX
                         : pEdit == &m_editSizeY ? &m_measSizeY
                                                 : nullptr;
    if (!pMeasure)
        return 0;
    if (pEdit->GetValue() > 0.0)
        *pMeasure = CMeasure(pEdit->GetValue(), pMeasure->GetUnit());
    else
        pEdit->SetValue(pMeasure->GetValue(nullptr), false, true);
    return 0;
}
