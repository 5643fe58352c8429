#include <memory>
#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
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
#include "process/SimilarImagesSource.h"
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

bool CSTMView::GetRecalibrationParameters(CImageSTM* pImage, bool bSeveralImages, MeasurePair_t* pX,
                                          MeasurePair_t* pY, MeasurePair_t* pZ, bool* pbLink, int* piZMode,
                                          CWnd* pParent)
{
    if (!pImage || !pX || !pY || !pZ || !pbLink || !piZMode)
        return false;
    const int iMode = bSeveralImages          ? CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT
                      : pImage->IsRelativeZ() ? CGraphProcessImageRecalibrate::RELATIVE_Z_RELATIVE
                                              : CGraphProcessImageRecalibrate::RELATIVE_Z_ABSOLUTE;
    CPropertySheetRecalibrate sheet("Recalibrate", pImage, iMode, pParent);
    if (sheet.DoModal() != IDOK)
        return false;
    const CMeasure xOffset = pImage->GetFastScanOffset();
    const CMeasure yOffset = pImage->GetSlowScanOffset();
    const CMeasure zMinimum(pImage->GetMinimum(), pImage->GetZAmplitude().GetUnit());
    *pX = sheet.GetAxisPair(0, xOffset, xOffset + pImage->GetXAmplitude());
    *pY = sheet.GetAxisPair(1, yOffset, yOffset + pImage->GetYAmplitude());
    *pZ = sheet.GetAxisPair(2, zMinimum, zMinimum + pImage->GetZAmplitude());
    *pbLink = sheet.m_bSquarePixels;
    const CPropertyPageRecalibrate* pZPage = sheet.GetAxisPage(2);
    *piZMode = pZPage ? pZPage->m_iZValue : iMode;
    return true;
}

void CSTMView::OnFilterRecalibrateImage()
{
    CImageSTM* pImage = GetImage();
    MeasurePair_t x;
    MeasurePair_t y;
    MeasurePair_t z;
    bool bLink = false;
    int iZMode = 0;
    if (!GetRecalibrationParameters(pImage, false, &x, &y, &z, &bLink, &iZMode, this))
        return;
    CGraphProcessImageRecalibrate process(x, y, z, iZMode, bLink);
    RunImageProcess(&process, true, process.GetName());
}

void CSTMView::OnFilterRecalibrateMultipleImages()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(pImage, SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates)
        return;
    CImageSTMSelectDialog dialog(*pCandidates, this, TRUE, TRUE);
    pCandidates.reset();
    if (dialog.CheckEnoughImages("") < 2 || dialog.DoModal() != IDOK)
        return;
    const CArray<CGraph*> selected = dialog.GetSelectedImages();
    MeasurePair_t x;
    MeasurePair_t y;
    MeasurePair_t z;
    bool bLink = false;
    int iZMode = 0;
    if (!GetRecalibrationParameters(pImage, true, &x, &y, &z, &bLink, &iZMode, this))
        return;
    for (CGraph* pGraph : selected)
    {
        CGraphProcessImageRecalibrate process(x, y, z, iZMode, bLink);
        CGraph* pResult = RunGraphProcessOutput(process, pGraph, false);
        if (!pResult)
        {
            LogMessage("[CSTMView::OnFilterRecalibrateMultipleImages] No result for \"%s\"",
                       pGraph->GetTitle().GetString());
            continue;
        }
        pResult->AddProcess(process.GetName());
        bool bReturnView = false;
        OpenGraphInNewStmDocument(pResult, "", bReturnView, "");
    }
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
