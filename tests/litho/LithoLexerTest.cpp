#include <gtest/gtest.h>

#include <vector>

#include "litho/compiler/LithoKeywords.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/expression/PolynomialCompiler.h"

namespace
{
struct Scanned_t
{
    BOOL bScanned = FALSE;
    CArray<CToken> tokens;
    CToken error;
};

Scanned_t Scan(const char* pszText, const CPolynomialCompiler* pClassifier = nullptr, int iFirstLine = 1,
               int iFirstOffset = 0)
{
    Scanned_t scanned;
    scanned.bScanned =
        LithoTokenize(pszText, scanned.tokens, pClassifier, &scanned.error, iFirstLine, iFirstOffset);
    return scanned;
}

std::vector<int> Kinds(const CArray<CToken>& tokens)
{
    std::vector<int> kinds;
    for (const CToken& token : tokens)
        kinds.push_back(token.GetType());
    return kinds;
}

std::vector<CString> Texts(const CArray<CToken>& tokens)
{
    std::vector<CString> texts;
    for (const CToken& token : tokens)
        texts.push_back(token.GetText());
    return texts;
}

// The base compiler plus the lithography value functions, as the lithography language has them.
class CValueFunctionCompiler : public CPolynomialCompiler
{
public:
    void InitInfo() override
    {
        CPolynomialCompiler::InitInfo();
        const _PolynomialCompilerPrototype_t floatResult = MakePrototype(POLY_TYPE_FLOAT);
        GetInfo()->AddFunction(POLY_CODE_GET_VALUE, "getvalue", &floatResult, 1, 0, 1);
    }
};
} // namespace

TEST(LithoLexerTest, TextWithoutTokensScans)
{
    for (const char* pszText : {"", " \t\r\n", "// only a comment", "/* a */ // b\n  /**/"})
    {
        const Scanned_t scanned = Scan(pszText);
        EXPECT_TRUE(scanned.bScanned) << pszText;
        EXPECT_EQ(scanned.tokens.GetSize(), 0) << pszText;
    }
}

// Each text scans whole into these tokens.
struct TokenCase_t
{
    const char* pszText;
    std::vector<CString> texts;
    std::vector<int> kinds;
};

TEST(LithoLexerTest, TextsScanIntoTheirTokens)
{
    const TokenCase_t cases[] = {
        {"if(a<=b)then", {"if", "(", "a", "<=", "b", ")", "then"}, {21, 10, 4, 9, 4, 11, 22}},
        {"x==1", {"x", "==", "1"}, {4, 9, 0}},
        {"x=1", {"x", "=", "1"}, {4, 16, 0}},
        {".5 5. 1e5 1.5E-3 5", {".5", "5.", "1e5", "1.5E-3", "5"}, {1, 1, 1, 1, 0}},
        {"1.2.3", {"1.2", ".3"}, {1, 1}},
        {"\"it's\" 'say \"hi\"'", {"\"it's\"", "'say \"hi\"'"}, {3, 3}},
        {"TRUE While STEP false", {"TRUE", "While", "STEP", "false"}, {2, 24, 18, 2}},
        {"to do if then else", {"to", "do", "if", "then", "else"}, {19, 20, 21, 22, 23}},
        {"For LINE line(Begin, end) begin End",
         {"For", "LINE", "line", "(", "Begin", ",", "end", ")", "begin", "End"},
         {27, 27, 27, 10, 28, 12, 28, 11, 25, 26}},
        {"float Integer numeric boolean CONST",
         {"float", "Integer", "numeric", "boolean", "CONST"},
         {29, 29, 29, 29, 29}},
        {"i p position xyz", {"i", "p", "position", "xyz"}, {28, 28, 28, 4}},
        {"<> =< !=", {"<", ">", "=", "<", "!="}, {9, 9, 16, 9, 9}},
        {"+-*/%^;,", {"+", "-", "*", "/", "%", "^", ";", ","}, {9, 9, 9, 9, 9, 9, 17, 12}},
        {"and OR Xor not android todo", {"and", "OR", "Xor", "not", "android", "todo"}, {9, 9, 9, 9, 4, 4}},
        {"12ab 1e 1e+ 1e5x", {"12ab", "1e", "1e", "+", "1e5x"}, {4, 4, 4, 9, 4}},
        {"crv_12 spm_3 mov_45 Crv_1 crv_ crv_1a",
         {"crv_12", "spm_3", "mov_45", "Crv_1", "crv_", "crv_1a"},
         {5, 6, 7, 4, 4, 4}},
        {"|#| |bool| |curve| |mov| |spm| |var|",
         {"|#|", "|bool|", "|curve|", "|mov|", "|spm|", "|var|"},
         {15, 15, 15, 15, 15, 15}},
        {"a/**/b/* ** **/c", {"a", "b", "c"}, {4, 4, 4}},
        {"1.e5 .5e-2 007", {"1.e5", ".5e-2", "007"}, {1, 1, 0}}};
    for (const TokenCase_t& testCase : cases)
    {
        const Scanned_t scanned = Scan(testCase.pszText);
        EXPECT_TRUE(scanned.bScanned) << testCase.pszText;
        EXPECT_EQ(Texts(scanned.tokens), testCase.texts) << testCase.pszText;
        EXPECT_EQ(Kinds(scanned.tokens), testCase.kinds) << testCase.pszText;
    }
}

