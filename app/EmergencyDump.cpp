#include "app/EmergencyDump.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "app/CrashHandling.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/SystemInformation.h"
#include "platform/win/FaultHandler.h"
#include "platform/win/SystemPath.h"

namespace
{
constexpr std::size_t FOLDER_BYTES = 4096;
constexpr std::size_t TEXT_BYTES = 1024;
constexpr std::size_t LINE_BYTES = 1024;
constexpr std::size_t PATH_BYTES = FOLDER_BYTES + 64;
constexpr std::size_t DUMP_BYTES = 16384;
constexpr int NAME_ATTEMPTS = 100;

std::atomic<bool> g_bPrepared{false};
char g_szFolder[FOLDER_BYTES];
char g_szProgram[TEXT_BYTES];
char g_szSystem[TEXT_BYTES];
char g_szLine[LINE_BYTES];
char g_szPath[PATH_BYTES];
char g_szMarker[PATH_BYTES + 1];
unsigned char g_abDump[DUMP_BYTES];

// Text into a fixed buffer; what does not fit is cut, and the buffer stays terminated.
class CFixedText
{
public:
    CFixedText(char* pBuffer, std::size_t capacity) : m_pBuffer(pBuffer), m_capacity(capacity)
    {
        m_pBuffer[0] = 0;
    }

    CFixedText& Text(const char* psz)
    {
        while (*psz)
            Char(*psz++);
        return *this;
    }
    CFixedText& Char(char ch)
    {
        if (m_length + 1 < m_capacity)
        {
            m_pBuffer[m_length++] = ch;
            m_pBuffer[m_length] = 0;
        }
        return *this;
    }
    CFixedText& Unsigned(unsigned long long value, unsigned base = 10, int minDigits = 1, bool bUpper = true)
    {
        const char* pszDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[32];
        int count = 0;
        do
        {
            digits[count++] = pszDigits[value % base];
            value /= base;
        } while (value != 0 && count < static_cast<int>(sizeof digits));
        for (int pad = count; pad < minDigits; ++pad)
            Char('0');
        while (count > 0)
            Char(digits[--count]);
        return *this;
    }
    CFixedText& Signed(long long value)
    {
        if (value < 0)
        {
            Char('-');
            return Unsigned(static_cast<unsigned long long>(-(value + 1)) + 1);
        }
        return Unsigned(static_cast<unsigned long long>(value));
    }
    CFixedText& Pointer(const void* p)
    {
        if (!p)
            return Text("NULL");
        return Text("0x").Unsigned(reinterpret_cast<std::uintptr_t>(p), 16, 16);
    }

