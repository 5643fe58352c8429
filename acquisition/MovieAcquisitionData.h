#pragma once

#include <atomic>
#include <memory>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CDriftCorrectionSettings;

// The states of a movie acquisition: none, frames being recorded, started from the setup dialog.
inline constexpr int MOVIE_STATE_IDLE = 0;
inline constexpr int MOVIE_STATE_RUNNING = 1;
inline constexpr int MOVIE_STATE_STARTING = 2;

// What a movie acquisition records: the number of frames, the delay between them, the bias and set
// point evolving linearly from frame to frame to their final values, and the drift correction
// between frames. The acquisition document owns it; the number of frames, the final values, the
// evolution flag and the delay persist in "Movie Acquisition" of the main settings file. The
// movie dialogs fill it, the DSP thread reads it for each frame.
class CMovieAcquisitionData
{
public:
    static constexpr const char* SECTION = "Movie Acquisition";

    // The five keys from the main settings file (0, or false, when neither file has one); the
    // drift correction in its movie form.
    CMovieAcquisitionData();
    // The five keys written back.
    virtual ~CMovieAcquisitionData();
    CMovieAcquisitionData(const CMovieAcquisitionData&) = delete;
    CMovieAcquisitionData& operator=(const CMovieAcquisitionData&) = delete;

    // 0 idle; a movie running sets 2, then 1 or 0 as it proceeds and ends. The DSP thread reads it
    // at every frame end.
    int GetState() const { return m_iState; }
    void SetState(int iState) { m_iState = iState; }
    // One frame end at a time waits for the progress dialog: the DSP thread claims the post, the
    // dialog gives it back as it takes the frame. A GUI thread behind the scan thus takes the newest
    // frame once, instead of a backlog that would store the same image as several frames (and keep
    // it from its other messages). False when a frame end still waits.
    bool ClaimFramePost() { return !m_bFramePosted.exchange(true); }
    void ReleaseFramePost() { m_bFramePosted = false; }
    int GetNumberOfFrames() const { return m_iNumberOfFrames; }
    void SetNumberOfFrames(int iFrames) { m_iNumberOfFrames = iFrames; }
    double GetInitialBias() const { return m_lfInitialBias; }
    void SetInitialBias(double lfBias) { m_lfInitialBias = lfBias; }
    double GetFinalBias() const { return m_lfFinalBias; }
    void SetFinalBias(double lfBias) { m_lfFinalBias = lfBias; }
    // In the feedback channel's converted units: a measure is converted for the feedback input,
    // with its gain.
    double GetInitialSetPoint() const { return m_lfInitialSetPoint; }
    void SetInitialSetPoint(const CMeasure& setPoint);
    double GetFinalSetPoint() const { return m_lfFinalSetPoint; }
    void SetFinalSetPoint(const CMeasure& setPoint);
    bool IsParameterEvolutionAllowed() const { return m_bAllowParameterEvolution; }
    void SetParameterEvolutionAllowed(bool bAllowed) { m_bAllowParameterEvolution = bAllowed; }
    int GetTimeDelay() const { return m_iTimeDelay; }
    void SetTimeDelay(int iDelay) { m_iTimeDelay = iDelay; }
    // (final - initial) / (frames - 1); the divisor is 1 below two frames.
    double GetBiasStep() const;
    double GetSetPointStep() const;

    // The drift correction between frames.
    bool IsMaximumDriftCorrection() const;
    void SetMaximumDriftCorrection(bool bOn);
    double GetMaximumDriftCorrectionValue() const;
    void SetMaximumDriftCorrectionValue(double lfValue);
    bool IsFindLocalMaximum() const;
    void SetFindLocalMaximum(bool bFind);
    // 0 off, 1 on, 2 automatic; read back with the automatic mode resolved.
    void SetFrameSynchronization(int iMode);
    int GetFrameSynchronization() const;
    CString GetFrameSynchronizationText() const;
    void SetXYDriftCorrectionMethod(const CString& strMethod);
    int GetXYDriftCorrectionMethod() const;
    CDriftCorrectionSettings* GetDriftCorrectionSettings() const { return m_pMovieDriftSettings.get(); }

private:
    static double Step(double lfInitial, double lfFinal, int iFrames);
    static double ForFeedback(const CMeasure& setPoint);

    std::atomic<int> m_iState{0};
    std::atomic<bool> m_bFramePosted{false};
    int m_iNumberOfFrames = 0;
    double m_lfInitialBias = 0.0;
    double m_lfFinalBias = 0.0;
    double m_lfInitialSetPoint = 0.0;
    double m_lfFinalSetPoint = 0.0;
    bool m_bAllowParameterEvolution = false;
    int m_iTimeDelay = 0;
    std::unique_ptr<CDriftCorrectionSettings> m_pMovieDriftSettings;
};

// The acquisition document's movie acquisition data; null without it.
CMovieAcquisitionData* GetMovieAcquisitionData();
