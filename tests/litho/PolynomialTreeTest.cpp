#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/AllocationWatch.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialCompiler.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoImageWords.h"

namespace
{
// A value function's instruction that holds 2.5 and folds into the constant 42.
class CValueInstruction : public CLithoInstruction
{
public:
    CLithoInstruction* CreateCopy() const override { return new CValueInstruction(*this); }
    BOOL GetReturnValue(LithoProgram_t*, CompilerValue_t* pValue) const override
    {
        ValueSetFloat(pValue, 2.5);
        return TRUE;
    }
    BOOL FoldConstants(LithoProgram_t*, CStringArray*, _PolynomialMember** ppReplacement) override
    {
        *ppReplacement = NewIntegerMember(42);
        return TRUE;
    }
};

class PolynomialTreeTest : public ::testing::Test
{
protected:
    PolynomialTreeTest()
    {
        m_compiler.InitInfo();
        SymbolTableInit(&m_symbols);
        CompilerValue_t value;
        ValueSetFloat(&value, 1.0);
        SymbolTableAdd(&m_symbols, "x", &value, 0, 0);
        ValueSetInteger(&value, 5);
        SymbolTableAdd(&m_symbols, "n", &value, 0, 0);
    }
    ~PolynomialTreeTest() override
    {
        for (_PolynomialMember* pTree : m_arrTrees)
            FreeTree(pTree);
        SymbolTableDestroy(&m_symbols);
    }

    // The compiled tree, owned by the fixture.
    _PolynomialMember* Tree(const char* pszText)
    {
        CString error;
        _PolynomialMember* pTree = m_compiler.Compile(pszText, &m_symbols, &error, nullptr, nullptr, 1, 0);
        EXPECT_TRUE(pTree) << pszText << ": " << error.GetString();
        m_arrTrees.push_back(pTree);
        return pTree;
    }

    // A hand-made call the compiler would refuse, owned by its caller.
    static _PolynomialMember* Node(int code, _PolynomialMember* pFirst, _PolynomialMember* pSecond = nullptr)
    {
        _PolynomialMember* pChildren[POLY_MAX_ARGUMENTS] = {pFirst, pSecond};
        return NewCallMember(code, pChildren);
    }

    // The same, owned by the fixture.
    _PolynomialMember* Call(int code, _PolynomialMember* pFirst, _PolynomialMember* pSecond = nullptr)
    {
        m_arrTrees.push_back(Node(code, pFirst, pSecond));
        return m_arrTrees.back();
    }

    int Run(const _PolynomialMember* pTree, CompilerValue_t* pValue)
    {
        return Evaluate(pTree, &m_symbols, pValue, nullptr, nullptr);
    }

    CPolynomialCompiler m_compiler;
    CompilerSymbolTable_t m_symbols;
    std::vector<_PolynomialMember*> m_arrTrees;
};

struct ValueCase_t
{
    const char* pszText;
    int iError;
    int iType;
    double lfValue;
};

std::uint32_t WordAt(const std::vector<BYTE>& bytes, int index)
{
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | bytes[static_cast<std::size_t>(index * 4 + i)];
    return word;
}
} // namespace

