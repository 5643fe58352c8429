#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <type_traits>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MathConstants.h"
#include "foundation/MultiplyByConjugate.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "platform/win/CriticalSection.h"

namespace
{
// 2 pi and pi as the K conventions have always stored them: in single precision.
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr const char* K_CONVENTION_TEXTS[] = {"k = 1/wavelength", "k = 2Pi/wavelength", "k = Pi/wavelength"};
constexpr const char* FFT_TYPE_2D = "2D-FFT";
constexpr const char* FFT_TYPE_ROWS = "1D-FFT (rows)";
constexpr const char* FFT_TYPE_COLUMNS = "1D-FFT (columns)";
constexpr const char* FFT_TYPE_ROWS_NO_PAD = "1D-No Pad FT (rows)";
constexpr const char* FFT_TYPE_COLUMNS_NO_PAD = "1D-No Pad FT (columns)";
constexpr const char* UNIT_ARBITRARY = "a.u.";
constexpr const char* PROGRESS_DIRECT = "Calculating direct FFT";
constexpr const char* PROGRESS_INVERSE = "Calculating inverse FFT";
constexpr const char* PROGRESS_DIRECT_DFT = "Calculating direct Discrete Fourier Transform";
// What a logarithmic display takes for the smallest magnitude of a spectrum without any.
constexpr double SMALLEST_LOG_MAGNITUDE = 1e-6;
// The largest power of two within MAX_FFT_LENGTH is 2^14.
constexpr int MAX_STAGES = 14;
// The rows or columns of a matrix are transformed this many at a time, interleaved element by
// element: eight doubles fill a cache line, and every butterfly does the same arithmetic on all of
// them, which the compiler turns into vector instructions.
constexpr int MATRIX_LANES = 8;
// What a part of a transform may take of the first-level data cache.
constexpr int CACHED_BYTES = 32 * 1024;

// The angles of every radix-4 stage of an FFT of length 2^m (spans n, n/4, ... down to 4 or 8) and
// where the transform in place leaves each element. Built once per length and never changed
// afterwards, so that any number of transforms read them at once.
struct TwiddleTables_t
{
    // Stage after stage, for j = 1 .. span/4 - 1: the cosine and sine of 2 pi j k / span for k = 1, 2, 3.
    std::vector<double> arrAngles;
    // Element k of the spectrum is left at arrReversed[k], the index with its m bits reversed.
    std::vector<int> arrReversed;
};

std::shared_ptr<const TwiddleTables_t> BuildTwiddleTables(int m)
{
    auto pTables = std::make_shared<TwiddleTables_t>();
    const int n = 1 << m;
    for (int span = n; span >= 4; span /= 4)
        for (int j = 1; j < span / 4; ++j)
            for (int k = 1; k <= 3; ++k)
            {
                const double angle = 2.0 * std::numbers::pi * (j * k) / span;
                pTables->arrAngles.push_back(std::cos(angle));
                pTables->arrAngles.push_back(std::sin(angle));
            }
    pTables->arrReversed.assign(static_cast<std::size_t>(n), 0);
    for (int k = 1; k < n; ++k)
        pTables->arrReversed[static_cast<std::size_t>(k)] =
            pTables->arrReversed[static_cast<std::size_t>(k / 2)] / 2 | (k % 2) << (m - 1);
    return pTables;
}

// The tables of length 2^m, built on first use. Throws std::bad_alloc.
std::shared_ptr<const TwiddleTables_t> GetTwiddleTables(int m)
{
    static CRITICAL_SECTION s_lock;
    static std::shared_ptr<const TwiddleTables_t> s_cache[MAX_STAGES + 1];
    EnterCriticalSection(&s_lock);
    std::shared_ptr<const TwiddleTables_t> pTables = s_cache[m];
    LeaveCriticalSection(&s_lock);
    if (pTables)
        return pTables;
    // Built outside the lock; of two threads that build the same length, the first one's stays.
    std::shared_ptr<const TwiddleTables_t> pBuilt = BuildTwiddleTables(m);
    EnterCriticalSection(&s_lock);
    if (!s_cache[m])
        s_cache[m] = pBuilt;
    pTables = s_cache[m];
    LeaveCriticalSection(&s_lock);
    return pTables;
}

// One radix-4 butterfly of decimation in frequency on L interleaved vectors: four elements a
// quarter of a span apart, the last three multiplied afterwards by the angles pAngles gives (those
// of 1, 2 and 3 times the element's angle) unless the element starts its span. The outputs are
// those of two radix-2 stages, so that one bit reversal puts the spectrum in order.
template <int L, bool TWIDDLED>
void RadixFourButterfly(double* __restrict x0, double* __restrict x1, double* __restrict x2,
                        double* __restrict x3, double* __restrict y0, double* __restrict y1,
                        double* __restrict y2, double* __restrict y3, const double* pAngles)
{
    const double cos1 = TWIDDLED ? pAngles[0] : 1.0;
    const double sin1 = TWIDDLED ? pAngles[1] : 0.0;
    const double cos2 = TWIDDLED ? pAngles[2] : 1.0;
    const double sin2 = TWIDDLED ? pAngles[3] : 0.0;
    const double cos3 = TWIDDLED ? pAngles[4] : 1.0;
    const double sin3 = TWIDDLED ? pAngles[5] : 0.0;
    for (int b = 0; b < L; ++b)
    {
        const double sumX02 = x0[b] + x2[b];
        const double difX02 = x0[b] - x2[b];
        const double sumY02 = y0[b] + y2[b];
        const double difY02 = y0[b] - y2[b];
        const double sumX13 = x1[b] + x3[b];
        const double difX13 = x1[b] - x3[b];
        const double sumY13 = y1[b] + y3[b];
        const double difY13 = y1[b] - y3[b];
        // Quarter 1 takes the even outputs' odd half (twice the angle), quarters 2 and 3 the odd
        // outputs, (x0 - x2) -/+ i (x1 - x3) turned by once and three times the angle.
        const double u1 = sumX02 - sumX13;
        const double v1 = sumY02 - sumY13;
        const double u2 = difX02 + difY13;
        const double v2 = difY02 - difX13;
        const double u3 = difX02 - difY13;
        const double v3 = difY02 + difX13;
        x0[b] = sumX02 + sumX13;
        y0[b] = sumY02 + sumY13;
        if constexpr (TWIDDLED)
        {
            // (u + i v) (cos - i sin)
            x1[b] = u1 * cos2 + v1 * sin2;
            y1[b] = v1 * cos2 - u1 * sin2;
            x2[b] = u2 * cos1 + v2 * sin1;
            y2[b] = v2 * cos1 - u2 * sin1;
            x3[b] = u3 * cos3 + v3 * sin3;
            y3[b] = v3 * cos3 - u3 * sin3;
        }
        else
        {
            x1[b] = u1;
            y1[b] = v1;
            x2[b] = u2;
            y2[b] = v2;
            x3[b] = u3;
            y3[b] = v3;
        }
    }
}

template <int L>
void RadixTwoButterfly(double* __restrict x0, double* __restrict x1, double* __restrict y0,
                       double* __restrict y1)
{
    for (int b = 0; b < L; ++b)
    {
        const double x = x0[b];
        const double y = y0[b];
        x0[b] = x + x1[b];
        x1[b] = x - x1[b];
        y0[b] = y + y1[b];
        y1[b] = y - y1[b];
    }
}

// One radix-4 stage over `count` elements of L interleaved vectors, span by span, with the angles
// of the span.
template <int L> void RadixFourStage(double* pX, double* pY, int count, int span, const double* pAngles)
{
    const int quarter = span / 4;
    const std::size_t q = static_cast<std::size_t>(quarter) * L;
    for (int start = 0; start < count; start += span)
    {
        double* x = pX + static_cast<std::size_t>(start) * L;
        double* y = pY + static_cast<std::size_t>(start) * L;
        RadixFourButterfly<L, false>(x, x + q, x + 2 * q, x + 3 * q, y, y + q, y + 2 * q, y + 3 * q, nullptr);
        for (int j = 1; j < quarter; ++j)
        {
            x += L;
            y += L;
            RadixFourButterfly<L, true>(x, x + q, x + 2 * q, x + 3 * q, y, y + q, y + 2 * q, y + 3 * q,
                                        pAngles + 6 * (j - 1));
        }
    }
}

// The forward FFT in place of L interleaved vectors of length n = 2^m >= 2 (element k of vector b
// at k L + b): radix-4 stages, and one radix-2 stage last when m is odd. Element k of each spectrum
// is left at tables.arrReversed[k].
template <int L> void RadixFourForward(double* pX, double* pY, int n, const TwiddleTables_t& tables)
{
    // Once a span fits the first-level cache, the spans of a stage are independent transforms:
    // each then runs all its remaining stages while it stays there.
    constexpr int CACHED_SPAN = std::max(4, CACHED_BYTES / (2 * L * static_cast<int>(sizeof(double))));
    const double* apAngles[MAX_STAGES / 2 + 1] = {};
    apAngles[0] = tables.arrAngles.data();
    for (int stage = 1, span = n; span >= 4; ++stage, span /= 4)
        apAngles[stage] = apAngles[stage - 1] + 6 * (span / 4 - 1);
    int stage = 0;
    int span = n;
    for (; span > CACHED_SPAN; span /= 4, ++stage)
        RadixFourStage<L>(pX, pY, n, span, apAngles[stage]);
    for (std::size_t start = 0; start < static_cast<std::size_t>(n) * L;
         start += static_cast<std::size_t>(span) * L)
    {
        double* x = pX + start;
        double* y = pY + start;
        int part = span;
        for (int partStage = stage; part >= 4; part /= 4, ++partStage)
            RadixFourStage<L>(x, y, span, part, apAngles[partStage]);
        if (part == 2)
            for (std::size_t k = 0; k < static_cast<std::size_t>(span) * L; k += 2 * L)
                RadixTwoButterfly<L>(x + k, x + k + L, y + k, y + k + L);
    }
}

// The FFT of matrix blocks, built for the x86-64 baseline and once more with AVX2, whose vectors are
// twice as wide; the program takes the one its processor runs as it loads. AVX2 alone brings no
// fused multiply-adds, so that both give the same results to the last bit.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((flatten, target_clones("avx2", "default")))
#endif
void RadixFourForwardBlock(double* pX, double* pY, int n, const TwiddleTables_t& tables)
{
    RadixFourForward<MATRIX_LANES>(pX, pY, n, tables);
}

// The forward transform by its definition, of L interleaved vectors of length n into the output,
// with the angles 2 pi k / n.
template <int L>
void DirectForward(const double* pX, const double* pY, double* pOutX, double* pOutY, int n,
                   const std::vector<double>& cosines, const std::vector<double>& sines)
{
    for (int j = 0; j < n; ++j)
    {
        double sumX[L] = {};
        double sumY[L] = {};
        const double* x = pX;
        const double* y = pY;
        for (int k = 0, angle = 0; k < n; ++k, x += L, y += L)
        {
            const double c = cosines[static_cast<std::size_t>(angle)];
            const double s = sines[static_cast<std::size_t>(angle)];
            for (int b = 0; b < L; ++b)
            {
                sumX[b] += x[b] * c + y[b] * s;
                sumY[b] += y[b] * c - x[b] * s;
            }
            angle += j;
            if (angle >= n)
                angle -= n;
        }
        std::copy_n(sumX, L, pOutX + static_cast<std::size_t>(j) * L);
        std::copy_n(sumY, L, pOutY + static_cast<std::size_t>(j) * L);
    }
}

// How vectors of one length are transformed.
enum TransformPath_e
{
    // Powers of two by the FFT, other lengths by the direct transform.
    PATH_ANY_LENGTH,
    // Powers of two only.
    PATH_POWER_OF_TWO,
    // Every length by the direct transform.
    PATH_DIRECT
};

TransformPath_e PathOf(bool bTestPowerOfTwo)
{
    return bTestPowerOfTwo ? PATH_ANY_LENGTH : PATH_POWER_OF_TWO;
}

// The transform of L interleaved vectors of one length, by the FFT for powers of two or the direct
// transform with its own table of angles. Made once for all the rows or columns of a matrix.
template <int L> class CVectorTransform
{
public:
    // False, with a log line naming the caller, for a length that is refused. Throws std::bad_alloc.
    bool Prepare(int n, TransformPath_e path, const char* pszCaller)
    {
        m_n = n;
        if (n < 1 || n > CImageSTM::MAX_FFT_LENGTH)
        {
            LogMessage("[%s] A length of %d is outside 1..%d", pszCaller, n, CImageSTM::MAX_FFT_LENGTH);
            return false;
        }
        if (path != PATH_DIRECT && IsPowerOfTwo(n))
        {
            m_pTables = GetTwiddleTables(Log2Ceil(n));
            return true;
        }
        if (path == PATH_POWER_OF_TWO)
        {
            LogMessage("[%s] A length of %d is no power of two", pszCaller, n);
            return false;
        }
        // Angles of 2 pi k / n; a product k j is reduced modulo n first, so that long vectors keep
        // the precision of short ones.
        m_arrCos.resize(static_cast<std::size_t>(n));
        m_arrSin.resize(static_cast<std::size_t>(n));
        m_arrPositions.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
        {
            const double angle = 2.0 * std::numbers::pi * k / n;
            m_arrCos[static_cast<std::size_t>(k)] = std::cos(angle);
            m_arrSin[static_cast<std::size_t>(k)] = std::sin(angle);
            m_arrPositions[static_cast<std::size_t>(k)] = k;
        }
        m_arrWorkX.resize(static_cast<std::size_t>(n) * L);
        m_arrWorkY.resize(static_cast<std::size_t>(n) * L);
        return true;
    }

    // In place; element k of each spectrum is left at Positions()[k].
    void Run(double* pX, double* pY, bool bInverse)
    {
        if (m_n == 1)
            return;
        // The inverse is the forward transform with the real and imaginary parts exchanged.
        double* pForwardX = bInverse ? pY : pX;
        double* pForwardY = bInverse ? pX : pY;
        if (m_pTables)
        {
            if constexpr (L == MATRIX_LANES)
                RadixFourForwardBlock(pForwardX, pForwardY, m_n, *m_pTables);
            else
                RadixFourForward<L>(pForwardX, pForwardY, m_n, *m_pTables);
            return;
        }
        DirectForward<L>(pForwardX, pForwardY, m_arrWorkX.data(), m_arrWorkY.data(), m_n, m_arrCos, m_arrSin);
        std::copy(m_arrWorkX.begin(), m_arrWorkX.end(), pForwardX);
        std::copy(m_arrWorkY.begin(), m_arrWorkY.end(), pForwardY);
    }

    // The status text of a transform of this length: the FFT's or the direct transform's.
    const char* ProgressText() const { return m_pTables ? PROGRESS_DIRECT : PROGRESS_DIRECT_DFT; }

    // A permutation that is its own inverse.
    const int* Positions() const { return m_pTables ? m_pTables->arrReversed.data() : m_arrPositions.data(); }

private:
    int m_n = 0;
    std::shared_ptr<const TwiddleTables_t> m_pTables;
    std::vector<double> m_arrCos;
    std::vector<double> m_arrSin;
    std::vector<int> m_arrPositions;
    std::vector<double> m_arrWorkX;
    std::vector<double> m_arrWorkY;
};

// One vector in place.
BOOL TransformVector(double* pReal, double* pImaginary, int n, bool bInverse, TransformPath_e path,
                     CProgressInterface* pProgress, const char* pszCaller)
{
    if (!pReal || !pImaginary)
        return FALSE;
    try
    {
        CVectorTransform<1> transform;
        if (!transform.Prepare(n, path, pszCaller))
            return FALSE;
        if (pProgress)
            pProgress->PostText(transform.ProgressText());
        StepProgress(pProgress);
        transform.Run(pReal, pImaginary, bInverse);
        const int* pPositions = transform.Positions();
        for (int k = 0; k < n; ++k)
            if (k < pPositions[k])
            {
                std::swap(pReal[k], pReal[pPositions[k]]);
                std::swap(pImaginary[k], pImaginary[pPositions[k]]);
            }
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[%s] Out of memory", pszCaller);
        return FALSE;
    }
}

bool HaveSameSize(const CMx<double>& a, const CMx<double>& b, const char* pszCaller)
{
    if (a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight())
        return true;
    LogMessage("[%s] The real part is %d x %d, the imaginary part %d x %d", pszCaller, a.GetWidth(),
               a.GetHeight(), b.GetWidth(), b.GetHeight());
    return false;
}

bool IsEmpty(const CMx<double>& matrix)
{
    return matrix.GetWidth() == 0 || matrix.GetHeight() == 0;
}

// Calls f with the number of vectors of a panel: a constant for a full panel, so that the loops
// over them unroll.
template <int FULL, class Function_t> void WithWidth(int width, Function_t f)
{
    if (width == FULL)
        f(std::integral_constant<int, FULL>());
    else
        f(width);
}

// The rows of a matrix, a block of MATRIX_LANES at a time: the block holds the transpose of the
// rows from row `first` on. Rows are read in order anyway, so a panel is one block.
struct RowVectors_t
{
    static constexpr int PANEL = MATRIX_LANES;

