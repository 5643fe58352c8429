#include <algorithm>
#include <cstdlib>
#include <memory>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/LatticeCorrectionList.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "movies/DialogMovieRemoveFrames.h"
#include "movies/MovView.h"
#include "movies/MovieInformationToolBar.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "process/DialogRedim.h"
#include "process/FlattenPropertySheet.h"
#include "view/ButtonLattice.h"
#include "view/DialogEquali.h"
#include "view/DialogLattice.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

CMovView* CMovView::OpenFilteredMovie(CImageMovie* pMovie, const CString& processName)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (pMovie && pOpener)
    {
        pMovie->AddProcess(processName);
        if (auto* pView = dynamic_cast<CMovView*>(pOpener->OpenGraphInNewDocument(pMovie, true)))
        {
            if (CSTMDoc* pDoc = pView->GetSTMDocument())
            {
                pDoc->UpdateTitleFromGraph();
                pDoc->SetModifiedFlag(TRUE);
            }
            pView->PostToInformationToolBar(WM_MOVIE_LOADED);
            return pView;
        }
    }
    ShowMessageBox("Cannot load a new document", MB_ICONEXCLAMATION);
    return nullptr;
}

template <class F> void CMovView::OpenProcessedCopy(const char* pszProcessName, F operation)
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    auto pCopy = std::make_unique<CImageMovie>(pMovie);
    if (!operation(*pCopy))
        return;
    pCopy->LoadFrame(-1);
    if (OpenFilteredMovie(pCopy.get(), pszProcessName))
        pCopy.release();
}

void CMovView::OnProcessFitOffset()
{
    OpenProcessedCopy("offset", [](CImageMovie& movie) { return movie.AddOffsetFilter(nullptr) != FALSE; });
}

void CMovView::OnProcessFitPlane()
{
    OpenProcessedCopy("plane",
                      [](CImageMovie& movie) { return movie.AddPlaneFilter(nullptr, 0.0f, 0.0f) != FALSE; });
}

void CMovView::OnProcessFitPlaneGlobal()
{
    OpenProcessedCopy("global plane", [](CImageMovie& movie)
                      { return movie.AddPlanePerFrameFilter(nullptr, nullptr, nullptr) != FALSE; });
}

void CMovView::OnFilterDerivative()
{
    OpenProcessedCopy("derivative",
                      [](CImageMovie& movie)
                      {
                          movie.AddDerivativeFilter();
                          return true;
                      });
}

void CMovView::OnFilterReverse()
{
    OpenProcessedCopy("reverse",
                      [](CImageMovie& movie)
                      {
                          movie.AddReverseFilter();
                          return true;
                      });
}

void CMovView::OnFilterSmooth()
{
    OpenProcessedCopy("smooth",
                      [](CImageMovie& movie)
                      {
                          movie.AddSmoothFilter();
                          return true;
                      });
}

void CMovView::OnFilterIdentity()
{
    OpenProcessedCopy("identity", [](CImageMovie&) { return true; });
}

void CMovView::OnFilterRedimension()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogRedim dialog(pMovie->GetXAmplitude(), pMovie->GetYAmplitude(), this, pMovie->GetFrameRows(),
                        pMovie->GetFrameColumns());
    if (dialog.DoModal() != IDOK)
        return;
    OpenProcessedCopy("redimension",
                      [&dialog](CImageMovie& movie) {
                          return movie.AddRedimensionFilter(dialog.m_iNewRows, dialog.m_iNewColumns) != FALSE;
                      });
}

void CMovView::OnMovieFilterFlatten()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    const std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage();
    if (!pFrame)
        return;
    CFlattenPropertySheet sheet("Flatten filter", pFrame.get(), true, false, false, true, false, this);
    if (sheet.DoModal() != IDOK)
        return;
    const int iKind = sheet.GetFlattenKind();
    if (iKind != CMovFilter::FLATTEN_SIMPLE && iKind != CMovFilter::FLATTEN_SUBSTRATE)
        return;
    OpenProcessedCopy("flatten",
                      [&sheet, iKind](CImageMovie& movie)
                      {
                          if (iKind == CMovFilter::FLATTEN_SIMPLE)
                              movie.AddFlattenFilter(sheet.GetSubtractType(), sheet.GetDirection());
                          else
                              movie.AddFlattenSubstrateFilter(sheet.GetSubtractType(),
                                                              sheet.GetSubstrateFraction());
                          return true;
                      });
}

void CMovView::OnFilterEqualize()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogEquali dialog(pMovie, this);
    if (dialog.DoModal() != IDOK || !dialog.GetMovieResult())
        return;
    auto pCopy = std::make_unique<CImageMovie>(dialog.GetMovieResult());
    pCopy->LoadFrame(-1);
    if (OpenFilteredMovie(pCopy.get(), "equalize"))
        pCopy.release();
}

