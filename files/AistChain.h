#pragma once

#include <cstdint>

#include "foundation/CommonStreamInterface.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// AIST files are a chain of tagged items: a tag string, then the item. Strings are a big-endian
// byte count and that many bytes of big-endian UTF-16 text; counts are big-endian too.

// The first 256 bytes every AIST file holds.
inline constexpr unsigned AIST_HEADER_BYTES = 256;

// A tag or name string from the current position; empty when its count is negative or runs past
// the end of the file, which ends any walk.
CString ReadAistString(CCommonStreamInterface* pStream);
// A big-endian 32-bit count or a big-endian double from the current position; false on a short
// read.
bool ReadAistInt32(CCommonStreamInterface* pStream, std::int32_t* pValue);
bool ReadAistDouble(CCommonStreamInterface* pStream, double* plfValue);
// Where an image file's chain starts: 10 when its header holds "scan" as UTF-16 at 15, else 1.
LONGLONG AistImageChainStart(const unsigned char* pHeader);

// The end of the block whose big-endian length stands at the current position; false when the
// length is negative or the block reaches beyond the file.
bool ReadAistBlockEnd(CCommonStreamInterface* pStream, LONGLONG* pllBlockEnd);
// Moves to the block's end and over what follows every block: a string and 5 bytes. False when
// that lies beyond the file.
bool PassAistBlockTail(CCommonStreamInterface* pStream, LONGLONG llBlockEnd);
// Moves over the 5 bytes of a "scan..." or "aist..." item; false beyond the file.
bool PassAistBytes(CCommonStreamInterface* pStream, LONGLONG llBytes);

// Walks the image chain from llStart. At each "raster" item onRaster(llBlockEnd) is called with
// the stream just behind the block's length; it answers false to end the walk. "settings"
// blocks and "scan..." or "aist..." items are passed over; any other tag, a negative length or a
// block beyond the file ends the walk, so every walk moves forward and stops.
template <class TRaster>
void WalkAistChain(CCommonStreamInterface* pStream, LONGLONG llStart, TRaster onRaster)
{
    if (pStream->Seek(llStart, 0) != llStart)
        return;
    for (;;)
    {
        const CString tag = ReadAistString(pStream);
        LONGLONG llBlockEnd = 0;
        if (tag == "raster")
        {
            if (!ReadAistBlockEnd(pStream, &llBlockEnd) || !onRaster(llBlockEnd) ||
                !PassAistBlockTail(pStream, llBlockEnd))
                return;
        }
        else if (tag == "settings")
        {
            if (!ReadAistBlockEnd(pStream, &llBlockEnd) || !PassAistBlockTail(pStream, llBlockEnd))
                return;
        }
        else if (tag.Left(4) == "scan" || tag.Left(4) == "aist")
        {
            if (!PassAistBytes(pStream, 5))
                return;
        }
        else
            return;
    }
}

// The number of raster blocks of an AIST image file, the stream rewound; 0 without a stream or
// when the file holds fewer than 256 bytes.
int CountAISTRasters(CCommonStreamInterface* pStream);
