#include "modes/calibration/ExponentialCorrection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/ImageSTM.h"
#include "foundation/Interpolation.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"

namespace
{
// DAC units per volt of the converters' +-10 V.
constexpr double DAC_PER_VOLT = 3276.8;
constexpr double HIGH_VOLTAGE_RANGE = 300.0;
constexpr double LAG_TOLERANCE = 0.001;
constexpr int LAG_ITERATIONS = 25;
// The first grid: C in [0, 0.01] by 0.0005, I in [0, 2] by 0.01.
constexpr double START_MAX_C = 0.01;
constexpr double START_STEP_C = 0.0005;
constexpr double START_MAX_I = 2.0;
constexpr double START_STEP_I = 0.01;

// b^e by repeated squaring; a negative exponent gives the reciprocal.
double IntegerPower(double b, int e)
{
    const bool bNegative = e < 0;
    unsigned u = bNegative ? 0u - static_cast<unsigned>(e) : static_cast<unsigned>(e);
    double r = 1.0;
    while (u)
    {
        if (u & 1u)
            r *= b;
        b *= b;
        u >>= 1;
    }
    return bNegative ? 1.0 / r : r;
}

// The grid values from lfMin to lfMax (inclusive, to rounding) by lfStep.
int GridCount(double lfMin, double lfMax, double lfStep)
{
    return lfStep > 0.0 && lfMax >= lfMin ? static_cast<int>(std::floor((lfMax - lfMin) / lfStep + 1e-9)) + 1
                                          : 0;
}

// Seeing the whole image turned by 90 or 270 degrees, its lines run along the columns.
bool IsTurned(double lfAngle)
{
    const int q = static_cast<int>(lfAngle) / 90;
    return q % 2 == 1;
}
} // namespace

void CExponentialCorrection::Run(const CImageSTM& image, const StopRequested& stop, const Notice& notice)
{
    if (!Init(image))
        return;
    TabulateParabola();
    if (!stop())
        Fit(stop, notice);
}

double CExponentialCorrection::IndexToPosition(double x, int n) const
{
    double lfPosition = 0.0;
    if (n > 1)
        InterpolateLinear(0.0, n - 1.0, x, m_lfScanSize * -0.5, m_lfScanSize * 0.5, &lfPosition);
    return lfPosition;
}

void CExponentialCorrection::SetProfile(double lfScanSize, int nSamples, std::vector<double> arrNominal,
                                        std::vector<double> arrMeasured)
{
    m_lfScanSize = lfScanSize;
    const std::size_t uSamples = nSamples > 0 ? static_cast<std::size_t>(nSamples) : 0u;
    m_arrTime.assign(uSamples, 0.0);
    m_arrShape.assign(uSamples, 0.0);
    m_arrCorrected.assign(uSamples, 0.0);
    m_arrFitted.assign(uSamples, 0.0);
    m_lfStep = 0.0;
    m_arrNominal = std::move(arrNominal);
    m_arrMeasured = std::move(arrMeasured);
    m_arrMeasured.resize(m_arrNominal.size(), 0.0);
}

