#include "files/AistChain.h"

#include <cstring>

#include "foundation/StringHelpers.h"

CString ReadAistString(CCommonStreamInterface* pStream)
{
    // The block read byte-reversed reads as little-endian text backwards; reversing it again
    // gives the text.
    return ReadSizedWideString(pStream, true, true);
}

bool ReadAistInt32(CCommonStreamInterface* pStream, std::int32_t* pValue)
{
    return pStream->Read(pValue, sizeof(*pValue), true) == sizeof(*pValue);
}

bool ReadAistDouble(CCommonStreamInterface* pStream, double* plfValue)
{
    return pStream->Read(plfValue, sizeof(*plfValue), true) == sizeof(*plfValue);
}

LONGLONG AistImageChainStart(const unsigned char* pHeader)
{
    static constexpr unsigned char SCAN[] = {'s', 0, 'c', 0, 'a', 0, 'n', 0};
    return std::memcmp(pHeader + 15, SCAN, sizeof(SCAN)) == 0 ? 10 : 1;
}

bool ReadAistBlockEnd(CCommonStreamInterface* pStream, LONGLONG* pllBlockEnd)
{
    std::int32_t length = 0;
    if (!ReadAistInt32(pStream, &length) || length < 0)
        return false;
    *pllBlockEnd = pStream->GetPosition() + length;
    return *pllBlockEnd <= pStream->GetLength();
}

bool PassAistBlockTail(CCommonStreamInterface* pStream, LONGLONG llBlockEnd)
{
    if (pStream->Seek(llBlockEnd, 0) != llBlockEnd)
        return false;
    ReadAistString(pStream);
    return PassAistBytes(pStream, 5);
}

bool PassAistBytes(CCommonStreamInterface* pStream, LONGLONG llBytes)
{
    const LONGLONG llTo = pStream->GetPosition() + llBytes;
    return llTo <= pStream->GetLength() && pStream->Seek(llTo, 0) == llTo;
}

int CountAISTRasters(CCommonStreamInterface* pStream)
{
    unsigned char header[AIST_HEADER_BYTES] = {};
    if (!pStream || pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return 0;
    int count = 0;
    WalkAistChain(pStream, AistImageChainStart(header),
                  [&count](LONGLONG)
                  {
                      ++count;
                      return true;
                  });
    pStream->Seek(0, 0);
    return count;
}
