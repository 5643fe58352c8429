#include "foundation/Units.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Rounding.h"
#include "platform/win/CriticalSection.h"

namespace
{
struct PrefixRow_t
{
    const char* pszText;
    double lfFactor;
};

// "K" stands before "k", so normalisation writes kilo as "K".
constexpr PrefixRow_t SI_PREFIXES[UNIT_PREFIX_COUNT] = {
    {"p", 1e-12}, {"n", 1e-9}, {"\xB5", 1e-6}, {"m", 1e-3}, {"", 1.0},
    {"K", 1e3},   {"M", 1e6},  {"G", 1e9},     {"k", 1e3},
};

constexpr double ANGSTROM_IN_METRES = 1e-10;
const char ANGSTROM[] = "\xC5";

struct UnitPairFactor_t
{
    const char* pszFrom;
    const char* pszTo;
    double lfFactor;
};

// The angle factors are the single-precision values of 180/pi and pi/180.
constexpr UnitPairFactor_t TIME_AND_ANGLE_FACTORS[] = {
    {"h", "min", 60.0},
    {"h", "s", 3600.0},
    {"h", "ms", 3600000.0},
    {"min", "h", 0.016666666666666666},
    {"min", "s", 60.0},
    {"min", "ms", 60000.0},
    {"s", "h", 0.0002777777777777778},
    {"s", "min", 0.016666666666666666},
    {"s", "ms", 1000.0},
    {"ms", "h", 2.7777777777777776e-07},
    {"ms", "min", 1.6666666666666667e-05},
    {"ms", "s", 0.001},
    {"Rad", "Deg", 57.2957763671875},
    {"Deg", "Rad", 0.01745329238474369},
};

// Factors through the board's volts per DAC unit g: scale / g, or g * scale.
struct DACFactor_t
{
    const char* pszFrom;
    const char* pszTo;
    double lfScale;
    bool bDivideByVolts;
};

constexpr DACFactor_t DAC_FACTORS[] = {
    {"V", "DAC", 1.0, true},
    {"mV", "DAC", 0.001, true},
    {"DAC", "V", 1.0, false},
    {"DAC", "mV", 1000.0, false},
};

const char* const KNOWN_UNITS[] = {
    "pm",
    "\xC5",
    "\xC5\xB2",
    "\xC5\xB3",
    "nm",
    "nm\xB2",
    "nm\xB3",
    "\xB5m",
    "\xB5m\xB2",
    "\xB5m\xB3",
    "mm",
    "m",
    "V",
    "mV",
    "A",
    "mA",
    "\xB5"
    "A",
    "nA",
    "pA",
    "nN",
    "\xB5N",
    "mN",
    "N",
    "KN",
    "Ohm",
    "KOhm",
    "MOhm",
    "GOhm",
    "s",
    "ms",
    "mV/nm",
    "\xB5m/s",
    "V/\xC5",
    "V/nm",
    "V/Hz",
    "eV/cycle",
    "eV",
    "fN\xB7m^(1/2)",
    "mA/V",
    "\xB5"
    "A/V",
    "nA/V",
    "pA/V",
    "\xB5m/V",
    "nm/V",
    "\xC5/V",
    "N/m",
    "nN/nm",
    "mV/nA",
    "V/A",
    "V/nA",
    "Number of events",
    "Hz",
    "KHz",
    "MHz",
    "Hz/V",
    "KHz/V",
    "MHz/V",
    "Deg",
    "Rad",
    "N/s",
    "KN/s",
    "mT",
    "T",
    "DAC",
    "a.u.",
    "%",
};

// Filled on first use, so that conversions work before the start-up initialisation too.
struct PrefixTable_t
{
    PrefixTable_t()
    {
        for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
            rows[i] = UnitPrefix_t{SI_PREFIXES[i].pszText, SI_PREFIXES[i].lfFactor};
    }
    UnitPrefix_t rows[UNIT_PREFIX_COUNT];
};

UnitPrefix_t* PrefixTable()
{
    static PrefixTable_t table;
    return table.rows;
}

std::string_view KeyView(const CString& key)
{
    return key.StdString();
}

std::string_view KeyView(std::string_view key)
{
    return key;
}

// Lets the cache be searched with a key built on the stack, without making a CString of it.
struct UnitKeyHash
{
    using is_transparent = void;
    template <class Key> std::size_t operator()(const Key& key) const noexcept
    {
        return std::hash<std::string_view>()(KeyView(key));
    }
};

struct UnitKeyEqual
{
    using is_transparent = void;
    template <class Left, class Right> bool operator()(const Left& left, const Right& right) const noexcept
    {
        return KeyView(left) == KeyView(right);
    }
};

struct UnitFactorCache_t
{
    UnitFactorCache_t() { InitializeCriticalSection(&lock); }
    ~UnitFactorCache_t() { DeleteCriticalSection(&lock); }
    UnitFactorCache_t(const UnitFactorCache_t&) = delete;
    UnitFactorCache_t& operator=(const UnitFactorCache_t&) = delete;

