#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessRadialAverage.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_CANNOT_PROCESS = "Cannot process the image. ";
} // namespace

void CSTMView::OnFilterPlane()
{
    CGraphProcessPlane process;
    RunImageProcess(&process, true);
}

void CSTMView::OnFilterSelfCorrelation()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CImageSTM* pCorrelation = pImage->RunAutoCorrelation();
    if (!pCorrelation)
    {
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OpenImageInNewWindow(pCorrelation, "");
}

void CSTMView::OnFilterRadialAverage()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CGraphProcessRadialAverage process;
    CGraph* pCurve = RunGraphProcessOutput(process, pImage, true);
    if (!pCurve)
    {
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pCurve->AddProcess(process.GetName());
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pCurve, true))
    {
        LogMessage("[CSTMView::OnFilterRadialAverage] No window for the radial average");
        delete pCurve;
    }
}
