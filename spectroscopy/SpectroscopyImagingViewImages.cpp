#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgressInterface.h"
#include "foundation/TextHelpers.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "spectroscopy/DialogStiffnessAndAdhesion.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/DialogFMAFMInversionProcedure.h"
#include "view/DialogLattice.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MOVIE_FILTER = "SPM Movies (*.m*)|*.m*||";
constexpr const char* MOVIE_EXTENSION = "mpp";
constexpr const char* DEFAULT_EVOLVING_CHANNEL = "Bias";

// A profiles layer of the two points, not using the influence radius.
std::unique_ptr<CGraphicLayerProfiles> ProfileLayer(const CString& name, POINT a, POINT b, CImageSTM* pImage)
{
    auto pLayer = std::make_unique<CGraphicLayerProfiles>(name);
    CArray<CPoint> points;
    points.Add(CPoint(a.x, a.y));
    points.Add(CPoint(b.x, b.y));
    pLayer->SetPoints(points);
    pLayer->SetImage(pImage);
    pLayer->SetUsingInfluenceRadius(false);
    pLayer->SetInfluenceRadius(0);
    return pLayer;
}
} // namespace

CSTMView* CSpectroscopyImagingView::ExtractImage(int iIndex)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pDataSet || !pOpener)
        return nullptr;
    CImageSTM* pImage = pDataSet->CreateDisplayImage(iIndex);
    if (!pImage)
        return nullptr;
    const CString title = pDataSet->GetTitle();
    pImage->SetTitle(GetDocumentBaseName(title, false, false) + " ()");
    const CString name = TextBeforeParenthesis(title);
    CString process;
    if (iIndex == -1)
        process.Format("Topography image from %s", name.GetString());
    else
    {
        const CMeasure ramp = pDataSet->GetRampValue(iIndex);
        process.Format("Spectroscopy image at %.3f%s from %s", ramp.GetValue(""), ramp.GetUnit().GetString(),
                       name.GetString());
    }
    CDocument* pDoc = pOpener->OpenGraphInImageDocument(pImage, process, "");
    if (!pDoc)
    {
        delete pImage;
        ShowMessageBox("Cannot load a new document", MB_ICONEXCLAMATION);
        return nullptr;
    }
    return dynamic_cast<CSTMView*>(pDoc->GetFirstView());
}

namespace
{
// Closes the document of the image window without asking.
void CloseImageWindow(CSTMView* pView)
{
    if (CDocument* pDoc = pView ? pView->GetDocument() : nullptr)
    {
        pDoc->SetModifiedFlag(FALSE);
        pDoc->OnCloseDocument();
    }
}

void HideFrameOf(CSTMView* pView)
{
    if (CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr)
        pFrame->ShowWindow(SW_HIDE);
}
} // namespace

void CSpectroscopyImagingView::OnLatticeCorrection()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    CSTMView* pTopographyView = pDataSet ? ExtractImage(-1) : nullptr;
    if (!pTopographyView || !pTopographyView->GetImage())
        return;
    HideFrameOf(pTopographyView);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->ActivateFrame();
    const int points = pDataSet->GetNumberOfPointsPerRamp();
    std::vector<std::unique_ptr<CImageSTM>> ramps;
    CDialogLattice dialog(CDialogLattice::MODE_LATTICE, pTopographyView->GetImage(), pTopographyView);
    for (int k = 0; k < points; ++k)
    {
        ramps.emplace_back(pDataSet->CreateDataImage(k));
        if (ramps.back())
            dialog.AddImage(ramps.back().get());
    }
    CSTMView* pResult = dialog.DoModal() == IDOK ? dialog.GetResultView() : nullptr;
    if (pResult && pResult->GetImage())
    {
        CWaitCursor wait;
        HideFrameOf(pResult);
        pDataSet->SetImage(-1, pResult->GetImage());
        const CLatticeCorrectionList& corrections = dialog.GetLatticePreview().GetCorrections();
        std::unique_ptr<CProgressInterface> pProgress = MakeProgress("Correcting Image", points);
        for (int k = 0; k < points; ++k)
        {
            if (CImageSTM* pRamp = ramps[static_cast<size_t>(k)].get())
            {
                for (int i = 0; i < corrections.GetCount(); ++i)
                    CMovFilter::ApplyLatticeCorrection(corrections.GetAt(i), pRamp->m_mxData);
                pRamp->UpdateLimits();
                pDataSet->SetImage(k, pRamp);
            }
            StepProgress(pProgress.get());
        }
        CloseImageWindow(pResult);
    }
    CloseImageWindow(pTopographyView);
    RefreshDisplay(true);
}

