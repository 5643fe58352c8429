#pragma once

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CButtonMaxMinLevel;
class CChannel;
class CNumericEdit;

// To the acquisition panels (through the frame's broadcast): a parameter of an auxiliary feedback
// loop changed. wParam which (the _e2ndFeedbackParameter), lParam the loop's index.
inline constexpr UINT WM_2ND_FEEDBACK_CHANGED = 0x80B4;

enum _e2ndFeedbackParameter
{
    SECOND_FEEDBACK_P = 0,
    SECOND_FEEDBACK_I = 1,
    SECOND_FEEDBACK_SET_POINT = 2,
    SECOND_FEEDBACK_INPUT_CHANNEL = 3,
    SECOND_FEEDBACK_OUTPUT_CHANNEL = 4,
    SECOND_FEEDBACK_ON_OFF = 5
};

// The loops are three, always.
int Get2ndFeedbackCount();

// One of the three auxiliary feedback loops of the acquisition document (the DSP runs the loop;
// this is the host's record of it): gains, set point, channels, switch, and the output limits (DAC
// units) that the loop applies while EFM and KPM are both on. Its section of the main settings is
// read at construction and written back at destruction; the switch is never stored. The GUI
// thread edits it; the DSP thread reads every member and completes a pending switch-off.
class C2ndFeedback
{
public:
    explicit C2ndFeedback(int iIndex);
    virtual ~C2ndFeedback();
    C2ndFeedback(const C2ndFeedback&) = delete;
    C2ndFeedback& operator=(const C2ndFeedback&) = delete;

    // "Second Feedback", "Third Feedback", "Fourth Feedback".
    CString GetSectionName() const;
    int GetIndex() const { return m_iIndex; }
    bool IsOn() const { return m_bOn; }
    double GetP() const { return m_lfP; }
    double GetI() const { return m_lfI; }
    double GetSetPoint() const { return m_lfSetPoint; }
    CChannel* GetInputChannel() const { return m_pInputChannel; }
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }
    // "" without a channel.
    CString GetInputChannelName() const;
    // The input's primary number and the output's physical number; -1 without a channel.
    int GetInputChannelNumber() const;
    int GetOutputChannelNumber() const;
    // The limits as the DSP gets them: the stored ones only while EFM and KPM are both on.
    int GetMaxOutput() const;
    int GetMinOutput() const;
    // The input channel that acquires this loop's output ("2nd Feedback Out" ...); null when none.
    CChannel* GetOutputMonitorChannel() const;

    // Each tells the panels at once (WM_2ND_FEEDBACK_CHANGED, sent).
    void SetP(double lfP);
    void SetI(double lfI);
    void SetSetPoint(double lfSetPoint);
    // Null takes input channel number 1 and tells nobody. A channel the mode does not acquire
    // gives way to the next acquired one after it; the panels hear of a change.
    void SetInputChannel(CChannel* pChannel);
    // The output channel of that physical number (1 to the outputs' count), telling the panels when
    // it changes; any other number silently takes output 4.
    void SetOutputChannelNumber(int iNumber);
    // Unchecked; the panels hear of a change.
    void SetOutputChannel(CChannel* pChannel);
    // Stores the switch (false also ends a pending switch-off); the panels hear of it by a post.
    void SetOn(bool bOn);

    // Switches the loop through its panel page: on asks the output channel's user first (an error
    // box and false when another function drives it, or when there is no input channel) and saves
    // the topography bias; off gives the bias output back its saved bias. Without a panel page the
    // switch itself does not change.
    virtual bool SwitchOnOff(bool bOn);

    // The output's levels along one row of the monitor channel's forward image into the bar
    // (maximum and minimum over 32767) and the edit (the mean in volts). Off: both to 0, false.
    // An image without columns or a row outside it changes nothing and gives true.
    bool ShowOutputLevels(int iRow, CNumericEdit* pEdit, CButtonMaxMinLevel* pLevel) const;
    // The row's maximum, minimum and mean (truncated to whole DAC units) of iCount samples; all 0
    // for none.
    static void RowLevels(const short* psRow, int iCount, int* piMax, int* piMin, int* piMean);

    std::atomic<int> m_iMaxOutput{32767};
    std::atomic<int> m_iMinOutput{-32767};
    // A switch-off asked for while a scan runs; the DSP thread completes it.
    std::atomic<bool> m_bSwitchOffPending{false};

private:
    void Notify(int iParameter) const;

    std::atomic<double> m_lfI{0.0};
    std::atomic<double> m_lfP{0.0};
    std::atomic<double> m_lfSetPoint{0.0};
    std::atomic<CChannel*> m_pInputChannel{nullptr};
    std::atomic<CChannel*> m_pOutputChannel{nullptr};
    std::atomic<bool> m_bOn{false};
    int m_iIndex;
};

// The topography bias saved at the most recent switch-on of any loop. GUI thread.
double Get2ndFeedbackSavedBias();
