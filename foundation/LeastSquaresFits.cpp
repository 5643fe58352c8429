#include "foundation/LeastSquaresFits.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/Logger.h"

namespace
{
// The smallest determinant of the normal equations that still gives a slope.
constexpr long double SMALLEST_DETERMINANT = 2.220446e-16L;
// Singular values below this part of the largest are taken as 0.
constexpr float SINGULAR_VALUE_CUT = 1e-10f;
constexpr int SVD_MAX_ITERATIONS = 30;

// The line of the sums of n points with total weight sw: the slope 0 and the mean of y when the
// x values do not differ.
void LineFromSums(long double sw, long double sx, long double sy, long double sxx, long double sxy,
                  long double& slope, long double& intercept)
{
    const long double determinant = sw * sxx - sx * sx;
    if (determinant > SMALLEST_DETERMINANT)
    {
        slope = (sw * sxy - sx * sy) / determinant;
        intercept = (sy * sxx - sx * sxy) / determinant;
        return;
    }
    // Dividing by the vanishing determinant would give any intercept at all; the horizontal line
    // through the mean is the least-squares answer that stays finite.
    slope = 0.0L;
    intercept = sw != 0.0L ? sy / sw : 0.0L;
}

template <class T> bool AllFinite(std::initializer_list<T> values)
{
    return std::all_of(values.begin(), values.end(), [](T value) { return std::isfinite(value); });
}

// Cramer's rule on a 3 x 3 system; false when the result is not finite.
bool SolveByCramer(const long double a[3][3], const long double b[3], long double x[3])
{
    const auto det = [](const long double m[3][3])
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const long double determinant = det(a);
    for (int k = 0; k < 3; ++k)
    {
        long double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                replaced[r][c] = c == k ? b[r] : a[r][c];
        x[k] = det(replaced) / determinant;
    }
    return AllFinite({x[0], x[1], x[2]});
}

// The sums of the normal equations of the planes through one or two height arrays over the same
// coordinates, taken in one pass.
template <int HEIGHTS> struct PlaneSums_t
{
    long double sx = 0.0L;
    long double sy = 0.0L;
    long double sxx = 0.0L;
    long double syy = 0.0L;
    long double sxy = 0.0L;
    long double sz[HEIGHTS] = {};
    long double sxz[HEIGHTS] = {};
    long double syz[HEIGHTS] = {};
};

// Partial sums over blocks of this many points, lane by lane in double, are added in extended
// precision: far faster than extended precision throughout (whose eight registers the sums
// overflow), and no less accurate, since no double sum grows over more than a block.
constexpr int PLANE_LANES = 4;
constexpr int PLANE_BLOCK = 256;

template <int HEIGHTS>
PlaneSums_t<HEIGHTS> SumPlane(const double* const (&apZ)[HEIGHTS], const double* pX, const double* pY, int n)
{
    constexpr int SUMS = 5 + 3 * HEIGHTS;
    long double totals[SUMS] = {};
    for (int first = 0; first < n; first += PLANE_BLOCK)
    {
        const int end = std::min(first + PLANE_BLOCK, n);
        double lanes[SUMS][PLANE_LANES] = {};
        const auto add = [&](int i, int l)
        {
            const double x = pX[i];
            const double y = pY[i];
            lanes[0][l] += x;
            lanes[1][l] += y;
            lanes[2][l] += x * x;
            lanes[3][l] += y * y;
            lanes[4][l] += x * y;
            for (int h = 0; h < HEIGHTS; ++h)
            {
                const double z = apZ[h][i];
                lanes[5 + 3 * h][l] += z;
                lanes[6 + 3 * h][l] += x * z;
                lanes[7 + 3 * h][l] += y * z;
            }
        };
        int i = first;
        for (; i + PLANE_LANES <= end; i += PLANE_LANES)
            for (int l = 0; l < PLANE_LANES; ++l)
                add(i + l, l);
        for (; i < end; ++i)
            add(i, 0);
        for (int k = 0; k < SUMS; ++k)
            for (int l = 0; l < PLANE_LANES; ++l)
                totals[k] += lanes[k][l];
    }
    PlaneSums_t<HEIGHTS> sums;
    sums.sx = totals[0];
    sums.sy = totals[1];
    sums.sxx = totals[2];
    sums.syy = totals[3];
    sums.sxy = totals[4];
    for (int h = 0; h < HEIGHTS; ++h)
    {
        sums.sz[h] = totals[5 + 3 * h];
        sums.sxz[h] = totals[6 + 3 * h];
        sums.syz[h] = totals[7 + 3 * h];
    }
    return sums;
}

// Constant, x and y coefficient of the plane through heights h.
template <int HEIGHTS> bool SolvePlane(const PlaneSums_t<HEIGHTS>& s, int n, int h, long double out[3])
{
    const long double a[3][3] = {
        {static_cast<long double>(n), s.sx, s.sy}, {s.sx, s.sxx, s.sxy}, {s.sy, s.sxy, s.syy}};
    const long double b[3] = {s.sz[h], s.sxz[h], s.syz[h]};
    return SolveByCramer(a, b, out);
}

// A float matrix as one block with a table of row pointers, zeroed.
class CFloatMatrix
{
public:
    // Throws std::bad_alloc.
    CFloatMatrix(int rows, int columns)
        : m_values(static_cast<std::size_t>(rows) * columns, 0.0f), m_rows(static_cast<std::size_t>(rows))
    {
        for (int r = 0; r < rows; ++r)
            m_rows[static_cast<std::size_t>(r)] = m_values.data() + static_cast<std::size_t>(r) * columns;
    }
    float** Rows() { return m_rows.data(); }

private:
    std::vector<float> m_values;
    std::vector<float*> m_rows;
};

float WithSignOf(float magnitude, float sign)
{
    return sign >= 0.0f ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Householder reduction of u to bidiagonal form: the diagonal into w, the superdiagonal into
// rv1 (rv1[0] = 0); the transformations stay in u. Returns the norm that tells negligible elements.
float Bidiagonalize(float** u, int m, int n, float* w, float* rv1)
{
    float g = 0.0f;
    float scale = 0.0f;
    float norm = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const int l = i + 1;
        rv1[i] = scale * g;
        g = scale = 0.0f;
        for (int k = i; k < m; ++k)
            scale += std::fabs(u[k][i]);
        if (scale != 0.0f)
        {
            float s = 0.0f;
            for (int k = i; k < m; ++k)
            {
                u[k][i] /= scale;
                s += u[k][i] * u[k][i];
            }
            const float f = u[i][i];
            g = -WithSignOf(std::sqrt(s), f);
            const float h = f * g - s;
            u[i][i] = f - g;
            for (int j = l; j < n; ++j)
            {
                float sum = 0.0f;
                for (int k = i; k < m; ++k)
                    sum += u[k][i] * u[k][j];
                const float factor = sum / h;
                for (int k = i; k < m; ++k)
                    u[k][j] += factor * u[k][i];
            }
            for (int k = i; k < m; ++k)
                u[k][i] *= scale;
        }
        w[i] = scale * g;
        g = scale = 0.0f;
        if (l < n)
        {
            for (int k = l; k < n; ++k)
                scale += std::fabs(u[i][k]);
            if (scale != 0.0f)
            {
                float s = 0.0f;
                for (int k = l; k < n; ++k)
                {
                    u[i][k] /= scale;
                    s += u[i][k] * u[i][k];
                }
                const float f = u[i][l];
                g = -WithSignOf(std::sqrt(s), f);
                const float h = f * g - s;
                u[i][l] = f - g;
                for (int k = l; k < n; ++k)
                    rv1[k] = u[i][k] / h;
                for (int j = l; j < m; ++j)
                {
                    float sum = 0.0f;
                    for (int k = l; k < n; ++k)
                        sum += u[j][k] * u[i][k];
                    for (int k = l; k < n; ++k)
                        u[j][k] += sum * rv1[k];
                }
                for (int k = l; k < n; ++k)
                    u[i][k] *= scale;
            }
        }
        norm = std::max(norm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    return norm;
}

// V from the right-hand transformations left in the rows of u.
void AccumulateRight(float* const* u, int n, const float* rv1, float** v)
{
    float g = 0.0f;
    int l = n;
    for (int i = n - 1; i >= 0; --i)
    {
        if (i < n - 1)
        {
            if (g != 0.0f)
            {
                // Two divisions, so that the quotient does not underflow.
                for (int j = l; j < n; ++j)
                    v[j][i] = (u[i][j] / u[i][l]) / g;
                for (int j = l; j < n; ++j)
                {
                    float sum = 0.0f;
                    for (int k = l; k < n; ++k)
                        sum += u[i][k] * v[k][j];
                    for (int k = l; k < n; ++k)
                        v[k][j] += sum * v[k][i];
                }
            }
            for (int j = l; j < n; ++j)
                v[i][j] = v[j][i] = 0.0f;
        }
        v[i][i] = 1.0f;
        g = rv1[i];
        l = i;
    }
}

// U in place of the left-hand transformations in the columns of u.
void AccumulateLeft(float** u, int m, int n, const float* w)
{
    for (int i = n - 1; i >= 0; --i)
    {
        const int l = i + 1;
        float g = w[i];
        for (int j = l; j < n; ++j)
            u[i][j] = 0.0f;
        if (g != 0.0f)
        {
            g = 1.0f / g;
            for (int j = l; j < n; ++j)
            {
                float sum = 0.0f;
                for (int k = l; k < m; ++k)
                    sum += u[k][i] * u[k][j];
                const float factor = (sum / u[i][i]) * g;
                for (int k = i; k < m; ++k)
                    u[k][j] += factor * u[k][i];
            }
            for (int j = i; j < m; ++j)
                u[j][i] *= g;
        }
        else
            for (int j = i; j < m; ++j)
                u[j][i] = 0.0f;
        u[i][i] += 1.0f;
    }
}

// Columns a and b of the rows turned by the rotation (c, s).
void RotateColumns(float** rows, int count, int a, int b, float c, float s)
{
    for (int j = 0; j < count; ++j)
    {
        const float y = rows[j][a];
        const float z = rows[j][b];
        rows[j][a] = y * c + z * s;
        rows[j][b] = z * c - y * s;
    }
}

bool IsNegligible(float value, float norm)
{
    return std::fabs(value) + norm == norm;
}

// Implicit-shift QR on the bidiagonal form until every superdiagonal element is negligible.
void Diagonalize(float** u, int m, int n, float* w, float* rv1, float** v, float norm)
{
    for (int k = n - 1; k >= 0; --k)
    {
        for (int iteration = 1; iteration <= SVD_MAX_ITERATIONS; ++iteration)
        {
            // The start l of the unreduced block that ends at k (rv1[0] is 0); when w[l - 1] is
            // negligible, rv1[l] is rotated away first.
            int l = k;
            bool bCancel = false;
            for (; l > 0; --l)
            {
                if (IsNegligible(rv1[l], norm))
                    break;
                if (IsNegligible(w[l - 1], norm))
                {
                    bCancel = true;
                    break;
                }
            }
            if (bCancel)
            {
                float c = 0.0f;
                float s = 1.0f;
                for (int i = l; i <= k; ++i)
                {
                    const float f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (IsNegligible(f, norm))
                        break;
                    const float g = w[i];
                    const float h = Pythagoras(f, g);
                    w[i] = h;
                    c = g / h;
                    s = -f / h;
                    RotateColumns(u, m, l - 1, i, c, s);
                }
            }
            float z = w[k];
            if (l == k)
            {
                if (z < 0.0f)
                {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j)
                        v[j][k] = -v[j][k];
                }
                break;
            }
            if (iteration == SVD_MAX_ITERATIONS)
                break;
            // The shift from the bottom 2 x 2 minor.
            float x = w[l];
            const int nm = k - 1;
            float y = w[nm];
            float g = rv1[nm];
            float h = rv1[k];
            float f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
            g = Pythagoras(f, 1.0f);
            f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
            float c = 1.0f;
            float s = 1.0f;
            for (int j = l; j <= nm; ++j)
            {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Pythagoras(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                RotateColumns(v, n, j, i, c, s);
                z = Pythagoras(f, h);
                w[j] = z;
                if (z != 0.0f)
                {
                    c = f / z;
                    s = h / z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                RotateColumns(u, m, j, i, c, s);
            }
            rv1[l] = 0.0f;
            rv1[k] = f;
            w[k] = x;
        }
    }
}
} // namespace

void LinearRegression(const double* pX, const double* pY, int n, double* pSlope, double* pIntercept)
{
    long double sx = 0.0L;
    long double sy = 0.0L;
    long double sxx = 0.0L;
    long double sxy = 0.0L;
    for (int i = 0; i < n; ++i)
    {
        const long double x = pX[i];
        const long double y = pY[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    long double slope = 0.0L;
    long double intercept = 0.0L;
    LineFromSums(n > 0 ? n : 0, sx, sy, sxx, sxy, slope, intercept);
    *pSlope = static_cast<double>(slope);
    *pIntercept = static_cast<double>(intercept);
}

int DerivativeByRegression(const double* pX, double* pY, int n, int iWindow)
{
    constexpr int MAX_POINTS = 4096;
    if (!pX || !pY || n < 3 || n > MAX_POINTS)
        return -1;
    const int window = std::max(2, iWindow == -1 ? n / 14 : iWindow);
    std::vector<double> slopes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        int first = std::max(0, i - window / 2);
        int last = std::min(n - 1, i + window - window / 2 - 1);
        // A window of 2 at the first point holds that point alone, which has no slope: it takes
        // its neighbour.
        if (last == first)
            last = first + 1;
        double intercept = 0.0;
        LinearRegression(pX + first, pY + first, last - first + 1, &slopes[i], &intercept);
    }
    std::copy(slopes.begin(), slopes.end(), pY);
    return 0;
}

int FitLineFloat(const float* pX, const float* pY, int n, float* pSlope, float* pIntercept)
{
    if (!pX || !pY || !pSlope || !pIntercept || n < 1)
        return -1;
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double x = pX[i];
        const double y = pY[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    long double slope = 0.0L;
    long double intercept = 0.0L;
    LineFromSums(n, sx, sy, sxx, sxy, slope, intercept);
    const float fSlope = static_cast<float>(slope);
    const float fIntercept = static_cast<float>(intercept);
    if (!AllFinite({fSlope, fIntercept}))
        return -4;
    *pSlope = fSlope;
    *pIntercept = fIntercept;
    return 0;
}

int FitLineRange(const CArray<double>& x, const CArray<double>& y, int iFirst, int iEnd, double* pSlope,
                 double* pIntercept)
{
    if (!pSlope || !pIntercept)
        return -1;
    if (iFirst < 0 || iEnd <= iFirst || iEnd > x.GetSize() || iEnd > y.GetSize())
    {
        LogMessage("[FitLineRange] The points %d to %d lie outside arrays of %d and %d", iFirst, iEnd - 1,
                   x.GetSize(), y.GetSize());
        return -1;
    }
    double slope = 0.0;
    double intercept = 0.0;
    LinearRegression(x.GetData() + iFirst, y.GetData() + iFirst, iEnd - iFirst, &slope, &intercept);
    if (!AllFinite({slope, intercept}))
        return -4;
    *pSlope = slope;
    *pIntercept = intercept;
    return 0;
}

int FitLineWeighted(const double* pX, const double* pY, const double* pW, int n, double* pSlope,
                    double* pIntercept)
{
    if (!pX || !pY || !pW || !pSlope || !pIntercept || n < 1)
        return -1;
    long double sw = 0.0L;
    long double swx = 0.0L;
    long double swy = 0.0L;
    long double swxx = 0.0L;
    long double swxy = 0.0L;
    for (int i = 0; i < n; ++i)
    {
        const long double w = pW[i];
        const long double x = pX[i];
        sw += w;
        swx += w * x;
        swy += w * pY[i];
        swxx += w * x * x;
        swxy += w * x * pY[i];
    }
    long double slope = 0.0L;
    long double intercept = 0.0L;
    LineFromSums(sw, swx, swy, swxx, swxy, slope, intercept);
    if (!AllFinite({slope, intercept}))
        return -4;
    *pSlope = static_cast<double>(slope);
    *pIntercept = static_cast<double>(intercept);
    return 0;
}

int FitLineStrided(const float* pValues, int iStride, int m, float* pSlope, float* pIntercept)
{
    if (!pValues || !pSlope || !pIntercept || iStride < 1 || m < 1)
        return -1;
    float sx = 0.0f;
    float sy = 0.0f;
    float sxx = 0.0f;
    float sxy = 0.0f;
    for (int k = 0; k < m; ++k)
    {
        const float x = static_cast<float>(k * iStride);
        const float y = pValues[static_cast<std::size_t>(k) * iStride];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const float determinant = m * sxx - sx * sx;
    float slope = 0.0f;
    float intercept = sy / m;
    if (determinant > static_cast<float>(SMALLEST_DETERMINANT))
    {
        slope = (m * sxy - sx * sy) / determinant;
        intercept = (sy * sxx - sx * sxy) / determinant;
    }
    if (!AllFinite({slope, intercept}))
        return -4;
    *pSlope = slope;
    *pIntercept = intercept;
    return 0;
}

int FitParabola(const double* pX, const double* pY, int n, double c[3])
{
    if (!pX || !pY || !c || n < 1)
        return -1;
    long double sx[5] = {static_cast<long double>(n), 0.0L, 0.0L, 0.0L, 0.0L};
    long double sy[3] = {0.0L, 0.0L, 0.0L};
    for (int i = 0; i < n; ++i)
    {
        const long double x = pX[i];
        const long double x2 = x * x;
        const long double y = pY[i];
        sx[1] += x;
        sx[2] += x2;
        sx[3] += x2 * x;
        sx[4] += x2 * x2;
        sy[0] += y;
        sy[1] += x * y;
        sy[2] += x2 * y;
    }
    const long double a[3][3] = {{sx[0], sx[1], sx[2]}, {sx[1], sx[2], sx[3]}, {sx[2], sx[3], sx[4]}};
    long double out[3];
    if (!SolveByCramer(a, sy, out))
        return -4;
    for (int k = 0; k < 3; ++k)
        c[k] = static_cast<double>(out[k]);
    return 0;
}

int FitPlane(const double* pZ, const double* pX, const double* pY, int n, double* pConstant,
             double* pYCoefficient, double* pXCoefficient)
{
    if (!pZ || !pX || !pY || !pConstant || !pYCoefficient || !pXCoefficient || n < 1)
        return -1;
    const double* const apZ[1] = {pZ};
    long double out[3];
    if (!SolvePlane(SumPlane(apZ, pX, pY, n), n, 0, out))
        return -4;
    *pConstant = static_cast<double>(out[0]);
    *pXCoefficient = static_cast<double>(out[1]);
    *pYCoefficient = static_cast<double>(out[2]);
    return 0;
}

int FitPlanePair(const double* pZ1, const double* pZ2, const double* pX, const double* pY, int n, double c[6])
{
    if (!pZ1 || !pZ2 || !pX || !pY || !c || n < 1)
        return -1;
    const double* const apZ[2] = {pZ1, pZ2};
    const PlaneSums_t<2> sums = SumPlane(apZ, pX, pY, n);
    long double first[3];
    long double second[3];
    if (!SolvePlane(sums, n, 0, first) || !SolvePlane(sums, n, 1, second))
        return -4;
    // Constant, y and x coefficient, as FitPlane gives them.
    constexpr int ORDER[3] = {0, 2, 1};
    for (int k = 0; k < 3; ++k)
    {
        c[2 * k] = static_cast<double>(first[ORDER[k]]);
        c[2 * k + 1] = static_cast<double>(second[ORDER[k]]);
    }
    return 0;
}

int FitExponential(const double* pX, const double* pY, int n, double* pA, double* pB, double* pWork)
{
    if (!pX || !pY || !pA || !pB || n < 1)
        return -1;
    std::vector<double> owned;
    if (!pWork)
    {
        try
        {
            owned.resize(static_cast<std::size_t>(n));
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[FitExponential] No memory for %d points", n);
            return -2;
        }
        pWork = owned.data();
    }
    const double sign = pY[0] > 0.0 ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i)
    {
        // Written so that NaN fails too.
        if (!(sign * pY[i] > 0.0))
            return -3;
        pWork[i] = std::log(sign * pY[i]);
    }
    double rate = 0.0;
    double intercept = 0.0;
    LinearRegression(pX, pWork, n, &rate, &intercept);
    const double amplitude = sign * std::exp(intercept);
    if (!AllFinite({amplitude, rate}))
        return -4;
    *pA = amplitude;
    *pB = rate;
    return 0;
}

int FitBasisSVD(const float* pAbscissas, const float* pY, int n, float* pCoefficients, int ma,
                const BasisFunction_t& basis)
{
    if (!pAbscissas || !pY || !pCoefficients || !basis || n < 1 || ma < 1)
        return -1;
    try
    {
        // Fewer points than coefficients: zero rows make the matrix tall enough.
        const int rows = std::max(n, ma);
        CFloatMatrix u(rows, ma);
        CFloatMatrix v(ma, ma);
        std::vector<float> w(static_cast<std::size_t>(ma));
        std::vector<float> b(static_cast<std::size_t>(rows), 0.0f);
        float** ppU = u.Rows();
        for (int i = 0; i < n; ++i)
        {
            basis(pAbscissas[i], ppU[i], ma);
            b[static_cast<std::size_t>(i)] = pY[i];
            if (!std::isfinite(pY[i]) ||
                !std::all_of(ppU[i], ppU[i] + ma, [](float f) { return std::isfinite(f); }))
                return -4;
        }
        if (SingularValueDecomposition(ppU, rows, ma, w.data(), v.Rows()) != 0)
            return -2;
        const float cut = SINGULAR_VALUE_CUT * *std::max_element(w.begin(), w.end());
        for (float& value : w)
            if (value < cut)
                value = 0.0f;
        std::vector<float> coefficients(static_cast<std::size_t>(ma));
        if (SvdBackSubstitute(ppU, w.data(), v.Rows(), rows, ma, b.data(), coefficients.data()) != 0)
            return -2;
        if (!std::all_of(coefficients.begin(), coefficients.end(), [](float f) { return std::isfinite(f); }))
            return -4;
        std::copy(coefficients.begin(), coefficients.end(), pCoefficients);
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[FitBasisSVD] No memory for %d points of %d coefficients", n, ma);
        return -2;
    }
}

int FitBasisByType(const float* pIndexAbscissas, const float* pY, int n, const float* pFirst,
                   const float* pSecond, int iEntries, int ma, float* pCoefficients, int iType)
{
    if (!pIndexAbscissas || !pFirst || !pSecond || iEntries < 1 || (iType != 1 && iType != 2 && ma != 6))
        return -1;
    if (iEntries > FIT_BASIS_MAX_ENTRIES)
    {
        LogMessage("[FitBasisByType] %d points are more than %d", iEntries, FIT_BASIS_MAX_ENTRIES);
        return -1;
    }
    for (int i = 0; i < n; ++i)
        if (!(pIndexAbscissas[i] >= 0.0f && pIndexAbscissas[i] < iEntries))
            return -1;
    // The coordinates of this fit: each call has its own, so that fits may run at once.
    std::vector<float> first;
    std::vector<float> second;
    try
    {
        first.assign(pFirst, pFirst + iEntries);
        second.assign(pSecond, pSecond + iEntries);
    }
    catch (const std::bad_alloc&)
    {
        return -2;
    }
    const auto basis = [&first, &second, iType](float index, float* pValues, int count)
    {
        const float p = first[static_cast<std::size_t>(index)];
        const float q = second[static_cast<std::size_t>(index)];
        if (iType == 1 || iType == 2)
        {
            const float t = iType == 1 ? p : q;
            float power = 1.0f;
            for (int k = 0; k < count; ++k, power *= t)
                pValues[k] = power;
            return;
        }
        const float values[6] = {1.0f, q, p, q * p, q * q, p * p};
        std::copy(values, values + 6, pValues);
    };
    return FitBasisSVD(pIndexAbscissas, pY, n, pCoefficients, ma, basis);
}

int FitPolynomialSVD(const double* pX, const double* pY, int n, int ma, double* pCoefficients)
{
    if (!pX || !pY || !pCoefficients || n < 1 || ma < 1)
        return -1;
    if (n > FIT_BASIS_MAX_ENTRIES)
    {
        LogMessage("[FitPolynomialSVD] %d points are more than %d", n, FIT_BASIS_MAX_ENTRIES);
        return -1;
    }
    try
    {
        std::vector<float> indexes(static_cast<std::size_t>(n));
        std::vector<float> x(static_cast<std::size_t>(n));
        std::vector<float> y(static_cast<std::size_t>(n));
        std::vector<float> coefficients(static_cast<std::size_t>(ma));
        for (int i = 0; i < n; ++i)
        {
            indexes[static_cast<std::size_t>(i)] = static_cast<float>(i);
            x[static_cast<std::size_t>(i)] = static_cast<float>(pX[i]);
            y[static_cast<std::size_t>(i)] = static_cast<float>(pY[i]);
        }
        const int result =
            FitBasisByType(indexes.data(), y.data(), n, x.data(), x.data(), n, ma, coefficients.data(), 1);
        if (result != 0)
            return result;
        std::copy(coefficients.begin(), coefficients.end(), pCoefficients);
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[FitPolynomialSVD] No memory for %d points", n);
        return -2;
    }
}

int SingularValueDecomposition(float** ppU, int m, int n, float* pW, float** ppV)
{
    if (!ppU || !pW || !ppV || n < 1 || m < n)
        return -1;
    std::vector<float> rv1;
    try
    {
        rv1.resize(static_cast<std::size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        return -2;
    }
    const float norm = Bidiagonalize(ppU, m, n, pW, rv1.data());
    AccumulateRight(ppU, n, rv1.data(), ppV);
    AccumulateLeft(ppU, m, n, pW);
    Diagonalize(ppU, m, n, pW, rv1.data(), ppV, norm);
    return 0;
}

int SvdBackSubstitute(float* const* ppU, const float* pW, float* const* ppV, int m, int n, const float* pB,
                      float* pX)
{
    std::vector<float> projected;
    try
    {
        projected.resize(static_cast<std::size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        return -2;
    }
    for (int j = 0; j < n; ++j)
    {
        if (pW[j] == 0.0f)
            continue;
        float sum = 0.0f;
        for (int i = 0; i < m; ++i)
            sum += ppU[i][j] * pB[i];
        projected[static_cast<std::size_t>(j)] = sum / pW[j];
    }
    for (int j = 0; j < n; ++j)
    {
        float sum = 0.0f;
        for (int k = 0; k < n; ++k)
            sum += ppV[j][k] * projected[static_cast<std::size_t>(k)];
        pX[j] = sum;
    }
    return 0;
}

float Pythagoras(float a, float b)
{
    const float absA = std::fabs(a);
    const float absB = std::fabs(b);
    if (absA > absB)
    {
        const float ratio = absB / absA;
        return absA * std::sqrt(1.0f + ratio * ratio);
    }
    if (absB == 0.0f)
        return 0.0f;
    const float ratio = absA / absB;
    return absB * std::sqrt(1.0f + ratio * ratio);
}

namespace
{
constexpr int LORENTZIAN_PARAMETERS = 4;
constexpr int LORENTZIAN_MAX_ITERATIONS = 200;

// Parameters: height, centre, half width, baseline.
double LorentzianAt(const double* p, double x, double* pGradient)
{
    const double u = (x - p[1]) / p[2];
    const double d = 1.0 / (1.0 + u * u);
    if (pGradient)
    {
        pGradient[0] = d;
        pGradient[1] = p[0] * d * d * 2.0 * u / p[2];
        pGradient[2] = p[0] * d * d * 2.0 * u * u / p[2];
        pGradient[3] = 1.0;
    }
    return p[3] + p[0] * d;
}

double LorentzianResidual(const double* p, const double* pX, const double* pY, int n)
{
    double lfSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double r = pY[i] - LorentzianAt(p, pX[i], nullptr);
        lfSum += r * r;
    }
    return lfSum;
}

// Gaussian elimination with partial pivoting of the 4 x 4 system; false when it is singular.
bool SolveSmallSystem(double a[LORENTZIAN_PARAMETERS][LORENTZIAN_PARAMETERS], double* b)
{
    constexpr int N = LORENTZIAN_PARAMETERS;
    for (int c = 0; c < N; ++c)
    {
        int iPivot = c;
        for (int r = c + 1; r < N; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[iPivot][c]))
                iPivot = r;
        if (!(std::fabs(a[iPivot][c]) > 0.0))
            return false;
        std::swap(a[c], a[iPivot]);
        std::swap(b[c], b[iPivot]);
        for (int r = c + 1; r < N; ++r)
        {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < N; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int r = N - 1; r >= 0; --r)
    {
        for (int k = r + 1; k < N; ++k)
            b[r] -= a[r][k] * b[k];
        b[r] /= a[r][r];
    }
    return true;
}
} // namespace

int FitLorentzian(const double* pX, const double* pY, int n, double* pHeight, double* pCentre, double* pWidth,
                  double* pBaseline)
{
    if (!pX || !pY || !pHeight || !pCentre || !pWidth || !pBaseline || n < LORENTZIAN_PARAMETERS)
        return -1;
    int iMax = 0;
    double lfMin = pY[0];
    for (int i = 0; i < n; ++i)
    {
        if (!std::isfinite(pX[i]) || !std::isfinite(pY[i]))
            return -4;
        if (pY[i] > pY[iMax])
            iMax = i;
        lfMin = std::min(lfMin, pY[i]);
    }
    // Flat data hold no peak to fit.
    if (!(pY[iMax] > lfMin))
        return -4;
    const double lfHalf = 0.5 * (pY[iMax] + lfMin);
    int iLeft = iMax;
    while (iLeft > 0 && pY[iLeft] > lfHalf)
        --iLeft;
    int iRight = iMax;
    while (iRight < n - 1 && pY[iRight] > lfHalf)
        ++iRight;
    double p[LORENTZIAN_PARAMETERS] = {pY[iMax] - lfMin, pX[iMax], 0.5 * std::fabs(pX[iRight] - pX[iLeft]),
                                       lfMin};
    if (!(p[2] > 0.0))
        p[2] = std::fabs(pX[n - 1] - pX[0]) / n;
    if (!(p[2] > 0.0))
        return -4;
    double lfLambda = 1e-3;
    double lfResidual = LorentzianResidual(p, pX, pY, n);
    for (int iIteration = 0; iIteration < LORENTZIAN_MAX_ITERATIONS; ++iIteration)
    {
        double a[LORENTZIAN_PARAMETERS][LORENTZIAN_PARAMETERS] = {};
        double g[LORENTZIAN_PARAMETERS] = {};
        for (int i = 0; i < n; ++i)
        {
            double d[LORENTZIAN_PARAMETERS];
            const double r = pY[i] - LorentzianAt(p, pX[i], d);
            for (int j = 0; j < LORENTZIAN_PARAMETERS; ++j)
            {
                g[j] += d[j] * r;
                for (int k = 0; k < LORENTZIAN_PARAMETERS; ++k)
                    a[j][k] += d[j] * d[k];
            }
        }
        bool bImproved = false;
        while (lfLambda < 1e12)
        {
            double m[LORENTZIAN_PARAMETERS][LORENTZIAN_PARAMETERS];
            double step[LORENTZIAN_PARAMETERS];
            for (int j = 0; j < LORENTZIAN_PARAMETERS; ++j)
            {
                for (int k = 0; k < LORENTZIAN_PARAMETERS; ++k)
                    m[j][k] = a[j][k];
                m[j][j] += lfLambda * (a[j][j] > 0.0 ? a[j][j] : 1.0);
                step[j] = g[j];
            }
            if (!SolveSmallSystem(m, step))
            {
                lfLambda *= 10.0;
                continue;
            }
            double trial[LORENTZIAN_PARAMETERS];
            for (int j = 0; j < LORENTZIAN_PARAMETERS; ++j)
                trial[j] = p[j] + step[j];
            const double lfTrial = trial[2] != 0.0 ? LorentzianResidual(trial, pX, pY, n) : lfResidual;
            if (std::isfinite(lfTrial) && lfTrial < lfResidual)
            {
                const double lfGain = lfResidual - lfTrial;
                std::copy(trial, trial + LORENTZIAN_PARAMETERS, p);
                lfResidual = lfTrial;
                lfLambda = std::max(lfLambda * 0.1, 1e-12);
                bImproved = lfGain > 1e-9 * (lfResidual + 1e-300);
                break;
            }
            lfLambda *= 10.0;
        }
        if (!bImproved)
            break;
    }
    p[2] = std::fabs(p[2]);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[3]) || !std::isfinite(p[2]) ||
        p[2] == 0.0 || p[0] == 0.0)
        return -4;
    *pHeight = p[0];
    *pCentre = p[1];
    *pWidth = 2.0 * p[2];
    *pBaseline = p[3];
    return 0;
}
