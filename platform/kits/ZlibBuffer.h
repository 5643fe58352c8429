#pragma once

#include <cstddef>

// zlib's whole-buffer decompression. *pDestinationLength is the room on entry and the bytes
// written on return. False for any zlib error, a stream that needs more room among them.
bool UncompressZlibBuffer(unsigned char* pDestination, std::size_t* pDestinationLength,
                          const unsigned char* pSource, std::size_t sourceLength);