TEST(LithoLexerTest, CharactersNoRuleTakesStopTheScan)
{
    for (const char* pszBad : {"&", "!", "#", ".",  "|",  "$",    ":",     "?",  "@", "[",
                               "]", "{", "}", "\f", "\v", "\xB5", "|SPM|", "\\", "`", "~"})
    {
        const CString text = CString("a\n  ") + pszBad + " b";
        const Scanned_t scanned = Scan(text);
        EXPECT_FALSE(scanned.bScanned) << pszBad;
        ASSERT_EQ(scanned.tokens.GetSize(), 1) << pszBad;
        EXPECT_EQ(scanned.tokens[0].GetText(), CString("a"));
        EXPECT_EQ(scanned.error.GetType(), LITHO_TOKEN_ERROR);
        EXPECT_EQ(scanned.error.GetText(), CString(pszBad[0])) << pszBad;
        EXPECT_EQ(scanned.error.GetLineNumber(), 2) << pszBad;
        EXPECT_EQ(scanned.error.GetPosition(), 4) << pszBad;
    }
}

TEST(LithoLexerTest, StringThatMeetsTheLineEndIsAnErrorAtItsQuote)
{
    const Scanned_t scanned = Scan("x = 'abc\n' + 1");
    EXPECT_FALSE(scanned.bScanned);
    EXPECT_EQ(Texts(scanned.tokens), (std::vector<CString>{"x", "="}));
    EXPECT_EQ(scanned.error.GetText(), CString("'"));
    EXPECT_EQ(scanned.error.GetPosition(), 4);
    EXPECT_EQ(scanned.error.GetLineNumber(), 1);
}

TEST(LithoLexerTest, UnterminatedCommentIsAnErrorAtTheEndOfTheText)
{
    const Scanned_t scanned = Scan("a /* b\nc\nd");
    EXPECT_FALSE(scanned.bScanned);
    EXPECT_EQ(scanned.tokens.GetSize(), 1);
    EXPECT_EQ(scanned.error.GetType(), LITHO_TOKEN_ERROR);
    EXPECT_EQ(scanned.error.GetText(), CString("/* b\nc\nd"));
    EXPECT_EQ(scanned.error.GetLineNumber(), 3);
    EXPECT_EQ(scanned.error.GetPosition(), 10);
}

