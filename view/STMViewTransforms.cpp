#include <memory>
#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "platform/ui/FrameWnd.h"
#include "process/DialogMergeXYZ.h"
#include "process/ImageSTMMergeDialog.h"
#include "view/CurveView.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
// A copy of the image's palette for a merge dialog, or null when it has none.
CSTMPalette* CopyPalette(const CImageSTM* pImage)
{
    const CSTMPalette* pPalette = pImage ? pImage->GetPalette() : nullptr;
    return pPalette ? new (std::nothrow) CSTMPalette(*pPalette) : nullptr;
}
} // namespace

void CSTMView::OpenTransformedImage(CImageSTM* pResult, bool bSourceViewType)
{
    // A null result ends the command: the process has reported its failure.
    if (!pResult)
        return;
    CSTMView* pView = OpenImageInNewWindow(pResult, "");
    if (pView && bSourceViewType)
        pView->SetViewType(GetViewType(), false);
}

void CSTMView::OnFilterCosine()
{
    if (CImageSTM* pImage = GetImage())
        OpenTransformedImage(pImage->Cosine(true), false);
}

void CSTMView::OnFilterDerivative()
{
    if (CImageSTM* pImage = GetImage())
        OpenTransformedImage(pImage->DerivateProcess(true), false);
}

void CSTMView::OnFilterSmooth()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CImageSTM* pResult = pImage->Smooth(true);
    if (pResult)
        pResult->AddProcess("smooth");
    OpenTransformedImage(pResult, false);
}

void CSTMView::OnFilterHorizontalMirror()
{
    if (CImageSTM* pImage = GetImage())
        OpenTransformedImage(pImage->MirrorHorizontal(true), true);
}

void CSTMView::OnFilterVerticalMirror()
{
    if (CImageSTM* pImage = GetImage())
        OpenTransformedImage(pImage->MirrorVertical(true), true);
}

void CSTMView::OnFilterReverse()
{
    if (CImageSTM* pImage = GetImage())
        OpenTransformedImage(pImage->Reverse(true), true);
}

void CSTMView::OnProcessImageToCurve()
{
    CImageSTM* pImage = GetImage();
    std::unique_ptr<CGraph> pCurve(pImage ? pImage->ToCurve(true) : nullptr);
    if (!pCurve)
        return;
    // The curve's own document takes it; without one it stays ours and goes.
    CView* pView = OpenGraphInNewDocument(pCurve.get());
    if (!pView)
        return;
    pCurve.release();
    if (auto* pCurveView = dynamic_cast<CCurveView*>(pView))
        pCurveView->SetFrameToolBars();
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->ActivateFrame();
}

void CSTMView::OnFilterMerge()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CImageSTMMergeDialog dialog(this, pImage);
    dialog.SetPalette(CopyPalette(pImage));
    dialog.DoModal();
}

void CSTMView::OnFilterMergeXYZ()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogMergeXYZ dialog(this, pImage);
    dialog.SetPalette(CopyPalette(pImage));
    dialog.DoModal();
}
