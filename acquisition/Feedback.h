#pragma once

#include "platform/win/String.h"

// The Z feedback of the acquisition document, as far as the lithography and the control unit ask
// for it yet.
class CFeedback
{
public:
    virtual ~CFeedback() = default;

    int GetChannelNumber() const { return m_iInputChannel; }
    bool IsOn() const { return m_iMode == 1; }
    // The name of the input channel the loop feeds back on; empty while it has none.
    CString GetChannelName() const;
    // The PI controller for this Z gain and input gain into the board's mailbox; the controller
    // arrives with the feedback loops.
    virtual void SendControllerParameters(double /*lfZGain*/, double /*lfInputGain*/, double /*lfP*/,
                                          double /*lfI*/, bool /*bFlag*/)
    {
    }

    // 1: the loop is on.
    int m_iMode = 1;
    double m_lfP = 0.0;
    double m_lfI = 0.0;
    // Z slopes per nm of X and of Y.
    float m_fTiltX = 0.0f;
    float m_fTiltY = 0.0f;

    // The physical number of the feedback's input channel (1 to 18).
    int m_iInputChannel = 1;
    // A tuning-fork head feeds back on a force, so the lithography scales its set points as for
    // a cantilever.
    bool m_bTuningForkForce = false;
};
