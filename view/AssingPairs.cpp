#include "view/AssingPairs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/PiezoFile.h"
#include "data/ImageSTM.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr double DEGREES_PER_RADIAN = 180.0 / 3.1415927;
constexpr double STEP_RATIO = 1.5;
constexpr double MAX_TURN_DEGREES = 20.0;

double Length(const CRealPoint& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The slope's angle folded to (-90, 90]: opposite directions compare equal.
double SlopeDegrees(const CRealPoint& p)
{
    double angle = std::atan2(p.y, p.x) * DEGREES_PER_RADIAN;
    if (angle <= -90.0)
        angle += 180.0;
    else if (angle > 90.0)
        angle -= 180.0;
    return angle;
}

double TurnDegrees(const CRealPoint& from, const CRealPoint& to)
{
    const double turn = std::fabs(SlopeDegrees(to) - SlopeDegrees(from));
    return turn > 90.0 ? 180.0 - turn : turn;
}

CRealPoint Scaled(const CRealPoint& p, double f)
{
    return CRealPoint(p.x * f, p.y * f);
}

CPoint Truncated(const CRealPoint& p)
{
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}
} // namespace

CAssingPairs::CAssingPairs()
{
    if (const CPiezoFile* pFile = GetPiezoFile())
        m_nCoefficients = pFile->GetCoefficientCount();
    for (std::vector<float>& coefficients : m_arrCoefficients)
        coefficients.assign(static_cast<size_t>(m_nCoefficients), 0.0f);
}

void CAssingPairs::SetVectorPoints(const CRealPoint& o, const CRealPoint& a, const CRealPoint& b)
{
    m_ptO = o;
    m_ptA = a;
    m_ptB = b;
}

bool CAssingPairs::IsInside(int x, int y) const
{
    return m_pImage && x >= 0 && y >= 0 && x < m_pImage->GetColumns() && y < m_pImage->GetRows();
}

double CAssingPairs::ValueAt(int x, int y) const
{
    return m_pImage->m_mxData[y][x];
}

void CAssingPairs::WritePoint(int x, int y, double value)
{
    if (IsInside(x, y))
        m_pImage->m_mxData[y][x] = value;
}

void CAssingPairs::CollectMarkedPoints()
{
    m_arrMarked.clear();
    if (!m_pImage)
        return;
    for (int y = 0; y < m_pImage->GetRows(); ++y)
        for (int x = 0; x < m_pImage->GetColumns(); ++x)
            if (ValueAt(x, y) == MARKED)
                m_arrMarked.emplace_back(x, y);
}

CRealPoint CAssingPairs::FindIdealOfPoint(const CPoint& measured) const
{
    for (const Pairs& pair : m_arrPairs)
        if (pair.ptMeasured == measured)
            return pair.ptIdeal;
    return CRealPoint(SENTINEL_REAL, SENTINEL_REAL);
}

bool CAssingPairs::IsPaired(const CPoint& point) const
{
    if (m_bAssigning)
        return m_arrPairedMap[static_cast<size_t>(point.y) * static_cast<size_t>(m_pImage->GetColumns()) +
                              static_cast<size_t>(point.x)] != 0;
    return FindIdealOfPoint(point).x != SENTINEL_REAL;
}

CPoint CAssingPairs::FindNearestPoint(int x, int y, bool bPaired, const std::vector<CPoint>* pExcluded)
{
    if (!IsInside(x, y))
        return CPoint(SENTINEL, SENTINEL);
    if (!m_bAssigning)
        CollectMarkedPoints();
    CPoint best(SENTINEL, SENTINEL);
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const CPoint& point : m_arrMarked)
    {
        const long long dx = point.x - x;
        const long long dy = point.y - y;
        const long long distance = dx * dx + dy * dy;
        if (distance >= bestDistance)
            continue;
        if (!bPaired && IsPaired(point))
            continue;
        if (pExcluded && std::find(pExcluded->begin(), pExcluded->end(), point) != pExcluded->end())
            continue;
        best = point;
        bestDistance = distance;
    }
    return best;
}

