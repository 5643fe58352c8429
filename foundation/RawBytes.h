#pragma once

#include "foundation/CommonStreamInterface.h"
#include "platform/win/File.h"
#include "platform/win/Types.h"

// Raw bytes of foreign files, firmware files and device frames.

// Reads count bytes and stores them reversed (destination[0] = the last byte read). Returns the
// number of bytes the file delivered; the destination is written only when that is count.
unsigned ReadReversed(CFile& file, void* destination, unsigned count);
// Reverses the bytes inside every word of the buffer. Word size 1 has nothing to do; false for a
// null buffer, a word size of 0 or an odd one, or a byte count that is no multiple of it.
bool SwapBytes(unsigned char* data, unsigned byteCount, unsigned wordSize);
// The value of a 6-byte real of the Real48 format (exponent byte first, sign in the last byte).
double Real48ToDouble(const unsigned char bytes[6]);
// Reads a fixed-width text field and turns its padding spaces into NULs. The buffer is cleared
// first; -1 for a null stream or buffer and for a field cut short by the end of the stream.
int ReadBytesSpacesToNul(CCommonStreamInterface* stream, char* buffer, unsigned count);
// The sum of the bytes; only the low 16 bits of the length count. A device frame's checksum.
int SumBytes(const unsigned char* data, unsigned length);
// ARGB word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
DWORD ColorRefToArgb(COLORREF colour, BYTE alpha);
// Red and blue exchanged, bits 24-31 clear.
DWORD SwapRedBlue(COLORREF colour);
// coefficients[2] = -coefficients[2]; the sign convention of the non-linearity coefficient sets.
void NegateThirdCoefficient(float* coefficients);
