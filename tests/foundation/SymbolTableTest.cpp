#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/SymbolTable.h"

namespace
{
CompilerValue_t Integer(int i)
{
    CompilerValue_t value;
    ValueSetInteger(&value, i);
    return value;
}

CompilerValue_t Float(double x)
{
    CompilerValue_t value;
    ValueSetFloat(&value, x);
    return value;
}

std::uint32_t WordAt(const std::vector<BYTE>& bytes, std::size_t index)
{
    const BYTE* p = &bytes[4 * index];
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class SymbolTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SymbolTableInit(&m_table);
        SymbolTableInit(&m_frozen);
        const CompilerValue_t pi = Float(3.1415927410125732);
        ASSERT_EQ(SymbolTableAdd(&m_table, "PI", &pi, 1, 1), 0);
        CompilerValue_t truth;
        ValueSetBoolean(&truth, true);
        ASSERT_EQ(SymbolTableAdd(&m_table, "true", &truth, 1, 1), 1);
        const CompilerValue_t zero = Integer(0);
        ASSERT_EQ(SymbolTableAdd(&m_table, "counter", &zero, 0, 0), 2);
    }
    void TearDown() override
    {
        SymbolTableDestroy(&m_table);
        SymbolTableDestroy(&m_frozen);
    }

    CompilerSymbolTable_t m_table;
    CompilerSymbolTable_t m_frozen;
};
} // namespace

TEST(CompilerValueTest, SettersKeepTheNumbersConsistent)
{
    CompilerValue_t value;
    ValueSetFloat(&value, -2.7);
    EXPECT_EQ(value.m_iValue, -2);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_FLOAT);
    ValueSetInteger(&value, 5);
    EXPECT_EQ(value.m_lfValue, 5.0);
    ValueSetBoolean(&value, true);
    EXPECT_EQ(value.m_iValue, 1);
    EXPECT_EQ(value.m_lfValue, 1.0);
    ValueSetHandle(&value, 9);
    EXPECT_EQ(value.m_lfValue, 9.0);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_HANDLE);
    int object = 0;
    ValueSetObject(&value, &object, COMPILER_VALUE_IMAGE);
    EXPECT_EQ(value.m_iValue, 0);
    EXPECT_EQ(value.m_lfValue, 0.0);
    ValueSetEmpty(&value);
    EXPECT_EQ(ValueGetType(&value), COMPILER_VALUE_EMPTY);

    ValueSetFloat(&value, 1e300);
    EXPECT_EQ(value.m_iValue, INT_MAX);
    ValueSetFloat(&value, std::nan(""));
    EXPECT_EQ(value.m_iValue, 0);
}

TEST(CompilerValueTest, SettersLeaveTheText)
{
    CompilerValue_t value;
    std::strcpy(value.m_szText, "label");
    ValueSetFloat(&value, 1.5);
    ValueSetEmpty(&value);
    EXPECT_STREQ(value.m_szText, "label");
}

TEST(CompilerValueTest, GettersReportAWrongTypeWithCode16)
{
    int error = 0;
    const CompilerValue_t f = Float(2.7);
    EXPECT_EQ(ValueGetInteger(&f, &error), 2);
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);

    error = 0;
    const CompilerValue_t i = Integer(5);
    EXPECT_EQ(ValueGetFloat(&i, &error), 5.0);
    EXPECT_EQ(ValueGetInteger(&i, &error), 5);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ValueGetHandle(&i, &error), 5);
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);

    error = 0;
    EXPECT_FALSE(ValueGetBoolean(&i, &error));
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);
    error = 0;
    EXPECT_EQ(ValueGetObject(&i, &error), nullptr);
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);
    CompilerValue_t empty;
    ValueSetEmpty(&empty);
    error = 0;
    EXPECT_EQ(ValueGetFloat(&empty, &error), 0.0);
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);

    // A success never clears an earlier failure.
    EXPECT_EQ(ValueGetInteger(&i, &error), 5);
    EXPECT_EQ(error, COMPILER_ERROR_WRONG_TYPE);
    EXPECT_EQ(ValueGetInteger(&f), 2);
}

TEST(CompilerValueTest, ObjectsOfTheThreeKinds)
{
    int object = 0;
    for (int type : {COMPILER_VALUE_MOVIE, COMPILER_VALUE_IMAGE, COMPILER_VALUE_CURVE})
    {
        CompilerValue_t value;
        ValueSetObject(&value, &object, type);
        int error = 0;
        EXPECT_EQ(ValueGetObject(&value, &error), &object);
        EXPECT_EQ(error, 0);
    }
}

