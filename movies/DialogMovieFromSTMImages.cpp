#include "movies/DialogMovieFromSTMImages.h"

#include <algorithm>

#include "controls/NumericEdit.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/MovFramesTimes.h"
#include "data/STMPalette.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Units.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/Files.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr const char* PROGRESS_ADDING = "Adding images";
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovieFromSTMImages, CDialogResizing)
ON_COMMAND(IDC_BUTTON_SELECT_IMAGE4MOV, &CDialogMovieFromSTMImages::OnSelect)
ON_COMMAND(IDC_BUTTON_ADD_IMAGE2MOV, &CDialogMovieFromSTMImages::OnAddToMovie)
ON_COMMAND(IDC_BUTTON_ADD_MULTIPLE_IMAGES, &CDialogMovieFromSTMImages::OnMultipleAdd)
ON_COMMAND(IDC_BUTTON_REMOVE_LAST, &CDialogMovieFromSTMImages::OnRemove)
ON_COMMAND(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK, &CDialogMovieFromSTMImages::OnOK)
ON_COMMAND(IDC_BUTTON_MOVIE_FROM_STM_CHANGE_FILE, &CDialogMovieFromSTMImages::OnChangeFile)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDialogMovieFromSTMImages::CDialogMovieFromSTMImages(CImageSTM* pImage, int iSortMode, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_MOVIE_FROM_STM_IMAGES, pParent)
{
    SetTemplateInDialogUnits(
        400, 250,
        {{"Static", "", SS_LEFT, 8, 6, 300, 10, IDC_STATIC_MOVIE_FROM_STM_FILE},
         {"Button", "Change file ...", WS_TABSTOP, 320, 4, 72, 14, IDC_BUTTON_MOVIE_FROM_STM_CHANGE_FILE},
         {"Button", "MOVIE PREVIEW:", BS_GROUPBOX, 6, 22, 124, 140, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 12, 34, 112, 112, IDC_BUTTON_MOVIE_FROM_STM_PREVIEW},
         {"Button", "CURRENT FRAME:", BS_GROUPBOX, 138, 22, 124, 140, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 144, 34, 112, 112, IDC_BUTTON_MOVIE_FROM_STM_CURRENT},
         {"Button", "LAST FRAME:", BS_GROUPBOX, 270, 22, 124, 140, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 276, 34, 112, 112, IDC_BUTTON_MOVIE_FROM_STM_LAST},
         {"Static", "", SS_LEFT, 144, 166, 200, 10, IDC_STATIC_MOVIE_FROM_STM_CURRENT},
         {"ScrollBar", "", SBS_HORZ, 144, 178, 112, 10, IDC_SCROLLBAR_MOVIE_FROM_STM},
         {"Button", "&Select...", WS_TABSTOP, 144, 192, 54, 14, IDC_BUTTON_SELECT_IMAGE4MOV},
         {"Button", "&Add to movie", WS_TABSTOP, 202, 192, 60, 14, IDC_BUTTON_ADD_IMAGE2MOV},
         {"Button", "&Multiple add...", WS_TABSTOP, 270, 192, 64, 14, IDC_BUTTON_ADD_MULTIPLE_IMAGES},
         {"Button", "&Remove", WS_TABSTOP, 338, 192, 54, 14, IDC_BUTTON_REMOVE_LAST},
         {"Static", "Number of frames added:", SS_LEFT, 8, 196, 90, 10, IDC_STATIC_MOVIE_FROM_STM_FRAMES},
         {"Edit", "", ES_LEFT | WS_BORDER, 100, 194, 36, 12, IDC_EDIT_MOVIE_FROM_STM_FRAMES},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 260, 228, 60, 14, IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK},
         {"Button", "Cancel", WS_TABSTOP, 330, 228, 60, 14, IDCANCEL}});
    if (!pImage)
        return;
    std::unique_ptr<CArray<CGraph*>> pSimilar(GetSimilarOpenImages(pImage, SIMILAR_IMAGES_BY_DATE, true));
    std::vector<CImageSTM*> images;
    if (pSimilar)
        for (int i = 0; i < pSimilar->GetSize() && static_cast<int>(images.size()) < MAX_CANDIDATES; ++i)
            if (auto* pSimilarImage = dynamic_cast<CImageSTM*>((*pSimilar)[i]))
                images.push_back(pSimilarImage);
    if (images.empty() || images.front() != pImage)
        images.insert(images.begin(), pImage);
    // A stable order by acquisition time: equal times keep the list's order.
    const auto sorted = iSortMode == SORT_BY_TIME ? images.begin() : images.begin() + 1;
    std::stable_sort(sorted, images.end(),
                     [](const CImageSTM* a, const CImageSTM* b)
                     { return a->GetAcquisitionTime() < b->GetAcquisitionTime(); });
    m_pPalette = images.front()->GetPalette();
    for (CImageSTM* pCandidate : images)
    {
        m_arrCandidates.push_back(std::make_unique<CImageSTM>(pCandidate));
        m_arrCandidates.back()->SetPalette(m_pPalette);
    }
    const CImageSTM& first = *m_arrCandidates.front();
    if (first.GetRows() > 0 && first.GetColumns() > 0)
        m_lfMaximum = m_lfMinimum = first.m_mxData[0][0];
}

