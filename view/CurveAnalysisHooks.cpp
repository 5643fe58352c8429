#include "view/CurveAnalysisHooks.h"

#include <algorithm>
#include <utility>

#include "data/Curve.h"
#include "foundation/Logger.h"

namespace
{
WaveletAnalysisRunner& Wavelet()
{
    static WaveletAnalysisRunner s_runner;
    return s_runner;
}

PowerSpectrumDensityRunner& PowerSpectrumDensity()
{
    static PowerSpectrumDensityRunner s_runner;
    return s_runner;
}
} // namespace

void SetWaveletAnalysisRunner(WaveletAnalysisRunner runner)
{
    Wavelet() = std::move(runner);
}

bool HasWaveletAnalysisRunner()
{
    return static_cast<bool>(Wavelet());
}

bool RunWaveletAnalysis(CImageSTM* pImage, CCurve* pProfile, double lfScaleNm, int iPoint1, int iPoint2,
                        CWnd* pParent)
{
    if (!Wavelet())
    {
        LogMessage("[RunWaveletAnalysis] No wavelet analysis in this program: nothing done");
        return false;
    }
    if (!pImage || !pProfile || pProfile->GetNumberOfPoints(-1) <= 0)
    {
        LogMessage("[RunWaveletAnalysis] No image or no profile points: nothing done");
        return false;
    }
    const int iLast = pProfile->GetNumberOfPoints(-1) - 1;
    return Wavelet()(pImage, pProfile, lfScaleNm, std::clamp(iPoint1, 0, iLast),
                     std::clamp(iPoint2, 0, iLast), pParent);
}

void SetPowerSpectrumDensityRunner(PowerSpectrumDensityRunner runner)
{
    PowerSpectrumDensity() = std::move(runner);
}

bool RunPowerSpectrumDensity(CCurve* pCurve)
{
    if (!PowerSpectrumDensity() || !pCurve)
    {
        LogMessage("[RunPowerSpectrumDensity] No power spectral density in this program: nothing shown");
        return false;
    }
    PowerSpectrumDensity()(pCurve);
    return true;
}
