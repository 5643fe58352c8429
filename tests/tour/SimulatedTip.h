#pragma once

#include "modes/FullAutoApproachInterface.h"

// Where the simulated board's tip stands, as the program reads the Z piezo's position.
namespace tour_tip
{
// 0 to 65534: high is stretched out, far from the sample.
inline int ZPosition()
{
    return CFullAutoApproachInterface::ReadPosition();
}
inline bool Far()
{
    return ZPosition() > 0.95 * 65536.0;
}
inline bool InRange()
{
    return ZPosition() > 0.5 * 65536.0 && ZPosition() < 0.6 * 65536.0;
}
} // namespace tour_tip
