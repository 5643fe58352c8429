#include "curves/ThermalNoiseCalibration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/LineFourierTransform.h"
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

// The modulus of every row's spectrum, taken at the row's own length: padding a line with zeros
// would spread its power over more frequencies than it holds, and the force constant would come out
// too small by the padded length over the line's. As in the FFT image of rows, a value is scaled by
// the time of a point and the zero frequency lies at n/2 - 1, the positive frequencies to its
// left. Null when a row cannot be transformed.
std::unique_ptr<CImageSTM> RowSpectraModulus(const CImageSTM& source)
{
    const int rows = source.GetRows();
    const int n = source.GetColumns();
    const double q = source.GetXAmplitude().GetValue("") / n;
    std::unique_ptr<CImageSTM> pModulus;
    try
    {
        pModulus = std::make_unique<CImageSTM>(source);
        if (pModulus->GetRows() != rows || pModulus->GetColumns() != n)
        {
            LogMessage("[ThermalNoiseCalibration] No spectrum of %d x %d could be made", rows, n);
            return nullptr;
        }
        CLineFourierTransform transform;
        if (!transform.Prepare(n))
            return nullptr;
        std::vector<double> real(static_cast<std::size_t>(n));
        std::vector<double> imaginary(static_cast<std::size_t>(n));
        for (int r = 0; r < rows; ++r)
        {
            std::copy_n(source.m_mxData[r], n, real.begin());
            std::fill(imaginary.begin(), imaginary.end(), 0.0);
            if (!transform.Run(real.data(), imaginary.data()))
                return nullptr;
            for (int j = 0; j < n; ++j)
                pModulus->m_mxData[r][(n / 2 + n - 1 - j) % n] = std::hypot(
                    q * real[static_cast<std::size_t>(j)], q * imaginary[static_cast<std::size_t>(j)]);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ThermalNoiseCalibration] Out of memory for lines of %d points", n);
        return nullptr;
    }
    pModulus->SetFFTZUnit(CImageSTM::FFT_DISPLAY_LINEAR, CImageSTM::FFT_ROWS, CImageSTM::FFT_VALUE_MODULUS,
                          &source);
    pModulus->UpdateZAmplitude();
    pModulus->SetupFFTImageHeader(&source, CImageSTM::FFT_ROWS, CImageSTM::K_INVERSE_WAVELENGTH);
    return pModulus;
}

// The amplitude spectrum of an image's rows: transform, square, average over the rows, the zero
// frequency cleared, square root. Null when a step cannot be made.
std::unique_ptr<CCurve> AmplitudeSpectrum(const CImageSTM& image, double lfLineTime)
{
    CImageSTM copy(image);
    copy.SetXAmplitude(CMeasure(lfLineTime, "s"));
    const std::unique_ptr<CImageSTM> pTransform = RowSpectraModulus(copy);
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
    pSpectrum->SetXUnit("Hz");
    pSpectrum->SetYUnit(MultiplyUnits(unit, unit));
    pSpectrum->SetXAxisText(CFormattedString("Freq[#x]", false));
    pSpectrum->SetYAxisText(CFormattedString("X[#y]", false));
    ZeroCentralPoint(pSpectrum.get());
    SquareRootCurve(pSpectrum.get());
    pSpectrum->SetYUnit(unit);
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
    const std::unique_ptr<CCurve> pOn = AmplitudeSpectrum(*pLaserOn, 1.0 / s);
    const std::unique_ptr<CCurve> pOff = AmplitudeSpectrum(*pLaserOff, 1.0 / s);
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
