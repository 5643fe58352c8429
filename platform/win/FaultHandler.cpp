#include "platform/win/FaultHandler.h"
#include "platform/win/MonotonicClock.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The watcher looks up at this interval even when nothing happens.
constexpr int WATCHER_POLL_MS = 30000;
// A second faulting thread waits this much longer than the callback's bound for the first to end
// the process.
constexpr DWORD SECOND_FAULT_EXTRA_MS = 5000;
constexpr std::size_t ALTERNATE_STACK_BYTES = 128 * 1024;

constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;
constexpr DWORD CODE_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD CODE_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD CODE_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD CODE_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr DWORD CODE_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD CODE_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD CODE_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD CODE_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD CODE_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD CODE_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD CODE_INT_OVERFLOW = 0xC0000095;
constexpr DWORD CODE_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD CODE_ILLEGAL_INSTRUCTION = 0xC000001D;

const char REQUEST_FAULT = 'C';
const char REPLY_DONE = 'D';
const char REPLY_FAILED = 'F';

std::atomic<FaultCallback> g_pCallback{nullptr};
std::atomic<FaultThreadTagReader> g_pTagReader{nullptr};
std::atomic<FaultFallback> g_pFallback{nullptr};
std::atomic<DWORD> g_dwTimeoutMs{FAULT_CALLBACK_TIMEOUT_MS};
long CurrentUtcOffset()
{
    const time_t now = time(nullptr);
    std::tm local = {};
    return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

// Read at start-up and again at each installation.
std::atomic<long> g_lUtcOffsetSeconds{CurrentUtcOffset()};

std::mutex g_installMutex;
bool g_bInstalled = false;
int g_requestPipe[2] = {-1, -1};
int g_replyPipe[2] = {-1, -1};
std::atomic<pid_t> g_watcherThread{0};
// The thread that handles the process's fault; 0 before any.
std::atomic<pid_t> g_faultingThread{0};

// Filled by the faulting thread before it wakes the watcher.
EXCEPTION_RECORD g_record;
CONTEXT g_context;
EXCEPTION_POINTERS g_pointers{&g_record, &g_context};
void* g_pThreadTag = nullptr;

alignas(16) unsigned char g_abAlternateStack[ALTERNATE_STACK_BYTES];

void WriteByte(int fd, char byte)
{
    while (write(fd, &byte, 1) < 0 && errno == EINTR)
    {
    }
}

pid_t CurrentThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void PauseFor(DWORD dwMilliseconds)
{
    const std::int64_t deadline = MonotonicMilliseconds() + dwMilliseconds;
    for (std::int64_t now = MonotonicMilliseconds(); now < deadline; now = MonotonicMilliseconds())
    {
        const std::int64_t left = deadline - now;
        const timespec pause{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
        nanosleep(&pause, nullptr);
    }
}

// With the signal's default action back, the signal raised here (blocked while the handler runs)
// or the fault repeated on return ends the process as the fault would have.
void EndProcess(int iSignal)
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(iSignal, &standard, nullptr);
    raise(iSignal);
}

bool WaitForReply(DWORD dwMilliseconds)
{
    const std::int64_t deadline = MonotonicMilliseconds() + dwMilliseconds;
    for (;;)
    {
        const std::int64_t left = deadline - MonotonicMilliseconds();
        if (left <= 0)
            return false;
        pollfd waiting{g_replyPipe[0], POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char reply = 0;
        const ssize_t count = read(g_replyPipe[0], &reply, 1);
        if (count < 0 && errno == EINTR)
            continue;
        return count == 1 && reply == REPLY_DONE;
    }
}

void FillRecords(int iSignal, const siginfo_t* pInfo, const void* pContext)
{
    g_record = EXCEPTION_RECORD{};
    g_context = CONTEXT{};
    g_record.ExceptionCode = GetFaultExceptionCode(iSignal, pInfo->si_code);
    g_record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    g_record.ExceptionAddress = pInfo->si_addr;
#if defined(__x86_64__)
    if (pContext)
    {
        const auto& registers = static_cast<const ucontext_t*>(pContext)->uc_mcontext.gregs;
        const auto reg = [&registers](int index) { return static_cast<ULONGLONG>(registers[index]); };
        g_context.EFlags = static_cast<DWORD>(reg(REG_EFL));
        g_context.Rax = reg(REG_RAX);
        g_context.Rcx = reg(REG_RCX);
        g_context.Rdx = reg(REG_RDX);
        g_context.Rbx = reg(REG_RBX);
        g_context.Rsp = reg(REG_RSP);
        g_context.Rbp = reg(REG_RBP);
        g_context.Rsi = reg(REG_RSI);
        g_context.Rdi = reg(REG_RDI);
        g_context.R8 = reg(REG_R8);
        g_context.R9 = reg(REG_R9);
        g_context.R10 = reg(REG_R10);
        g_context.R11 = reg(REG_R11);
        g_context.R12 = reg(REG_R12);
        g_context.R13 = reg(REG_R13);
        g_context.R14 = reg(REG_R14);
        g_context.R15 = reg(REG_R15);
        g_context.Rip = reg(REG_RIP);
        g_context.ContextFlags = 1;
        // The record names the instruction, as the designed-for system does.
        g_record.ExceptionAddress = reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(g_context.Rip));
        if (g_record.ExceptionCode == CODE_ACCESS_VIOLATION && pInfo->si_code > 0)
        {
            // Bit 1 of the page-fault error code tells a write.
            g_record.NumberParameters = 2;
            g_record.ExceptionInformation[0] = (reg(REG_ERR) & 2) ? 1 : 0;
            g_record.ExceptionInformation[1] = reinterpret_cast<UINT_PTR>(pInfo->si_addr);
        }
    }
#else
    (void)pContext;
#endif
}

void HandleFault(int iSignal, siginfo_t* pInfo, void* pContext)
{
    const int savedError = errno;
    const pid_t self = CurrentThread();
    const DWORD dwTimeout = g_dwTimeoutMs.load();
    if (self == g_watcherThread.load())
    {
        // The callback faulted: the faulting thread takes over and ends the process.
        WriteByte(g_replyPipe[1], REPLY_FAILED);
        PauseFor(dwTimeout);
        EndProcess(iSignal);
        errno = savedError;
        return;
    }
    pid_t none = 0;
    if (!g_faultingThread.compare_exchange_strong(none, self))
    {
        // A fault of this thread while it handles its own (an abort in the fallback) ends at once;
        // another thread's fault waits for the first to end the process.
        if (none != self)
            PauseFor(dwTimeout + SECOND_FAULT_EXTRA_MS);
        EndProcess(iSignal);
        errno = savedError;
        return;
    }
    FillRecords(iSignal, pInfo, pContext);
    const FaultThreadTagReader pTagReader = g_pTagReader.load();
    g_pThreadTag = pTagReader ? pTagReader() : nullptr;
    std::atomic_thread_fence(std::memory_order_release);
    bool bAnswered = false;
    if (g_pCallback.load())
    {
        const char request = REQUEST_FAULT;
        bAnswered = write(g_requestPipe[1], &request, 1) == 1 && WaitForReply(dwTimeout);
    }
    if (!bAnswered)
        if (const FaultFallback pFallback = g_pFallback.load())
            pFallback(&g_pointers, g_pThreadTag);
    EndProcess(iSignal);
    errno = savedError;
}

void RunWatcher()
{
    g_watcherThread = CurrentThread();
    // Signals meant for the process go to the other threads.
    sigset_t others;
    sigfillset(&others);
    for (const int iSignal : FAULT_SIGNALS)
        sigdelset(&others, iSignal);
    pthread_sigmask(SIG_BLOCK, &others, nullptr);
    for (;;)
    {
        pollfd waiting{g_requestPipe[0], POLLIN, 0};
        if (poll(&waiting, 1, WATCHER_POLL_MS) <= 0)
            continue;
        char request = 0;
        if (read(g_requestPipe[0], &request, 1) != 1 || request != REQUEST_FAULT)
            continue;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (const FaultCallback pCallback = g_pCallback.load())
            pCallback(&g_pointers, g_pThreadTag);
        WriteByte(g_replyPipe[1], REPLY_DONE);
    }
}

void ClosePipes()
{
    for (int* pipeEnds : {g_requestPipe, g_replyPipe})
        for (int end = 0; end < 2; ++end)
            if (pipeEnds[end] >= 0)
            {
                close(pipeEnds[end]);
                pipeEnds[end] = -1;
            }
}

bool StartWatcher()
{
    if (pipe2(g_requestPipe, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(g_replyPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ClosePipes();
        return false;
    }
    try
    {
        std::thread(RunWatcher).detach();
    }
    catch (const std::system_error&)
    {
        ClosePipes();
        return false;
    }
    // The handler tells the watcher's own faults by its id: wait (bounded) until it is known.
    const std::int64_t deadline = MonotonicMilliseconds() + FAULT_CALLBACK_TIMEOUT_MS;
    while (g_watcherThread.load() == 0 && MonotonicMilliseconds() < deadline)
        std::this_thread::yield();
    return g_watcherThread.load() != 0;
}

bool InstallSignalHandlers()
{
    stack_t alternate = {};
    alternate.ss_sp = g_abAlternateStack;
    alternate.ss_size = sizeof g_abAlternateStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = HandleFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A further fault while the handler runs gets the default action at once.
    for (const int iSignal : FAULT_SIGNALS)
        sigaddset(&action.sa_mask, iSignal);
    for (const int iSignal : FAULT_SIGNALS)
        if (sigaction(iSignal, &action, nullptr) != 0)
            return false;
    return true;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, int* pYear, int* pMonth, int* pDay)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    *pDay = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    *pMonth = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    *pYear = static_cast<int>(yearOfEra + era * 400 + (*pMonth <= 2 ? 1 : 0));
}
} // namespace

BOOL InstallFaultHandler(FaultCallback pCallback, FaultThreadTagReader pTagReader, FaultFallback pFallback,
                         DWORD dwTimeoutMs)
{
    std::lock_guard<std::mutex> lock(g_installMutex);
    g_pCallback = pCallback;
    g_pTagReader = pTagReader;
    g_pFallback = pFallback;
    g_dwTimeoutMs = dwTimeoutMs;
    g_lUtcOffsetSeconds = CurrentUtcOffset();
    if (g_bInstalled)
        return TRUE;
    if (!StartWatcher())
        return FALSE;
    if (!InstallSignalHandlers())
        return FALSE;
    g_bInstalled = true;
    return TRUE;
}

DWORD GetFaultExceptionCode(int iSignal, int iSignalCode)
{
    switch (iSignal)
    {
    case SIGSEGV:
        return CODE_ACCESS_VIOLATION;
    case SIGBUS:
        return iSignalCode == BUS_ADRALN ? CODE_DATATYPE_MISALIGNMENT : CODE_IN_PAGE_ERROR;
    case SIGFPE:
        switch (iSignalCode)
        {
        case FPE_INTDIV:
            return CODE_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return CODE_INT_OVERFLOW;
        case FPE_FLTDIV:
            return CODE_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return CODE_FLT_OVERFLOW;
        case FPE_FLTUND:
            return CODE_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return CODE_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return CODE_ARRAY_BOUNDS_EXCEEDED;
        default:
            return CODE_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return iSignalCode == ILL_PRVOPC || iSignalCode == ILL_PRVREG ? CODE_PRIV_INSTRUCTION
                                                                      : CODE_ILLEGAL_INSTRUCTION;
    case SIGABRT:
        return EXCEPTION_FATAL_APP_EXIT;
    default:
        return 0;
    }
}

int FaultSafeCreateFile(const char* pszPath, bool bExclusive, bool* pbExists)
{
    if (pbExists)
        *pbExists = false;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (bExclusive ? O_EXCL : O_TRUNC);
    const int fd = open(pszPath, flags, 0600);
    if (fd < 0 && pbExists)
        *pbExists = errno == EEXIST;
    return fd;
}

BOOL FaultSafeWrite(int fd, const void* pBytes, std::size_t count)
{
    const auto* pNext = static_cast<const unsigned char*>(pBytes);
    while (count > 0)
    {
        const ssize_t written = write(fd, pNext, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return FALSE;
        pNext += written;
        count -= static_cast<std::size_t>(written);
    }
    return TRUE;
}

void FaultSafeClose(int fd)
{
    if (fd >= 0)
        close(fd);
}

LONGLONG FaultSafeUnixTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<LONGLONG>(now.tv_sec);
}

void FaultSafeLocalTime(SYSTEMTIME* pTime)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t seconds = static_cast<std::int64_t>(now.tv_sec) + g_lUtcOffsetSeconds.load();
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0)
    {
        secondOfDay += 86400;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, &year, &month, &day);
    pTime->wYear = static_cast<WORD>(year);
    pTime->wMonth = static_cast<WORD>(month);
    pTime->wDay = static_cast<WORD>(day);
    pTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);
    pTime->wHour = static_cast<WORD>(secondOfDay / 3600);
    pTime->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    pTime->wSecond = static_cast<WORD>(secondOfDay % 60);
    pTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}
