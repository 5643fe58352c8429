#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

// Reads a payload of the manipulation protocol field by field. A read past the end, or a float
// that is not finite, fails and leaves the reader failed: a decoder checks IsOk once at its end.
class CVrpnReader
{
public:
    CVrpnReader(const char* pBytes, int iLength) : m_pBytes(pBytes), m_iLength(iLength < 0 ? 0 : iLength) {}

    std::int32_t Int32()
    {
        if (!Take(4))
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(m_pBytes + m_iPosition - 4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
    }
    std::int16_t Int16()
    {
        if (!Take(2))
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(m_pBytes + m_iPosition - 2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] << 8 | p[1]));
    }
    float Float32()
    {
        const auto u = static_cast<std::uint32_t>(Int32());
        float fValue = 0;
        std::memcpy(&fValue, &u, 4);
        if (!std::isfinite(fValue))
        {
            m_bOk = false;
            return 0;
        }
        return fValue;
    }
    // A fixed field of iSize bytes as a text ended at its first NUL (or at the field's end).
    std::string FixedText(int iSize)
    {
        if (!Take(iSize))
            return {};
        const char* p = m_pBytes + m_iPosition - iSize;
        return std::string(p, strnlen(p, static_cast<std::size_t>(iSize)));
    }
    // The next iCount bytes as they are.
    std::string Bytes(int iCount)
    {
        if (!Take(iCount))
            return {};
        return std::string(m_pBytes + m_iPosition - iCount, static_cast<std::size_t>(iCount));
    }

    bool IsOk() const { return m_bOk; }
    int GetRemaining() const { return m_bOk ? m_iLength - m_iPosition : 0; }

private:
    bool Take(int iCount)
    {
        if (!m_bOk || iCount < 0 || iCount > m_iLength - m_iPosition)
        {
            m_bOk = false;
            return false;
        }
        m_iPosition += iCount;
        return true;
    }

    const char* m_pBytes;
    int m_iLength;
    int m_iPosition = 0;
    bool m_bOk = true;
};
