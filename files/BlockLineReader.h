#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCommonThread;

// Bound of the wait for a block read ahead.
inline constexpr DWORD READ_AHEAD_WAIT_MS = 30000;

// The lines of a stream, read in large blocks with the line ends of CCommonStreamInterface::
// ReadString (LF, CR LF or a lone CR). Reading ahead, the block after the lines handed out is read
// on a thread of its own while the caller works on them. Finish puts the stream just after the
// last line handed out.
class CBlockLineReader
{
public:
    CBlockLineReader(CCommonStreamInterface* pStream, std::size_t blockBytes, bool bReadAhead);
    ~CBlockLineReader();
    CBlockLineReader(const CBlockLineReader&) = delete;
    CBlockLineReader& operator=(const CBlockLineReader&) = delete;

    // The next line, which lives until the next call. False at the end of the stream, or out of
    // memory (then IsFailed).
    bool Next(const char** ppLine, int* pLength);
    // Up to max lines that the buffered block holds whole, reading the next block first when it
    // holds none; they live until the next call. False as Next is.
    bool NextLines(std::size_t max, std::vector<CurveTextRow_t>* pLines);

    void Finish();
    // Puts the stream just after the first lines (at least one) of those NextLines handed out last.
    void FinishAfter(std::size_t lines);
    bool IsFailed() const { return m_bFailed; }

private:
    // The next line of the buffer, which is refilled as needed with bMayFill; without it false
    // when the buffer holds no whole line.
    bool Take(CurveTextRow_t* pLine, bool bMayFill);
    bool Hand(const char* pFirst, const char* pEnd, std::size_t next, CurveTextRow_t* pLine);
    // Keeps the unread rest at the front and appends one block; the buffer grows only for a line
    // longer than it, so it never holds more than the stream does.
    bool Fill();
    // The unread rest and the block after it go to the other buffer, read by the thread; without
    // memory for it the next block is read when it is needed.
    void StartReadAhead();
    // Waits for the block read ahead, which with bTake becomes the buffered one. False, with a
    // log line, when the wait ran out.
    bool EndReadAhead(bool bTake);
    static UINT ReadAhead(CCommonThread* pThread);
    // How many bytes after position there are, within room.
    std::size_t BytesToRead(LONGLONG position, std::size_t room) const;

    CCommonStreamInterface* m_pStream;
    const std::size_t m_blockBytes;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // The buffer offsets after each line of the last NextLines.
    std::vector<std::size_t> m_lineEnds;
    LONGLONG m_llBufferStart;
    bool m_bEnd = false;
    bool m_bFailed = false;

    std::unique_ptr<CCommonThread> m_pReadAhead;
    std::vector<char> m_ahead;
    LONGLONG m_llAheadStart = 0;
    std::size_t m_aheadKept = 0;
    std::size_t m_aheadRoom = 0;
    unsigned m_aheadRead = 0;
    bool m_bAheadPending = false;
    bool m_bAheadOnThread = false;
};
