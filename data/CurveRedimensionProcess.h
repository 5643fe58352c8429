#pragma once

class CCurve;

// The curve process "Redimension" belongs to the process framework, a floor above the data model,
// which registers its runner at start-up and removes it (null) before it ends.
using CurveRedimensionRunner_t = CCurve* (*)(CCurve* pCurve, int iPoints);
void SetCurveRedimensionRunner(CurveRedimensionRunner_t runner);
// The curve resampled to iPoints points per line, a new curve owned by the caller; null, with a
// log line, while no runner is registered or when the process made nothing.
CCurve* RunCurveRedimensionProcess(CCurve* pCurve, int iPoints);
