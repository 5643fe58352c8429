#pragma once

#include <functional>

class CCurve;
class CImageSTM;
class CWnd;

// The analyses the curve windows offer and other tools provide: the wavelet analysis of an
// image's profile and the power spectral density of a curve. Each provider registers its runner
// at the program's start (an empty one takes it back); without one a request is logged and
// answers as a cancel. GUI thread only.

// The wavelet analysis of the profile between its points iPoint1 and iPoint2 (clamped to the
// profile's points before the runner sees them) at the scale in nm; false for a cancel.
using WaveletAnalysisRunner = std::function<bool(CImageSTM* pImage, CCurve* pProfile, double lfScaleNm,
                                                 int iPoint1, int iPoint2, CWnd* pParent)>;
void SetWaveletAnalysisRunner(WaveletAnalysisRunner runner);
bool HasWaveletAnalysisRunner();
bool RunWaveletAnalysis(CImageSTM* pImage, CCurve* pProfile, double lfScaleNm, int iPoint1, int iPoint2,
                        CWnd* pParent);

// The power spectral density of the curve, shown by its provider.
using PowerSpectrumDensityRunner = std::function<void(CCurve* pCurve)>;
void SetPowerSpectrumDensityRunner(PowerSpectrumDensityRunner runner);
// False when no provider showed it.
bool RunPowerSpectrumDensity(CCurve* pCurve);