TEST_F(PolynomialTreeTest, ExpressionsEvaluateToTheirValues)
{
    constexpr int I = COMPILER_VALUE_INTEGER;
    constexpr int B = COMPILER_VALUE_BOOLEAN;
    constexpr int F = COMPILER_VALUE_FLOAT;
    const ValueCase_t cases[] = {
        {"7/2", 0, F, 3.5},
        {"7%2", 0, I, 1},
        {"-7%2", 0, I, -1},
        {"7.5%2", 0, F, 1.5},
        {"2^10", 0, I, 1024},
        {"2^(-1)", 0, I, 1},
        {"2.0^(-1)", 0, F, 0.5},
        {"(-2)^3", 0, I, -8},
        {"0^0", 0, I, 1},
        {"1/0", POLY_EVAL_DIVISION_BY_ZERO, 0, 0},
        {"1%0", POLY_EVAL_DIVISION_BY_ZERO, 0, 0},
        {"1.0/0.0", POLY_EVAL_DIVISION_BY_ZERO, 0, 0},
        {"1.5%0.0", POLY_EVAL_DIVISION_BY_ZERO, 0, 0},
        {"sqrt(-1)", POLY_EVAL_NEGATIVE_ROOT, 0, 0},
        {"ln(0)", POLY_EVAL_LOGARITHM, 0, 0},
        {"log(-1)", POLY_EVAL_LOGARITHM, 0, 0},
        {"log(1000)", 0, F, 3},
        {"acos(1.5)", POLY_EVAL_ARC_RANGE, 0, 0},
        {"asin(-1.5)", POLY_EVAL_ARC_RANGE, 0, 0},
        {"acos(1)", 0, F, 0},
        {"round(2.5)", 0, I, 3},
        {"round(-2.5)", 0, I, -2},
        {"round(-2.6)", 0, I, -3},
        {"floor(-0.5)", 0, I, -1},
        {"ceil(-0.5)", 0, I, 0},
        {"H(0)", 0, I, 0},
        {"H(0.001)", 0, I, 1},
        {"false and (1/0 > 0)", 0, B, 0},
        {"true or (1/0 > 0)", 0, B, 1},
        {"true and (1/0 > 0)", POLY_EVAL_DIVISION_BY_ZERO, 0, 0},
        {"if(true, 1, 1/0)", 0, I, 1},
        {"if(false, 1, 2.5)", 0, F, 2.5},
        {"if(1 > 2, 1, 2)", 0, I, 2},
        {"x == 1", 0, B, 1},
        {"n == 5.0", 0, B, 1},
        {"true == (1 < 2)", 0, B, 1},
        {"true != true", 0, B, 0},
        {"true xor false", 0, B, 1},
        {"not (n >= 5)", 0, B, 0},
        {"max(1, 2)", 0, I, 2},
        {"min(1, 2.5)", 0, F, 1},
        {"abs(-3)", 0, I, 3},
        {"abs(-x)", 0, F, 1},
        {"-x", 0, F, -1},
        {"atan2(1, 0) * 2", 0, F, M_PI},
        {"exp(0) + cos(0) + cosh(0) + sin(0) + sinh(0) + tan(0) + tanh(0) + atan(0)", 0, F, 3},
        {"n * 2 - 1", 0, I, 9},
        {"n / 2", 0, F, 2.5},
        // 32-bit integers wrap and conversions to Integer saturate.
        {"2147483647 + 1", 0, I, INT_MIN},
        {"(-2147483647 - 1) - 1", 0, I, INT_MAX},
        {"(-2147483647 - 1) % (-1)", 0, I, 0},
        {"(-2147483647 - 1) * (-1)", 0, I, INT_MIN},
        {"-(-2147483647 - 1)", 0, I, INT_MIN},
        {"abs(-2147483647 - 1)", 0, I, INT_MIN},
        {"65536 * 65536", 0, I, 0},
        {"2^31", 0, I, INT_MIN},
        {"2^32", 0, I, 0},
        {"round(1e300)", 0, I, INT_MAX},
        {"floor(-1e300)", 0, I, INT_MIN},
        {"ceil(1e300 * 1e300 - 1e300 * 1e300)", 0, I, 0}};
    for (const ValueCase_t& testCase : cases)
    {
        CompilerValue_t value;
        ASSERT_EQ(Run(Tree(testCase.pszText), &value), testCase.iError) << testCase.pszText;
        if (testCase.iError)
            continue;
        EXPECT_EQ(value.m_iType, testCase.iType) << testCase.pszText;
        if (testCase.iType == COMPILER_VALUE_FLOAT)
            EXPECT_NEAR(value.m_lfValue, testCase.lfValue, 1e-12) << testCase.pszText;
        else
            EXPECT_EQ(value.m_iValue, static_cast<int>(testCase.lfValue)) << testCase.pszText;
    }
}

TEST_F(PolynomialTreeTest, IntegerPowerSquaresItsWayThroughHugeExponents)
{
    CompilerValue_t value;
    ASSERT_EQ(Run(Tree("3^2147483647"), &value), 0);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_INTEGER);
    // 3 to the 2^31 is 1 modulo 2^32, so the result is the inverse of 3.
    EXPECT_EQ(static_cast<std::uint32_t>(value.m_iValue) * 3u, 1u);
    ASSERT_EQ(Run(Tree("(-1)^2147483647"), &value), 0);
    EXPECT_EQ(value.m_iValue, -1);
}

