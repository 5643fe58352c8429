#pragma once

#include "foundation/UnitTerms.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A physical quantity: a value together with the text of its unit ("nm", "mV/nm", "fN·m^(1/2)", or empty
// for a dimensionless value). Measures are plain values: each thread works on its own copies.
class CMeasure
{
public:
    CMeasure() = default;
    CMeasure(double lfValue, const CString& strUnit) : m_strUnit(strUnit), m_lfValue(lfValue) {}
    CMeasure(double lfValue, const char* pszUnit) : m_strUnit(pszUnit), m_lfValue(lfValue) {}
    CMeasure(const CMeasure& other) = default;
    CMeasure& operator=(const CMeasure& other) = default;
    virtual ~CMeasure() = default;

    void Set(double lfValue, const CString& strUnit);
    void SetUnit(const CString& strUnit) { m_strUnit = strUnit; }
    void SetUnit(const char* pszUnit) { m_strUnit = pszUnit; }
    void SetValue(double lfValue) { m_lfValue = lfValue; }

    // With bKeepEmpty false an empty unit reads "1", the form unit expressions are composed from.
    CString GetUnit(bool bKeepEmpty = true) const;
    // The value in the given unit; the stored value for an empty unit or one it cannot be converted to.
    double GetValue(const char* pszUnit) const;

    BOOL IsLength() const;
    CUnitTermArray ParseUnitTerms() const;
    // Merges terms of equal base into one; with bConvert, convertible terms are first converted into the
    // earlier one and the value rescaled ((mm)·(m) of 6 becomes mm² of 6000). Number factors are dropped.
    void SimplifyUnit(BOOL bConvert);
    // The same quantity with the SI prefix that gives the smallest value of at least 1 (lengths from 1 Å to
    // 10 Å in Å); units other than m, V, A, N, Hz, T and Ohm are left as they are.
    CMeasure GetNormalized() const;
    CString GetNormalizedUnit() const;

    // Equal when both normalise to the same unit text and exactly the same value.
    bool operator==(const CMeasure& other) const;
    bool operator!=(const CMeasure& other) const { return !(*this == other); }
    // False both ways when the units cannot be converted.
    bool operator>(const CMeasure& other) const;
    bool operator<(const CMeasure& other) const;

    // Arithmetic on the stored values; the unit stays.
    CMeasure operator-() const;
    CMeasure operator*(double lfFactor) const;
    CMeasure operator/(double lfDivisor) const;
    CMeasure Abs() const;
    // The right operand is converted into the left unit; when it cannot be, the values are added as they are
    // and the result is in "a.u.". The compound forms return a copy of the new left operand.
    CMeasure operator+(const CMeasure& other) const;
    CMeasure operator-(const CMeasure& other) const;
    CMeasure operator+=(const CMeasure& other);
    CMeasure operator-=(const CMeasure& other);
    // The unit is the product or quotient of both, simplified with conversion: 2 mm times 3 m is 6000 mm².
    CMeasure operator*(const CMeasure& other) const;
    CMeasure operator/(const CMeasure& other) const;

private:
    CMeasure NormalizedCopy() const;

    CString m_strUnit;
    double m_lfValue = 0.0;
};
