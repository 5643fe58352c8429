#include "platform/ui/BmpDecoder.h"

#include <cstring>
#include <new>

#include "platform/ui/BitmapInfo.h"
#include "platform/win/File.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t INFO_HEADER_MIN_SIZE = 40;
// The largest information header the format defines (version 5).
constexpr std::size_t INFO_HEADER_MAX_SIZE = 124;
constexpr std::size_t COLOUR_ENTRY_SIZE = 4;
constexpr DWORD MAX_COLOURS = 256;
constexpr DWORD BI_RGB = 0;

DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

LONG ReadLong(const BYTE* p)
{
    return static_cast<LONG>(ReadDword(p));
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

int Refuse(int iCode, const char* reason)
{
    LogMessage("[DecodeBmp] Picture refused: %s", reason);
    return iCode;
}

struct Layout
{
    LONG lWidth = 0;
    LONG lRows = 0;
    bool bTopDown = false;
    WORD wBitCount = 0;
    std::size_t colourTable = 0;
    DWORD dwColours = 0;
    std::size_t pixelData = 0;
    std::size_t rowStride = 0;
};

int ReadLayout(const BYTE* pBytes, std::size_t size, Layout* pLayout)
{
    if (size < FILE_HEADER_SIZE + INFO_HEADER_MIN_SIZE)
        return Refuse(BMP_MALFORMED, "shorter than its headers");
    if (pBytes[0] != 'B' || pBytes[1] != 'M')
        return Refuse(BMP_MALFORMED, "no BMP signature");
    const BYTE* pInfo = pBytes + FILE_HEADER_SIZE;
    const DWORD dwInfoSize = ReadDword(pInfo);
    if (dwInfoSize < INFO_HEADER_MIN_SIZE || dwInfoSize > INFO_HEADER_MAX_SIZE ||
        FILE_HEADER_SIZE + dwInfoSize > size)
        return Refuse(BMP_MALFORMED, "information header of a size the format does not define");
    const LONG lWidth = ReadLong(pInfo + 4);
    const LONG lHeight = ReadLong(pInfo + 8);
    const WORD wPlanes = ReadWord(pInfo + 12);
    const WORD wBitCount = ReadWord(pInfo + 14);
    const DWORD dwCompression = ReadDword(pInfo + 16);
    const DWORD dwColoursUsed = ReadDword(pInfo + 32);
    if (dwCompression != BI_RGB)
        return Refuse(BMP_COMPRESSED, "compressed");
    if (wBitCount != 8 && wBitCount != 24)
        return Refuse(BMP_UNSUPPORTED_BIT_COUNT, "neither 8 nor 24 bits per pixel");
    if (wPlanes != 1)
        return Refuse(BMP_MALFORMED, "more than one plane");
    // A negative height marks rows stored top first; the width is never negative.
    const long long llRows = lHeight < 0 ? -static_cast<long long>(lHeight) : lHeight;
    if (lWidth <= 0 || llRows == 0 || lWidth > BMP_MAX_SIDE || llRows > BMP_MAX_SIDE ||
        static_cast<ULONGLONG>(lWidth) * static_cast<ULONGLONG>(llRows) > BMP_MAX_PIXELS)
        return Refuse(BMP_MALFORMED, "width or height out of bounds");

    pLayout->lWidth = lWidth;
    pLayout->lRows = static_cast<LONG>(llRows);
    pLayout->bTopDown = lHeight < 0;
    pLayout->wBitCount = wBitCount;
    pLayout->colourTable = FILE_HEADER_SIZE + dwInfoSize;
    if (wBitCount == 8)
    {
        if (dwColoursUsed > MAX_COLOURS)
            return Refuse(BMP_MALFORMED, "more than 256 colours in the table");
        pLayout->dwColours = dwColoursUsed == 0 ? MAX_COLOURS : dwColoursUsed;
        if (pLayout->colourTable + pLayout->dwColours * COLOUR_ENTRY_SIZE > size)
            return Refuse(BMP_MALFORMED, "colour table cut short");
    }
    const std::size_t tableEnd = pLayout->colourTable + pLayout->dwColours * COLOUR_ENTRY_SIZE;
    pLayout->pixelData = ReadDword(pBytes + 10);
    if (pLayout->pixelData < tableEnd || pLayout->pixelData > size)
        return Refuse(BMP_MALFORMED, "pixel data offset outside the file");
    // Each row is padded to a multiple of four bytes.
    pLayout->rowStride = ((static_cast<std::size_t>(lWidth) * wBitCount + 31) / 32) * 4;
    if (pLayout->rowStride * static_cast<std::size_t>(llRows) > size - pLayout->pixelData)
        return Refuse(BMP_MALFORMED, "pixel data cut short");
    return BMP_DECODED;
}

void CopyRows(const BYTE* pBytes, const Layout& layout, std::vector<BYTE>& pixels)
{
    const std::size_t width = static_cast<std::size_t>(layout.lWidth);
    const std::size_t rows = static_cast<std::size_t>(layout.lRows);
    BYTE palette[MAX_COLOURS][3] = {};
    for (DWORD i = 0; i < layout.dwColours; ++i)
    {
        const BYTE* pEntry = pBytes + layout.colourTable + i * COLOUR_ENTRY_SIZE;
        palette[i][0] = pEntry[2];
        palette[i][1] = pEntry[1];
        palette[i][2] = pEntry[0];
    }
    for (std::size_t row = 0; row < rows; ++row)
    {
        const std::size_t stored = layout.bTopDown ? row : rows - 1 - row;
        const BYTE* pSource = pBytes + layout.pixelData + stored * layout.rowStride;
        BYTE* pTarget = pixels.data() + row * width * 3;
        for (std::size_t x = 0; x < width; ++x, pTarget += 3)
        {
            if (layout.wBitCount == 24)
            {
                pTarget[0] = pSource[3 * x + 2];
                pTarget[1] = pSource[3 * x + 1];
                pTarget[2] = pSource[3 * x];
            }
            else
                // An index past a short colour table stays black.
                std::memcpy(pTarget, palette[pSource[x]], 3);
        }
    }
}
} // namespace