void CMovView::OnProcessConvertFrameToImage()
{
    CImageMovie* pMovie = GetMovie();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    std::unique_ptr<CImageSTM> pImage =
        pMovie ? pMovie->GetFrameImage(pMovie->GetCurrentFrame(TRUE), TRUE, "", "") : nullptr;
    CDocument* pDocument =
        pImage && pOpener ? pOpener->OpenGraphInImageDocument(pImage.get(), "", "") : nullptr;
    if (!pDocument)
        return;
    pImage.release();
    CopyParameterLayersToDocument(pDocument);
}

void CMovView::OnProcessConvertAllFramesToImages()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SaveFramesAsImages("", [this](CDocument* pDocument)
                                   { CopyParameterLayersToDocument(pDocument); });
    InvalidateMovie(nullptr, FALSE);
}

void CMovView::CopyParameterLayersToDocument(CDocument* pDocument) const
{
    CIniFile* pIni = GetIniFile();
    if (!pDocument || !pIni ||
        !pIni->GetBool(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_ADD_PARAMETER_LAYERS))
        return;
    if (auto* pImageView = dynamic_cast<CSTMView*>(pDocument->GetFirstView()))
        CopyParameterLayersTo(pImageView);
}

void CMovView::ReadParameterLayers(CImageHeader* pHeader)
{
    if (!pHeader || !pHeader->HasKey(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS))
        return;
    const int nLayers = std::clamp(
        static_cast<int>(pHeader->GetNumber(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS)), 0,
        pHeader->GetSectionKeys(CGraphicLayer::SECTION).GetSize());
    CString key;
    for (int i = 0; i < nLayers; ++i)
    {
        key.Format("%s %d", "Layer", i);
        const CString line = pHeader->GetString(CGraphicLayer::SECTION, key);
        const int iName = line.Find("Name: ");
        if (iName < 0)
            continue;
        CString name = line.Mid(iName + 6);
        if (const int iEnd = name.Find(';'); iEnd >= 0)
            name = name.Left(iEnd);
        if (name.Trim() != LAYER_NAME_PARAMETER)
            continue;
        auto* pLayer = new CGraphicLayerParam();
        pLayer->ReadFromHeader(pHeader, line);
        pLayer->SetSourceImage(GetMovie());
        AddLayer(pLayer);
    }
}

void CMovView::CopyParameterLayersTo(CSTMView* pView) const
{
    if (!pView)
        return;
    for (int i = 0; i < GetLayerCount(); ++i)
        if (const auto* pLayer = dynamic_cast<const CGraphicLayerParam*>(GetLayer(i)))
        {
            auto* pCopy = new CGraphicLayerParam(pLayer);
            pCopy->SetSourceImage(pView->GetImage());
            pCopy->SetActive(TRUE);
            pView->AddLayer(pCopy);
        }
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
}

void CMovView::OnProcessAverageFrame()
{
    CImageMovie* pMovie = GetMovie();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    std::unique_ptr<CImageSTM> pAverage = pMovie ? pMovie->CreateAverageFrame() : nullptr;
    if (pAverage && pOpener && pOpener->OpenGraphInImageDocument(pAverage.get(), "", ""))
        pAverage.release();
    InvalidateMovie(nullptr, FALSE);
}

CImageMovie* CMovView::RemoveFrames(const CImageMovie* pMovie, bool bOpen)
{
    if (!pMovie)
        return nullptr;
    CImageMovie edited(pMovie);
    CDialogMovieRemoveFrames dialog(&edited, this);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto pResult = std::make_unique<CImageMovie>(&edited);
    // The start moves to the first frame kept.
    const CMovFramesTimes& times = pResult->GetFramesTimes();
    const int iFirstPoint = times.GetCount() > 0 ? times.GetFrameNumber(0) : pResult->GetFirstFrame(false);
    const double lfShift = pMovie->GetFramesTimes().GetTime(iFirstPoint).GetValue("ms");
    pResult->SetAcquisitionStartTime(
        pMovie->GetAcquisitionStartTime().AddMilliseconds(static_cast<LONGLONG>(lfShift)));
    pResult->SetFirstFrame(pResult->GetFirstFrame(false));
    if (!bOpen)
        return pResult.release();
    CImageMovie* pOpened = pResult.get();
    if (!OpenFilteredMovie(pOpened, "remove frames"))
        return nullptr;
    return pResult.release();
}

void CMovView::OnProcessRemoveFrames()
{
    RemoveFrames(GetMovie(), true);
}

