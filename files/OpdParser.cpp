#include "files/OpdParser.h"

#include <cstdint>
#include <cstring>

#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
constexpr LONGLONG DIRECTORY_AT = 2;
constexpr LONGLONG ENTRY_SIZE = 24;

struct ArrayName_t
{
    const char* pszName;
    _eOpdArray eKind;
};

const ArrayName_t ARRAY_NAMES[] = {
    {"OPD", _eOpdArray::HEIGHTS},          {"SAMPLE_DATA", _eOpdArray::HEIGHTS},
    {"RAW_DATA", _eOpdArray::HEIGHTS},     {"RAW DATA", _eOpdArray::HEIGHTS},
    {"Image", _eOpdArray::INTENSITIES},    {"Intensity", _eOpdArray::INTENSITIES},
    {"SecArr_0", _eOpdArray::INTENSITIES},
};

std::int16_t Int16At(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

std::int32_t Int32At(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
} // namespace

bool ReadOPDDirectoryEntry(CCommonStreamInterface* pStream, OpdEntry_t* pEntry)
{
    std::uint8_t bytes[ENTRY_SIZE] = {};
    if (!pStream || !pEntry || pStream->GetLength() - pStream->GetPosition() < ENTRY_SIZE ||
        !pStream->ReadExactly(bytes, sizeof(bytes)))
        return false;
    const auto* pName = reinterpret_cast<const char*>(bytes);
    pEntry->m_strName = CString(pName, static_cast<int>(strnlen(pName, 16)));
    pEntry->m_iType = Int16At(bytes + 16);
    pEntry->m_llLength = Int32At(bytes + 18);
    pEntry->m_llOffset = 0;
    return true;
}

bool ReadOpdEntries(CCommonStreamInterface* pStream, std::vector<OpdEntry_t>* pEntries)
{
    pEntries->clear();
    OpdEntry_t directory;
    if (!pStream || !pStream->IsOpen() || pStream->Seek(DIRECTORY_AT, 0) != DIRECTORY_AT ||
        !ReadOPDDirectoryEntry(pStream, &directory) || directory.m_strName != "Directory" ||
        directory.m_llLength < ENTRY_SIZE || directory.m_llLength > pStream->GetLength() - DIRECTORY_AT)
    {
        LogMessage("[ReadOpdEntries] No directory at byte 2");
        return false;
    }
    const LONGLONG nEntries = directory.m_llLength / ENTRY_SIZE - 1;
    LONGLONG llOffset = DIRECTORY_AT + directory.m_llLength;
    for (LONGLONG i = 0; i < nEntries; ++i)
    {
        OpdEntry_t entry;
        if (!ReadOPDDirectoryEntry(pStream, &entry) || entry.m_llLength < 0)
        {
            LogMessage("[ReadOpdEntries] Entry %lld cannot be read", static_cast<long long>(i + 1));
            return false;
        }
        // A file cut short keeps the items before the cut.
        if (entry.m_llLength > pStream->GetLength() - llOffset)
        {
            LogMessage("[ReadOpdEntries] Entry %lld ends beyond the file", static_cast<long long>(i + 1));
            break;
        }
        // An entry of no data takes no room.
        if (entry.m_llLength == 0)
            continue;
        entry.m_llOffset = llOffset;
        llOffset += entry.m_llLength;
        pEntries->push_back(entry);
    }
    return true;
}

bool ReadOPDParameter(CCommonStreamInterface* pStream, const std::vector<OpdEntry_t>& entries,
                      const CString& strName, int iType, double* pValue)
{
    for (const OpdEntry_t& entry : entries)
    {
        if (entry.m_strName != strName)
            continue;
        // The first entry of the name answers, of the wanted type or not.
        const LONGLONG llBytes = iType == OpdEntry_t::TYPE_FLOAT   ? 4
                                 : iType == OpdEntry_t::TYPE_INT16 ? 2
                                                                   : 0;
        std::uint8_t bytes[4] = {};
        if (!pStream || !pValue || entry.m_iType != iType || llBytes == 0 || entry.m_llLength < llBytes ||
            pStream->Seek(entry.m_llOffset, 0) != entry.m_llOffset ||
            !pStream->ReadExactly(bytes, static_cast<unsigned>(llBytes)))
            return false;
        if (iType == OpdEntry_t::TYPE_FLOAT)
        {
            float fValue = 0;
            std::memcpy(&fValue, bytes, sizeof(fValue));
            *pValue = fValue;
        }
        else
            *pValue = Int16At(bytes);
        return true;
    }
    return false;
}

_eOpdArray OpdArrayKind(const OpdEntry_t& entry)
{
    if (entry.m_iType != OpdEntry_t::TYPE_ARRAY)
        return _eOpdArray::NONE;
    for (const ArrayName_t& name : ARRAY_NAMES)
        if (entry.m_strName == name.pszName)
            return name.eKind;
    return _eOpdArray::NONE;
}
