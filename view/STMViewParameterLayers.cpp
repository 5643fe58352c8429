#include <memory>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "platform/ui/Document.h"
#include "process/SimilarImagesSource.h"
#include "view/DialogGraphicLayerParam.h"
#include "view/STMView.h"

void CSTMView::OnAddParamLayer()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogGraphicLayerParam dialog(nullptr, this, pImage);
    dialog.DoModal();
    Repaint();
}

void CSTMView::OnAddParamLayerMultiple()
{
    CImageSTM* pImage = GetImage();
    CDocument* pDocument = GetDocument();
    if (!pImage || !pDocument)
        return;
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(pImage, SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates)
        return;
    CImageSTMSelectDialog select(*pCandidates, this, TRUE, TRUE);
    pCandidates.reset();
    if (select.CheckEnoughImages("") < 2 || select.DoModal() != IDOK)
        return;
    CDialogGraphicLayerParam dialog(nullptr, this, pImage);
    for (CView* pView : select.GetViewsOfSelectedImages(pDocument->GetDocTemplate()))
        dialog.AddTargetView(dynamic_cast<CSTMView*>(pView));
    dialog.DoModal();
    Repaint();
}
