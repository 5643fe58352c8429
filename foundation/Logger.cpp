#include "foundation/Logger.h"

#include <new>

#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/Time.h"

namespace
{
const char WIZARD_TAG[] = "WIZARD:";

void AddToProcessLog(const CString& line)
{
    if (CLogger* pLogger = GetLogger())
        pLogger->AddLine(line);
}
} // namespace

CLogger* GetLogger()
{
    return CLogger::GetProcessInstance();
}

CLogger::CLogger()
{
    m_queueLines.SetMaxSize(LOG_MAX_LINES);
    m_queueLines.SetDropOldest(true);
    if (IsProcessInstance())
        SetLogSink(&AddToProcessLog);
}

CLogger::~CLogger()
{
    if (IsProcessInstance())
        SetLogSink(nullptr);
    ReleaseProcessInstance();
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
