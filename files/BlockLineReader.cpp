#include "files/BlockLineReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "foundation/CommonStreamInterface.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"

CBlockLineReader::CBlockLineReader(CCommonStreamInterface* pStream, std::size_t blockBytes, bool bReadAhead)
    : m_pStream(pStream), m_blockBytes(blockBytes), m_llBufferStart(pStream->GetPosition())
{
    if (!bReadAhead)
        return;
    try
    {
        m_pReadAhead = std::make_unique<CCommonThread>("Block Line Reader");
        m_pReadAhead->SetFunction(ReadAhead, this);
    }
    catch (const std::bad_alloc&)
    {
        // Every block is read when it is needed.
    }
}

CBlockLineReader::~CBlockLineReader()
{
    if (m_bAheadPending)
        EndReadAhead(false);
}

bool CBlockLineReader::Next(const char** ppLine, int* pLength)
{
    CurveTextRow_t line{};
    if (!Take(&line, true))
        return false;
    *ppLine = line.pText;
    *pLength = line.iLength;
    return true;
}

bool CBlockLineReader::NextLines(std::size_t max, std::vector<CurveTextRow_t>* pLines)
{
    pLines->clear();
    m_lineEnds.clear();
    if (m_bAheadPending && !EndReadAhead(true))
        return false;
    CurveTextRow_t line{};
    while (pLines->size() < max && Take(&line, pLines->empty()))
    {
        pLines->push_back(line);
        m_lineEnds.push_back(m_begin);
    }
    if (m_pReadAhead && !m_bEnd && !m_bFailed)
        StartReadAhead();
    return !pLines->empty();
}

void CBlockLineReader::Finish()
{
    if (m_bAheadPending)
        EndReadAhead(false);
    m_pStream->Seek(m_llBufferStart + static_cast<LONGLONG>(m_begin), 0);
}

void CBlockLineReader::FinishAfter(std::size_t lines)
{
    if (m_bAheadPending)
        EndReadAhead(false);
    m_pStream->Seek(m_llBufferStart + static_cast<LONGLONG>(m_lineEnds[lines - 1]), 0);
}

bool CBlockLineReader::Take(CurveTextRow_t* pLine, bool bMayFill)
{
    for (;;)
    {
        const std::size_t available = m_end - m_begin;
        const char* const pFirst = available > 0 ? m_buffer.data() + m_begin : nullptr;
        const void* pLf = available > 0 ? std::memchr(pFirst, '\n', available) : nullptr;
        const std::size_t beforeLf =
            pLf ? static_cast<std::size_t>(static_cast<const char*>(pLf) - pFirst) : available;
        const void* pCr = beforeLf > 0 ? std::memchr(pFirst, '\r', beforeLf) : nullptr;
        const char* pEnd = static_cast<const char*>(pCr ? pCr : pLf);
        // A CR at the end of the block may be the first half of CR LF.
        const bool bCrAtBlockEnd = pCr && pEnd + 1 == m_buffer.data() + m_end && !m_bEnd;
        if (pEnd && !bCrAtBlockEnd)
        {
            std::size_t next = static_cast<std::size_t>(pEnd - m_buffer.data()) + 1;
            if (*pEnd == '\r' && next < m_end && m_buffer[next] == '\n')
                ++next;
            return Hand(pFirst, pEnd, next, pLine);
        }
        if (m_bEnd)
        {
            if (available == 0)
                return false;
            return Hand(pFirst, pFirst + available, m_end, pLine);
        }
        if (!bMayFill || !Fill())
            return false;
    }
}

bool CBlockLineReader::Hand(const char* pFirst, const char* pEnd, std::size_t next, CurveTextRow_t* pLine)
{
    const std::size_t length = static_cast<std::size_t>(pEnd - pFirst);
    if (length > static_cast<std::size_t>(INT_MAX))
    {
        m_bFailed = true;
        return false;
    }
    pLine->pText = pFirst;
    pLine->iLength = static_cast<int>(length);
    m_begin = next;
    return true;
}