TEST(LithoLexerTest, TokensCarryOffsetAndLineFromTheFirstOnesGiven)
{
    const Scanned_t comment = Scan("/* a * b */ x");
    ASSERT_EQ(comment.tokens.GetSize(), 1);
    EXPECT_EQ(comment.tokens[0].GetPosition(), 12);

    const Scanned_t scanned = Scan("a // c\n\tb /* \n\n */ 'q'\r\nz", nullptr, 10, 100);
    ASSERT_EQ(scanned.tokens.GetSize(), 4);
    const int positions[] = {100, 108, 119, 124};
    const int lines[] = {10, 11, 13, 14};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(scanned.tokens[i].GetPosition(), positions[i]) << i;
        EXPECT_EQ(scanned.tokens[i].GetLineNumber(), lines[i]) << i;
        EXPECT_EQ(scanned.tokens[i].GetIndex(), -1);
        EXPECT_EQ(scanned.tokens[i].GetChildCount(), 0);
    }
}

TEST(LithoLexerTest, ClassifyingCompilerNamesItsFunctions)
{
    CValueFunctionCompiler compiler;
    compiler.InitInfo();
    const Scanned_t scanned = Scan("sqrt GetValue xyz IF for Max", &compiler);
    EXPECT_TRUE(scanned.bScanned);
    // "IF" is taken by its own rule before any word is classified.
    EXPECT_EQ(Kinds(scanned.tokens), (std::vector<int>{8, 13, 4, 21, 27, 8}));
    // Without the compiler the function names are plain words or keywords.
    EXPECT_EQ(Kinds(Scan("sqrt GetValue xyz").tokens), (std::vector<int>{4, 27, 4}));
}

TEST(LithoLexerTest, TokensAreAppendedAfterThoseTheArrayHolds)
{
    CArray<CToken> tokens;
    tokens.Add(CToken(LITHO_TOKEN_OPEN, "(", 0, 1));
    // The previous token is the array's last, so "end" right after it is an argument word.
    ASSERT_TRUE(LithoTokenize("end x", tokens, nullptr, nullptr, 1, 1));
    EXPECT_EQ(Kinds(tokens), (std::vector<int>{10, 28, 4}));
}

TEST(LithoLexerTest, HugeTextsScanWithoutTrouble)
{
    CString signs;
    for (int i = 0; i < 100000; ++i)
        signs += "- ";
    signs += CString('9', 5000);
    signs += CString('(', 10000);
    const Scanned_t scanned = Scan(signs);
    EXPECT_TRUE(scanned.bScanned);
    ASSERT_EQ(scanned.tokens.GetSize(), 100000 + 1 + 10000);
    EXPECT_EQ(scanned.tokens[100000].GetText().GetLength(), 5000);
    EXPECT_EQ(scanned.tokens[100000].GetType(), LITHO_TOKEN_INTEGER);
}

TEST(LithoKeywordsTest, KeywordListsTellStatementsFromArguments)
{
    struct Keyword_t
    {
        const char* pszWord;
        BOOL bKeyword;
        BOOL bStatement;
    };
    const Keyword_t cases[] = {{"SetDrawingConfig", TRUE, TRUE},
                               {"doramp", TRUE, TRUE},
                               {"for", TRUE, TRUE},
                               {"WriteDigitalByte", TRUE, TRUE},
                               {"Oscillation", TRUE, FALSE},
                               {"end", TRUE, FALSE},
                               {"SaveData", TRUE, FALSE},
                               {"inputchannels", FALSE, FALSE},
                               {"font", FALSE, FALSE},
                               {"", FALSE, FALSE}};
    for (const Keyword_t& testCase : cases)
    {
        BOOL bStatement = 2;
        EXPECT_EQ(IsLithoKeyword(testCase.pszWord, &bStatement), testCase.bKeyword) << testCase.pszWord;
        EXPECT_EQ(bStatement, testCase.bKeyword ? testCase.bStatement : 2) << testCase.pszWord;
    }
}
