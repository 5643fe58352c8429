#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Dialog.h"
#include "process/DialogRedim.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessImageRecalibrate.h"
#include "process/GraphProcessImageRedimension.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessRadialAverage.h"
#include "process/PropertyPageRecalibrate.h"
#include "process/PropertySheetRecalibrate.h"
#include "view/DialogEquali.h"
#include "view/DialogFFTMeasure.h"
#include "view/DialogFFTReverse.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_CANNOT_PROCESS = "Cannot process the image. ";
} // namespace

void CSTMView::OnFilterPlane()
{
    CGraphProcessPlane process;
    RunImageProcess(&process, true, "plane");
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
    OpenImageInNewWindow(pCorrelation, "auto corr 2d");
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

void CSTMView::OnFilterRecalibrateImage()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CPropertySheetRecalibrate sheet("Recalibrate", pImage, CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT,
                                    this);
    if (sheet.DoModal() != IDOK)
        return;
    const CMeasure xOffset = pImage->GetFastScanOffset();
    const CMeasure yOffset = pImage->GetSlowScanOffset();
    const CMeasure zMinimum(pImage->GetMinimum(), pImage->GetZAmplitude().GetUnit());
    const MeasurePair_t x = sheet.GetAxisPair(0, xOffset, xOffset + pImage->GetXAmplitude());
    const MeasurePair_t y = sheet.GetAxisPair(1, yOffset, yOffset + pImage->GetYAmplitude());
    const MeasurePair_t z = sheet.GetAxisPair(2, zMinimum, zMinimum + pImage->GetZAmplitude());
    const CPropertyPageRecalibrate* pZ = sheet.GetAxisPage(2);
    CGraphProcessImageRecalibrate process(
        x, y, z, pZ ? pZ->m_iZValue : CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT,
        sheet.m_bSquarePixels);
    RunImageProcess(&process, true, process.GetName());
}

void CSTMView::OnProcessFilterRedimension()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogRedim dialog(pImage->GetXAmplitude(), pImage->GetYAmplitude(), this, pImage->GetRows(),
                        pImage->GetColumns());
    if (dialog.DoModal() != IDOK)
        return;
    constexpr int side = CGraphProcessImageRedimension::MAX_SIDE;
    if (dialog.m_iNewRows > side || dialog.m_iNewColumns > side)
    {
        CString message;
        message.Format("Maximum allowed size is %d x %d", side, side);
        ShowMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CGraphProcessImageRedimension process(dialog.m_iNewRows, dialog.m_iNewColumns);
    RunImageProcess(&process, true, "redimension");
}

void CSTMView::OnProcessFFTMeasurement()
{
    CImageSTM* pImage = GetImage();
    if (!CanMeasureFFT(pImage))
        return;
    CDialogFFTMeasure dialog(pImage, this);
    if (dialog.DoModal() != IDOK)
        return;
    const int iConvention = dialog.GetKConvention();
    if (iConvention >= 0 && iConvention < static_cast<int>(std::size(CDialogFFTMeasure::K_CONVENTION_TEXTS)))
        pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_K_CONVENTION,
                                       CDialogFFTMeasure::K_CONVENTION_TEXTS[iConvention]);
}

void CSTMView::OnProcessFFTReverse()
{
    if (CImageSTM* pImage = GetImage())
    {
        CDialogFFTReverse dialog(pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnProcessFilterEqualize()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogEquali dialog(pImage, this);
    if (dialog.DoModal() != IDOK || !dialog.GetResult())
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(dialog.GetResult());
    bool bReturnView = true;
    if (pCopy && !OpenGraphInNewStmDocument(pCopy, "equalize", bReturnView, ""))
        delete pCopy;
}
