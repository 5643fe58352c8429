#include "process/DialogMergeBase.h"

#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/STMPalette.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/View.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT PREVIEW_IDS[CDialogMergeBase::IMAGES + 1] = {IDC_IM1, IDC_IM2, IDC_IM3, IDC_IM4};
constexpr UINT TITLE_IDS[CDialogMergeBase::IMAGES] = {IDC_ED1, IDC_ED2, IDC_ED3};
// The candidates: the other images sorted by date after the view's, of its size only.
constexpr int CANDIDATES_SORT_MODE = 2;
// Dialog units: the previews' left edges, top and side.
constexpr int PREVIEW_X[CDialogMergeBase::IMAGES + 1] = {10, 90, 170, 255};
constexpr int PREVIEW_Y = 18;
constexpr int PREVIEW_SIDE = 70;
} // namespace

BEGIN_MESSAGE_MAP(CDialogMergeBase, CDialogResizing)
ON_COMMAND(IDC_CHOOSE2, &CDialogMergeBase::OnChoose2)
ON_COMMAND(IDC_CHOOSE3, &CDialogMergeBase::OnChoose3)
ON_COMMAND(IDC_APPLY, &CDialogMergeBase::OnApply)
ON_COMMAND(IDC_BUTTON_MERGE_OK, &CDialogMergeBase::OnMergeOK)
ON_WM_DESTROY()
END_MESSAGE_MAP()

std::vector<CDialog::UnitItem_t>
CDialogMergeBase::CommonItems(const std::array<const char*, IMAGES>& previewLabels,
                              const std::array<const char*, IMAGES>& titleLabels,
                              const std::array<const char*, 2>& chooseLabels)
{
    std::vector<CDialog::UnitItem_t> items;
    for (int i = 0; i <= IMAGES; ++i)
    {
        items.push_back({"Static", i < IMAGES ? previewLabels[i] : "MERGED image:", SS_LEFT, PREVIEW_X[i], 6,
                         PREVIEW_SIDE, 10, IDC_STATIC});
        items.push_back({"Button", "", BS_OWNERDRAW | WS_DISABLED, PREVIEW_X[i], PREVIEW_Y, PREVIEW_SIDE,
                         PREVIEW_SIDE, PREVIEW_IDS[i]});
    }
    for (int i = 0; i < IMAGES; ++i)
    {
        items.push_back({"Static", titleLabels[i], SS_LEFT, PREVIEW_X[i], 96, 14, 10, IDC_STATIC});
        items.push_back(
            {"Edit", "", ES_READONLY, PREVIEW_X[i] + 14, 94, PREVIEW_SIDE - 14, 13, TITLE_IDS[i]});
    }
    items.push_back(
        {"Button", chooseLabels[0], WS_TABSTOP, PREVIEW_X[1], 111, PREVIEW_SIDE, 14, IDC_CHOOSE2});
    items.push_back(
        {"Button", chooseLabels[1], WS_TABSTOP, PREVIEW_X[2], 111, PREVIEW_SIDE, 14, IDC_CHOOSE3});
    items.push_back({"Button", "Apply", WS_TABSTOP, PREVIEW_X[3], 94, PREVIEW_SIDE, 14, IDC_APPLY});
    items.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, PREVIEW_X[3], 150, PREVIEW_SIDE, 14,
                     IDC_BUTTON_MERGE_OK});
    items.push_back({"Button", "Cancel", WS_TABSTOP, PREVIEW_X[3], 168, PREVIEW_SIDE, 14, IDCANCEL});
    return items;
}

CDialogMergeBase::CDialogMergeBase(UINT nIDTemplate, CView* pView, const CImageSTM* pImage)
    : CDialogResizing(nIDTemplate, pView), m_pView(pView), m_pSource(pImage)
{
    if (pImage)
        m_pImages[0].reset(new (std::nothrow) CImageSTM(*pImage));
    if (!m_pImages[0])
        m_bChosen[0] = false;
}

CDialogMergeBase::~CDialogMergeBase()
{
    // The previews only borrow the images.
    for (CButtonPreview& preview : m_ctrlPreview)
        preview.SetGraph(nullptr);
}

void CDialogMergeBase::SetPalette(CSTMPalette* pPalette)
{
    m_pPalette.reset(pPalette);
}

const CImageSTM* CDialogMergeBase::GetImage(int index) const
{
    return index >= 0 && index < IMAGES ? m_pImages[index].get() : nullptr;
}

