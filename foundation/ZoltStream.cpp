#include "foundation/ZoltStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/Logger.h"
#include "platform/win/CodePage.h"
#include "platform/win/ShellStream.h"

CZoltStream::CZoltStream() : m_pBuffer(new (std::nothrow) char[BUFFER_SIZE]) {}

CZoltStream::~CZoltStream()
{
    Close();
}

bool CZoltStream::Open(const CString& fileName)
{
    if (m_pStream)
        return false;
    if (!m_pBuffer)
    {
        LogMessage("[CZoltStream::Open] No memory for the read buffer of %s", fileName.GetString());
        return false;
    }
    IStream* stream = nullptr;
    if (FAILED(SHCreateStreamOnFileA(fileName, STGM_READ | STGM_SHARE_DENY_WRITE, &stream)) || !stream)
        return false;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
    {
        stream->Release();
        return false;
    }
    m_pStream = stream;
    m_strFileName = fileName;
    m_llLength = static_cast<LONGLONG>(stat.cbSize.QuadPart);
    m_llPosition = 0;
    m_llBufferStart = 0;
    m_iBuffered = 0;
    return true;
}

void CZoltStream::Close()
{
    if (m_pStream)
        m_pStream->Release();
    m_pStream = nullptr;
}

LONGLONG CZoltStream::Seek(LONGLONG offset, int origin)
{
    m_llPosition = SeekTarget(m_llPosition, m_llLength, offset, origin);
    return m_llPosition;
}

bool CZoltStream::Buffer()
{
    if (!m_pStream || m_llPosition < 0 || m_llPosition >= m_llLength)
        return false;
    if (m_llPosition >= m_llBufferStart && m_llPosition < m_llBufferStart + m_iBuffered)
        return true;
    const ULONG wanted = static_cast<ULONG>(std::min<LONGLONG>(m_llLength - m_llPosition, BUFFER_SIZE));
    m_llBufferStart = m_llPosition;
    m_iBuffered = 0;
    if (FAILED(m_pStream->Seek(LARGE_INTEGER{m_llPosition}, STREAM_SEEK_SET, nullptr)))
        return false;
    ULONG got = 0;
    if (FAILED(m_pStream->Read(m_pBuffer.get(), wanted, &got)))
        return false;
    m_iBuffered = static_cast<int>(std::min(got, wanted));
    return m_iBuffered > 0;
}

unsigned CZoltStream::Read(void* buffer, unsigned count, bool bReverseBytes)
{
    if (!buffer || !m_pStream || m_llPosition < 0 || m_llPosition >= m_llLength)
        return 0;
    auto* out = static_cast<char*>(buffer);
    unsigned delivered = 0;
    while (delivered < count)
    {
        const unsigned wanted = count - delivered;
        // What the window does not hold goes straight into the caller's memory when it would fill
        // the buffer anyway: a data block is copied once, not twice.
        const bool bInWindow =
            m_llPosition >= m_llBufferStart && m_llPosition < m_llBufferStart + m_iBuffered;
        const unsigned got = !bInWindow && wanted >= static_cast<unsigned>(BUFFER_SIZE)
                                 ? ReadFromFile(out + delivered, wanted)
                                 : CopyFromWindow(out + delivered, wanted);
        if (got == 0)
            return 0;
        delivered += got;
        m_llPosition += got;
    }
    if (bReverseBytes)
        std::reverse(out, out + count);
    return delivered;
}

unsigned CZoltStream::CopyFromWindow(char* out, unsigned count)
{
    if (!Buffer())
        return 0;
    const LONGLONG offset = m_llPosition - m_llBufferStart;
    const unsigned take = static_cast<unsigned>(std::min<LONGLONG>(m_iBuffered - offset, count));
    std::memcpy(out, m_pBuffer.get() + offset, take);
    return take;
}

unsigned CZoltStream::ReadFromFile(char* out, unsigned count)
{
    if (m_llPosition < 0 || m_llPosition >= m_llLength)
        return 0;
    const ULONG wanted = static_cast<ULONG>(std::min<LONGLONG>(m_llLength - m_llPosition, count));
    if (FAILED(m_pStream->Seek(LARGE_INTEGER{m_llPosition}, STREAM_SEEK_SET, nullptr)))
        return 0;
    ULONG got = 0;
    if (FAILED(m_pStream->Read(out, wanted, &got)))
        return 0;
    return static_cast<unsigned>(std::min(got, wanted));
}

// Scans the buffered window for the line end instead of reading byte by byte; the results are
// those of the interface's reading.
int CZoltStream::ReadLineBytes(char* buffer, int n, bool bKeepLineEnd)
{
    int stored = 0;
    while (stored < n)
    {
        if (!Buffer())
            return stored == 0 ? -1 : stored;
        const char* window = m_pBuffer.get() + (m_llPosition - m_llBufferStart);
        const std::size_t available = static_cast<std::size_t>(
            std::min<LONGLONG>(m_llBufferStart + m_iBuffered - m_llPosition, n - stored));
        const void* lineFeed = std::memchr(window, '\n', available);
        std::size_t scanned =
            lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - window) : available;
        const void* carriageReturn = std::memchr(window, '\r', scanned);
        if (carriageReturn)
            scanned = static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - window);
        std::memcpy(buffer + stored, window, scanned);
        stored += static_cast<int>(scanned);
        m_llPosition += static_cast<LONGLONG>(scanned);
        if (!lineFeed && !carriageReturn)
            continue;
        ++m_llPosition;
        if (carriageReturn && Buffer() &&
            m_pBuffer[static_cast<std::size_t>(m_llPosition - m_llBufferStart)] == '\n')
            ++m_llPosition;
        if (bKeepLineEnd)
            buffer[stored++] = '\n';
        return stored;
    }
    return stored;
}

CString CZoltStream::GetFileName() const
{
    return m_strFileName.IsEmpty() ? GetStreamName() : m_strFileName;
}

CString CZoltStream::GetStreamName() const
{
    if (!m_pStream)
        return CString();
    STATSTG stat{};
    if (FAILED(m_pStream->Stat(&stat, STATFLAG_DEFAULT)) || !stat.pwcsName)
        return CString();
    const CString name = Utf16ToAnsi(stat.pwcsName);
    CoTaskMemFree(stat.pwcsName);
    return name;
}