void CSpectroscopyImagingView::ShowProfileOnTopography(int c0, int r0, int c1, int r1)
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    CSTMView* pView = pDataSet ? ExtractImage(-1) : nullptr;
    if (!pView)
        return;
    // The image keeps its columns the other way round.
    const int C = pDataSet->GetNumberOfColumns();
    const POINT a = {C - 1 - c0, r0};
    const POINT b = {C - 1 - c1, r1};
    auto pLayer = ProfileLayer(LAYER_NAME_PROFILES, a, b, pView->GetImage());
    pView->SetProfilePoints(pLayer->GetPoints());
    pView->AddLayer(pLayer.release());
    pView->Invalidate(FALSE);
}

bool CSpectroscopyImagingView::BuildProfileImage(int c0, int r0, int c1, int r1)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pDataSet || !pOpener)
        return false;
    auto pLayer = ProfileLayer(LAYER_NAME_PROFILES, POINT{c0, r0}, POINT{c1, r1}, pDataSet->GetTopography());
    auto pImage = std::make_unique<CImageSTM>();
    std::unique_ptr<CCurve> pCurve(pDataSet->CreateCurve());
    if (!pCurve)
        return false;
    // A sine ramp needs the interpolation of the 3D modes, which is not part of the program.
    if (pDataSet->GetWaveType() == "Sine")
    {
        ShowMessageBox("3d Modes couldn't be generated\n", MB_ICONERROR);
        return false;
    }
    bool bResult = false;
    if (!pDataSet->MakeCrossSection(pLayer.get(), pImage.get(), pCurve.get(), &bResult, true))
        return false;
    CString title;
    title.Format("%s (%d,%d)-(%d,%d)", TextBeforeParenthesis(pDataSet->GetTitle()).GetString(), c0, r0, c1,
                 r1);
    pImage->SetTitle(title);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    CFrameWnd* pOwnFrame = GetParentFrame();
    const bool bPlaced = pOwnFrame && pOwnFrame->GetWindowPlacement(&placement);
    CWnd* pImageView = pOpener->OpenGraphInNewDocument(pImage.get(), true);
    if (bPlaced)
        pOwnFrame->SetWindowPlacement(&placement);
    if (!pImageView)
    {
        ShowMessageBox("Cannot create a new image", MB_ICONERROR);
        return false;
    }
    pImage.release();
    if (auto* pView = dynamic_cast<CView*>(pImageView))
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
    if (pOpener->OpenGraphInNewDocument(pCurve.get(), true))
        pCurve.release();
    return true;
}

CSpectroscopyImagingView* CSpectroscopyImagingView::ZoomToSelection()
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return nullptr;
    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
    ScreenToPixel(m_ptAnchor, &c0, &r0);
    ScreenToPixel(m_ptCurrent, &c1, &r1);
    pDataSet->ClampPixel(&c0, &r0);
    pDataSet->ClampPixel(&c1, &r1);
    auto* pZoom = new (std::nothrow) CImageSpectroscopyImaging;
    if (!pZoom)
        return nullptr;
    if (!pZoom->CopyZoom(pDataSet, std::min(c0, c1), std::max(c0, c1), std::min(r0, r1), std::max(r0, r1)))
    {
        delete pZoom;
        return nullptr;
    }
    return OpenSpectroscopyDocument(pZoom, this, true);
}

