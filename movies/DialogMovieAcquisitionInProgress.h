#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"
#include "platform/win/Time.h"

class CChannelInput;
class CImageMovie;
class CImageSTMAcquired;
class CProgressInStatus;

// The run of a movie acquisition, from "Start Movie" to the last frame, "Stop & Save", "Cancel" or
// a write failure. The scan goes on frame after frame; at every frame end the DSP thread posts
// WM_MOVIE_FRAME_ACQUIRED here, and the dialog advances bias and set point, appends the frame of
// every displayed channel to that channel's movie file ("<saving name>.<channel>.MOV") and
// rewrites the file's header in place. Messages that come after the window went are dropped (the
// post finds no window). Modeless; it deletes itself when its window is destroyed. GUI thread
// only.
class CDialogMovieAcquisitionInProgress : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Movie Acquisition";
    static constexpr const char* CAPTION_SMALL = "Movie Acquisition in Progress";
    static constexpr const char* PLACEMENT_KEY = "Movie Acquisition dialog placement";
    static constexpr const char* CANCEL_QUESTION =
        "Warning.\nAll the frames in the movie will be lost.\nDo you really want to cancel?";
    static constexpr const char* EXISTS_QUESTION = "\nALREADY EXITS\nREPLACE ?";
    static constexpr const char* CANNOT_CREATE = "CANNOT CREATE FILE:\n";
    static constexpr const char* NOT_STARTED =
        "The board did not answer: the scan could not be brought to the start of a frame.\nThe movie "
        "acquisition does not start.";
    static constexpr const char* MOVIE_EXTENSION = "MOV";
    static constexpr const char* MOVIE_VERSION = "1.0 (April 2000)";

    explicit CDialogMovieAcquisitionInProgress(CWnd* pParent = nullptr);
    ~CDialogMovieAcquisitionInProgress() override;
    CDialogMovieAcquisitionInProgress(const CDialogMovieAcquisitionInProgress&) = delete;
    CDialogMovieAcquisitionInProgress& operator=(const CDialogMovieAcquisitionInProgress&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogMovieAcquisitionInProgress"; }

    // The window, the small form when the drift correction is off.
    BOOL Create(CWnd* pParent);
    void OnButtonStopAndSave();
    void OnButtonCancel();
    void OnCancel() override;
    void OnOK() override {}

    // One frame: see the class comment. wParam and lParam the scan offsets in DAC units.
    LRESULT OnFrameAcquired(WPARAM wParam, LPARAM lParam);

    // The seconds from one local time to a later one, a day added when the later one reads earlier
    // (a run across midnight); in hundredths of a second, as the header records it.
    static double ElapsedSeconds(const SYSTEMTIME& start, const SYSTEMTIME& now);
    static CString FormatTime(const SYSTEMTIME& time);
    // The header of a movie under acquisition after frame k (the frames stored before this one),
    // from the frame's image and input channel (none at the start of the run).
    void WriteFrameHeader(CImageMovie& movie, const CImageSTMAcquired& image,
                          const CChannelInput* pChannel) const;

    int GetFrameCounter() const { return m_iFrameCounter; }
    void SetFrameCounter(int iFrames) { m_iFrameCounter = iFrames; }
    void SetTimes(const SYSTEMTIME& start, const SYSTEMTIME& now)
    {
        m_tStart = start;
        m_tCurrent = now;
    }
    void SetFrameOffsets(int iX, int iY)
    {
        m_iFrameOffsetX = iX;
        m_iFrameOffsetY = iY;
    }
    const std::vector<CString>& GetPaths() const { return m_arrPaths; }
    bool IsDriftCorrectionOn() const { return m_iDriftMethod >= 0; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void PostNcDestroy() override;
    LRESULT OnMovieFrameAcquired(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The displayed images and their channels, from the channels viewers.
    void RefillImages();
    // The scan at the first line of a frame and the board idle-acknowledged; false when the thread
    // or the board did not answer within their bounds.
    bool BringScanToFrameStart();
    // False when the run was abandoned (an existing file kept, a file that cannot be made).
    bool PrepareFiles();
    void UpdateFinishTime();
    void ShowTexts();
    // The drift between frames corrected from the topography's frame (the first image's without
    // one); its shift and correlation shown.
    void CorrectDrift();
    // The displayed channels' viewers, enabled or not.
    static void EnableViewers(bool bEnable);

    int m_iFrameCounter = 0;
    int m_iChannelCount = 0;
    int m_iDriftMethod = -1;
    bool m_bDeleteFiles = true;
    bool m_bNoConfirmation = false;
    bool m_bClosing = false;
    int m_iFrameOffsetX = 0;
    int m_iFrameOffsetY = 0;
    double m_lfBiasIncrement = 0.0;
    double m_lfSetPointIncrement = 0.0;
    CString m_strSetPointUnit = "V";
    SYSTEMTIME m_tStart{};
    SYSTEMTIME m_tCurrent{};
    std::vector<CString> m_arrPaths;
    std::vector<std::unique_ptr<CImageMovie>> m_arrMovies;
    std::vector<CImageSTMAcquired*> m_arrImages;
    std::vector<CChannelInput*> m_arrChannels;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    // The correlation of the last frame with its reference, which the preview shows.
    CButtonPreview m_previewCorrelation;
    std::unique_ptr<CImageSTMAcquired> m_pCorrelation;
};