    static int Count(const CMx<double>& matrix) { return matrix.GetHeight(); }
    static int Length(const CMx<double>& matrix) { return matrix.GetWidth(); }

    static void Gather(const CMx<double>& matrix, int first, int width, std::size_t, double* pPanel)
    {
        const double* apRows[PANEL] = {};
        for (int v = 0; v < width; ++v)
            apRows[v] = matrix[first + v];
        const int length = matrix.GetWidth();
        WithWidth<PANEL>(width,
                         [&](auto lanes)
                         {
                             for (int k = 0; k < length; ++k, pPanel += MATRIX_LANES)
                                 for (int v = 0; v < lanes; ++v)
                                     pPanel[v] = apRows[v][k];
                         });
    }

    static void Scatter(const double* pPanel, std::size_t, const int* pPositions, double lfScale,
                        CMx<double>& matrix, int first, int width)
    {
        double* apRows[PANEL] = {};
        for (int v = 0; v < width; ++v)
            apRows[v] = matrix[first + v];
        const int length = matrix.GetWidth();
        WithWidth<PANEL>(width,
                         [&](auto lanes)
                         {
                             for (int k = 0; k < length; ++k)
                             {
                                 const double* pSource =
                                     pPanel + static_cast<std::size_t>(pPositions[k]) * MATRIX_LANES;
                                 for (int v = 0; v < lanes; ++v)
                                     apRows[v][k] = lfScale * pSource[v];
                             }
                         });
    }
};

// The columns of a matrix, a panel of neighbouring columns from column `first` on at a time,
// gathered into blocks of MATRIX_LANES columns a block size apart. A column visits every row, and
// rows often lie a power of two apart, where short runs of many rows miss the caches and the
// address translations: a panel reads a long run of each row, and asks for the row AHEAD rows on
// before it reaches it (a hint that compilers drop where the processor has none).
struct ColumnVectors_t
{
    static constexpr int PANEL = 8 * MATRIX_LANES;
    static constexpr int AHEAD = 4;

