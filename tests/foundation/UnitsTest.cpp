#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "dsp/DummyDsp.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"
#include "platform/win/Threads.h"

namespace
{
constexpr DWORD THREAD_BOUND_MS = 30000;

// Installs a board object for the lifetime of the scope, as the acquisition frame does while it is open.
class CBoardScope
{
public:
    CBoardScope() { SetDsp(&m_board); }
    ~CBoardScope() { SetDsp(nullptr); }
    CBoardScope(const CBoardScope&) = delete;
    CBoardScope& operator=(const CBoardScope&) = delete;

    double VoltsPerUnit() const { return m_board.GetVoltsPerDACUnit(); }

private:
    CDummyDsp m_board;
};

void ExpectFactor(const char* from, const char* to, double expected)
{
    const double factor = ConvertUnitFactor(from, to);
    if (expected == -1.0)
        EXPECT_EQ(factor, -1.0) << from << " -> " << to;
    else
        EXPECT_DOUBLE_EQ(factor, expected) << from << " -> " << to;
}
} // namespace

TEST(UnitsTest, PrefixTableRowsAndOrder)
{
    InitUnitPrefixTable();
    const char* texts[UNIT_PREFIX_COUNT] = {"p", "n", "\xB5", "m", "", "K", "M", "G", "k"};
    const double factors[UNIT_PREFIX_COUNT] = {1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e3};
    const UnitPrefix_t* table = GetUnitPrefixTable();
    for (int i = 0; i < UNIT_PREFIX_COUNT; ++i)
    {
        EXPECT_EQ(table[i].strText, CString(texts[i])) << i;
        EXPECT_EQ(table[i].lfFactor, factors[i]) << i;
    }
    EXPECT_EQ(GetPrefixFactor(""), 1.0);
    EXPECT_EQ(GetPrefixFactor("\xB5"), 1e-6);
    EXPECT_EQ(GetPrefixFactor("k"), 1e3);
    EXPECT_EQ(GetPrefixFactor("x"), -1.0);
    EXPECT_EQ(GetPrefixFactor("mm"), -1.0);
}

TEST(UnitsTest, SplitUnitPrefix)
{
    const struct
    {
        const char* unit;
        const char* prefix;
        const char* base;
    } cases[] = {
        {"m", "", "m"},         {"mm", "m", "m"}, {"min", "m", "in"},   {"ms", "m", "s"},
        {"\xB5m", "\xB5", "m"}, {"G", "", "G"},   {"KHz", "K", "Hz"},   {"kHz", "k", "Hz"},
        {"\xC5", "", "\xC5"},   {"", "", ""},     {"GOhm", "G", "Ohm"}, {"Deg", "", "Deg"},
    };
    for (const auto& c : cases)
    {
        CString prefix;
        CString base = c.unit;
        SplitUnitPrefix(c.unit, prefix, base);
        EXPECT_EQ(prefix, CString(c.prefix)) << c.unit;
        EXPECT_EQ(base, CString(c.base)) << c.unit;
    }
}

TEST(UnitsTest, UnitKinds)
{
    EXPECT_TRUE(IsLengthUnit("nm"));
    EXPECT_TRUE(IsLengthUnit("m"));
    EXPECT_TRUE(IsLengthUnit("\xC5"));
    EXPECT_FALSE(IsLengthUnit("min"));
    EXPECT_FALSE(IsLengthUnit("mV"));
    EXPECT_TRUE(IsForceUnit("nN"));
    EXPECT_FALSE(IsForceUnit("nm"));
    EXPECT_TRUE(IsCurrentUnit("pA"));
    EXPECT_TRUE(IsCurrentUnit("A"));
    EXPECT_FALSE(IsCurrentUnit("a.u."));
    EXPECT_TRUE(CMeasure(1.0, "\xB5m").IsLength());
}

TEST(UnitsTest, ConversionFactors)
{
    const struct
    {
        const char* from;
        const char* to;
        double expected;
    } cases[] = {
        {"", "", 1.0},
        {"m", "m", 1.0},
        {"\xC5", "\xC5", 1.0},
        {"", "m", -1.0},
        {"m", "", -1.0},
        {"min", "ms", 60000.0},
        {"ms", "min", 1.6666666666666667e-05},
        {"mm", "m", 0.001},
        {"nm", "m", 1e-9},
        {"KHz", "MHz", 0.001},
        {"kHz", "KHz", 1.0},
        {"kHz", "Hz", 1000.0},
        {"GOhm", "KOhm", 1e6},
        {"\xC5", "m", 1e-10},
        {"\xC5", "nm", 0.1},
        {"\xC5\xB2", "nm\xB2", 0.01},
        {"mV/nm", "V/m", 1e6},
        {"V/m", "mV/nm", 1e-6},
        {"\xB5m/s", "nm/s", 1000.0},
        {"m/s", "m\xB7s^-1", 1.0},
        {"{1/s}", "ms^-1", 0.001},
        {"mm\xB7m", "m\xB2", 0.001},
        {"sec", "s", 1.0},
        {"h", "s", 3600.0},
        {"h", "DAC", -1.0},
        {"Rad", "Deg", 57.2957763671875},
        {"Deg", "Rad", 0.01745329238474369},
        {"m", "s", -1.0},
        {"m", "m\xB2", -1.0},
        {"Hz", "{1/s}", -1.0},
        {"%", "a.u.", -1.0},
    };
    for (const auto& c : cases)
        ExpectFactor(c.from, c.to, c.expected);
    // The angle factors are single-precision values, not 180/pi.
    EXPECT_EQ(ConvertUnitFactor("Rad", "Deg"), 57.2957763671875);
}

