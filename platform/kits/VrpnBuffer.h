#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Network-order (big-endian) fields of VRPN payloads, appended to a byte buffer.
void VrpnPutInt32(std::vector<char>& buffer, std::int32_t iValue);
void VrpnPutInt16(std::vector<char>& buffer, std::int16_t iValue);
// The float's 32 bits as a big-endian integer.
void VrpnPutFloat32(std::vector<char>& buffer, float fValue);
void VrpnPutBytes(std::vector<char>& buffer, const void* pBytes, std::size_t nBytes);
// A fixed field of nField bytes: the text up to its NUL, cut to nField - 1 bytes, then NUL bytes.
void VrpnPutFixedText(std::vector<char>& buffer, const char* pszText, std::size_t nField);

// Reads the fields of a received payload in order; each read fails, leaving the field unread, when
// the payload has fewer bytes left than the field needs. A float that is not finite fails too: no
// handler works on a NaN or an infinity a peer sent.
class CVrpnReader
{
public:
    CVrpnReader(const char* pBuffer, std::size_t nLength) : m_pBuffer(pBuffer), m_nLength(nLength) {}

    bool ReadInt32(std::int32_t& iValue);
    bool ReadInt16(std::int16_t& iValue);
    bool ReadFloat32(float& fValue);
    bool ReadBytes(void* pBytes, std::size_t nBytes);
    std::size_t Remaining() const { return m_nLength - m_nPosition; }

private:
    const char* m_pBuffer;
    std::size_t m_nLength;
    std::size_t m_nPosition = 0;
};