    static int Count(const CMx<double>& matrix) { return matrix.GetWidth(); }
    static int Length(const CMx<double>& matrix) { return matrix.GetHeight(); }

    static void Gather(const CMx<double>& matrix, int first, int width, std::size_t blockSize, double* pPanel)
    {
        const int length = matrix.GetHeight();
        WithWidth<PANEL>(width,
                         [&](auto lanes)
                         {
                             for (int k = 0; k < length; ++k, pPanel += MATRIX_LANES)
                             {
                                 if (k + AHEAD < length)
                                     for (int v = 0; v < lanes; v += MATRIX_LANES)
                                         __builtin_prefetch(matrix[k + AHEAD] + first + v);
                                 const double* pSource = matrix[k] + first;
                                 double* pTarget = pPanel;
                                 int v = 0;
                                 for (; v + MATRIX_LANES <= lanes; v += MATRIX_LANES, pTarget += blockSize)
                                     for (int b = 0; b < MATRIX_LANES; ++b)
                                         pTarget[b] = pSource[v + b];
                                 for (int b = 0; v + b < lanes; ++b)
                                     pTarget[b] = pSource[v + b];
                             }
                         });
    }

    static void Scatter(const double* pPanel, std::size_t blockSize, const int* pPositions, double lfScale,
                        CMx<double>& matrix, int first, int width)
    {
        const int length = matrix.GetHeight();
        WithWidth<PANEL>(width,
                         [&](auto lanes)
                         {
                             for (int k = 0; k < length; ++k)
                             {
                                 const double* pSource =
                                     pPanel + static_cast<std::size_t>(pPositions[k]) * MATRIX_LANES;
                                 if (k + AHEAD < length)
                                     for (int v = 0; v < lanes; v += MATRIX_LANES)
                                         __builtin_prefetch(matrix[k + AHEAD] + first + v, 1);
                                 double* pTarget = matrix[k] + first;
                                 int v = 0;
                                 for (; v + MATRIX_LANES <= lanes; v += MATRIX_LANES, pSource += blockSize)
                                     for (int b = 0; b < MATRIX_LANES; ++b)
                                         pTarget[v + b] = lfScale * pSource[b];
                                 for (int b = 0; v + b < lanes; ++b)
                                     pTarget[v + b] = lfScale * pSource[b];
                             }
                         });
    }
};

// Every row or every column in place, a panel at a time, each value written back multiplied by
// the scale; one progress step per vector, and with bPostText the status text of the transform
// (the same for every vector of the pass, so posted once). Throws std::bad_alloc.
template <class Vectors_t>
bool TransformVectors(CMx<double>& real, CMx<double>& imaginary, bool bInverse, bool bTestPowerOfTwo,
                      double lfScale, CProgressInterface* pProgress, bool bPostText, const char* pszCaller)
{
    const int count = Vectors_t::Count(real);
    const int length = Vectors_t::Length(real);
    CVectorTransform<MATRIX_LANES> transform;
    if (!transform.Prepare(length, PathOf(bTestPowerOfTwo), pszCaller))
        return false;
    if (pProgress && bPostText)
        pProgress->PostText(transform.ProgressText());
    const int* pPositions = transform.Positions();
    const std::size_t blockSize = static_cast<std::size_t>(length) * MATRIX_LANES;
    const int blocks = std::min(Vectors_t::PANEL, count + MATRIX_LANES - 1) / MATRIX_LANES;
    std::vector<double> panelX(blockSize * static_cast<std::size_t>(blocks));
    std::vector<double> panelY(blockSize * static_cast<std::size_t>(blocks));
    for (int first = 0; first < count; first += Vectors_t::PANEL)
    {
        const int width = std::min(Vectors_t::PANEL, count - first);
        Vectors_t::Gather(real, first, width, blockSize, panelX.data());
        Vectors_t::Gather(imaginary, first, width, blockSize, panelY.data());
        for (int v = 0; v < width; v += MATRIX_LANES)
        {
            const std::size_t start = static_cast<std::size_t>(v / MATRIX_LANES) * blockSize;
            transform.Run(panelX.data() + start, panelY.data() + start, bInverse);
        }
        Vectors_t::Scatter(panelX.data(), blockSize, pPositions, lfScale, real, first, width);
        Vectors_t::Scatter(panelY.data(), blockSize, pPositions, lfScale, imaginary, first, width);
        for (int v = 0; v < width; ++v)
            StepProgress(pProgress);
    }
    return true;
}

// The row pass, then the column pass, each in its direction and with its own test.
BOOL TransformMatrix(CMx<double>& real, CMx<double>& imaginary, bool bInverse, bool bRowsFirst,
                     double lfScale, CProgressInterface* pProgress, const char* pszCaller)
{
    if (!HaveSameSize(real, imaginary, pszCaller))
        return FALSE;
    if (IsEmpty(real))
        return TRUE;
    try
    {
        if (bRowsFirst)
            return TransformVectors<RowVectors_t>(real, imaginary, bInverse, true, 1.0, pProgress, false,
                                                  pszCaller) &&
                   TransformVectors<ColumnVectors_t>(real, imaginary, bInverse, true, lfScale, pProgress,
                                                     false, pszCaller);
        return TransformVectors<ColumnVectors_t>(real, imaginary, bInverse, true, lfScale, pProgress, false,
                                                 pszCaller) &&
               TransformVectors<RowVectors_t>(real, imaginary, bInverse, true, 1.0, pProgress, false,
                                              pszCaller);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[%s] Out of memory", pszCaller);
        return FALSE;
    }
}

// The status-bar progress of a transform, unless suppressed.
std::unique_ptr<CProgressInterface> MakeTransformProgress(bool bNoProgress, const char* pszText, int iRange)
{
    return bNoProgress ? nullptr : MakeProgress(pszText, iRange);
}

double KFactor(int iKConvention)
{
    if (iKConvention == CImageSTM::K_TWO_PI_OVER_WAVELENGTH)
        return TWO_PI_SINGLE;
    if (iKConvention == CImageSTM::K_PI_OVER_WAVELENGTH)
        return PI_SINGLE;
    return 1.0;
}

const char* KConventionText(int iKConvention)
{
    if (iKConvention == CImageSTM::K_TWO_PI_OVER_WAVELENGTH ||
        iKConvention == CImageSTM::K_PI_OVER_WAVELENGTH)
        return K_CONVENTION_TEXTS[iKConvention];
    return K_CONVENTION_TEXTS[CImageSTM::K_INVERSE_WAVELENGTH];
}

bool IsRowKind(int iKind)
{
    return iKind == CImageSTM::FFT_ROWS_PADDED || iKind == CImageSTM::FFT_ROWS;
}

bool IsColumnKind(int iKind)
{
    return iKind == CImageSTM::FFT_COLUMNS_PADDED || iKind == CImageSTM::FFT_COLUMNS;
}

// The frequency span of an amplitude: K x number of samples / amplitude, in the inverse unit.
CMeasure FrequencySpan(const CMeasure& amplitude, int samples, double lfK)
{
    const double value = amplitude.GetValue("");
    const CString unit = InvertUnit(amplitude.GetUnit());
    if (value == 0.0 || !std::isfinite(value))
    {
        LogMessage("[CImageSTM::SetupFFTImageHeader] The source amplitude is %g; the FFT amplitude is 0",
                   value);
        return CMeasure(0.0, unit);
    }
    return CMeasure(lfK * samples / value, unit);
}
} // namespace

