#include "movies/DialogMovieCreateMovieFromImagesAndMovies.h"

#include <algorithm>

#include "controls/NumericEdit.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/MovFramesTimes.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/Files.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltWaitCursor.h"

BEGIN_MESSAGE_MAP(CDialogMovieCreateMovieFromImagesAndMovies, CDialogResizing)
ON_COMMAND(IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_SELECT_IMAGE,
           &CDialogMovieCreateMovieFromImagesAndMovies::OnSelect)
ON_COMMAND(IDC_BUTTON_ADD_CURRENT_SELECTION,
           &CDialogMovieCreateMovieFromImagesAndMovies::OnAddCurrentSelection)
ON_COMMAND(IDC_BUTTON_ADD_MULTIPLE_IMAGES_AND_MOVIES,
           &CDialogMovieCreateMovieFromImagesAndMovies::OnMultipleAdd)
ON_COMMAND(IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_REMOVE_FRAMES,
           &CDialogMovieCreateMovieFromImagesAndMovies::OnRemoveFrames)
ON_COMMAND(IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_OK, &CDialogMovieCreateMovieFromImagesAndMovies::OnOK)
ON_COMMAND(IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_CHANGE_FILE,
           &CDialogMovieCreateMovieFromImagesAndMovies::OnChangeFile)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDialogMovieCreateMovieFromImagesAndMovies::CDialogMovieCreateMovieFromImagesAndMovies(CMovView* pView)
    : CDialogResizing(IDD_DIALOG_MOVIE_FROM_STM_IMAGES_AND_OTHERS_MOVIES, pView), m_pView(pView)
{
    SetTemplateInDialogUnits(
        270, 250,
        {{"Static", "", SS_LEFT, 8, 6, 180, 10, IDC_STATIC_MOVIE_FROM_STM_FILE},
         {"Button", "Change file ...", WS_TABSTOP, 192, 4, 72, 14,
          IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_CHANGE_FILE},
         {"Button", "MOVIE PREVIEW:", BS_GROUPBOX, 6, 22, 124, 140, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 12, 34, 112, 112, IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_PREVIEW},
         {"Button", "CURRENT SELECTION:", BS_GROUPBOX, 138, 22, 124, 140, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 144, 34, 112, 112, IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_CURRENT},
         {"Static", "", SS_LEFT, 144, 166, 120, 10, IDC_STATIC_MOVIE_FROM_STM_CURRENT},
         {"ScrollBar", "", SBS_HORZ, 144, 178, 112, 10, IDC_SCROLLBAR_MOVIE_FROM_STM},
         {"Button", "&Select...", WS_TABSTOP, 144, 192, 54, 14,
          IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_SELECT_IMAGE},
         {"Button", "&Add to movie", WS_TABSTOP, 202, 192, 60, 14, IDC_BUTTON_ADD_CURRENT_SELECTION},
         {"Button", "&Multiple add ...", WS_TABSTOP, 144, 210, 64, 14,
          IDC_BUTTON_ADD_MULTIPLE_IMAGES_AND_MOVIES},
         {"Button", "&Remove frames ...", WS_TABSTOP, 12, 166, 80, 14,
          IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_REMOVE_FRAMES},
         {"Static", "Number of frames added:", SS_LEFT, 8, 196, 90, 10, IDC_STATIC_MOVIE_FROM_STM_FRAMES},
         {"Edit", "", ES_LEFT | WS_BORDER, 100, 194, 36, 12, IDC_EDIT_MOVIE_FROM_STM_FRAMES},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 230, 60, 14,
          IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_OK},
         {"Button", "Cancel", WS_TABSTOP, 200, 230, 60, 14, IDCANCEL}});
    CImageMovie* pBase = pView ? pView->GetMovie() : nullptr;
    if (!pBase)
        return;
    auto pBaseCopy = std::make_unique<CImageMovie>(pBase);
    pBaseCopy->m_bContinuousPlay = true;
    m_lfMaximum = pBase->GetMaximum();
    m_lfMinimum = pBase->GetMinimum();
    const CSTMPalette* pPalette = pBase->GetPalette();
    // The open images of the frame size: the frame image is only the reference of the search.
    if (std::unique_ptr<CImageSTM> pReference = pBase->GetCurrentFrameImage())
    {
        std::unique_ptr<CArray<CGraph*>> pImages(GetSimilarOpenImages(pReference.get(), 0, true));
        for (int i = 0; pImages && i < pImages->GetSize(); ++i)
            if (auto* pImage = dynamic_cast<CImageSTM*>((*pImages)[i]); pImage && pImage != pReference.get())
            {
                auto pCopy = std::make_unique<CImageSTM>(pImage);
                pCopy->SetPalette(pPalette);
                m_arrCandidates.push_back(std::move(pCopy));
            }
    }
    m_arrCandidates.insert(m_arrCandidates.begin(), std::move(pBaseCopy));
    std::unique_ptr<CArray<CGraph*>> pOpen(GetOpenGraphs());
    for (int i = 0; pOpen && i < pOpen->GetSize(); ++i)
    {
        CGraph* pGraph = (*pOpen)[i];
        if (!pGraph || !pGraph->IsMovie() || pGraph == pBase)
            continue;
        auto* pMovie = static_cast<CImageMovie*>(pGraph);
        if (pMovie->GetNumberOfRowsInHeader() != pBase->GetNumberOfRowsInHeader() ||
            pMovie->GetNumberOfColumnsInHeader() != pBase->GetNumberOfColumnsInHeader())
            continue;
        auto pCopy = std::make_unique<CImageMovie>(pMovie);
        pCopy->SetPalette(pPalette);
        pCopy->m_bContinuousPlay = true;
        m_arrCandidates.push_back(std::move(pCopy));
    }
}

