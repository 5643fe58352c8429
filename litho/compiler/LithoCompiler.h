#pragma once

#include <memory>
#include <unordered_map>

#include "foundation/CompilerValue.h"
#include "foundation/StringsArray.h"
#include "foundation/SymbolTable.h"
#include "foundation/Token.h"
#include "litho/expression/PolynomialCompilerSink.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CLithoInstBlock;
class CLithoInstruction;
struct LithoArgumentRow_t;
struct LithoArgumentValue_t;
struct LithoStatement_t;
class CPolynomialLithoCompiler;
struct _PolynomialMember;

// Codes of the compiler's errors; the texts are in LithoCompiler.cpp.
enum LithoCompilerError_t
{
    LITHO_ERROR_NONE = -1,
    LITHO_ERROR_UNEXPECTED_END = 2,
    LITHO_ERROR_EXPECTED_CONSTANT = 3,
    LITHO_ERROR_UNDEFINED_KEYWORD = 4,
    LITHO_ERROR_EXPECTED_OPEN = 5,
    LITHO_ERROR_EXPECTED_CLOSE = 6,
    LITHO_ERROR_EXPECTED_COMMA = 7,
    LITHO_ERROR_UNEXPECTED_COMMA = 8,
    LITHO_ERROR_EXPECTED_ASSIGN_BEFORE = 9,
    LITHO_ERROR_EXPECTED_VALUE = 12,
    LITHO_ERROR_EXPECTED_STRING = 14,
    LITHO_ERROR_DUPLICATED_ARGUMENT = 17,
    LITHO_ERROR_ARGUMENT_REQUIRED = 18,
    LITHO_ERROR_EXPECTED_BEGIN = 19,
    LITHO_ERROR_UNEXPECTED_END_KEYWORD = 20,
    LITHO_ERROR_EXPECTED_CONDITION = 23,
    LITHO_ERROR_EXPECTED_OPEN_CONDITION = 24,
    LITHO_ERROR_EXPECTED_CLOSE_CONDITION = 25,
    LITHO_ERROR_EXPECTED_THEN = 26,
    LITHO_ERROR_EXPECTED_DO = 27,
    LITHO_ERROR_EXPECTED_ASSIGN = 28,
    LITHO_ERROR_EXPECTED_TO = 29,
    LITHO_ERROR_ENDLESS_LOOP = 30,
    LITHO_ERROR_CANNOT_ASSIGN = 31,
    LITHO_ERROR_EXPECTED_EXPRESSION = 32,
    LITHO_ERROR_ALREADY_DECLARED = 33,
    LITHO_ERROR_INVALID_IDENTIFIER = 34,
    LITHO_ERROR_UNEXPECTED_KEYWORD = 35,
    LITHO_ERROR_NOT_DECLARED = 36,
    LITHO_ERROR_CANNOT_DECLARE = 37,
    LITHO_ERROR_UNEXPECTED_ARGUMENT = 38,
    LITHO_ERROR_INVALID_CONDITION = 39,
    LITHO_ERROR_INVALID_VARIABLE = 40,
    LITHO_ERROR_INCORRECT_TYPE = 41,
    LITHO_ERROR_UNKNOWN_TYPE = 42,
    LITHO_ERROR_NESTING = 43
};

// Blocks, the bodies of if, while and for, and the value functions inside expressions nest at
// most this deep: each level is a level of the parser's recursion, and of every walk of the tree.
inline constexpr int LITHO_MAX_NESTING = 256;

// Compiles the text of a lithography program into a tree of instructions under one block, or into
// numbered errors and warnings, each "Line N: " with the line of the first token not yet consumed.
// Expressions are compiled by the lithography expression compiler, with this compiler as its sink:
// it takes the conversion warnings and parses the argument lists of value functions as
// statements. The program keeps one compiler for the run, with the representation frame's
// expression compiler; a compiler made alone keeps an expression compiler of its own. Symbols go
// to the code manager's table when there is a code manager (unless told to keep its own),
// otherwise to the compiler's own.
class CLithoCompiler : public CPolynomialCompilerSink
{
public:
    // pExpressionCompiler (initialised, not owned) may be null: the compiler then makes its own.
    explicit CLithoCompiler(CPolynomialLithoCompiler* pExpressionCompiler = nullptr);
    CLithoCompiler(const CLithoCompiler&) = delete;
    CLithoCompiler& operator=(const CLithoCompiler&) = delete;
    ~CLithoCompiler() override;

