#include "foundation/Logger.h"

#include <cstdarg>
#include <new>

#include "app/ZoltApp.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/Time.h"

namespace
{
const char WIZARD_TAG[] = "WIZARD:";
}

void LogMessage(const char* format, ...)
{
    CLogger* pLogger = GetLogger();
    if (!pLogger || !format)
        return;
    try
    {
        CString text;
        va_list args;
        va_start(args, format);
        text.FormatV(format, args);
        va_end(args);
        pLogger->AddLine(text);
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA("[LogMessage] Out of memory: line lost\n");
    }
}

CLogger::CLogger()
{
    m_queueLines.SetMaxSize(LOG_MAX_LINES);
    m_queueLines.SetDropOldest(true);
}

CLogger::~CLogger()
{
    m_queueLines.RemoveAll();
}

void CLogger::AddLine(const CString& text)
{
    const int number = m_iLineCounter.fetch_add(1);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    try
    {
        CString time;
        time.Format("%02d:%02d:%02d.%03d", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
        CString head;
        head.Format("[%5d (%14s)]", number, time.GetString());
        head.Replace(" ", "&nbsp;");
        CString line(text.Left(7) == WIZARD_TAG ? "<li style=\"color:#c00\">" : "<li>");
        line += head;
        line += "&nbsp;";
        line += text;
        line += "</li>\n";
        m_queueLines.Push(line);
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA("[CLogger::AddLine] Out of memory: line lost\n");
    }
}

void CLogger::CopyLines(CArray<CString>* pLines)
{
    m_queueLines.CopyTo(pLines);
}

void CLogger::Dump(CDumpFile* pDumpFile)
{
    if (!pDumpFile)
        return;
    CArray<CString> lines;
    if (!m_queueLines.CopyTo(&lines, DUMP_LOCK_TIMEOUT_MS))
    {
        pDumpFile->AddLogLine("<li>[CLogger::Dump] The log stayed locked: its lines are missing</li>\n");
        return;
    }
    for (const CString& line : lines)
        pDumpFile->AddLogLine(line);
}
