#include "files/NtmdtCalibration.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
// The fields up to the author length end 84 bytes after the record's start.
constexpr LONGLONG FIXED_LENGTH = 84;
constexpr LONGLONG LENGTHS_AT = 8;
// What the record's fields hold, in file order from its start.
constexpr std::size_t AT_HEADER_LENGTH = 4;
constexpr std::size_t AT_NAME_LENGTH = 8;
constexpr std::size_t AT_COMMENT_LENGTH = 12;
constexpr std::size_t AT_UNIT_LENGTH = 16;
constexpr std::size_t AT_VALUE_20 = 20;
constexpr std::size_t AT_VALUE_28 = 28;
constexpr std::size_t AT_OFFSET = 44;
constexpr std::size_t AT_SCALE = 52;
constexpr std::size_t AT_MINIMUM = 60;
constexpr std::size_t AT_MAXIMUM = 68;
constexpr std::size_t AT_DATA_TYPE = 76;
constexpr std::size_t AT_AUTHOR_LENGTH = 80;

template <class T> T At(const BYTE* pBytes, std::size_t at)
{
    T value;
    std::memcpy(&value, pBytes + at, sizeof(T));
    return value;
}

bool Refuse(const char* pszWhy, LONGLONG llStart)
{
    LogMessage("[ReadMDACalibration] The record at %lld %s", static_cast<long long>(llStart), pszWhy);
    return false;
}
} // namespace

bool ReadMDACalibration(CCommonStreamInterface* pStream, NtmdtCalibration_t* pRecord)
{
    if (!pStream || !pRecord || !pStream->IsOpen())
        return false;
    const LONGLONG llStart = pStream->GetPosition();
    BYTE fixed[FIXED_LENGTH];
    if (pStream->GetLength() - llStart < FIXED_LENGTH || !pStream->ReadExactly(fixed, sizeof(fixed)))
        return Refuse("is cut short", llStart);
    const LONGLONG llTotal = At<std::int32_t>(fixed, 0);
    const LONGLONG llHeader = At<std::int32_t>(fixed, AT_HEADER_LENGTH);
    const LONGLONG llName = At<std::int32_t>(fixed, AT_NAME_LENGTH);
    const LONGLONG llComment = At<std::int32_t>(fixed, AT_COMMENT_LENGTH);
    const LONGLONG llUnit = At<std::int32_t>(fixed, AT_UNIT_LENGTH);
    const LONGLONG llAuthor = At<std::int32_t>(fixed, AT_AUTHOR_LENGTH);
    const LONGLONG llMinimum = At<std::int64_t>(fixed, AT_MINIMUM);
    const LONGLONG llMaximum = At<std::int64_t>(fixed, AT_MAXIMUM);
    // Every text lies inside the record, which moves the walk forward past its fixed fields.
    const LONGLONG llTextsEnd = LENGTHS_AT + llHeader + llName + llComment + llUnit + llAuthor;
    if (llTotal < FIXED_LENGTH)
        return Refuse("is shorter than its fixed fields", llStart);
    if (llHeader < 0 || llName < 0 || llComment < 0 || llUnit < 0 || llAuthor < 0 || llTextsEnd > llTotal)
        return Refuse("has texts outside its length", llStart);
    if (llTotal > pStream->GetLength() - llStart)
        return Refuse("reaches beyond the file", llStart);
    if (llMinimum > llMaximum)
        return Refuse("has its minimum index above its maximum", llStart);
    const LONGLONG llUnitAt = llStart + LENGTHS_AT + llHeader + llName + llComment;
    std::vector<char> unit(static_cast<std::size_t>(llUnit));
    if (pStream->Seek(llUnitAt, 0) != llUnitAt ||
        (llUnit > 0 && !pStream->ReadExactly(unit.data(), unit.size())) || pStream->Seek(llAuthor, 1) < 0)
        return Refuse("is cut short", llStart);
    pRecord->m_iTotalLength = static_cast<int>(llTotal);
    pRecord->m_iNameLength = static_cast<int>(llName);
    pRecord->m_iCommentLength = static_cast<int>(llComment);
    pRecord->m_iUnitLength = static_cast<int>(llUnit);
    pRecord->m_strUnit = CString(unit.data(), static_cast<int>(unit.size()));
    pRecord->m_iAuthorLength = static_cast<int>(llAuthor);
    pRecord->m_lfValue28 = At<double>(fixed, AT_VALUE_28);
    pRecord->m_lfScale = At<double>(fixed, AT_SCALE);
    pRecord->m_lfOffset = At<double>(fixed, AT_OFFSET);
    pRecord->m_llMinimumIndex = llMinimum;
    pRecord->m_llMaximumIndex = llMaximum;
    pRecord->m_iDataType = At<std::int32_t>(fixed, AT_DATA_TYPE);
    std::memcpy(pRecord->m_abValue20, fixed + AT_VALUE_20, sizeof(pRecord->m_abValue20));
    return true;
}
