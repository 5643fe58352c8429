#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// One factor of a parsed unit: a base unit text (empty for a pure number) raised to an exponent.
struct UnitTerm_t
{
    CString strBase;
    float fExponent = 1.0f;
};

// A parsed unit: its terms in the order they were written.
using CUnitTermArray = CArray<UnitTerm_t>;

// Reads a unit expression ("m²·s^-1", "mV/(nm·s)", "{1/s}", "sqrt(Hz)") into its terms. Malformed texts
// never fail: they give whatever terms the rules produce, an empty text gives no terms.
CUnitTermArray ParseUnitTerms(const CString& strUnit);
// Writes terms back as a unit text: numerator terms joined by "·", and a denominator as "{num/den}".
CString ComposeUnitString(const CUnitTermArray& terms);
// Pops the top operator of the parse and applies it to the operand stack; an operator without enough
// operands is dropped.
void ApplyUnitOperator(CStringArray& operators, CArray<CUnitTermArray>& operands);
