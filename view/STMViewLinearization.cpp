#include <new>

#include "data/ImageSTM.h"
#include "modes/calibration/DialogLinearize.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

void CSTMView::OnProcessLinearizeParabolic()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogLinearize dialog(this);
    dialog.SetImage(pImage);
    if (dialog.DoModal() != IDOK || !dialog.GetResultImage())
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(dialog.GetResultImage());
    if (pCopy)
        OpenImageInNewWindow(pCopy, CDialogLinearize::PROCESS_NAME);
}
