#include <cmath>

#include "data/ImageSTM.h"
#include "data/LatticeCorrection.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/UnitTexts.h"

namespace
{
// The share of the amplitude at an index over a count of pixels: index / (count - 1); a single
// pixel sits at the start.
CMeasure PositionAt(int index, int count, const CMeasure& amplitude, const CMeasure& offset, bool bRelative)
{
    if (index < 0 || index > count)
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    const double lfShare = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    const double lfStart = bRelative ? 0.0 : offset.GetValue(amplitude.GetUnit().GetString());
    return CMeasure(lfStart + lfShare * amplitude.GetValue(""), amplitude.GetUnit());
}

// Heron's formula on the three side lengths.
double TriangleArea(double a, double b, double c)
{
    const double s = (a + b + c) / 2.0;
    const double lfProduct = s * (s - a) * (s - b) * (s - c);
    return lfProduct > 0.0 ? std::sqrt(lfProduct) : 0.0;
}

double Distance(double dx, double dy, double dz)
{
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One part of the size text: the amplitude normalised, rounded to two significant digits; empty
// for a value that is not a number.
CString SizePart(const CMeasure& amplitude)
{
    const CMeasure normalized = amplitude.GetNormalized();
    double lfValue = normalized.GetValue("");
    if (std::isnan(lfValue))
        return CString();
    if (lfValue != 0.0 && std::isfinite(lfValue))
    {
        const double lfScale = std::pow(10.0, std::floor(std::log10(std::fabs(lfValue))) - 1.0);
        lfValue = std::round(lfValue / lfScale) * lfScale;
    }
    const char* pszFormat = lfValue >= 10.0 ? "%.0lf%s" : lfValue >= 1.0 ? "%.1lf%s" : "%.2lf%s";
    CString part;
    part.Format(pszFormat, lfValue, normalized.GetUnit().GetString());
    return part;
}

// pixels x length / amplitude, 0 for a zero amplitude.
double PixelsForLength(int pixels, double lfLength, const CMeasure& amplitude)
{
    const double lfAmplitude = amplitude.GetValue("");
    return lfAmplitude == 0.0 ? 0.0 : pixels * lfLength / lfAmplitude;
}
} // namespace

CMeasure CImageSTM::GetXPosition(int column, bool bRelative)
{
    return PositionAt(column, GetColumns(), GetXAmplitude(), bRelative ? CMeasure() : GetFastScanOffset(),
                      bRelative);
}

CMeasure CImageSTM::GetYPosition(int row, bool bRelative)
{
    return PositionAt(row, GetRows(), GetYAmplitude(), bRelative ? CMeasure() : GetSlowScanOffset(),
                      bRelative);
}

CMeasure CImageSTM::GetSurfaceArea() const
{
    if (!AreUnitsCompatible())
        return CMeasure(-1.0, UNIT_TEXT_ARBITRARY);
    const CString zUnit = GetZUnit();
    const CString areaUnit = (CMeasure(1.0, zUnit) * CMeasure(1.0, zUnit)).GetUnit();
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows < 2 || columns < 2)
        return CMeasure(0.0, areaUnit);
    const double dx = GetXAmplitude().GetValue(zUnit.GetString()) / (columns - 1);
    const double dy = GetYAmplitude().GetValue(zUnit.GetString()) / (rows - 1);
    const double lfDiagonalPlane = std::sqrt(dx * dx + dy * dy);
    double lfArea = 0.0;
    for (int i = 0; i + 1 < rows; i++)
        for (int j = 0; j + 1 < columns; j++)
        {
            const double z1 = m_mxData[i][j];
            const double z2 = m_mxData[i][j + 1];
            const double z3 = m_mxData[i + 1][j + 1];
            const double z4 = m_mxData[i + 1][j];
            // Both triangles share the diagonal from P2 = (dx, 0) to P4 = (0, dy).
            const double lfDiagonal = Distance(lfDiagonalPlane, 0.0, z2 - z4);
            lfArea += TriangleArea(Distance(dx, 0.0, z2 - z1), Distance(0.0, dy, z4 - z1), lfDiagonal);
            lfArea += TriangleArea(Distance(0.0, dy, z3 - z2), Distance(dx, 0.0, z3 - z4), lfDiagonal);
        }
    return CMeasure(lfArea, areaUnit).GetNormalized();
}

CMeasure CImageSTM::GetValueAt(int column, int row) const
{
    if (!IsInside(column, row))
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    const double lfValue = m_mxData[row][column] - (IsRelativeZ() ? GetMinimum() : 0.0);
    return CMeasure(lfValue, GetZUnit());
}

