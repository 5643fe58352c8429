#pragma once

// The networked board's one-pole low-pass filters: the smoothing factor T / (T + tau) scaled so
// that 65535 stands for 1 (no filtering), with T the sampling period and tau = 1 / (2 pi fc).

inline constexpr unsigned short LOW_PASS_OFF = 65535;

// The nearest coefficient, ties upward; never 0 and never LOW_PASS_OFF. 1 for a sampling
// frequency or a cut-off that is not above 0.
unsigned short LowPassCoefficientFromCutoff(double lfSampling, double lfCutoff);
// The cut-off in Hz that a coefficient gives; 0 for a sampling frequency not above 0, infinite
// for LOW_PASS_OFF.
double LowPassCutoffFromCoefficient(double lfSampling, unsigned short usCoefficient);
// The coefficient for a wanted cut-off and the cut-off it really gives.
void QuantiseLowPassCutoff(double lfSampling, double lfCutoff, unsigned short* pusCoefficient,
                           double* plfCutoff);
