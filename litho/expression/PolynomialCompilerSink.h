#pragma once

#include "foundation/Token.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

class CLithoInstruction;

// What the expression compiler asks of the lithography compiler that has it compile an expression:
// the line its messages carry, a place for its warnings, and the parsing of a value function's
// statement (its keyword and parenthesised argument list) into the instruction that computes it.
class CPolynomialCompilerSink
{
public:
    virtual ~CPolynomialCompilerSink() = default;

    virtual long GetCurrentLine() const = 0;
    // The whole message, "Line %ld: " included.
    virtual void AddWarning(const CString& strWarning) = 0;
    // The statement's instruction (owned by the caller), or null with its error recorded.
    virtual CLithoInstruction* ParseValueFunction(CArray<CToken>& tokens) = 0;
};
