#include "foundation/Measure.h"

#include <cmath>
#include <new>
#include <utility>

#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"

namespace
{
const char ANGSTROM[] = "\xC5";
const char* const PREFIXED_BASES[] = {"m", "V", "A", "N", "Hz", "T", "Ohm"};

bool TakesPrefix(const CString& strBase)
{
    for (const char* base : PREFIXED_BASES)
        if (strBase == base)
            return true;
    return false;
}
} // namespace

void CMeasure::Set(double lfValue, const CString& strUnit)
{
    m_lfValue = lfValue;
    m_strUnit = strUnit;
}

CString CMeasure::GetUnit(bool bKeepEmpty) const
{
    if (!bKeepEmpty && m_strUnit.IsEmpty())
        return CString("1");
    return m_strUnit;
}

double CMeasure::GetValue(const char* pszUnit) const
{
    if (!pszUnit || *pszUnit == '\0')
        return m_lfValue;
    const double factor = ConvertUnitFactor(m_strUnit, pszUnit);
    return factor == -1.0 ? m_lfValue : m_lfValue * factor;
}

BOOL CMeasure::IsLength() const
{
    return IsLengthUnit(m_strUnit);
}

CUnitTermArray CMeasure::ParseUnitTerms() const
{
    return ::ParseUnitTerms(m_strUnit);
}

void CMeasure::SimplifyUnit(BOOL bConvert)
{
    try
    {
        CUnitTermArray terms = ParseUnitTerms();
        double value = m_lfValue;
        for (int i = 0; i < terms.GetSize(); ++i)
        {
            UnitTerm_t& term = terms[i];
            if (term.strBase.IsEmpty())
            {
                term.fExponent = 0.0f;
                continue;
            }
            for (int j = i + 1; j < terms.GetSize(); ++j)
            {
                UnitTerm_t& later = terms[j];
                if (bConvert)
                {
                    const double factor = SimpleUnitFactor(later.strBase, term.strBase);
                    if (factor != -1.0)
                    {
                        later.strBase = term.strBase;
                        value *= std::pow(factor, static_cast<double>(later.fExponent));
                    }
                }
                if (later.strBase == term.strBase)
                {
                    term.fExponent += later.fExponent;
                    later.fExponent = 0.0f;
                }
            }
        }
        CString unit = ComposeUnitString(terms);
        m_strUnit = std::move(unit);
        m_lfValue = value;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMeasure::SimplifyUnit] Out of memory simplifying \"%s\"", m_strUnit.GetString());
    }
}

CMeasure CMeasure::GetNormalized() const
{
    try
    {
        return NormalizedCopy();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMeasure::GetNormalized] Out of memory normalising \"%s\"", m_strUnit.GetString());
        return *this;
    }
}

CMeasure CMeasure::NormalizedCopy() const
{
    CMeasure simplified(*this);
    simplified.SimplifyUnit(TRUE);
    const double sign = simplified.m_lfValue < 0.0 ? -1.0 : 1.0;
    double value = std::fabs(simplified.m_lfValue);
    CUnitTermArray terms = simplified.ParseUnitTerms();
    if (terms.IsEmpty())
        return *this;
    UnitTerm_t& first = terms[0];
    const int power = RoundToNearestInt(first.fExponent);
    if (first.strBase == ANGSTROM)
    {
        first.strBase = "nm";
        value *= std::pow(0.1, power);
    }
    CString prefix;
    CString base = first.strBase;
    SplitUnitPrefix(first.strBase, prefix, base);
    if (!TakesPrefix(base))
        return *this;
    const double inBaseUnits = value * std::pow(GetPrefixFactor(prefix), power);

    CString bestPrefix = "p";
    double best = inBaseUnits / std::pow(1e-12, power);
    if (value != 0.0)
    {
        const UnitPrefix_t* table = GetUnitPrefixTable();
        for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
        {
            const double candidate = inBaseUnits / std::pow(table[i].lfFactor, power);
            if (candidate >= 1.0 && candidate < best)
            {
                best = candidate;
                bestPrefix = table[i].strText;
            }
        }
    }
    first.strBase = bestPrefix + base;
    if (first.strBase == "pm" && best > std::pow(100.0, power))
    {
        first.strBase = ANGSTROM;
        best *= std::pow(0.01, power);
    }
    return CMeasure(sign * best, ComposeUnitString(terms));
}

CString CMeasure::GetNormalizedUnit() const
{
    return GetNormalized().m_strUnit;
}

bool CMeasure::operator==(const CMeasure& other) const
{
    const CMeasure left = GetNormalized();
    const CMeasure right = other.GetNormalized();
    return left.m_strUnit == right.m_strUnit && left.m_lfValue == right.m_lfValue;
}

bool CMeasure::operator>(const CMeasure& other) const
{
    const double factor = ConvertUnitFactor(other.m_strUnit, m_strUnit);
    return factor != -1.0 && other.m_lfValue * factor < m_lfValue;
}

bool CMeasure::operator<(const CMeasure& other) const
{
    const double factor = ConvertUnitFactor(other.m_strUnit, m_strUnit);
    return factor != -1.0 && other.m_lfValue * factor > m_lfValue;
}