CDialogMovieCreateMovieFromImagesAndMovies::~CDialogMovieCreateMovieFromImagesAndMovies()
{
    m_previewMovie.SetGraph(nullptr);
    m_previewCurrent.SetGraph(nullptr);
}

BOOL CDialogMovieCreateMovieFromImagesAndMovies::OnInitDialog()
{
    CZoltWaitCursor wait;
    CDialogResizing::OnInitDialog();
    SetWindowText("Create movie from images");
    if (!PrepareMovieFile())
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    PrepareAssemblyControls(this,
                            {{&m_previewMovie, IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_PREVIEW},
                             {&m_previewCurrent, IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_CURRENT}},
                            m_pEditFrames, IDC_EDIT_MOVIE_FROM_STM_FRAMES);
    m_nCurrent = 1;
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_FILE, m_strMovieFile);
    RefreshMovie(false);
    return TRUE;
}

BOOL CDialogMovieCreateMovieFromImagesAndMovies::PrepareMovieFile()
{
    if (m_arrCandidates.empty())
        return FALSE;
    const CCommonApp* pApp = GetCommonApp();
    m_strMovieFile = CreateFirstFreeMovieFile(pApp ? pApp->GetDefaultDataPath() : CString());
    // A data folder that takes no file leaves the movie to the temporary folder.
    if (char szTemporary[MAX_PATH + 1] = {};
        m_strMovieFile.IsEmpty() && GetTempPathA(MAX_PATH, szTemporary) > 0)
        m_strMovieFile = CreateFirstFreeMovieFile(szTemporary);
    if (m_strMovieFile.IsEmpty())
    {
        ShowMessageBox("Can not open a temporal file.\nPlease close or remove the movies of the data folder.",
                       MB_ICONERROR);
        return FALSE;
    }
    // The base movie as it shows, with room in its header for the additions.
    CImageMovie copy(static_cast<CImageMovie*>(m_arrCandidates.front().get()));
    copy.LoadFrame(-1);
    copy.ReserveHeaderSpace();
    if (!copy.SaveToFile(m_strMovieFile))
    {
        DeleteFileA(m_strMovieFile);
        m_strMovieFile.Empty();
        return FALSE;
    }
    return TRUE;
}

void CDialogMovieCreateMovieFromImagesAndMovies::RefreshMovie(bool bWriteHeader)
{
    CZoltWaitCursor wait;
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    if (bWriteHeader)
        CImageMovie::UpdateFileHeader(m_strMovieFile, m_header);
    m_pMovie = ReadMovieFromFile(m_strMovieFile);
    if (m_pMovie && !bWriteHeader)
    {
        m_header.Copy(*m_pMovie->GetHeader());
        m_header.ClearTitleLines();
        m_header.AddTitleLine(NATIVE_FILE_OWNER_LINE);
        m_header.AddTitleLine(CImageMovie::KIND_LINE);
        m_header.SetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_DOUBLE);
    }
    if (m_pMovie && m_pMovie->GetNumberOfFrames(false) == 0)
        m_pMovie.reset();
    if (m_pMovie)
    {
        m_pMovie->SetPalette(m_pView ? m_pView->GetMovie()->GetPalette() : nullptr);
        m_pMovie->SetCurrentFrame(m_pMovie->GetNumberOfFrames(true) - 1, TRUE);
        // The preview plays it from its last frame on, by the timer the button starts.
        m_pMovie->m_bContinuousPlay = true;
        m_pMovie->m_uTimerId = CButtonPreview::MOVIE_TIMER_ID;
    }
    if (!m_hWnd)
        return;
    if (m_pEditFrames)
        m_pEditFrames->SetValue(m_pMovie ? m_pMovie->GetNumberOfFrames(false) : 0, false, true);
    m_previewMovie.SetGraph(m_pMovie.get());
    m_previewMovie.Refresh(FALSE, TRUE);
    ShowCurrent();
}

