#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDumpFolderInfo;

inline constexpr DWORD DUMP_FILE_MAGIC = 0xAB12CD34;
inline constexpr int DUMP_FORMAT_VERSION = 1;

// The byte scrambling of every string of a dump: each byte inverted, so "AB" is stored BE BD.
inline unsigned char ScrambleDumpByte(unsigned char byte)
{
    return static_cast<unsigned char>(~byte);
}

// The container of a state dump, built whole in memory and written at once: the node lines of
// the object tree, the log lines and folders of embedded files (owned). Integers are 32-bit
// little-endian; a string is its byte count and its scrambled bytes.
class CDumpFile
{
public:
    CDumpFile() = default;
    virtual ~CDumpFile();
    CDumpFile(const CDumpFile&) = delete;
    CDumpFile& operator=(const CDumpFile&) = delete;

    void AddTreeLine(const CString& line);
    void AddLogLine(const CString& line);
    // Takes ownership, also when adding fails (the folder is then deleted).
    void AddFolder(CDumpFolderInfo* pFolder);

    // The whole file's bytes, with the time of writing, the program and the system texts given.
    CString BuildBytes(const CString& strWrittenAt, const CString& strProgram,
                       const CString& strSystem) const;
    // Writes the file whole (through a temporary file beside it), stamped now. FALSE, logged,
    // when it could not be written; a previous file of the name is then left as it was.
    BOOL Write(const CString& strPath) const;

    // The program's version, its executable's size and its date (UTC); each addition is left
    // out when the executable cannot be examined.
    static CString GetProgramText();

    const CArray<CString>& GetTreeLines() const { return m_arrTreeLines; }
    const CArray<CString>& GetLogLines() const { return m_arrLogLines; }
    int GetFolderCount() const { return m_arrFolders.GetSize(); }
    const CDumpFolderInfo* GetFolder(int index) const { return m_arrFolders[index]; }

private:
    int m_iVersion = DUMP_FORMAT_VERSION;
    CArray<CString> m_arrTreeLines;
    CArray<CString> m_arrLogLines;
    CArray<CDumpFolderInfo*> m_arrFolders;
};
