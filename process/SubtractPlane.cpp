#include "process/SubtractPlane.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"

namespace
{
// A "Z Gain" below this is no gain at all.
constexpr double MINIMUM_Z_GAIN = 1e-7;

struct PlaneSums_t
{
    double n = 0.0;
    double c = 0.0;
    double r = 0.0;
    double cc = 0.0;
    double rr = 0.0;
    double cr = 0.0;
    double z = 0.0;
    double cz = 0.0;
    double rz = 0.0;
};

// Adds the samples of one rectangle, clamped to the image. A row's sums are gathered first and
// weighted by the row once, so that the inner loop adds two terms per sample.
void AddRectangle(const CImageSTM& image, int firstColumn, int endColumn, int firstRow, int endRow, int step,
                  PlaneSums_t& sums)
{
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    endColumn = std::min(endColumn, image.GetColumns());
    endRow = std::min(endRow, image.GetRows());
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    double count = 0.0;
    double columnSum = 0.0;
    double columnSquares = 0.0;
    for (int c = firstColumn; c < endColumn; c += step)
    {
        count += 1.0;
        columnSum += c;
        columnSquares += static_cast<double>(c) * c;
    }
    for (int r = firstRow; r < endRow; r += step)
    {
        const double* pRow = image.m_mxData[r];
        double z = 0.0;
        double cz = 0.0;
        for (int c = firstColumn; c < endColumn; c += step)
        {
            z += pRow[c];
            cz += c * pRow[c];
        }
        sums.n += count;
        sums.c += columnSum;
        sums.r += count * r;
        sums.cc += columnSquares;
        sums.rr += count * r * r;
        sums.cr += columnSum * r;
        sums.z += z;
        sums.cz += cz;
        sums.rz += z * r;
    }
}

double Determinant(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                   double a32, double a33)
{
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

// Below this share of n Σc² Σr² the determinant is rounding noise of samples on one line.
constexpr double DEGENERATE_DETERMINANT = 1e-10;

// The plane's coefficients from the normal equations by Cramer's rule; without a plane (no
// samples, or all on one line) the mean alone.
void SolvePlane(const PlaneSums_t& s, double& a, double& bc, double& br)
{
    a = bc = br = 0.0;
    if (s.n <= 0.0)
        return;
    const double det = Determinant(s.n, s.c, s.r, s.c, s.cc, s.cr, s.r, s.cr, s.rr);
    if (std::fabs(det) <= DEGENERATE_DETERMINANT * s.n * s.cc * s.rr || det == 0.0)
    {
        a = s.z / s.n;
        return;
    }
    a = Determinant(s.z, s.c, s.r, s.cz, s.cc, s.cr, s.rz, s.cr, s.rr) / det;
    bc = Determinant(s.n, s.z, s.r, s.c, s.cz, s.cr, s.r, s.rz, s.rr) / det;
    br = Determinant(s.n, s.c, s.z, s.c, s.cc, s.cz, s.r, s.cr, s.rz) / det;
}
} // namespace

CImageSTM* SubtractPlane(const CImageSTM* pSource, int firstColumn, int lastColumn, int firstRow, int lastRow,
                         const PlaneSamples_t& samples, double* pCentreValue, double* pColumnSlope,
                         double* pRowSlope)
{
    if (!pSource)
        return nullptr;
    CImageSTM* pCopy = new (std::nothrow) CImageSTM(pSource);
    if (!pCopy || pCopy->GetRows() != pSource->GetRows() || pCopy->GetColumns() != pSource->GetColumns())
    {
        LogMessage("[SubtractPlane] No memory for a copy of %d x %d", pSource->GetColumns(),
                   pSource->GetRows());
        delete pCopy;
        return nullptr;
    }
    double zGain = pCopy->GetZGain();
    if (zGain < MINIMUM_Z_GAIN)
        zGain = 1.0;

    const int step = std::max(samples.iStep, 1);
    PlaneSums_t sums;
    for (int k = 0; k < samples.nRectangles; ++k)
        if (samples.pFirstColumns && samples.pEndColumns && samples.pFirstRows && samples.pEndRows)
            AddRectangle(*pSource, samples.pFirstColumns[k], samples.pEndColumns[k], samples.pFirstRows[k],
                         samples.pEndRows[k], step, sums);
    double a = 0.0;
    double bc = 0.0;
    double br = 0.0;
    SolvePlane(sums, a, bc, br);
    pCopy->SetPlaneOffset(a);

    const int columnFrom = std::max(firstColumn - 1, 0);
    const int columnTo = std::min(lastColumn, pCopy->GetColumns());
    const int rowFrom = std::max(firstRow - 1, 0);
    const int rowTo = std::min(lastRow, pCopy->GetRows());
    // The row term is evaluated in single precision, as the plane has always been taken away.
    const float aFloat = static_cast<float>(a);
    const float brFloat = static_cast<float>(br);
    for (int r = rowFrom; r < rowTo; ++r)
    {
        const double rowTerm = static_cast<double>(aFloat + brFloat * static_cast<float>(r));
        double* pRow = pCopy->m_mxData[r];
        for (int c = columnFrom; c < columnTo; ++c)
            pRow[c] -= rowTerm + bc * c;
    }
    pCopy->UpdateZAmplitude();
    pCopy->SetZGain(zGain);

    const double columnCentre = (columnFrom + columnTo - 1) / 2.0;
    const double rowCentre = (rowFrom + rowTo - 1) / 2.0;
    if (pCentreValue)
        *pCentreValue = a + bc * columnCentre + br * rowCentre;
    if (pColumnSlope)
        *pColumnSlope = bc;
    if (pRowSlope)
        *pRowSlope = br;
    return pCopy;
}
