#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/UnitTerms.h"

namespace
{
using Terms = std::vector<std::pair<CString, float>>;

Terms AsPairs(const CUnitTermArray& terms)
{
    Terms pairs;
    for (const UnitTerm_t& term : terms)
        pairs.emplace_back(term.strBase, term.fExponent);
    return pairs;
}

CUnitTermArray FromPairs(const Terms& pairs)
{
    CUnitTermArray terms;
    for (const auto& [base, exponent] : pairs)
        terms.Add(UnitTerm_t{base, exponent});
    return terms;
}
} // namespace

TEST(UnitTermsTest, ParseFollowsTheGrammar)
{
    const struct
    {
        const char* unit;
        Terms expected;
    } cases[] = {
        {"m\xB2\xB7s^-1", {{"m", 2.0f}, {"s", -1.0f}}},
        {"(a.u.)", {{"a.u.", 1.0f}}},
        {"2\xB7m", {{"", 2.0f}, {"m", 1.0f}}},
        {"", {}},
        {"m^-2", {{"m", -2.0f}}},
        {"m \xB3", {{"m", 3.0f}}},
        {"\xB5m\xB9", {{"\xB5m", 1.0f}}},
        {"sec", {{"s", 1.0f}}},
        {"1/s", {{"", 1.0f}, {"s", -1.0f}}},
        {".5", {{"", 0.5f}}},
        {"m/s/s", {{"m", 1.0f}, {"s", -1.0f}, {"s", -1.0f}}},
        {"{mV/(nm\xB7s)}", {{"mV", 1.0f}, {"nm", -1.0f}, {"s", -1.0f}}},
        // The power takes only the first number of its operand.
        {"fN\xB7m^(1/2)", {{"fN", 1.0f}, {"m", 1.0f}}},
        {"sqrt(Hz)/s", {{"sqrt(Hz)", 1.0f}, {"s", -1.0f}}},
        {"sqrt(m\xB7s)", {{"sqrt(m\xB7s)", 1.0f}}},
        {"-m", {{"m", -1.0f}}},
        {"+m", {{"m", 1.0f}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsPairs(ParseUnitTerms(c.unit)), c.expected) << c.unit;
}

TEST(UnitTermsTest, MalformedTextsEndTheParse)
{
    const struct
    {
        const char* unit;
        Terms expected;
    } cases[] = {
        {"(m\xB7s", {{"m", 1.0f}, {"s", 1.0f}}},
        {"((m", {{"m", 1.0f}}},
        {"sqrt(Hz", {{"sqrt(Hz)", 1.0f}}},
        {"m/(s", {{"m", 1.0f}, {"s", -1.0f}}},
        {"(", {}},
        {"sqrt(", {}},
        {"m)", {{"m", 1.0f}}},
        {")))", {}},
        {"/s", {{"s", 1.0f}}},
        {"^^", {}},
        // Operands below the last one are dropped: "m2" is the name m followed by the number 2.
        {"m2", {{"", 2.0f}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsPairs(ParseUnitTerms(c.unit)), c.expected) << c.unit;
}

TEST(UnitTermsTest, ComposeWritesFractionsInBraces)
{
    const struct
    {
        Terms terms;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{{"m", 1.0f}, {"s", -1.0f}}, "{m/s}"},
        {{{"s", -2.0f}}, "{1/s\xB2}"},
        {{{"mV", 1.0f}, {"nm", -1.0f}, {"s", -1.0f}}, "{mV/(nm\xB7s)}"},
        {{{"m", 1.0f}, {"s", 1.0f}}, "m\xB7s"},
        {{{"m", 3.0f}}, "m\xB3"},
        {{{"m", 4.0f}}, "m^4"},
        {{{"m", -5.0f}}, "{1/m^5}"},
        {{{"m", 0.0f}, {"s", 1.0f}}, "s"},
        {{{"m", 0.4f}}, ""},
        {{{"m", 2.5f}}, "m\xB3"},
        {{{"m", -2.5f}}, "{1/m\xB2}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeUnitString(FromPairs(c.terms)), CString(c.expected)) << c.expected;
}

TEST(UnitTermsTest, ComposedTextParsesBackToTheSameTerms)
{
    const Terms terms = {{"mV", 1.0f}, {"Hz", 2.0f}, {"nm", -1.0f}, {"s", -3.0f}};
    EXPECT_EQ(AsPairs(ParseUnitTerms(ComposeUnitString(FromPairs(terms)))), terms);
}