TEST(CompilerValueTest, CopyTakesAFullTextWithoutTerminator)
{
    CompilerValue_t source = Float(1.25);
    std::memset(source.m_szText, 'x', sizeof source.m_szText);
    CompilerValue_t copy;
    ValueCopy(&copy, &source);
    EXPECT_EQ(std::memcmp(copy.m_szText, source.m_szText, COMPILER_VALUE_TEXT_LENGTH), 0);
    EXPECT_EQ(copy.m_lfValue, 1.25);
    EXPECT_EQ(copy.m_iType, COMPILER_VALUE_FLOAT);
    ValueCopy(nullptr, &source);
    ValueCopy(&copy, nullptr);
}

TEST_F(SymbolTableTest, NamesMatchWithoutCaseOnTheFirst19Characters)
{
    const CompilerValue_t one = Integer(1);
    EXPECT_EQ(SymbolTableAdd(&m_table, "pi", &one, 0, 0), -1);
    EXPECT_EQ(SymbolTableFind(&m_table, "Counter"), 2);
    EXPECT_EQ(SymbolTableAdd(&m_table, "abcdefghijklmnopqrsXYZUV", &one, 0, 0), 3);
    EXPECT_EQ(SymbolTableFind(&m_table, "ABCDEFGHIJKLMNOPQRSother"), 3);
    EXPECT_EQ(SymbolTableAdd(&m_table, "abcdefghijklmnopqrs", &one, 0, 0), -1);
    EXPECT_EQ(SymbolTableFind(&m_table, "missing"), -1);
    EXPECT_EQ(SymbolTableFindSymbol(&m_table, "missing"), nullptr);
    EXPECT_EQ(SymbolTableFindSymbol(&m_table, "TRUE"), SymbolTableGetSymbol(&m_table, 1));
}

TEST_F(SymbolTableTest, MissingArgumentsAreRefused)
{
    const CompilerValue_t one = Integer(1);
    EXPECT_EQ(SymbolTableAdd(nullptr, "x", &one, 0, 0), -1);
    EXPECT_EQ(SymbolTableAdd(&m_table, nullptr, &one, 0, 0), -1);
    EXPECT_EQ(SymbolTableAdd(&m_table, "x", nullptr, 0, 0), -1);
    EXPECT_EQ(SymbolTableGetSymbol(&m_table, 3), nullptr);
    EXPECT_EQ(SymbolTableGetSymbol(&m_table, -1), nullptr);
    CompilerValue_t value;
    EXPECT_EQ(SymbolTableGetValue(&m_table, 7, &value), 0);
    EXPECT_EQ(SymbolTableSetValue(&m_table, 7, &one), 0);
    EXPECT_EQ(SymbolIsConstant(nullptr), 0);
    EXPECT_EQ(SymbolIsPredefined(nullptr), -1);
}

TEST_F(SymbolTableTest, ConstantsCannotBeSetAndSurviveResets)
{
    const CompilerValue_t one = Integer(1);
    EXPECT_EQ(SymbolTableSetValue(&m_table, 0, &one), 0);
    CompilerValue_t value;
    ASSERT_EQ(SymbolTableGetValue(&m_table, 0, &value), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(value.m_lfValue), 3.1415927f);

    const CompilerValue_t seven = Float(7.5);
    EXPECT_EQ(SymbolTableSetValue(&m_table, 2, &seven), 1);
    SymbolTableResetVariables(&m_table);
    ASSERT_EQ(SymbolTableGetValue(&m_table, 2, &value), 1);
    EXPECT_EQ(value.m_lfValue, 0.0);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_FLOAT);
    ASSERT_EQ(SymbolTableGetValue(&m_table, 0, &value), 1);
    EXPECT_NE(value.m_lfValue, 0.0);
}

