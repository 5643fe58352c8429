#include "data/ImageKernels.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"

namespace
{
// The extremes start from the single-precision constants they have always started from.
constexpr double NO_MAXIMUM = static_cast<double>(-1e25f);
constexpr double NO_MINIMUM = static_cast<double>(1e25f);
constexpr float TWO_PI_SINGLE = 6.2831855f;
constexpr double PI_SINGLE = 3.1415927410125732;
// Beyond this exponent the hat is taken as 0.
constexpr double MEXICAN_HAT_CUT = 50.0;
// The spectrum of a resonance is fitted up to where it falls below this part of its first value.
constexpr double RESONANCE_SPECTRUM_FLOOR = 0.07;
constexpr int RESONANCE_MIN_POINTS = 8;

// Rows go LANES columns at a time through loops of a known count, which the compiler turns into
// vector instructions; the last columns go one by one.
constexpr int LANES = 4;

// The column sums of the row above (a copy), the row and the row below, with a copy of the row
// for the next row to take as the row above; the pointers alias nothing.
void SumColumns(const double* __restrict pAbove, const double* __restrict pRow,
                const double* __restrict pBelow, double* __restrict pSums, double* __restrict pRowCopy,
                int width)
{
    int j = 0;
    for (; j + LANES <= width; j += LANES)
        for (int l = 0; l < LANES; ++l)
        {
            pSums[j + l] = pAbove[j + l] + pRow[j + l] + pBelow[j + l];
            pRowCopy[j + l] = pRow[j + l];
        }
    for (; j < width; ++j)
    {
        pSums[j] = pAbove[j] + pRow[j] + pBelow[j];
        pRowCopy[j] = pRow[j];
    }
}

// The means of three neighbouring column sums into the inner elements of the row, and their
// extremes lane by lane.
void MeanOfSums(const double* __restrict pSums, double* __restrict pRow, int width, double (&maxima)[LANES],
                double (&minima)[LANES])
{
    int j = 1;
    for (; j + LANES <= width - 1; j += LANES)
        for (int l = 0; l < LANES; ++l)
        {
            const double mean = (pSums[j + l - 1] + pSums[j + l] + pSums[j + l + 1]) / 9.0;
            pRow[j + l] = mean;
            maxima[l] = maxima[l] < mean ? mean : maxima[l];
            minima[l] = mean < minima[l] ? mean : minima[l];
        }
    for (; j < width - 1; ++j)
    {
        const double mean = (pSums[j - 1] + pSums[j] + pSums[j + 1]) / 9.0;
        pRow[j] = mean;
        maxima[0] = std::max(maxima[0], mean);
        minima[0] = std::min(minima[0], mean);
    }
}

// The 3 x 3 mean of the region (0-based, inclusive); the extremes of the new inner values when
// asked for. Throws std::bad_alloc.
void FilterRegion(int firstRow, int lastRow, int firstColumn, int lastColumn, double** ppRows,
                  double* pMaximum, double* pMinimum)
{
    const int width = lastColumn - firstColumn + 1;
    // The row above the one being filtered as it was before, and the copy of that one for the next.
    std::vector<double> buffers(static_cast<std::size_t>(width) * 3);
    double* pAbove = buffers.data();
    double* pNextAbove = pAbove + width;
    double* pSums = pNextAbove + width;
    std::copy_n(ppRows[firstRow] + firstColumn, width, pAbove);
    double maxima[LANES];
    double minima[LANES];
    std::fill_n(maxima, LANES, NO_MAXIMUM);
    std::fill_n(minima, LANES, NO_MINIMUM);
    for (int i = firstRow + 1; i < lastRow; ++i)
    {
        double* pOut = ppRows[i] + firstColumn;
        // The row itself and the one below are still unfiltered.
        SumColumns(pAbove, pOut, ppRows[i + 1] + firstColumn, pSums, pNextAbove, width);
        MeanOfSums(pSums, pOut, width, maxima, minima);
        pOut[0] = pOut[1];
        pOut[width - 1] = pOut[width - 2];
        std::swap(pAbove, pNextAbove);
    }
    std::copy_n(ppRows[firstRow + 1] + firstColumn, width, ppRows[firstRow] + firstColumn);
    std::copy_n(ppRows[lastRow - 1] + firstColumn, width, ppRows[lastRow] + firstColumn);
    if (pMaximum)
    {
        *pMaximum = *std::max_element(maxima, maxima + LANES);
        *pMinimum = *std::min_element(minima, minima + LANES);
    }
}

bool IsSquarePair(const CMx<double>& real, const CMx<double>& imaginary)
{
    return real.GetWidth() == real.GetHeight() && imaginary.GetWidth() == real.GetWidth() &&
           imaginary.GetHeight() == real.GetHeight();
}

// The values of a failed resonance analysis, those of a single point.
int NoResonance(double* pAmplitude, double* pCentre, double* pWidth, double* pOffset)
{
    *pAmplitude = *pCentre = *pWidth = 1.0;
    *pOffset = 0.0;
    return -1;
}

// y at n equally spaced x from the first x to the last, through a curve's linear interpolation.
bool ResampleEvenly(const double* pX, const double* pY, int n, std::vector<double>& xu,
                    std::vector<double>& yu)
{
    CCurve curve("", "", 0);
    if (!curve.SetSize(1, n, true))
        return false;
    for (int i = 0; i < n; ++i)
        curve.SetPoint(0, i, pX[i], pY[i]);
    curve.UpdateLimits(false);
    double hint = 0.0;
    for (int i = 0; i < n; ++i)
    {
        xu[static_cast<std::size_t>(i)] = pX[0] + i * (pX[n - 1] - pX[0]) / (n - 1);
        hint = curve.GetIndexFromX(xu[static_cast<std::size_t>(i)], 0, false, hint);
        yu[static_cast<std::size_t>(i)] = curve.GetYAtIndex(hint, 0);
    }
    return true;
}
} // namespace