BOOL CImageSTM::DirectFFT(double* pReal, double* pImaginary, int n, bool bInverse, bool bTestPowerOfTwo,
                          CProgressInterface* pProgress)
{
    return TransformVector(pReal, pImaginary, n, bInverse, PathOf(bTestPowerOfTwo), pProgress,
                           "CImageSTM::DirectFFT");
}

BOOL CImageSTM::DirectFFTFloat(float* pReal, float* pImaginary, int n, bool bInverse, bool bTestPowerOfTwo,
                               CProgressInterface* pProgress)
{
    if (!pReal || !pImaginary)
        return FALSE;
    if (n < 1 || n > MAX_FFT_LENGTH)
    {
        LogMessage("[CImageSTM::DirectFFTFloat] A length of %d is outside 1..%d", n, MAX_FFT_LENGTH);
        return FALSE;
    }
    try
    {
        std::vector<double> real(pReal, pReal + n);
        std::vector<double> imaginary(pImaginary, pImaginary + n);
        if (!TransformVector(real.data(), imaginary.data(), n, bInverse, PathOf(bTestPowerOfTwo), pProgress,
                             "CImageSTM::DirectFFTFloat"))
            return FALSE;
        std::copy(real.begin(), real.end(), pReal);
        std::copy(imaginary.begin(), imaginary.end(), pImaginary);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageSTM::DirectFFTFloat] Out of memory");
        return FALSE;
    }
}

