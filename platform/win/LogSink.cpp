#include "platform/win/LogSink.h"

#include <atomic>
#include <cstdarg>
#include <new>

#include "platform/win/DebugOutput.h"

namespace
{
std::atomic<LogSink_t> s_pSink{nullptr};
} // namespace

void SetLogSink(LogSink_t pSink)
{
    s_pSink.store(pSink, std::memory_order_release);
}

void LogMessage(const char* format, ...)
{
    const LogSink_t pSink = s_pSink.load(std::memory_order_acquire);
    if (!pSink || !format)
        return;
    try
    {
        CString text;
        va_list args;
        va_start(args, format);
        text.FormatV(format, args);
        va_end(args);
        pSink(text);
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA("[LogMessage] Out of memory: line lost\n");
    }
}
