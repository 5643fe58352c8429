#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "foundation/SymbolTable.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/expression/PolynomialCompiler.h"
#include "litho/expression/PolynomialCompilerSink.h"
#include "litho/instructions/LithoInstruction.h"

namespace
{
// The lithography compiler's part as far as expressions ask for it.
class CTestSink : public CPolynomialCompilerSink
{
public:
    long GetCurrentLine() const override { return m_iLine; }
    void AddWarning(const CString& strWarning) override { m_arrWarnings.Add(strWarning); }
    CLithoInstruction* ParseValueFunction(CArray<CToken>& tokens) override
    {
        m_arrStatement = tokens;
        return m_bAccept ? new CLithoInstruction : nullptr;
    }

    long m_iLine = 7;
    bool m_bAccept = true;
    CArray<CString> m_arrWarnings;
    CArray<CToken> m_arrStatement;
};

// The base functions, a function that only takes an Integer, the formula generator's sum and the
// lithography value function getvalue.
class CTestCompiler : public CPolynomialCompiler
{
public:
    void InitInfo() override
    {
        CPolynomialCompiler::InitInfo();
        const _PolynomialCompilerPrototype_t integer = MakePrototype(POLY_TYPE_INTEGER, POLY_TYPE_INTEGER);
        GetInfo()->AddFunction(40, "twice", &integer, 1, 0, 0);
        // sum(variable, from, to, step, summand)
        const _PolynomialCompilerPrototype_t sum =
            MakePrototype(POLY_TYPE_FLOAT, POLY_TYPE_LOOPVAR, POLY_TYPE_INTEGER, POLY_TYPE_INTEGER,
                          POLY_TYPE_INTEGER, POLY_TYPE_FLOAT);
        GetInfo()->AddFunction(POLY_CODE_SUM, "sum", &sum, 1, 0, 0);
        const _PolynomialCompilerPrototype_t value = MakePrototype(POLY_TYPE_FLOAT);
        GetInfo()->AddFunction(POLY_CODE_GET_VALUE, "getvalue", &value, 1, 0, 1);
    }
};

class PolynomialCompilerTest : public ::testing::Test
{
protected:
    PolynomialCompilerTest()
    {
        m_compiler.InitInfo();
        SymbolTableInit(&m_symbols);
        CompilerValue_t value;
        ValueSetInteger(&value, 3);
        m_iN = SymbolTableAdd(&m_symbols, "n", &value, 0, 0);
        ValueSetFloat(&value, 2.5);
        m_iX = SymbolTableAdd(&m_symbols, "x", &value, 0, 0);
        ValueSetBoolean(&value, true);
        m_iA = SymbolTableAdd(&m_symbols, "a", &value, 0, 0);
        SymbolTableAdd(&m_symbols, "b", &value, 0, 0);
        ValueSetFloat(&value, 4.0);
        SymbolTableAdd(&m_symbols, "four", &value, 1, 0);
    }
    ~PolynomialCompilerTest() override { SymbolTableDestroy(&m_symbols); }

    // The tree of the text, owned by the test; null on failure with m_strError and m_errorToken.
    _PolynomialMember* Compile(const CString& text, CPolynomialCompilerSink* pSink = nullptr)
    {
        FreeTree(m_pTree);
        m_strError = "untouched";
        m_errorToken = CToken();
        m_pTree = m_compiler.Compile(text, &m_symbols, &m_strError, pSink, &m_errorToken, 1, 0);
        return m_pTree;
    }

    void TearDown() override { FreeTree(m_pTree); }

    CTestCompiler m_compiler;
    CompilerSymbolTable_t m_symbols;
    int m_iN = -1;
    int m_iX = -1;
    int m_iA = -1;
    _PolynomialMember* m_pTree = nullptr;
    CString m_strError;
    CToken m_errorToken;
};

// The code of the node and of its first children, down the first child: the shape of a tree.
std::vector<int> CodesDown(const _PolynomialMember* pNode)
{
    std::vector<int> codes;
    for (; pNode; pNode = pNode->m_pChildren[0])
        codes.push_back(pNode->m_iCode);
    return codes;
}

CString Repeat(const char* pszText, int count)
{
    CString text;
    for (int i = 0; i < count; ++i)
        text += pszText;
    return text;
}
} // namespace

