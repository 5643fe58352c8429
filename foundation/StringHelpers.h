#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;

// Free functions on the program's byte texts; comparisons are byte comparisons and case-sensitive
// unless a flag says otherwise (then only ASCII letters fold).

CString TrimString(CString text);
// Appends to out every non-empty run of text between characters of delimiters.
void SplitString(CString text, CString delimiters, CStringArray* out);
// A new array (the caller deletes it) of the fields between occurrences of separator, empty fields
// kept; an empty text gives an empty array, an empty separator one field. Null without memory.
CStringArray* SplitAtText(CString text, CString separator);
// Field number index (from 0) of text; the text itself when it or separator is empty or index is
// negative, an empty text when there are fewer fields.
CString GetField(CString text, int index, CString separator);
// Splits around the first (bFirst) or last occurrence of marker; false, outputs untouched, when
// marker does not occur.
bool SplitAtMarker(CString text, CString marker, CString* before, CString* after, bool bFirst);
// The trimmed text after the first start (with bLastChar: as many characters as start is long
// after the last ch) up to the next end or the text's end; empty when the start is not found.
CString GetTextBetween(CString text, CString start, CString end, bool bLastChar = false, char ch = '\0');
// Without bCaseSensitive both texts are compared lower-cased and rest is lower-cased too; every
// character of removeChars is deleted from rest.
bool StartsWith(CString text, CString prefix, bool bCaseSensitive = true, CString* rest = nullptr,
                CString removeChars = CString());
bool EndsWith(CString text, CString suffix, bool bCaseSensitive = true, CString* before = nullptr);
// The text before suffix when text is longer than suffix and ends with it; otherwise empty.
CString StripSuffix(CString text, CString suffix);
// Replaces every occurrence from the left; inserted replacements are not searched again.
CString ReplaceAll(CString text, CString pattern, CString replacement);
// Replaces the characters first to last, both included.
CString ReplaceRange(CString text, int first, int last, CString replacement);
int CountChar(CString text, char ch);
// Counts overlapping occurrences too; 0 for an empty pattern.
int CountOccurrences(CString text, CString pattern);
// The index of the parenthesis matching the one at pos, counting nesting; -1 when there is none.
int FindMatchingParenthesis(const char* text, int pos);
// Whole-text match; "*" matches any run (also none), "?" any one character.
bool MatchWildcard(const char* text, const char* pattern);
// "1.500" gives "1.5", "2.000" gives "2"; texts without "." or with an exponent stay as they are.
CString TrimTrailingZeros(CString number);
// Writes each UTF-16 unit as its low byte, U+03BC as the micro sign 0xB5; returns dst, or null
// when either pointer is null.
char* NarrowWideText(const WCHAR* src, char* dst);
void ReverseText(CString& text);
// Compares the first 19 characters, lower-cased, as strncmp does.
int CompareNames(const char* a, const char* b);
// Reads charCount UTF-16 units (with -1, a 4-byte count first) as Windows-1252 text; units the
// stream does not deliver count as zero; a negative count gives an empty text.
CString ReadWideString(CCommonStreamInterface* stream, int charCount);
// Reads a 4-byte byte count, then that many bytes of UTF-16 text; a count that is negative or runs
// beyond the stream puts the stream back before the count and gives an empty text.
CString ReadSizedWideString(CCommonStreamInterface* stream, bool bSwapBytes, bool bReverseText);