bool CDialogMergeBase::IsChosen(int index) const
{
    return index >= 0 && index < IMAGES && m_bChosen[index];
}

void CDialogMergeBase::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    for (int i = 0; i <= IMAGES; ++i)
        DDX_Control(pDX, PREVIEW_IDS[i], m_ctrlPreview[i]);
    DDX_Control(pDX, IDC_APPLY, m_btnApply);
}

BOOL CDialogMergeBase::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    m_btnApply.EnableWindow(FALSE);
    for (int i = 0; i <= IMAGES; ++i)
    {
        m_ctrlPreview[i].InitPreview();
        SIZE removed{};
        m_ctrlPreview[i].MakeSquare(&removed);
    }
    ShowImage(0);
    return TRUE;
}

void CDialogMergeBase::ShowImage(int index)
{
    CImageSTM* pImage = m_pImages[index].get();
    m_ctrlPreview[index].SetGraph(pImage);
    if (!GetSafeHwnd())
        return;
    m_ctrlPreview[index].InitPreview();
    m_ctrlPreview[index].Invalidate();
    SetDlgItemText(TITLE_IDS[index], pImage ? pImage->GetTitle().GetString() : "");
}

BOOL CDialogMergeBase::SetChosenImage(int index, const CImageSTM* pImage)
{
    if (index < 1 || index >= IMAGES || !pImage)
        return FALSE;
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(*pImage));
    if (!pCopy || pCopy->GetRows() != pImage->GetRows() || pCopy->GetColumns() != pImage->GetColumns())
    {
        LogMessage("[CDialogMergeBase::SetChosenImage] No memory for a copy of the image");
        return FALSE;
    }
    m_ctrlPreview[index].SetGraph(nullptr);
    m_pImages[index] = std::move(pCopy);
    m_bChosen[index] = true;
    ShowImage(index);
    if (m_btnApply.GetSafeHwnd())
        m_btnApply.EnableWindow(TRUE);
    return TRUE;
}

void CDialogMergeBase::OnChoose2()
{
    ChooseImage(1);
}

void CDialogMergeBase::OnChoose3()
{
    ChooseImage(2);
}

void CDialogMergeBase::ChooseImage(int index)
{
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(m_pSource, CANDIDATES_SORT_MODE, true));
    CArray<CGraph*> none;
    CImageSTMSelectDialog dialog(pCandidates ? *pCandidates : none, this, FALSE, FALSE);
    if (dialog.CheckEnoughImages(NOT_MORE_IMAGES_TEXT) < 2)
    {
        if (CWnd* pButton = GetDlgItem(index == 1 ? IDC_CHOOSE2 : IDC_CHOOSE3))
            pButton->EnableWindow(FALSE);
        return;
    }
    if (dialog.DoModal() != IDOK)
        return;
    const CGraph* pChosen = dialog.GetFirstSelectedImage();
    if (pChosen && pChosen->IsImageSTM())
        SetChosenImage(index, static_cast<const CImageSTM*>(pChosen));
}

void CDialogMergeBase::OnApply()
{
    CImageSTM* pResult = Merge();
    if (!pResult)
        return;
    if (m_pPalette)
        pResult->SetPalette(m_pPalette.get());
    ShowResult(pResult);
    m_bMerged = true;
    Invalidate();
}

void CDialogMergeBase::ShowResult(CImageSTM* pResult)
{
    m_ctrlPreview[IMAGES].SetGraph(pResult);
    m_pResult.reset(pResult);
    if (!m_ctrlPreview[IMAGES].GetSafeHwnd())
        return;
    m_ctrlPreview[IMAGES].InitPreview();
    m_ctrlPreview[IMAGES].Invalidate();
}

void CDialogMergeBase::OnMergeOK()
{
    if (!m_pResult)
    {
        EndDialog(IDCANCEL);
        return;
    }
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(*m_pResult));
    if (!pCopy)
    {
        LogMessage("[CDialogMergeBase::OnMergeOK] No memory for a copy of the result");
        EndDialog(IDCANCEL);
        return;
    }
    // The new document takes the copy; when none could be made the copy stays ours and goes.
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (pOpener && pOpener->OpenGraphInImageDocument(pCopy.get(), PROCESS_NAME, ""))
        pCopy.release();
    else
        ShowMessageBox(NEW_DOCUMENT_FAILED_TEXT, MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}

void CDialogMergeBase::OnDestroy()
{
    ShowResult(nullptr);
    CDialogResizing::OnDestroy();
}
