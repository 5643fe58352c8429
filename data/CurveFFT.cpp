#include "data/CurveFFT.h"

#include <cmath>

#include "data/CurveDataLock.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* SPECTRUM_TYPE_NAMES[CCurveFFT::SPECTRUM_TYPES] = {
    "Real part", "Imaginary part", "Modulus", "Modulus (Power)", "Power Spectrum", "RMS",
};

// The unit text simplified with conversion.
CString Simplified(const CString& unit)
{
    CMeasure measure(1.0, unit);
    measure.SimplifyUnit(TRUE);
    return measure.GetUnit();
}
} // namespace

CCurveFFT::CCurveFFT(const CCurve* pSource) : CCurve(pSource) {}

CCurveFFT::CCurveFFT(const CCurveFFT* pSource)
    : CCurve(pSource), m_iAveragedSpectra(pSource->m_iAveragedSpectra),
      m_eSpectrumType(pSource->m_eSpectrumType)
{
}

int CCurveFFT::GetSpectrumTypeFromName(const CString& name)
{
    for (int i = 0; i < SPECTRUM_TYPES; ++i)
        if (name == SPECTRUM_TYPE_NAMES[i])
            return i;
    return SPECTRUM_REAL;
}

CString CCurveFFT::GetSpectrumTypeName(int iType)
{
    return iType >= 0 && iType < SPECTRUM_TYPES ? CString(SPECTRUM_TYPE_NAMES[iType]) : CString();
}

void CCurveFFT::Setup(const CCurve* pSource, int iType, CString xUnit, int iPoints)
{
    if (!pSource)
        return;
    CCurveDataLock lock(this, "CCurveFFT::Setup");
    if (!lock.IsLocked())
        return;
    SetXAxisText(CFormattedString("Frequency [#x]", true));
    SetXUnit(xUnit);
    m_eSpectrumType = iType;
    SetYAxisText(CFormattedString("Fourier Transform (" + GetSpectrumTypeName(iType) + ") [#y]", true));
    const CString sourceYUnit = pSource->GetYUnit();
    const CString perHertz = DivideUnits(sourceYUnit, "Hz");
    switch (iType)
    {
    case SPECTRUM_MODULUS_POWER:
    case SPECTRUM_RMS:
        SetYUnit(sourceYUnit);
        break;
    case SPECTRUM_POWER:
        SetYUnit(Simplified(MultiplyUnits(perHertz, perHertz)));
        break;
    default:
        SetYUnit(perHertz);
        break;
    }
    // A source without duration gives no frequency step rather than an infinite one.
    const double duration = pSource->GetXRange().GetValue("s");
    const double step = duration != 0.0 ? ConvertUnitFactor("Hz", xUnit) / duration : 0.0;
    if (iPoints == -1)
        iPoints = pSource->GetNumberOfPoints(-1) / 2;
    if (!SetSize(1, iPoints, true) || iPoints == 0)
        return;
    double* pX = GetXLine(0);
    for (int i = 0; i < iPoints; ++i)
        pX[i] = i * step;
    GetYLine(0)[0] = 0.0;
}

void CCurveFFT::AddSpectrum(const double* pReal, const double* pImaginary, CString valueUnit,
                            bool bIncludeFirst)
{
    if (!pReal || !pImaginary)
        return;
    CCurveDataLock lock(this, "CCurveFFT::AddSpectrum");
    if (!lock.IsLocked())
        return;
    const int n = GetNumberOfLines() > 0 ? GetNumberOfPoints(0) : 0;
    const double m = 1.0 / (m_iAveragedSpectra + 1);
    const double w = 1.0 - m;
    double powerFactor = 1.0;
    if (m_eSpectrumType == SPECTRUM_MODULUS_POWER || m_eSpectrumType == SPECTRUM_RMS)
    {
        const double dx = n > 1 ? GetX(0, 1) - GetX(0, 0) : 0.0;
        const double c = ConvertUnitFactor(MultiplyUnits(valueUnit, GetXUnit()), GetYUnit());
        powerFactor = c * dx * (m_eSpectrumType == SPECTRUM_RMS ? std::sqrt(0.5) : 1.0);
    }
    auto value = [&](int i) -> double
    {
        const double re = pReal[i];
        const double im = pImaginary[i];
        switch (m_eSpectrumType)
        {
        case SPECTRUM_REAL:
            return re;
        case SPECTRUM_IMAGINARY:
            return im;
        case SPECTRUM_MODULUS:
            return std::sqrt(re * re + im * im);
        case SPECTRUM_POWER:
            return re * re + im * im;
        default:
            return std::sqrt(re * re + im * im) * powerFactor;
        }
    };
    if (m_eSpectrumType >= 0 && m_eSpectrumType < SPECTRUM_TYPES)
    {
        double* pY = GetYLine(0);
        for (int i = bIncludeFirst ? 0 : 1; i < n; ++i)
            pY[i] = pY[i] * w + value(i) * m;
    }
    ++m_iAveragedSpectra;
}

CMeasure CCurveFFT::IntegrateRange(double lfLowerX, double lfUpperX)
{
    const CMeasure nothing(0.0, "");
    const int n = GetNumberOfLines() > 0 ? GetNumberOfPoints(0) : 0;
    if (n < 2 || m_eSpectrumType < 0 || m_eSpectrumType >= SPECTRUM_TYPES)
        return nothing;
    CCurveDataLock lock(this, "CCurveFFT::IntegrateRange");
    if (!lock.IsLocked())
        return nothing;
    // The fractional index is held to the spectrum; a range reaching beyond it integrates nothing.
    const double first = GetX(0, 0);
    const double last = GetX(0, n - 1);
    if (lfLowerX < std::fmin(first, last) || lfUpperX > std::fmax(first, last))
        return nothing;
    const int i0 = static_cast<int>(std::floor(GetIndexFromX(lfLowerX, 0, true, 0.0)));
    const int i1 = static_cast<int>(std::ceil(GetIndexFromX(lfUpperX, 0, true, 0.0)));
    if (i0 < 0 || i1 > n - 1 || i0 > i1)
        return nothing;
    const double dx = GetX(0, 1) - GetX(0, 0);
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (int i = i0; i <= i1; ++i)
    {
        const double y = GetY(0, i);
        sum += y;
        sumOfSquares += y * y;
    }
    CMeasure result;
    switch (m_eSpectrumType)
    {
    case SPECTRUM_MODULUS_POWER:
        result.Set(std::sqrt(sumOfSquares), GetYUnit());
        break;
    case SPECTRUM_RMS:
        result.Set(std::sqrt(sumOfSquares) * std::sqrt(2.0), GetYUnit());
        break;
    case SPECTRUM_POWER:
        result.Set(std::sqrt(sum) * dx, MultiplyUnits(GetXUnit(), PowerUnit(GetYUnit(), 0.5f)));
        break;
    default:
        result.Set(std::sqrt(sumOfSquares) * dx, MultiplyUnits(GetXUnit(), GetYUnit()));
        break;
    }
    result.SimplifyUnit(TRUE);
    return result.GetNormalized();
}