    const char* Get() const { return m_pBuffer; }
    std::size_t GetLength() const { return m_length; }

private:
    char* m_pBuffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

// The container's bytes; a dump that would not fit is not written at all.
class CFixedBytes
{
public:
    void Int(DWORD value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
    void String(const char* pBytes, std::size_t count)
    {
        Int(static_cast<DWORD>(count));
        for (std::size_t index = 0; index < count; ++index)
            Byte(ScrambleDumpByte(static_cast<unsigned char>(pBytes[index])));
    }
    void String(const CFixedText& text) { String(text.Get(), text.GetLength()); }
    void String(const char* psz) { String(psz, std::strlen(psz)); }

    bool Fits() const { return !m_bOverflow; }
    std::size_t GetLength() const { return m_length; }

private:
    void Byte(unsigned char byte)
    {
        if (m_length < DUMP_BYTES)
            g_abDump[m_length++] = byte;
        else
            m_bOverflow = true;
    }

    std::size_t m_length = 0;
    bool m_bOverflow = false;
};

bool CopyText(char* pTarget, std::size_t capacity, const std::string& text)
{
    if (text.size() + 1 > capacity)
        return false;
    std::memcpy(pTarget, text.c_str(), text.size() + 1);
    return true;
}

void AddNodeLine(CFixedBytes& bytes, int index, const char* pszLabel, const char* pszValue,
                 const char* pszColor)
{
    CFixedText line(g_szLine, sizeof g_szLine);
    line.Text("var node_").Text(DUMP_ROOT_NODE).Char('_').Signed(index).Text(" = node_").Text(DUMP_ROOT_NODE);
    line.Text(".insert({text:'")
        .Text(pszLabel)
        .Text(": ")
        .Text(pszValue)
        .Text("', id:'id_")
        .Text(DUMP_ROOT_NODE);
    line.Char('_').Signed(index).Text("', color:'").Text(pszColor).Text("', icon:'icons.png#3'});\n");
    bytes.String(line);
}

void AddWrittenAt(CFixedBytes& bytes)
{
    SYSTEMTIME now = {};
    FaultSafeLocalTime(&now);
    CFixedText text(g_szLine, sizeof g_szLine);
    text.Unsigned(now.wDay, 10, 2).Char('/').Unsigned(now.wMonth, 10, 2).Char('/').Unsigned(now.wYear, 10, 4);
    text.Text(", ").Unsigned(now.wHour, 10, 2).Char(':').Unsigned(now.wMinute, 10, 2).Char(':');
    text.Unsigned(now.wSecond, 10, 2).Char('.').Unsigned(now.wMilliseconds, 10, 3);
    bytes.String(text);
}

void AddTree(CFixedBytes& bytes, const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    const EXCEPTION_RECORD* pRecord = pPointers ? pPointers->ExceptionRecord : nullptr;
    const DWORD dwCode = pRecord ? pRecord->ExceptionCode : 0;
    char szValue[64];
    bytes.Int(1);
    bytes.Int(4);
    CFixedText code(szValue, sizeof szValue);
    if (const char* pszName = FindExceptionCodeName(dwCode))
        code.Text(pszName);
    else
        code.Unsigned(dwCode).Text(" (0x").Unsigned(dwCode, 16, 1, false).Char(')');
    AddNodeLine(bytes, 1, "m_dwExceptionCode", szValue, "#000000");
    CFixedText address(szValue, sizeof szValue);
    address.Pointer(pRecord ? pRecord->ExceptionAddress : nullptr);
    AddNodeLine(bytes, 2, "ExceptionAddress", szValue, "#000000");
    CFixedText thread(szValue, sizeof szValue);
    thread.Pointer(pThreadTag);
    AddNodeLine(bytes, 3, "m_pExceptionThread", szValue, pThreadTag ? "#000000" : "#0046ff");
    AddNodeLine(bytes, 4, "The program's state", "Inaccessible", "#fc2828");
}

// Creates "<folder>/<seconds>.dump" under the first free number; -1 when none could be made.
int CreateDumpFile(CFixedText& path)
{
    const int first = static_cast<int>(static_cast<std::uint32_t>(FaultSafeUnixTime()));
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt)
    {
        path = CFixedText(g_szPath, sizeof g_szPath);
        path.Text(g_szFolder)
            .Char('/')
            .Signed(static_cast<long long>(first) + attempt)
            .Text(DUMP_FILE_EXTENSION);
        bool bExists = false;
        const int fd = FaultSafeCreateFile(path.Get(), true, &bExists);
        if (fd >= 0 || !bExists)
            return fd;
    }
    return -1;
}
} // namespace

BOOL PrepareEmergencyDump(const CString& strFolder)
{
    g_bPrepared = false;
    if (strFolder.IsEmpty())
        return FALSE;
    try
    {
        if (!CopyText(g_szFolder, sizeof g_szFolder, SystemPath(strFolder)) ||
            !CopyText(g_szProgram, sizeof g_szProgram, CDumpFile::GetProgramText().StdString()) ||
            !CopyText(g_szSystem, sizeof g_szSystem, GetWindowsVersionName().StdString()))
            return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    g_bPrepared = true;
    return TRUE;
}

void WriteEmergencyDump(const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    if (!g_bPrepared.load())
        return;
    CFixedBytes bytes;
    bytes.Int(DUMP_FILE_MAGIC);
    bytes.Int(DUMP_FORMAT_VERSION);
    AddWrittenAt(bytes);
    bytes.String(g_szProgram);
    bytes.String(g_szSystem);
    AddTree(bytes, pPointers, pThreadTag);
    // An empty log and no folders: collecting them is what could not be done.
    bytes.Int(1);
    bytes.Int(0);
    bytes.Int(1);
    bytes.Int(0);
    if (!bytes.Fits())
        return;

    CFixedText path(g_szPath, sizeof g_szPath);
    const int fd = CreateDumpFile(path);
    if (fd < 0)
        return;
    const BOOL bWritten = FaultSafeWrite(fd, g_abDump, bytes.GetLength());
    FaultSafeClose(fd);
    if (!bWritten)
        return;
    // The marker: the dump's path with ".dump0" for ".dump".
    CFixedText marker(g_szMarker, sizeof g_szMarker);
    marker.Text(path.Get()).Char('0');
    FaultSafeClose(FaultSafeCreateFile(marker.Get(), false));
}
