#include "foundation/StringStream.h"

#include <cstring>

LONGLONG CStringStream::Seek(LONGLONG offset, int origin)
{
    m_llPosition = SeekTarget(m_llPosition, GetLength(), offset, origin);
    return m_llPosition;
}

unsigned CStringStream::Read(void* buffer, unsigned count, bool bReverseBytes)
{
    if (!buffer)
        return 0;
    auto* out = static_cast<char*>(buffer);
    std::memset(out, 0, count);
    unsigned copied = 0;
    while (copied < count && m_llPosition >= 0 && m_llPosition < GetLength())
    {
        out[bReverseBytes ? count - 1 - copied : copied] = m_strText[static_cast<int>(m_llPosition)];
        ++m_llPosition;
        ++copied;
    }
    return copied;
}