void CMovView::CorrectDrift(int iMethod, const char* pszProcessName)
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    const int iColumns = pMovie->GetNumberOfColumnsInHeader();
    const int iRows = pMovie->GetNumberOfRowsInHeader();
    if (iColumns != iRows || iRows < 1)
    {
        ShowMessageBox(MESSAGE_SQUARE_ONLY, MB_ICONEXCLAMATION);
        return;
    }
    if ((iRows & (iRows - 1)) != 0 &&
        ShowMessageBox(QUESTION_NOT_POWER_OF_TWO, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    OpenProcessedCopy(pszProcessName,
                      [iMethod](CImageMovie& movie) {
                          return movie.CorrectDrift(iMethod, -1.0, TRUE, CMovFilter::PADDING_MIDDLE) != FALSE;
                      });
}

void CMovView::OnDriftCorrectionFirstFrame()
{
    CorrectDrift(CImageMovie::DRIFT_FIRST_FRAME, "first frame auto drift correction");
}

void CMovView::OnDriftCorrectionSuccessiveFrames()
{
    CorrectDrift(CImageMovie::DRIFT_PREVIOUS_FRAME, "succesive frames auto drift correction");
}

void CMovView::OnExtractOffsetsCurve()
{
    const CImageMovie* pMovie = GetMovie();
    CCurve* pCurve = pMovie ? pMovie->CreateOffsetsCurve() : nullptr;
    if (pCurve && !OpenGraphInNewDocument(pCurve))
        delete pCurve;
}

void CMovView::ZoomToToolPoints()
{
    if (m_arrToolPoints.size() < 2)
    {
        LogMessage("[CMovView::ZoomToToolPoints] A rectangle needs two points");
        return;
    }
    const CPoint first = m_arrToolPoints[0];
    const CPoint second = m_arrToolPoints[1];
    const bool bSquare = std::abs(second.x - first.x) == std::abs(second.y - first.y);
    const POINT a = ClientToMatrix(first);
    POINT b = ClientToMatrix(second);
    if (bSquare)
    {
        const int iDx = std::abs(static_cast<int>(b.x - a.x));
        const int iDy = std::abs(static_cast<int>(b.y - a.y));
        const int iSx = b.x < a.x ? -1 : 1;
        const int iSy = b.y < a.y ? -1 : 1;
        if (iDx < iDy)
            b.y = a.y + iDx * iSy;
        else
            b.x = a.x + iDy * iSx;
    }
    OpenProcessedCopy("zoom",
                      [&](CImageMovie& movie) { return movie.AddCutFilter(a.x, a.y, b.x, b.y) != FALSE; });
}

void CMovView::RotateToToolPoints()
{
    if (m_arrToolPoints.size() < 2)
    {
        LogMessage("[CMovView::RotateToToolPoints] A line needs two points");
        return;
    }
    const double lfDegrees = GetRotationDegrees(m_arrToolPoints[0], m_arrToolPoints[1], m_iRotationType);
    CIniFile* pIni = GetIniFile();
    const BOOL bReduceCorners =
        pIni && pIni->GetBool(CImageSTM::SECTION_REPRESENTATION_SETTINGS, REDUCE_CORNERS_KEY) ? TRUE : FALSE;
    OpenProcessedCopy("rotate angle",
                      [&](CImageMovie& movie)
                      {
                          movie.AddRotateFilter(lfDegrees, bReduceCorners);
                          return true;
                      });
}

void CMovView::OnLattice()
{
    CImageMovie* pMovie = GetMovie();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pMovie || !pOpener)
        return;
    std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage();
    auto* pFrameView =
        pFrame ? dynamic_cast<CSTMView*>(pOpener->OpenGraphInNewDocument(pFrame.get(), false)) : nullptr;
    if (!pFrameView)
        return;
    CImageSTM* pShown = pFrame.release();
    // The frame's window lends the dialog its image, layers and the movie's title; the user never
    // sees it.
    if (CDocument* pFrameDocument = pFrameView->GetDocument(); pFrameDocument && GetDocument())
        pFrameDocument->SetTitle(GetDocument()->GetTitle());
    if (CFrameWnd* pFrameWindow = pFrameView->GetParentFrame())
        pFrameWindow->ShowWindow(SW_HIDE);
    std::vector<CLatticeCorrectionList> lists;
    {
        // The dialog only marks the corrections: the frame itself stays as it is.
        CDialogLattice dialog(CDialogLattice::MODE_LATTICE, pShown, pFrameView);
        dialog.SetParametersOnly(true);
        if (dialog.DoModal() == IDOK)
        {
            const CLatticeCorrectionList& corrections = dialog.GetLatticePreview().GetCorrections();
            if (corrections.GetCount() > 0)
                lists.assign(static_cast<std::size_t>(pMovie->GetNumberOfFrames(true)), corrections);
            else
                ShowMessageBox(MESSAGE_NO_LATTICE_CORRECTION, MB_ICONINFORMATION);
        }
    }
    if (CDocument* pDocument = pFrameView->GetDocument())
    {
        pDocument->SetModifiedFlag(FALSE);
        pDocument->OnCloseDocument();
    }
    if (!lists.empty())
        OpenProcessedCopy("lattice", [&](CImageMovie& movie)
                          { return movie.AddLatticeFilter(std::move(lists)) != FALSE; });
}

void CMovView::OnAutoLattice()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    std::vector<CLatticeCorrectionList> lists;
    if (!pMovie->ComputeAutoLatticeCorrections(&lists))
    {
        ShowMessageBox(MESSAGE_NO_AUTO_LATTICE, MB_ICONEXCLAMATION);
        return;
    }
    OpenProcessedCopy("auto lattice",
                      [&](CImageMovie& movie) { return movie.AddLatticeFilter(std::move(lists)) != FALSE; });
}