bool CBlockLineReader::Fill()
{
    try
    {
        if (m_begin > 0)
        {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_llBufferStart += static_cast<LONGLONG>(m_begin);
            m_begin = 0;
        }
        // At most a block of what the stream has left: a small file gets a small buffer.
        const std::size_t block = BytesToRead(m_llBufferStart + static_cast<LONGLONG>(m_end), m_blockBytes);
        if (block > 0 && m_buffer.size() - m_end < std::max<std::size_t>(block / 2, 1))
            m_buffer.resize(std::max(m_buffer.size() * 2, m_end + block));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadCurveTextLines] Out of memory for a line of %zu bytes", m_end);
        m_bFailed = true;
        return false;
    }
    const std::size_t room =
        BytesToRead(m_llBufferStart + static_cast<LONGLONG>(m_end), m_buffer.size() - m_end);
    const unsigned read =
        room > 0 ? m_pStream->Read(m_buffer.data() + m_end, static_cast<unsigned>(room)) : 0;
    m_end += read;
    if (read == 0)
        m_bEnd = true;
    return true;
}

void CBlockLineReader::StartReadAhead()
{
    const std::size_t rest = m_end - m_begin;
    try
    {
        const std::size_t block = BytesToRead(m_llBufferStart + static_cast<LONGLONG>(m_end), m_blockBytes);
        if (m_ahead.size() < rest + block)
            m_ahead.resize(rest + block);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    std::memcpy(m_ahead.data(), m_buffer.data() + m_begin, rest);
    m_aheadKept = rest;
    m_llAheadStart = m_llBufferStart + static_cast<LONGLONG>(m_begin);
    m_aheadRoom = BytesToRead(m_llAheadStart + static_cast<LONGLONG>(rest), m_ahead.size() - rest);
    m_aheadRead = 0;
    m_bAheadPending = true;
    m_bAheadOnThread = m_aheadRoom > 0 && m_pReadAhead->Start();
    // Without a thread the block is read now.
    if (!m_bAheadOnThread && m_aheadRoom > 0)
        ReadAhead(m_pReadAhead.get());
}

bool CBlockLineReader::EndReadAhead(bool bTake)
{
    m_bAheadPending = false;
    if (m_bAheadOnThread &&
        WaitForSingleObject(m_pReadAhead->GetThreadHandle(), READ_AHEAD_WAIT_MS) != WAIT_OBJECT_0)
    {
        LogMessage("[CGraphReader::ReadCurveTextLines] The block read ahead did not come within %u ms",
                   static_cast<unsigned>(READ_AHEAD_WAIT_MS));
        m_bFailed = true;
        return false;
    }
    if (!bTake)
        return true;
    m_buffer.swap(m_ahead);
    m_llBufferStart = m_llAheadStart;
    m_begin = 0;
    m_end = m_aheadKept + m_aheadRead;
    if (m_aheadRead == 0)
        m_bEnd = true;
    return true;
}

UINT CBlockLineReader::ReadAhead(CCommonThread* pThread)
{
    auto* pReader = static_cast<CBlockLineReader*>(pThread->m_pData);
    pReader->m_aheadRead = pReader->m_pStream->Read(pReader->m_ahead.data() + pReader->m_aheadKept,
                                                    static_cast<unsigned>(pReader->m_aheadRoom));
    return 0;
}

std::size_t CBlockLineReader::BytesToRead(LONGLONG position, std::size_t room) const
{
    // Some streams deliver nothing for a request that reaches past their end.
    const LONGLONG llLeft = m_pStream->GetLength() - position;
    return static_cast<std::size_t>(
        std::clamp<LONGLONG>(llLeft, 0, static_cast<LONGLONG>(std::min<std::size_t>(room, UINT_MAX))));
}
