#pragma once

#include <atomic>

#include "foundation/ProcessInstance.h"
#include "foundation/ThreadSafeQueue.h"
#include "platform/win/Array.h"
#include "platform/win/LogSink.h"
#include "platform/win/String.h"

class CDumpFile;

// The in-memory log: the last LOG_MAX_LINES lines as ready-made HTML list items, numbered from 1
// in the order they were given their numbers. It reaches disk only inside state dumps. The
// process's logger (the first one made) receives every LogMessage line while it lives.
class CLogger : public CProcessInstance<CLogger>
{
public:
    static constexpr int LOG_MAX_LINES = 500;

    CLogger();
    virtual ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    void AddLine(const CString& text);
    // Appends every line held, oldest first, leaving the log as it is: what a state dump carries.
    void CopyLines(CArray<CString>* pLines);
    // Appends the lines to the dump's log lines; a log that stays locked (by a thread that
    // crashed holding it) is left out, with a line that says so.
    void Dump(CDumpFile* pDumpFile);

private:
    std::atomic<int> m_iLineCounter{1};
    CThreadSafeQueue<CString> m_queueLines;
};

// The process's logger, or null while there is none.
CLogger* GetLogger();
