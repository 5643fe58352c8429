#include <new>

#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveHistogram.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "litho/expression/DialogPolynomial.h"
#include "modes/calibration/DialogLinearize.h"
#include "platform/ui/Document.h"
#include "process/DialogBearingPlot.h"
#include "process/DialogFindMinMax.h"
#include "process/DialogFlooding.h"
#include "process/DialogRoughness.h"
#include "view/DialogThermalNoise.h"
#include "view/STMView.h"

void CSTMView::OnFunctionGenerator()
{
    CDialogPolynomial dialog(GetImage(), this);
    dialog.DoModal();
}

void CSTMView::OnProcessThermalNoise()
{
    CDialogThermalNoise dialog(this);
    dialog.DoModal();
}

void CSTMView::OnProcessLinearizeParabolic()
{
    OpenLinearization(CDialogLinearize::MODE_PARABOLIC);
}

void CSTMView::OnProcessLinearizeExponential()
{
    OpenLinearization(CDialogLinearize::MODE_EXPONENTIAL);
}

void CSTMView::OpenLinearization(int iMode)
{
    CDialogLinearize dialog(iMode, this);
    dialog.SetImage(GetImage());
    if (dialog.DoModal() != IDOK || !dialog.GetCorrectedImage())
        return;
    auto* pResult = new (std::nothrow) CImageSTM(*dialog.GetCorrectedImage());
    if (!pResult)
    {
        ShowMessageBox(MESSAGE_MEMORY_ERROR, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pResult->AddProcess(CDialogLinearize::RESULT_PROCESS);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pResult, true))
    {
        LogMessage("[CSTMView::OpenLinearization] No window for the linearised image");
        delete pResult;
        ShowMessageBox(MESSAGE_NO_NEW_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CSTMView::OnProcessRoughness()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogRoughness dialog(this);
    dialog.SetImage(pImage);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pCurve = new (std::nothrow)
        CCurveHistogram(CCurveHistogram::DEFAULT_X_UNIT, CCurveHistogram::DEFAULT_Y_UNIT, 0);
    if (!pCurve)
    {
        ShowMessageBox(MESSAGE_MEMORY_ERROR, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    dialog.FillHistogramCurve(pCurve);
    CString title;
    title.Format("Histogram from %s", GetDocument() ? GetDocument()->GetTitle().GetString() : "");
    pCurve->SetTitle(title);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pCurve, true))
    {
        LogMessage("[CSTMView::OnProcessRoughness] No window for the histogram");
        delete pCurve;
        ShowMessageBox(MESSAGE_NO_NEW_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Invalidate();
}

void CSTMView::OnProcessFlooding()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogFlooding dialog(this, pImage);
    dialog.DoModal();
}

void CSTMView::OnProcessFindMinMax()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    if (pImage->GetRows() < 2 || pImage->GetColumns() < 2)
    {
        ShowMessageBox(MESSAGE_BEARING_MINIMUM_SIZE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (pImage->GetXAmplitude().GetValue("") == 0.0 || pImage->GetYAmplitude().GetValue("") == 0.0)
    {
        ShowMessageBox(MESSAGE_ZERO_AMPLITUDES, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialogFindMinMax dialog(pImage, this);
    dialog.DoModal();
}

void CSTMView::OnStmProcessBearingPlot()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    if (pImage->GetRows() < 2 || pImage->GetColumns() < 2)
    {
        ShowMessageBox(MESSAGE_BEARING_MINIMUM_SIZE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialogBearingPlot dialog(pImage, this);
    if (dialog.DoModal() != IDOK)
        return;
    const auto* pResult = dynamic_cast<const CCurve*>(dialog.GetResult());
    auto* pCurve = pResult ? new (std::nothrow) CCurve(pResult) : nullptr;
    if (!pCurve)
        return;
    // The copy carries the preview's drawing settings; its window draws as curve windows do.
    pCurve->GetDrawingSettings()->SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pCurve, true))
    {
        LogMessage("[CSTMView::OnStmProcessBearingPlot] No window for the bearing plot");
        delete pCurve;
        ShowMessageBox(MESSAGE_NO_NEW_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
    }
}
