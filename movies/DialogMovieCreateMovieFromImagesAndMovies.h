#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/ImageHeader.h"
#include "platform/win/String.h"

class CGraph;
class CImageMovie;
class CImageSTM;
class CMovView;
class CNumericEdit;
class CProgressInterface;

// "Create movie from images" of a movie window: a new movie file that starts as a copy of the
// window's movie and grows by the open images (a frame each) and the other open movies (all their
// enabled frames) of its frame size, in the default data folder. Every addition goes into the file
// at once with its header, and the file is read back to show the result; "Remove frames ..." edits
// it with the remove-frames dialog. OK leaves the file for the caller to open, Cancel deletes it.
// GUI thread only.
class CDialogMovieCreateMovieFromImagesAndMovies : public CDialogResizing
{
public:
    static constexpr const char* QUESTION_FRAME_LIMIT =
        "The maximum number of frames is %d.Do you want to continue?";
    static constexpr const char* PROGRESS_ADDING = "Adding to new movie";

    explicit CDialogMovieCreateMovieFromImagesAndMovies(CMovView* pView);
    ~CDialogMovieCreateMovieFromImagesAndMovies() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieCreateMovieFromImagesAndMovies"; }
    BOOL OnInitDialog() override;

    // A new file holding a copy of the window's movie; FALSE when none could be made.
    BOOL PrepareMovieFile();
    CString GetMovieFileName() const { return m_strMovieFile; }
    // Appends the candidates (indices of GetCandidate) in order; stops at the first that fails.
    void AddToMovie(const std::vector<int>& candidates);
    void OnAddCurrentSelection();
    void OnMultipleAdd();
    void OnSelect();
    void OnRemoveFrames();
    void OnChangeFile();

    // Candidate 0 is the window's movie; then the images, then the other movies.
    int GetCandidateCount() const { return static_cast<int>(m_arrCandidates.size()); }
    CGraph* GetCandidate(int i) const { return m_arrCandidates[static_cast<size_t>(i)].get(); }
    int GetCurrent() const { return m_nCurrent; }
    CImageHeader& GetHeader() { return m_header; }
    const CImageMovie* GetMovie() const { return m_pMovie.get(); }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    // False when the source stopped the adding.
    bool AddImageFrame(const CImageSTM& image);
    bool AddMovieFrames(CImageMovie& movie, CProgressInterface* pProgress);
    void AddExtremes(double lfMaximum, double lfMinimum);
    // Extremes and "Total Time" (the last frame time) into the header, the header into the file.
    void FinishMovieHeader();
    // The file read back; with bWriteHeader the header is written first, else it follows the file.
    void RefreshMovie(bool bWriteHeader);
    void ShowCurrent();

    CMovView* m_pView;
    std::vector<std::unique_ptr<CGraph>> m_arrCandidates;
    int m_nCurrent = 1;
    CString m_strMovieFile;
    CImageHeader m_header;
    std::unique_ptr<CImageMovie> m_pMovie;
    std::unique_ptr<CImageSTM> m_pCurrentFrame;
    double m_lfMaximum = 0.0;
    double m_lfMinimum = 0.0;
    std::unique_ptr<CNumericEdit> m_pEditFrames;
    CButtonPreview m_previewMovie;
    CButtonPreview m_previewCurrent;
};
