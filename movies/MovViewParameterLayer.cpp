#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "movies/MovView.h"
#include "view/DialogGraphicLayerParam.h"

void CMovView::OnMovieParamLayer()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CGraphicLayer* pNamed = FindLayer(LAYER_NAME_PARAMETER);
    auto* pLayer = dynamic_cast<CGraphicLayerParam*>(pNamed);
    if (pNamed && !pLayer)
        return;
    CDialogGraphicLayerParam dialog(pLayer, this, pMovie);
    dialog.DoModal();
    InvalidateMovie(nullptr, TRUE);
    UpdateWindow();
}
