#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Why a file could not be opened, as the framework reports it.
class CFileException
{
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;
};

// The framework's binary file on a regular file. Failures are answered, never thrown: Open gives
// FALSE (and the reason in the exception record when one is given), Read and Write give what was
// done; GetLastError holds the system's reason.
class CFile
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // The share modes cannot be enforced on this system; they are accepted as given.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
        osSequentialScan = 0x10000
    };
    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Only regular files open; a file already open is closed first.
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads up to count bytes; fewer at the end of the file, where GetLastError gives 0, or after a
    // read error, where it gives the system's reason.
    UINT Read(void* buffer, UINT count);
    // TRUE when every byte was written.
    BOOL Write(const void* buffer, UINT count);
    // The new position, or (ULONGLONG)-1 when the move is refused (before the start, bad origin).
    ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    ULONGLONG GetPosition() const { return m_ullPosition; }
    ULONGLONG GetLength() const;
    CString GetFilePath() const { return m_strFilePath; }

private:
    int m_fd = -1;
    ULONGLONG m_ullPosition = 0;
    CString m_strFilePath;
};
