#include <memory>
#include <new>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SimpleDIB.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Printing.h"
#include "platform/win/Rect.h"
#include "process/SimilarImagesSource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "spectroscopy/DataSetPageOutput.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/ImageViewOutput.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* NATIVE_EXTENSION = "gsi";
constexpr const char* SAVE_FILTER =
    "Spectroscopy imaging files (*.gsi)|*.gsi|Spectroscopy imaging files without "
    "settings (*.gsi)|*.gsi|Spectroscopy ASCII XYZF files (*.txt)|*.txt||";
// The similar images of the topography sorted by date, of its size only.
constexpr int SORT_BY_DATE = 2;
} // namespace

void CSpectroscopyImagingView::TakeTopography(const CImageSTM* pImage, bool bReplaced)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet || !pImage)
        return;
    pDataSet->SetTopographyImage(pImage);
    if (CImageSTM* pTopography = pDataSet->GetTopography(); pTopography && pDataSet->GetPalette())
        pTopography->SetPalette(pDataSet->GetPalette());
    RefreshDisplay(true);
    SetTopographyReplaced(bReplaced);
}

void CSpectroscopyImagingView::OnReplaceTopography()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    CImageSTM* pTopography = pDataSet ? pDataSet->GetTopography() : nullptr;
    if (!pTopography)
        return;
    pTopography->SetPalette(pDataSet->GetPalette());
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pTopography));
    if (!pCopy)
    {
        ShowMessageBox(CImageSTMSelectDialog::NO_MEMORY_TEXT, MB_ICONEXCLAMATION);
        return;
    }
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(pCopy.get(), SORT_BY_DATE, true));
    CArray<CGraph*> candidates;
    if (pCandidates)
        candidates.Copy(*pCandidates);
    pCandidates.reset();
    CImageSTMSelectDialog dialog(candidates, this, FALSE, FALSE);
    if (dialog.CheckEnoughImages("") <= 1 || dialog.DoModal() != IDOK)
        return;
    const CGraph* pChosen = dialog.GetFirstSelectedImage();
    if (pChosen && pChosen->IsImageSTM())
        TakeTopography(static_cast<const CImageSTM*>(pChosen), true);
}

void CSpectroscopyImagingView::OnResetTopography()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    if (!m_bTopographyReplaced || !pDataSet->GetSecondImage())
    {
        CString text;
        text.Format("The '%s' already has the original topography image.", pDataSet->GetTitle().GetString());
        ShowMessageBox(text, MB_ICONINFORMATION);
        return;
    }
    // The copy the data set keeps is taken as it stands: the data set replaces its own copy.
    const CImageSTM original(pDataSet->GetSecondImage());
    TakeTopography(&original, false);
}

BOOL CSpectroscopyImagingView::SaveAs(const CString& path, int iFilter)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    CSTMDoc* pDoc = GetSTMDocument();
    if (!pDataSet || !pDoc || path.IsEmpty())
        return FALSE;
    BOOL bSaved = FALSE;
    switch (iFilter)
    {
    case SAVE_WITH_SETTINGS:
    case SAVE_WITHOUT_SETTINGS:
        pDataSet->SetSavedWithViewSettings(iFilter == SAVE_WITH_SETTINGS);
        bSaved = pDataSet->SaveToFile(path, pDataSet->GetTopography());
        break;
    case SAVE_XYZF:
        bSaved = pDataSet->WriteAsciiXYZF(path);
        break;
    default:
        LogMessage("[CSpectroscopyImagingView::SaveAs] Unknown filter %d", iFilter);
        return FALSE;
    }
    if (!bSaved)
    {
        // The old file stays, and so do the document's name and its changes.
        ShowErrorMessage("Could not save the file " + path + "\n", "", true, false);
        return FALSE;
    }
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetSaveAsPath(GetFolderOfPath(path));
    pDoc->SetGraphNameFromPath(path);
    SetTopographyReplaced(false);
    return TRUE;
}

void CSpectroscopyImagingView::OnFileSaveAs()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    const CString name = GetProposedFileName(pDataSet->GetTitle());
    CZoltFileDialog dialog(FALSE, NATIVE_EXTENSION, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SAVE_FILTER,
                           this, 1);
    // The dialog starts in the last Save As folder; the process's current directory stays.
    if (const CCommonApp* pApp = GetCommonApp())
        dialog.m_strInitialDir = pApp->GetSaveAsPath();
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    SaveAs(dialog.GetPathName(), dialog.GetFilterIndex());
}

void CSpectroscopyImagingView::OnFilePageSetup()
{
    EditPageMargins(m_hWnd, m_rectMargins);
}

void CSpectroscopyImagingView::OnFilePrintCommand()
{
    m_bPreviewEnded = false;
    OnFilePrint();
}

void CSpectroscopyImagingView::OnFilePrintPreviewCommand()
{
    OnFilePrintPreview();
}

void CSpectroscopyImagingView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CImageView::OnPrepareDC(pDC, pInfo);
    if (pDC && pDC->IsPrinting() && pInfo)
        pInfo->SetMaxPage(1);
}

void CSpectroscopyImagingView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    m_bPrinting = true;
    // The cells are laid out in the page's square, then the window's own layout comes back.
    PrintDataSetPage(pDC, pInfo, GetDocumentTitle(), m_rectMargins,
                     [this, pDataSet](CDC* pPageDC, int iSide)
                     {
                         pDataSet->ComputeLayout(0, 0, iSide - 1, iSide - 1);
                         pDataSet->DrawImages(pPageDC, false);
                         DrawCurveMarks(pPageDC);
                     });
    CRect rcClient;
    GetClientRect(&rcClient);
    pDataSet->ComputeLayout(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    m_bPrinting = false;
    Invalidate(FALSE);
}

void CSpectroscopyImagingView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo)
{
    m_bPreviewEnded = true;
    CImageView::OnEndPrintPreview(pDC, pInfo);
}

void CSpectroscopyImagingView::OnCopyToClipboard()
{
    if (CImageSpectroscopyImaging* pDataSet = GetImaging())
        CopyDataSetPicture(this, pDataSet, [this](CDC* pDC) { OnDraw(pDC); });
}