bool CExponentialCorrection::Init(const CImageSTM& image)
{
    m_arrNominal.clear();
    m_arrMeasured.clear();
    m_arrTime.clear();
    const double lfLineFrequency = 2.0 * image.GetXFrequencyInUnit("Hz");
    const double lfSamples =
        lfLineFrequency > 0.0 ? std::ceil(image.GetSamplingFrequency() / lfLineFrequency) : 0.0;
    const double lfRange = image.GetDSPVoltageRange();
    m_lfScanSize = 0.0;
    if (lfRange > 0.0)
        image.GetScanAmplitudeInCounts(&m_lfScanSize, nullptr, HIGH_VOLTAGE_RANGE / lfRange);
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    // The grid step needs two samples a line.
    if (!(lfSamples >= 2.0 && lfSamples < 1e8) || !std::isfinite(m_lfScanSize) || m_lfScanSize <= 0.0 ||
        iRows < 1 || iColumns < 1)
    {
        LogMessage("[CExponentialCorrection::Init] No fit: %.0f samples a line, scan size %g DAC, %d x %d",
                   lfSamples, m_lfScanSize, iRows, iColumns);
        return false;
    }
    const int nSamples = static_cast<int>(lfSamples);
    m_bXForward = image.GetXScanDirection() != -1;
    m_bYUp = image.GetYScanDirection() != -1;

    const CString strUnit = image.GetZUnit();
    double k = DAC_PER_VOLT;
    if (const double lfVolts = ConvertUnitFactor(strUnit, "V"); lfVolts > 0.0)
        k = DAC_PER_VOLT * lfVolts;
    else if (const double lfAngstrom = ConvertUnitFactor(strUnit, "\xC5"); lfAngstrom > 0.0)
        k = DAC_PER_VOLT * lfAngstrom / image.GetXCalibrationInUnit("\xC5/V") / image.GetXYGain();

    const bool bTurned = IsTurned(image.GetAngle());
    const int nPoints = bTurned ? iRows : iColumns;
    std::vector<double> arrNominal(static_cast<std::size_t>(nPoints));
    std::vector<double> arrMeasured(static_cast<std::size_t>(nPoints));
    const bool bSwap = bTurned ? !m_bYUp : !m_bXForward;
    for (int i = 0; i < nPoints; ++i)
    {
        double lfSum = 0.0;
        if (bTurned)
            for (int c = 0; c < iColumns; ++c)
                lfSum += image.m_mxData[i][c];
        else
            for (int r = 0; r < iRows; ++r)
                lfSum += image.m_mxData[r][iColumns - 1 - i];
        auto& lfMeasured = arrMeasured[static_cast<std::size_t>(i)];
        auto& lfNominal = arrNominal[static_cast<std::size_t>(i)];
        lfMeasured = lfSum / (bTurned ? iColumns : iRows) * k;
        lfNominal = IndexToPosition(i, nPoints);
        if (bSwap)
            std::swap(lfMeasured, lfNominal);
    }
    SetProfile(m_lfScanSize, nSamples, std::move(arrNominal), std::move(arrMeasured));
    return true;
}

void CExponentialCorrection::TabulateParabola()
{
    double c[3] = {0.0, 0.0, 0.0};
    if (FitParabola(m_arrNominal.data(), m_arrMeasured.data(), GetPointCount(), c) != 0)
        LogMessage("[CExponentialCorrection::TabulateParabola] No parabola through %d points",
                   GetPointCount());
    const int m = GetSampleCount();
    if (m < 1)
        return;
    const double lfStep = m_lfScanSize / static_cast<double>(m);
    // A running sum, as the scan's own ramp steps: each abscissa is the previous plus the step.
    double t = m_lfScanSize * -0.5;
    for (int i = 0; i < m; ++i)
    {
        if (i > 0)
            t += lfStep;
        m_arrTime[static_cast<std::size_t>(i)] = t;
        m_arrShape[static_cast<std::size_t>(i)] = EvaluatePolynomial(t, 2, c);
    }
    m_lfStep = m > 1 ? m_arrTime[1] - m_arrTime[0] : lfStep;
}

void CExponentialCorrection::AddExponentialAccumulation(double lfC, double lfI, double lfDt, int n,
                                                        const double* pInput, double* pOutput,
                                                        double& lfState)
{
    if (n < 1)
        return;
    const double e = -lfState;
    double y = e;
    pOutput[0] = (e + pInput[0]) + e;
    const double r = 1.0 - lfC * lfDt;
    const double g = lfI * lfDt;
    for (int i = 1; i < n; ++i)
    {
        y = r * y + g;
        pOutput[i] = (y + pInput[i]) + e;
    }
    lfState = y;
}

bool CExponentialCorrection::SteadyLag(double lfC, double lfI, double* pLag) const
{
    const double r = IntegerPower(1.0 - lfC * m_lfStep, GetSampleCount() - 1);
    const double d = lfI / lfC;
    double x = 0.0;
    for (int i = 0; i < LAG_ITERATIONS; ++i)
    {
        const double lfNext = d + r * (-x - d);
        if (!std::isfinite(lfNext))
            return false;
        const bool bSettled = std::fabs(lfNext - x) <= LAG_TOLERANCE;
        x = lfNext;
        if (bSettled)
            break;
    }
    *pLag = x;
    return true;
}

