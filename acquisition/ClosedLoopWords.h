#pragma once

#include "platform/win/String.h"

class CChannel;
class CChannelsManager;

// What the closed-loop scanner's XY and Z objects share: the scaling of their board words and
// their stored channels.

// The loops' power in board units, and the high-voltage gain the board's factor is taken at.
inline constexpr double CLOSED_LOOP_POWER_FACTOR = 0.0015;
inline constexpr double CLOSED_LOOP_HIGH_VOLTAGE_GAIN = 15.0;
// The loops' switches among their int parameters.
inline constexpr int CLOSED_LOOP_XY_ON_WORD = 45;
inline constexpr int CLOSED_LOOP_Z_ON_WORD = 119;

// A float word of the loops: a value that is not finite (a gain of 0) gives 0, logged.
float ClosedLoopFloat(double lfValue, int iParameter);
// A stored offset: truncated and held to the int range; not a number gives 0.
int ClosedLoopOffset(double lfValue);
// The manager's channel of the name; null for an empty name or none.
CChannel* FindStoredChannel(const CChannelsManager* pManager, const CString& strName);
// The first channel of the physical numbers that exists.
CChannel* FirstExistingChannel(const CChannelsManager* pManager, const int* piNumbers, int iCount);
CString ChannelName(const CChannel* pChannel);
// The physical number; -1 without a channel.
int ChannelNumber(const CChannel* pChannel);
