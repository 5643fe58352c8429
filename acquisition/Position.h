#pragma once

// The scan area as the position window's XY picture and the topography exchange it: the size
// (nm), the angle (degrees), the X and Y offsets (nm), the XY gain and the turn-around margin as a
// fraction of the size (the scan options' round percent divided by 100).
class CPosition
{
public:
    CPosition() = default;
    CPosition(const CPosition& other) = default;
    CPosition& operator=(const CPosition& other) = default;
    virtual ~CPosition() = default;

    double m_lfSize = 0.0;
    double m_lfAngle = 0.0;
    double m_lfXOffset = 0.0;
    double m_lfYOffset = 0.0;
    double m_lfXYGain = 0.0;
    double m_lfRoundFraction = 0.0;
};