CDialogMovieFromSTMImages::~CDialogMovieFromSTMImages()
{
    for (CButtonPreview* pPreview : {&m_previewMovie, &m_previewCurrent, &m_previewLast})
        pPreview->SetGraph(nullptr);
}

BOOL CDialogMovieFromSTMImages::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Create movie from images");
    if (!PrepareMovieFile())
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    PrepareAssemblyControls(this,
                            {{&m_previewMovie, IDC_BUTTON_MOVIE_FROM_STM_PREVIEW},
                             {&m_previewCurrent, IDC_BUTTON_MOVIE_FROM_STM_CURRENT},
                             {&m_previewLast, IDC_BUTTON_MOVIE_FROM_STM_LAST}},
                            m_pEditFrames, IDC_EDIT_MOVIE_FROM_STM_FRAMES);
    if (auto* pBar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_SCROLLBAR_MOVIE_FROM_STM)))
        pBar->SetScrollRange(0, std::max(GetCandidateCount() - 1, 0));
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_FILE, m_strMovieFile);
    RefreshMovie();
    return TRUE;
}

BOOL CDialogMovieFromSTMImages::PrepareMovieFile()
{
    CZoltWaitCursor wait;
    char szTemporary[MAX_PATH + 1] = {};
    const CString folder = GetTempPathA(MAX_PATH, szTemporary) > 0 ? CString(szTemporary) : CString();
    m_strMovieFile = CreateFirstFreeMovieFile(folder);
    if (!m_strMovieFile.IsEmpty())
        return TRUE;
    ShowMessageBox(CString(MESSAGE_NO_FILE) + "Please close or remove the movies of the temporary folder.",
                   MB_ICONERROR);
    return FALSE;
}

void CDialogMovieFromSTMImages::OnChangeFile()
{
    m_previewMovie.SetGraph(nullptr);
    m_pMovie.reset();
    MoveMovieFileTo(m_strMovieFile, this);
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_FILE, m_strMovieFile);
    RefreshMovie();
}

int CDialogMovieFromSTMImages::AddImagesToMovie(const std::vector<const CImageSTM*>& images)
{
    std::unique_ptr<CProgressInterface> pProgress =
        MakeProgress(PROGRESS_ADDING, static_cast<int>(images.size()));
    int nStored = 0;
    for (const CImageSTM* pImage : images)
    {
        if (!pImage || pImage->GetRows() < 1 || pImage->GetColumns() < 1)
            continue;
        std::unique_ptr<CImageSTM> pTurned = HalfTurnedImage(*pImage);
        ++m_nLastFrame;
        if (m_nLastFrame == 0)
        {
            CImageMovie empty;
            if (!empty.WriteFileHeader(m_strMovieFile))
            {
                --m_nLastFrame;
                return nStored;
            }
            m_header.Copy(*empty.GetHeader());
            m_header.m_iStoredHeaderSize = m_header.GetHeaderSize();
            m_lfMaximum = m_lfMinimum = pTurned->m_mxData[0][0];
        }
        m_previewMovie.SetGraph(nullptr);
        m_pMovie.reset();
        const int iResult = CImageMovie::AppendFramesToMovieFile(m_strMovieFile, &m_header, pTurned.get(),
                                                                 m_nLastFrame, FALSE, nullptr);
        if (iResult != 1)
        {
            --m_nLastFrame;
            if (iResult == 0)
                return nStored;
            continue;
        }
        ++nStored;
        if (m_nLastFrame == 0)
        {
            BuildMovieHeaderFromImage(m_header, *pImage, m_nLastFrame + 1, m_lfMaximum, m_lfMinimum, true);
            m_startTime = pImage->GetAcquisitionTime();
        }
        // The times are the first frame's 0 s and "Total Time": the frames spread evenly between.
        CMovFramesTimes::ClearFramesSynchronization(&m_header);
        CArray<int> frames;
        CArray<CMeasure> times;
        frames.Add(0);
        times.Add(CMeasure(0.0, "s"));
        CMovFramesTimes::WriteFramesTimes(&m_header, frames, times);
        CImageMovie movie;
        movie.GetHeader()->Copy(m_header);
        const CString movieUnit = movie.GetZAmplitude().GetUnit();
        const double lfFactor = ConvertUnitFactor(pImage->GetZUnit().GetString(), movieUnit.GetString());
        const bool bConvertible = lfFactor != -1.0;
        const double lfScale = bConvertible ? lfFactor : 1.0;
        m_arrFrameMaxima.push_back(pImage->GetMaximum() * lfScale);
        m_arrFrameMinima.push_back(pImage->GetMinimum() * lfScale);
        m_lfMaximum = std::max(m_lfMaximum, m_arrFrameMaxima.back());
        m_lfMinimum = std::min(m_lfMinimum, m_arrFrameMinima.back());
        if (pProgress)
            pProgress->StepIt();
        CompleteHeader(*pImage, bConvertible);
    }
    return nStored;
}