    CRITICAL_SECTION lock;
    std::unordered_map<CString, double, UnitKeyHash, UnitKeyEqual> factors;
};

UnitFactorCache_t& FactorCache()
{
    static UnitFactorCache_t cache;
    return cache;
}

class CCacheLock
{
public:
    explicit CCacheLock(UnitFactorCache_t& cache) : m_cache(cache) { EnterCriticalSection(&m_cache.lock); }
    ~CCacheLock() { LeaveCriticalSection(&m_cache.lock); }
    CCacheLock(const CCacheLock&) = delete;
    CCacheLock& operator=(const CCacheLock&) = delete;

private:
    UnitFactorCache_t& m_cache;
};

BOOL LookupFactor(std::string_view key, double& lfFactor)
{
    UnitFactorCache_t& cache = FactorCache();
    CCacheLock lock(cache);
    const auto found = cache.factors.find(key);
    if (found == cache.factors.end())
        return FALSE;
    lfFactor = found->second;
    return TRUE;
}

// Throws std::bad_alloc when the entry cannot be made.
void StoreFactor(std::string_view key, double lfFactor)
{
    UnitFactorCache_t& cache = FactorCache();
    CCacheLock lock(cache);
    cache.factors.insert_or_assign(CString(key), lfFactor);
}

// The cache key "from&to", built on the stack for the usual short unit texts.
class CUnitPairKey
{
public:
    CUnitPairKey(const char* pszFrom, const char* pszTo)
    {
        const std::size_t fromLength = std::strlen(pszFrom);
        const std::size_t toLength = std::strlen(pszTo);
        const std::size_t length = fromLength + 1 + toLength;
        char* text = m_szShort;
        if (length > sizeof m_szShort)
            text = m_strLong.GetBufferSetLength(static_cast<int>(length));
        std::memcpy(text, pszFrom, fromLength);
        text[fromLength] = '&';
        std::memcpy(text + fromLength + 1, pszTo, toLength);
        m_view = std::string_view(text, length);
    }
    CUnitPairKey(const CUnitPairKey&) = delete;
    CUnitPairKey& operator=(const CUnitPairKey&) = delete;

    std::string_view View() const { return m_view; }

private:
    char m_szShort[96];
    CString m_strLong;
    std::string_view m_view;
};

double TableFactor(const CString& strFrom, const CString& strTo)
{
    for (const DACFactor_t& row : DAC_FACTORS)
        if (strFrom == row.pszFrom && strTo == row.pszTo)
        {
            const double g = GetDspVoltsPerDACUnit();
            if (g <= 0.0)
                return -1.0;
            return row.bDivideByVolts ? row.lfScale / g : g * row.lfScale;
        }
    for (const UnitPairFactor_t& row : TIME_AND_ANGLE_FACTORS)
        if (strFrom == row.pszFrom && strTo == row.pszTo)
            return row.lfFactor;
    return -1.0;
}

double LengthFactor(const CString& strPrefix, const CString& strBase)
{
    return strBase == ANGSTROM ? ANGSTROM_IN_METRES : GetPrefixFactor(strPrefix);
}

bool IsMetreOrAngstrom(const CString& strBase)
{
    return strBase == "m" || strBase == ANGSTROM;
}

CString BaseOf(const CString& strUnit)
{
    CString prefix;
    CString base = strUnit;
    SplitUnitPrefix(strUnit, prefix, base);
    return base;
}

double ComputeUnitFactor(const char* pszFrom, const char* pszTo)
{
    CMeasure from(1.0, pszFrom);
    CMeasure to(1.0, pszTo);
    from.SimplifyUnit(TRUE);
    to.SimplifyUnit(TRUE);
    double factor = from.GetValue("") / to.GetValue("");
    const CUnitTermArray fromTerms = from.ParseUnitTerms();
    const CUnitTermArray toTerms = to.ParseUnitTerms();
    if (fromTerms.GetSize() != toTerms.GetSize())
        return -1.0;
    CArray<BOOL> used;
    used.SetSize(toTerms.GetSize());
    for (const UnitTerm_t& term : fromTerms)
    {
        bool matched = false;
        for (int j = 0; j < toTerms.GetSize() && !matched; ++j)
        {
            if (used[j])
                continue;
            const double termFactor = PowerUnitFactor(term, toTerms[j]);
            if (termFactor != -1.0)
            {
                factor *= termFactor;
                used[j] = TRUE;
                matched = true;
            }
        }
        if (!matched)
            return -1.0;
    }
    return factor;
}
} // namespace

void InitUnitPrefixTable()
{
    for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
        SetUnitPrefix(i, SI_PREFIXES[i].pszText, SI_PREFIXES[i].lfFactor);
}

