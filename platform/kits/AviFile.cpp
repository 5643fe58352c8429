#include "platform/kits/AviFile.h"

#include <algorithm>
#include <cstring>

#include "platform/kits/xImage.h"

namespace
{
constexpr DWORD AVIF_HASINDEX = 0x10;
constexpr DWORD AVIIF_KEYFRAME = 0x10;
constexpr char STREAM_NAME[] = "Video Stream";
// The name's chunk holds its closing zero and a byte that keeps it even.
constexpr DWORD STREAM_NAME_BYTES = (sizeof(STREAM_NAME) + 1) & ~1U;
constexpr DWORD AVIH_BYTES = 56;
constexpr DWORD STRH_BYTES = 56;
constexpr DWORD STRF_BYTES = 40;
constexpr DWORD STRL_BYTES = 4 + 8 + STRH_BYTES + 8 + STRF_BYTES + 8 + STREAM_NAME_BYTES;
constexpr DWORD HDRL_BYTES = 4 + 8 + AVIH_BYTES + 8 + STRL_BYTES;
// "RIFF" size "AVI ", "LIST" size hdrl, "LIST" size "movi".
constexpr DWORD HEADER_BYTES = 12 + 8 + HDRL_BYTES + 12;
constexpr DWORD INDEX_ENTRY_BYTES = 16;

class CBytes
{
public:
    void Tag(const char* pszFourCC) { m_bytes.insert(m_bytes.end(), pszFourCC, pszFourCC + 4); }
    void Dword(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    void Word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void Raw(const void* p, size_t n)
    {
        const auto* pBytes = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), pBytes, pBytes + n);
    }
    std::vector<BYTE>& Get() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};
} // namespace

CAviFile::CAviFile(const CString& path, float fFramesPerSecond, bool bMotionJpeg)
    : m_strPath(path),
      m_dwRate(fFramesPerSecond > 0.0f ? static_cast<DWORD>(fFramesPerSecond * static_cast<float>(SCALE))
                                       : 0),
      m_bMotionJpeg(bMotionJpeg)
{
}

DWORD CAviFile::ChunkBytes(size_t index) const
{
    return m_bMotionJpeg ? m_arrChunkBytes[index] : GetRowBytes(m_iWidth) * static_cast<DWORD>(m_iHeight);
}

ULONGLONG CAviFile::MoviBytes() const
{
    ULONGLONG ullBytes = 4;
    for (size_t i = 0; i < m_arrChunkOffsets.size(); ++i)
        // A chunk's data is padded to an even length.
        ullBytes += 8 + ((static_cast<ULONGLONG>(ChunkBytes(i)) + 1) & ~1ULL);
    return ullBytes;
}

CAviFile::~CAviFile()
{
    if (m_file.IsOpen())
        m_file.Close();
}

DWORD CAviFile::GetRowBytes(int iWidth)
{
    return (static_cast<DWORD>(iWidth) * BITS_PER_PIXEL / 8 + 3) & ~3U;
}

ULONGLONG CAviFile::GetFileSize(int nFrames, int iWidth, int iHeight)
{
    const ULONGLONG ullFrame = static_cast<ULONGLONG>(GetRowBytes(iWidth)) * static_cast<ULONGLONG>(iHeight);
    return HEADER_BYTES + static_cast<ULONGLONG>(nFrames) * (8 + ullFrame + INDEX_ENTRY_BYTES) + 8;
}

BOOL CAviFile::Fail(const char* pszError)
{
    m_strLastError = pszError;
    m_eState = STATE_FAILED;
    if (m_file.IsOpen())
        m_file.Close();
    return FALSE;
}