struct ShapeCase_t
{
    const char* pszText;
    std::vector<int> codesDown;
    int iType;
};

TEST_F(PolynomialCompilerTest, ExpressionsCompileIntoTheirTrees)
{
    const ShapeCase_t cases[] = {
        {"-2^2", {POLY_NODE_NEGATION, POLY_CODE_POWER, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"2^3^2", {POLY_CODE_POWER, POLY_CODE_POWER, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"8/2/2", {POLY_CODE_DIVIDE, POLY_CODE_DIVIDE, POLY_NODE_INTEGER}, POLY_TYPE_FLOAT},
        {"not a and b", {POLY_CODE_AND, POLY_CODE_NOT, POLY_NODE_VARIABLE}, POLY_TYPE_BOOLEAN},
        {"2*(-3)", {POLY_CODE_TIMES, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"2+-3", {POLY_CODE_PLUS, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"2--3", {POLY_CODE_MINUS, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"1 < -x", {POLY_CODE_LESS, POLY_NODE_INTEGER}, POLY_TYPE_BOOLEAN},
        {"1 + 2", {POLY_CODE_PLUS, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"1 + 2.0", {POLY_CODE_PLUS, POLY_NODE_INTEGER}, POLY_TYPE_FLOAT},
        {"1/2", {POLY_CODE_DIVIDE, POLY_NODE_INTEGER}, POLY_TYPE_FLOAT},
        {"abs(2.5)", {POLY_CODE_ABS, POLY_NODE_FLOAT}, POLY_TYPE_FLOAT},
        {"abs(-2)", {POLY_CODE_ABS, POLY_NODE_NEGATION, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"max(1, 2.5)", {POLY_CODE_MAX, POLY_NODE_INTEGER}, POLY_TYPE_FLOAT},
        {"round(2.5) + 1", {POLY_CODE_PLUS, POLY_CODE_ROUND, POLY_NODE_FLOAT}, POLY_TYPE_INTEGER},
        {"+x", {POLY_NODE_VARIABLE}, POLY_TYPE_FLOAT},
        {"--x", {POLY_NODE_NEGATION, POLY_NODE_NEGATION, POLY_NODE_VARIABLE}, POLY_TYPE_FLOAT},
        {"SIN(x)", {POLY_CODE_SIN, POLY_NODE_VARIABLE}, POLY_TYPE_FLOAT},
        {"Sin(x)", {POLY_CODE_SIN, POLY_NODE_VARIABLE}, POLY_TYPE_FLOAT},
        {"if(a, 1, 2)", {POLY_CODE_IF, POLY_NODE_VARIABLE}, POLY_TYPE_INTEGER},
        {"if(a, 1, 2.5)", {POLY_CODE_IF, POLY_NODE_VARIABLE}, POLY_TYPE_FLOAT},
        {"rand()", {POLY_CODE_RAND}, POLY_TYPE_FLOAT},
        {"max((1), (2))", {POLY_CODE_MAX, POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"four * n", {POLY_CODE_TIMES, POLY_NODE_FLOAT}, POLY_TYPE_FLOAT},
        {"x == 1", {POLY_CODE_EQUAL, POLY_NODE_VARIABLE}, POLY_TYPE_BOOLEAN},
        {"a != (n >= 2) xor true",
         {POLY_CODE_XOR, POLY_CODE_NOT_EQUAL, POLY_NODE_VARIABLE},
         POLY_TYPE_BOOLEAN},
        {"twice(2.5)", {40, POLY_NODE_FLOAT}, POLY_TYPE_INTEGER},
        {"\"text\"", {POLY_NODE_STRING}, POLY_TYPE_STRING},
        {"2147483647", {POLY_NODE_INTEGER}, POLY_TYPE_INTEGER},
        {"1e-400", {POLY_NODE_FLOAT}, POLY_TYPE_FLOAT},
        {"crv_12", {POLY_NODE_OBJECT}, POLY_TYPE_CURVE}};
    for (const ShapeCase_t& testCase : cases)
    {
        const _PolynomialMember* pTree = Compile(testCase.pszText);
        ASSERT_TRUE(pTree) << testCase.pszText << ": " << m_strError.GetString();
        EXPECT_EQ(CodesDown(pTree), testCase.codesDown) << testCase.pszText;
        EXPECT_EQ(pTree->m_iType, testCase.iType) << testCase.pszText;
        EXPECT_EQ(m_strError, CString("untouched")) << testCase.pszText;
    }
}

struct FailureCase_t
{
    const char* pszText;
    const char* pszMessage;
    const char* pszErrorToken;
};

TEST_F(PolynomialCompilerTest, BadExpressionsFailWithTheirMessageAndToken)
{
    const FailureCase_t cases[] = {
        {"2*-3", POLY_ERROR_INCORRECT, "*"},
        {"2/-3", POLY_ERROR_INCORRECT, "/"},
        {"2%-3", POLY_ERROR_INCORRECT, "%"},
        {"2^-1", POLY_ERROR_INCORRECT, "^"},
        {"sin()", POLY_ERROR_PROTOTYPE, "sin"},
        {"sin(1, 2)", POLY_ERROR_PROTOTYPE, "sin"},
        {"1 + true", POLY_ERROR_PROTOTYPE, "+"},
        {"abs(a)", POLY_ERROR_PROTOTYPE, "abs"},
        {"(1 + 2", POLY_ERROR_UNBALANCED, "("},
        {"1 + 2)", POLY_ERROR_UNBALANCED, ")"},
        {"1 +", POLY_ERROR_INCORRECT, "+"},
        {"* 2", POLY_ERROR_INCORRECT, "*"},
        {"max(,1)", POLY_ERROR_PROTOTYPE, "max"},
        {"max(1,)", POLY_ERROR_INCORRECT, ")"},
        {"1, 2", POLY_ERROR_INCORRECT, ","},
        {"y + 1", POLY_ERROR_INCORRECT, "y"},
        {"1 2", POLY_ERROR_INCORRECT, "2"},
        {"x = 1", POLY_ERROR_INCORRECT, "="},
        {"sin 1", POLY_ERROR_INCORRECT, "sin"},
        {"2147483648", POLY_ERROR_INCORRECT, "2147483648"},
        {"1e400", POLY_ERROR_INCORRECT, "1e400"},
        {"1 # 2", POLY_ERROR_INVALID_CHARACTER, "#"},
        {"getvalue + 1", POLY_ERROR_UNFINISHED_CALL, "getvalue"},
        {"getvalue(1 + 2", POLY_ERROR_UNFINISHED_CALL, "getvalue"},
        {"sum k", POLY_ERROR_EXPECTED_OPEN, "k"},
        {"sum(1, 1, 2, 1, 1)", "Error. 1 is not a valid variable identifier.", "1"},
        {"sum(x, 1, 2, 1, x)", "Error. Variable: x is already declared.", "x"},
        {"sum(k, 1, 2, 1, sum(K, 1, 2, 1, k))", "Error. Variable: K is already declared.", "K"}};
    for (const FailureCase_t& testCase : cases)
    {
        EXPECT_FALSE(Compile(testCase.pszText)) << testCase.pszText;
        EXPECT_EQ(m_strError, CString(testCase.pszMessage)) << testCase.pszText;
        EXPECT_EQ(m_errorToken.GetText(), CString(testCase.pszErrorToken)) << testCase.pszText;
    }
}

TEST_F(PolynomialCompilerTest, EmptyExpressionGivesNoTreeAndNoMessage)
{
    EXPECT_FALSE(Compile("  /* nothing */ "));
    EXPECT_EQ(m_strError, CString("untouched"));
    EXPECT_EQ(m_errorToken.GetType(), -1);
}

TEST_F(PolynomialCompilerTest, TreesKeepValuesSymbolsAndTheNormalisedSource)
{
    const _PolynomialMember* pTree = Compile("  n*x +\n four-(1.5)  ");
    ASSERT_TRUE(pTree);
    EXPECT_EQ(pTree->m_strText, CString("n * x + four - (1.5)"));
    // ((n * x) + four) - 1.5
    const _PolynomialMember* pSum = pTree->m_pChildren[0];
    const _PolynomialMember* pProduct = pSum->m_pChildren[0];
    EXPECT_EQ(pProduct->m_pChildren[0]->m_iCode, POLY_NODE_VARIABLE);
    EXPECT_EQ(pProduct->m_pChildren[0]->m_iValue, m_iN);
    EXPECT_EQ(pProduct->m_pChildren[0]->m_strText, CString("n"));
    // Arguments take the type of the prototype chosen; evaluation still follows the values.
    EXPECT_EQ(pProduct->m_pChildren[0]->m_iType, POLY_TYPE_FLOAT);
    EXPECT_EQ(pProduct->m_pChildren[1]->m_iValue, m_iX);
    // A constant symbol is its value.
    EXPECT_EQ(pSum->m_pChildren[1]->m_iCode, POLY_NODE_FLOAT);
    EXPECT_DOUBLE_EQ(pSum->m_pChildren[1]->m_lfValue, 4.0);
    EXPECT_DOUBLE_EQ(pTree->m_pChildren[1]->m_lfValue, 1.5);
    for (int i = 2; i < POLY_MAX_ARGUMENTS; ++i)
        EXPECT_FALSE(pTree->m_pChildren[i]);
}

// The normalised source is what regenerated program text shows (after Invert, for instance), and it
// must compile to the same tree again.
TEST_F(PolynomialCompilerTest, TheNormalisedSourceKeepsSignsOnTheirNumbersAndParenthesesTight)
{
    const struct
    {
        const char* pszText;
        const char* pszNormalised;
    } cases[] = {{"- 400", "-400"},
                 {"2- -3", "2 - -3"},
                 {"2 - 3", "2 - 3"},
                 {"-( n+1 )*x", "-(n + 1) * x"},
                 {"--x", "--x"},
                 {"+x", "+x"},
                 {"1 < -x", "1 < -x"},
                 {"not a and b", "not a and b"},
                 {"max( -1 ,2.5 )", "max (-1, 2.5)"},
                 {"if(a, -1, 2)", "if (a, -1, 2)"},
                 {"rand()", "rand ()"}};
    for (const auto& testCase : cases)
    {
        const _PolynomialMember* pTree = Compile(testCase.pszText);
        ASSERT_TRUE(pTree) << testCase.pszText << ": " << m_strError.GetString();
        const CString normalised = pTree->m_strText;
        EXPECT_EQ(normalised, CString(testCase.pszNormalised)) << testCase.pszText;
        const std::vector<int> codes = CodesDown(pTree);
        const _PolynomialMember* pAgain = Compile(normalised);
        ASSERT_TRUE(pAgain) << normalised.GetString();
        EXPECT_EQ(CodesDown(pAgain), codes) << normalised.GetString();
        EXPECT_EQ(pAgain->m_strText, normalised);
    }
}

TEST_F(PolynomialCompilerTest, NarrowingWarnsThroughTheSinkOnly)
{
    CTestSink sink;
    ASSERT_TRUE(Compile("twice(x) + twice(2)", &sink));
    ASSERT_EQ(sink.m_arrWarnings.GetSize(), 1);
    EXPECT_EQ(sink.m_arrWarnings[0],
              CString("Line 7: Conversion from Float to Integer. Possible loss of data.\n"));
    // The formula generator has no sink and compiles silently.
    EXPECT_TRUE(Compile("twice(x)"));

    _PolynomialMember* pFloat = NewFloatMember(1.5);
    EXPECT_TRUE(m_compiler.ConvertMember(POLY_TYPE_INTEGER, pFloat, &sink));
    EXPECT_EQ(pFloat->m_iType, POLY_TYPE_INTEGER);
    EXPECT_EQ(sink.m_arrWarnings.GetSize(), 2);
    EXPECT_TRUE(m_compiler.ConvertMember(POLY_TYPE_FLOAT, pFloat, &sink));
    EXPECT_FALSE(m_compiler.ConvertMember(POLY_TYPE_BOOLEAN, pFloat, &sink));
    EXPECT_FALSE(m_compiler.ConvertMember(POLY_TYPE_INTEGER, nullptr, &sink));
    FreeTree(pFloat);
}

TEST_F(PolynomialCompilerTest, ValueFunctionBecomesANodeOwningTheSinksInstruction)
{
    CTestSink sink;
    CArray<CToken> tokens;
    ASSERT_TRUE(
        LithoTokenize("getvalue(InputChannel = \"Channel 1\") * 2 ;", tokens, &m_compiler, nullptr, 3, 0));
    tokens.RemoveAt(tokens.GetUpperBound());
    CArray<CToken> consumed;
    _PolynomialMember* pTree =
        m_compiler.CompileTokens(tokens, &m_symbols, &m_strError, &sink, &m_errorToken, &consumed);
    ASSERT_TRUE(pTree) << m_strError.GetString();
    EXPECT_EQ(tokens.GetSize(), 0);
    const _PolynomialMember* pValue = pTree->m_pChildren[0];
    EXPECT_EQ(pValue->m_iCode, POLY_CODE_GET_VALUE);
    EXPECT_EQ(pValue->m_iType, POLY_TYPE_FLOAT);
    EXPECT_TRUE(pValue->m_pInstruction);
    EXPECT_EQ(pTree->m_strText, CString("getvalue (InputChannel = \"Channel 1\") * 2"));
    // The sink parses the function and its list; the expression keeps the tokens of its own.
    ASSERT_EQ(sink.m_arrStatement.GetSize(), 6);
    EXPECT_EQ(sink.m_arrStatement[0].GetText(), CString("getvalue"));
    EXPECT_EQ(sink.m_arrStatement[5].GetText(), CString(")"));
    ASSERT_EQ(consumed.GetSize(), 2);
    EXPECT_EQ(consumed[0].GetText(), CString("*"));

    // A copy copies the instruction through its class.
    _PolynomialMember* pCopy = CopyTree(pTree);
    ASSERT_TRUE(pCopy);
    EXPECT_TRUE(pCopy->m_pChildren[0]->m_pInstruction);
    EXPECT_NE(pCopy->m_pChildren[0]->m_pInstruction, pValue->m_pInstruction);
    FreeTree(pCopy);
    FreeTree(pTree);

    // Without a sink, or when the sink refuses the statement, the operand makes no node.
    EXPECT_FALSE(Compile("getvalue(InputChannel = \"Channel 1\")"));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_INCORRECT));
    sink.m_bAccept = false;
    EXPECT_FALSE(Compile("getvalue()", &sink));
    EXPECT_EQ(m_errorToken.GetType(), LITHO_TOKEN_VALUE_FUNCTION);
    EXPECT_EQ(m_errorToken.GetLineNumber(), 1);
}

TEST_F(PolynomialCompilerTest, SumDeclaresItsRunningVariableReadOnly)
{
    const _PolynomialMember* pTree = Compile("sum(k, 1, 10, 1, k * 2)");
    ASSERT_TRUE(pTree) << m_strError.GetString();
    EXPECT_EQ(pTree->m_iCode, POLY_CODE_SUM);
    const int index = SymbolTableFind(&m_symbols, "k");
    ASSERT_GE(index, 0);
    const CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(&m_symbols, index);
    EXPECT_EQ(ValueGetType(&pSymbol->m_value), COMPILER_VALUE_EMPTY);
    EXPECT_FALSE(SymbolIsConstant(pSymbol));
    EXPECT_TRUE(SymbolIsReadOnly(pSymbol));
    // It stays declared, so the next expression cannot declare it again.
    EXPECT_FALSE(Compile("sum(k, 1, 2, 1, 1.0)"));
}

TEST_F(PolynomialCompilerTest, TokensAreConsumedUpToTheError)
{
    CArray<CToken> tokens;
    ASSERT_TRUE(LithoTokenize("1 + ( 2 ; 3", tokens, &m_compiler, nullptr, 1, 0));
    CArray<CToken> consumed;
    EXPECT_FALSE(
        m_compiler.CompileTokens(tokens, &m_symbols, &m_strError, nullptr, &m_errorToken, &consumed));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_INCORRECT));
    EXPECT_EQ(m_errorToken.GetText(), CString(";"));
    EXPECT_EQ(consumed.GetSize(), 5);
    ASSERT_EQ(tokens.GetSize(), 1);
    EXPECT_EQ(tokens[0].GetText(), CString("3"));
}

TEST_F(PolynomialCompilerTest, NestingBeyondTheLimitIsRefusedWithItsLine)
{
    const CString deepest = Repeat("(", POLY_MAX_NESTING) + "1" + Repeat(")", POLY_MAX_NESTING);
    EXPECT_TRUE(Compile(deepest));

    EXPECT_FALSE(
        Compile("\n\n" + Repeat("(", POLY_MAX_NESTING + 1) + "1" + Repeat(")", POLY_MAX_NESTING + 1)));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_NESTING));
    EXPECT_EQ(m_errorToken.GetText(), CString("("));
    EXPECT_EQ(m_errorToken.GetLineNumber(), 3);
    EXPECT_EQ(m_errorToken.GetPosition(), 2 + POLY_MAX_NESTING);

    EXPECT_FALSE(Compile(Repeat("(", 10000) + "1" + Repeat(")", 10000)));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_NESTING));

    // Signs and long chains nest in the tree rather than in parentheses.
    EXPECT_FALSE(Compile(Repeat("- ", 100000) + "1"));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_NESTING));
    EXPECT_FALSE(Compile("1" + Repeat(" + 1", 100000)));
    EXPECT_EQ(m_strError, CString(POLY_ERROR_NESTING));
    EXPECT_TRUE(Compile(Repeat("- ", POLY_MAX_NESTING - 1) + "1"));
}

