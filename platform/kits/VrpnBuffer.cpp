#include "platform/kits/VrpnBuffer.h"

#include <cmath>
#include <cstring>

void VrpnPutInt32(std::vector<char>& buffer, std::int32_t iValue)
{
    const auto uValue = static_cast<std::uint32_t>(iValue);
    for (int iShift = 24; iShift >= 0; iShift -= 8)
        buffer.push_back(static_cast<char>((uValue >> iShift) & 0xFF));
}

void VrpnPutInt16(std::vector<char>& buffer, std::int16_t iValue)
{
    const auto uValue = static_cast<std::uint16_t>(iValue);
    buffer.push_back(static_cast<char>(uValue >> 8));
    buffer.push_back(static_cast<char>(uValue & 0xFF));
}

void VrpnPutFloat32(std::vector<char>& buffer, float fValue)
{
    std::int32_t iBits = 0;
    std::memcpy(&iBits, &fValue, sizeof iBits);
    VrpnPutInt32(buffer, iBits);
}

void VrpnPutBytes(std::vector<char>& buffer, const void* pBytes, std::size_t nBytes)
{
    const auto* p = static_cast<const char*>(pBytes);
    buffer.insert(buffer.end(), p, p + nBytes);
}

void VrpnPutFixedText(std::vector<char>& buffer, const char* pszText, std::size_t nField)
{
    const std::size_t nText = pszText && nField > 0 ? strnlen(pszText, nField - 1) : 0;
    VrpnPutBytes(buffer, pszText, nText);
    buffer.insert(buffer.end(), nField - nText, '\0');
}

bool CVrpnReader::ReadBytes(void* pBytes, std::size_t nBytes)
{
    if (Remaining() < nBytes)
        return false;
    std::memcpy(pBytes, m_pBuffer + m_nPosition, nBytes);
    m_nPosition += nBytes;
    return true;
}

bool CVrpnReader::ReadInt32(std::int32_t& iValue)
{
    unsigned char bytes[4];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    iValue = static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                       (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
    return true;
}

bool CVrpnReader::ReadInt16(std::int16_t& iValue)
{
    unsigned char bytes[2];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    iValue = static_cast<std::int16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool CVrpnReader::ReadFloat32(float& fValue)
{
    if (Remaining() < 4)
        return false;
    std::int32_t iBits = 0;
    const std::size_t nStart = m_nPosition;
    ReadInt32(iBits);
    float fRead = 0;
    std::memcpy(&fRead, &iBits, sizeof fRead);
    if (!std::isfinite(fRead))
    {
        m_nPosition = nStart;
        return false;
    }
    fValue = fRead;
    return true;
}