TEST_F(PolynomialTreeTest, OperandsOfTheWrongTypeGiveCode16WithAResult)
{
    CompilerValue_t value;
    EXPECT_EQ(Run(Call(POLY_CODE_ABS, NewBooleanMember(true)), &value), POLY_EVAL_WRONG_TYPE);
    EXPECT_EQ(Run(Call(POLY_CODE_SIN, NewBooleanMember(true)), &value), POLY_EVAL_WRONG_TYPE);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_FLOAT);
    EXPECT_EQ(value.m_lfValue, 0.0);
    EXPECT_EQ(Run(Call(POLY_CODE_NOT, NewIntegerMember(1)), &value), POLY_EVAL_WRONG_TYPE);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_BOOLEAN);
    EXPECT_EQ(value.m_iValue, 1);
    EXPECT_EQ(Run(Call(POLY_CODE_PLUS, NewFloatMember(1.5), NewStringMember("a")), &value),
              POLY_EVAL_WRONG_TYPE);
    EXPECT_EQ(value.m_lfValue, 1.5);
}

TEST_F(PolynomialTreeTest, MissingPartsGiveTheirCodes)
{
    CompilerValue_t value;
    EXPECT_EQ(Run(nullptr, &value), POLY_EVAL_NULL_NODE);
    // An operand that is not there reads as the empty value.
    EXPECT_EQ(Run(Call(POLY_CODE_PLUS, NewIntegerMember(1)), &value), POLY_EVAL_WRONG_TYPE);
    _PolynomialMember* pMissing = NewVariableMember(99, "gone");
    m_arrTrees.push_back(pMissing);
    EXPECT_EQ(Run(pMissing, &value), POLY_EVAL_NO_VARIABLE);
    // The sampling functions are unknown until the formula generator's compiler registers them.
    for (int code : {-1, 39, 45, 61})
    {
        _PolynomialMember* pUnknown = Call(code, nullptr);
        EXPECT_EQ(Run(pUnknown, &value), POLY_EVAL_UNKNOWN_CODE) << code;
    }
    // A sum without its limits has no step.
    EXPECT_EQ(Run(Call(POLY_CODE_SUM, nullptr), &value), POLY_EVAL_SUM_STEP);
    // A value function without an instruction, or with one that holds no value.
    EXPECT_EQ(Run(Call(POLY_CODE_GET_VALUE, nullptr), &value), POLY_EVAL_NO_VALUE);
    _PolynomialMember* pBase = NewValueFunctionMember(POLY_CODE_GET_VALUE, new CLithoInstruction);
    m_arrTrees.push_back(pBase);
    EXPECT_EQ(Run(pBase, &value), POLY_EVAL_NO_VALUE);
    _PolynomialMember* pHolding = NewValueFunctionMember(POLY_CODE_GET_VALUE, new CValueInstruction);
    m_arrTrees.push_back(pHolding);
    EXPECT_EQ(Run(pHolding, &value), POLY_EVAL_OK);
    EXPECT_EQ(value.m_lfValue, 2.5);
}

TEST_F(PolynomialTreeTest, WithoutATableTheProgramsSymbolsAreRead)
{
    const _PolynomialMember* pTree = Tree("x + 1");
    CompilerValue_t value;
    EXPECT_EQ(Evaluate(pTree, nullptr, &value, nullptr, nullptr), POLY_EVAL_NO_VARIABLE);
    CLithoCodeManager manager;
    SetLithoCodeManager(&manager);
    CompilerValue_t three;
    ValueSetFloat(&three, 3.0);
    SymbolTableAdd(manager.GetSymbolTable(), "x", &three, 0, 0);
    EXPECT_EQ(Evaluate(pTree, nullptr, &value, nullptr, nullptr), POLY_EVAL_OK);
    EXPECT_EQ(value.m_lfValue, 4.0);

    BOOL bOk = FALSE;
    EXPECT_TRUE(EvaluateBoolean(Tree("x > 2"), nullptr, &bOk));
    EXPECT_TRUE(bOk);
    EXPECT_FALSE(EvaluateBoolean(Tree("x + 2"), nullptr, &bOk));
    EXPECT_TRUE(bOk);
    EXPECT_FALSE(EvaluateBoolean(Tree("1 / 0 > x"), nullptr, &bOk));
    EXPECT_FALSE(bOk);
    bOk = 7;
    EXPECT_FALSE(EvaluateBoolean(nullptr, nullptr, &bOk));
    EXPECT_EQ(bOk, 7);
    SetLithoCodeManager(nullptr);
}