int MeanFilter3x3(int rows, int columns, double* pMaximum, double* pMinimum, double** ppRows)
{
    if (!ppRows || !pMaximum || !pMinimum || rows < 3 || columns < 3)
        return -1;
    try
    {
        FilterRegion(0, rows - 1, 0, columns - 1, ppRows, pMaximum, pMinimum);
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[MeanFilter3x3] No memory for rows of %d values", columns);
        return -2;
    }
}

int MeanFilter3x3Region(int columns, int iFirstRow, int iEndRow, int iFirstColumn, int iEndColumn,
                        double** ppRows)
{
    if (!ppRows || iFirstRow < 1 || iFirstColumn < 1 || iEndColumn > columns || iEndRow - iFirstRow < 2 ||
        iEndColumn - iFirstColumn < 2)
        return -1;
    try
    {
        FilterRegion(iFirstRow - 1, iEndRow - 1, iFirstColumn - 1, iEndColumn - 1, ppRows, nullptr, nullptr);
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[MeanFilter3x3Region] No memory for rows of %d values", columns);
        return -2;
    }
}

double GaussianWeight(double x1, double y1, double x2, double y2, double s, int iMode)
{
    const double weight = std::exp(-((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)) / (2.0 * s));
    return iMode == -1 ? 1.0 / weight : weight;
}

CImageSTM* GaussianWeightedImage(const CImageSTM* pImage, double x, double y, double s, int iMode)
{
    if (!pImage || !(s > 0.0))
        return nullptr;
    CImageSTM* pWeighted = new (std::nothrow) CImageSTM(pImage);
    if (!pWeighted || pWeighted->GetRows() != pImage->GetRows() ||
        pWeighted->GetColumns() != pImage->GetColumns())
    {
        LogMessage("[GaussianWeightedImage] Out of memory");
        delete pWeighted;
        return nullptr;
    }
    for (int i = 0; i < pWeighted->GetRows(); ++i)
    {
        double* pRow = pWeighted->m_mxData[i];
        for (int j = 0; j < pWeighted->GetColumns(); ++j)
            pRow[j] *= GaussianWeight(x, y, j, i, s, iMode);
    }
    pWeighted->UpdateLimits();
    return pWeighted;
}

int MexicanHatKernel(CMx<double>& out, double sigma, int n)
{
    if (n < 1 || !(sigma > 0.0))
        return -1;
    if (!out.SetSize(n, n))
        return -2;
    static const double k = 1.0 / std::sqrt(static_cast<double>(TWO_PI_SINGLE));
    const int centre = n / 2 + 1;
    for (int r = 1; r <= n; ++r)
        for (int q = 1; q <= n; ++q)
        {
            const double u = (q - centre) / sigma;
            const double v = (r - centre) / sigma;
            const double rho2 = u * u + v * v;
            out[r - 1][q - 1] =
                rho2 / 2.0 < MEXICAN_HAT_CUT ? k / sigma * (2.0 - rho2) * std::exp(-rho2 / 2.0) : 0.0;
        }
    return 0;
}

int FlipQuadrantSigns(CMx<double>& real, CMx<double>& imaginary)
{
    if (!IsSquarePair(real, imaginary))
        return -1;
    const int size = real.GetWidth();
    for (int i = 0; i < size - 1; i += 2)
        for (int j = 0; j < size - 1; j += 2)
        {
            real[i][j + 1] = -real[i][j + 1];
            real[i + 1][j] = -real[i + 1][j];
            imaginary[i][j + 1] = -imaginary[i][j + 1];
            imaginary[i + 1][j] = -imaginary[i + 1][j];
        }
    return 0;
}

