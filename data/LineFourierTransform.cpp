#include "data/LineFourierTransform.h"

#include <cmath>
#include <new>
#include <numbers>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"

namespace
{
// The largest power of two the program's FFT takes.
constexpr int LARGEST_POWER_OF_TWO = 1 << 14;

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// The FFT of m points, m a power of two, in place; the inverse is not scaled. Longer than the
// program's FFT takes, the even and the odd points are transformed apart and joined. Throws
// std::bad_alloc.
bool PowerOfTwoFFT(double* pReal, double* pImaginary, int m, bool bInverse)
{
    if (m <= LARGEST_POWER_OF_TWO)
        return CImageSTM::DirectFFT(pReal, pImaginary, m, bInverse, false) != FALSE;
    const std::size_t h = static_cast<std::size_t>(m / 2);
    std::vector<double> evenReal(h);
    std::vector<double> evenImaginary(h);
    std::vector<double> oddReal(h);
    std::vector<double> oddImaginary(h);
    for (std::size_t j = 0; j < h; ++j)
    {
        evenReal[j] = pReal[2 * j];
        evenImaginary[j] = pImaginary[2 * j];
        oddReal[j] = pReal[2 * j + 1];
        oddImaginary[j] = pImaginary[2 * j + 1];
    }
    if (!PowerOfTwoFFT(evenReal.data(), evenImaginary.data(), m / 2, bInverse) ||
        !PowerOfTwoFFT(oddReal.data(), oddImaginary.data(), m / 2, bInverse))
        return false;
    const double sign = bInverse ? 1.0 : -1.0;
    for (std::size_t k = 0; k < h; ++k)
    {
        const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>(k) / m;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double re = oddReal[k] * c - oddImaginary[k] * s;
        const double im = oddReal[k] * s + oddImaginary[k] * c;
        pReal[k] = evenReal[k] + re;
        pImaginary[k] = evenImaginary[k] + im;
        pReal[k + h] = evenReal[k] - re;
        pImaginary[k + h] = evenImaginary[k] - im;
    }
    return true;
}
} // namespace

bool CLineFourierTransform::Prepare(int n)
{
    m_n = 0;
    m_m = 0;
    if (n < 1 || n > LONGEST_LINE)
    {
        LogMessage("[CLineFourierTransform::Prepare] A length of %d is outside 1..%d", n, LONGEST_LINE);
        return false;
    }
    if (IsPowerOfTwo(n))
    {
        m_n = n;
        return true;
    }
    int m = 1;
    while (m < 2 * n - 1)
        m <<= 1;
    try
    {
        m_arrCos.resize(static_cast<std::size_t>(n));
        m_arrSin.resize(static_cast<std::size_t>(n));
        m_arrChirpReal.assign(static_cast<std::size_t>(m), 0.0);
        m_arrChirpImaginary.assign(static_cast<std::size_t>(m), 0.0);
        for (int k = 0; k < n; ++k)
        {
            // The angle is taken on k^2 modulo 2n, so that long lines keep the precision of short
            // ones.
            const long long square = static_cast<long long>(k) * k % (2LL * n);
            const double angle = std::numbers::pi * static_cast<double>(square) / n;
            const std::size_t i = static_cast<std::size_t>(k);
            m_arrCos[i] = std::cos(angle);
            m_arrSin[i] = std::sin(angle);
            // w(k - j) with k - j from -(n - 1) to n - 1, the negative ones from the end.
            for (const int place : {k, (m - k) % m})
            {
                m_arrChirpReal[static_cast<std::size_t>(place)] = m_arrCos[i];
                m_arrChirpImaginary[static_cast<std::size_t>(place)] = m_arrSin[i];
            }
        }
        if (!PowerOfTwoFFT(m_arrChirpReal.data(), m_arrChirpImaginary.data(), m, false))
            return false;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CLineFourierTransform::Prepare] Out of memory for lines of %d points", n);
        return false;
    }
    m_n = n;
    m_m = m;
    return true;
}

bool CLineFourierTransform::Run(double* pReal, double* pImaginary) const
{
    if (!pReal || !pImaginary || m_n < 1)
    {
        LogMessage("[CLineFourierTransform::Run] No line or no length prepared");
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(m_n);
    const std::size_t m = static_cast<std::size_t>(m_m);
    try
    {
        if (m == 0)
            return PowerOfTwoFFT(pReal, pImaginary, m_n, false);
        // X(k) = conj(w(k)) sum_j x(j) conj(w(j)) w(k - j).
        std::vector<double> aReal(m, 0.0);
        std::vector<double> aImaginary(m, 0.0);
        for (std::size_t i = 0; i < n; ++i)
        {
            aReal[i] = pReal[i] * m_arrCos[i] + pImaginary[i] * m_arrSin[i];
            aImaginary[i] = pImaginary[i] * m_arrCos[i] - pReal[i] * m_arrSin[i];
        }
        if (!PowerOfTwoFFT(aReal.data(), aImaginary.data(), m_m, false))
            return false;
        for (std::size_t i = 0; i < m; ++i)
        {
            const double re = aReal[i] * m_arrChirpReal[i] - aImaginary[i] * m_arrChirpImaginary[i];
            aImaginary[i] = aReal[i] * m_arrChirpImaginary[i] + aImaginary[i] * m_arrChirpReal[i];
            aReal[i] = re;
        }
        if (!PowerOfTwoFFT(aReal.data(), aImaginary.data(), m_m, true))
            return false;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double re = aReal[i] / static_cast<double>(m);
            const double im = aImaginary[i] / static_cast<double>(m);
            pReal[i] = re * m_arrCos[i] + im * m_arrSin[i];
            pImaginary[i] = im * m_arrCos[i] - re * m_arrSin[i];
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CLineFourierTransform::Run] Out of memory for lines of %d points", m_n);
        return false;
    }
}