void SetUnitPrefix(int index, const char* pszText, double lfFactor)
{
    if (index < 0 || index >= UNIT_PREFIX_COUNT)
        return;
    PrefixTable()[index] = UnitPrefix_t{pszText, lfFactor};
}

const UnitPrefix_t* GetUnitPrefixTable()
{
    return PrefixTable();
}

double GetPrefixFactor(const char* pszPrefix)
{
    const char* prefix = pszPrefix ? pszPrefix : "";
    const UnitPrefix_t* table = PrefixTable();
    for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
        if (table[i].strText == prefix)
            return table[i].lfFactor;
    return -1.0;
}

void SplitUnitPrefix(const CString& strUnit, CString& strPrefix, CString& strBase)
{
    const UnitPrefix_t* table = PrefixTable();
    for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
    {
        const CString& text = table[i].strText;
        if (text.IsEmpty() || text.GetLength() >= strUnit.GetLength())
            continue;
        if (std::strncmp(strUnit, text, static_cast<std::size_t>(text.GetLength())) == 0)
        {
            strPrefix = text;
            strBase = strUnit.Mid(text.GetLength());
            return;
        }
    }
}

BOOL IsLengthUnit(const CString& strUnit)
{
    return IsMetreOrAngstrom(BaseOf(strUnit));
}

BOOL IsForceUnit(const CString& strUnit)
{
    return BaseOf(strUnit) == "N";
}

BOOL IsCurrentUnit(const CString& strUnit)
{
    return BaseOf(strUnit) == "A";
}

double SimpleUnitFactor(const CString& strFrom, const CString& strTo)
{
    CString fromPrefix;
    CString fromBase = strFrom;
    SplitUnitPrefix(strFrom, fromPrefix, fromBase);
    CString toPrefix;
    CString toBase = strTo;
    SplitUnitPrefix(strTo, toPrefix, toBase);
    if (fromBase == toBase)
        return GetPrefixFactor(fromPrefix) / GetPrefixFactor(toPrefix);
    if (IsMetreOrAngstrom(fromBase) && IsMetreOrAngstrom(toBase))
        return LengthFactor(fromPrefix, fromBase) / LengthFactor(toPrefix, toBase);
    return TableFactor(strFrom, strTo);
}

double PowerUnitFactor(const UnitTerm_t& from, const UnitTerm_t& to)
{
    const int power = RoundToNearestInt(from.fExponent);
    if (power != RoundToNearestInt(to.fExponent))
        return -1.0;
    const double factor = SimpleUnitFactor(from.strBase, to.strBase);
    return factor == -1.0 ? -1.0 : std::pow(factor, power);
}

double ConvertUnitFactor(const char* pszFrom, const char* pszTo)
{
    const char* from = pszFrom ? pszFrom : "";
    const char* to = pszTo ? pszTo : "";
    if (std::strcmp(from, to) == 0)
        return 1.0;
    try
    {
        const CUnitPairKey key(from, to);
        // DAC units convert only while a board is open: without one, such a pair bypasses the cache so
        // that its -1 does not outlast the board's absence (every board has the same volts per unit).
        const bool useCache = GetDsp() != nullptr || key.View().find("DAC") == std::string_view::npos;
        double factor = -1.0;
        if (useCache && LookupFactor(key.View(), factor))
            return factor;
        factor = ComputeUnitFactor(from, to);
        if (useCache)
            StoreFactor(key.View(), factor);
        return factor;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ConvertUnitFactor] Out of memory converting \"%s\" to \"%s\"", from, to);
        return -1.0;
    }
}

double ConvertUnitFactorOrOne(const CString& strFrom, const char* pszTo)
{
    const double lfFactor = ConvertUnitFactor(strFrom.GetString(), pszTo);
    return lfFactor == -1.0 ? 1.0 : lfFactor;
}

CStringsArray* GetKnownUnits()
{
    try
    {
        auto pUnits = std::make_unique<CStringsArray>();
        for (const char* unit : KNOWN_UNITS)
            pUnits->Add(CString(unit));
        return pUnits.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[GetKnownUnits] Out of memory");
        return nullptr;
    }
}

void InitUnitFactorCache()
{
    // Room for the pairs a session usually converts, so that the first ones do not rehash.
    constexpr std::size_t USUAL_PAIR_COUNT = 89;
    UnitFactorCache_t& cache = FactorCache();
    CCacheLock lock(cache);
    try
    {
        cache.factors.reserve(USUAL_PAIR_COUNT);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[InitUnitFactorCache] Out of memory");
    }
}

BOOL LookupUnitFactorCache(const char* pszKey, double& lfFactor)
{
    return LookupFactor(pszKey ? pszKey : "", lfFactor);
}

void StoreUnitFactorCache(const char* pszKey, double lfFactor)
{
    try
    {
        StoreFactor(pszKey ? pszKey : "", lfFactor);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[StoreUnitFactorCache] Out of memory");
    }
}
