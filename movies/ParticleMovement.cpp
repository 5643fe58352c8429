#include "movies/ParticleMovement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/MultiplyByConjugate.h"

namespace
{
// The least-squares plane of the patch about its centre: its mean and its slopes per cell.
struct PatchLevel_t
{
    double lfMean = 0.0;
    double lfSlopeX = 0.0;
    double lfSlopeY = 0.0;
    double lfMiddle = 0.0;
};

PatchLevel_t LevelOf(const CMx<double>& frame, int x0, int y0, int w, int h, bool bPlane)
{
    PatchLevel_t level;
    double lfMaximum = -DBL_MAX;
    double lfMinimum = DBL_MAX;
    double lfSum = 0.0;
    double lfSumX = 0.0;
    double lfSumY = 0.0;
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
        {
            const double z = frame[y0 + v][x0 + u];
            lfSum += z;
            lfSumX += z * (u - cx);
            lfSumY += z * (v - cy);
            lfMaximum = std::max(lfMaximum, z);
            lfMinimum = std::min(lfMinimum, z);
        }
    const double n = static_cast<double>(w) * h;
    level.lfMean = lfSum / n;
    level.lfMiddle = (lfMaximum + lfMinimum) / 2.0;
    if (bPlane)
    {
        // The centred coordinates are orthogonal: each slope is its own regression.
        const double lfVarX = w > 1 ? h * (static_cast<double>(w) * w - 1.0) * w / 12.0 : 0.0;
        const double lfVarY = h > 1 ? w * (static_cast<double>(h) * h - 1.0) * h / 12.0 : 0.0;
        level.lfSlopeX = lfVarX > 0.0 ? lfSumX / lfVarX : 0.0;
        level.lfSlopeY = lfVarY > 0.0 ? lfSumY / lfVarY : 0.0;
    }
    return level;
}

// The patch value as compared: less its plane or its offset.
double Corrected(double z, int u, int v, int w, int h, const PatchLevel_t& level,
                 const ParticleAnalysisSettings_t& settings)
{
    if (settings.bPlane)
        return z - level.lfMean - level.lfSlopeX * (u - (w - 1) / 2.0) - level.lfSlopeY * (v - (h - 1) / 2.0);
    return settings.bOffset ? z - level.lfMiddle : z;
}

// The side of the transforms: origins up to C - tc never reach past the frame, so a power of two of
// at least the frame's sides keeps the circular correlation from wrapping.
int PaddedSide(int iColumns, int iRows)
{
    int n = 1;
    while (n < std::max(iColumns, iRows))
        n *= 2;
    return n;
}

// Wider transforms would hold several times the frame's memory, more than a patch-by-patch search.
constexpr int MAX_TRANSFORM_SIDE = 2048;

// The spectrum of the matrix placed in the corner of an n x n square of zeros.
bool PaddedSpectrum(const CMx<double>& matrix, int n, CMx<double>& real, CMx<double>& imaginary)
{
    CMx<double> padded;
    if (!padded.SetSize(n, n))
        return false;
    for (int r = 0; r < n; ++r)
    {
        std::fill_n(padded[r], n, 0.0);
        if (r < matrix.GetHeight())
            std::copy_n(matrix[r], matrix.GetWidth(), padded[r]);
    }
    return CImageSTM::FFT2DSquare(padded, real, imaginary) != FALSE;
}
} // namespace

double GaussianWeight(double lfDistance, double lfReference, double lfFactor)
{
    if (lfFactor <= 0.0 || lfFactor == 1.0 || lfReference == 0.0)
        return 1.0;
    return std::exp(-(lfDistance * lfDistance) / (lfReference * lfReference) * std::log(lfFactor));
}

CMx<double> CutParticleTemplate(const CMx<double>& frame, int x1, int y1, int x2, int y2,
                                const ParticleAnalysisSettings_t& settings)
{
    const int x0 = std::max(std::min(x1, x2), 0);
    const int y0 = std::max(std::min(y1, y2), 0);
    const int xe = std::min(std::max(x1, x2), frame.GetWidth() - 1);
    const int ye = std::min(std::max(y1, y2), frame.GetHeight() - 1);
    CMx<double> tmpl;
    if (xe < x0 || ye < y0)
        return tmpl;
    const int w = xe - x0 + 1;
    const int h = ye - y0 + 1;
    if (!tmpl.SetSize(w, h))
        return CMx<double>();
    const PatchLevel_t level = LevelOf(frame, x0, y0, w, h, settings.bPlane);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            tmpl[v][u] = Corrected(frame[y0 + v][x0 + u], u, v, w, h, level, settings);
    return tmpl;
}

void ParticleTemplateRange(int p, int n, int iHalf, int* pFirst, int* pLast)
{
    constexpr int BORDER = 5;
    constexpr int NEAR_BORDER_CELLS = 12;
    if (p >= BORDER && n - 1 - p >= BORDER)
    {
        const int d = std::min({p, n - 1 - p, iHalf});
        *pFirst = p - d;
        *pLast = p + d;
    }
    else if (p < BORDER)
    {
        *pFirst = 0;
        *pLast = std::min(NEAR_BORDER_CELLS - 1, n - 1);
    }
    else
    {
        *pFirst = std::max(n - NEAR_BORDER_CELLS, 0);
        *pLast = n - 1;
    }
}