TEST_F(PolynomialTreeTest, RandStaysWithinZeroAndOneAndReachesOne)
{
    const _PolynomialMember* pTree = Tree("rand()");
    std::srand(1);
    bool bReachedOne = false;
    for (int i = 0; i < 1000000 && !bReachedOne; ++i)
    {
        CompilerValue_t value;
        ASSERT_EQ(Run(pTree, &value), POLY_EVAL_OK);
        ASSERT_GE(value.m_lfValue, 0.0);
        ASSERT_LE(value.m_lfValue, 1.0);
        bReachedOne = value.m_lfValue == 1.0;
    }
    EXPECT_TRUE(bReachedOne);
}

TEST_F(PolynomialTreeTest, StringConstantKeepsNineteenCharacters)
{
    CompilerValue_t value;
    ASSERT_EQ(Run(Tree("\"twenty-two characters\""), &value), POLY_EVAL_OK);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_STRING);
    EXPECT_STREQ(value.m_szText, "\"twenty-two charact");
}

TEST_F(PolynomialTreeTest, ConstantTellsTreesThatDependOnTheRun)
{
    EXPECT_TRUE(IsConstant(nullptr));
    EXPECT_TRUE(IsConstant(Tree("1 + 2 * sin(0.5)")));
    EXPECT_TRUE(IsConstant(Tree("\"text\"")));
    EXPECT_FALSE(IsConstant(Tree("1 + 2 * x")));
    EXPECT_FALSE(IsConstant(Tree("if(true, 1, 2)")));
    EXPECT_FALSE(IsConstant(Tree("rand() + 1")));
    EXPECT_FALSE(IsConstant(Call(POLY_CODE_PLUS, NewIntegerMember(1), Node(POLY_CODE_GET_VALUE, nullptr))));
}

TEST_F(PolynomialTreeTest, FoldingTurnsConstantPartsIntoTheirValues)
{
    _PolynomialMember* pTree =
        m_compiler.Compile("x * (2 + 3.5)", &m_symbols, nullptr, nullptr, nullptr, 1, 0);
    ASSERT_TRUE(pTree);
    LithoProgram_t* pNoProgram = nullptr;
    EXPECT_TRUE(FoldConstants(&pTree, pNoProgram, nullptr));
    EXPECT_EQ(pTree->m_iCode, POLY_CODE_TIMES);
    EXPECT_EQ(pTree->m_pChildren[1]->m_iCode, POLY_NODE_FLOAT);
    EXPECT_EQ(pTree->m_pChildren[1]->m_lfValue, 5.5);
    EXPECT_EQ(GetText(pTree), CString("x * (2 + 3.5)"));
    m_arrTrees.push_back(pTree);

    _PolynomialMember* pConstant = m_compiler.Compile("2 ^ 3", &m_symbols, nullptr, nullptr, nullptr, 1, 0);
    EXPECT_TRUE(FoldConstants(&pConstant, nullptr, nullptr));
    EXPECT_EQ(pConstant->m_iCode, POLY_NODE_INTEGER);
    EXPECT_EQ(pConstant->m_iValue, 8);
    // The source text stays with the folded root.
    EXPECT_EQ(GetText(pConstant), CString("2 ^ 3"));
    m_arrTrees.push_back(pConstant);

    // A division by zero stays for the run to meet; a String cannot become a constant node.
    _PolynomialMember* pDivision = m_compiler.Compile("1 / 0", &m_symbols, nullptr, nullptr, nullptr, 1, 0);
    EXPECT_TRUE(FoldConstants(&pDivision, nullptr, nullptr));
    EXPECT_EQ(pDivision->m_iCode, POLY_CODE_DIVIDE);
    m_arrTrees.push_back(pDivision);
    _PolynomialMember* pString = NewStringMember("'abc'");
    EXPECT_FALSE(FoldConstants(&pString, nullptr, nullptr));
    EXPECT_EQ(pString->m_iCode, POLY_NODE_STRING);
    m_arrTrees.push_back(pString);

    // An instruction inside the expression offers what stands for it.
    _PolynomialMember* pValue = NewValueFunctionMember(POLY_CODE_GET_VALUE, new CValueInstruction);
    EXPECT_TRUE(FoldConstants(&pValue, nullptr, nullptr));
    EXPECT_EQ(pValue->m_iCode, POLY_NODE_INTEGER);
    EXPECT_EQ(pValue->m_iValue, 42);
    m_arrTrees.push_back(pValue);

    _PolynomialMember* pNull = nullptr;
    EXPECT_FALSE(FoldConstants(&pNull, nullptr, nullptr));
    EXPECT_FALSE(FoldConstants(nullptr, nullptr, nullptr));
}

