#include "curves/ThermalNoiseCalibration.h"

#include <cmath>
#include <memory>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/MathConstants.h"
#include "foundation/Measure.h"
#include "foundation/UnitAlgebra.h"

namespace
{
// Boltzmann's constant in J/K, and with 1e18 for nm^2 to m^2.
constexpr double BOLTZMANN = 1.38e-23;
constexpr double BOLTZMANN_NM2 = 1.38e-5;

// The amplitude spectrum of an image's rows: transform, square, average over the rows, the zero
// frequency cleared, square root. Null when a step cannot be made.
std::unique_ptr<CCurve> AmplitudeSpectrum(const CImageSTM& image, double lfLineTime, CString* pUnit)
{
    CImageSTM copy(image);
    copy.SetXAmplitude(CMeasure(lfLineTime, "s"));
    const std::unique_ptr<CImageSTM> pTransform(copy.GetFFTImage(CImageSTM::FFT_ROWS_PADDED));
    if (!pTransform)
        return nullptr;
    const CString unit = pTransform->GetZAmplitude().GetUnit();
    const std::unique_ptr<CImageSTM> pSquared(SquaredImage(pTransform.get()));
    if (!pSquared)
        return nullptr;
    pSquared->SetZAmplitude(CMeasure(pSquared->GetZAmplitude().GetValue(""), MultiplyUnits(unit, unit)));
    std::unique_ptr<CCurve> pSpectrum(ColumnAverageCurve(pSquared.get()));
    if (!pSpectrum)
        return nullptr;
    // The transform pads the rows with empty ones up to a square: the mean is over the image's own
    // rows, or an image of fewer lines than points would show a weaker noise.
    const double lfPaddedRows = static_cast<double>(pSquared->GetRows()) / image.GetRows();
    double* pPower = pSpectrum->GetYLine(0);
    for (int i = 0; i < pSpectrum->GetNumberOfPoints(0); ++i)
        pPower[i] *= lfPaddedRows;
    pSpectrum->SetXUnit("Hz");
    pSpectrum->SetYUnit(MultiplyUnits(unit, unit));
    pSpectrum->SetXAxisText(CFormattedString("Freq[#x]", false));
    pSpectrum->SetYAxisText(CFormattedString("X[#y]", false));
    ZeroCentralPoint(pSpectrum.get());
    SquareRootCurve(pSpectrum.get());
    pSpectrum->SetYUnit(unit);
    if (pUnit)
        *pUnit = unit;
    return pSpectrum;
}
} // namespace

CImageSTM* SquaredImage(const CImageSTM* pImage)
{
    if (!pImage)
        return nullptr;
    auto pSquared = std::make_unique<CImageSTM>(*pImage);
    for (int r = 0; r < pSquared->GetRows(); ++r)
        for (int c = 0; c < pSquared->GetColumns(); ++c)
            pSquared->m_mxData[r][c] *= pSquared->m_mxData[r][c];
    pSquared->UpdateZAmplitude();
    return pSquared.release();
}

CCurve* ColumnAverageCurve(const CImageSTM* pImage)
{
    if (!pImage || pImage->GetColumns() < 2 || pImage->GetRows() < 1)
        return nullptr;
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const CMeasure width = pImage->GetXAmplitude();
    const double w = width.GetValue("");
    auto pCurve = std::make_unique<CCurve>(width.GetUnit(), pImage->GetZAmplitude().GetUnit(), 0);
    if (!pCurve->SetSize(1, columns, true))
        return nullptr;
    for (int c = 0; c < columns; ++c)
    {
        double lfSum = 0.0;
        for (int r = 0; r < rows; ++r)
            lfSum += pImage->m_mxData[r][c];
        pCurve->SetPoint(0, c, static_cast<double>(c) / (columns - 1) * w - w / 2.0, lfSum / rows);
    }
    pCurve->UpdateLimits(false);
    return pCurve.release();
}

void ZeroCentralPoint(CCurve* pCurve)
{
    if (!pCurve || pCurve->GetNumberOfLines() < 1)
        return;
    const int n = pCurve->GetNumberOfPoints(0);
    if (n < 2)
        return;
    pCurve->GetYLine(0)[n / 2 - 1] = 0.0;
    pCurve->UpdateLimits(false);
}

