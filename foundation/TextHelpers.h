#pragma once

#include "foundation/StringsArray.h"
#include "foundation/Token.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// Small operations on texts and lookups in lists of texts, for views, readers, dialogs and the
// parameters-file format. Comparisons are byte comparisons; "no case" folds ASCII letters only.

// The text after the first marker, cut before the first terminator after it; empty when the
// marker is null or does not occur.
CString GetSubstringAfter(CString text, const char* pszMarker, char terminator);
// Deletes every occurrence of the pattern, also those that a deletion forms ("aabb" without "ab"
// is empty); an empty pattern leaves the text as it is.
CString RemoveAllOccurrences(CString text, CString pattern);
// True when both texts have at least n characters and the first n agree, ignoring case.
bool EqualPrefixNoCase(CString a, CString b, int n);
// True when the text, without leading white space and ignoring case, starts with "//", "/*" or
// "begin": the way a lithography program begins.
bool IsLithographyCodeText(CString text);
// The text before its first "(", the whole text without one; a space before the "(" stays.
CString TextBeforeParenthesis(CString text);

// Index of the first of count texts equal to the text (case-sensitive), -1 when none.
int IndexOfString(const CString* pArray, CString text, int count);
// Binary search between low and high in two parallel arrays sorted together by key and then subkey,
// ignoring case; the entries found must be equal (case-sensitive). An empty subkey finds the first
// entry of the key. -1 when not found, or with bNearest the position where the search ended.
int SearchSortedPairs(int low, int high, CString key, CString subkey, const CStringArray* pKeys,
                      const CStringArray* pSubkeys, bool bNearest);
// Appends deep copies of the parent's children, in order, to the target; nothing for a null target.
void AppendTokenChildren(const CToken& parent, CArray<CToken>* pTarget);
