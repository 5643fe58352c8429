#pragma once

#include <atomic>
#include <memory>

#include "acquisition/AntiParachutingSettings.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannelInput;
class CCommonThread;

// The main (Z) feedback loop: its state, P and I (optionally linked by a fixed ratio), linear or
// logarithmic feedback, the tilt compensation in X and Y, the input smoothing and the feedback
// input channel. It is the only place that turns them into the board's PI controller; it switches
// the loop on the board, estimates a tilt from a topography line and searches P automatically.
// Section "Feedback". The GUI thread and the DSP thread both use it, so its values are atomic.
class CFeedback
{
public:
    // Reads P, I and their link; on by default (an interferometer head keeps "Feedback On");
    // logarithmic on STM heads; the input manager's default feedback channel.
    CFeedback();
    // Ends the search (bounded wait) and writes the settings.
    virtual ~CFeedback();
    CFeedback(const CFeedback&) = delete;
    CFeedback& operator=(const CFeedback&) = delete;

    void WriteSettings() const;
    bool IsOn() const { return m_iFeedback == 1; }
    // Stores the state and tells the panels; with the acquisition stopped and !bNoBoard the board
    // takes DO_PUT_FEEDBACK or DO_REMOVE_FEEDBACK.
    void SetFeedback(int iOn, bool bNoBoard);
    // Nothing for the stored value. With bBroadcast the panels are told (posted with bPost); a
    // linked I follows P; with bSend the controller is downloaded.
    void SetP(double lfP, bool bBroadcast, int iLParam, bool bPost, bool bSend);
    void SetI(double lfI, bool bBroadcast, int iLParam, bool bPost, bool bSend);
    // The feedback channel; null without one.
    CChannelInput* GetChannel() const { return m_pChannel.load(); }
    // The feedback channel's physical number, -1 without one.
    int GetChannelNumber() const;
    CString GetChannelName() const;
    // An acquired channel is taken; otherwise the first acquired channel from the manager's default
    // feedback channel (its dynamic one in dynamic mode) on.
    void SetChannel(CChannelInput* pChannel);
    void SetChannelByNumber(int n);
    // The raw value of the feedback channel after one read of every input.
    int ReadChannelValue() const;
    // SendParameters with the scan's Z gain (auxiliary scanner included) and input gain.
    BOOL UpdateDSP();
    // SendControllerParameters with the get-controller flag, while the loop is on.
    BOOL SendParameters(double lfZGain, double lfInputGain, double lfP, double lfI);
    // The controller download. FALSE, nothing written, for a divisor of 0 or a k that is not
    // finite (logged), and without a board.
    BOOL SendControllerParameters(double lfZGain, double lfInputGain, double lfP, double lfI,
                                  bool bGetController);
    // Halts the board (DO_NOTHING with bHalt, else DO_PAUSE_DSP), sets and downloads P, then
    // DO_SCANXY.
    void SetPWhileScanning(double lfP, bool bHalt);
    // (tilt X, tilt Y) in nm/nm from n raw Z values of one line and an extra angle in degrees.
    CRealPoint EstimateTilt(const short* psValues, int n, double lfExtraAngle) const;
    // The tilt (nm/nm) into the feedback bar's tilt edits and the bar's Update, as if the user
    // had typed it; without the bar nothing changes, with a log line.
    void ApplyTilt(double lfTiltX, double lfTiltY);

    // The automatic P search, which keeps the P with the lowest error figure of DPRAM word 4. A P
    // of 0 (or not a finite positive number) starts nothing and gives false.
    bool StartPISearch();
    // Asks the search to end; waits for its thread (bounded) except on the DSP thread, which never
    // blocks on it.
    void StopPISearch();
    void ResetPISearch();
    // After every acquired line while searching (DSP thread).
    void PISearchStep();

    std::atomic<int> m_iFeedback{1};
    std::atomic<double> m_lfP{0.0};
    std::atomic<double> m_lfI{0.0};
    std::atomic<float> m_fTiltX{0.0f};
    std::atomic<float> m_fTiltY{0.0f};
    std::atomic<float> m_fSmoothInput{0.0f};
    std::atomic<CChannelInput*> m_pChannel{nullptr};
    std::atomic<bool> m_bLinear{true};
    std::atomic<bool> m_bPIConnected{false};
    std::atomic<double> m_lfPIFactor{1.0};
    // Sent with the controller.
    const std::unique_ptr<CAntiParachutingSettings> m_pAntiParachutingSettings =
        std::make_unique<CAntiParachutingSettings>();
    std::atomic<bool> m_bPISearching{false};
    std::atomic<int> m_iPISearchSamples{0};
    std::atomic<double> m_lfPISearchBestP{0.0};
    std::atomic<double> m_lfPISearchSample{0.0};
    std::atomic<double> m_lfPISearchBest{0.0};
    std::atomic<double> m_lfPISearchFactor{5.0 / 6.0};
    std::atomic<int> m_iSavedLineStep{1};
    std::atomic<bool> m_bSavedYScan{true};
    // A tuning-fork head feeds back on a force, so the lithography scales its set points as for
    // a cantilever.
    std::atomic<bool> m_bTuningForkForce{false};

private:
    static UINT SearchThreadProc(CCommonThread* pThread);
    // Gives the Y scan and the line step back.
    void RestoreAfterSearch();

    std::unique_ptr<CCommonThread> m_pSearchThread;
    HANDLE m_hSearchStop = nullptr;
};