BOOL CImageSTM::SplitRadixFFT(double* pReal, double* pImaginary, int n, int m, bool bInverse)
{
    if (m < 0 || m > MAX_STAGES || n != (1 << m))
    {
        LogMessage("[CImageSTM::SplitRadixFFT] A length of %d is not 2^%d of at most 2^%d", n, m, MAX_STAGES);
        return FALSE;
    }
    return TransformVector(pReal, pImaginary, n, bInverse, PATH_POWER_OF_TWO, nullptr,
                           "CImageSTM::SplitRadixFFT");
}

BOOL CImageSTM::DiscreteFourierTransform(double* pReal, double* pImaginary, int n, bool bInverse)
{
    return TransformVector(pReal, pImaginary, n, bInverse, PATH_DIRECT, nullptr,
                           "CImageSTM::DiscreteFourierTransform");
}

BOOL CImageSTM::FFT2DSquare(const CMx<double>& input, CMx<double>& real, CMx<double>& imaginary)
{
    const int n = input.GetHeight();
    if (input.GetWidth() != n)
    {
        LogMessage("[CImageSTM::FFT2DSquare] A matrix of %d x %d is not square", input.GetWidth(), n);
        return FALSE;
    }
    if (!real.SetSize(n, n) || !imaginary.SetSize(n, n))
        return FALSE;
    for (int r = 0; r < n; ++r)
    {
        std::copy_n(input[r], n, real[r]);
        std::fill_n(imaginary[r], n, 0.0);
    }
    return TransformMatrix(real, imaginary, false, true, 1.0, nullptr, "CImageSTM::FFT2DSquare");
}