TEST(UnitsTest, DACUnitsConvertOnlyWithABoard)
{
    ExpectFactor("V", "DAC", -1.0);
    ExpectFactor("DAC", "mV", -1.0);
    {
        const CBoardScope board;
        const double g = board.VoltsPerUnit();
        EXPECT_EQ(g, 10.0 / 32768.0);
        EXPECT_EQ(ConvertUnitFactor("V", "DAC"), 1.0 / g);
        EXPECT_EQ(ConvertUnitFactor("mV", "DAC"), 0.001 / g);
        EXPECT_EQ(ConvertUnitFactor("DAC", "V"), g);
        EXPECT_EQ(ConvertUnitFactor("DAC", "mV"), g * 1000.0);
        EXPECT_DOUBLE_EQ(CMeasure(2.0, "V").GetValue("DAC"), 6553.6);
        ExpectFactor("h", "DAC", -1.0);
    }
    // Once the board is gone the pair is not convertible again, whatever was converted meanwhile.
    ExpectFactor("V", "DAC", -1.0);
    ExpectFactor("DAC", "mV", -1.0);
    EXPECT_EQ(CMeasure(2.0, "V").GetValue("DAC"), 2.0);
}

TEST(UnitsTest, CacheServesTheStoredFactor)
{
    const double first = ConvertUnitFactor("pm/s", "nm/s");
    EXPECT_DOUBLE_EQ(first, 0.001);
    double cached = 0.0;
    ASSERT_TRUE(LookupUnitFactorCache("pm/s&nm/s", cached));
    EXPECT_EQ(cached, first);
    EXPECT_EQ(ConvertUnitFactor("pm/s", "nm/s"), first);

    // The impossible factor is cached like any other; identical texts are not cached at all.
    EXPECT_EQ(ConvertUnitFactor("Deg", "Hz"), -1.0);
    ASSERT_TRUE(LookupUnitFactorCache("Deg&Hz", cached));
    EXPECT_EQ(cached, -1.0);
    EXPECT_EQ(ConvertUnitFactor("Ohm", "Ohm"), 1.0);
    EXPECT_FALSE(LookupUnitFactorCache("Ohm&Ohm", cached));

    // A stored entry is what the next conversion of that pair returns.
    InitUnitFactorCache();
    StoreUnitFactorCache("cached-from&cached-to", 42.0);
    EXPECT_EQ(ConvertUnitFactor("cached-from", "cached-to"), 42.0);
    EXPECT_FALSE(LookupUnitFactorCache("cached-to&cached-from", cached));
}

TEST(UnitsTest, LongUnitTextsAreCachedToo)
{
    const CString from = CString('m', 1) + "\xB7" + CString('x', 200);
    const CString to = CString("mm") + "\xB7" + CString('x', 200);
    EXPECT_DOUBLE_EQ(ConvertUnitFactor(from, to), 1000.0);
    double cached = 0.0;
    ASSERT_TRUE(LookupUnitFactorCache(from + "&" + to, cached));
    EXPECT_DOUBLE_EQ(cached, 1000.0);
}

TEST(UnitsTest, KnownUnits)
{
    const std::unique_ptr<CStringsArray> units(GetKnownUnits());
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->GetSize(), 66);
    EXPECT_EQ(units->GetAt(0), CString("pm"));
    EXPECT_EQ(units->GetAt(1), CString("\xC5"));
    EXPECT_EQ(units->GetAt(16), CString("\xB5"
                                        "A"));
    EXPECT_EQ(units->GetAt(37), CString("fN\xB7m^(1/2)"));
    EXPECT_EQ(units->GetAt(50), CString("Number of events"));
    EXPECT_EQ(units->GetAt(63), CString("DAC"));
    EXPECT_EQ(units->GetAt(65), CString("%"));
}

namespace
{
struct ConversionRun_t
{
    std::atomic<int> failures{0};
};

// Pairs that no other test converts, so that the threads race on the misses as well as on the hits.
DWORD ConvertRepeatedly(LPVOID parameter)
{
    auto* pRun = static_cast<ConversionRun_t*>(parameter);
    const char* units[] = {"nm\xB7T", "\xB5m\xB7T", "mm\xB7T", "m\xB7T", "\xC5\xB7T", "pm\xB7T"};
    const double metres[] = {1e-9, 1e-6, 1e-3, 1.0, 1e-10, 1e-12};
    for (int round = 0; round < 200; ++round)
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
            {
                const double factor = ConvertUnitFactor(units[i], units[j]);
                const double expected = metres[i] / metres[j];
                if (!(factor > expected * (1.0 - 1e-12) && factor < expected * (1.0 + 1e-12)))
                    ++pRun->failures;
            }
    return 0;
}
} // namespace

TEST(UnitsTest, ConcurrentConversionsAgree)
{
    constexpr int THREAD_COUNT = 6;
    ConversionRun_t run;
    HANDLE threads[THREAD_COUNT] = {};
    int started = 0;
    while (started < THREAD_COUNT &&
           (threads[started] = CreateThread(nullptr, 0, ConvertRepeatedly, &run, 0, nullptr)) != nullptr)
        ++started;
    for (int i = 0; i < started; ++i)
    {
        EXPECT_EQ(WaitForSingleObject(threads[i], THREAD_BOUND_MS), WAIT_OBJECT_0);
        CloseHandle(threads[i]);
    }
    EXPECT_EQ(started, THREAD_COUNT);
    EXPECT_EQ(run.failures.load(), 0);
}
