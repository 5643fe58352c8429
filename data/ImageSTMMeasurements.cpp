#include <cmath>

#include "data/ImageSTM.h"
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