BOOL CImageSTM::InverseFFT2DSquare(CMx<double>& real, CMx<double>& imaginary)
{
    if (real.GetWidth() != real.GetHeight())
    {
        LogMessage("[CImageSTM::InverseFFT2DSquare] A matrix of %d x %d is not square", real.GetWidth(),
                   real.GetHeight());
        return FALSE;
    }
    return TransformMatrix(real, imaginary, true, false, 1.0, nullptr, "CImageSTM::InverseFFT2DSquare");
}

BOOL CImageSTM::FFT2D(CMx<double>& real, CMx<double>& imaginary, bool bNoProgress)
{
    const auto pProgress =
        MakeTransformProgress(bNoProgress, PROGRESS_DIRECT, real.GetHeight() + real.GetWidth());
    return TransformMatrix(real, imaginary, false, true, 1.0, pProgress.get(), "CImageSTM::FFT2D");
}

BOOL CImageSTM::FFTRows(CMx<double>& real, CMx<double>& imaginary, bool bTestPowerOfTwo, bool bNoProgress)
{
    if (!HaveSameSize(real, imaginary, "CImageSTM::FFTRows"))
        return FALSE;
    if (IsEmpty(real))
        return TRUE;
    const auto pProgress = MakeTransformProgress(bNoProgress, "", real.GetHeight());
    try
    {
        return TransformVectors<RowVectors_t>(real, imaginary, false, bTestPowerOfTwo, 1.0, pProgress.get(),
                                              true, "CImageSTM::FFTRows");
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageSTM::FFTRows] Out of memory");
        return FALSE;
    }
}

BOOL CImageSTM::FFTColumns(CMx<double>& real, CMx<double>& imaginary, bool bTestPowerOfTwo, bool bNoProgress)
{
    if (!HaveSameSize(real, imaginary, "CImageSTM::FFTColumns"))
        return FALSE;
    if (IsEmpty(real))
        return TRUE;
    const auto pProgress = MakeTransformProgress(bNoProgress, "", real.GetWidth());
    try
    {
        return TransformVectors<ColumnVectors_t>(real, imaginary, false, bTestPowerOfTwo, 1.0,
                                                 pProgress.get(), true, "CImageSTM::FFTColumns");
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageSTM::FFTColumns] Out of memory");
        return FALSE;
    }
}

BOOL CImageSTM::InverseFFT(CMx<double>& real, CMx<double>& imaginary, bool bNoProgress)
{
    const auto pProgress =
        MakeTransformProgress(bNoProgress, PROGRESS_INVERSE, real.GetHeight() + real.GetWidth());
    const double scale =
        IsEmpty(real) ? 1.0 : 1.0 / (static_cast<double>(real.GetHeight()) * real.GetWidth());
    return TransformMatrix(real, imaginary, true, true, scale, pProgress.get(), "CImageSTM::InverseFFT");
}

BOOL CImageSTM::PrepareFFT(CMx<double>& outReal, CMx<double>& outImaginary, CMx<double>& workReal,
                           CMx<double>& workImaginary, int iKind, int paddedColumns, int paddedRows,
                           bool bNoProgress) const
{
    if (iKind < FFT_2D || iKind > FFT_COLUMNS)
    {
        LogMessage("[CImageSTM::PrepareFFT] Unknown FFT kind %d", iKind);
        return FALSE;
    }
    if (paddedColumns < 1 || paddedRows < 1 || paddedColumns > MAX_FFT_LENGTH || paddedRows > MAX_FFT_LENGTH)
    {
        LogMessage("[CImageSTM::PrepareFFT] A padded size of %d x %d is outside 1..%d", paddedColumns,
                   paddedRows, MAX_FFT_LENGTH);
        return FALSE;
    }
    if (!workReal.SetSize(paddedColumns, paddedRows) || !workImaginary.SetSize(paddedColumns, paddedRows) ||
        !outReal.SetSize(paddedColumns, paddedRows) || !outImaginary.SetSize(paddedColumns, paddedRows))
        return FALSE;
    const int rows = GetRows();
    const int columns = GetColumns();
    for (int i = 0; i < paddedRows; ++i)
    {
        double* pRow = workReal[i];
        for (int j = 0; j < paddedColumns; ++j)
            pRow[j] = i < rows && j < columns ? m_mxData[i][j] : 0.0;
        std::fill_n(workImaginary[i], paddedColumns, 0.0);
    }
    BOOL bTransformed = FALSE;
    switch (iKind)
    {
    case FFT_2D:
        bTransformed = FFT2D(workReal, workImaginary, bNoProgress);
        break;
    case FFT_ROWS_PADDED:
    case FFT_ROWS:
        bTransformed = FFTRows(workReal, workImaginary, iKind == FFT_ROWS, bNoProgress);
        break;
    default:
        bTransformed = FFTColumns(workReal, workImaginary, iKind == FFT_COLUMNS, bNoProgress);
        break;
    }
    if (!bTransformed)
        return FALSE;

    // Mirrored and shifted so that the zero frequency lies near the centre; the unpadded kinds
    // put it in the middle of an odd length.
    const int n = paddedRows;
    const int m = paddedColumns;
    const bool bShiftRows = iKind == FFT_2D || IsColumnKind(iKind);
    const bool bShiftColumns = iKind == FFT_2D || IsRowKind(iKind);
    const int rowShift = n / 2 + (iKind == FFT_COLUMNS && n % 2 == 1 ? 1 : 0);
    const int columnShift = m / 2 + (iKind == FFT_ROWS && m % 2 == 1 ? 1 : 0);
    for (int i = 0; i < n; ++i)
    {
        const int outRow = bShiftRows ? (rowShift + i) % n : i;
        const int sourceRow = bShiftRows ? n - 1 - i : i;
        const double* pSourceX = workReal[sourceRow];
        const double* pSourceY = workImaginary[sourceRow];
        double* pOutX = outReal[outRow];
        double* pOutY = outImaginary[outRow];
        for (int k = 0; k < m; ++k)
        {
            const int outColumn = bShiftColumns ? (columnShift + k) % m : k;
            const int sourceColumn = bShiftColumns ? m - 1 - k : k;
            pOutX[outColumn] = pSourceX[sourceColumn];
            pOutY[outColumn] = pSourceY[sourceColumn];
        }
    }
    return TRUE;
}

