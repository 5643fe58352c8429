#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/Types.h"

// The MD5 message digest (RFC 1321), fed in pieces of any size.
class CMd5
{
public:
    static constexpr int DIGEST_SIZE = 16;

    CMd5() { Reset(); }

    void Reset();
    void Update(const void* data, std::size_t size);
    // Completes the digest of everything fed since the last Reset; the object starts afresh after.
    void Final(BYTE digest[DIGEST_SIZE]);

private:
    void Transform(const BYTE block[64]);

    std::uint32_t m_state[4];
    std::uint64_t m_ullBytes;
    BYTE m_block[64];
};
