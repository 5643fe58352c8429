#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The records of an Intel HEX text: one ":" line each (empty lines skipped), an even run of
// hexadecimal digits whose first byte counts the data bytes, followed by address, type, data and
// checksum, all bytes summing to 0 modulo 256. The bytes of each record, in file order.
// FALSE, with the first fault in *pstrError ("line %d: ...") and no record, for text that breaks
// any of these.
BOOL ParseIntelHexRecords(const CString& text, std::vector<std::vector<BYTE>>* parrRecords,
                          CString* pstrError);

// Lays the records into chunks of at most iChunkBytes, each record padded with a 0 byte to an even
// length and never split between chunks; a chunk is closed once it holds iCloseBytes or more.
std::vector<std::vector<BYTE>> ChunkIntelHexRecords(const std::vector<std::vector<BYTE>>& arrRecords,
                                                    int iChunkBytes, int iCloseBytes);
