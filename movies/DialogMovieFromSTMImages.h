#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "platform/win/String.h"

class CImageMovie;
class CImageSTM;
class CNumericEdit;
class CSTMPalette;

// "Create movie from images": a movie file built frame by frame from the open images of the size
// of the image it starts from. Every image added goes into the file at once, the header is written
// after every change, and the movie is read back from the file to show how it grows. The file is
// made in the program's temporary folder as the first free "MOVIE_<n>.mpp"; OK leaves it for the
// caller to open, Cancel deletes it. GUI thread only.
class CDialogMovieFromSTMImages : public CDialogResizing
{
public:
    // The candidates sorted by acquisition time, or the first one kept first.
    static constexpr int SORT_BY_TIME = 1;
    static constexpr int SORT_BY_TIME_BUT_FIRST = 2;
    static constexpr int MAX_CANDIDATES = 1000;
    static constexpr const char* MESSAGE_NOT_ENOUGH =
        "There are not enough images to apply this process. At least you\nwill need two images with the same "
        "number of rows and columns.";
    static constexpr const char* MESSAGE_NO_MORE = "There are not more images to create a movie.";
    static constexpr const char* MESSAGE_NO_FILE = "Can not open a temporal file.\n";

    // The candidates: the image first, then the open images of its rows and columns.
    CDialogMovieFromSTMImages(CImageSTM* pImage, int iSortMode, CWnd* pParent);
    ~CDialogMovieFromSTMImages() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieFromSTMImages"; }
    BOOL OnInitDialog() override;

    // The first free name of the temporary folder, made exclusively (nothing at the path is ever
    // reused or followed); FALSE, with a message, when every name is taken.
    BOOL PrepareMovieFile();
    CString GetMovieFileName() const { return m_strMovieFile; }
    // Appends the images as frames, in order; the number stored.
    int AddImagesToMovie(const std::vector<const CImageSTM*>& images);
    // The last frame leaves the movie; the next image added takes its place in the file.
    void OnRemove();
    void OnAddToMovie();
    void OnMultipleAdd();
    // The images to add, in the order of the choice, from the select dialog over the candidates
    // (the first one fixed as the first choice with bFirstFixed); false when cancelled or fewer
    // than two candidates exist (said first).
    bool ChooseImages(CWnd* pParent, bool bFirstFixed, std::vector<const CImageSTM*>* pChosen);
    // The frame count into the header and the header into the file.
    BOOL FinishFile();
    void OnSelect();
    void OnChangeFile();
    int GetCandidateCount() const { return static_cast<int>(m_arrCandidates.size()); }
    const CImageSTM* GetCandidate(int i) const { return m_arrCandidates[static_cast<size_t>(i)].get(); }
    int GetCurrent() const { return m_iCurrent; }
    int GetFrameCount() const { return m_nLastFrame + 1; }
    CImageHeader& GetHeader() { return m_header; }
    const CImageMovie* GetMovie() const { return m_pMovie.get(); }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    // Frame count, extremes, Z amplitude and total time into the header, and the header into the file.
    void CompleteHeader(const CImageSTM& image, bool bConvertible);
    // The header into the file and the movie read back from it, with the previews.
    void RefreshMovie();
    void ShowCurrent();
    void RecomputeExtremes();

    std::vector<std::unique_ptr<CImageSTM>> m_arrCandidates;
    const CSTMPalette* m_pPalette = nullptr;
    int m_iCurrent = 0;
    CString m_strMovieFile;
    int m_nLastFrame = -1;
    CImageHeader m_header;
    std::unique_ptr<CImageMovie> m_pMovie;
    std::unique_ptr<CImageSTM> m_pLastFrame;
    std::vector<double> m_arrFrameMaxima;
    std::vector<double> m_arrFrameMinima;
    double m_lfMaximum = 0.0;
    double m_lfMinimum = 0.0;
    CDateTime m_startTime;
    std::unique_ptr<CNumericEdit> m_pEditFrames;
    CButtonPreview m_previewMovie;
    CButtonPreview m_previewCurrent;
    CButtonPreview m_previewLast;
};
