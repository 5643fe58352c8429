#pragma once

#include "foundation/StringsArray.h"
#include "foundation/UnitTerms.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// One row of the SI-prefix table.
struct UnitPrefix_t
{
    CString strText;
    double lfFactor = 1.0;
};

inline constexpr int UNIT_PREFIX_COUNT = 9;

// The table holds p, n, µ, m, (none), K, M, G, k from its first use on; this writes those rows again.
// The rows are read without a lock: write them only at start-up, before other threads convert.
void InitUnitPrefixTable();
// Replaces one row of the table (start-up only); an index outside the table is ignored.
void SetUnitPrefix(int index, const char* pszText, double lfFactor);
// The UNIT_PREFIX_COUNT rows, in the order of every prefix search.
const UnitPrefix_t* GetUnitPrefixTable();
// Factor of the first row whose text is exactly the prefix (1 for the empty text), -1 when none is.
double GetPrefixFactor(const char* pszPrefix);
// Splits off the first prefix that is strictly shorter than the unit and begins it; without one, prefix and
// base are left as the caller set them. A unit that is only a prefix letter ("m") is never split.
void SplitUnitPrefix(const CString& strUnit, CString& strPrefix, CString& strBase);

BOOL IsLengthUnit(const CString& strUnit);
BOOL IsForceUnit(const CString& strUnit);
BOOL IsCurrentUnit(const CString& strUnit);

// Factor between two single units (no operators), or -1.
double SimpleUnitFactor(const CString& strFrom, const CString& strTo);
// Factor between two terms of equal integer exponent, or -1.
double PowerUnitFactor(const UnitTerm_t& from, const UnitTerm_t& to);
// The factor that takes a value in the first unit to the second, or -1 when they cannot be converted.
// Any thread may convert; factors are cached per ordered pair of unit texts.
double ConvertUnitFactor(const char* pszFrom, const char* pszTo);
// The same factor, or 1 when the units cannot be converted: values are then taken as they stand.
double ConvertUnitFactorOrOne(const CString& strFrom, const char* pszTo);

// A new array of the unit texts offered in unit choosers; the caller deletes it. Null when out of memory.
CStringsArray* GetKnownUnits();

// Sizes the conversion cache; the cache also works when this was never called.
void InitUnitFactorCache();
// The cached factor of a key "from&to"; FALSE when the pair was not converted yet.
BOOL LookupUnitFactorCache(const char* pszKey, double& lfFactor);
void StoreUnitFactorCache(const char* pszKey, double lfFactor);