void CDialogMovieCreateMovieFromImagesAndMovies::ShowCurrent()
{
    if (!m_hWnd || GetCandidateCount() < 2)
        return;
    m_previewCurrent.SetGraph(nullptr);
    CGraph* pCurrent = GetCandidate(m_nCurrent);
    m_pCurrentFrame.reset();
    if (pCurrent->IsMovie())
        m_pCurrentFrame = static_cast<CImageMovie*>(pCurrent)->GetCurrentFrameImage();
    m_previewCurrent.SetGraph(m_pCurrentFrame ? m_pCurrentFrame.get() : pCurrent);
    m_previewCurrent.Refresh(FALSE, TRUE);
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_CURRENT, pCurrent->GetTitle());
}

void CDialogMovieCreateMovieFromImagesAndMovies::AddExtremes(double lfMaximum, double lfMinimum)
{
    m_lfMaximum = std::max(m_lfMaximum, lfMaximum);
    m_lfMinimum = std::min(m_lfMinimum, lfMinimum);
    m_header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, m_lfMaximum);
    m_header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, m_lfMinimum);
}

bool CDialogMovieCreateMovieFromImagesAndMovies::AddImageFrame(const CImageSTM& image)
{
    std::unique_ptr<CImageSTM> pTurned = HalfTurnedImage(image);
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    const int nBefore = CImageMovie::GetNumberOfFramesInHeader(&m_header);
    const int iResult = CImageMovie::AppendFramesToMovieFile(m_strMovieFile, &m_header, pTurned.get(),
                                                             nBefore, FALSE, nullptr);
    const int nAfter = CImageMovie::GetNumberOfFramesInHeader(&m_header);
    if (nAfter > nBefore)
    {
        AddExtremes(image.GetMaximum(), image.GetMinimum());
        if (nAfter == 1)
            BuildMovieHeaderFromImage(m_header, image, 1, m_lfMaximum, m_lfMinimum, false);
    }
    return iResult == 1;
}

bool CDialogMovieCreateMovieFromImagesAndMovies::AddMovieFrames(CImageMovie& movie,
                                                                CProgressInterface* pProgress)
{
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    const int nBefore = CImageMovie::GetNumberOfFramesInHeader(&m_header);
    const int iResult =
        CImageMovie::AppendFramesToMovieFile(m_strMovieFile, &m_header, &movie, nBefore, FALSE, pProgress);
    if (CImageMovie::GetNumberOfFramesInHeader(&m_header) > nBefore)
        AddExtremes(movie.GetMaximum(), movie.GetMinimum());
    return iResult == 1;
}

void CDialogMovieCreateMovieFromImagesAndMovies::AddToMovie(const std::vector<int>& candidates)
{
    int nAdded = 0;
    for (const int i : candidates)
        if (i > 0 && i < GetCandidateCount())
            nAdded += GetCandidate(i)->IsMovie()
                          ? static_cast<CImageMovie*>(GetCandidate(i))->GetNumberOfFrames(false)
                          : 1;
    const int nFrames =
        m_pMovie ? m_pMovie->GetNumberOfFrames(true) : CImageMovie::GetNumberOfFramesInHeader(&m_header);
    if (nFrames + nAdded >= CImageMovie::MAX_FRAMES)
    {
        CString question;
        question.Format(QUESTION_FRAME_LIMIT, CImageMovie::MAX_FRAMES);
        if (ShowMessageBox(question, MB_OKCANCEL | MB_ICONERROR) != IDOK)
            return;
    }
    std::unique_ptr<CProgressInterface> pProgress = MakeProgress(PROGRESS_ADDING, nAdded);
    for (const int i : candidates)
    {
        if (i <= 0 || i >= GetCandidateCount())
            continue;
        CGraph* pSource = GetCandidate(i);
        const bool bAdded = pSource->IsMovie()
                                ? AddMovieFrames(*static_cast<CImageMovie*>(pSource), pProgress.get())
                                : AddImageFrame(*static_cast<CImageSTM*>(pSource));
        if (!pSource->IsMovie() && pProgress)
            pProgress->StepIt();
        if (!bAdded)
            break;
    }
    // The frames added have no place on the base movie's ramp.
    m_header.RemoveSection(CImageMovie::SECTION_PARAMETERS_EVOLUTION);
    FinishMovieHeader();
    RefreshMovie(true);
    if (m_pMovie)
        m_pMovie->RecalculateMaximumAndMinimum(FALSE, TRUE);
}

