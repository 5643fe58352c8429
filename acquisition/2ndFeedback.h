#pragma once

#include "platform/win/Types.h"

class CChannel;

// To the acquisition frame: a parameter of an auxiliary feedback loop changed. wParam which (the
// _e2ndFeedbackParameter), lParam the loop's index.
inline constexpr UINT WM_2ND_FEEDBACK_CHANGED = 0x80B4;

enum _e2ndFeedbackParameter
{
    SECOND_FEEDBACK_P = 0,
    SECOND_FEEDBACK_I = 1,
    SECOND_FEEDBACK_SET_POINT = 2,
    SECOND_FEEDBACK_INPUT_CHANNEL = 3,
    SECOND_FEEDBACK_OUTPUT_CHANNEL = 4
};

// One of the three auxiliary feedback loops of the acquisition document, as far as the EFM data
// drive one for the Kelvin-probe feedback: its gains, set point, channels, switch and the output
// limits (DAC units) that the loop applies while EFM and KPM are both on.
class C2ndFeedback
{
public:
    explicit C2ndFeedback(int iIndex) : m_iIndex(iIndex) {}
    virtual ~C2ndFeedback() = default;
    C2ndFeedback(const C2ndFeedback&) = delete;
    C2ndFeedback& operator=(const C2ndFeedback&) = delete;

    int GetIndex() const { return m_iIndex; }
    bool IsOn() const { return m_bOn; }
    double GetP() const { return m_lfP; }
    double GetI() const { return m_lfI; }
    double GetSetPoint() const { return m_lfSetPoint; }
    CChannel* GetInputChannel() const { return m_pInputChannel; }
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }

    // Each tells the acquisition frame (WM_2ND_FEEDBACK_CHANGED).
    void SetP(double lfP);
    void SetI(double lfI);
    void SetSetPoint(double lfSetPoint);
    // Null takes input channel number 1 and tells nobody; another channel tells the frame when it
    // changes the loop's.
    void SetInputChannel(CChannel* pChannel);
    // The output channel of that physical number, telling the frame when it changes; a number
    // without a channel takes number 4 and tells nobody.
    void SetOutputChannel(int iNumber);
    // Switches the loop; false when it may not (it keeps its state then).
    virtual bool Activate(bool bOn);

    int m_iMaxOutput = 32767;
    int m_iMinOutput = -32767;

private:
    void Notify(int iParameter) const;

    int m_iIndex;
    bool m_bOn = false;
    double m_lfP = 0.0;
    double m_lfI = 0.0;
    double m_lfSetPoint = 0.0;
    CChannel* m_pInputChannel = nullptr;
    CChannel* m_pOutputChannel = nullptr;
};
