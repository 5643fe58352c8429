#include <memory>
#include <vector>

#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerMovProfiles.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/MessageBoxes.h"
#include "litho/expression/DialogPolynomial.h"
#include "movies/DialogMovieAdvancedDriftCorrection.h"
#include "movies/DialogMovieCreateMovieFromImagesAndMovies.h"
#include "movies/DialogMovieFFT.h"
#include "movies/DialogMovieFlooding.h"
#include "movies/MovPreviewDialog.h"
#include "movies/MovView.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/CurveView.h"
#include "view/ImageWindows.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

void CMovView::OnProcessFlooding()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogMovieFlooding dialog(this, pMovie);
    dialog.DoModal();
}

void CMovView::OnProcessFFT()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogMovieFFT dialog(pMovie, this);
    if (dialog.SetDesignFrame())
        dialog.DoModal();
}

void CMovView::OnProcessProfile()
{
    StartProfile(true);
}

void CMovView::OnProcessAverageProfile()
{
    StartProfile(false);
}

void CMovView::StartProfile(bool bProfile)
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (pMovie->GetViewType())
    {
        OnDisplayTopView();
        UpdateWindow();
    }
    auto* pLayer = new CGraphicLayerMovProfiles();
    pLayer->SetMovView(this);
    if (!AddLayer(pLayer))
        return;
    m_bProfileKind = bProfile;
    m_strCurrentTool = TOOL_PROFILE;
    m_strMeasureMode = MEASURE_POINT;
    m_arrToolPoints.clear();
    StartMeasuring();
}

void CMovView::MakeProfile()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie || m_arrToolPoints.size() < 2)
        return;
    std::vector<CPoint> cells;
    CArray<CPoint> layerPoints;
    for (const CPoint& point : m_arrToolPoints)
    {
        cells.emplace_back(ClientToMatrix(point));
        layerPoints.Add(cells.back());
    }
    if (const int n = GetLayerCount(); n > 0)
        if (auto* pLayer = dynamic_cast<CGraphicLayerMovProfiles*>(GetLayer(n - 1)))
            pLayer->SetPoints(layerPoints);
    std::unique_ptr<CImageSTM> pImage = pMovie->CreateProfileAcrossFrames(cells);
    if (!pImage)
        return;
    const CSTMDoc* pDoc = GetSTMDocument();
    pImage->SetTitle(PROFILE_TITLE_PREFIX + (pDoc ? pDoc->GetTitle() : pMovie->GetTitle()));
    CSTMView* pImageView = OpenImageInNewWindow(pImage.release(), "");
    if (!pImageView)
        return;
    if (CSTMDoc* pImageDoc = pImageView->GetSTMDocument())
        pImageDoc->SetModifiedFlag(TRUE);
    if (!m_bProfileKind)
    {
        // The column means of the profile image, as the image window's Y average gives them.
        pImageView->UpdateWindow();
        pImageView->SendMessage(WM_COMMAND, ID_FILTER_Y_AVERAGE);
        KeepAverageProfile(pImageView);
    }
}

void CMovView::KeepAverageProfile(CSTMView* pImageView)
{
    CGraphicLayerProfiles* pLayer = pImageView->GetCurrentProfile();
    auto* pCurveView = pLayer ? dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()) : nullptr;
    auto* pCurveDoc = pCurveView ? dynamic_cast<CSTMDoc*>(pCurveView->GetDocument()) : nullptr;
    if (!pCurveDoc || !pCurveDoc->m_pGraph)
        return;
    const CSTMDoc* pDoc = GetSTMDocument();
    pCurveDoc->m_pGraph->SetTitle(AVERAGE_PROFILE_TITLE_PREFIX +
                                  (pDoc ? pDoc->GetTitle() : GetMovie()->GetTitle()));
    pCurveDoc->UpdateTitleFromGraph();
    // The curve leaves the image's profile, so that closing the image does not close it.
    pLayer->SetProfileWindow(nullptr);
    pCurveView->SetProfileLayer(nullptr);
    pCurveView->SetProfileLinked(false);
    if (CSTMDoc* pImageDoc = pImageView->GetSTMDocument())
    {
        pImageDoc->SetModifiedFlag(FALSE);
        pImageDoc->OnCloseDocument();
    }
}

void CMovView::OnDisplayInfo()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CMovPreviewDialog dialog(pMovie, pMovie->GetFileName(), CDialogGraphPreview::MODE_EDIT_NAME, this,
                             GetSTMDocument());
    dialog.DoModal();
    InvalidateMovie(nullptr, FALSE);
}

void CMovView::OnProcessMovieFromImagesAndMovies()
{
    if (!GetMovie())
        return;
    CDialogMovieCreateMovieFromImagesAndMovies dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (CGraphDocumentOpener* pOpener = GetGraphDocumentOpener())
        pOpener->OpenDocumentFile(dialog.GetMovieFileName(), GRAPH_FILE_TYPE_NONE);
}

void CMovView::OnProcessConvertToSpectroscopyImaging()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    std::unique_ptr<CImageSpectroscopyImaging> pMap = pMovie->CreateSpectroscopyImaging();
    InvalidateMovie(nullptr, FALSE);
    if (!pMap)
    {
        ShowMessageBox(MESSAGE_TOO_MANY_FRAMES, MB_ICONEXCLAMATION);
        return;
    }
    const CSTMDoc* pDoc = GetSTMDocument();
    pMap->SetTitle("Movie from " + (pDoc ? pDoc->GetTitle() : pMovie->GetTitle()));
    if (!CSpectroscopyImagingView::OpenSpectroscopyDocument(pMap.release(), nullptr, true))
        ShowMessageBox("The new document couldn't be created.", MB_ICONEXCLAMATION);
}

void CMovView::OnDriftCorrectionAdvanced()
{
    if (!GetMovie())
        return;
    CDialogMovieAdvancedDriftCorrection dialog(this);
    dialog.DoModal();
}

void CMovView::OnFunctionGenerator()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    // The frame gives the grid, units and palette; it outlives the modal dialog.
    const std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage();
    CDialogPolynomial dialog(pFrame.get(), this);
    dialog.DoModal();
}
