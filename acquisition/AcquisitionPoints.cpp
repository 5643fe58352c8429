#include "acquisition/AcquisitionPoints.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "acquisition/AcquisitionPointsSettings.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr const char* GENERAL_SECTION = "General";
constexpr const char* COUNT_KEY = "Number of points";
constexpr const char* POSITION_KEY = "Position";
constexpr double REGULAR_TOLERANCE = 0.1;

std::atomic<CAcquisitionPoints*> s_pMainChannelViewerPoints{nullptr};

CString PointSection(int i)
{
    CString strSection;
    strSection.Format("Point %d", i);
    return strSection;
}

bool IsRegularStep(double lfFirst, double lfSecond, double lfValue, int i)
{
    const double lfDistance = std::fabs(lfValue - lfFirst);
    return std::fabs(lfDistance - i * std::fabs(lfSecond - lfFirst)) <= REGULAR_TOLERANCE * lfDistance;
}
} // namespace

CAcquisitionPoints::CAcquisitionPoints() : m_pSettings(std::make_unique<CAcquisitionPointsSettings>()) {}

CAcquisitionPoints::~CAcquisitionPoints() = default;

CRealPoint CAcquisitionPoints::GetPoint(int i) const
{
    return i >= 0 && i < GetNumberOfPoints() ? m_arrPoints[static_cast<size_t>(i)] : CRealPoint(0.0, 0.0);
}

void CAcquisitionPoints::GetPoints(std::vector<CRealPoint>& arrPoints) const
{
    if (!m_arrPoints.empty())
        arrPoints = m_arrPoints;
}

bool CAcquisitionPoints::AddPoint(const CRealPoint& point)
{
    if (GetNumberOfPoints() >= ACQUISITION_POINTS_MAX)
        return false;
    m_arrPoints.push_back(point);
    return true;
}

bool CAcquisitionPoints::AddLine(double x0, double y0, double x1, double y1, int iCount)
{
    if (iCount < 1)
        return true;
    if (iCount == 1)
        return AddPoint(CRealPoint(x0, y0));
    const double lfStepX = (x1 - x0) / (iCount - 1);
    const double lfStepY = (y1 - y0) / (iCount - 1);
    for (int i = 0; i < iCount; i++)
        if (!AddPoint(CRealPoint(x0 + lfStepX * i, y0 + lfStepY * i)))
            return false;
    return true;
}

bool CAcquisitionPoints::AddGrid(int iCount, double x0, double y0, double lfStep)
{
    if (iCount > ACQUISITION_GRID_MAX_SIDE)
    {
        LogMessage("[CAcquisitionPoints::AddGrid] A grid of more than 1000 x 1000 points is refused");
        return false;
    }
    for (int i = 0; i < iCount; i++)
        for (int j = 0; j < iCount; j++)
        {
            const int iColumn = i % 2 == 0 ? j : iCount - 1 - j;
            m_arrPoints.emplace_back(x0 + lfStep * iColumn, y0 - lfStep * i);
        }
    return true;
}

void CAcquisitionPoints::RemoveOutside(double lfSize)
{
    const double lfHalf = lfSize / 2.0;
    std::erase_if(
        m_arrPoints, [lfHalf](const CRealPoint& point)
        { return !(point.x >= -lfHalf && point.x <= lfHalf && point.y >= -lfHalf && point.y <= lfHalf); });
}

bool CAcquisitionPoints::IsRegularLine() const
{
    if (GetNumberOfPoints() < 3)
        return true;
    const CRealPoint& first = m_arrPoints[0];
    const CRealPoint& second = m_arrPoints[1];
    for (int i = 2; i < GetNumberOfPoints(); i++)
    {
        const CRealPoint& point = m_arrPoints[static_cast<size_t>(i)];
        if (!IsRegularStep(first.x, second.x, point.x, i) || !IsRegularStep(first.y, second.y, point.y, i))
            return false;
    }
    return true;
}

void CAcquisitionPoints::Save(CParametersFile& file) const
{
    file.SetInt(GENERAL_SECTION, COUNT_KEY, GetNumberOfPoints());
    for (int i = 0; i < GetNumberOfPoints(); i++)
        file.SetRealPoint(PointSection(i), POSITION_KEY, m_arrPoints[static_cast<size_t>(i)].x,
                          m_arrPoints[static_cast<size_t>(i)].y);
}

void CAcquisitionPoints::Load(CParametersFile& file, double lfSize)
{
    RemoveAll();
    const double lfCount =
        file.HasKey(GENERAL_SECTION, COUNT_KEY) ? file.GetNumber(GENERAL_SECTION, COUNT_KEY) : 0.0;
    const int iCount = std::isfinite(lfCount) ? static_cast<int>(std::clamp(lfCount, 0.0, 1.0e9)) : 0;
    for (int i = 0; i < iCount; i++)
    {
        const CString strSection = PointSection(i);
        if (!file.HasKey(strSection, POSITION_KEY) || !AddPoint(file.GetRealPoint(strSection, POSITION_KEY)))
            break;
    }
    RemoveOutside(lfSize);
}

CAcquisitionPoints* GetMainChannelViewerAcquisitionPoints()
{
    return s_pMainChannelViewerPoints.load(std::memory_order_acquire);
}

void SetMainChannelViewerAcquisitionPoints(CAcquisitionPoints* pPoints)
{
    s_pMainChannelViewerPoints.store(pPoints, std::memory_order_release);
}