void CAssingPairs::Step(int a, int b)
{
    const double s1 = m_iRowSign;
    const double s2 = m_iStepSign;
    CRealPoint& c = m_ptPrediction;
    const CPoint rounded(RoundToNearestInt(c.x), RoundToNearestInt(c.y));
    if (!IsInside(rounded.x, rounded.y) && b >= 1)
    {
        c = c + Scaled(m_ptStep, s2);
        return;
    }
    const CPoint found = FindNearestPoint(static_cast<int>(c.x), static_cast<int>(c.y), false);
    const bool bFound = IsInside(found.x, found.y);
    const CRealPoint m(found.x, found.y);
    const CRealPoint deviation = m - c;
    const CRealPoint corrected = m_ptStep + Scaled(deviation, s2);
    const double length = Length(m_ptStep);
    const double correctedLength = Length(corrected);
    // A step that would turn the walk away from the lattice keeps the last step vector.
    const bool bRejected = !bFound || correctedLength == 0.0 ||
                           (Length(deviation) > m_lfTolerance &&
                            (correctedLength > STEP_RATIO * length || correctedLength < length / STEP_RATIO ||
                             TurnDegrees(m_ptStep, corrected) > MAX_TURN_DEGREES));
    if (!bRejected)
        m_ptStep = corrected;
    const CPoint index(static_cast<int>(-s1 * a), static_cast<int>(-s2 * b));
    const CRealPoint ideal = m_ptO + Scaled(m_ptA - m_ptO, index.x) + Scaled(m_ptB - m_ptO, index.y);
    const CPoint idealPixel = Truncated(ideal);
    if (!bRejected && IsInside(idealPixel.x, idealPixel.y))
    {
        AddPair(found, ideal, index);
        c = m + Scaled(m_ptStep, s2);
    }
    else
        c = c + Scaled(m_ptStep, s2);
    if (b != 0)
        return;
    if (!bRejected)
    {
        m_ptRow = m_ptRow + Scaled(deviation, s1);
        m_ptRowStart = m + Scaled(m_ptRow, s1);
    }
    else
        m_ptRowStart = m_ptRowStart + Scaled(m_ptRow, s1);
}

void CAssingPairs::WalkRow(int a)
{
    if (!m_pImage)
        return;
    const int n2 =
        static_cast<int>(std::max(m_pImage->GetRows(), m_pImage->GetColumns()) / Length(m_ptO - m_ptB) + 1);
    m_ptStep = m_ptO - m_ptB;
    m_ptPrediction = m_ptRowStart - m_ptStep;
    m_iStepSign = -1;
    for (int b = 1; b < n2; ++b)
        Step(a, b);
    m_ptStep = m_ptO - m_ptB;
    m_ptPrediction = m_ptRowStart;
    m_iStepSign = 1;
    for (int b = 0; b < n2; ++b)
        Step(a, b);
}

void CAssingPairs::AssignPairs()
{
    if (!m_pImage || m_pImage->GetRows() < 1 || m_pImage->GetColumns() < 1)
        return;
    ClearPairs();
    const double lengthU = Length(m_ptO - m_ptA);
    const double lengthW = Length(m_ptO - m_ptB);
    if (!(lengthU >= 1.0) || !(lengthW >= 1.0))
    {
        LogMessage("[CAssingPairs::AssignPairs] The lattice vectors are shorter than a pixel: no pairs");
        return;
    }
    const int d = std::max(m_pImage->GetRows(), m_pImage->GetColumns());
    const int n1 = static_cast<int>(d / lengthU + 1);
    m_lfTolerance = 0.5 * lengthW;

    // The image does not change during the walk: its points are collected once.
    CollectMarkedPoints();
    m_arrPairedMap.assign(
        static_cast<size_t>(m_pImage->GetRows()) * static_cast<size_t>(m_pImage->GetColumns()), 0);
    m_bAssigning = true;
    m_ptRow = m_ptO - m_ptA;
    m_ptRowStart = m_ptO;
    m_iRowSign = 1;
    for (int a = 0; a < n1; ++a)
        WalkRow(a);
    m_ptRow = m_ptO - m_ptA;
    m_ptRowStart = m_ptO - m_ptRow;
    m_iRowSign = -1;
    for (int a = 1; a < n1; ++a)
        WalkRow(a);
    m_bAssigning = false;
    m_arrPairedMap.clear();
    FitPolynomials();
}

bool CAssingPairs::FitPolynomials()
{
    if (m_arrPairs.empty() || m_nCoefficients < 1)
        return false;
    int n = GetPairCount();
    if (n > MAX_FIT_PAIRS)
    {
        LogMessage("[CAssingPairs::FitPolynomials] %d pairs: the first %d are fitted", n, MAX_FIT_PAIRS);
        n = MAX_FIT_PAIRS;
    }
    std::vector<float> indexes(static_cast<size_t>(n));
    std::vector<float> coordinates[4];
    for (std::vector<float>& values : coordinates)
        values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const Pairs& pair = m_arrPairs[static_cast<size_t>(i)];
        indexes[static_cast<size_t>(i)] = static_cast<float>(i);
        coordinates[0][static_cast<size_t>(i)] = static_cast<float>(pair.ptMeasured.x);
        coordinates[1][static_cast<size_t>(i)] = static_cast<float>(pair.ptMeasured.y);
        coordinates[2][static_cast<size_t>(i)] = static_cast<float>(pair.ptIdeal.x);
        coordinates[3][static_cast<size_t>(i)] = static_cast<float>(pair.ptIdeal.y);
    }
    // Target and variable of each fit: ideal x of measured x, ideal y of measured y, and back.
    const int fits[4][2] = {{2, 0}, {3, 1}, {0, 2}, {1, 3}};
    std::vector<float> results[4];
    for (int k = 0; k < 4; ++k)
    {
        results[k].assign(static_cast<size_t>(m_nCoefficients), 0.0f);
        const std::vector<float>& variable = coordinates[fits[k][1]];
        if (FitBasisByType(indexes.data(), coordinates[fits[k][0]].data(), n, variable.data(),
                           variable.data(), n, m_nCoefficients, results[k].data(), 1) != 0)
        {
            LogMessage("[CAssingPairs::FitPolynomials] Fit %d of %d pairs failed", k, n);
            return false;
        }
    }
    for (int k = 0; k < 4; ++k)
        m_arrCoefficients[k] = results[k];
    if (CPiezoFile* pFile = GetPiezoFile(); pFile && m_nCoefficients == pFile->GetCoefficientCount())
        pFile->SetCoefficients(results[0].data(), results[1].data(), results[2].data(), results[3].data());
    return true;
}