int CenteredFFT2D(const CMx<double>& source, CMx<double>& real, CMx<double>& imaginary)
{
    if (source.GetWidth() != source.GetHeight() || source.GetWidth() < 1)
        return -1;
    real = source;
    if (real.GetWidth() != source.GetWidth() || !imaginary.SetSize(source.GetWidth(), source.GetHeight()))
        return -2;
    imaginary.Fill(0.0);
    FlipQuadrantSigns(real, imaginary);
    return CImageSTM::FFT2D(real, imaginary, true) ? 0 : -1;
}

int CenteredInverseFFT2D(CMx<double>& real, CMx<double>& imaginary, CMx<double>& out)
{
    if (!IsSquarePair(real, imaginary) || real.GetWidth() < 1)
        return -1;
    FlipQuadrantSigns(real, imaginary);
    if (!CImageSTM::InverseFFT(real, imaginary, true))
        return -1;
    FlipQuadrantSigns(real, imaginary);
    out = real;
    return out.GetWidth() == real.GetWidth() ? 0 : -2;
}

int AnalyzeResonance(const double* pX, const double* pY, int n, bool bEquallySpaced, double* pAmplitude,
                     double* pCentre, double* pWidth, double* pOffset)
{
    if (!pAmplitude || !pCentre || !pWidth || !pOffset)
        return -1;
    if (!pX || !pY || n < RESONANCE_MIN_POINTS || pX[0] == pX[n - 1] ||
        !std::all_of(pX, pX + n, [](double v) { return std::isfinite(v); }) ||
        !std::all_of(pY, pY + n, [](double v) { return std::isfinite(v); }))
    {
        LogMessage("[AnalyzeResonance] %d points cannot give a resonance", n);
        return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
    }
    try
    {
        const std::size_t size = static_cast<std::size_t>(n);
        std::vector<double> xu(pX, pX + n);
        std::vector<double> yu(pY, pY + n);
        if (!bEquallySpaced && !ResampleEvenly(pX, pY, n, xu, yu))
            return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
        const double c = 1.0 / std::fabs(xu[0] - xu[size - 1]);
        std::vector<double> re = yu;
        std::vector<double> im(size, 0.0);
        std::vector<double> f(size);
        for (int i = 0; i < n; ++i)
            f[static_cast<std::size_t>(i)] = c * i;
        if (!CImageSTM::DirectFFT(re.data(), im.data(), n, true, true))
            return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
        std::vector<double> phase(size);
        for (std::size_t i = 0; i < size; ++i)
        {
            re[i] *= c;
            im[i] *= c;
            phase[i] = std::atan2(im[i], re[i]);
        }
        const int half = n / 2;
        std::vector<double> a(size, 0.0);
        for (int m = 1; m < half; ++m)
            a[static_cast<std::size_t>(m)] =
                std::hypot(re[static_cast<std::size_t>(m)], im[static_cast<std::size_t>(m)]);
        // The spectrum is fitted until it sinks into the noise.
        int points = half - 2;
        for (int m = 1; m < half; ++m)
            if (a[static_cast<std::size_t>(m)] / a[1] < RESONANCE_SPECTRUM_FLOOR)
            {
                points = std::max(m - 1, 3);
                if (m >= 4)
                    break;
            }
        double amplitude = 0.0;
        double rate = 0.0;
        if (FitExponential(f.data() + 1, a.data() + 1, points, &amplitude, &rate) != 0)
        {
            LogMessage("[AnalyzeResonance] The spectrum of the peak does not decay exponentially");
            return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
        }
        // The fitted magnitudes with the measured phases: the peak without its noise.
        for (int k = 1; k <= half; ++k)
        {
            const double magnitude = amplitude * std::exp(rate * f[static_cast<std::size_t>(k)]);
            for (const std::size_t index : {static_cast<std::size_t>(k), size - static_cast<std::size_t>(k)})
            {
                re[index] = magnitude * std::cos(phase[index]);
                im[index] = magnitude * std::sin(phase[index]);
            }
        }
        const double width = rate / -PI_SINGLE;
        // The same kernel again gives the line back mirrored.
        if (!CImageSTM::DirectFFT(re.data(), im.data(), n, true, true))
            return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
        const std::size_t peak =
            static_cast<std::size_t>(std::max_element(re.begin(), re.end()) - re.begin());
        const double centre = xu[size - 1 - peak];
        std::vector<double> shape(size);
        for (std::size_t i = 0; i < size; ++i)
        {
            const double r = (xu[i] - centre) / (0.5 * width);
            shape[i] = 1.0 / (1.0 + r * r);
        }
        double peakAmplitude = 0.0;
        double offset = 0.0;
        if (FitLineWeighted(shape.data(), yu.data(), shape.data(), n, &peakAmplitude, &offset) != 0)
            return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
        *pAmplitude = peakAmplitude;
        *pCentre = centre;
        *pWidth = width;
        *pOffset = offset;
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[AnalyzeResonance] No memory for %d points", n);
        return NoResonance(pAmplitude, pCentre, pWidth, pOffset);
    }
}
