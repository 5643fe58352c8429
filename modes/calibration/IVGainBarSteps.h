#pragma once

#include <functional>

#include "platform/win/String.h"

// The steps the variable-gain current amplifier bars share. GUI thread only.

// The head's preamplifier text; "No" while there is no active head.
CString GetActivePreamplifier();
// The name of the first input channel that carries the converter's output, else "Channel " and
// its number; empty without a variable-gain converter.
CString GetIVChannelName();
// Runs the exchange with the DSP thread held idle: a running thread is stopped (its action kept),
// DO_NOTHING is sent and waited for, and the thread gets its action back afterwards. Without a
// board or thread the exchange runs alone.
void WithDspThreadIdle(const std::function<void()>& exchange);
// The panels and bars hear that an input's gain changed; nothing without the acquisition frame.
void BroadcastInputGainsChanged();
// The converter's input offset fitted at its highest gain index: setGain (index) switches and
// sends a gain; the gain in use before is restored, and the scan bar sends its parameters again.
void FitIVOffset(int iHighestIndex, const std::function<void(int)>& setGain);