TEST_F(PolynomialCompilerTest, HugeLiteralsAreUnreadable)
{
    for (const CString& literal : {CString('9', 5000), CString('1', 11),
                                   CString("1") + CString('0', 400) + ".0", CString("4294967296")})
    {
        EXPECT_FALSE(Compile(literal)) << literal.GetString();
        EXPECT_EQ(m_strError, CString(POLY_ERROR_INCORRECT));
    }
    const _PolynomialMember* pSmallest = Compile("-2147483647 - 1");
    ASSERT_TRUE(pSmallest);
    EXPECT_EQ(pSmallest->m_iType, POLY_TYPE_INTEGER);
}

TEST_F(PolynomialCompilerTest, RegistryAnswersByNameAndCode)
{
    EXPECT_EQ(m_compiler.GetCodeByName("ATAN2"), POLY_CODE_ATAN2);
    EXPECT_EQ(m_compiler.GetCodeByName("xor"), POLY_CODE_XOR);
    EXPECT_EQ(m_compiler.GetCodeByName("nothing"), -1);
    EXPECT_EQ(m_compiler.GetPriorityByName("^"), 6);
    EXPECT_EQ(m_compiler.GetPriority(POLY_CODE_OR), 1);
    EXPECT_EQ(m_compiler.GetPriority(POLY_CODE_SIN), -1);

    int types[POLY_MAX_ARGUMENTS] = {};
    EXPECT_EQ(m_compiler.GetPrototype("if", 1, types), 3);
    EXPECT_EQ(std::vector<int>(types, types + 5),
              (std::vector<int>{POLY_TYPE_BOOLEAN, POLY_TYPE_INTEGER, POLY_TYPE_INTEGER, POLY_TYPE_NONE,
                                POLY_TYPE_NONE}));
    EXPECT_EQ(m_compiler.GetPrototype("if", 2, types), 0);
    EXPECT_EQ(m_compiler.GetPrototype("+", 2, types), 1);
    EXPECT_EQ(m_compiler.GetPrototype("rand", 0, types), 0);
    EXPECT_EQ(m_compiler.GetPrototype("nothing", 0, types), -1);

    CPolynomialCompiler base;
    base.InitInfo();
    CStringArray names;
    base.GetInfo()->GetFunctionNames(names);
    ASSERT_EQ(names.GetSize(), 23);
    EXPECT_EQ(names[0], CString("rand"));
    EXPECT_EQ(names[22], CString("if"));
    EXPECT_EQ(base.GetInfo()->m_arrOperators.GetSize(), 16);
    ASSERT_EQ(base.GetInfo()->m_arrDataTypes.GetSize(), 3);
    EXPECT_EQ(base.GetInfo()->m_arrDataTypes[1]->m_strName, CString("Float"));
    EXPECT_EQ(base.GetInfo()->FindDataTypeByName("BOOLEAN")->m_iCode, POLY_TYPE_BOOLEAN);
}

