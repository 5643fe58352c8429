#include "data/ImageSTM.h"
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
