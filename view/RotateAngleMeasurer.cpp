#include "view/RotateAngleMeasurer.h"

#include <cmath>
#include <numbers>

void CRotateAngleMeasurer::Arm(int iMode)
{
    m_iMode = iMode;
    m_iState = STATE_ARMED;
}

bool CRotateAngleMeasurer::TakePoint(const POINT& point)
{
    if (m_iState == STATE_ARMED)
    {
        m_ptFirst = point;
        m_iState = STATE_FIRST_POINT;
        return false;
    }
    if (m_iState != STATE_FIRST_POINT || (point.x == m_ptFirst.x && point.y == m_ptFirst.y))
        return false;
    m_ptSecond = point;
    m_lfAngle = std::atan2(static_cast<double>(m_ptSecond.y - m_ptFirst.y),
                           static_cast<double>(m_ptSecond.x - m_ptFirst.x));
    if (m_iMode == MODE_VERTICAL)
        m_lfAngle -= std::numbers::pi / 2.0;
    m_iState = STATE_DONE;
    return true;
}

int CRotateAngleMeasurer::GetReadoutDegrees(int dx, int dy, int iMode)
{
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    if (length == 0.0)
        return 0;
    double degrees = std::acos(dy / length) * 180.0 / std::numbers::pi;
    if (dx < 0)
        degrees = -degrees;
    int angle = static_cast<int>(std::lround(degrees));
    if (iMode == MODE_VERTICAL)
        angle -= 90;
    if (angle < -179)
        angle += 360;
    return angle;
}
