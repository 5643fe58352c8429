#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "platform/win/CriticalSection.h"

namespace
{
// 2 pi and pi as the K conventions have always stored them: in single precision.
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr double PI_SINGLE = 3.1415927410125732;
constexpr const char* K_CONVENTION_TEXTS[] = {"k = 1/wavelength", "k = 2Pi/wavelength", "k = Pi/wavelength"};
constexpr const char* FFT_TYPE_2D = "2D-FFT";
constexpr const char* FFT_TYPE_ROWS = "1D-FFT (rows)";
constexpr const char* FFT_TYPE_COLUMNS = "1D-FFT (columns)";
constexpr const char* FFT_TYPE_ROWS_NO_PAD = "1D-No Pad FT (rows)";
constexpr const char* FFT_TYPE_COLUMNS_NO_PAD = "1D-No Pad FT (columns)";
constexpr const char* UNIT_ARBITRARY = "a.u.";
constexpr const char* PROGRESS_DIRECT = "Calculating direct FFT";
constexpr const char* PROGRESS_INVERSE = "Calculating inverse FFT";
// What a logarithmic display takes for the smallest magnitude of a spectrum without any.
constexpr double SMALLEST_LOG_MAGNITUDE = 1e-6;
// The largest power of two within MAX_FFT_LENGTH is 2^14.
constexpr int MAX_STAGES = 14;
// Columns gathered into contiguous vectors at a time, so that the column pass reads whole cache lines.
constexpr int COLUMN_BLOCK = 8;

// The angles of every stage of a split-radix FFT of length 2^m, stage after stage (lengths
// n, n/2, ..., 4), and the swaps of its bit-reversal permutation. Built once per length and never
// changed afterwards, so that any number of transforms read them at once.
struct TwiddleTables_t
{
    std::vector<double> arrCos1;
    std::vector<double> arrSin1;
    std::vector<double> arrCos3;
    std::vector<double> arrSin3;
    std::vector<int> arrSwaps;
};

std::shared_ptr<const TwiddleTables_t> BuildTwiddleTables(int m)
{
    auto pTables = std::make_shared<TwiddleTables_t>();
    const int n = 1 << m;
    const std::size_t size = n >= 4 ? static_cast<std::size_t>(n / 2 - 1) : 0;
    pTables->arrCos1.reserve(size);
    pTables->arrSin1.reserve(size);
    pTables->arrCos3.reserve(size);
    pTables->arrSin3.reserve(size);
    for (int length = n; length >= 4; length /= 2)
    {
        const double step = 2.0 * std::numbers::pi / length;
        for (int k = 0; k < length / 4; ++k)
        {
            const double angle = k * step;
            pTables->arrCos1.push_back(std::cos(angle));
            pTables->arrSin1.push_back(std::sin(angle));
            pTables->arrCos3.push_back(std::cos(3.0 * angle));
            pTables->arrSin3.push_back(std::sin(3.0 * angle));
        }
    }
    for (int i = 0, j = 0; i < n - 1; ++i)
    {
        if (i < j)
        {
            pTables->arrSwaps.push_back(i);
            pTables->arrSwaps.push_back(j);
        }
        int k = n / 2;
        while (k <= j)
        {
            j -= k;
            k /= 2;
        }
        j += k;
    }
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

// Two doubles that the compiler keeps in one vector register.
using Lanes2 = double __attribute__((vector_size(2 * sizeof(double))));

template <class T> T Load(const double* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> void Store(double* p, const T& value)
{
    std::memcpy(p, &value, sizeof value);
}

// The L-shaped butterfly of element j of a block (quarters x0..x3, y0..y3), for one element
// (double) or two neighbouring ones (Lanes2) at once.
template <class T>
void LButterfly(double* x0, double* y0, int n4, int j, const double* pCos1, const double* pSin1,
                const double* pCos3, const double* pSin3)
{
    double* x1 = x0 + n4;
    double* x2 = x1 + n4;
    double* x3 = x2 + n4;
    double* y1 = y0 + n4;
    double* y2 = y1 + n4;
    double* y3 = y2 + n4;
    const T a0 = Load<T>(x0 + j);
    const T a1 = Load<T>(x1 + j);
    const T a2 = Load<T>(x2 + j);
    const T a3 = Load<T>(x3 + j);
    const T b0 = Load<T>(y0 + j);
    const T b1 = Load<T>(y1 + j);
    const T b2 = Load<T>(y2 + j);
    const T b3 = Load<T>(y3 + j);
    T r1 = a0 - a2;
    T r2 = a1 - a3;
    const T s1 = b0 - b2;
    T s2 = b1 - b3;
    Store<T>(x0 + j, a0 + a2);
    Store<T>(x1 + j, a1 + a3);
    Store<T>(y0 + j, b0 + b2);
    Store<T>(y1 + j, b1 + b3);
    const T s3 = r1 - s2;
    r1 += s2;
    s2 = r2 - s1;
    r2 += s1;
    const T c1 = Load<T>(pCos1 + j);
    const T n1 = Load<T>(pSin1 + j);
    const T c3 = Load<T>(pCos3 + j);
    const T n3 = Load<T>(pSin3 + j);
    Store<T>(x2 + j, r1 * c1 - s2 * n1);
    Store<T>(y2 + j, -s2 * c1 - r1 * n1);
    Store<T>(x3 + j, s3 * c3 + r2 * n3);
    Store<T>(y3 + j, r2 * c3 - s3 * n3);
}

// The forward split-radix FFT of Sorensen, Heideman and Burrus (decimation in frequency, in place)
// of a length n = 2^m >= 2. The L-shaped butterflies of one block run over j innermost, two at a
// time, so that they read the data and the angles in order.
void SplitRadixForward(double* pX, double* pY, int n, int m, const TwiddleTables_t& tables)
{
    int n2 = 2 * n;
    std::size_t stageStart = 0;
    for (int stage = 1; stage < m; ++stage)
    {
        n2 /= 2;
        const int n4 = n2 / 4;
        const double* pCos1 = tables.arrCos1.data() + stageStart;
        const double* pSin1 = tables.arrSin1.data() + stageStart;
        const double* pCos3 = tables.arrCos3.data() + stageStart;
        const double* pSin3 = tables.arrSin3.data() + stageStart;
        for (int start = 0, step = 2 * n2; start < n - 1; start = 2 * step - n2, step *= 4)
            for (int block = start; block < n - 1; block += step)
            {
                int j = 0;
                for (; j + 2 <= n4; j += 2)
                    LButterfly<Lanes2>(pX + block, pY + block, n4, j, pCos1, pSin1, pCos3, pSin3);
                for (; j < n4; ++j)
                    LButterfly<double>(pX + block, pY + block, n4, j, pCos1, pSin1, pCos3, pSin3);
            }
        stageStart += static_cast<std::size_t>(n4);
    }
    for (int start = 0, step = 4; start < n - 1; start = 2 * step - 2, step *= 4)
        for (int i0 = start; i0 < n - 1; i0 += step)
        {
            const int i1 = i0 + 1;
            const double x = pX[i0];
            pX[i0] = x + pX[i1];
            pX[i1] = x - pX[i1];
            const double y = pY[i0];
            pY[i0] = y + pY[i1];
            pY[i1] = y - pY[i1];
        }
    const std::vector<int>& swaps = tables.arrSwaps;
    for (std::size_t k = 0; k < swaps.size(); k += 2)
    {
        std::swap(pX[swaps[k]], pX[swaps[k + 1]]);
        std::swap(pY[swaps[k]], pY[swaps[k + 1]]);
    }
}

void Conjugate(double* pY, int n)
{
    for (int i = 0; i < n; ++i)
        pY[i] = -pY[i];
}

// How vectors of one length are transformed: the split-radix FFT for powers of two, or the direct
// transform with its own table of angles. Made once for all the rows or columns of a matrix.
class CVectorTransform
{
public:
    enum Path_e
    {
        // Powers of two by the split-radix FFT, other lengths by the direct transform.
        PATH_ANY_LENGTH,
        // Powers of two only.
        PATH_POWER_OF_TWO,
        // Every length by the direct transform.
        PATH_DIRECT
    };

    // False, with a log line naming the caller, for a length that is refused. Throws std::bad_alloc.
    bool Prepare(int n, Path_e path, const char* pszCaller)
    {
        m_n = n;
        if (n < 1 || n > CImageSTM::MAX_FFT_LENGTH)
        {
            LogMessage("[%s] A length of %d is outside 1..%d", pszCaller, n, CImageSTM::MAX_FFT_LENGTH);
            return false;
        }
        m_bSplitRadix = path != PATH_DIRECT && IsPowerOfTwo(n);
        if (m_bSplitRadix)
        {
            m_m = Log2Ceil(n);
            m_pTables = GetTwiddleTables(m_m);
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
        for (int k = 0; k < n; ++k)
        {
            const double angle = 2.0 * std::numbers::pi * k / n;
            m_arrCos[static_cast<std::size_t>(k)] = std::cos(angle);
            m_arrSin[static_cast<std::size_t>(k)] = std::sin(angle);
        }
        m_arrWorkX.resize(static_cast<std::size_t>(n));
        m_arrWorkY.resize(static_cast<std::size_t>(n));
        return true;
    }

    void Run(double* pX, double* pY, bool bInverse)
    {
        if (m_n == 1)
            return;
        if (m_bSplitRadix)
        {
            if (bInverse)
                Conjugate(pY, m_n);
            SplitRadixForward(pX, pY, m_n, m_m, *m_pTables);
            if (bInverse)
                Conjugate(pY, m_n);
            return;
        }
        const double sign = bInverse ? 1.0 : -1.0;
        for (int j = 0; j < m_n; ++j)
        {
            double sumX = 0.0;
            double sumY = 0.0;
            for (int k = 0, angle = 0; k < m_n; ++k)
            {
                const double c = m_arrCos[static_cast<std::size_t>(angle)];
                const double s = sign * m_arrSin[static_cast<std::size_t>(angle)];
                sumX += pX[k] * c - pY[k] * s;
                sumY += pX[k] * s + pY[k] * c;
                angle += j;
                if (angle >= m_n)
                    angle -= m_n;
            }
            m_arrWorkX[static_cast<std::size_t>(j)] = sumX;
            m_arrWorkY[static_cast<std::size_t>(j)] = sumY;
        }
        std::copy(m_arrWorkX.begin(), m_arrWorkX.end(), pX);
        std::copy(m_arrWorkY.begin(), m_arrWorkY.end(), pY);
    }

private:
    int m_n = 0;
    int m_m = 0;
    bool m_bSplitRadix = false;
    std::shared_ptr<const TwiddleTables_t> m_pTables;
    std::vector<double> m_arrCos;
    std::vector<double> m_arrSin;
    std::vector<double> m_arrWorkX;
    std::vector<double> m_arrWorkY;
};

CVectorTransform::Path_e PathOf(bool bTestPowerOfTwo)
{
    return bTestPowerOfTwo ? CVectorTransform::PATH_ANY_LENGTH : CVectorTransform::PATH_POWER_OF_TWO;
}

// One vector in place.
BOOL TransformVector(double* pReal, double* pImaginary, int n, bool bInverse, CVectorTransform::Path_e path,
                     CProgressInterface* pProgress, const char* pszCaller)
{
    if (!pReal || !pImaginary)
        return FALSE;
    try
    {
        CVectorTransform transform;
        if (!transform.Prepare(n, path, pszCaller))
            return FALSE;
        StepProgress(pProgress);
        transform.Run(pReal, pImaginary, bInverse);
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

// Every row in place. Throws std::bad_alloc.
bool TransformRows(CMx<double>& real, CMx<double>& imaginary, bool bInverse, bool bTestPowerOfTwo,
                   CProgressInterface* pProgress, const char* pszCaller)
{
    CVectorTransform transform;
    if (!transform.Prepare(real.GetWidth(), PathOf(bTestPowerOfTwo), pszCaller))
        return false;
    for (int r = 0; r < real.GetHeight(); ++r)
    {
        transform.Run(real[r], imaginary[r], bInverse);
        StepProgress(pProgress);
    }
    return true;
}

// Every column in place, each value written back multiplied by the scale. Throws std::bad_alloc.
bool TransformColumns(CMx<double>& real, CMx<double>& imaginary, bool bInverse, bool bTestPowerOfTwo,
                      double lfScale, CProgressInterface* pProgress, const char* pszCaller)
{
    const int rows = real.GetHeight();
    const int columns = real.GetWidth();
    CVectorTransform transform;
    if (!transform.Prepare(rows, PathOf(bTestPowerOfTwo), pszCaller))
        return false;
    const std::size_t length = static_cast<std::size_t>(rows);
    std::vector<double> blockX(length * COLUMN_BLOCK);
    std::vector<double> blockY(length * COLUMN_BLOCK);
    for (int first = 0; first < columns; first += COLUMN_BLOCK)
    {
        const int width = std::min(COLUMN_BLOCK, columns - first);
        for (int r = 0; r < rows; ++r)
        {
            const double* pRowX = real[r] + first;
            const double* pRowY = imaginary[r] + first;
            for (int b = 0; b < width; ++b)
            {
                blockX[static_cast<std::size_t>(b) * length + static_cast<std::size_t>(r)] = pRowX[b];
                blockY[static_cast<std::size_t>(b) * length + static_cast<std::size_t>(r)] = pRowY[b];
            }
        }
        for (int b = 0; b < width; ++b)
        {
            transform.Run(blockX.data() + static_cast<std::size_t>(b) * length,
                          blockY.data() + static_cast<std::size_t>(b) * length, bInverse);
            StepProgress(pProgress);
        }
        for (int r = 0; r < rows; ++r)
        {
            double* pRowX = real[r] + first;
            double* pRowY = imaginary[r] + first;
            for (int b = 0; b < width; ++b)
            {
                pRowX[b] =
                    lfScale * blockX[static_cast<std::size_t>(b) * length + static_cast<std::size_t>(r)];
                pRowY[b] =
                    lfScale * blockY[static_cast<std::size_t>(b) * length + static_cast<std::size_t>(r)];
            }
        }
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
            return TransformRows(real, imaginary, bInverse, true, pProgress, pszCaller) &&
                   TransformColumns(real, imaginary, bInverse, true, lfScale, pProgress, pszCaller);
        return TransformColumns(real, imaginary, bInverse, true, lfScale, pProgress, pszCaller) &&
               TransformRows(real, imaginary, bInverse, true, pProgress, pszCaller);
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

BOOL CImageSTM::SplitRadixFFT(double* pReal, double* pImaginary, int n, int m, bool bInverse)
{
    if (m < 0 || m > MAX_STAGES || n != (1 << m))
    {
        LogMessage("[CImageSTM::SplitRadixFFT] A length of %d is not 2^%d of at most 2^%d", n, m, MAX_STAGES);
        return FALSE;
    }
    return TransformVector(pReal, pImaginary, n, bInverse, CVectorTransform::PATH_POWER_OF_TWO, nullptr,
                           "CImageSTM::SplitRadixFFT");
}

BOOL CImageSTM::DiscreteFourierTransform(double* pReal, double* pImaginary, int n, bool bInverse)
{
    return TransformVector(pReal, pImaginary, n, bInverse, CVectorTransform::PATH_DIRECT, nullptr,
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
        return TransformRows(real, imaginary, false, bTestPowerOfTwo, pProgress.get(), "CImageSTM::FFTRows");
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
        return TransformColumns(real, imaginary, false, bTestPowerOfTwo, 1.0, pProgress.get(),
                                "CImageSTM::FFTColumns");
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
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            const double ar = aReal[r][c];
            const double ai = aImaginary[r][c];
            const double br = bReal[r][c];
            const double bi = bImaginary[r][c];
            aReal[r][c] = ar * br + ai * bi;
            aImaginary[r][c] = br * ai - ar * bi;
        }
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
