#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The keywords of the lithography language: the words that begin a statement and the words that
// name an argument or part of one. Fixed tables, so words are classified without any compiler
// object. The word is compared without regard to case; *pbStatement (when given) tells a
// statement keyword (TRUE) from an argument word.
BOOL IsLithoKeyword(const CString& word, BOOL* pbStatement = nullptr);
