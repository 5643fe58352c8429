#pragma once

#include <memory>

#include "foundation/CommonStreamInterface.h"
#include "platform/win/String.h"

class IStream;

// The read-only file stream of the readers: the file is read in 1 MiB blocks, and single-byte
// reads, line reads and seeks inside the buffered block cost no file access. Reads of a block or
// more beyond the buffered one go from the file straight into the caller's memory.
class CZoltStream : public CCommonStreamInterface
{
public:
    static constexpr int BUFFER_SIZE = 1048576;

    CZoltStream();
    ~CZoltStream() override;
    CZoltStream(const CZoltStream&) = delete;
    CZoltStream& operator=(const CZoltStream&) = delete;

    // Opens the file for reading with writers shut out; false when already open or when the
    // file cannot be opened.
    bool Open(const CString& fileName);
    void Close();

    bool IsOpen() const override { return m_pStream != nullptr; }
    LONGLONG Seek(LONGLONG offset, int origin) override;
    LONGLONG GetPosition() const override { return m_llPosition; }
    LONGLONG GetLength() const override { return m_llLength; }
    // A read asking for more than remains copies what remains, moves to the end and answers 0:
    // the readers take a short field as a failed one.
    unsigned Read(void* buffer, unsigned count, bool bReverseBytes = false) override;

    // The name given to Open, or the stream's own name when that was empty.
    CString GetFileName() const;
    CString GetStreamName() const;

protected:
    int ReadLineBytes(char* buffer, int n, bool bKeepLineEnd) override;

private:
    // Makes the buffered window hold the current position, reading the block there when it does
    // not; false at or beyond the length, when closed, or when the file delivers nothing.
    bool Buffer();
    // Up to count bytes at the current position without moving it; 0 when nothing comes.
    unsigned CopyFromWindow(char* out, unsigned count);
    unsigned ReadFromFile(char* out, unsigned count);

    std::unique_ptr<char[]> m_pBuffer;
    LONGLONG m_llPosition = 0;
    LONGLONG m_llLength = 0;
    LONGLONG m_llBufferStart = 0;
    int m_iBuffered = 0;
    IStream* m_pStream = nullptr;
    CString m_strFileName;
};