std::vector<BYTE> CAviFile::Header() const
{
    const DWORD dwFrames = static_cast<DWORD>(m_arrChunkOffsets.size());
    // The uncompressed size of a frame; a Motion-JPEG stream's largest picture is its buffer.
    const DWORD dwFrameBytes = GetRowBytes(m_iWidth) * static_cast<DWORD>(m_iHeight);
    DWORD dwBuffer = dwFrameBytes;
    if (m_bMotionJpeg)
    {
        dwBuffer = 0;
        for (const DWORD dwBytes : m_arrChunkBytes)
            dwBuffer = std::max(dwBuffer, dwBytes);
    }
    const auto dwMovi = static_cast<DWORD>(MoviBytes());
    const char* pszHandler = m_bMotionJpeg ? "MJPG" : nullptr;
    CBytes b;
    b.Tag("RIFF");
    b.Dword(HEADER_BYTES - 8 + (dwMovi - 4) + 8 + dwFrames * INDEX_ENTRY_BYTES);
    b.Tag("AVI ");
    b.Tag("LIST");
    b.Dword(HDRL_BYTES);
    b.Tag("hdrl");
    b.Tag("avih");
    b.Dword(AVIH_BYTES);
    b.Dword(m_dwRate ? static_cast<DWORD>(1000000ULL * SCALE / m_dwRate) : 0);
    b.Dword(static_cast<DWORD>(static_cast<ULONGLONG>(dwBuffer) * m_dwRate / SCALE));
    b.Dword(0);
    b.Dword(AVIF_HASINDEX);
    b.Dword(dwFrames);
    b.Dword(0);
    b.Dword(1);
    b.Dword(dwBuffer);
    b.Dword(static_cast<DWORD>(m_iWidth));
    b.Dword(static_cast<DWORD>(m_iHeight));
    for (int i = 0; i < 4; ++i)
        b.Dword(0);
    b.Tag("LIST");
    b.Dword(STRL_BYTES);
    b.Tag("strl");
    b.Tag("strh");
    b.Dword(STRH_BYTES);
    b.Tag("vids");
    if (pszHandler)
        b.Tag(pszHandler);
    else
        b.Dword(0);
    b.Dword(0);
    b.Word(0);
    b.Word(0);
    b.Dword(0);
    b.Dword(SCALE);
    b.Dword(m_dwRate);
    b.Dword(0);
    b.Dword(dwFrames);
    b.Dword(dwBuffer);
    b.Dword(0xFFFFFFFFU);
    b.Dword(0);
    b.Word(0);
    b.Word(0);
    b.Word(static_cast<WORD>(m_iWidth));
    b.Word(static_cast<WORD>(m_iHeight));
    b.Tag("strf");
    b.Dword(STRF_BYTES);
    b.Dword(STRF_BYTES);
    b.Dword(static_cast<DWORD>(m_iWidth));
    b.Dword(static_cast<DWORD>(m_iHeight));
    b.Word(1);
    b.Word(BITS_PER_PIXEL);
    if (pszHandler)
        b.Tag(pszHandler);
    else
        b.Dword(0);
    b.Dword(dwFrameBytes);
    for (int i = 0; i < 4; ++i)
        b.Dword(0);
    b.Tag("strn");
    b.Dword(STREAM_NAME_BYTES);
    char name[STREAM_NAME_BYTES] = {};
    std::memcpy(name, STREAM_NAME, sizeof(STREAM_NAME));
    b.Raw(name, sizeof(name));
    b.Tag("LIST");
    b.Dword(dwMovi);
    b.Tag("movi");
    return std::move(b.Get());
}

