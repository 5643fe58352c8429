#pragma once

// What the approach panels show again on the scan bar after they changed the topography's values;
// nothing while the bar does not exist. GUI thread.
void RefreshTopoBarSetPoint();
void ShowTopoBarZGain(double lfGain);
// The bias in mV.
void ShowTopoBarBias(double lfBiasMillivolts);
