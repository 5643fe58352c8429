#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "data/ImageMovie.h"
#include "data/STMPalette.h"
#include "files/DialogSaveMovie.h"
#include "files/GraphReader.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/DC.h"
#include "platform/win/Rect.h"
#include "view/STMDoc.h"

namespace
{
constexpr int AVI_QUALITY = 90;
} // namespace

BOOL CMovView::SaveMovieAsAVI(const CString& path, SIZE size)
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return FALSE;
    pMovie->SetSaveViewSettings(false);
    const BOOL bSaved = pMovie->SaveAsAVI(path, size,
                                          [this](CDC* pDC, const RECT& rect)
                                          {
                                              DrawMovie(pDC, rect);
                                              DrawMovieLayers(pDC, rect);
                                          });
    CRect rcClient;
    GetClientRect(&rcClient);
    pMovie->FitScaleToRect(rcClient);
    InvalidateMovie(nullptr, TRUE);
    UpdateWindow();
    return bSaved;
}

void CMovView::OnFileSaveMovieAs()
{
    CImageMovie* pMovie = GetMovie();
    CSTMDoc* pDoc = GetSTMDocument();
    if (!pMovie || !pDoc)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool b3D = pMovie->GetViewType();
    const int iColumns = std::max(pMovie->GetFrameColumns(), 1);
    const double lfRatio = b3D ? static_cast<double>(rcClient.Height()) / std::max<LONG>(rcClient.Width(), 1)
                               : static_cast<double>(pMovie->GetFrameRows()) / iColumns;
    const int iWidth = std::max<int>(rcClient.Width(), 1);
    const int iHeight =
        b3D ? std::max<int>(rcClient.Height(), 1) : std::max(static_cast<int>(iWidth * lfRatio), 1);
    CDialogSaveMovie dialog(nullptr,
                            GetProposedFileName(GetDocumentBaseName(pMovie->GetFileName(), false, false)),
                            SAVE_AS_FILTER, iWidth, iHeight, lfRatio, AVI_QUALITY, b3D ? 1 : 0);
    dialog.EnterSaveAsFolder();
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    dialog.RememberSaveAsFolder();
    const int iFilter = dialog.GetFilterIndex();
    if (iFilter == SAVE_AS_AVI)
    {
        // The extension is compared exactly, as the list writes it.
        if (path.Right(4) != ".AVI")
            path += ".AVI";
        SaveMovieAsAVI(path, SIZE{std::max(dialog.GetWidth(), 1), std::max(dialog.GetHeight(), 1)});
        return;
    }
    if (GetFileNameWithExtension(path).Find('.') < 0)
        path += ".mpp";
    pMovie->SetSaveViewSettings(iFilter == 1);
    pMovie->SetLayersSource(this);
    const bool bOwnFile = path == pMovie->GetFileName();
    if (!pMovie->SaveToFile(path))
        return;
    if (bOwnFile)
    {
        m_bInitialisationPending = true;
        pDoc->SetModifiedFlag(FALSE);
        InvalidateMovie(nullptr, TRUE);
        return;
    }
    // The window shows the file written, with the palette and the view it had.
    std::unique_ptr<CImageMovie> pRead = ReadMovieFromFile(path);
    if (!pRead)
    {
        LogMessage("[CMovView::OnFileSaveMovieAs] %s was written but does not read back as a movie",
                   path.GetString());
        return;
    }
    CImageMovie* pSaved = pRead.release();
    if (pMovie->GetPalette())
        pSaved->SetPalette(pMovie->GetPalette());
    pSaved->SetViewType(pMovie->GetViewType());
    pSaved->m_bContinuousPlay = pMovie->m_bContinuousPlay;
    pSaved->m_iDelay = pMovie->m_iDelay;
    StopTimer();
    pMovie->SetLayersSource(nullptr);
    pDoc->m_pGraph = pSaved;
    delete pMovie;
    pSaved->SetLayersSource(this);
    m_bInitialisationPending = true;
    pDoc->SetPathName(path, FALSE);
    pDoc->UpdateTitleFromGraph();
    pDoc->SetModifiedFlag(FALSE);
    InvalidateMovie(nullptr, TRUE);
}
