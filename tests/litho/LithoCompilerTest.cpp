#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SymbolTable.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstIf.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstSimple.h"

namespace
{
struct Compiled_t
{
    std::unique_ptr<CLithoInstBlock> pRoot;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

Compiled_t CompileWith(CLithoCompiler& compiler, const std::string& text)
{
    Compiled_t compiled;
    compiled.pRoot.reset(compiler.CompileText(CString(text.c_str())));
    for (int i = 0; i < compiler.GetErrorCount(); ++i)
        compiled.errors.emplace_back(compiler.GetError(i).GetString());
    for (int i = 0; i < compiler.GetWarningCount(); ++i)
        compiled.warnings.emplace_back(compiler.GetWarning(i).GetString());
    return compiled;
}

Compiled_t Compile(const std::string& text)
{
    CLithoCompiler compiler;
    return CompileWith(compiler, text);
}

int KindOf(const CLithoInstruction* pInstruction)
{
    return pInstruction ? pInstruction->GetNode()->m_iKind : LITHO_NODE_NONE;
}

// A program's text: the main block around the lines, declarations first.
std::string Program(const std::string& declarations, const std::string& statements)
{
    return "begin\n" + declarations + statements + "end\n";
}

struct MessageCase_t
{
    const char* pszName;
    std::string text;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};
} // namespace

// Each text gives exactly these messages, and a tree exactly when there is no error.
TEST(LithoCompilerTest, ProgramsGiveTheirMessagesWithTheirLines)
{
    const MessageCase_t cases[] = {
        {"empty text", "", {"Line 1: Error. Unexpected end of file.\n"}, {}},
        {"only comments", "// one\n/* two\n*/\n", {"Line 1: Error. Unexpected end of file.\n"}, {}},
        {"begin and end", "begin end", {}, {}},
        {"code after the main end",
         "begin\nend\n\nline(end = (1, 2))\n",
         {},
         {"Line 4: Warning. Unreachable code found after \"End\": \"line\".\n"}},
        {"declaration after a statement",
         Program("", "sleep(milliseconds = 1)\ninteger a\n"),
         {"Line 3: Error. Cannot declare variables here.\n"},
         {}},
        {"declaration in an inner block",
         Program("", "begin\ninteger a\nend\n"),
         {"Line 3: Error. Cannot declare variables here.\n"},
         {}},
        {"assignment to an undeclared name",
         Program("", "x = 1;\n"),
         {"Line 2: Error. Undefined keyword \"x\".\n"},
         {}},
        {"keyword as a variable name",
         Program("integer i\n", ""),
         {"Line 2: Error. \"i\" is not a valid variable identifier (Identifier 'i' is a keyword).\n"},
         {}},
        {"function as a variable name",
         Program("float GetValue\n", ""),
         {"Line 2: Error. \"GetValue\" is not a valid variable identifier (Identifier 'GetValue' is a "
          "keyword).\n"},
         {}},
        {"statement starting with an argument word",
         Program("", "p = 1;\n"),
         {"Line 2: Error. Unexpected keyword \"p\".\n"},
         {}},
        {"assignment to PI", Program("", "PI = 1;\n"), {"Line 2: Error. \"PI\" cannot be assigned.\n"}, {}},
        {"Float assigned to an Integer",
         Program("integer n\n", "n = 2.5;\n"),
         {},
         {"Line 4: Conversion from Float to Integer. Possible loss of data.\n"}},
        {"Boolean assigned to an Integer",
         Program("integer n\n", "n = true;\n"),
         {"Line 4: Error. Incorrect data type.\n"},
         {}},
        {"declared twice",
         Program("integer n\nfloat N\n", ""),
         {"Line 3: Error. Variable \"N\" is already declared.\n"},
         {}},
        {"unknown constant type",
         Program("const curve c = 1;\n", ""),
         {"Line 2: Error. Unknown data type: curve.\n"},
         {}},
        {"constant without its value",
         Program("const float c 1;\n", ""),
         {"Line 2: Error. Expected \"=\".\n"},
         {}},
        {"numeric constant of a Boolean",
         Program("const numeric c = true;\n", ""),
         {"Line 3: Error. Incorrect data type.\n"},
         {}},
        {"loop from 1 to 1",
         Program("integer n\n", "for (n = 1 to 1) do sleep(milliseconds = 1)\n"),
         {"Line 3: Error. Endless loop.\n"},
         {}},
        {"loop from 1 to 10 by -1",
         Program("integer n\n", "for (n = 1 to 10 step -1) do sleep(milliseconds = 1)\n"),
         {"Line 3: Error. Endless loop.\n"},
         {}},
        {"Integer loop by 0.5",
         Program("integer n\n", "for (n = 1 to 10 step 0.5) do sleep(milliseconds = 1)\n"),
         {"Line 3: Error. Endless loop.\n"},
         {"Line 3: Conversion from Float to Integer. Possible loss of data.\n"}},
        {"loop of more than 2^31 - 1 passes",
         Program("integer n\n", "for (n = -2147483647 - 1 to 2147483647) do sleep(milliseconds = 1)\n"),
         {"Line 3: Error. Endless loop.\n"},
         {}},
        {"loop bound from a variable",
         Program("integer n\ninteger m\n", "for (n = 1 to m) do sleep(milliseconds = 1)\n"),
         {"Line 4: Error. Expected a constant.\n"},
         {}},
        {"loop over an undeclared variable",
         Program("", "for (k = 1 to 3) do sleep(milliseconds = 1)\n"),
         {"Line 2: Error. Variable \"k\" not declared.\n"},
         {}},
        {"loop over a Boolean",
         Program("boolean b\n", "for (b = 1 to 3) do sleep(milliseconds = 1)\n"),
         {"Line 3: Error. Invalid variable: b.\n"},
         {}},
        {"loop body assigning its variable",
         Program("integer n\n", "for (n = 1 to 3) do n = 2;\n"),
         {"Line 3: Error. \"n\" cannot be assigned.\n"},
         {}},
        {"Integer condition",
         Program("integer n\n", "if (n) then n = 1;\n"),
         {"Line 3: Error. Invalid condition.\n"},
         {}},
        {"condition without parentheses",
         Program("integer n\n", "if n == 1 then n = 1;\n"),
         {"Line 3: Error. Expected \"(\" before condition.\n"},
         {}},
        {"empty condition of a while",
         Program("", "while () do sleep(milliseconds = 1)\n"),
         {"Line 2: Error. Expected condition.\n"},
         {}},
        {"empty condition of an if",
         Program("", "if () then sleep(milliseconds = 1)\n"),
         {"Line 2: Error. Expected condition.\n"},
         {}},
        {"if without then",
         Program("", "if (true) sleep(milliseconds = 1)\n"),
         {"Line 2: Error. Expected \"then\".\n"},
         {}},
        {"while without do",
         Program("", "while (true) sleep(milliseconds = 1)\n"),
         {"Line 2: Error. Expected \"do\".\n"},
         {}},
        {"declaration as the body of an if",
         Program("", "if (true) then integer n\n"),
         {"Line 2: Error. Undefined keyword \"integer\".\n"},
         {}},
        {"two undefined words",
         "begin\n\n\n\nfoo\nsleep(milliseconds = 1)\n\n\nbar\nend\n",
         {"Line 5: Error. Undefined keyword \"foo\".\n", "Line 9: Error. Undefined keyword \"bar\".\n"},
         {}},
        {"undefined word before the end",
         "begin\nsleep(milliseconds = 1) foo ( 1, 2 ) x\nend\n",
         {"Line 2: Error. Undefined keyword \"foo\".\n"},
         {}},
        {"one statement without begin",
         "line(end = (1, 2))",
         {"Line 1: Error. Expected keyword 'Begin'.\n", "Line 1: Error. Unexpected end of file.\n"},
         {}},
        {"end at the top",
         "end\nbegin end",
         {"Line 1: Error. Expected keyword 'Begin'.\n", "Line 1: Error. Unexpected keyword 'End'.\n"},
         {}},
        {"unterminated block",
         "begin\nsleep(milliseconds = 1)\n\n  sleep(milliseconds = 2)\n\n",
         {"Line 4: Error. Unexpected end of file.\n"},
         {}},
        {"unterminated inner block",
         "begin\nbegin\nsleep(milliseconds = 1)\n",
         {"Line 3: Error. Unexpected end of file.\n"},
         {}},
        {"invalid character", "begin\n  x # y\nend", {"Line 2: Error. Invalid character found.\n"}, {}},
        {"unclosed comment", "begin\n/* x\n\nend", {"Line 4: Error. Invalid character found.\n"}, {}},
        {"expression error",
         Program("integer n\n", "n = (1 + ;\n"),
         {"Line 3: Error. Unbalanced parenthesis.\n", "Line 4: Error. Expected expression in assignment.\n"},
         {}},
        {"integer literal beyond 32 bits",
         Program("integer n\n", "n = 2147483648;\n"),
         {"Line 3: Error. Expression constructed incorrectly.\n",
          "Line 4: Error. Expected expression in assignment.\n"},
         {}},
        {"real literal beyond a double",
         Program("float x\n", "x = 1e309;\n"),
         {"Line 3: Error. Expression constructed incorrectly.\n",
          "Line 4: Error. Expected expression in assignment.\n"},
         {}},
    };
    for (const MessageCase_t& c : cases)
    {
        const Compiled_t compiled = Compile(c.text);
        EXPECT_EQ(compiled.errors, c.errors) << c.pszName;
        EXPECT_EQ(compiled.warnings, c.warnings) << c.pszName;
        EXPECT_EQ(compiled.pRoot != nullptr, c.errors.empty()) << c.pszName;
    }
}

TEST(LithoCompilerTest, MainBlockIsTheTopLevelBlockWithItsStatements)
{
    const Compiled_t compiled = Compile("// before\nbegin\n  begin end\n  sleep(milliseconds = 1)\nend");
    ASSERT_NE(compiled.pRoot, nullptr);
    EXPECT_TRUE(compiled.pRoot->IsTopLevel());
    ASSERT_EQ(compiled.pRoot->GetChildCount(), 2);
    EXPECT_EQ(KindOf(compiled.pRoot->GetChild(0)), LITHO_NODE_BLOCK);
    EXPECT_FALSE(static_cast<CLithoInstBlock*>(compiled.pRoot->GetChild(0))->IsTopLevel());
    EXPECT_EQ(KindOf(compiled.pRoot->GetChild(1)), LITHO_NODE_SIMPLE);
    // The block's own tokens are its begin and its end.
    ASSERT_EQ(compiled.pRoot->GetTokenCount(), 2);
    EXPECT_EQ(compiled.pRoot->GetToken(0).GetLineNumber(), 2);
    EXPECT_EQ(compiled.pRoot->GetToken(1).GetLineNumber(), 5);
}

TEST(LithoCompilerTest, DeclarationsFillTheSymbolTable)
{
    CLithoCompiler compiler;
    const Compiled_t compiled = CompileWith(
        compiler, Program("integer n\nfloat x\nnumeric y\nconst integer c = 3;\nconst float one = 1;\n"
                          "const integer half = 2.5;\nconst numeric z = 2.5;\nconst String s = \"text\";\n",
                          ""));
    ASSERT_NE(compiled.pRoot, nullptr);
    EXPECT_EQ(compiled.warnings,
              std::vector<std::string>{"Line 8: Conversion from Float to Integer. Possible loss of data.\n"});
    CompilerSymbolTable_t* pSymbols = compiler.GetSymbolTable();
    struct Expected_t
    {
        const char* pszName;
        int iType;
        int iConstant;
        double lfValue;
    };
    const Expected_t expected[] = {
        {"n", COMPILER_VALUE_INTEGER, 0, 0},   {"x", COMPILER_VALUE_FLOAT, 0, 0},
        {"y", COMPILER_VALUE_FLOAT, 0, 0},     {"c", COMPILER_VALUE_INTEGER, 1, 3},
        {"one", COMPILER_VALUE_INTEGER, 1, 1}, {"half", COMPILER_VALUE_FLOAT, 1, 2.5},
        {"z", COMPILER_VALUE_FLOAT, 1, 2.5},   {"s", COMPILER_VALUE_STRING, 1, 0}};
    for (const Expected_t& e : expected)
    {
        const CompilerSymbol_t* pSymbol = SymbolTableFindSymbol(pSymbols, e.pszName);
        ASSERT_NE(pSymbol, nullptr) << e.pszName;
        EXPECT_EQ(pSymbol->m_value.m_iType, e.iType) << e.pszName;
        EXPECT_EQ(SymbolIsConstant(pSymbol), e.iConstant) << e.pszName;
        EXPECT_EQ(SymbolIsReadOnly(pSymbol), 0) << e.pszName;
        EXPECT_DOUBLE_EQ(pSymbol->m_value.m_lfValue, e.lfValue) << e.pszName;
    }
}

TEST(LithoCompilerTest, PredefinedSymbolsAreConstantAndReadOnly)
{
    CLithoCompiler compiler;
    CompilerSymbolTable_t symbols;
    SymbolTableInit(&symbols);
    CompilerValue_t value;
    SymbolTableAdd(&symbols, "old", &value, 0, 0);
    compiler.AddPredefinedSymbols(&symbols);
    EXPECT_EQ(SymbolTableFind(&symbols, "old"), -1);
    EXPECT_EQ(symbols.m_iCount, 9);
    const CompilerSymbol_t* pPi = SymbolTableFindSymbol(&symbols, "pi");
    ASSERT_NE(pPi, nullptr);
    EXPECT_EQ(pPi->m_value.m_lfValue, 3.1415927410125732);
    for (const char* pszName : {"true", "feedback_index_z"})
    {
        const CompilerSymbol_t* pSymbol = SymbolTableFindSymbol(&symbols, pszName);
        ASSERT_NE(pSymbol, nullptr);
        EXPECT_TRUE(SymbolIsConstant(pSymbol) && SymbolIsReadOnly(pSymbol)) << pszName;
    }
    EXPECT_EQ(SymbolTableFindSymbol(&symbols, "feedback_index_xy")->m_value.m_iValue, 10);
    SymbolTableDestroy(&symbols);
}

TEST(LithoCompilerTest, IdentifiersAreCheckedInOrder)
{
    CLithoCompiler compiler;
    struct Case_t
    {
        const char* pszName;
        const char* pszReason;
    };
    const Case_t cases[] = {{"speed_2", nullptr},
                            {"a-b", "Identifier cannot contain character '-'"},
                            {"2x", "Identifier cannot begin with a number"},
                            {"Moveto", "Identifier 'Moveto' is a keyword"},
                            {"vertical", "Identifier 'vertical' is a keyword"},
                            {"sqrt", "Identifier 'sqrt' is a function name"},
                            {"readdigitalbyte", "Identifier 'readdigitalbyte' is a keyword"},
                            {"XOR", "Identifier 'XOR' is an operator name"}};
    for (const Case_t& c : cases)
    {
        CString reason;
        EXPECT_EQ(compiler.CheckIdentifier(c.pszName, &reason), c.pszReason ? FALSE : TRUE) << c.pszName;
        EXPECT_STREQ(reason.GetString(), c.pszReason ? c.pszReason : "") << c.pszName;
    }
}

TEST(LithoCompilerTest, LoneCompilerKeepsItsOwnSymbolsBetweenCompilations)
{
    CLithoCompiler compiler;
    ASSERT_NE(CompileWith(compiler, Program("integer n\n", "")).pRoot, nullptr);
    // Code compiled afterwards sees the program's variables but may not declare.
    std::unique_ptr<CLithoInstBlock> pCode(compiler.Compile("begin n = 3; end", false));
    EXPECT_NE(pCode, nullptr);
    pCode.reset(compiler.Compile("begin integer m end", false));
    EXPECT_EQ(pCode, nullptr);
    ASSERT_EQ(compiler.GetErrorCount(), 1);
    EXPECT_STREQ(compiler.GetError(0).GetString(), "Line 1: Error. Cannot declare variables here.\n");
}

// A loop whose body fails leaves its variable assignable for code compiled with the same table.
TEST(LithoCompilerTest, FailedLoopLeavesItsVariableAssignable)
{
    CLithoCompiler compiler;
    EXPECT_EQ(CompileWith(compiler, Program("integer n\n", "for (n = 1 to 3) do undefined\n")).pRoot,
              nullptr);
    std::unique_ptr<CLithoInstBlock> pCode(compiler.Compile("begin n = 3; end", false));
    EXPECT_NE(pCode, nullptr) << compiler.GetError(0).GetString();
}

// Hostile texts end in their error, without crashing, and in bounded time.
TEST(LithoCompilerTest, NestingBeyondTheBoundIsOneError)
{
    std::string blocks;
    for (int i = 0; i < 10000; ++i)
        blocks += "begin\n";
    for (int i = 0; i < 10000; ++i)
        blocks += "end\n";
    Compiled_t compiled = Compile(blocks);
    EXPECT_EQ(compiled.pRoot, nullptr);
    EXPECT_EQ(compiled.errors, std::vector<std::string>{"Line " + std::to_string(LITHO_MAX_NESTING + 1) +
                                                        ": Error. Nesting too deep.\n"});

    std::string ifs = "begin\n";
    for (int i = 0; i < 10000; ++i)
        ifs += "if (true) then\n";
    ifs += "sleep(milliseconds = 1)\nend\n";
    compiled = Compile(ifs);
    EXPECT_EQ(compiled.pRoot, nullptr);
    // The main block is the first level, the body of the 255th if (the 256th if) the last.
    EXPECT_EQ(compiled.errors, std::vector<std::string>{"Line " + std::to_string(LITHO_MAX_NESTING + 2) +
                                                        ": Error. Nesting too deep.\n"});

    std::string bounded = "begin\n";
    for (int i = 1; i < LITHO_MAX_NESTING; ++i)
        bounded += "while (false) do\n";
    bounded += "sleep(milliseconds = 1)\nend\n";
    compiled = Compile(bounded);
    EXPECT_NE(compiled.pRoot, nullptr);
    EXPECT_TRUE(compiled.errors.empty());
}

TEST(LithoCompilerTest, LongExpressionsEndInTheirErrors)
{
    Compiled_t compiled = Compile(Program("integer n\n", "n = " + std::string(100000, '-') + "1;\n"));
    EXPECT_EQ(compiled.pRoot, nullptr);
    ASSERT_FALSE(compiled.errors.empty());
    EXPECT_EQ(compiled.errors[0], "Line 3: Error. Nesting too deep.\n");

    compiled = Compile(Program("integer n\n", "n = " + std::string(100000, '+') + "1;\n"));
    EXPECT_NE(compiled.pRoot, nullptr);

    compiled = Compile(Program("integer n\n", "n = " + std::string(100000, '(') + "1;\n"));
    EXPECT_EQ(compiled.pRoot, nullptr);
    ASSERT_FALSE(compiled.errors.empty());
    EXPECT_EQ(compiled.errors[0], "Line 3: Error. Nesting too deep.\n");

    compiled = Compile(Program("integer n\n", "n = " + std::string(100000, '7') + ";\n"));
    EXPECT_EQ(compiled.pRoot, nullptr);
    ASSERT_FALSE(compiled.errors.empty());
    EXPECT_EQ(compiled.errors[0], "Line 3: Error. Expression constructed incorrectly.\n");

    compiled = Compile(Program("float x\n", "x = 1" + std::string(100000, '0') + ".5;\n"));
    EXPECT_EQ(compiled.pRoot, nullptr);
}

// Every message of a compilation names a line of the text, whatever the cut.
TEST(LithoCompilerTest, ProgramCutAtEveryByteCompilesOrGivesMessages)
{
    const std::string program =
        "// a square\nbegin\n  integer n\n  float x\n  const float side = 100;\n"
        "  /* four lines */\n  for (n = 1 to 4) do\n  begin\n"
        "    line(begin = (0, 0), end = (side, side * 0.5))\n"
        "    if (x > 2 and n != 3) then x = x + 1.5; else x = -x;\n"
        "    while (x < 10) do x = x * 2;\n  end\n"
        "  SetValue(Bias = 0.5, Milliseconds = 10)\n  x = getvalue(inputchannel = \"Topo\");\n"
        "end\n";
    CLithoCompiler compiler;
    for (std::size_t length = 0; length <= program.size(); ++length)
    {
        const std::string text = program.substr(0, length);
        const Compiled_t compiled = CompileWith(compiler, text);
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        EXPECT_TRUE(compiled.pRoot || !compiled.errors.empty()) << length;
        std::vector<std::string> messages = compiled.errors;
        messages.insert(messages.end(), compiled.warnings.begin(), compiled.warnings.end());
        for (const std::string& message : messages)
        {
            int line = 0;
            ASSERT_EQ(std::sscanf(message.c_str(), "Line %d: ", &line), 1) << message;
            EXPECT_TRUE(line >= 1 && line <= lines) << length << ": " << message;
        }
    }
    EXPECT_NE(CompileWith(compiler, program).pRoot, nullptr);
}

// The statements' argument lists and presence rules, each message with its line.
TEST(LithoCompilerTest, StatementsGiveTheirMessagesWithTheirLines)
{
    const MessageCase_t cases[] = {
        {"argument names in any case",
         Program("", "Sleep(MILLISECONDS = 5)\nsleep(Milliseconds = 6)\n"),
         {},
         {}},
        {"argument twice",
         Program("", "Sleep(Milliseconds = 5, milliseconds = 6)\n"),
         {"Line 2: Error. Argument \"milliseconds\" is duplicated.\n"},
         {}},
        {"line with its end only", Program("", "Line(End = (1, 2))\n"), {}, {}},
        {"line with its begin only",
         Program("", "Line(Begin = (1, 2))\n"),
         {"Line 3: Error. Argument \"End\" is NOT OPTIONAL.\n"},
         {}},
        {"points without channels",
         Program("", "Line(End = (1, 2), NumPoints = 5)\n"),
         {"Line 3: Error. Argument \"InputChannels\" is NOT OPTIONAL.\n"},
         {}},
        {"channels without points",
         Program("", "Line(End = (1, 2), InputChannels = (\"Topo\"))\n"),
         {"Line 3: Error. Argument \"NumPoints\" is NOT OPTIONAL.\n"},
         {}},
        {"argument name instead of a parenthesis",
         Program("", "Sleep Milliseconds = 3\n"),
         {"Line 2: Error. Expected \"(\" before argument \"Milliseconds\".\n",
          "Line 2: Error. Argument \"Milliseconds\" is NOT OPTIONAL.\n"},
         {}},
        {"comma before the parenthesis",
         Program("", "Sleep(Milliseconds = 3,)\n"),
         {"Line 2: Error. Unexpected \",\".\n"},
         {}},
        {"no equals sign",
         Program("", "Sleep(Milliseconds 3)\n"),
         {"Line 2: Error. Expected \"=\" before \"3\".\n",
          "Line 2: Error. Argument \"Milliseconds\" is NOT OPTIONAL.\n"},
         {}},
        {"empty value",
         Program("", "Sleep(Milliseconds = )\n"),
         {"Line 2: Error. Expected a value for Milliseconds after \"=\".\n",
          "Line 2: Error. Argument \"Milliseconds\" is NOT OPTIONAL.\n"},
         {}},
        {"bias with a channel and a value",
         Program("", "SetValue(Bias = 1, OutputChannel = \"Out\", Value = 2)\n"),
         {"Line 3: Error. Unexpected argument \"OutputChannel\".\n",
          "Line 3: Error. Unexpected argument \"Value\".\n"},
         {}},
        {"neither bias nor channel",
         Program("", "SetValue(Milliseconds = 2)\n"),
         {"Line 3: Error. Argument \"OutputChannel\" is NOT OPTIONAL.\n",
          "Line 3: Error. Argument \"Value\" is NOT OPTIONAL.\n"},
         {}},
        {"laser without arguments",
         Program("", "SetLaser()\n"),
         {},
         {"Line 2: Warning. Instruction SetLaser without arguments.\n"}},
        {"speed without arguments, warned at the next statement",
         "begin\n\n\nSetMovementSpeed()\nsleep(milliseconds = 1)\nend\n",
         {},
         {"Line 5: Warning. Instruction SetMovementSpeed without arguments.\n"}},
        {"dynamic without arguments, warned at its keyword",
         "begin\n\n\nSetDynamic()\nsleep(milliseconds = 1)\nend\n",
         {},
         {"Line 4: Warning. Instruction SetDynamic without arguments.\n"}},
        {"unknown argument of a required one",
         Program("", "Sleep(Duration = 1)\n"),
         {"Line 2: Error. Undefined keyword \"Duration\".\n",
          "Line 2: Error. Argument \"Milliseconds\" is NOT OPTIONAL.\n"},
         {}},
        {"unknown argument of feedback",
         Program("", "SetFeedBack(Gain = 1)\n"),
         {"Line 2: Error. Undefined keyword \"Gain\".\n"},
         {"Line 2: Warning. Instruction SetFeedBack without arguments.\n"}},
        {"feedback failing at its first argument",
         Program("", "SetFeedBack(P = , I = 2) Sleep(Milliseconds = 1)\n"),
         {"Line 2: Error. Expected a value for P after \"=\".\n"},
         {"Line 2: Warning. Instruction SetFeedBack without arguments.\n"}},
        {"ramp without points and speed",
         Program("", "DoRamp(InputChannels = (\"Topo\"), OutputChannel = \"Bias\", RampAmplitude = 1)\n"),
         {"Line 3: Error. Argument \"NumPoints\" is NOT OPTIONAL.\n",
          "Line 3: Error. Argument \"Speed\" is NOT OPTIONAL.\n"},
         {}},
        {"second ramp channel missing",
         Program(
             "",
             "DoRamp(InputChannels = (\"Topo\"), OutputChannel = \"Bias\", NumPoints = 2, RampAmplitude = 1,"
             " Speed = 1, InitialValue2 = 3, LimitValue = 2)\n"),
         {"Line 3: Error. Argument \"OutputChannel2\" is NOT OPTIONAL.\n",
          "Line 3: Error. Argument \"RampAmplitude2\" is NOT OPTIONAL.\n",
          "Line 3: Error. Argument \"LimitChannel\" is NOT OPTIONAL.\n"},
         {}},
        {"string given as a number",
         Program("", "GetValue(InputChannel = 3)\n"),
         {"Line 2: Error. Expected a string between (') or (\")\n",
          "Line 2: Error. Argument \"InputChannel\" is NOT OPTIONAL.\n"},
         {}},
        {"point of three numbers",
         Program("", "MoveTo(Point = (1, 2, 3))\n"),
         {"Line 2: Error. Expected \")\" before argument \",\".\n",
          "Line 2: Error. Argument \"Point\" is NOT OPTIONAL.\n"},
         {}},
        {"empty channel list",
         Program("", "Line(End = (1, 2), NumPoints = 2, InputChannels = ())\n"),
         {"Line 2: Error. Incorrect data type.\n",
          "Line 2: Error. Argument \"InputChannels\" is NOT OPTIONAL.\n"},
         {}},
        {"semicolon after a statement",
         Program("", "Sleep(Milliseconds = 1);\n"),
         {"Line 2: Error. Undefined keyword \";\".\n"},
         {}},
        {"value function without parentheses",
         Program("float x\n", "x = getvalue;\n"),
         {"Line 3: Error. Unfinished function call.\n",
          "Line 4: Error. Expected expression in assignment.\n"},
         {}},
        {"byte read with an argument",
         Program("integer n\n", "n = readdigitalbyte(value = 1);\n"),
         {"Line 3: Error. Undefined keyword \"value\".\n",
          "Line 3: Error. Expression constructed incorrectly.\n",
          "Line 4: Error. Expected expression in assignment.\n"},
         {}},
        {"value read without its channel",
         Program("float x\n", "x = getvalue(savedata = true);\n"),
         {"Line 3: Error. Argument \"InputChannel\" is NOT OPTIONAL.\n",
          "Line 3: Error. Expression constructed incorrectly.\n",
          "Line 4: Error. Expected expression in assignment.\n"},
         {}},
        {"value functions as statements and in expressions",
         Program("float x\ninteger n\n", "GetValue(InputChannel = 'Topo', SaveData = true)\nx = 2 * "
                                         "GETVALUE(InputChannel = \"Topo\") + 1;\n"
                                         "n = ReadDigitalBit(BitIndex = 3) + readdigitalbyte();\n"),
         {},
         {}},
    };
    for (const MessageCase_t& c : cases)
    {
        const Compiled_t compiled = Compile(c.text);
        EXPECT_EQ(compiled.errors, c.errors) << c.pszName;
        EXPECT_EQ(compiled.warnings, c.warnings) << c.pszName;
        EXPECT_EQ(compiled.pRoot != nullptr, c.errors.empty()) << c.pszName;
    }
}

TEST(LithoCompilerTest, LoopsCountTheirPasses)
{
    struct Case_t
    {
        const char* pszLoop;
        int iCount;
    };
    const Case_t cases[] = {{"for (n = 10 to 1) do", 10},
                            {"for (x = 0 to 1 step 0.3) do", 4},
                            {"for (n = 1 to 10 step 3) do", 4},
                            {"for (n = -5 to -1) do", 5},
                            {"for (PI = 1 to 3) do", 3},
                            {"for (x = 2.5 to 0 step -0.5) do", 6},
                            {"for (n = 1 to 2147483647) do", INT_MAX}};
    for (const Case_t& c : cases)
    {
        const Compiled_t compiled =
            Compile(Program("integer n\nfloat x\n", std::string(c.pszLoop) + " sleep(milliseconds = 1)\n"));
        ASSERT_NE(compiled.pRoot, nullptr)
            << c.pszLoop << (compiled.errors.empty() ? "" : compiled.errors[0]);
        const CLithoInstruction* pFor = compiled.pRoot->GetChild(0);
        ASSERT_EQ(KindOf(pFor), LITHO_NODE_FOR) << c.pszLoop;
        const auto* pLoop = static_cast<const LithoFor_t*>(pFor->GetNode()->m_pPayload);
        EXPECT_EQ(pLoop->m_iIterationCount, c.iCount) << c.pszLoop;
        EXPECT_EQ(KindOf(CLithoInstruction::GetInstruction(pLoop->m_pBody)), LITHO_NODE_SIMPLE) << c.pszLoop;
        EXPECT_NE(pLoop->m_pFrom, nullptr);
        EXPECT_NE(pLoop->m_pTo, nullptr);
    }
}

TEST(LithoCompilerTest, StatementsFillTheirInstructions)
{
    CLithoCompiler compiler;
    const Compiled_t compiled = CompileWith(
        compiler,
        Program("float x\n", "x = 2 * x;\n"
                             "SetValue(OutputChannel = \"Out 1\", Value = 2, Milliseconds = 5)\n"
                             "Line(End = (1, 2))\nMoveTo(Point = (3, 4))\nPoint(Point = (5, 6))\n"
                             "DoRamp(InputChannels = ('A', 'B'), OutputChannel = 'Bias', NumPoints = 3,\n"
                             "       RampAmplitude = 1, Speed = 2, Point = (7, 8))\n"
                             "if (x > 1) then x = getvalue(InputChannel = \"Topo\"); else begin end\n"));
    ASSERT_NE(compiled.pRoot, nullptr) << (compiled.errors.empty() ? "" : compiled.errors[0]);
    ASSERT_EQ(compiled.pRoot->GetChildCount(), 7);

    const auto* pAssignment = static_cast<const CLithoInstSimple*>(compiled.pRoot->GetChild(0));
    ASSERT_EQ(KindOf(pAssignment), LITHO_NODE_SIMPLE);
    EXPECT_EQ(pAssignment->GetSimpleCode(), LITHO_SIMPLE_ASSIGNMENT);
    ASSERT_NE(pAssignment->GetArgument(0), nullptr);
    EXPECT_EQ(pAssignment->GetArgument(0)->m_iCode, POLY_NODE_VARIABLE);
    EXPECT_EQ(pAssignment->GetArgument(0)->m_iValue, SymbolTableFind(compiler.GetSymbolTable(), "x"));
    EXPECT_STREQ(pAssignment->GetArgument(1)->m_strText.GetString(), "2 * x");
    // The statement's tokens: the name, "=", the expression and its ";".
    EXPECT_EQ(pAssignment->GetTokenCount(), 6);

    const auto* pSetValue = static_cast<const CLithoInstSimple*>(compiled.pRoot->GetChild(1));
    EXPECT_EQ(pSetValue->GetSimpleCode(), LITHO_SIMPLE_SET_VALUE);
    EXPECT_EQ(pSetValue->GetArgument(0), nullptr);
    ASSERT_NE(pSetValue->GetArgument(1), nullptr);
    EXPECT_EQ(pSetValue->GetArgument(1)->m_iCode, POLY_NODE_STRING);
    EXPECT_STREQ(pSetValue->GetArgument(1)->m_strText.GetString(), "Out 1");
    EXPECT_NE(pSetValue->GetArgument(2), nullptr);
    EXPECT_NE(pSetValue->GetArgument(3), nullptr);

    const LithoLine_t* pLine = static_cast<const CLithoInstLine*>(compiled.pRoot->GetChild(2))->GetLine();
    EXPECT_EQ(pLine->m_pBeginX, nullptr);
    EXPECT_NE(pLine->m_pEndX, nullptr);
    const LithoLine_t* pMove = static_cast<const CLithoInstLine*>(compiled.pRoot->GetChild(3))->GetLine();
    EXPECT_NE(pMove->m_pBeginY, nullptr);
    EXPECT_EQ(pMove->m_pEndY, nullptr);
    EXPECT_EQ(KindOf(compiled.pRoot->GetChild(4)), LITHO_NODE_POINT);

    const auto* pRamp = static_cast<const CLithoInstDoRamp*>(compiled.pRoot->GetChild(5));
    ASSERT_EQ(KindOf(pRamp), LITHO_NODE_RAMP);
    ASSERT_NE(pRamp->GetInputChannels(), nullptr);
    EXPECT_STREQ(pRamp->GetInputChannels()[1]->m_strText.GetString(), "B");
    EXPECT_EQ(pRamp->GetInputChannels()[2], nullptr);
    EXPECT_STREQ(pRamp->GetArgument(LITHO_RAMP_OUTPUT_CHANNEL)->m_strText.GetString(), "Bias");
    EXPECT_NE(pRamp->GetArgument(LITHO_RAMP_POINT_Y), nullptr);
    EXPECT_EQ(pRamp->GetArgument(LITHO_RAMP_INITIAL_VALUE), nullptr);

    const auto* pIf = static_cast<const CLithoInstIf*>(compiled.pRoot->GetChild(6));
    ASSERT_EQ(KindOf(pIf), LITHO_NODE_IF);
    EXPECT_EQ(KindOf(pIf->GetElse()), LITHO_NODE_BLOCK);
    const auto* pMeasured = static_cast<const CLithoInstSimple*>(pIf->GetThen());
    ASSERT_NE(pMeasured, nullptr);
    const _PolynomialMember* pValue = pMeasured->GetArgument(1);
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->m_iCode, POLY_CODE_GET_VALUE);
    EXPECT_EQ(pValue->m_iType, POLY_TYPE_FLOAT);
    const auto* pGetValue = static_cast<const CLithoInstSimple*>(pValue->m_pInstruction);
    ASSERT_NE(pGetValue, nullptr);
    EXPECT_EQ(pGetValue->GetSimpleCode(), LITHO_SIMPLE_GET_VALUE);
    EXPECT_STREQ(pGetValue->GetArgument(0)->m_strText.GetString(), "Topo");
}
