#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/MessageBox.h"
#include "process/DialogMatrixFilter.h"
#include "process/DialogPopcornFilter.h"
#include "process/DialogRemoveLines.h"
#include "process/DialogSpotCleaner.h"
#include "view/DialogFMAFMInversionProcedure.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_CANNOT_PROCESS = "Cannot process the image. ";

// A result of the image's own transforms in a new window, with the source view's type.
void OpenTurned(CSTMView* pView, CImageSTM* pResult)
{
    if (!pResult)
    {
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CSTMView* pNew = OpenImageInNewWindow(pResult, ""))
        pNew->SetViewType(pView->GetViewType(), false);
}
// The dialog on the images the interface lists: with one, the repair the dialog made opens; with
// several, the process the dialog kept runs on each and every result opens, or none when one fails.
void RunRemoveLines(CSTMView* pView, bool bOnlyThis)
{
    CImageSTM* pImage = pView->GetImage();
    if (!pImage)
        return;
    if (pImage->GetRows() < 2 || pImage->GetColumns() < 2)
    {
        ShowMessageBox(CDialogRemoveLines::MESSAGE_TOO_SMALL, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialogRemoveLines dialog(pImage, pView);
    if (!dialog.SelectGraphs(bOnlyThis, pImage) || dialog.GetGraphs().IsEmpty())
        return;
    if (dialog.DoModal() != IDOK)
        return;
    if (!dialog.IsMultiple())
    {
        if (CImageSTM* pResult = dialog.ReleaseResult())
            OpenImageInNewWindow(pResult, "");
        return;
    }
    ApplyAndOpenReporting(dialog, "CSTMView::OnProcessMultipleRemoveLines");
}
} // namespace

void CSTMView::OnFilterRotate90()
{
    if (CImageSTM* pImage = GetImage())
        OpenTurned(this, pImage->Rotate90(true));
}

void CSTMView::OnFilterRotate180()
{
    if (CImageSTM* pImage = GetImage())
        OpenTurned(this, pImage->Rotate180(true));
}

void CSTMView::OnFilterRotateMinus90()
{
    if (CImageSTM* pImage = GetImage())
        OpenTurned(this, pImage->RotateMinus90(true));
}

void CSTMView::OnProcessFilterMatrix()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogMatrixFilter dialog(this);
    dialog.SetImage(pImage);
    if (dialog.DoModal() != IDOK || !dialog.GetResult())
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(*dialog.GetResult());
    if (!pCopy)
    {
        LogMessage("[CSTMView::OnProcessFilterMatrix] Out of memory for the filtered image");
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OpenImageInNewWindow(pCopy, "matrix");
}

void CSTMView::OnStmProcessRemoveLines()
{
    RunRemoveLines(this, true);
}

void CSTMView::OnProcessMultipleRemoveLines()
{
    RunRemoveLines(this, false);
}

void CSTMView::OnFilterPopcorn()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogPopcornFilter dialog(this);
    dialog.SetImage(pImage);
    if (dialog.DoModal() != IDOK)
        return;
    CImageSTM* pResult = dialog.GetResult();
    if (!pResult)
    {
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pResult->SetRedraw(TRUE);
    pResult->SetPalette(pImage->GetPalette());
    OpenImageInNewWindow(pResult, "popcorn");
}

void CSTMView::OnFilterSpotCleaner()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogSpotCleaner dialog(pImage, this);
    if (dialog.DoModal() != IDOK || !dialog.GetWork())
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(*dialog.GetWork());
    if (!pCopy)
    {
        LogMessage("[CSTMView::OnFilterSpotCleaner] Out of memory for the cleaned image");
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OpenImageInNewWindow(pCopy, "Spot Cleaner");
}

void CSTMView::OnFMAFMInversion()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    if (!pImage->Has3dModesSettings() && ShowMessageBox(CDialogFMAFMInversionProcedure::NOT_3D_MODES_QUESTION,
                                                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialogFMAFMInversionProcedure dialog(pImage, false, this);
    dialog.DoModal();
}
