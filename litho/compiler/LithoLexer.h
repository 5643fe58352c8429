#pragma once

#include "foundation/Token.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CPolynomialCompiler;

// Token kinds of the scanner, shared by the expression and the lithography compilers.
inline constexpr int LITHO_TOKEN_ERROR = -1;
inline constexpr int LITHO_TOKEN_INTEGER = 0;
inline constexpr int LITHO_TOKEN_FLOAT = 1;
inline constexpr int LITHO_TOKEN_BOOLEAN = 2;
inline constexpr int LITHO_TOKEN_STRING = 3;
inline constexpr int LITHO_TOKEN_IDENTIFIER = 4;
inline constexpr int LITHO_TOKEN_CURVE = 5;
inline constexpr int LITHO_TOKEN_IMAGE = 6;
inline constexpr int LITHO_TOKEN_MOVIE = 7;
inline constexpr int LITHO_TOKEN_FUNCTION = 8;
inline constexpr int LITHO_TOKEN_OPERATOR = 9;
inline constexpr int LITHO_TOKEN_OPEN = 10;
inline constexpr int LITHO_TOKEN_CLOSE = 11;
inline constexpr int LITHO_TOKEN_COMMA = 12;
inline constexpr int LITHO_TOKEN_VALUE_FUNCTION = 13;
inline constexpr int LITHO_TOKEN_TYPE_WORD = 15;
inline constexpr int LITHO_TOKEN_ASSIGN = 16;
inline constexpr int LITHO_TOKEN_SEMICOLON = 17;
inline constexpr int LITHO_TOKEN_STEP = 18;
inline constexpr int LITHO_TOKEN_TO = 19;
inline constexpr int LITHO_TOKEN_DO = 20;
inline constexpr int LITHO_TOKEN_IF = 21;
inline constexpr int LITHO_TOKEN_THEN = 22;
inline constexpr int LITHO_TOKEN_ELSE = 23;
inline constexpr int LITHO_TOKEN_WHILE = 24;
inline constexpr int LITHO_TOKEN_BEGIN = 25;
inline constexpr int LITHO_TOKEN_END = 26;
inline constexpr int LITHO_TOKEN_STATEMENT = 27;
inline constexpr int LITHO_TOKEN_ARGUMENT = 28;
inline constexpr int LITHO_TOKEN_DECLARATION = 29;

// Scans the text into tokens appended to the array, each stamped with its character offset and
// line counted from the given first ones. Words are classified by the compiler given (its
// functions first); without one they are keywords or identifiers. TRUE when the whole text was
// scanned; FALSE when a character no rule accepts, or a block comment that never ends, stopped
// the scan: the tokens before it stay and the offending text goes to pErrorToken when given.
// Scans run one at a time in the process; FALSE, logged, when the scanner stays busy for 30 s.
BOOL LithoTokenize(const CString& text, CArray<CToken>& tokens, const CPolynomialCompiler* pClassifier,
                   CToken* pErrorToken, int iFirstLine, int iFirstOffset);

// The kind of a word that no function claims: begin and end (argument words right after "(" or
// ","), declaration words, statement keywords and argument words, else an identifier.
int ClassifyLithoWord(const CString& word, const CToken* pPreviousToken);
