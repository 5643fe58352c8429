#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Uncompressed BMP pictures of 8 bits (through their colour table) and 24 bits per pixel, stored
// bottom-up or top-down, decoded by hand. Every size in the file is checked against the bytes
// that are really there before anything is allocated, so a truncated or absurd file is refused.
inline constexpr int BMP_DECODED = 0;
inline constexpr int BMP_CANNOT_OPEN = -1;
inline constexpr int BMP_COMPRESSED = -2;
inline constexpr int BMP_UNSUPPORTED_BIT_COUNT = -3;
// Not a BMP file, a header that contradicts itself, sizes out of bounds or data cut short.
inline constexpr int BMP_MALFORMED = -4;

// Bounds far above any picture the program shows; they keep a damaged header from asking for
// gigabytes.
inline constexpr LONG BMP_MAX_SIDE = 16384;
inline constexpr ULONGLONG BMP_MAX_PIXELS = 32ULL * 1024 * 1024;
inline constexpr ULONGLONG BMP_MAX_FILE_SIZE = 128ULL * 1024 * 1024;

struct DecodedBmp_t
{
    int iWidth = 0;
    int iHeight = 0;
    // Red, green and blue bytes of each pixel, the top row first, rows without padding.
    std::vector<BYTE> pixels;
};

// BMP_DECODED and the picture, or one of the error codes with a log line saying why; the picture
// is left empty on failure.
int DecodeBmp(const BYTE* pBytes, std::size_t size, DecodedBmp_t* pPicture);
// The same for a file (a Windows-1252 path); BMP_CANNOT_OPEN when it cannot be read.
int DecodeBmpFile(const CString& strPath, DecodedBmp_t* pPicture);

// The bytes of the picture as a 24-bit DIB: rows bottom-up, blue, green and red, each row padded
// to 4 bytes.
std::size_t GetDibImageSize(const DecodedBmp_t& picture);
// Writes the picture in that form; pBits holds GetDibImageSize bytes.
void CopyToDibRows(const DecodedBmp_t& picture, BYTE* pBits);
