#pragma once

#include "platform/win/String.h"

// The names of the physical input streams: "Channel n", "Channel n Air" and "Channel n Retrace"
// for n in 1 to 18; a number outside gives the name of n = 1.
CString GetForwardChannelName(int n);
// The name of physical channel n: "Channel 1" to "Channel 18", "Channel 1" for any other n.
CString GetChannelName(int n);
CString GetAirChannelName(int n);
CString GetRetraceChannelName(int n);
