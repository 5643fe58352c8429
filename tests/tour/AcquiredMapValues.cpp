#include "tour/AcquiredMapValues.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "data/ImageSpectroscopyImagingAcquired.h"

CAcquiredMapValues::CAcquiredMapValues(const CImageSpectroscopyImagingAcquired& acquired)
    : m_strType(acquired.GetSpectroscopyType()), m_iRows(acquired.GetNumberOfRows()),
      m_iColumns(acquired.GetNumberOfColumns()), m_iPoints(acquired.GetNumberOfPointsPerRamp())
{
    for (int k = 0; k < m_iPoints; ++k)
        for (int r = 0; r < m_iRows; ++r)
            for (int c = 0; c < m_iColumns; ++c)
                m_arrValues.push_back(acquired.GetRawValue(c, r, k, true));
}

int CAcquiredMapValues::CountFilled(const CImageSpectroscopyImagingAcquired& acquired)
{
    int n = 0;
    for (int k = 0; k < acquired.GetNumberOfPointsPerRamp(); ++k)
        for (int r = 0; r < acquired.GetNumberOfRows(); ++r)
            for (int c = 0; c < acquired.GetNumberOfColumns(); ++c)
                n += acquired.GetRawValue(c, r, k, true) != 0;
    return n;
}

std::function<bool()> CAcquiredMapValues::StandsStill(const CImageSpectroscopyImagingAcquired& acquired)
{
    constexpr auto STILL_FOR = std::chrono::milliseconds(500);
    auto pLast = std::make_shared<CAcquiredMapValues>(acquired);
    auto since = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    return [&acquired, pLast, since, STILL_FOR]
    {
        CAcquiredMapValues now(acquired);
        if (!(now == *pLast))
        {
            *pLast = std::move(now);
            *since = std::chrono::steady_clock::now();
            return false;
        }
        return std::chrono::steady_clock::now() - *since >= STILL_FOR;
    };
}

bool CAcquiredMapValues::operator==(const CAcquiredMapValues& other) const
{
    return m_strType == other.m_strType && m_iRows == other.m_iRows && m_iColumns == other.m_iColumns &&
           m_iPoints == other.m_iPoints && m_arrValues == other.m_arrValues;
}

std::string CAcquiredMapValues::ForwardMapIn(const std::vector<std::string>& arrNames)
{
    for (const std::string& strName : arrNames)
        if (strName.find(".ff.") != std::string::npos && strName.ends_with(".gsi"))
            return strName;
    return {};
}

::testing::AssertionResult CAcquiredMapValues::MatchReopened(const CImageSpectroscopyImaging& reopened) const
{
    if (reopened.GetSpectroscopyType() != m_strType || reopened.GetNumberOfRows() != m_iRows ||
        reopened.GetNumberOfColumns() != m_iColumns || reopened.GetNumberOfPointsPerRamp() != m_iPoints)
        return ::testing::AssertionFailure()
               << "acquired " << m_strType.GetString() << " of " << m_iRows << " x " << m_iColumns << " x "
               << m_iPoints << ", opened " << reopened.GetSpectroscopyType().GetString() << " of "
               << reopened.GetNumberOfRows() << " x " << reopened.GetNumberOfColumns() << " x "
               << reopened.GetNumberOfPointsPerRamp();
    const double lfFactor =
        reopened.GetInputConversionFactor(0).GetValue("") * reopened.GetADCToVConversionFactor();
    const double lfOffset = reopened.GetInputConversionOffset(0).GetValue("");
    if (!std::isfinite(lfFactor) || lfFactor == 0.0 || !std::isfinite(lfOffset))
        return ::testing::AssertionFailure()
               << "the opened map converts counts by " << lfFactor << " + " << lfOffset;
    int iDiffering = 0;
    std::string strFirst;
    auto held = m_arrValues.begin();
    for (int k = 0; k < m_iPoints; ++k)
        for (int r = 0; r < m_iRows; ++r)
            for (int c = 0; c < m_iColumns; ++c, ++held)
            {
                const double lfExpected = *held * lfFactor + lfOffset;
                const double lfRead = reopened.GetDataValue(m_iColumns - 1 - c, m_iRows - 1 - r, k, true);
                if (std::abs(lfRead - lfExpected) > 1e-9 * std::max(1.0, std::abs(lfExpected)) &&
                    iDiffering++ == 0)
                    strFirst = "point " + std::to_string(k) + ", row " + std::to_string(r) + ", column " +
                               std::to_string(c) + ": acquired " + std::to_string(lfExpected) + ", opened " +
                               std::to_string(lfRead);
            }
    if (iDiffering > 0)
        return ::testing::AssertionFailure() << iDiffering << " values differ, the first at " << strFirst;
    return ::testing::AssertionSuccess();
}