double CExponentialCorrection::ComputeError(double lfC, double lfI)
{
    const int n = GetSampleCount();
    double x = 0.0;
    if (n < 2 || !SteadyLag(lfC, lfI, &x))
        return WORST_ERROR;
    AddExponentialAccumulation(lfC, lfI, m_lfStep, n, m_arrShape.data(), m_arrCorrected.data(), x);
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    LinearRegression(m_arrTime.data(), m_arrCorrected.data(), n, &lfSlope, &lfIntercept);
    for (int i = 0; i < n; ++i)
        m_arrFitted[static_cast<std::size_t>(i)] =
            lfIntercept + lfSlope * m_arrTime[static_cast<std::size_t>(i)];
    const double lfError = MeanSquaredDifference(m_arrCorrected.data(), m_arrFitted.data(), n);
    return std::isfinite(lfError) ? lfError : WORST_ERROR;
}

void CExponentialCorrection::SearchGrid(double lfMinC, double lfMaxC, double lfStepC, double lfMinI,
                                        double lfMaxI, double lfStepI, const StopRequested& stop)
{
    double lfPassC = lfMinC;
    double lfPassI = lfMinI;
    double lfPassError = ComputeError(lfMinC, lfMinI);
    const int nC = GridCount(lfMinC, lfMaxC, lfStepC);
    const int nI = GridCount(lfMinI, lfMaxI, lfStepI);
    for (int iC = 0; iC < nC; ++iC)
    {
        const double lfC = lfMinC + iC * lfStepC;
        for (int iI = 0; iI < nI; ++iI)
        {
            if (stop())
                break;
            const double lfI = lfMinI + iI * lfStepI;
            const double lfError = ComputeError(lfC, lfI);
            if (std::isfinite(lfError) && lfError < lfPassError)
            {
                lfPassError = lfError;
                lfPassC = lfC;
                lfPassI = lfI;
            }
        }
    }
    if (lfPassError < m_lfBestError)
    {
        m_lfBestError = lfPassError;
        m_lfBestC = lfPassC;
        m_lfBestI = lfPassI;
    }
}

void CExponentialCorrection::Fit(const StopRequested& stop, const Notice& notice)
{
    m_lfBestC = 0.0;
    m_lfBestI = 0.0;
    m_lfBestError = ComputeError(0.0, 0.0);
    double lfMinC = 0.0;
    double lfMaxC = START_MAX_C;
    double lfStepC = START_STEP_C;
    double lfMinI = 0.0;
    double lfMaxI = START_MAX_I;
    double lfStepI = START_STEP_I;
    for (int iPass = 0; iPass < MAX_PASSES && !stop(); ++iPass)
    {
        SearchGrid(lfMinC, lfMaxC, lfStepC, lfMinI, lfMaxI, lfStepI, stop);
        notice(NOTICE_PASS, 0.0, 0.0);
        if (stop())
            break;
        if (std::isfinite(m_lfBestC) && std::isfinite(m_lfBestI))
            notice(NOTICE_RESULT, m_lfBestC, m_lfBestI);
        const double lfHalfC = (lfMaxC - lfMinC) / 4.0;
        const double lfHalfI = (lfMaxI - lfMinI) / 4.0;
        lfMinC = m_lfBestC - lfHalfC;
        lfMaxC = m_lfBestC + lfHalfC;
        lfStepC /= 2.0;
        lfMinI = m_lfBestI - lfHalfI;
        lfMaxI = m_lfBestI + lfHalfI;
        lfStepI /= 2.0;
    }
}

double MeanSquaredDifference(const double* a, const double* b, int n)
{
    if (n < 1)
        return 0.0;
    double lfSum = 0.0;
    for (int i = 0; i < n; ++i)
        lfSum += (a[i] - b[i]) * (a[i] - b[i]);
    return lfSum / n;
}