TEST(PolynomialCompilerInfoTest, RegistrationRefusesWhatClashes)
{
    CPolynomialCompilerInfo info;
    const _PolynomialCompilerPrototype_t prototypes[5] = {
        MakePrototype(POLY_TYPE_FLOAT), MakePrototype(POLY_TYPE_FLOAT), MakePrototype(POLY_TYPE_FLOAT),
        MakePrototype(POLY_TYPE_FLOAT), MakePrototype(POLY_TYPE_FLOAT)};
    EXPECT_TRUE(info.AddFunction(1, "f", prototypes, 4, 0, 0));
    EXPECT_FALSE(info.AddFunction(2, "g", prototypes, 5, 0, 0));
    EXPECT_FALSE(info.AddFunction(1, "h", prototypes, 1, 0, 0));
    EXPECT_FALSE(info.AddFunction(-1, "h", prototypes, 1, 0, 0));
    EXPECT_FALSE(info.AddFunction(3, "", prototypes, 1, 0, 0));
    EXPECT_FALSE(info.AddOperator(1, "#", prototypes, 1, 3));
    EXPECT_FALSE(info.AddOperator(4, "#", prototypes, 1, 10));
    EXPECT_FALSE(info.AddOperator(4, "", prototypes, 1, 3));
    EXPECT_TRUE(info.AddOperator(4, "longer", prototypes, 0, 0));
    EXPECT_EQ(info.FindOperator(4)->m_strSymbol, CString("long"));
    EXPECT_EQ(info.FindOperator(4)->m_iPrototypeCount, 1);
    EXPECT_FALSE(info.AddFunction(4, "k", prototypes, 1, 0, 0));
    EXPECT_TRUE(info.AddDataType(7, "Thing"));
    EXPECT_FALSE(info.AddDataType(7, "Other"));
    EXPECT_TRUE(info.IsCodeUsed(4));
    EXPECT_FALSE(info.IsCodeUsed(7));
    EXPECT_EQ(info.FindFunctionByName("F")->m_iCode, 1);

    const CPolynomialCompilerDataTypeInfo integer(POLY_TYPE_INTEGER, "Integer");
    const CPolynomialCompilerDataTypeInfo floating(POLY_TYPE_FLOAT, "Float");
    const CPolynomialCompilerDataTypeInfo loop(POLY_TYPE_LOOPVAR, "LoopVar");
    BOOL bWarning = FALSE;
    EXPECT_TRUE(integer.CanConvertTo(POLY_TYPE_FLOAT, &bWarning, nullptr));
    EXPECT_TRUE(loop.CanConvertTo(POLY_TYPE_FLOAT, &bWarning, nullptr));
    EXPECT_FALSE(bWarning);
    EXPECT_TRUE(floating.CanConvertTo(POLY_TYPE_INTEGER, &bWarning, nullptr));
    EXPECT_TRUE(bWarning);
    EXPECT_FALSE(integer.CanConvertTo(POLY_TYPE_BOOLEAN, nullptr, nullptr));
    EXPECT_FALSE(loop.CanConvertTo(POLY_TYPE_INTEGER, nullptr, nullptr));
}
