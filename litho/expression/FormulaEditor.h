#pragma once

#include <vector>

#include "foundation/StringsArray.h"
#include "platform/win/String.h"

class CPolynomialCompiler;

// The formula editor of the function generator: templates of the functions with placeholder
// words for their arguments, what a calculator button or the list of symbols puts into the
// expression, the kinds of link words, and every symbol's help text.

// The kinds of the words shown as links: 1 "|#|", 9 "|bool|", 8 "|var|", 4 "|spm|", 2 "|curve|",
// 6 "|mov|", 3 "crv_...", 5 "spm_...", 7 "mov_...", 0 any other.
int ClassifyLinkWord(const CString& strWord);
// A link word of an expression: characters [iFirst, iEnd) and its kind.
struct FormulaLink_t
{
    int iFirst;
    int iEnd;
    int iKind;

    bool operator==(const FormulaLink_t&) const = default;
};
// Every link word of the expression in order: the placeholders, and each "crv_", "spm_" or "mov_"
// with the digits that follow it.
std::vector<FormulaLink_t> FindLinkWords(const CString& strExpression);
// The partner of the parenthesis just before the caret: forward for "(", backward for ")", counting
// nesting; -1 when that character is no parenthesis or has no partner.
int FindMatchingParenthesis(const CString& strExpression, int iCaret);
// A function's name with a placeholder for each argument of its first prototype ("sin( |#| )"); a
// function without arguments gives "name( )"; any other text comes back unchanged.
CString BuildTemplate(const CPolynomialCompiler& compiler, const CString& strText);
// The argument count of the function's first prototype; -1 for a name that is no function.
int GetArgumentCount(const CPolynomialCompiler& compiler, const CString& strName);
// What replaces the selection (may be empty) when the text is inserted: a function with
// arguments takes a selection (but "|#|") as its first argument, "( )" wraps it, anything else
// (the template of a function) replaces it.
CString GetInsertion(const CPolynomialCompiler& compiler, const CString& strSelection,
                     const CString& strText);
// The help HTML of a symbol, names matched exactly; empty for one without help.
CString GetFunctionHelp(const CString& strName);
// The list of symbols: the compiler's functions, then the dialog's constants.
void GetSymbolNames(const CPolynomialCompiler& compiler, CStringArray& names);