CImageSTM::FFTValueFunction CImageSTM::GetFFTValueFunction(int iDisplay)
{
    switch (iDisplay)
    {
    case 1:
        return [](double a, double b) { return a * a + b * b; };
    case 2:
        return [](double a, double /*b*/) { return a; };
    case 3:
        return [](double /*a*/, double b) { return b; };
    default:
        return [](double a, double b) { return std::sqrt(a * a + b * b); };
    }
}

double CImageSTM::GetFFTDisplayFactor(int iDisplay, int iKind, double lfXAmplitude, double lfYAmplitude,
                                      int iRows, int iColumns)
{
    if ((iDisplay != FFT_VALUE_MODULUS_SOURCE_UNIT && iDisplay != FFT_VALUE_MODULUS_SOURCE_UNIT_2) ||
        iRows < 1 || iColumns < 1)
        return 1.0;
    double g = iDisplay == FFT_VALUE_MODULUS_SOURCE_UNIT ? 1.0 : std::sqrt(0.5);
    if (IsRowKind(iKind))
        g *= lfXAmplitude / iColumns;
    else if (IsColumnKind(iKind))
        g *= lfYAmplitude / iRows;
    else
        g *= lfXAmplitude * lfYAmplitude / (static_cast<double>(iRows) * iColumns);
    return 2.0 * g;
}

void CImageSTM::ComputeFFTImage(const CMx<double>& real, const CMx<double>& imaginary, CMx<double>& output,
                                int iDisplayTransform, int iKind, int iKConvention, const CImageSTM* pSource,
                                FFTValueFunction valueFunction)
{
    if (!pSource || !valueFunction || !HaveSameSize(real, imaginary, "CImageSTM::ComputeFFTImage"))
        return;
    if (pSource->GetRows() == 0 || pSource->GetColumns() == 0)
    {
        LogMessage("[CImageSTM::ComputeFFTImage] The source image has no values");
        return;
    }
    const double xAmplitude = pSource->GetXAmplitude().GetValue("");
    const double yAmplitude = pSource->GetYAmplitude().GetValue("");
    double q = 0.0;
    if (IsRowKind(iKind))
        q = xAmplitude / pSource->GetColumns();
    else if (IsColumnKind(iKind))
        q = yAmplitude / pSource->GetRows();
    else
        q = xAmplitude * yAmplitude / (static_cast<double>(pSource->GetColumns()) * pSource->GetRows());
    const bool bTwoDimensional = !IsRowKind(iKind) && !IsColumnKind(iKind);
    if (iKConvention == K_TWO_PI_OVER_WAVELENGTH)
        q = bTwoDimensional ? q * (1.0 / TWO_PI_SINGLE) : q / std::sqrt(TWO_PI_SINGLE);
    else if (iKConvention == K_PI_OVER_WAVELENGTH)
        q = bTwoDimensional ? q * (1.0 / PI_SINGLE) : q / std::sqrt(PI_SINGLE);

    const int rows = real.GetHeight();
    const int columns = real.GetWidth();
    if (&output != &real && &output != &imaginary && !output.SetSize(columns, rows))
        return;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            output[r][c] = valueFunction(q * real[r][c], q * imaginary[r][c]);
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_FFT_Z_NORMALIZATION_FACTOR, q);

    if (iDisplayTransform == FFT_DISPLAY_LOGARITHM)
    {
        double smallest = 0.0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const double magnitude = std::fabs(output[r][c]);
                if (magnitude != 0.0 && (smallest == 0.0 || magnitude < smallest))
                    smallest = magnitude;
            }
        if (smallest == 0.0)
            smallest = SMALLEST_LOG_MAGNITUDE;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const double magnitude = std::fabs(output[r][c]);
                output[r][c] = std::log(magnitude != 0.0 ? magnitude : smallest);
            }
    }
    else if (iDisplayTransform == FFT_DISPLAY_SQUARE_ROOT)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                output[r][c] = std::sqrt(std::fabs(output[r][c]));
}