CMeasure CImageSTM::GetPhysicalValue(double lfValue) const
{
    const double lfRange = GetMaximum() - GetMinimum();
    if (lfRange == 0.0 || !std::isfinite(lfRange))
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    const CMeasure amplitude = GetZAmplitude();
    const double lfShifted = lfValue - (IsRelativeZ() ? GetMinimum() : 0.0);
    return CMeasure(lfShifted / lfRange * amplitude.GetValue(""), amplitude.GetUnit());
}

void CImageSTM::CopyScanOffsetsFrom(CImageSTM* pSource, int column, int row)
{
    if (!pSource)
        return;
    if (pSource->GetFastScanOffset().GetValue("") != 0.0)
        SetFastScanOffset(pSource->GetXPosition(pSource->GetColumns() - column - 1, false));
    if (pSource->GetSlowScanOffset().GetValue("") != 0.0)
        SetSlowScanOffset(pSource->GetYPosition(row, false));
}

CString CImageSTM::GetSizeText() const
{
    return SizePart(GetXAmplitude()) + " x " + SizePart(GetYAmplitude());
}

double CImageSTM::ColumnsForLength(double lfLength) const
{
    return PixelsForLength(GetColumns(), lfLength, GetXAmplitude());
}

double CImageSTM::RowsForLength(double lfLength) const
{
    return PixelsForLength(GetRows(), lfLength, GetYAmplitude());
}

double CImageSTM::GetRunStatistic(int column, int row, bool bVertical, int iStatistic, int iHalfLength,
                                  CPoint* pPosition) const
{
    if (iStatistic < RUN_MAXIMUM || iStatistic > RUN_MEAN || GetRows() == 0 || GetColumns() == 0)
        return 0.0;
    double lfBest = 0.0;
    double lfSum = 0.0;
    int count = 0;
    CPoint best;
    // The centre first, then the pixels k before and k after it.
    for (int k = 0; k <= 2 * (iHalfLength > 0 ? iHalfLength : 0); ++k)
    {
        const int offset = k == 0 ? 0 : (k % 2 == 1 ? -(k + 1) / 2 : k / 2);
        int c = bVertical ? column : column + offset;
        int r = bVertical ? row + offset : row;
        ClampPosition(&c, &r);
        const double lfValue = m_mxData[r][c];
        lfSum += lfValue;
        ++count;
        const bool bBetter = count == 1 || (iStatistic == RUN_MAXIMUM && lfValue > lfBest) ||
                             (iStatistic == RUN_MINIMUM && lfValue < lfBest);
        if (bBetter)
        {
            lfBest = lfValue;
            best = CPoint(c, r);
        }
    }
    if (iStatistic == RUN_MEAN)
        return lfSum / count;
    if (pPosition)
        *pPosition = best;
    return lfBest;
}

int CImageSTM::FitPointMap(const int* pFirstX, const int* pFirstY, const int* pSecondX, const int* pSecondY,
                           int count, CLatticeCorrection* pMap) const
{
    if (!pMap || count <= 0 || count > MAX_MAP_POINTS || !pFirstX || !pFirstY || !pSecondX || !pSecondY)
        return 0;
    double lfFirstColumns[MAX_MAP_POINTS];
    double lfFirstRows[MAX_MAP_POINTS];
    double lfSecondColumns[MAX_MAP_POINTS];
    double lfSecondRows[MAX_MAP_POINTS];
    const int columns = GetColumns();
    const auto toMatrix = [this, columns](int x, int y, double* pColumn, double* pRow)
    {
        int column = 0;
        int row = 0;
        BitmapToMatrix(x, y, &column, &row, true);
        *pColumn = columns - 1 - column;
        *pRow = row;
    };
    for (int i = 0; i < count; ++i)
    {
        toMatrix(pFirstX[i], pFirstY[i], &lfFirstColumns[i], &lfFirstRows[i]);
        toMatrix(pSecondX[i], pSecondY[i], &lfSecondColumns[i], &lfSecondRows[i]);
    }
    FitPlanePair(lfFirstColumns, lfFirstRows, lfSecondColumns, lfSecondRows, count, pMap->m_lfCoefficients);
    return 0;
}

void CImageSTM::LinearRegression(const double* pX, const double* pY, int n, double* pSlope,
                                 double* pIntercept)
{
    ::LinearRegression(pX, pY, n, pSlope, pIntercept);
}