void CAssingPairs::GetPair(int index, CPoint* pMeasured, CRealPoint* pIdeal, CPoint* pIndex) const
{
    if (index < 0 || index >= GetPairCount() || !pMeasured || !pIdeal)
        return;
    const Pairs& pair = m_arrPairs[static_cast<size_t>(index)];
    *pMeasured = pair.ptMeasured;
    *pIdeal = pair.ptIdeal;
    if (pIndex)
        *pIndex = pair.ptIndex;
}

void CAssingPairs::SetPairIdeal(int index, const CRealPoint* pIdeal)
{
    if (index >= 0 && index < GetPairCount() && pIdeal)
        m_arrPairs[static_cast<size_t>(index)].ptIdeal = *pIdeal;
}

void CAssingPairs::AddPair(const CPoint& measured, const CRealPoint& ideal, const CPoint& index)
{
    m_arrPairs.push_back(Pairs{measured, ideal, index});
    if (m_bAssigning && IsInside(measured.x, measured.y))
        m_arrPairedMap[static_cast<size_t>(measured.y) * static_cast<size_t>(m_pImage->GetColumns()) +
                       static_cast<size_t>(measured.x)] = 1;
}

void CAssingPairs::RemovePairOfPoint(const CPoint& measured)
{
    const auto it = std::find_if(m_arrPairs.begin(), m_arrPairs.end(),
                                 [&measured](const Pairs& pair) { return pair.ptMeasured == measured; });
    if (it != m_arrPairs.end())
        m_arrPairs.erase(it);
}

void CAssingPairs::ComputeFreeSites()
{
    for (int i = -SITE_RANGE; i < SITE_RANGE; ++i)
        for (int j = -SITE_RANGE; j < SITE_RANGE; ++j)
        {
            const CRealPoint site = m_ptO + Scaled(m_ptO - m_ptA, i) + Scaled(m_ptO - m_ptB, j);
            const CPoint pixel = Truncated(site);
            if (!IsInside(pixel.x, pixel.y))
                continue;
            const bool bUsed = std::any_of(m_arrPairs.begin(), m_arrPairs.end(),
                                           [&pixel](const Pairs& pair) {
                                               return pair.ptIdeal.x == pixel.x && pair.ptIdeal.y == pixel.y;
                                           });
            if (!bUsed)
                m_arrFreeSites.push_back(pixel);
        }
}

void CAssingPairs::GetFreeSite(int index, CPoint* pSite) const
{
    if (pSite && index >= 0 && index < GetFreeSiteCount())
        *pSite = m_arrFreeSites[static_cast<size_t>(index)];
}

CPoint CAssingPairs::FindNearestFreeSite(int x, int y) const
{
    if (!m_pImage || m_arrFreeSites.empty())
        return CPoint(SENTINEL, SENTINEL);
    const int limit = std::max(m_pImage->GetRows(), m_pImage->GetColumns());
    for (int d = 0; d < limit; ++d)
        for (int column = x - d; column <= x + d; ++column)
            for (int row = y - d; row <= y + d; ++row)
            {
                // Only the ring of distance d is new.
                if (std::max(std::abs(column - x), std::abs(row - y)) != d || !IsInside(column, row))
                    continue;
                const CPoint pixel(column, row);
                if (std::find(m_arrFreeSites.begin(), m_arrFreeSites.end(), pixel) != m_arrFreeSites.end())
                    return pixel;
            }
    return CPoint(SENTINEL, SENTINEL);
}

int CAssingPairs::FindSiteIndex(const CRealPoint& ideal, CPoint* pIndex) const
{
    for (int p = -SITE_RANGE; p < SITE_RANGE; ++p)
        for (int q = SITE_RANGE; q > -SITE_RANGE; --q)
        {
            const CRealPoint site = m_ptO + Scaled(m_ptA - m_ptO, p) + Scaled(m_ptB - m_ptO, q);
            if (site.x == ideal.x && site.y == ideal.y)
            {
                if (pIndex)
                    *pIndex = CPoint(p, q);
                return 0;
            }
        }
    return -1;
}