int DecodeBmp(const BYTE* pBytes, std::size_t size, DecodedBmp_t* pPicture)
{
    if (!pPicture)
        return BMP_MALFORMED;
    *pPicture = DecodedBmp_t{};
    if (!pBytes)
        return Refuse(BMP_MALFORMED, "no data");
    Layout layout;
    const int iCode = ReadLayout(pBytes, size, &layout);
    if (iCode != BMP_DECODED)
        return iCode;
    try
    {
        std::vector<BYTE> pixels(static_cast<std::size_t>(layout.lWidth) *
                                 static_cast<std::size_t>(layout.lRows) * 3);
        CopyRows(pBytes, layout, pixels);
        pPicture->iWidth = layout.lWidth;
        pPicture->iHeight = layout.lRows;
        pPicture->pixels = std::move(pixels);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(BMP_MALFORMED, "out of memory for its pixels");
    }
    return BMP_DECODED;
}

int DecodeBmpFile(const CString& strPath, DecodedBmp_t* pPicture)
{
    if (pPicture)
        *pPicture = DecodedBmp_t{};
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary))
    {
        LogMessage("[DecodeBmpFile] Cannot open %s", strPath.GetString());
        return BMP_CANNOT_OPEN;
    }
    const ULONGLONG ullLength = file.GetLength();
    if (ullLength > BMP_MAX_FILE_SIZE)
    {
        LogMessage("[DecodeBmpFile] %s is larger than any picture shown", strPath.GetString());
        return BMP_MALFORMED;
    }
    try
    {
        std::vector<BYTE> bytes(static_cast<std::size_t>(ullLength));
        const UINT uRead = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        if (uRead != bytes.size())
        {
            LogMessage("[DecodeBmpFile] Cannot read %s", strPath.GetString());
            return BMP_CANNOT_OPEN;
        }
        const int iCode = DecodeBmp(bytes.data(), bytes.size(), pPicture);
        if (iCode != BMP_DECODED)
            LogMessage("[DecodeBmpFile] %s is not a picture that can be shown", strPath.GetString());
        return iCode;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[DecodeBmpFile] Out of memory reading %s", strPath.GetString());
        return BMP_MALFORMED;
    }
}

std::size_t GetDibImageSize(const DecodedBmp_t& picture)
{
    return static_cast<std::size_t>(DibRowBytes(picture.iWidth, 24)) *
           static_cast<std::size_t>(picture.iHeight);
}

void CopyToDibRows(const DecodedBmp_t& picture, BYTE* pBits)
{
    const std::size_t stride = static_cast<std::size_t>(DibRowBytes(picture.iWidth, 24));
    const std::size_t width = static_cast<std::size_t>(picture.iWidth);
    for (int row = 0; row < picture.iHeight; ++row)
    {
        const BYTE* pSource = picture.pixels.data() + static_cast<std::size_t>(row) * width * 3;
        BYTE* pTarget = pBits + static_cast<std::size_t>(picture.iHeight - 1 - row) * stride;
        for (std::size_t x = 0; x < width; ++x, pSource += 3, pTarget += 3)
        {
            pTarget[0] = pSource[2];
            pTarget[1] = pSource[1];
            pTarget[2] = pSource[0];
        }
        std::memset(pTarget, 0, stride - width * 3);
    }
}
