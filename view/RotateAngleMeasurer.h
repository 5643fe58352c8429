#pragma once

#include "platform/win/Point.h"

// The angle of a reference line the user draws over an image, in window coordinates (y down): armed
// with the direction the line is to take, it takes the line's two ends and answers the angle the
// image must turn by, the line's own angle for a horizontal reference and that less a quarter turn
// for a vertical one.
class CRotateAngleMeasurer
{
public:
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_ARMED = 1;
    static constexpr int STATE_FIRST_POINT = 2;
    static constexpr int STATE_DONE = 3;
    // The directions of the rotation dialog.
    static constexpr int MODE_HORIZONTAL = 0;
    static constexpr int MODE_VERTICAL = 1;

    void Arm(int iMode);
    void Reset() { m_iState = STATE_IDLE; }
    // Armed or holding its first point.
    bool IsWaiting() const { return m_iState == STATE_ARMED || m_iState == STATE_FIRST_POINT; }
    // A point while waiting: the first end, or a second one apart from it, which completes the
    // measure; true when it did.
    bool TakePoint(const POINT& point);

    int GetState() const { return m_iState; }
    int GetMode() const { return m_iMode; }
    // Radians; meaningful once done.
    double GetAngle() const { return m_lfAngle; }
    const CPoint& GetFirstPoint() const { return m_ptFirst; }
    const CPoint& GetSecondPoint() const { return m_ptSecond; }

    // The whole degrees shown while the line is drawn, dx and dy from its start in window
    // coordinates: the line's angle from the downward vertical with the sign of dx, less 90 for a
    // vertical reference, and brought above -179 by a full turn. 0 for a line of no length.
    static int GetReadoutDegrees(int dx, int dy, int iMode);

private:
    int m_iState = STATE_IDLE;
    int m_iMode = MODE_HORIZONTAL;
    CPoint m_ptFirst;
    CPoint m_ptSecond;
    double m_lfAngle = 0.0;
};