TEST_F(PolynomialTreeTest, FactorsAndAddendsCombineWithTrees)
{
    _PolynomialMember* pConstant = NewIntegerMember(3);
    EXPECT_TRUE(MultiplyByConstant(&pConstant, nullptr, 2.0));
    EXPECT_EQ(pConstant->m_iCode, POLY_NODE_FLOAT);
    EXPECT_EQ(pConstant->m_lfValue, 6.0);
    EXPECT_TRUE(AddConstant(&pConstant, nullptr, -0.5));
    EXPECT_EQ(pConstant->m_lfValue, 5.5);
    m_arrTrees.push_back(pConstant);

    _PolynomialMember* pVariable = m_compiler.Compile("n", &m_symbols, nullptr, nullptr, nullptr, 1, 0);
    EXPECT_TRUE(AddConstant(&pVariable, nullptr, 1.0));
    EXPECT_TRUE(MultiplyByConstant(&pVariable, nullptr, 10.0));
    m_arrTrees.push_back(pVariable);
    EXPECT_EQ(pVariable->m_iCode, POLY_CODE_TIMES);
    EXPECT_EQ(pVariable->m_pChildren[0]->m_iCode, POLY_CODE_PLUS);
    EXPECT_EQ(pVariable->m_pChildren[1]->m_lfValue, 10.0);
    CompilerValue_t value;
    ASSERT_EQ(Run(pVariable, &value), POLY_EVAL_OK);
    EXPECT_EQ(value.m_lfValue, 60.0);

    _PolynomialMember* pBroken = m_compiler.Compile("1 % 0", &m_symbols, nullptr, nullptr, nullptr, 1, 0);
    EXPECT_TRUE(MultiplyByConstant(&pBroken, nullptr, 2.0));
    EXPECT_EQ(pBroken->m_iCode, POLY_CODE_MODULO);
    m_arrTrees.push_back(pBroken);
    _PolynomialMember* pBoolean = NewBooleanMember(true);
    EXPECT_FALSE(AddConstant(&pBoolean, nullptr, 1.0));
    EXPECT_EQ(pBoolean->m_iCode, POLY_NODE_BOOLEAN);
    m_arrTrees.push_back(pBoolean);
    EXPECT_FALSE(MultiplyByConstant(nullptr, nullptr, 2.0));
}

TEST_F(PolynomialTreeTest, CopiesAreDeepButLeaveTypeAndObject)
{
    _PolynomialMember* pTree = Tree("max(n, 2) + 1.5");
    pTree->m_pObject = reinterpret_cast<CGraph*>(pTree);
    _PolynomialMember* pCopy = CopyTree(pTree);
    m_arrTrees.push_back(pCopy);
    ASSERT_TRUE(pCopy);
    EXPECT_EQ(pCopy->m_iCode, POLY_CODE_PLUS);
    EXPECT_EQ(pCopy->m_strText, pTree->m_strText);
    EXPECT_NE(pCopy->m_pChildren[0], pTree->m_pChildren[0]);
    EXPECT_EQ(pCopy->m_pChildren[0]->m_pChildren[0]->m_iCode, POLY_NODE_VARIABLE);
    EXPECT_EQ(pCopy->m_pChildren[1]->m_lfValue, 1.5);
    EXPECT_EQ(pCopy->m_iType, 0);
    EXPECT_FALSE(pCopy->m_pObject);
    pTree->m_pObject = nullptr;
    CompilerValue_t original;
    CompilerValue_t copied;
    ASSERT_EQ(Run(pTree, &original), POLY_EVAL_OK);
    ASSERT_EQ(Run(pCopy, &copied), POLY_EVAL_OK);
    EXPECT_EQ(copied.m_lfValue, original.m_lfValue);
    EXPECT_FALSE(CopyTree(nullptr));
}

