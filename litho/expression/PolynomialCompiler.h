#pragma once

#include "foundation/SymbolTable.h"
#include "foundation/Token.h"
#include "litho/expression/PolynomialCompilerInfo.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/Stack.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CPolynomialCompilerSink;

// The messages of a failed compilation; one of them, the first met, is given.
inline constexpr const char* POLY_ERROR_INVALID_CHARACTER = "Error. Invalid character found.";
inline constexpr const char* POLY_ERROR_EXPECTED_OPEN = "Error. Expected '('.";
inline constexpr const char* POLY_ERROR_INVALID_LOOP_VARIABLE =
    "Error. %s is not a valid variable identifier.";
inline constexpr const char* POLY_ERROR_LOOP_VARIABLE_DECLARED = "Error. Variable: %s is already declared.";
inline constexpr const char* POLY_ERROR_UNFINISHED_CALL = "Error. Unfinished function call.";
inline constexpr const char* POLY_ERROR_UNBALANCED = "Error. Unbalanced parenthesis.";
inline constexpr const char* POLY_ERROR_INCORRECT = "Error. Expression constructed incorrectly.";
inline constexpr const char* POLY_ERROR_PROTOTYPE = "Error. Function prototype does not match.";
inline constexpr const char* POLY_ERROR_NESTING = "Error. Nesting too deep.";

// Deeper parentheses, or a deeper tree, are refused: the compiler, and whoever walks its trees,
// recurse once per level.
inline constexpr int POLY_MAX_NESTING = 1000;

// Compiles the text of one expression into a typed tree of _PolynomialMember nodes: the tokens go
// from infix to postfix order over an operator stack, and the tree is built from the postfix list,
// every call taking the prototype its arguments fit best. The registry of data types, functions and
// operators is filled by InitInfo, which the owner calls once after construction; a subclass adds
// its own entries after the base ones.
class CPolynomialCompiler
{
public:
    CPolynomialCompiler();
    CPolynomialCompiler(const CPolynomialCompiler&) = delete;
    CPolynomialCompiler& operator=(const CPolynomialCompiler&) = delete;
    virtual ~CPolynomialCompiler();

    // The base data types "Integer", "Float", "Boolean", its 23 functions and 16 operators.
    virtual void InitInfo();

    // The tree of the text (owned by the caller), or null with the first error's message in
    // *pError and the token it was found at in *pErrorToken (each when given). Words are looked up
    // in pSymbols; the sink, given by the lithography compiler, takes the conversion warnings and
    // parses value functions. Token positions count from the first line and column.
    _PolynomialMember* Compile(const CString& text, CompilerSymbolTable_t* pSymbols, CString* pError,
                               CPolynomialCompilerSink* pSink, CToken* pErrorToken, int iFirstLine,
                               int iFirstColumn);
    // The same over scanned tokens, which are removed from the array as they are consumed; copies
    // of the consumed ones (but value functions) go to pConsumed when given. No tokens give null
    // and leave *pError as it was.
    _PolynomialMember* CompileTokens(CArray<CToken>& tokens, CompilerSymbolTable_t* pSymbols, CString* pError,
                                     CPolynomialCompilerSink* pSink, CToken* pErrorToken,
                                     CArray<CToken>* pConsumed);

    // The scanner's kind of a word: 13 for the lithography value functions, 8 for any other
    // function, else as ClassifyLithoWord.
    virtual int ClassifyWord(const CString& word, const CToken* pPreviousToken) const;
    BOOL IsFunctionName(const CString& name) const;
    // The code of the function of that name, else of the operator of that symbol; -1 for neither.
    int GetCodeByName(const CString& name) const;
    // The operator's priority, or -1.
    int GetPriority(int iCode) const;
    int GetPriorityByName(const CString& symbol) const;
    // The argument count of prototype iIndex of the function (else the operator) with that name or
    // code, its argument types written to piTypes (room for five); 0 when it has no such
    // prototype, -1 when there is neither.
    int GetPrototype(const CString& name, int iIndex, int* piTypes) const;
    int GetPrototype(int iCode, int iIndex, int* piTypes) const;
    // Gives the node the target type when its own converts to it (warning through the sink for
    // Float to Integer); FALSE for a null node or a conversion that is not allowed.
    BOOL ConvertMember(int iTargetType, _PolynomialMember* pNode, CPolynomialCompilerSink* pSink) const;
    // 1 or 2, or -1 for an unknown operator or a sign after a token that leaves it ambiguous.
    int GetArity(const CToken& operatorToken, const CToken& previousToken) const;
    // 1 (right to left) for an operator token marked unary, 2 (left to right) otherwise, 0 when no
    // operator has its symbol.
    int GetAssociativity(const CToken& operatorToken) const;
    // The index of the cheapest prototype of the code taking the top n members (the last argument
    // on top), the first registered of equal cost; -1 when none applies.
    int FindBestPrototype(int iCode, const CStack<_PolynomialMember*>& members, int n) const;

    // The node that stands for an argument the call omits or leaves as a placeholder word
    // (position from 1), or null: with *pError set the call fails with it, without it the
    // argument has no default. The base functions have none.
    virtual _PolynomialMember* DefaultArgument(int /*iCode*/, int /*iPosition*/, CString* /*pError*/) const
    {
        return nullptr;
    }
    // The checks of a call node just built (its objects bound, its use allowed); false fails the
    // compilation with *pError. The base functions need none.
    virtual bool CheckCall(_PolynomialMember* /*pCall*/, const CompilerSymbolTable_t* /*pSymbols*/,
                           CString* /*pError*/) const
    {
        return true;
    }

    CPolynomialCompilerInfo* GetInfo() const { return m_pInfo; }

private:
    CPolynomialCompilerInfo* m_pInfo;
};