    // The main program: the symbol table refilled with the predefined constants, declarations
    // allowed. The root block (owned by the caller) or null with the errors.
    CLithoInstBlock* CompileText(const CString& text);
    // Code that sees the symbols already declared; bMayDeclare false refuses declarations.
    CLithoInstBlock* Compile(const CString& text, bool bMayDeclare);
    void Reset();
    // Scans with the lithography expression compiler as classifier; the array is emptied first.
    BOOL Tokenize(const CString& text, CArray<CToken>& tokens, CToken* pErrorToken, int iFirstLine,
                  int iFirstOffset);
    // The word (any case) is a statement keyword or an argument word; *pbStatement tells which.
    static BOOL IsKeyword(const CString& word, BOOL* pbStatement = nullptr);
    // FALSE with the reason in *pReason (when given) for a name a variable cannot have.
    BOOL CheckIdentifier(const CString& name, CString* pReason) const;
    // Empties the table and puts the predefined constants into it.
    void AddPredefinedSymbols(CompilerSymbolTable_t* pTable) const;

    int GetErrorCount() const { return m_arrErrors.GetSize(); }
    // Empty out of range.
    CString GetError(int i) const;
    int GetWarningCount() const { return m_arrWarnings.GetSize(); }
    CString GetWarning(int i) const;
    // The errors and the warnings of the last compilation, in their order, in place of the lists'.
    void CopyMessages(CStringArray* pErrors, CStringArray* pWarnings) const;

    CompilerSymbolTable_t* GetSymbolTable();
    // Symbols go to the compiler's own table even where a code manager exists: a compilation that
    // is not the face's program leaves the program's symbols alone.
    void UseOwnSymbols() { m_bOwnSymbols = true; }
    CPolynomialLithoCompiler* GetExpressionCompiler() const { return m_pExpressionCompiler; }

    // One statement from the front of the array, whose consumed tokens are removed from it; the
    // instruction (owned by the caller) or null with its error recorded.
    CLithoInstruction* ParseStatement(CArray<CToken>& tokens);

    // CPolynomialCompilerSink
    long GetCurrentLine() const override { return m_iCurrentLine; }
    void AddWarning(const CString& strWarning) override;
    CLithoInstruction* ParseValueFunction(CArray<CToken>& tokens) override;

private:
    // The tokens being parsed: an array and the index of the first not yet consumed.
    struct TokenQueue_t
    {
        CArray<CToken>* pTokens = nullptr;
        int iNext = 0;
    };

    // "Line N: " with the current line, the code's text with the texts in place of its %s.
    void ReportError(int iCode, const CString& first = CString(), const CString& second = CString());
    void AddWarningAt(long iLine, const CString& text);

    bool IsAtEnd() const;
    int RemainingCount() const;
    // Only when tokens remain.
    const CToken& Front() const;
    int FrontKind() const;
    // The front token, copied into pInto when given; the current line moves on.
    const CToken& Take(CArray<CToken>* pInto);
    // The tokens that remain on the line.
    void DropLine(int iLine);
    // A name of the symbol table or a statement keyword: a statement can begin with it.
    bool BeginsStatement(const CToken& token);