void CDialogMovieFromSTMImages::CompleteHeader(const CImageSTM& image, bool bConvertible)
{
    CImageMovie movie;
    CImageHeader& header = *movie.GetHeader();
    header.Copy(m_header);
    movie.SetNumberOfFrames(m_nLastFrame + 1);
    header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, m_lfMaximum);
    header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, m_lfMinimum);
    const CString unit = bConvertible ? movie.GetZAmplitude().GetUnit() : CString("a.u.");
    movie.SetZAmplitude(CMeasure(m_lfMaximum - m_lfMinimum, unit));
    // The time of the frame added last after the first one; never negative.
    const LONGLONG llMilliseconds = (image.GetAcquisitionTime() - m_startTime).GetTotalMilliseconds();
    movie.SetTotalTime(CMeasure(std::max<LONGLONG>(llMilliseconds, 0) / 1000.0, "s"));
    const int iStoredSize = m_header.GetStoredHeaderSize();
    m_header.Copy(header);
    m_header.m_iStoredHeaderSize = iStoredSize;
    if (!CImageMovie::UpdateFileHeader(m_strMovieFile, m_header))
        LogMessage("[CDialogMovieFromSTMImages::CompleteHeader] The header of %s could not be written",
                   m_strMovieFile.GetString());
}

void CDialogMovieFromSTMImages::RecomputeExtremes()
{
    if (!m_arrFrameMaxima.empty())
        m_lfMaximum = *std::max_element(m_arrFrameMaxima.begin(), m_arrFrameMaxima.end());
    if (!m_arrFrameMinima.empty())
        m_lfMinimum = *std::min_element(m_arrFrameMinima.begin(), m_arrFrameMinima.end());
    m_header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, m_lfMaximum);
    m_header.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, m_lfMinimum);
}

void CDialogMovieFromSTMImages::RefreshMovie()
{
    CZoltWaitCursor wait;
    for (CButtonPreview* pPreview : {&m_previewMovie, &m_previewLast})
        pPreview->SetGraph(nullptr);
    m_pMovie.reset();
    m_pLastFrame.reset();
    if (m_nLastFrame >= 0)
    {
        CImageMovie::UpdateFileHeader(m_strMovieFile, m_header);
        m_pMovie = ReadMovieFromFile(m_strMovieFile);
    }
    if (m_pMovie)
    {
        m_pMovie->SetPalette(m_pPalette);
        m_pMovie->SetNumberOfFrames(m_nLastFrame + 1);
        m_pMovie->RecalculateMaximumAndMinimum(FALSE, FALSE);
        m_pMovie->SetCurrentFrame(m_nLastFrame, TRUE);
        m_pLastFrame = m_pMovie->GetCurrentFrameImage();
        if (m_pLastFrame)
            m_pLastFrame->SetPalette(m_pPalette);
        // The preview plays it from its last frame on, by the timer the button starts.
        m_pMovie->m_bContinuousPlay = true;
        m_pMovie->m_uTimerId = CButtonPreview::MOVIE_TIMER_ID;
    }
    if (!m_hWnd)
        return;
    m_previewMovie.SetGraph(m_pMovie.get());
    m_previewLast.SetGraph(m_pLastFrame.get());
    for (CButtonPreview* pPreview : {&m_previewMovie, &m_previewLast})
        pPreview->Refresh(FALSE, TRUE);
    ShowCurrent();
    for (const UINT nID :
         {static_cast<UINT>(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK), static_cast<UINT>(IDC_BUTTON_REMOVE_LAST)})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(m_nLastFrame >= 0 ? TRUE : FALSE);
    if (m_pEditFrames)
        m_pEditFrames->SetValue(m_nLastFrame + 1, false, true);
}

void CDialogMovieFromSTMImages::ShowCurrent()
{
    if (!m_hWnd || m_arrCandidates.empty())
        return;
    const CImageSTM* pCurrent = m_arrCandidates[static_cast<size_t>(m_iCurrent)].get();
    m_previewCurrent.SetGraph(const_cast<CImageSTM*>(pCurrent));
    m_previewCurrent.Refresh(FALSE, TRUE);
    SetDlgItemText(IDC_STATIC_MOVIE_FROM_STM_CURRENT, pCurrent->GetTitle());
}

