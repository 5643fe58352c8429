#include "dsp/IntelHexRecords.h"

#include <new>

namespace
{
// Byte count, two address bytes, type, checksum.
constexpr int RECORD_OVERHEAD_BYTES = 5;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Nothing of a damaged text is handed on.
BOOL Fail(std::vector<std::vector<BYTE>>* parrRecords, CString* pstrError, int iLine, const char* pszWhat)
{
    parrRecords->clear();
    if (pstrError)
        pstrError->Format("line %d: %s", iLine, pszWhat);
    return FALSE;
}
} // namespace

BOOL ParseIntelHexRecords(const CString& text, std::vector<std::vector<BYTE>>* parrRecords,
                          CString* pstrError)
{
    if (!parrRecords)
        return FALSE;
    parrRecords->clear();
    const char* pText = text;
    const int iLength = text.GetLength();
    int iLine = 0;
    int iStart = 0;
    try
    {
        while (iStart < iLength)
        {
            int iEnd = iStart;
            while (iEnd < iLength && pText[iEnd] != '\n')
                ++iEnd;
            ++iLine;
            int iLast = iEnd;
            while (iLast > iStart &&
                   (pText[iLast - 1] == '\r' || pText[iLast - 1] == ' ' || pText[iLast - 1] == '\t'))
                --iLast;
            const int iLineStart = iStart;
            iStart = iEnd + 1;
            if (iLast == iLineStart)
                continue;
            if (pText[iLineStart] != ':')
                return Fail(parrRecords, pstrError, iLine, "no record mark");
            const int iDigits = iLast - iLineStart - 1;
            if (iDigits % 2 != 0)
                return Fail(parrRecords, pstrError, iLine, "an odd number of digits");
            std::vector<BYTE> arrRecord;
            arrRecord.reserve(static_cast<std::size_t>(iDigits / 2));
            BYTE bySum = 0;
            for (int i = iLineStart + 1; i < iLast; i += 2)
            {
                const int iHigh = HexDigit(pText[i]);
                const int iLow = HexDigit(pText[i + 1]);
                if (iHigh < 0 || iLow < 0)
                    return Fail(parrRecords, pstrError, iLine, "a character that is no hexadecimal digit");
                const auto byValue = static_cast<BYTE>(iHigh * 16 + iLow);
                arrRecord.push_back(byValue);
                bySum = static_cast<BYTE>(bySum + byValue);
            }
            if (arrRecord.size() < RECORD_OVERHEAD_BYTES ||
                static_cast<int>(arrRecord.size()) != arrRecord[0] + RECORD_OVERHEAD_BYTES)
                return Fail(parrRecords, pstrError, iLine, "a length that does not match its data");
            if (bySum != 0)
                return Fail(parrRecords, pstrError, iLine, "a wrong checksum");
            parrRecords->push_back(std::move(arrRecord));
        }
    }
    catch (const std::bad_alloc&)
    {
        return Fail(parrRecords, pstrError, iLine, "out of memory");
    }
    if (parrRecords->empty())
        return Fail(parrRecords, pstrError, iLine, "no record");
    return TRUE;
}

std::vector<std::vector<BYTE>> ChunkIntelHexRecords(const std::vector<std::vector<BYTE>>& arrRecords,
                                                    int iChunkBytes, int iCloseBytes)
{
    std::vector<std::vector<BYTE>> arrChunks;
    std::vector<BYTE> arrChunk;
    for (const std::vector<BYTE>& arrRecord : arrRecords)
    {
        const std::size_t nPadded = arrRecord.size() + arrRecord.size() % 2;
        if (!arrChunk.empty() && arrChunk.size() + nPadded > static_cast<std::size_t>(iChunkBytes))
        {
            arrChunks.push_back(std::move(arrChunk));
            arrChunk.clear();
        }
        arrChunk.insert(arrChunk.end(), arrRecord.begin(), arrRecord.end());
        if (arrRecord.size() % 2 != 0)
            arrChunk.push_back(0);
        if (arrChunk.size() >= static_cast<std::size_t>(iCloseBytes))
        {
            arrChunks.push_back(std::move(arrChunk));
            arrChunk.clear();
        }
    }
    if (!arrChunk.empty())
        arrChunks.push_back(std::move(arrChunk));
    return arrChunks;
}
