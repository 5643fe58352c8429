#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "common/ChildProcess.h"
#include "common/TemporaryFolder.h"
#include "platform/win/FaultHandler.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
// What the callback or the fallback saw, written as raw bytes (the fallback runs in the handler).
struct FaultReport_t
{
    char chWriter;
    DWORD dwCode;
    DWORD dwFlags;
    DWORD dwParameters;
    UINT_PTR information[2];
    void* pThreadTag;
    ULONGLONG instruction;
};

enum class ECallback
{
    Report,
    WaitForTheFaultingThread,
    Fault
};

char g_szReportPath[1024];
std::atomic<ECallback> g_eCallback{ECallback::Report};
HANDLE g_hHeldByFaultingThread = nullptr;
thread_local void* t_pTag = nullptr;

void WriteReport(char chWriter, const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    FaultReport_t report = {};
    report.chWriter = chWriter;
    report.dwCode = pPointers->ExceptionRecord->ExceptionCode;
    report.dwFlags = pPointers->ExceptionRecord->ExceptionFlags;
    report.dwParameters = pPointers->ExceptionRecord->NumberParameters;
    report.information[0] = pPointers->ExceptionRecord->ExceptionInformation[0];
    report.information[1] = pPointers->ExceptionRecord->ExceptionInformation[1];
    report.pThreadTag = pThreadTag;
    report.instruction = pPointers->ContextRecord->Rip;
    const int fd = FaultSafeCreateFile(g_szReportPath, false);
    FaultSafeWrite(fd, &report, sizeof report);
    FaultSafeClose(fd);
}

void Callback(const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    switch (g_eCallback.load())
    {
    case ECallback::Report:
        WriteReport('C', pPointers, pThreadTag);
        break;
    case ECallback::WaitForTheFaultingThread:
        WaitForSingleObject(g_hHeldByFaultingThread, 60000);
        WriteReport('C', pPointers, pThreadTag);
        break;
    case ECallback::Fault:
        raise(SIGSEGV);
        break;
    }
}

void Fallback(const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    WriteReport('F', pPointers, pThreadTag);
}

void* ReadTag()
{
    return t_pTag;
}

void WriteToAddress16()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

class FaultHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        const std::string path = (m_folder.Path() / "report").string();
        ASSERT_LT(path.size(), sizeof g_szReportPath);
        path.copy(g_szReportPath, path.size());
        g_szReportPath[path.size()] = 0;
    }

    // Runs the fault in a child with the handler installed; the child must end by the signal.
    ChildEnd_t RunFault(ECallback eCallback, DWORD dwTimeoutMs, void (*pFault)())
    {
        return RunInChildProcess(
            [=]
            {
                g_eCallback = eCallback;
                g_hHeldByFaultingThread = CreateMutexA(nullptr, TRUE, nullptr);
                if (!InstallFaultHandler(&Callback, &ReadTag, &Fallback, dwTimeoutMs))
                    return 2;
                t_pTag = reinterpret_cast<void*>(0x5A17);
                pFault();
                return 3;
            });
    }

    bool ReadReport(FaultReport_t* pReport) const
    {
        std::ifstream in(g_szReportPath, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() != sizeof *pReport)
            return false;
        std::memcpy(pReport, bytes.data(), sizeof *pReport);
        return true;
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(FaultHandlerTest, AccessViolationReachesTheCallbackWithItsRecords)
{
    const ChildEnd_t end = RunFault(ECallback::Report, FAULT_CALLBACK_TIMEOUT_MS, &WriteToAddress16);
    ASSERT_TRUE(end.bEnded);
    EXPECT_FALSE(end.bExited);
    EXPECT_EQ(end.iSignal, SIGSEGV);
    FaultReport_t report;
    ASSERT_TRUE(ReadReport(&report));
    EXPECT_EQ(report.chWriter, 'C');
    EXPECT_EQ(report.dwCode, 0xC0000005u);
    EXPECT_EQ(report.dwFlags, 1u);
    ASSERT_EQ(report.dwParameters, 2u);
    EXPECT_EQ(report.information[0], 1u) << "a write";
    EXPECT_EQ(report.information[1], 16u);
    EXPECT_EQ(report.pThreadTag, reinterpret_cast<void*>(0x5A17));
    EXPECT_NE(report.instruction, 0u);
}

TEST_F(FaultHandlerTest, AbortEndsTheProcessAfterTheCallback)
{
    const ChildEnd_t end = RunFault(ECallback::Report, FAULT_CALLBACK_TIMEOUT_MS, [] { std::abort(); });
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGABRT);
    FaultReport_t report;
    ASSERT_TRUE(ReadReport(&report));
    EXPECT_EQ(report.chWriter, 'C');
    EXPECT_EQ(report.dwCode, EXCEPTION_FATAL_APP_EXIT);
}

TEST_F(FaultHandlerTest, FallbackRunsWhenTheCallbackWaitsOnTheFaultingThread)
{
    const ChildEnd_t end = RunFault(ECallback::WaitForTheFaultingThread, 300, [] { raise(SIGBUS); });
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGBUS);
    FaultReport_t report;
    ASSERT_TRUE(ReadReport(&report));
    EXPECT_EQ(report.chWriter, 'F');
    EXPECT_EQ(report.pThreadTag, reinterpret_cast<void*>(0x5A17));
}

TEST_F(FaultHandlerTest, FallbackRunsWhenTheCallbackFaults)
{
    const ChildEnd_t end = RunFault(ECallback::Fault, FAULT_CALLBACK_TIMEOUT_MS, &WriteToAddress16);
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGSEGV);
    FaultReport_t report;
    ASSERT_TRUE(ReadReport(&report));
    EXPECT_EQ(report.chWriter, 'F');
    EXPECT_EQ(report.dwCode, 0xC0000005u);
}

TEST(FaultExceptionCodeTest, SignalsBecomeTheirExceptionCodes)
{
    const struct
    {
        int iSignal;
        int iCode;
        DWORD dwExpected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGSEGV, SI_TKILL, 0xC0000005},
        {SIGBUS, BUS_ADRALN, 0x80000002},   {SIGBUS, BUS_ADRERR, 0xC0000006},
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, 0xC000008E},   {SIGFPE, FPE_FLTOVF, 0xC0000091},
        {SIGFPE, FPE_FLTUND, 0xC0000093},   {SIGFPE, FPE_FLTRES, 0xC000008F},
        {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGFPE, FPE_FLTSUB, 0xC000008C},
        {SIGILL, ILL_ILLOPC, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGABRT, SI_TKILL, 0x40000015},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(GetFaultExceptionCode(entry.iSignal, entry.iCode), entry.dwExpected)
            << "signal " << entry.iSignal << " code " << entry.iCode;
}

TEST(FaultSafeTimeTest, LocalTimeAgreesWithTheSystemsLocalTime)
{
    SYSTEMTIME safe = {};
    FaultSafeLocalTime(&safe);
    const time_t now = time(nullptr);
    std::tm local = {};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    // Compared to the minute; a minute that turns between the two reads is read again.
    if (safe.wSecond == 59)
    {
        FaultSafeLocalTime(&safe);
        const time_t again = time(nullptr);
        localtime_r(&again, &local);
    }
    EXPECT_EQ(safe.wYear, local.tm_year + 1900);
    EXPECT_EQ(safe.wMonth, local.tm_mon + 1);
    EXPECT_EQ(safe.wDay, local.tm_mday);
    EXPECT_EQ(safe.wDayOfWeek, local.tm_wday);
    EXPECT_EQ(safe.wHour, local.tm_hour);
    EXPECT_EQ(safe.wMinute, local.tm_min);
}