    CLithoInstBlock* ParseProgram();
    CLithoInstBlock* ParseBlock();
    // The work of a block in statement position; false when the block fails. bTopLevel: the
    // provisional block before the main begin.
    bool ParseBlockItem(CLithoInstBlock* pBlock, CArray<CToken>& blockTokens, bool bTopLevel, bool* pbEnded);
    bool ParseDeclaration(CArray<CToken>& blockTokens);
    CLithoInstruction* ParseStatementHere();
    CLithoInstruction* ParseBody();
    CLithoInstruction* ParseAssignment();
    CLithoInstruction* ParseIf();
    CLithoInstruction* ParseWhile();
    CLithoInstruction* ParseFor();
    // The instruction statements (LithoCompilerStatements.cpp): TRUE when the word names one, with
    // its instruction (or null, its errors recorded) in *ppInstruction.
    bool ParseInstructionStatement(const CString& word, CLithoInstruction** ppInstruction);
    // The named arguments in parentheses after the keyword; false, with its one error reported, at
    // the first error. Only values read whole are marked seen.
    bool ParseArgumentList(const LithoArgumentRow_t* pRows, int iCount, LithoArgumentValue_t* pValues,
                           CArray<CToken>& consumed);
    // One value of the row's type; the error code (and its text in *pText), or LITHO_ERROR_NONE.
    int ParseArgumentValue(const LithoArgumentRow_t& row, const CString& writtenName,
                           LithoArgumentValue_t& value, CArray<CToken>& consumed, CString* pText);
    // An expression that converts to the type; the error code, or LITHO_ERROR_NONE.
    int ParseTypedExpression(int iType, _PolynomialMember** ppTree, CArray<CToken>& consumed);
    // The presence rules of the statement after its list; false when one is broken.
    bool CheckPresence(const LithoStatement_t& statement, const LithoArgumentValue_t* pValues,
                       long iKeywordLine);
    CLithoInstruction* BuildInstruction(const LithoStatement_t& statement, LithoArgumentValue_t* pValues);
    CLithoInstruction* BuildRamp(LithoArgumentValue_t* pValues);
    CLithoInstruction* BuildText(LithoArgumentValue_t* pValues);

    // The "(" condition ")" of if and while, then the keyword of the given kind; null on an error.
    _PolynomialMember* ParseCondition(CArray<CToken>& tokens, int iKeywordKind, int iMissingKeywordError);

    // The expression from the front up to ";", step, to, or a "," or ")" outside its parentheses;
    // its tokens are appended to pStatementTokens. Null with any message recorded.
    _PolynomialMember* ParseExpression(CArray<CToken>* pStatementTokens);
    // A constant expression that evaluates into *pValue (in its own type) and converts to the
    // type; null with error 3 or 41.
    _PolynomialMember* ParseConstantExpression(int iType, CompilerValue_t* pValue,
                                               CArray<CToken>* pStatementTokens);
    // The depth of the tree with the trees of the value-function instructions inside it.
    int MeasureDepth(const _PolynomialMember* pNode) const;

    // One more level of nesting; FALSE, with error 43 and the compilation stopped, past the bound.
    bool EnterNesting();
    void LeaveNesting() { --m_iNesting; }

    std::unique_ptr<CPolynomialLithoCompiler> m_pOwnExpressionCompiler;
    CPolynomialLithoCompiler* m_pExpressionCompiler;
    CompilerSymbolTable_t m_ownSymbols;
    bool m_bOwnSymbols = false;
    // The table of the compilation under way.
    CompilerSymbolTable_t* m_pSymbols = nullptr;

    long m_iCurrentLine = 0;
    CStringArray m_arrWarnings;
    CStringArray m_arrErrors;
    int m_iBlockDepth = 0;
    bool m_bMayDeclare = true;

    TokenQueue_t m_queue;
    int m_iNesting = 0;
    // Set by a nesting error: nothing more is parsed or reported.
    bool m_bStopped = false;
    // The deepest argument tree of the statement being parsed, and of each value-function
    // instruction made, so the depth bound holds across the instructions inside expressions.
    int m_iStatementDepth = 0;
    std::unordered_map<const CLithoInstruction*, int> m_valueFunctionDepths;
};

// The application's lithography compiler, which the application defines; null without an
// application or before its start-up made it.
CLithoCompiler* GetLithoCompiler();
