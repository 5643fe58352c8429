#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Builds a payload of the manipulation protocol: every number big-endian, floats as their 32 bits.
class CVrpnWriter
{
public:
    void Int32(std::int32_t iValue)
    {
        const auto u = static_cast<std::uint32_t>(iValue);
        const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                               static_cast<char>(u >> 8), static_cast<char>(u)};
        m_bytes.append(bytes, 4);
    }
    void Int16(std::int16_t iValue)
    {
        const auto u = static_cast<std::uint16_t>(iValue);
        const char bytes[2] = {static_cast<char>(u >> 8), static_cast<char>(u)};
        m_bytes.append(bytes, 2);
    }
    void Float32(float fValue)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &fValue, 4);
        Int32(static_cast<std::int32_t>(u));
    }
    // A fixed field: the text's bytes up to its first NUL, cut to iSize - 1, padded with NULs.
    void FixedText(const char* pText, std::size_t iSize)
    {
        const std::size_t iLength = pText ? strnlen(pText, iSize - 1) : 0;
        m_bytes.append(pText ? pText : "", iLength);
        m_bytes.append(iSize - iLength, '\0');
    }
    void Bytes(const char* pBytes, std::size_t iCount)
    {
        if (iCount > 0)
            m_bytes.append(pBytes, iCount);
    }
    void Reserve(std::size_t iSize) { m_bytes.reserve(iSize); }

    const std::string& GetBytes() const { return m_bytes; }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }

private:
    std::string m_bytes;
};
