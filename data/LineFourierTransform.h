#pragma once

#include <vector>

// The forward Fourier transform of lines of one length, X(k) = sum_j x(j) exp(-2 pi i j k / n),
// unnormalised, for any length and in n log n: powers of two by the FFT, other lengths by
// Bluestein's chirp, which makes the transform a convolution that an FFT of a power of two
// carries. Made once for a length and run on as many lines of it as needed; nothing is padded, so a
// line's spectrum holds its own frequencies and its power (Parseval) exactly.
class CLineFourierTransform
{
public:
    // False, with a log line, for a length below 1 or beyond the longest, or without memory.
    bool Prepare(int n);
    // One line of the prepared length in place; false, logged, when nothing is prepared or without
    // memory.
    bool Run(double* pReal, double* pImaginary) const;
    int GetLength() const { return m_n; }

    // The longest line: its chirp's convolution still counts its points in an int.
    static constexpr int LONGEST_LINE = 1 << 28;

private:
    int m_n = 0;
    // The convolution's length, a power of two of at least 2n - 1; 0 when n is a power of two.
    int m_m = 0;
    // The chirp w(k) = exp(i pi k^2 / n) and the transform of w laid out circularly over m points.
    std::vector<double> m_arrCos;
    std::vector<double> m_arrSin;
    std::vector<double> m_arrChirpReal;
    std::vector<double> m_arrChirpImaginary;
};