TEST_F(SymbolTableTest, TruncateKeepsTheFirstSymbolsAndTheirPlaces)
{
    const CompilerValue_t one = Integer(1);
    ASSERT_EQ(SymbolTableAdd(&m_table, "lift", &one, 0, 0), 3);
    SymbolTableTruncate(&m_table, 2);
    EXPECT_EQ(m_table.m_iCount, 2);
    EXPECT_EQ(SymbolTableFind(&m_table, "true"), 1);
    EXPECT_EQ(SymbolTableFind(&m_table, "counter"), -1);
    EXPECT_EQ(SymbolTableGetSymbol(&m_table, 2), nullptr);
    // The names that went can be declared again, at the places they had.
    EXPECT_EQ(SymbolTableAdd(&m_table, "counter", &one, 0, 0), 2);
    EXPECT_EQ(SymbolTableAdd(&m_table, "lift", &one, 0, 0), 3);

    // A count at or beyond the table's, or below 0, and a frozen table are left alone.
    for (const int iKeep : {4, 9, -1})
    {
        SymbolTableTruncate(&m_table, iKeep);
        EXPECT_EQ(m_table.m_iCount, 4) << iKeep;
    }
    ASSERT_EQ(SymbolTableFreeze(&m_frozen, &m_table), 0);
    SymbolTableTruncate(&m_frozen, 1);
    EXPECT_EQ(m_frozen.m_iCount, 4);
    SymbolTableTruncate(&m_table, 0);
    EXPECT_EQ(m_table.m_iCount, 0);
    EXPECT_EQ(m_table.m_pHead, nullptr);
}

TEST_F(SymbolTableTest, GetNameCopiesIntoTheBufferAndTerminates)
{
    int found = -1;
    char buffer[5];
    SymbolTableGetName(&m_table, 2, &found, buffer, sizeof buffer);
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(buffer, "coun");
    SymbolTableGetName(&m_table, 3, &found, buffer, sizeof buffer);
    EXPECT_EQ(found, 0);
    SymbolTableGetName(&m_table, 0, &found, nullptr, 10);
    EXPECT_EQ(found, 0);
    SymbolTableGetName(&m_table, 0, &found, buffer, 0);
    EXPECT_EQ(found, 0);
}

TEST_F(SymbolTableTest, FreezeCopiesValuesWithoutNames)
{
    const CompilerValue_t seven = Integer(7);
    SymbolTableSetValue(&m_table, 2, &seven);
    ASSERT_EQ(SymbolTableFreeze(&m_frozen, &m_table), 0);
    EXPECT_EQ(m_frozen.m_iCount, 3);
    EXPECT_TRUE(m_frozen.m_iFrozen);
    EXPECT_EQ(SymbolTableFind(&m_frozen, "PI"), -1);
    EXPECT_EQ(SymbolTableAdd(&m_frozen, "new", &seven, 0, 0), -1);
    int found = -1;
    char buffer[32];
    SymbolTableGetName(&m_frozen, 0, &found, buffer, sizeof buffer);
    EXPECT_EQ(found, 0);
    CompilerValue_t value;
    ASSERT_EQ(SymbolTableGetValue(&m_frozen, 2, &value), 1);
    EXPECT_EQ(value.m_iValue, 7);
    EXPECT_EQ(SymbolIsConstant(SymbolTableGetSymbol(&m_frozen, 0)), 1);
    EXPECT_EQ(SymbolIsPredefined(SymbolTableGetSymbol(&m_frozen, 2)), 0);

    SymbolTableResetVariables(&m_frozen);
    SymbolTableGetValue(&m_frozen, 2, &value);
    EXPECT_EQ(value.m_iValue, 0);
    SymbolTableGetValue(&m_table, 2, &value);
    EXPECT_EQ(value.m_iValue, 7);

    // Freezing again replaces the old copy; frozen and empty sources are refused.
    EXPECT_EQ(SymbolTableFreeze(&m_frozen, &m_table), 0);
    CompilerSymbolTable_t other;
    SymbolTableInit(&other);
    EXPECT_EQ(SymbolTableFreeze(&other, &m_frozen), -1);
    EXPECT_EQ(SymbolTableFreeze(&m_frozen, &other), -1);
    EXPECT_EQ(SymbolTableFreeze(&m_table, &m_table), -1);
    SymbolTableDestroy(&other);
}

