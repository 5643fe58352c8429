#include <gtest/gtest.h>

#include "litho/compiler/LithoLexer.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "litho/expression/PolynomialCompilerFunctionInfo.h"

TEST(PolynomialLithoCompilerTest, AddsTextValuesAndTheValueFunctions)
{
    CPolynomialLithoCompiler compiler;
    compiler.InitInfo();
    const CPolynomialCompilerInfo* pInfo = compiler.GetInfo();
    ASSERT_NE(pInfo->FindDataTypeByName("string"), nullptr);
    EXPECT_EQ(pInfo->FindDataTypeByName("string")->m_iCode, POLY_TYPE_STRING);
    EXPECT_NE(pInfo->FindFunctionByName("sqrt"), nullptr);
    struct Case_t
    {
        const char* pszName;
        int iCode;
        int iResultType;
    };
    for (const Case_t& c : {Case_t{"GetValue", POLY_CODE_GET_VALUE, POLY_TYPE_FLOAT},
                            Case_t{"READDIGITALBYTE", POLY_CODE_READ_DIGITAL_BYTE, POLY_TYPE_INTEGER},
                            Case_t{"readdigitalbit", POLY_CODE_READ_DIGITAL_BIT, POLY_TYPE_INTEGER}})
    {
        const CPolynomialCompilerFunctionInfo* pFunction = pInfo->FindFunctionByName(c.pszName);
        ASSERT_NE(pFunction, nullptr) << c.pszName;
        EXPECT_EQ(pFunction->m_iCode, c.iCode) << c.pszName;
        ASSERT_EQ(pFunction->m_iPrototypeCount, 1) << c.pszName;
        EXPECT_EQ(pFunction->m_pPrototypes[0].m_iResultType, c.iResultType) << c.pszName;
        EXPECT_EQ(pFunction->m_pPrototypes[0].m_iArgumentCount, 0) << c.pszName;
        EXPECT_EQ(pFunction->m_bFlag1, 0) << c.pszName;
        EXPECT_EQ(pFunction->m_bValueFunction, 1) << c.pszName;
    }
}

TEST(PolynomialLithoCompilerTest, ClassifiesTheWordsOfALithographyText)
{
    CPolynomialLithoCompiler compiler;
    compiler.InitInfo();
    CArray<CToken> tokens;
    ASSERT_TRUE(LithoTokenize("GetValue sqrt xyz readDigitalBit Line", tokens, &compiler, nullptr, 1, 0));
    ASSERT_EQ(tokens.GetSize(), 5);
    EXPECT_EQ(tokens[0].GetType(), LITHO_TOKEN_VALUE_FUNCTION);
    EXPECT_EQ(tokens[1].GetType(), LITHO_TOKEN_FUNCTION);
    EXPECT_EQ(tokens[2].GetType(), LITHO_TOKEN_IDENTIFIER);
    EXPECT_EQ(tokens[3].GetType(), LITHO_TOKEN_VALUE_FUNCTION);
    EXPECT_EQ(tokens[4].GetType(), LITHO_TOKEN_STATEMENT);
}

// Without a lithography compiler to parse its statement, a value function makes no value.
TEST(PolynomialLithoCompilerTest, ValueFunctionWithoutItsSinkFails)
{
    CPolynomialLithoCompiler compiler;
    compiler.InitInfo();
    CString error;
    EXPECT_EQ(
        compiler.Compile("1 + getvalue(inputchannel = \"Topo\")", nullptr, &error, nullptr, nullptr, 1, 0),
        nullptr);
    EXPECT_STREQ(error.GetString(), "Error. Expression constructed incorrectly.");
    EXPECT_EQ(compiler.Compile("getvalue + 1", nullptr, &error, nullptr, nullptr, 1, 0), nullptr);
    EXPECT_STREQ(error.GetString(), "Error. Unfinished function call.");
}
