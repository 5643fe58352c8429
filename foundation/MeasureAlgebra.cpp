#include <new>

#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"

namespace
{
const char ARBITRARY_UNITS[] = "a.u.";
}

CMeasure CMeasure::operator-() const
{
    return CMeasure(-m_lfValue, m_strUnit);
}

CMeasure CMeasure::operator*(double lfFactor) const
{
    return CMeasure(m_lfValue * lfFactor, m_strUnit);
}

CMeasure CMeasure::operator/(double lfDivisor) const
{
    return CMeasure(m_lfValue / lfDivisor, m_strUnit);
}

CMeasure CMeasure::Abs() const
{
    return CMeasure(m_lfValue < 0.0 ? -m_lfValue : m_lfValue, m_strUnit);
}

CMeasure CMeasure::operator+(const CMeasure& other) const
{
    const double factor = ConvertUnitFactor(other.m_strUnit, m_strUnit);
    if (factor == -1.0)
        return CMeasure(other.m_lfValue + m_lfValue, ARBITRARY_UNITS);
    return CMeasure(other.m_lfValue * factor + m_lfValue, m_strUnit);
}

CMeasure CMeasure::operator-(const CMeasure& other) const
{
    return *this + other * -1.0;
}

CMeasure CMeasure::operator+=(const CMeasure& other)
{
    *this = *this + other;
    return *this;
}

CMeasure CMeasure::operator-=(const CMeasure& other)
{
    *this = *this - other;
    return *this;
}

CMeasure CMeasure::operator*(const CMeasure& other) const
{
    const double value = m_lfValue * other.m_lfValue;
    try
    {
        CMeasure product(value, m_strUnit.IsEmpty() ? other.GetUnit(false) : CString());
        if (!m_strUnit.IsEmpty())
            product.m_strUnit.Format("(%s)\xB7(%s)", m_strUnit.GetString(), other.GetUnit(false).GetString());
        product.SimplifyUnit(TRUE);
        return product;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMeasure::operator*] Out of memory multiplying \"%s\" by \"%s\"", m_strUnit.GetString(),
                   other.m_strUnit.GetString());
        return CMeasure(value, ARBITRARY_UNITS);
    }
}

CMeasure CMeasure::operator/(const CMeasure& other) const
{
    const double value = m_lfValue / other.m_lfValue;
    try
    {
        // A dimensionless dividend is written "1" as well: "()/(s)" would lose the division.
        CMeasure quotient(value, CString());
        quotient.m_strUnit.Format("(%s)/(%s)", GetUnit(false).GetString(), other.GetUnit(false).GetString());
        quotient.SimplifyUnit(TRUE);
        return quotient;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMeasure::operator/] Out of memory dividing \"%s\" by \"%s\"", m_strUnit.GetString(),
                   other.m_strUnit.GetString());
        return CMeasure(value, ARBITRARY_UNITS);
    }
}
