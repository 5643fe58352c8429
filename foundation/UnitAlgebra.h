#pragma once

#include "platform/win/String.h"

// Units of results computed without a value (spectra, derivatives, recalibrated axes). Terms of equal base
// merge, nothing is converted and number factors vanish: "nm" times "nm" is nm², "V" over "nm" {V/nm}.

// The unit of a product of two or three factors; strC may be empty.
CString MultiplyUnits(const CString& strA, const CString& strB, const CString& strC = CString());
CString DivideUnits(const CString& strA, const CString& strB);
CString InvertUnit(const CString& strA);
// Exponents are written rounded to the nearest integer: a power of 0.5 leaves the unit as it is.
CString PowerUnit(const CString& strA, float fExponent);
// The part before the last "/" without "{": "µm" of "µm/s", "nm" of "{nm/V}"; a unit without "/" whole.
CString GetUnitNumerator(const CString& strUnit);
