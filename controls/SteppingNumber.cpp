#include "controls/SteppingNumber.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/Logger.h"
#include "foundation/Rounding.h"

void CSteppingNumber::SetValue(double lfValue)
{
    m_lfValue = lfValue;
    if (m_nMode != 2 || m_arrAllowed.empty())
        return;
    const int nCount = static_cast<int>(m_arrAllowed.size());
    // Two rounds at most: the second finds the entry the first snapped to.
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        const auto it = std::find(m_arrAllowed.begin(), m_arrAllowed.end(), m_lfValue);
        if (it != m_arrAllowed.end())
        {
            m_nCurrentIndex = static_cast<int>(it - m_arrAllowed.begin());
            return;
        }
        if (m_nSnapRule == 0)
            return;
        int nLower = 0;
        for (int i = 0; i < nCount; ++i)
            if (m_arrAllowed[static_cast<size_t>(i)] < m_lfValue)
                nLower = i;
        const int nUpper = std::min(nLower + 1, nCount - 1);
        const double lfLower = m_arrAllowed[static_cast<size_t>(nLower)];
        const double lfUpper = m_arrAllowed[static_cast<size_t>(nUpper)];
        switch (m_nSnapRule)
        {
        case 1:
            m_nCurrentIndex =
                std::fabs(lfUpper - m_lfValue) <= std::fabs(lfLower - m_lfValue) ? nUpper : nLower;
            break;
        case 2:
            m_nCurrentIndex = nLower;
            break;
        case 3:
            m_nCurrentIndex = nUpper;
            break;
        default:
            break;
        }
        m_nCurrentIndex = std::clamp(m_nCurrentIndex, 0, nCount - 1);
        m_lfValue = m_arrAllowed[static_cast<size_t>(m_nCurrentIndex)];
    }
}

void CSteppingNumber::SetMode(int nMode, double lfStep)
{
    m_nMode = nMode;
    m_lfStep = lfStep;
}

int CSteppingNumber::SetAllowedValues(const double* pValues, int nCount, int nDecimals)
{
    if (!pValues || nCount <= 0)
        return -1;
    try
    {
        std::vector<double> arrValues(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            arrValues[static_cast<size_t>(i)] = RoundToDecimals(pValues[i], nDecimals);
        m_arrAllowed.swap(arrValues);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CSteppingNumber::SetAllowedValues] Out of memory for %d values", nCount);
        return -1;
    }
    m_nMode = 2;
    m_nCurrentIndex = 0;
    return 0;
}

double CSteppingNumber::GetNearestAllowedValue(double x) const
{
    if (m_nMode != 2 || m_arrAllowed.empty())
        return 0.0;
    double lfNearest = m_arrAllowed.front();
    for (const double lfEntry : m_arrAllowed)
        if (std::fabs(lfEntry - x) < std::fabs(lfNearest - x))
            lfNearest = lfEntry;
    return lfNearest;
}

double CSteppingNumber::GetAllowedValue(int i) const
{
    if (m_nMode != 2 || i < 0 || i >= static_cast<int>(m_arrAllowed.size()))
        return 0.0;
    return m_arrAllowed[static_cast<size_t>(i)];
}

double CSteppingNumber::GetNext(bool bUp) const
{
    switch (m_nMode)
    {
    case 0:
        return bUp ? m_lfValue + m_lfStep : m_lfValue - m_lfStep;
    case 1:
    {
        const bool bGrow = m_lfValue >= 0 ? bUp : !bUp;
        return bGrow ? m_lfValue * (1.0 + m_lfStep) : m_lfValue / (1.0 + m_lfStep);
    }
    case 2:
    {
        if (m_arrAllowed.empty())
            return 0.0;
        const int nIndex =
            std::clamp(m_nCurrentIndex + (bUp ? 1 : -1), 0, static_cast<int>(m_arrAllowed.size()) - 1);
        return m_arrAllowed[static_cast<size_t>(nIndex)];
    }
    default:
        return 0.0;
    }
}
