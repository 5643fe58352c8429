#pragma once

#include <vector>

#include "platform/win/File.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// An AVI 1.0 video of uncompressed frames, written by the program itself: RIFF "AVI " with hdrl
// (avih; strl with strh "vids", no compressor, scale 1000 and rate frames per second x 1000, strf a
// 24-bit BI_RGB BITMAPINFOHEADER, strn "Video Stream"), movi of "00db" chunks and idx1 marking every
// frame a key frame. Frames are 24-bit bottom-up rows padded to 4 bytes, as a DIB holds them. The
// first frame creates the file and fixes the size; any failure leaves the writer failed, and every
// later call fails at once. GUI thread or any one thread.
class CAviFile
{
public:
    static constexpr DWORD SCALE = 1000;
    static constexpr int BITS_PER_PIXEL = 24;
    // The largest file AVI 1.0 holds.
    static constexpr ULONGLONG MAX_FILE_SIZE = 0x7FFFFFFFULL;

    // Nothing reaches the disk yet; the rate is frames per second x 1000, truncated. With
    // bMotionJpeg every frame is a JPEG picture ("MJPG", "00dc" chunks) instead.
    CAviFile(const CString& path, float fFramesPerSecond, bool bMotionJpeg = false);
    ~CAviFile();
    CAviFile(const CAviFile&) = delete;
    CAviFile& operator=(const CAviFile&) = delete;

    // Appends one frame of width x height (bottom-up rows of GetRowBytes(width) bytes each).
    BOOL AppendFrame(const BYTE* pBits, int iWidth, int iHeight);
    // Writes the index and the final sizes and closes the file. FALSE when the file is not
    // complete (failed before, or no frame).
    BOOL Close();

    DWORD GetRate() const { return m_dwRate; }
    int GetFrameCount() const { return static_cast<int>(m_arrChunkOffsets.size()); }
    const CString& GetLastError() const { return m_strLastError; }
    static DWORD GetRowBytes(int iWidth);
    // The size of the whole file for so many frames of that size.
    static ULONGLONG GetFileSize(int nFrames, int iWidth, int iHeight);

private:
    enum State_t
    {
        STATE_FAILED,
        STATE_WAITING,
        STATE_WRITING,
        STATE_CLOSED
    };
    BOOL Fail(const char* pszError);
    // The RIFF header, hdrl and the movi list's head for the frames counted so far.
    std::vector<BYTE> Header() const;

    CString m_strPath;
    CString m_strLastError = "Method Succeeded";
    DWORD m_dwRate;
    State_t m_eState = STATE_WAITING;
    CFile m_file;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool IsMotionJpeg() const { return m_bMotionJpeg; }
    // The bytes a chunk's data holds, and what the movi list holds so far.
    DWORD ChunkBytes(size_t index) const;
    ULONGLONG MoviBytes() const;
    bool m_bMotionJpeg = false;
    // Each chunk's offset from the movi list's type, and (Motion-JPEG) its data's bytes.
    std::vector<DWORD> m_arrChunkOffsets;
    std::vector<DWORD> m_arrChunkBytes;
};
