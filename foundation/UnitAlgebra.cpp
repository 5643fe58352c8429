#include "foundation/UnitAlgebra.h"

#include <new>

#include "foundation/Logger.h"
#include "foundation/Measure.h"

namespace
{
CString SimplifiedUnit(const CString& strExpression)
{
    CMeasure measure(1.0, strExpression);
    measure.SimplifyUnit(FALSE);
    return measure.GetUnit();
}

// An empty operand reads "1", so that "()/(s)" does not lose its division.
CString Operand(const CString& strUnit)
{
    return strUnit.IsEmpty() ? CString("1") : strUnit;
}
} // namespace

CString MultiplyUnits(const CString& strA, const CString& strB, const CString& strC)
{
    if (strA.IsEmpty() && strB.IsEmpty())
        return strC;
    if (strA.IsEmpty() && strC.IsEmpty())
        return strB;
    if (strB.IsEmpty() && strC.IsEmpty())
        return strA;
    try
    {
        CString expression;
        expression.Format("(%s)\xB7(%s)", strA.GetString(), strB.GetString());
        if (!strC.IsEmpty())
            expression += "\xB7(" + strC + ")";
        return SimplifiedUnit(expression);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[MultiplyUnits] Out of memory");
        return CString();
    }
}

CString DivideUnits(const CString& strA, const CString& strB)
{
    try
    {
        CString expression;
        expression.Format("(%s)/(%s)", Operand(strA).GetString(), Operand(strB).GetString());
        return SimplifiedUnit(expression);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[DivideUnits] Out of memory");
        return CString();
    }
}

CString InvertUnit(const CString& strA)
{
    return DivideUnits(CString(), strA);
}

CString PowerUnit(const CString& strA, float fExponent)
{
    try
    {
        CString expression;
        expression.Format("(%s)^%f", strA.GetString(), static_cast<double>(fExponent));
        return SimplifiedUnit(expression);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[PowerUnit] Out of memory");
        return CString();
    }
}

CString GetUnitNumerator(const CString& strUnit)
{
    const int slash = strUnit.ReverseFind('/');
    if (slash < 0)
        return strUnit;
    CString numerator = strUnit.Left(slash);
    numerator.Remove('{');
    return numerator;
}