TEST_F(PolynomialTreeTest, SerialisedTreeIsTheDspForm)
{
    const _PolynomialMember* pTenth = Tree("0.1");
    int size = 0;
    const int bytes = SerializeTree(nullptr, pTenth, true, &size);
    EXPECT_EQ(bytes, 36);
    EXPECT_EQ(size, 56);
    std::vector<BYTE> image(static_cast<std::size_t>(bytes));
    EXPECT_EQ(SerializeTree(image.data(), pTenth, false, nullptr), bytes);
    EXPECT_EQ(WordAt(image, 0), static_cast<std::uint32_t>(POLY_NODE_FLOAT));
    const float tenth = 0.1f;
    std::uint32_t tenthWord = 0;
    std::memcpy(&tenthWord, &tenth, sizeof tenthWord);
    EXPECT_EQ(WordAt(image, 1), tenthWord);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(WordAt(image, i), LITHO_IMAGE_ABSENT);

    // n + 1: the node, then each child behind its marker; the value function's instruction
    // behind the last marker as its node record.
    _PolynomialMember* pValue = NewValueFunctionMember(POLY_CODE_GET_VALUE, new CLithoInstruction);
    _PolynomialMember* pSum = Call(POLY_CODE_PLUS, NewVariableMember(1, "n"), pValue);
    size = 0;
    const int sumBytes = SerializeTree(nullptr, pSum, true, &size);
    EXPECT_EQ(sumBytes, 12 + (4 + 36) + (4 + 36 + 8) + 3 * 4 + 4);
    EXPECT_EQ(size, 3 * 56 + 32);
    std::vector<BYTE> sum(static_cast<std::size_t>(sumBytes));
    SerializeTree(sum.data(), pSum, false, nullptr);
    EXPECT_EQ(WordAt(sum, 0), static_cast<std::uint32_t>(POLY_CODE_PLUS));
    EXPECT_EQ(WordAt(sum, 3), LITHO_IMAGE_PRESENT);
    EXPECT_EQ(WordAt(sum, 4), static_cast<std::uint32_t>(POLY_NODE_VARIABLE));
    EXPECT_EQ(WordAt(sum, 6), 1u);
    EXPECT_EQ(WordAt(sum, 13), LITHO_IMAGE_PRESENT);
    // The value function's own form ends with its instruction's marker, id and kind.
    EXPECT_EQ(WordAt(sum, 22), LITHO_IMAGE_PRESENT);
    EXPECT_EQ(WordAt(sum, 23), static_cast<std::uint32_t>(pValue->m_pInstruction->GetNode()->m_iId));
    EXPECT_EQ(WordAt(sum, 24), static_cast<std::uint32_t>(LITHO_NODE_NONE));
    EXPECT_EQ(WordAt(sum, static_cast<int>(sum.size() / 4) - 1), LITHO_IMAGE_ABSENT);
    EXPECT_EQ(SerializeTree(nullptr, nullptr, true, &size), 0);
}

TEST_F(PolynomialTreeTest, EvaluationAllocatesNothing)
{
    // (((x * n + 0.001) * x + 0.002) ...: a thousand nodes.
    CString text = "x";
    for (int k = 1; k <= 250; ++k)
    {
        CString step;
        step.Format("(%s) * %s + %g", text.GetString(), k % 2 ? "n" : "x", k * 0.001);
        text = step;
    }
    const _PolynomialMember* pTree = Tree(text);
    CompilerValue_t value;
    CompilerValue_t variable;
    CAllocationWatch watch;
    for (int i = 0; i < 100; ++i)
    {
        ValueSetFloat(&variable, 0.5 + i * 0.001);
        SymbolTableSetValue(&m_symbols, 0, &variable);
        ASSERT_EQ(Run(pTree, &value), POLY_EVAL_OK);
    }
    watch.Stop();
    EXPECT_EQ(watch.GetTotal(), 0u);
    EXPECT_EQ(value.m_iType, COMPILER_VALUE_FLOAT);
}