void CDialogMovieCreateMovieFromImagesAndMovies::FinishMovieHeader()
{
    CImageMovie movie;
    CImageHeader& header = *movie.GetHeader();
    header.Copy(m_header);
    header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, m_lfMaximum);
    header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, m_lfMinimum);
    CMovFramesTimes times;
    times.ReadFromHeader(&header);
    if (times.GetCount() > 0)
        movie.SetTotalTime(times.GetTimes()[times.GetCount() - 1]);
    const int iStoredSize = m_header.GetStoredHeaderSize();
    m_header.Copy(header);
    m_header.m_iStoredHeaderSize = iStoredSize;
    if (!CImageMovie::UpdateFileHeader(m_strMovieFile, m_header))
        LogMessage(
            "[CDialogMovieCreateMovieFromImagesAndMovies::FinishMovieHeader] The header of %s could not be "
            "written",
            m_strMovieFile.GetString());
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnAddCurrentSelection()
{
    if (GetCandidateCount() > 1)
        AddToMovie({m_nCurrent});
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnMultipleAdd()
{
    CArray<CGraph*> candidates;
    for (const auto& pCandidate : m_arrCandidates)
        candidates.Add(pCandidate.get());
    CImageSTMSelectDialog dialog(candidates, this, TRUE, TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<int> chosen;
    for (int i = 0; i < dialog.GetSelectedImages().GetSize(); ++i)
        for (int j = 1; j < GetCandidateCount(); ++j)
            if (GetCandidate(j) == dialog.GetSelectedImages()[i])
                chosen.push_back(j);
    AddToMovie(chosen);
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnSelect()
{
    CArray<CGraph*> candidates;
    for (const auto& pCandidate : m_arrCandidates)
        candidates.Add(pCandidate.get());
    CImageSTMSelectDialog dialog(candidates, this, FALSE, TRUE);
    if (dialog.DoModal() == IDOK && dialog.GetSelectedIndex() > 0 &&
        dialog.GetSelectedIndex() < GetCandidateCount())
    {
        m_nCurrent = dialog.GetSelectedIndex();
        ShowCurrent();
    }
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->GetDlgCtrlID() == IDC_SCROLLBAR_MOVIE_FROM_STM)
    {
        if (nSBCode == SB_LINEDOWN && m_nCurrent < GetCandidateCount() - 1)
            ++m_nCurrent;
        else if (nSBCode == SB_LINEUP && m_nCurrent >= 2)
            --m_nCurrent;
        ShowCurrent();
        return;
    }
    CDialogResizing::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnRemoveFrames()
{
    if (!m_pMovie || !m_pView)
        return;
    std::unique_ptr<CImageMovie> pKept(m_pView->RemoveFrames(m_pMovie.get(), false));
    if (!pKept)
        return;
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    // Through a new file beside it: the movie being read is never written over.
    if (!pKept->SaveToFile(m_strMovieFile))
        LogMessage("[CDialogMovieCreateMovieFromImagesAndMovies::OnRemoveFrames] %s keeps its frames",
                   m_strMovieFile.GetString());
    pKept.reset();
    RefreshMovie(false);
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnChangeFile()
{
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    MoveMovieFileTo(m_strMovieFile, this);
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_FILE, m_strMovieFile);
    RefreshMovie(true);
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnOK()
{
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    FinishMovieHeader();
    CDialogResizing::OnOK();
}

void CDialogMovieCreateMovieFromImagesAndMovies::OnCancel()
{
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    if (!m_strMovieFile.IsEmpty())
        DeleteFileA(m_strMovieFile);
    CDialogResizing::OnCancel();
}