void CImageSTM::SetFFTZUnit(int iDisplayTransform, int iKind, int iValueCode, const CImageSTM* pSource)
{
    if (!pSource)
        return;
    CString unit = UNIT_ARBITRARY;
    const bool bArbitrary = iDisplayTransform == FFT_DISPLAY_LOGARITHM ||
                            iDisplayTransform == FFT_DISPLAY_SQUARE_ROOT || iValueCode == FFT_VALUE_PHASE;
    if (!bArbitrary)
    {
        const CString zUnit = pSource->GetZUnit();
        const CString xUnit = pSource->GetXAmplitude().GetUnit();
        const CString yUnit = pSource->GetYAmplitude().GetUnit();
        if (iKind == FFT_2D)
            unit = MultiplyUnits(zUnit, xUnit, yUnit);
        else if (IsRowKind(iKind))
            unit = MultiplyUnits(zUnit, xUnit);
        else if (IsColumnKind(iKind))
            unit = MultiplyUnits(zUnit, yUnit);
        if (iValueCode == FFT_VALUE_POWER)
            unit = PowerUnit(unit, 2.0f);
        else if (iValueCode == FFT_VALUE_MODULUS_SOURCE_UNIT || iValueCode == FFT_VALUE_MODULUS_SOURCE_UNIT_2)
            unit = zUnit;
    }
    SetZAmplitude(CMeasure(0.0, unit));
}

void CImageSTM::SetupFFTImageHeader(const CImageSTM* pSource, int iKind, int iKConvention)
{
    if (!pSource)
        return;
    const double k = KFactor(iKConvention);
    m_pHeader->SetBool(SECTION_GENERAL_INFO, KEY_FFT_IMAGE, true);
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_K_CONVENTION, KConventionText(iKConvention));
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FFT_SOURCE_Z_UNIT, pSource->GetZUnit());
    const CMeasure sourceX = pSource->GetXAmplitude();
    const CMeasure sourceY = pSource->GetYAmplitude();
    if (IsRowKind(iKind))
    {
        m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FFT_TYPE,
                             iKind == FFT_ROWS ? FFT_TYPE_ROWS_NO_PAD : FFT_TYPE_ROWS);
        const CMeasure x = FrequencySpan(sourceX, pSource->GetColumns(), k);
        SetXAmplitude(x);
        SetYAmplitude(sourceY);
        SetFastScanOffset(x * -0.5);
        const double sourceOffset =
            pSource->m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_Y_STARTING_OFFSET);
        if (sourceOffset != 0.0)
            SetSlowScanOffset(CMeasure(sourceOffset, sourceY.GetUnit()));
        else
            m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_Y_STARTING_OFFSET);
        return;
    }
    if (IsColumnKind(iKind))
    {
        m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FFT_TYPE,
                             iKind == FFT_COLUMNS ? FFT_TYPE_COLUMNS_NO_PAD : FFT_TYPE_COLUMNS);
        const CMeasure y = FrequencySpan(sourceY, pSource->GetRows(), k);
        SetYAmplitude(y);
        SetXAmplitude(sourceX);
        SetSlowScanOffset(y * -0.5);
        const double sourceOffset =
            pSource->m_pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_X_STARTING_OFFSET);
        if (sourceOffset != 0.0)
            SetFastScanOffset(CMeasure(sourceOffset, sourceX.GetUnit()));
        else
            m_pHeader->RemoveKey(SECTION_GENERAL_INFO, KEY_X_STARTING_OFFSET);
        return;
    }
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FFT_TYPE, FFT_TYPE_2D);
    const CMeasure x = FrequencySpan(sourceX, pSource->GetColumns(), k);
    const CMeasure y = FrequencySpan(sourceY, pSource->GetRows(), k);
    SetXAmplitude(x);
    SetYAmplitude(y);
    SetFastScanOffset(x * -0.5);
    SetSlowScanOffset(y * -0.5);
}

bool CImageSTM::IsFFTImage() const
{
    return m_pHeader->GetBool(SECTION_GENERAL_INFO, KEY_FFT_IMAGE);
}

CImageSTM* CImageSTM::CrossCorrelationFFT(const CImageSTM* pA, const CImageSTM* pB)
{
    if (!pA || !pB)
        return nullptr;
    const int n = pA->GetRows();
    if (n == 0 || pA->GetColumns() != n || pB->GetRows() != n || pB->GetColumns() != n)
    {
        LogMessage(
            "[CImageSTM::CrossCorrelationFFT] The images are %d x %d and %d x %d, not square of one size",
            pA->GetColumns(), n, pB->GetColumns(), pB->GetRows());
        return nullptr;
    }
    CMx<double> aReal;
    CMx<double> aImaginary;
    CMx<double> bReal;
    CMx<double> bImaginary;
    if (!FFT2DSquare(pA->m_mxData, aReal, aImaginary) || !FFT2DSquare(pB->m_mxData, bReal, bImaginary))
        return nullptr;
    MultiplyByConjugate(aReal, aImaginary, bReal, bImaginary);
    if (!InverseFFT2DSquare(aReal, aImaginary))
        return nullptr;
    CImageSTM* pResult = new (std::nothrow) CImageSTM(pA);
    if (!pResult || pResult->GetRows() != n || pResult->GetColumns() != n)
    {
        LogMessage("[CImageSTM::CrossCorrelationFFT] Out of memory");
        delete pResult;
        return nullptr;
    }
    // Zero lag lands at row and column n/2 - 1.
    const int shift = n / 2 + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            pResult->m_mxData[r][c] = aReal[(r + shift) % n][(c + shift) % n];
    pResult->UpdateLimits();
    pResult->SetZAmplitude(CMeasure(1.0, UNIT_ARBITRARY));
    pResult->SetCorrelationImage(true);
    return pResult;
}

void CImageSTM::NormalizeByOverlap()
{
    const int rows = GetRows();
    const int columns = GetColumns();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            const double overlap =
                static_cast<double>(columns - std::abs(j - columns / 2)) * (rows - std::abs(i - rows / 2));
            if (overlap != 0.0)
                m_mxData[i][j] *= std::fabs(1.0 / overlap);
        }
}