void CDialogMovieFromSTMImages::OnSelect()
{
    CArray<CGraph*> candidates;
    for (const auto& pCandidate : m_arrCandidates)
        candidates.Add(pCandidate.get());
    CImageSTMSelectDialog dialog(candidates, this, FALSE, FALSE);
    if (dialog.CheckEnoughImages(MESSAGE_NO_MORE) < 2)
    {
        if (CWnd* pSelect = GetDlgItem(IDC_BUTTON_SELECT_IMAGE4MOV))
            pSelect->EnableWindow(FALSE);
        return;
    }
    if (dialog.DoModal() == IDOK && dialog.GetSelectedIndex() >= 0 &&
        dialog.GetSelectedIndex() < GetCandidateCount())
    {
        m_iCurrent = dialog.GetSelectedIndex();
        ShowCurrent();
    }
}

void CDialogMovieFromSTMImages::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->GetDlgCtrlID() == IDC_SCROLLBAR_MOVIE_FROM_STM)
    {
        if (nSBCode == SB_LINEUP && m_iCurrent > 0)
            --m_iCurrent;
        else if (nSBCode == SB_LINEDOWN && m_iCurrent < GetCandidateCount() - 1)
            ++m_iCurrent;
        ShowCurrent();
        return;
    }
    CDialogResizing::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDialogMovieFromSTMImages::OnAddToMovie()
{
    if (m_arrCandidates.empty())
        return;
    CZoltWaitCursor wait;
    AddImagesToMovie({m_arrCandidates[static_cast<size_t>(m_iCurrent)].get()});
    RefreshMovie();
}

bool CDialogMovieFromSTMImages::ChooseImages(CWnd* pParent, bool bFirstFixed,
                                             std::vector<const CImageSTM*>* pChosen)
{
    pChosen->clear();
    if (GetCandidateCount() < 2)
    {
        ShowMessageBox(MESSAGE_NOT_ENOUGH, MB_ICONERROR);
        return false;
    }
    CArray<CGraph*> candidates;
    for (const auto& pCandidate : m_arrCandidates)
        candidates.Add(pCandidate.get());
    CImageSTMSelectDialog dialog(candidates, pParent, TRUE, bFirstFixed ? TRUE : FALSE);
    if (dialog.DoModal() != IDOK)
        return false;
    for (int i = 0; i < dialog.GetSelectedImages().GetSize(); ++i)
        if (const auto* pImage = dynamic_cast<const CImageSTM*>(dialog.GetSelectedImages()[i]))
            pChosen->push_back(pImage);
    return !pChosen->empty();
}

void CDialogMovieFromSTMImages::OnMultipleAdd()
{
    std::vector<const CImageSTM*> chosen;
    if (GetCandidateCount() < 2)
    {
        ChooseImages(this, false, &chosen);
        if (CWnd* pMultiple = GetDlgItem(IDC_BUTTON_ADD_MULTIPLE_IMAGES))
            pMultiple->EnableWindow(FALSE);
        return;
    }
    if (!ChooseImages(this, false, &chosen))
        return;
    AddImagesToMovie(chosen);
    RefreshMovie();
}

void CDialogMovieFromSTMImages::OnRemove()
{
    CZoltWaitCursor wait;
    if (!m_arrFrameMaxima.empty())
    {
        m_arrFrameMaxima.pop_back();
        m_arrFrameMinima.pop_back();
    }
    RecomputeExtremes();
    if (m_nLastFrame >= 0)
        --m_nLastFrame;
    RefreshMovie();
}

void CDialogMovieFromSTMImages::OnOK()
{
    m_previewMovie.SetGraph(nullptr);
    m_previewLast.SetGraph(nullptr);
    m_pMovie.reset();
    FinishFile();
    CDialogResizing::OnOK();
}

void CDialogMovieFromSTMImages::OnCancel()
{
    m_previewMovie.SetGraph(nullptr);
    m_previewLast.SetGraph(nullptr);
    m_pMovie.reset();
    if (!m_strMovieFile.IsEmpty())
        DeleteFileA(m_strMovieFile);
    CDialogResizing::OnCancel();
}

BOOL CDialogMovieFromSTMImages::FinishFile()
{
    CImageMovie::SetNumberOfFramesInHeader(m_nLastFrame + 1, &m_header);
    if (CImageMovie::UpdateFileHeader(m_strMovieFile, m_header))
        return TRUE;
    LogMessage("[CDialogMovieFromSTMImages::FinishFile] The header of %s could not be written",
               m_strMovieFile.GetString());
    return FALSE;
}