BOOL CAviFile::AppendFrame(const BYTE* pBits, int iWidth, int iHeight)
{
    if (m_eState != STATE_WAITING && m_eState != STATE_WRITING)
        return FALSE;
    if (!pBits || iWidth < 1 || iHeight < 1 || iWidth > 0xFFFF || iHeight > 0xFFFF)
        return Fail("Unable to Set Video Stream Format");
    if (m_eState == STATE_WAITING)
    {
        if (m_dwRate == 0)
            return Fail("Unable to Create Video Stream in the Movie File");
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        if (!m_file.Open(m_strPath, CFile::modeCreate | CFile::modeWrite))
            return Fail("Unable to Create the Movie File");
        // The header takes its final sizes at Close; its length does not change.
        const std::vector<BYTE> header = Header();
        if (!m_file.Write(header.data(), static_cast<UINT>(header.size())))
            return Fail("Unable to Create the Movie File");
        m_eState = STATE_WRITING;
    }
    if (iWidth != m_iWidth || iHeight != m_iHeight)
        return Fail("Unable to Write Video Stream to the output Movie File");
    const DWORD dwFrameBytes = GetRowBytes(iWidth) * static_cast<DWORD>(iHeight);
    const BYTE* pData = pBits;
    DWORD dwDataBytes = dwFrameBytes;
    CxImage picture;
    BYTE* pJpeg = nullptr;
    long jpegBytes = 0;
    if (m_bMotionJpeg)
    {
        if (!picture.Create(static_cast<DWORD>(iWidth), static_cast<DWORD>(iHeight)))
            return Fail("Unable to Write Video Stream to the output Movie File");
        std::memcpy(picture.GetBits(0), pBits, dwFrameBytes);
        if (!picture.Encode(pJpeg, jpegBytes, CXIMAGE_FORMAT_JPG) || jpegBytes <= 0)
            return Fail("Unable to Write Video Stream to the output Movie File");
        pData = pJpeg;
        dwDataBytes = static_cast<DWORD>(jpegBytes);
    }
    const DWORD dwPadded = (dwDataBytes + 1) & ~1U;
    const ULONGLONG ullSize = HEADER_BYTES - 4 + MoviBytes() + 8 + dwPadded + 8 +
                              (static_cast<ULONGLONG>(GetFrameCount()) + 1) * INDEX_ENTRY_BYTES;
    if ((m_bMotionJpeg ? ullSize : GetFileSize(GetFrameCount() + 1, iWidth, iHeight)) > MAX_FILE_SIZE)
    {
        CxImage::FreeMemory(pJpeg);
        return Fail("Unable to Write Video Stream to the output Movie File");
    }
    CBytes chunk;
    chunk.Tag(m_bMotionJpeg ? "00dc" : "00db");
    chunk.Dword(dwDataBytes);
    const DWORD dwOffset = static_cast<DWORD>(m_file.GetPosition() - (HEADER_BYTES - 4));
    const BYTE zero = 0;
    const bool bWritten = m_file.Write(chunk.Get().data(), 8) && m_file.Write(pData, dwDataBytes) &&
                          (dwPadded == dwDataBytes || m_file.Write(&zero, 1));
    CxImage::FreeMemory(pJpeg);
    if (!bWritten)
        return Fail("Unable to Write Video Stream to the output Movie File");
    m_arrChunkOffsets.push_back(dwOffset);
    m_arrChunkBytes.push_back(dwDataBytes);
    return TRUE;
}

BOOL CAviFile::Close()
{
    if (m_eState != STATE_WRITING)
    {
        if (m_eState == STATE_WAITING)
            m_strLastError = "No frame to write";
        return FALSE;
    }
    CBytes index;
    index.Tag("idx1");
    index.Dword(static_cast<DWORD>(m_arrChunkOffsets.size()) * INDEX_ENTRY_BYTES);
    for (size_t i = 0; i < m_arrChunkOffsets.size(); ++i)
    {
        index.Tag(m_bMotionJpeg ? "00dc" : "00db");
        index.Dword(AVIIF_KEYFRAME);
        index.Dword(m_arrChunkOffsets[i]);
        index.Dword(ChunkBytes(i));
    }
    const std::vector<BYTE> header = Header();
    if (!m_file.Write(index.Get().data(), static_cast<UINT>(index.Get().size())) ||
        m_file.Seek(0, CFile::begin) != 0 || !m_file.Write(header.data(), static_cast<UINT>(header.size())))
        return Fail("Unable to Write Video Stream to the output Movie File");
    m_file.Close();
    m_eState = STATE_CLOSED;
    return TRUE;
}
