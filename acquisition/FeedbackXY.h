#pragma once

// The closed-loop feedback of the XY scanner, as far as the headers of acquired files record it:
// its state, proportional gain and the X and Y gains and offsets of its sensors.
class CFeedbackXY
{
public:
    virtual ~CFeedbackXY() = default;

    bool IsOn() const { return m_bOn; }

    bool m_bOn = false;
    // "XY Feedback's P".
    double m_lfP = 0.0;
    double m_lfXg = 1.0;
    double m_lfYg = 1.0;
    int m_iXo = 0;
    int m_iYo = 0;
};
