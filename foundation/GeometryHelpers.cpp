#include "foundation/GeometryHelpers.h"

#include <algorithm>
#include <cmath>

#include "foundation/Rounding.h"

namespace
{
// Pi, its double and the degree in single precision, as the angles have always been converted.
constexpr double PI_SINGLE = 3.1415927410125732;
constexpr float TWO_PI_SINGLE = 6.2831855f;
constexpr float RADIANS_PER_DEGREE_SINGLE = 0.017453293f;

// acos of a cosine that rounding may have pushed just outside [-1, 1].
double AcosClamped(double cosine)
{
    return std::isnan(cosine) ? cosine : std::acos(std::clamp(cosine, -1.0, 1.0));
}

// The cofactor of element (r, c) of a row-by-row 3 x 3 matrix.
template <class T> T Cofactor(const T m[9], int r, int c)
{
    const int r1 = (r + 1) % 3;
    const int r2 = (r + 2) % 3;
    const int c1 = (c + 1) % 3;
    const int c2 = (c + 2) % 3;
    return m[3 * r1 + c1] * m[3 * r2 + c2] - m[3 * r1 + c2] * m[3 * r2 + c1];
}
} // namespace

void CrossProduct(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double DotProduct(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double VectorLength(const double a[3])
{
    return std::sqrt(DotProduct(a, a));
}

void AngleBetweenVectors(const double a[3], const double b[3], double c[3], double* pAngle)
{
    const double lengths = VectorLength(a) * VectorLength(b);
    const double dot = DotProduct(a, b);
    CrossProduct(a, b, c);
    if (pAngle)
        *pAngle = lengths == 0.0 ? 0.0 : AcosClamped(dot / lengths) * 180.0 / PI_SINGLE;
}

double AngleAtVertex(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double abx = bx - ax;
    const double aby = by - ay;
    const double acx = cx - ax;
    const double acy = cy - ay;
    const double cosine = (abx * acx + aby * acy) / (std::hypot(abx, aby) * std::hypot(acx, acy));
    return AcosClamped(cosine) * 180.0 / PI_SINGLE;
}

double TriangleAngle(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double g = std::hypot(cx - bx, cy - by);
    const double h = std::hypot(ax - cx, ay - cy);
    const double l = std::hypot(ax - bx, ay - by);
    return AcosClamped((g * g - h * h - l * l) / (-2.0 * h * l));
}

double Orientation2D(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (cy - ay) * (bx - ax) - (by - ay) * (cx - ax);
}

void SolveInBasis2D(double px, double py, double ux, double uy, double vx, double vy, double qx, double qy,
                    double* pS, double* pT)
{
    const double dx = qx - px;
    const double dy = qy - py;
    if (std::fabs(ux) < std::fabs(uy))
    {
        const double t = (dx - dy * ux / uy) / (vx - ux * vy / uy);
        *pT = t;
        *pS = (dy - vy * t) / uy;
        return;
    }
    const double t = (dy - dx * uy / ux) / (vy - uy * vx / ux);
    *pT = t;
    *pS = (dx - vx * t) / ux;
}

void PixelToLattice(int columns, int rows, const LatticeFrame_t& frame, double width, double height,
                    double px, double py, double* pS, double* pT)
{
    SolveInBasis2D(frame.ox, frame.oy, frame.ux, frame.uy, frame.vx, frame.vy, px / columns * width,
                   py / rows * height, pS, pT);
}

void LatticeToPixel(int columns, int rows, const LatticeFrame_t& frame, double width, double height, double s,
                    double t, int anPixel[2])
{
    anPixel[0] = RoundToNearestInt((frame.ox + s * frame.ux + t * frame.vx) * columns / width);
    anPixel[1] = RoundToNearestInt(rows * (frame.oy + s * frame.uy + t * frame.vy) / height);
}

void SphericalToCartesian(float theta, float phi, float out[3])
{
    const float polar = theta * RADIANS_PER_DEGREE_SINGLE;
    const float azimuth = phi * RADIANS_PER_DEGREE_SINGLE;
    out[0] = std::sin(polar) * std::cos(azimuth);
    out[1] = std::sin(polar) * std::sin(azimuth);
    out[2] = std::cos(polar);
}

void ComplexMultiply(double a, double b, double c, double d, double* pReal, double* pImaginary)
{
    const double real = c * a - d * b;
    const double imaginary = c * b + d * a;
    if (pReal)
        *pReal = real;
    if (pImaginary)
        *pImaginary = imaginary;
}

void Inverse3x3(const double m[9], double out[9])
{
    double inverse[9];
    for (int r = 0; r < 3; ++r)
    {
        // Row r of the adjugate holds the cofactors of column r, whose expansion is the determinant.
        double determinant = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            inverse[3 * r + i] = Cofactor(m, i, r);
            determinant += m[3 * i + r] * inverse[3 * r + i];
        }
        for (int c = 0; c < 3; ++c)
            inverse[3 * r + c] /= determinant;
    }
    std::copy(inverse, inverse + 9, out);
}

void InverseTransposed3x3(const float m[9], float out[9], int iMode)
{
    const float factor = iMode == 1 ? TWO_PI_SINGLE : 1.0f;
    float result[9];
    for (int r = 0; r < 3; ++r)
    {
        float determinant = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            result[3 * r + c] = Cofactor(m, r, c);
            determinant += m[3 * r + c] * result[3 * r + c];
        }
        for (int c = 0; c < 3; ++c)
            result[3 * r + c] = result[3 * r + c] / determinant * factor;
    }
    std::copy(result, result + 9, out);
}

double GetMeanNearestNeighbourDistance(const double* pX, const double* pY, int n)
{
    if (n < 2 || !pX || !pY)
        return 0.0;
    double lfSum = 0.0;
    for (int i = 0; i < n - 1; i++)
    {
        double lfNearest = -1.0;
        for (int j = 0; j < n; j++)
        {
            if (j == i)
                continue;
            const double d = std::hypot(pX[i] - pX[j], pY[i] - pY[j]);
            if (lfNearest < 0.0 || d < lfNearest)
                lfNearest = d;
        }
        lfSum += lfNearest;
    }
    return lfSum / (n - 1);
}
