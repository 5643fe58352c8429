#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/LithoCurves.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "movies/DialogMovieAdvancedDriftCorrection.h"
#include "movies/DialogMovieFromSTMImages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "process/DialogCorrelationSettings.h"
#include "process/DialogDerivateImage.h"
#include "process/DialogDilation.h"
#include "process/DialogWaveletAnalysis.h"
#include "process/SimilarImagesSource.h"
#include "shell/ZoltWaitCursor.h"
#include "view/CurveAnalysisHooks.h"
#include "view/CurveView.h"
#include "view/DialogContourPlotSettings.h"
#include "view/DialogDynamicXYMerge.h"
#include "view/DialogGaussianSmooth.h"
#include "view/DialogLayers.h"
#include "view/DialogMultipleDynamicZoom.h"
#include "view/DialogScaleBar.h"
#include "view/ImageWindows.h"
#include "view/STMDoc.h"
#include "view/STMPreviewDialog.h"
#include "view/STMView.h"

void CSTMView::OnDisplayLayers()
{
    EditLayers(
        [](CArray<CGraphicLayer*>& layers, CSTMView* pView)
        {
            CDialogLayers dialog(&layers, pView);
            return static_cast<int>(dialog.DoModal());
        });
    Repaint();
}

void CSTMView::OnFilterCrossCorrelation()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(pImage, SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates)
        return;
    CImageSTMSelectDialog dialog(*pCandidates, this, FALSE, FALSE);
    pCandidates.reset();
    if (dialog.CheckEnoughImages("") < 2 || dialog.DoModal() != IDOK)
        return;
    const auto* pOther = dynamic_cast<const CImageSTM*>(dialog.GetFirstSelectedImage());
    if (!pOther)
        return;
    CImageSTM* pResult = nullptr;
    {
        CZoltWaitCursor wait;
        pResult = CImageSTM::CrossCorrelation(pImage, pOther);
    }
    if (!pResult)
    {
        ShowMessageBox(CImageSTMSelectDialog::NO_MEMORY_TEXT, MB_OK | MB_ICONHAND);
        return;
    }
    OpenImageInNewWindow(pResult, "Cross correlation");
}

void CSTMView::OnButtonCorrelationSettings()
{
    CDialogCorrelationSettings dialog(this);
    dialog.DoModal();
}

