#pragma once

// 0 for x <= 0; otherwise the one of 1, 2 and 5 times the power of ten below x that lies nearest
// to x (1 only when strictly nearer than both, 2 only when strictly nearer than 5).
double RoundToNiceStep(double x);
// The start of a tick search: lo cut toward zero to the power of ten below (hi - lo) / 10000.
double GetTicksOrigin(double lo, double hi);
