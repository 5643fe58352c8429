#include "files/TiffDirectories.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
constexpr LONGLONG ENTRY_BYTES = 12;

// A number of the file's byte order; false when the stream holds no such bytes there.
bool ReadNumber(CCommonStreamInterface* pStream, void* pValue, unsigned nBytes, bool bLittleEndian)
{
    return pStream->GetLength() - pStream->GetPosition() >= nBytes &&
           pStream->Read(pValue, nBytes, !bLittleEndian) == nBytes;
}

bool ReadAt(CCommonStreamInterface* pStream, LONGLONG llOffset, void* pValue, unsigned nBytes,
            bool bLittleEndian)
{
    return llOffset >= 0 && pStream->Seek(llOffset, 0) == llOffset &&
           ReadNumber(pStream, pValue, nBytes, bLittleEndian);
}

// Text of at most count bytes, ended at the first zero byte.
CString TextOf(const char* pBytes, std::size_t count)
{
    const char* pEnd = std::find(pBytes, pBytes + count, '\0');
    return CString(pBytes, static_cast<int>(pEnd - pBytes));
}
} // namespace

int TiffDirectoryInfo_t::FirstEntry(int iDirectory) const
{
    int iFirst = 0;
    for (int d = 0; d < iDirectory && d < m_iDirectories; ++d)
        iFirst += m_aiEntries[d];
    return iFirst;
}

bool ParseTiffDirectories(CCommonStreamInterface* pStream, TiffDirectoryInfo_t* pInfo,
                          const char* pszSignature, bool bLittleEndian)
{
    if (!pStream || !pInfo || !pszSignature)
        return false;
    pStream->SeekToBegin();
    char signature[4] = {};
    const std::size_t nCompared = std::min<std::size_t>(std::strlen(pszSignature) + 1, 4);
    if (pStream->Read(signature, 4) != 4 || std::memcmp(signature, pszSignature, nCompared) != 0)
        return false;
    const LONGLONG llLength = pStream->GetLength();
    std::uint32_t uOffset = 0;
    if (!ReadNumber(pStream, &uOffset, 4, bLittleEndian))
        uOffset = 0;
    std::set<std::uint32_t> visited;
    std::vector<TiffTag_t> tags;
    while (uOffset != 0 && pInfo->m_iDirectories < TiffDirectoryInfo_t::MAX_DIRECTORIES)
    {
        // A chain that comes back to a directory is damaged: its images cannot be told apart.
        if (!visited.insert(uOffset).second)
        {
            LogMessage("[ParseTiffDirectories] The directory at %u is reached again", uOffset);
            pInfo->m_iDirectories = 0;
            pStream->SeekToBegin();
            return false;
        }
        std::int16_t nEntries = 0;
        if (!ReadAt(pStream, uOffset, &nEntries, 2, bLittleEndian))
            break;
        const int n = std::max<int>(nEntries, 0);
        // Every entry lies in the file before any is read.
        if (static_cast<LONGLONG>(uOffset) + 2 + ENTRY_BYTES * n > llLength)
            break;
        for (int i = 0; i < n; ++i)
        {
            TiffTag_t tag;
            std::uint16_t uTag = 0, uType = 0;
            std::uint32_t uCount = 0;
            ReadNumber(pStream, &uTag, 2, bLittleEndian);
            ReadNumber(pStream, &uType, 2, bLittleEndian);
            ReadNumber(pStream, &uCount, 4, bLittleEndian);
            tag.m_iTag = uTag;
            tag.m_iType = uType;
            tag.m_iCount = static_cast<int>(uCount);
            if (uType == TiffTag_t::TYPE_ASCII && uCount <= 4)
            {
                char field[4] = {};
                pStream->Read(field, 4);
                tag.m_strValue = TextOf(field, uCount);
            }
            else if (uType == TiffTag_t::TYPE_SHORT)
            {
                std::uint16_t uFirst = 0, uSecond = 0;
                ReadNumber(pStream, &uFirst, 2, bLittleEndian);
                ReadNumber(pStream, &uSecond, 2, bLittleEndian);
                tag.m_iValue = uFirst;
                tag.m_iValue2 = uSecond;
            }
            else if (uType == TiffTag_t::TYPE_FLOAT)
                ReadNumber(pStream, &tag.m_fValue, 4, bLittleEndian);
            else
            {
                std::uint32_t uValue = 0;
                ReadNumber(pStream, &uValue, 4, bLittleEndian);
                tag.m_iValue = static_cast<int>(uValue);
            }
            tags.push_back(tag);
        }
        pInfo->m_aiEntries[pInfo->m_iDirectories++] = n;
        if (!ReadNumber(pStream, &uOffset, 4, bLittleEndian))
            uOffset = 0;
    }
    pInfo->m_iTagCount = static_cast<int>(tags.size());
    pInfo->m_pTags = std::move(tags);
    pInfo->m_iFileLength = llLength;
    pStream->SeekToBegin();
    return pInfo->m_iTagCount > 0;
}

bool GetTiffTagValues(CCommonStreamInterface* pStream, const TiffTag_t& tag, std::vector<int>* pValues,
                      bool bLittleEndian)
{
    pValues->clear();
    if (tag.m_iCount == 1)
    {
        pValues->push_back(tag.m_iValue);
        return true;
    }
    if (tag.m_iCount == 2 && tag.m_iType == TiffTag_t::TYPE_SHORT)
    {
        *pValues = {tag.m_iValue, tag.m_iValue2};
        return true;
    }
    const bool bShort = tag.m_iType == TiffTag_t::TYPE_SHORT;
    const unsigned nWidth = bShort ? 2 : 4;
    // The offset of SHORT values is the field's 32-bit number, of which the walk kept two halves.
    const auto uFirst = static_cast<std::uint32_t>(tag.m_iValue),
               uSecond = static_cast<std::uint32_t>(tag.m_iValue2);
    const LONGLONG llOffset = !bShort         ? static_cast<std::uint32_t>(tag.m_iValue)
                              : bLittleEndian ? (uSecond << 16 | uFirst)
                                              : (uFirst << 16 | uSecond);
    // The values lie in the file before room is made for them.
    if (!pStream || tag.m_iCount < 0 ||
        llOffset + static_cast<LONGLONG>(tag.m_iCount) * nWidth > pStream->GetLength() ||
        pStream->Seek(llOffset, 0) != llOffset)
        return false;
    pValues->reserve(static_cast<std::size_t>(tag.m_iCount));
    for (int i = 0; i < tag.m_iCount; ++i)
    {
        std::uint16_t uShort = 0;
        std::uint32_t uValue = 0;
        if (nWidth == 2 ? !ReadNumber(pStream, &uShort, 2, bLittleEndian)
                        : !ReadNumber(pStream, &uValue, 4, bLittleEndian))
            return false;
        pValues->push_back(nWidth == 2 ? uShort : static_cast<int>(uValue));
    }
    return true;
}

CString GetTiffTagText(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bInline)
{
    if (bInline && tag.m_iType == TiffTag_t::TYPE_ASCII && tag.m_iCount >= 0 && tag.m_iCount <= 4)
        return tag.m_strValue;
    const LONGLONG llOffset = static_cast<std::uint32_t>(tag.m_iValue);
    if (!pStream || tag.m_iCount <= 0 || llOffset + tag.m_iCount > pStream->GetLength() ||
        pStream->Seek(llOffset, 0) != llOffset)
        return CString();
    std::vector<char> bytes(static_cast<std::size_t>(tag.m_iCount));
    if (!pStream->ReadExactly(bytes.data(), bytes.size()))
        return CString();
    return TextOf(bytes.data(), bytes.size());
}