TEST_F(SymbolTableTest, WriteGivesTheProgramImageWords)
{
    int size = 0;
    const int bytes = SymbolTableWrite(nullptr, &m_table, true, &size);
    EXPECT_EQ(bytes, 8 + 3 * 12);
    EXPECT_EQ(size, 16 + 3 * 8 + 3 * 64);

    std::vector<BYTE> image(static_cast<std::size_t>(bytes));
    EXPECT_EQ(SymbolTableWrite(image.data(), &m_table, false, nullptr), bytes);
    EXPECT_EQ(WordAt(image, 0), 0u);
    EXPECT_EQ(WordAt(image, 1), 3u);
    EXPECT_EQ(WordAt(image, 2), static_cast<std::uint32_t>(COMPILER_VALUE_FLOAT));
    const float pi = 3.1415927410125732f;
    std::uint32_t piWord = 0;
    std::memcpy(&piWord, &pi, sizeof piWord);
    EXPECT_EQ(WordAt(image, 3), piWord);
    EXPECT_EQ(WordAt(image, 4), 3u);
    EXPECT_EQ(WordAt(image, 5), static_cast<std::uint32_t>(COMPILER_VALUE_BOOLEAN));
    EXPECT_EQ(WordAt(image, 7), 1u);

    ASSERT_EQ(SymbolTableFreeze(&m_frozen, &m_table), 0);
    size = 0;
    std::vector<BYTE> frozenImage(static_cast<std::size_t>(bytes));
    EXPECT_EQ(SymbolTableWrite(frozenImage.data(), &m_frozen, false, &size), bytes);
    EXPECT_EQ(WordAt(frozenImage, 0), 1u);
    EXPECT_EQ(size, 16 + 3 * 64);
    EXPECT_TRUE(std::equal(image.begin() + 4, image.end(), frozenImage.begin() + 4));
}

TEST_F(SymbolTableTest, ReadOnlyMarkStaysInTheTable)
{
    const int bytes = SymbolTableWrite(nullptr, &m_table, true, nullptr);
    std::vector<BYTE> before(static_cast<std::size_t>(bytes));
    SymbolTableWrite(before.data(), &m_table, false, nullptr);

    CompilerSymbol_t* pCounter = SymbolTableGetSymbol(&m_table, 2);
    EXPECT_EQ(SymbolIsReadOnly(pCounter), 0);
    SymbolSetReadOnly(pCounter, 1);
    EXPECT_EQ(SymbolIsReadOnly(pCounter), 1);
    EXPECT_EQ(SymbolIsConstant(pCounter), 0);
    ASSERT_EQ(SymbolTableFreeze(&m_frozen, &m_table), 0);
    EXPECT_EQ(SymbolIsReadOnly(SymbolTableGetSymbol(&m_frozen, 2)), 1);

    // The program image carries no trace of the mark.
    std::vector<BYTE> after(static_cast<std::size_t>(bytes));
    EXPECT_EQ(SymbolTableWrite(after.data(), &m_table, false, nullptr), bytes);
    EXPECT_EQ(after, before);
    EXPECT_EQ(SymbolIsReadOnly(nullptr), 0);
    SymbolSetReadOnly(nullptr, 1);
}

TEST(SymbolTableEmptyTest, EmptyTableWritesEightBytes)
{
    CompilerSymbolTable_t table;
    SymbolTableInit(&table);
    int size = 0;
    BYTE buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(SymbolTableWrite(buffer, &table, true, &size), 8);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(SymbolTableWrite(buffer, &table, false, nullptr), 8);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(SymbolTableWrite(buffer, nullptr, false, nullptr), 0);
    SymbolTableClear(&table);
    SymbolTableDestroy(&table);
}

TEST(SymbolTest, SymbolFunctions)
{
    CompilerSymbol_t symbol;
    const CompilerValue_t five = Integer(5);
    ASSERT_EQ(SymbolInit(&symbol, "speed", &five, 0, 1), 0);
    EXPECT_EQ(SymbolIsPredefined(&symbol), 1);
    SymbolSetPredefined(&symbol, 0);
    EXPECT_EQ(SymbolIsPredefined(&symbol), 0);
    EXPECT_EQ(SymbolSetName(&symbol, "rate"), 0);
    char buffer[8];
    EXPECT_EQ(SymbolGetName(&symbol, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "rate");
    std::strcpy(symbol.m_value.m_szText, "text");
    SymbolResetValue(&symbol);
    CompilerValue_t value;
    SymbolGetValue(&symbol, &value);
    EXPECT_EQ(value.m_iValue, 0);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_INTEGER);
    EXPECT_STREQ(value.m_szText, "");
    EXPECT_EQ(SymbolSetName(&symbol, nullptr), -1);
    delete[] symbol.m_pszName;
}
