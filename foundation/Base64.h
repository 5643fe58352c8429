#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Base64 of RFC 4648: the standard alphabet, groups completed with "=", no line breaks.

// 4 * ceil(n / 3); -1 for a negative count or an encoding longer than a text can hold.
int Base64EncodedLength(int count);
// Empty for no bytes, and (with a log line) for a count that cannot be encoded into one text.
CString Base64Encode(const BYTE* bytes, int count);
// A new buffer (freed with delete[]) of the decoded bytes and their number; null when the text is
// null or empty, the count pointer is missing or no memory is left. Characters outside the
// alphabet are taken as zero bits; a last group of 2 or 3 characters without "=" gives 1 or 2
// bytes, a single last character none.
BYTE* Base64Decode(const char* text, int length, int* byteCount);