CMx<double> CorrelationSums(const CMx<double>& frame, const CMx<double>& tmpl)
{
    const int C = frame.GetWidth();
    const int R = frame.GetHeight();
    const int tc = tmpl.GetWidth();
    const int tr = tmpl.GetHeight();
    CMx<double> sums;
    if (tc < 1 || tr < 1 || tc > C || tr > R)
        return sums;
    const int n = PaddedSide(C, R);
    CMx<double> frameReal;
    CMx<double> frameImaginary;
    CMx<double> templateReal;
    CMx<double> templateImaginary;
    if (n > MAX_TRANSFORM_SIDE || !sums.SetSize(C - tc + 1, R - tr + 1) ||
        !PaddedSpectrum(frame, n, frameReal, frameImaginary) ||
        !PaddedSpectrum(tmpl, n, templateReal, templateImaginary))
        return CMx<double>();
    // The frame's spectrum times the template's conjugate is the spectrum of their correlation.
    MultiplyByConjugate(frameReal, frameImaginary, templateReal, templateImaginary);
    if (!CImageSTM::InverseFFT2DSquare(frameReal, frameImaginary))
        return CMx<double>();
    const double lfScale = 1.0 / (static_cast<double>(n) * n);
    for (int i = 0; i <= R - tr; ++i)
        for (int j = 0; j <= C - tc; ++j)
            sums[i][j] = frameReal[i][j] * lfScale;
    return sums;
}

POINT FindParticle(const CMx<double>& frame, const CMx<double>& tmpl, POINT last,
                   const ParticleAnalysisSettings_t& settings)
{
    const int C = frame.GetWidth();
    const int R = frame.GetHeight();
    const int tc = tmpl.GetWidth();
    const int tr = tmpl.GetHeight();
    POINT found = last;
    if (tc < 1 || tr < 1 || tc > C || tr > R)
        return found;
    // Candidate origins: the whole frame, or the square of the radius around the last position.
    int jFirst = 0;
    int jLast = C - tc;
    int iFirst = 0;
    int iLast = R - tr;
    if (settings.bInfluenceRadius)
    {
        const int r = std::max(settings.iInfluenceCells, 0);
        jFirst = std::max(static_cast<int>(last.x) - tc / 2 - r, 0);
        jLast = std::min(static_cast<int>(last.x) - tc / 2 + r, C - tc);
        iFirst = std::max(static_cast<int>(last.y) - tr / 2 - r, 0);
        iLast = std::min(static_cast<int>(last.y) - tr / 2 + r, R - tr);
    }
    if (jLast < jFirst || iLast < iFirst)
        return found;
    const bool bDifference = settings.iMethod == ParticleAnalysisSettings_t::METHOD_DIFFERENCE_SQUARE;
    // The correlation's products over a wide window come cheaper from one Fourier transform than
    // patch by patch; the patches' own levels are taken away afterwards.
    CMx<double> sums;
    if (!bDifference)
    {
        const int n = PaddedSide(C, R);
        const double lfDirectCost = static_cast<double>(jLast - jFirst + 1) * (iLast - iFirst + 1) * tc * tr;
        if (lfDirectCost > 16.0 * n * n * std::log2(static_cast<double>(n)))
            sums = CorrelationSums(frame, tmpl);
    }
    const bool bSums = sums.GetWidth() > 0;
    // The template's sums that the patch's level multiplies.
    double lfTemplateSum = 0.0;
    double lfTemplateSumX = 0.0;
    double lfTemplateSumY = 0.0;
    for (int v = 0; v < tr; ++v)
        for (int u = 0; u < tc; ++u)
        {
            lfTemplateSum += tmpl[v][u];
            lfTemplateSumX += tmpl[v][u] * (u - (tc - 1) / 2.0);
            lfTemplateSumY += tmpl[v][u] * (v - (tr - 1) / 2.0);
        }
    const double lfSmoothReference = std::round((C - tc) / 2.0);
    double lfBest = bDifference ? DBL_MAX : -DBL_MAX;
    for (int i = iFirst; i <= iLast; ++i)
        for (int j = jFirst; j <= jLast; ++j)
        {
            const PatchLevel_t level = settings.bPlane || settings.bOffset
                                           ? LevelOf(frame, j, i, tc, tr, settings.bPlane)
                                           : PatchLevel_t{};
            double lfScore = 0.0;
            if (bDifference)
                for (int v = 0; v < tr; ++v)
                    for (int u = 0; u < tc; ++u)
                    {
                        const double z = Corrected(frame[i + v][j + u], u, v, tc, tr, level, settings);
                        const double wc = settings.bEmphasizeCenters
                                              ? GaussianWeight(std::hypot(u - tc / 2.0, v - tr / 2.0),
                                                               tc / 2.0, settings.lfEmphasizeFactor)
                                              : 1.0;
                        const double d = wc * (z - tmpl[v][u]);
                        lfScore += d * d;
                    }
            else
            {
                if (bSums)
                    lfScore = sums[i][j];
                else
                    for (int v = 0; v < tr; ++v)
                        for (int u = 0; u < tc; ++u)
                            lfScore += frame[i + v][j + u] * tmpl[v][u];
                if (settings.bPlane)
                    lfScore -= level.lfMean * lfTemplateSum + level.lfSlopeX * lfTemplateSumX +
                               level.lfSlopeY * lfTemplateSumY;
                else if (settings.bOffset)
                    lfScore -= level.lfMiddle * lfTemplateSum;
            }
            const POINT centre = {j + tc / 2, i + tr / 2};
            if (settings.bSmoothRadius)
            {
                // Far candidates lose: their differences grow, their correlations shrink.
                const double w = GaussianWeight(std::hypot(static_cast<double>(centre.x - last.x),
                                                           static_cast<double>(centre.y - last.y)),
                                                lfSmoothReference, settings.lfSmoothFactor);
                lfScore = bDifference ? lfScore * w : lfScore / w;
            }
            if (bDifference ? lfScore < lfBest : lfScore > lfBest)
            {
                lfBest = lfScore;
                found = centre;
            }
        }
    return found;
}