void CSpectroscopyImagingView::OnCreateMovie()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    CWaitCursor wait;
    CString base;
    CString extension;
    SplitAtFirstDot(pDataSet->GetTitle(), &base, &extension);
    CZoltFileDialog dialog(FALSE, MOVIE_EXTENSION, MakeValidFileName(base),
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, MOVIE_FILTER, this, 1);
    if (const CCommonApp* pApp = GetCommonApp())
        dialog.m_strInitialDir = pApp->GetSaveAsPath();
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    if (!CreateMovie(dialog.GetPathName()))
        ShowMessageBox("Could not create the movie " + dialog.GetPathName(), MB_ICONERROR);
}

bool CSpectroscopyImagingView::CreateMovie(const CString& path)
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int n = pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
    std::unique_ptr<CImageSTM> pFirst(n > 0 ? pDataSet->CreateDisplayImage(0) : nullptr);
    if (!pFirst)
        return false;
    CImageMovie movie;
    movie.SetHeaderFromSpectroscopyImaging(pFirst.get(), n);
    double lfMinimum = DBL_MAX;
    double lfMaximum = -DBL_MAX;
    for (int k = 0; k < n; ++k)
    {
        movie.SetFrameMinimum(k, pDataSet->GetImageMinimum(k));
        movie.SetFrameMaximum(k, pDataSet->GetImageMaximum(k));
        lfMinimum = std::min(lfMinimum, pDataSet->GetImageMinimum(k));
        lfMaximum = std::max(lfMaximum, pDataSet->GetImageMaximum(k));
    }
    movie.SetMinimum(lfMinimum);
    movie.SetMaximum(lfMaximum);
    CString channel = pDataSet->GetOutputChannel();
    if (channel.IsEmpty())
        channel = DEFAULT_EVOLVING_CHANNEL;
    movie.SetEvolvingOutputChannel(channel);
    const CMeasure first = pDataSet->GetRampValue(0);
    const CMeasure last = pDataSet->GetRampValue(n - 1);
    movie.SetInitialOutputValue(last < first ? last : first);
    movie.SetFinalOutputValue(last < first ? first : last);
    CImageHeader* pHeader = movie.GetHeader();
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(CImageMovie::KIND_LINE);
    // Written whole into a temporary file that replaces the target only when complete.
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            {
                CFile file;
                if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary) ||
                    pHeader->Write(&file, false) == 0)
                    return false;
            }
            auto pProgress = MakeProgress("Creating movie...", n);
            for (int k = 0; k < n; ++k)
            {
                std::unique_ptr<CImageSTM> pFrame(pDataSet->CreateDisplayImage(k));
                if (!pFrame)
                    return false;
                CImageSTM turned(pFrame.get());
                const int iRows = turned.GetRows();
                const int iColumns = turned.GetColumns();
                for (int r = 0; r < iRows; ++r)
                    for (int c = 0; c < iColumns; ++c)
                        turned.m_mxData[r][c] = pFrame->m_mxData[iRows - 1 - r][iColumns - 1 - c];
                turned.UpdateZAmplitude();
                // Appended at its own index behind the header already written.
                CImageHeader at(*pHeader);
                CImageMovie::SetNumberOfFramesInHeader(k, &at);
                if (CImageMovie::AppendFramesToMovieFile(temporaryPath, &at, &turned, k, TRUE,
                                                         pProgress.get()) != 1)
                    return false;
            }
            return true;
        });
    if (!bSaved)
    {
        LogMessage("[CSpectroscopyImagingView::CreateMovie] Could not write %s", path.GetString());
        return false;
    }
    if (CGraphDocumentOpener* pOpener = GetGraphDocumentOpener())
        pOpener->OpenDocumentFile(path, GRAPH_FILE_TYPE_NONE);
    return true;
}

void CSpectroscopyImagingView::OnFMAFMInversion()
{
    if (CImageSpectroscopyImaging* pDataSet = GetImaging())
    {
        CDialogFMAFMInversionProcedure dialog(pDataSet, false, this);
        dialog.DoModal();
    }
}

void CSpectroscopyImagingView::OnStiffnessAndAdhesion()
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return;
    if (!CDialogStiffnessAndAdhesion::CanRun(pDataSet))
    {
        ShowMessageBox(CDialogStiffnessAndAdhesion::FLAT_RAMP_TEXT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialogStiffnessAndAdhesion dialog(pDataSet, this);
    dialog.DoModal();
}
