#pragma once

#include <cstddef>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The byte stream every file reader reads through: 64-bit positions, reads with optional byte
// reversal for big-endian fields, line reading and text search.
class CCommonStreamInterface
{
public:
    virtual ~CCommonStreamInterface() = default;

    virtual bool IsOpen() const = 0;
    // Origin 0 from the beginning, 1 from the current position, 2 from the end; any other origin
    // leaves the position. Positions are not clamped: outside 0 to the length every Read gives 0.
    virtual LONGLONG Seek(LONGLONG offset, int origin) = 0;
    virtual LONGLONG GetPosition() const = 0;
    virtual LONGLONG GetLength() const = 0;
    // Copies up to count bytes from the current position and advances it; with bReverseBytes the
    // count bytes are delivered as one reversed block.
    virtual unsigned Read(void* buffer, unsigned count, bool bReverseBytes = false) = 0;

    // Exactly bytes bytes from the current position, in reads of at most 1 GiB (a count of one
    // read holds no more); false when the stream gives fewer, the buffer then holding what came.
    bool ReadExactly(void* pBuffer, std::size_t bytes);
    bool ReadByte(char* out, bool bReverseBytes = false);
    // One number of 2, 4 or 8 bytes, stored big-endian with bBigEndian (the bytes are then
    // reversed), else as read. False, nothing read, for a closed stream or a null destination;
    // false after a short read, whose destination holds no value.
    bool ReadInt16(short* pDestination, bool bBigEndian);
    bool ReadInt32(int* pDestination, bool bBigEndian);
    bool ReadInt32(float* pDestination, bool bBigEndian);
    bool ReadDouble(double* pDestination, bool bBigEndian);
    // Reads one line of at most |max| characters into buffer (which holds |max| + 1 bytes); a
    // negative max keeps the line end in the text, always as one line feed. Null at the end.
    char* ReadLine(char* buffer, int max);
    // Reads one whole line without its line end; false at the end of the stream.
    bool ReadString(CString& line);
    LONGLONG SeekToBegin() { return Seek(0, 0); }
    LONGLONG SeekToEnd() { return Seek(0, 2); }
    // Reads forward until text has just been read; false (at the end) when it does not come.
    bool FindText(const char* text);

protected:
    bool ReadNumber(void* pDestination, unsigned count, bool bBigEndian);

    // Lines end with CR LF, LF or a lone CR; the byte after a lone CR begins the next line.
    // Stores at most n bytes of one line (plus "\n" for its end with bKeepLineEnd) without a
    // terminator and returns their number, or -1 when the stream ended before any byte came.
    virtual int ReadLineBytes(char* buffer, int n, bool bKeepLineEnd);

    // The position Seek moves to; the arithmetic wraps as on the unsigned positions of the design.
    static LONGLONG SeekTarget(LONGLONG position, LONGLONG length, LONGLONG offset, int origin);
};
