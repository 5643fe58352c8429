#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Logger.h"

namespace
{
constexpr int X = 0;
constexpr int Y = 1;
constexpr int Z = 2;
constexpr double TOLERANCE = 0.001;

// What one coordinate does from a point to the next.
struct Move_t
{
    bool bStays;
    bool bStep;
    bool bWrap;
};

Move_t MoveOf(double lfDelta, double lfFirstStep, double lfRange)
{
    const double lfMagnitude = std::fabs(lfDelta);
    return {lfMagnitude == 0.0, lfFirstStep != 0.0 && std::fabs(1.0 - lfMagnitude / lfFirstStep) < TOLERANCE,
            lfRange > 0.0 && std::fabs(1.0 - lfMagnitude / lfRange) < TOLERANCE};
}

// Whether a pair of points fits the nesting whose slowest coordinate is given.
bool IsRegularPair(int iSlowest, const Move_t& x, const Move_t& y, const Move_t& z)
{
    switch (iSlowest)
    {
    case Z:
        return (z.bStays && ((y.bStays && x.bStep) || (y.bStep && x.bWrap) || (x.bStays && y.bStep) ||
                             (x.bStep && y.bWrap))) ||
               (x.bWrap && y.bWrap);
    case Y:
        return (y.bStays && (x.bStays || x.bStep || x.bWrap)) || (y.bStep && x.bWrap);
    default:
        return (x.bStays && (y.bStays || y.bStep || y.bWrap)) || (x.bStep && y.bWrap);
    }
}
} // namespace

bool CImageSpectroscopyImaging::BuildFromPoints(const double* pPoints, int iCount, const CString& xUnit,
                                                const CString& yUnit, const CString& rampUnit,
                                                const CString& valueUnit, bool /*bUnused*/,
                                                bool bReverseColumns, bool bReverseRows, bool bRampAscending)
{
    if (!pPoints || iCount < 1)
        return false;
    double lfMinimum[4] = {DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
    double lfMaximum[4] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    const double* pFirst = pPoints;
    double lfFirstStep[3] = {};
    bool bChanged[3] = {};
    int iBlock[3] = {1, 1, 1};
    int iSlowest = -1;
    int iLastFirstChange = -1;
    for (int p = 0; p < iCount; ++p)
    {
        const double* pPoint = pPoints + 4 * static_cast<std::ptrdiff_t>(p);
        for (int i = 0; i < 4; ++i)
        {
            lfMinimum[i] = std::min(lfMinimum[i], pPoint[i]);
            lfMaximum[i] = std::max(lfMaximum[i], pPoint[i]);
        }
        if (p == 0)
            continue;
        for (int a = X; a <= Z; ++a)
        {
            if (bChanged[a] || pPoint[a] == pFirst[a])
                continue;
            if (bChanged[(a + 1) % 3] && bChanged[(a + 2) % 3])
            {
                iSlowest = a;
                iLastFirstChange = p;
            }
            for (int b = X; b <= Z; ++b)
                if (bChanged[b] && iBlock[b] == 1)
                    iBlock[b] = p;
            bChanged[a] = true;
            lfFirstStep[a] = pPoint[a] - pFirst[a];
        }
        if (iSlowest < 0 || p < iLastFirstChange)
            continue;
        const double* pPrevious = pPoint - 4;
        // The ranges seen so far give the size of a wrap.
        const Move_t x = MoveOf(pPoint[X] - pPrevious[X], lfFirstStep[X], lfMaximum[X] - lfMinimum[X]);
        const Move_t y = MoveOf(pPoint[Y] - pPrevious[Y], lfFirstStep[Y], lfMaximum[Y] - lfMinimum[Y]);
        const Move_t z = MoveOf(pPoint[Z] - pPrevious[Z], lfFirstStep[Z], lfMaximum[Z] - lfMinimum[Z]);
        if (!IsRegularPair(iSlowest, x, y, z))
        {
            LogMessage(
                "[CImageSpectroscopyImaging::BuildFromPoints] The points leave their raster at point %d", p);
            return false;
        }
    }
    if (iSlowest < 0)
    {
        LogMessage(
            "[CImageSpectroscopyImaging::BuildFromPoints] Fewer than three coordinates change over the %d "
            "points",
            iCount);
        return false;
    }
    const int iFastest =
        iBlock[(iSlowest + 1) % 3] <= iBlock[(iSlowest + 2) % 3] ? (iSlowest + 1) % 3 : (iSlowest + 2) % 3;
    const int iMiddle = 3 - iSlowest - iFastest;
    int iCounts[3] = {};
    iCounts[iFastest] = iBlock[iFastest];
    iCounts[iMiddle] = iBlock[iMiddle] / std::max(iCounts[iFastest], 1);
    iCounts[iSlowest] = iCount / std::max(iCounts[iFastest] * iCounts[iMiddle], 1);
    const int C = iCounts[X];
    const int R = iCounts[Y];
    const int N = iCounts[Z];
    if (C < 1 || R < 1 || N < 1 || N > MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CImageSpectroscopyImaging::BuildFromPoints] A raster of %d x %d x %d points is refused",
                   C, R, N);
        return false;
    }
    Reshape(R, C, N);
    if (GetNumberOfRows() != R || GetNumberOfColumns() != C || ImageCount() != N)
        return false;
    if (m_pTopography)
        m_pTopography->ZeroData();
    RemoveRampValues();
    const long long llFilled = static_cast<long long>(C) * R * N;
    for (long long p = 0; p < llFilled; ++p)
    {
        const double* pPoint = pPoints + 4 * p;
        int iIndex[3] = {};
        iIndex[iFastest] = static_cast<int>(p % iCounts[iFastest]);
        iIndex[iMiddle] = static_cast<int>(p / iCounts[iFastest] % iCounts[iMiddle]);
        iIndex[iSlowest] =
            static_cast<int>(p / (static_cast<long long>(iCounts[iFastest]) * iCounts[iMiddle]));
        const int iColumn = bReverseColumns ? C - 1 - iIndex[X] : iIndex[X];
        const int iRow = bReverseRows ? R - 1 - iIndex[Y] : iIndex[Y];
        const int iRamp = bRampAscending ? iIndex[Z] : N - 1 - iIndex[Z];
        SetDataValue(iColumn, iRow, iRamp, pPoint[3], true);
        if (iIndex[X] == 0 && iIndex[Y] == 0)
            SetRampValue(iRamp, CMeasure(pPoint[Z], rampUnit));
    }
    ResizeDataMatrices();
    SetXAmplitude(CMeasure(lfMaximum[X] - lfMinimum[X], xUnit));
    SetYAmplitude(CMeasure(lfMaximum[Y] - lfMinimum[Y], yUnit));
    SetSpectroscopyAmplitude(CMeasure(lfMaximum[3] - lfMinimum[3], valueUnit));
    return true;
}