void CSTMView::OnFilterDilation()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    if (!pImage->IsTopography() &&
        ShowMessageBox(MESSAGE_DILATION_NOT_TOPOGRAPHY, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialogDilation dialog(pImage, this);
    if (dialog.DoModal() != IDOK)
        return;
    const auto* pResult = dynamic_cast<const CImageSTM*>(dialog.GetResult());
    if (!pResult)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(pResult);
    if (!pCopy)
    {
        ShowMessageBox(CImageSTMSelectDialog::NO_MEMORY_TEXT, MB_OK | MB_ICONHAND);
        return;
    }
    OpenImageInNewWindow(pCopy, "Dilation");
}

void CSTMView::OnProcessFilterGaussianSmooth()
{
    if (CImageSTM* pImage = GetImage())
    {
        CDialogGaussianSmooth dialog(pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnFilterMultipleGaussianSmooth()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogGaussianSmooth dialog(pImage, this);
    if (dialog.SelectGraphs(false, pImage))
        dialog.DoModal();
}

void CSTMView::OnFilterDerivativeAdvanced()
{
    if (CImageSTM* pImage = GetImage())
    {
        CDialogDerivateImage dialog(pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnDisplayContourPlotSettings()
{
    CImageSTM* pImage = GetImage();
    auto* pLayer = dynamic_cast<CGraphicLayerContours*>(FindLayer(LAYER_NAME_CONTOURS));
    if (!pImage || !pLayer)
        return;
    const CGraphicLayerContours kept(pLayer);
    const bool bKeptComputed = pLayer->AreLevelsComputed();
    const int iKeptViewType = GetViewType();
    pLayer->SetImage(pImage);
    CDialogContourPlotSettings dialog(this);
    if (dialog.DoModal() == IDOK)
    {
        pLayer->SetActive(TRUE);
        pLayer->ComputeLevels();
        pImage->SetRedraw(TRUE);
        SetViewType(0, false);
        Repaint();
        return;
    }
    pLayer->SetBackgroundColor(kept.GetBackgroundColor());
    pLayer->SetLineColor(kept.GetLineColor());
    pLayer->SetExtremes(kept.m_lfMin, kept.m_lfMax);
    pLayer->SetNumberOfContours(kept.GetNumberOfContours());
    pLayer->SetShowImage(kept.GetShowImage());
    pLayer->m_bLevelsComputed = bKeptComputed;
    pLayer->SetActive(kept.IsActive());
    pLayer->ComputeLevels();
    if (dialog.HasChangedView())
    {
        SetViewType(iKeptViewType, false);
        pImage->SetRedraw(TRUE);
    }
    Repaint();
}

void CSTMView::OnProcessMultipleDynamicZoom()
{
    if (CImageSTM* pImage = GetImage())
    {
        CDialogMultipleDynamicZoom dialog(pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnDisplayInfo()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pImage));
    if (!pCopy)
        return;
    // An image read from a file can take that file apart; one made here comes from none.
    auto* pDoc = dynamic_cast<CSTMDoc*>(GetDocument());
    const CString strSource = pDoc ? pDoc->GetSourceFile() : CString();
    CSTMPreviewDialog dialog(pCopy.get(), !strSource.IsEmpty(), CDialogGraphPreview::MODE_EDIT_NAME, this,
                             pDoc);
    dialog.SetFileName(strSource);
    if (dialog.DoModal() == IDOK)
    {
        CImageHeader* pFrom = pCopy->GetHeader();
        CImageHeader* pTo = pImage->GetHeader();
        const std::pair<const char*, const char*> keys[] = {{"Miscellaneous", "Comments"},
                                                            {"General Info", "Force constant"},
                                                            {"Head Settings", "X Calibration"},
                                                            {"Head Settings", "Z Calibration"}};
        for (const auto& [pszSection, pszKey] : keys)
            if (pFrom && pTo && pFrom->HasKey(pszSection, pszKey))
            {
                const CString value = pFrom->GetString(pszSection, pszKey);
                if (!pTo->HasKey(pszSection, pszKey) || pTo->GetString(pszSection, pszKey) != value)
                {
                    pTo->SetString(pszSection, pszKey, value);
                    GetDocument()->SetModifiedFlag(TRUE);
                }
            }
        const struct
        {
            CMeasure (CImageSTM::*pGet)() const;
            void (CImageSTM::*pSet)(const CMeasure&);
        } amplitudes[] = {{&CImageSTM::GetXAmplitude, &CImageSTM::SetXAmplitude},
                          {&CImageSTM::GetYAmplitude, &CImageSTM::SetYAmplitude},
                          {&CImageSTM::GetZAmplitude, &CImageSTM::SetZAmplitude}};
        for (const auto& amplitude : amplitudes)
        {
            const CMeasure edited = (pCopy.get()->*amplitude.pGet)();
            if (edited.GetValue("\xC5") != (pImage->*amplitude.pGet)().GetValue("\xC5"))
            {
                (pImage->*amplitude.pSet)(edited);
                GetDocument()->SetModifiedFlag(TRUE);
            }
        }
    }
    Invalidate(TRUE);
}

void CSTMView::OnDisplayEditScaleBar()
{
    if (!GetImage() || !GetScaleBarLayer())
        return;
    CDialogScaleBar dialog(this);
    dialog.DoModal();
}

CRealPoint CSTMView::GetScaleBarPosition() const
{
    const CGraphicLayerScalebar* pLayer = GetScaleBarLayer();
    return pLayer ? pLayer->GetPosition() : CRealPoint(0.0, 0.0);
}

void CSTMView::SetScaleBarPosition(const CRealPoint& position)
{
    CGraphicLayerScalebar* pLayer = GetScaleBarLayer();
    if (!pLayer)
        return;
    pLayer->SetPosition(position);
    RedrawNow();
}

void CSTMView::OnProcessDynamicXYMerge()
{
    if (!GetImage())
        return;
    CDialogDynamicXYMerge dialog(this);
    dialog.DoModal();
}

int CSTMView::CheckSquareImageScales(CString* pText) const
{
    return CheckSquareImageScales(GetImage(), pText);
}

int CSTMView::CheckSquareImageScales(const CImageSTM* pImage, CString* pText)
{
    if (!pImage)
        return 0;
    static constexpr const char* POWER_OF_TWO =
        "Please, adjust to a 2^n dimensioned image before proceeding. (You can use \"Redimension\")";
    const CMeasure x = pImage->GetXAmplitude();
    const CMeasure y = pImage->GetYAmplitude();
    const struct
    {
        bool bFailed;
        int iBit;
        const char* pszMessage;
    } checks[] = {
        {pImage->GetColumns() != pImage->GetRows(), SQUARE_NOT_SQUARE,
         "Please, adjust to a square image before proceeding. (You can use \"Redimension\")"},
        {!IsPowerOfTwo(pImage->GetRows()), SQUARE_ROWS_NOT_POWER_OF_TWO, POWER_OF_TWO},
        {!IsPowerOfTwo(pImage->GetColumns()), SQUARE_COLUMNS_NOT_POWER_OF_TWO, POWER_OF_TWO},
        {x != y, SQUARE_SCALES_DIFFER,
         "X and Y scales must match before proceeding. (You can use \"Recalibrate\")"},
        {!x.IsLength(), SQUARE_X_NOT_LENGTH,
         "Please, adjust X scale to a length unit before proceeding. (You can use \"Recalibrate\")"},
        {!y.IsLength(), SQUARE_Y_NOT_LENGTH,
         "Please, adjust Y scale to a length unit before proceeding. (You can use \"Recalibrate\")"},
    };
    int result = 0;
    for (const auto& check : checks)
        if (check.bFailed)
        {
            result |= check.iBit;
            if (pText)
                *pText = check.pszMessage;
        }
    return result;
}

void CSTMView::OnProcessStmWavelet()
{
    if (!GetImage() || !HasWaveletAnalysisRunner())
        return;
    CString text;
    if (CheckSquareImageScales(&text) != 0)
    {
        ShowMessageBox(text, MB_OK | MB_ICONHAND);
        return;
    }
    OnProcessProfile();
    m_bWaveletLine = true;
}

void CSTMView::RunWaveletLine(CPoint p0, CPoint p1)
{
    m_bWaveletLine = false;
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    const auto nm = [](const CMeasure& measure)
    {
        const double factor = ConvertUnitFactor(measure.GetUnit().GetString(), "nm");
        return factor == -1.0 ? measure.GetValue("") : measure.GetValue("") * factor;
    };
    const double lx = nm(pImage->GetXPosition(std::abs(p1.x - p0.x), true));
    const double ly = nm(pImage->GetYPosition(std::abs(p1.y - p0.y), true));
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pImage));
    if (!pCopy)
        return;
    const int n = pImage->GetColumns();
    CDialogWaveletAnalysis dialog(pCopy.get(), nullptr, std::hypot(lx, ly), CPoint(p0.x, n - p0.y),
                                  CPoint(p1.x, n - p1.y), this);
    dialog.DoModal();
    Invalidate();
}

void CSTMView::OnFilterYAverage()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    SwitchToTopView();
    CRect client;
    GetClientRect(&client);
    m_arrLinePoints.RemoveAll();
    for (const int x : {client.left, client.right})
    {
        int column = 0;
        int row = 0;
        pImage->BitmapToMatrix(x, client.Height() / 2, &column, &row, true);
        m_arrLinePoints.Add(CPoint(column, row));
    }
    auto* pLayer = new (std::nothrow) CGraphicLayerProfiles(LAYER_NAME_PROFILES);
    if (!pLayer)
        return;
    pLayer->SetKind(CGraphicLayerProfiles::KIND_AVERAGE);
    // The list takes the layer first (deleting it when it cannot), so that no window is left
    // pointing at a layer that was not kept.
    if (!AddLayer(pLayer))
        return;
    CWnd* pWindow = AttachProfile(pLayer, nullptr, true);
    m_pCurrentProfile = pLayer;
    Invalidate();
    if (auto* pCurveWindow = dynamic_cast<CCurveView*>(pWindow))
        pCurveWindow->SetFrameToolBars();
}

void CSTMView::OnProcessMovieFromImages()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogMovieFromSTMImages dialog(pImage, CDialogMovieFromSTMImages::SORT_BY_TIME, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (CGraphDocumentOpener* pOpener = GetGraphDocumentOpener())
        pOpener->OpenDocumentFile(dialog.GetMovieFileName(), GRAPH_FILE_TYPE_NONE);
}

void CSTMView::OnProcessImageToLithoCurve()
{
    const CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    auto pCurves = std::make_unique<CLithoCurves>();
    pCurves->SetBaseImage(std::make_unique<CImageSTM>(*pImage));
    if (!pCurves->AttachCurvesOverImage(this))
        return;
    pCurves->SetTitle("Image to LithoCurve " + pImage->GetTitle());
    // The new document owns the curves once it is made; otherwise they are dropped here.
    if (OpenGraphInNewDocument(pCurves.get()))
        static_cast<void>(pCurves.release());
}

void CSTMView::OnImageAlignImages()
{
    if (!GetImage())
        return;
    CDialogMovieAdvancedDriftCorrection dialog(this);
    dialog.DoModal();
}
