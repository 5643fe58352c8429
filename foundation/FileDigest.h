#pragma once

#include "platform/win/String.h"

// The MD5 digest of a whole file as 32 upper-case hexadecimal digits, high nibble first. False
// when the file cannot be opened or read; the digest is then left as it was.
bool HashFileMD5(const CString& path, CString* digest);