void SquareRootCurve(CCurve* pCurve)
{
    if (!pCurve || pCurve->GetNumberOfLines() < 1)
        return;
    double* pY = pCurve->GetYLine(0);
    for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
        pY[i] = std::sqrt(pY[i]);
    pCurve->UpdateLimits(false);
}

double SpectraDifferenceEnergy(const CCurve* pCurve1, const CCurve* pCurve2, double lfScale)
{
    if (!pCurve1 || !pCurve2 || pCurve1->GetNumberOfLines() < 1 || pCurve2->GetNumberOfLines() < 1)
        return 0.0;
    const int n = pCurve1->GetNumberOfPoints(0);
    if (pCurve2->GetNumberOfPoints(0) < n)
    {
        LogMessage("[SpectraDifferenceEnergy] The second spectrum has %d points, the first %d",
                   pCurve2->GetNumberOfPoints(0), n);
        return 0.0;
    }
    const double* pY1 = pCurve1->GetYLine(0);
    const double* pY2 = pCurve2->GetYLine(0);
    double lfEnergy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double d = lfScale * (pY1[i] - pY2[i]);
        lfEnergy += d * d;
    }
    return lfEnergy;
}

BOOL ThermalNoiseCalibration(const CImageSTM* pLaserOn, const CImageSTM* pLaserOff, double* pK, double lfT,
                             double lfGainIn, double lfGainOut, double* pQ, double* pDynamicFactor,
                             bool bComputeK)
{
    const auto Refuse = [](const char* pszWhy)
    {
        LogMessage("[ThermalNoiseCalibration] %s", pszWhy);
        return FALSE;
    };
    if (!pLaserOn || !pLaserOff || !pK || !pQ || !pDynamicFactor)
        return Refuse("An image or a result place is missing");
    if (pLaserOn->GetRows() != pLaserOff->GetRows() || pLaserOn->GetColumns() != pLaserOff->GetColumns())
        return Refuse("The images are of different sizes");
    if (pLaserOn->GetColumns() < 2 || pLaserOn->GetRows() < 1)
        return Refuse("The images have fewer than 2 columns");
    if (!(lfT > 0.0))
        return Refuse("The temperature is not above 0 K");
    if (lfGainIn * lfGainOut == 0.0 || !std::isfinite(lfGainIn * lfGainOut))
        return Refuse("A gain is 0");
    if (bComputeK ? *pQ == 0.0 : *pK == 0.0)
        return Refuse(bComputeK ? "The contact calibration factor is 0" : "The force constant is 0");

    // A row spans the time of one line: the scan goes forward and back at the X frequency.
    const double s = 2.0 * pLaserOn->GetXFrequencyInUnit("Hz");
    if (!(s > 0.0) || !std::isfinite(s))
        return Refuse("The laser-on image has no line frequency");
    const std::unique_ptr<CCurve> pOn = AmplitudeSpectrum(*pLaserOn, 1.0 / s, nullptr);
    const std::unique_ptr<CCurve> pOff = AmplitudeSpectrum(*pLaserOff, 1.0 / s, nullptr);
    if (!pOn || !pOff)
        return Refuse("No spectrum could be made");
    const double v = SpectraDifferenceEnergy(pOn.get(), pOff.get(), s);
    if (!(v > 0.0))
        return Refuse("The two spectra are the same: there is no thermal noise to measure");

    const double g = PI_SINGLE * std::sqrt(v / 2.0);
    const double h0 = 4.0 * g / (lfGainIn * lfGainOut);
    double k = *pK;
    double q = *pQ;
    double lfDynamic = 0.0;
    if (bComputeK)
    {
        const double h = h0 * q;
        k = lfT * BOLTZMANN_NM2 / (h * h);
        lfDynamic = h / g;
    }
    else
    {
        const double x = std::sqrt(lfT * BOLTZMANN / k) * 1e9;
        q = x / h0;
        lfDynamic = x / g;
    }
    if (!std::isfinite(k) || !std::isfinite(q) || !std::isfinite(lfDynamic))
        return Refuse("A result is not a number");
    *pK = k;
    *pQ = q;
    *pDynamicFactor = lfDynamic;
    return TRUE;
}
