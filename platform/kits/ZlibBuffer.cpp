#include "platform/kits/ZlibBuffer.h"

#include <limits>

#include <zlib.h>

bool UncompressZlibBuffer(unsigned char* pDestination, std::size_t* pDestinationLength,
                          const unsigned char* pSource, std::size_t sourceLength)
{
    if (!pDestination || !pDestinationLength || !pSource ||
        *pDestinationLength > std::numeric_limits<uLong>::max() ||
        sourceLength > std::numeric_limits<uLong>::max())
        return false;
    uLongf destinationLength = static_cast<uLongf>(*pDestinationLength);
    const int iResult =
        uncompress(pDestination, &destinationLength, pSource, static_cast<uLong>(sourceLength));
    *pDestinationLength = destinationLength;
    return iResult == Z_OK;
}
