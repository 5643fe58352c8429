#include "devices/MinichillerFrames.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int TEMPERATURE_FIELD_LENGTH = 4;
constexpr char DIRECTION_HOST = 'M';
constexpr char DIRECTION_UNIT = 'S';
constexpr char IDENTIFICATION_COMMAND = 'V';

// The characters as one hexadecimal number, all of them digits: "%X" would take a leading sign
// or space, and a field of the frame has none.
std::optional<unsigned> ParseHex(const char* pChars, int iCount)
{
    unsigned uValue = 0;
    for (int i = 0; i < iCount; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(pChars[i]);
        if (!std::isxdigit(c))
            return std::nullopt;
        uValue = uValue * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return uValue;
}
} // namespace

int MinichillerChecksum(const BYTE* pBytes, DWORD dwCount)
{
    unsigned uSum = 0;
    for (DWORD i = 0; i < dwCount; ++i)
        uSum += pBytes[i];
    return static_cast<int>(uSum % 256);
}

DWORD EncodeMinichillerFrame(char cCommand, const CString& strData, BYTE* pBuffer, DWORD dwCapacity)
{
    const DWORD dwData = static_cast<DWORD>(strData.GetLength());
    const DWORD dwLength = MINICHILLER_HEADER_LENGTH + dwData;
    if (!pBuffer || dwData > MINICHILLER_MAX_DATA || dwCapacity < dwLength + MINICHILLER_TRAILER_LENGTH)
        return 0;
    CString strFrame;
    strFrame.Format("[%c01%c%02X%s", DIRECTION_HOST, cCommand, static_cast<unsigned>(dwLength),
                    strData.GetString());
    std::memcpy(pBuffer, strFrame.GetString(), dwLength);
    char szChecksum[3] = {};
    std::snprintf(szChecksum, sizeof(szChecksum), "%02X",
                  static_cast<unsigned>(MinichillerChecksum(pBuffer, dwLength)));
    pBuffer[dwLength] = static_cast<BYTE>(szChecksum[0]);
    pBuffer[dwLength + 1] = static_cast<BYTE>(szChecksum[1]);
    pBuffer[dwLength + 2] = '\r';
    return dwLength + MINICHILLER_TRAILER_LENGTH;
}

bool DecodeMinichillerFrame(const BYTE* pBytes, DWORD dwCount, MinichillerFrame_t* pFrame)
{
    constexpr DWORD SHORTEST_FRAME = MINICHILLER_HEADER_LENGTH + MINICHILLER_TRAILER_LENGTH;
    if (!pBytes || !pFrame || dwCount < SHORTEST_FRAME)
        return false;
    const char* pChars = reinterpret_cast<const char*>(pBytes);
    const std::optional<unsigned> length = ParseHex(pChars + 5, 2);
    if (!length || *length > 255 || *length > dwCount - MINICHILLER_TRAILER_LENGTH)
        return false;
    const DWORD dwLength = *length;
    const DWORD dwData = dwLength > MINICHILLER_HEADER_LENGTH ? dwLength - MINICHILLER_HEADER_LENGTH : 0;
    if (dwData > MINICHILLER_MAX_DATA)
        return false;
    const std::optional<unsigned> checksum = ParseHex(pChars + dwLength, 2);
    if (!checksum)
        return false;
    pFrame->strHeader = CString(pChars, static_cast<int>(MINICHILLER_HEADER_LENGTH));
    pFrame->strData = CString(pChars + MINICHILLER_HEADER_LENGTH, static_cast<int>(dwData));
    pFrame->dwLength = dwLength;
    pFrame->iChecksum = static_cast<int>(*checksum);
    pFrame->byTerminator = pBytes[dwLength + 2];
    return true;
}

bool ParseIdentificationReply(const BYTE* pBytes, DWORD dwCount, CString* pstrModel)
{
    MinichillerFrame_t frame;
    if (!DecodeMinichillerFrame(pBytes, dwCount, &frame) || pBytes[0] != '[' || pBytes[1] != DIRECTION_UNIT ||
        pBytes[4] != IDENTIFICATION_COMMAND || frame.byTerminator != '\r' ||
        MinichillerChecksum(pBytes, frame.dwLength) != frame.iChecksum)
        return false;
    if (pstrModel)
        *pstrModel = frame.strData;
    return true;
}

CString FormatMinichillerTemperature(double lfDegrees)
{
    const int iHundredths = static_cast<int>(std::trunc(lfDegrees * 100.0));
    CString strField;
    strField.Format("%04hX", static_cast<unsigned short>(iHundredths & 0xFFFF));
    return strField;
}

std::optional<double> ParseMinichillerTemperature(const CString& strFrame, int iOffset)
{
    if (iOffset < 0 || iOffset + TEMPERATURE_FIELD_LENGTH > strFrame.GetLength())
        return std::nullopt;
    const std::optional<unsigned> value = ParseHex(strFrame.GetString() + iOffset, TEMPERATURE_FIELD_LENGTH);
    if (!value)
        return std::nullopt;
    return static_cast<short>(*value & 0xFFFF) * 0.01;
}
