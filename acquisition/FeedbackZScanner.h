#pragma once

// The closed-loop feedback of the Z scanner, as far as the headers of acquired files record it:
// its state, proportional gain and the gain and offset of its sensor.
class CFeedbackZScanner
{
public:
    virtual ~CFeedbackZScanner() = default;

    bool IsOn() const { return m_bOn; }

    bool m_bOn = false;
    // "Feedback's P".
    double m_lfP = 0.0;
    // "Gain".
    double m_lfGain = 1.0;
    // "Offset".
    int m_iOffset = 0;
};
