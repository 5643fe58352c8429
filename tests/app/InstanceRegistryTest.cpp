#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <memory>

#include "app/InstanceRegistry.h"
#include "common/ChildProcess.h"
#include "common/ZoltAppTest.h"
#include "foundation/DateTime.h"
#include "platform/win/LastError.h"
#include "platform/win/SharedMemory.h"
#include "platform/win/Time.h"

namespace
{
SYSTEMTIME g_now;

void FixedNow(SYSTEMTIME* pTime)
{
    *pTime = g_now;
}

SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    time.wMilliseconds = static_cast<WORD>(millisecond);
    return time;
}

template <class Record> void Stamp(Record* pRecord, const SYSTEMTIME& time)
{
    pRecord->iYear = time.wYear;
    pRecord->iMonth = time.wMonth;
    pRecord->iDay = time.wDay;
    pRecord->iHour = time.wHour;
    pRecord->iMinute = time.wMinute;
    pRecord->iSecond = time.wSecond;
    pRecord->iMillisecond = time.wMilliseconds;
}

// Registries of this test process alone: names of their own, the mutex included.
class InstanceRegistryTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        // The children are forked: no other thread may hold a lock at that moment.
        m_pApp->StopTFTPThread();
        m_strMutex = UniqueName("Registry Mutex");
        m_strName = UniqueName("Registry Current");
        m_strOldName = UniqueName("Registry Old");
    }
    void TearDown() override
    {
        SetLocalTimeHook(nullptr);
        ZoltAppTest::TearDown();
    }

    std::unique_ptr<CInstanceRegistry> Open() const
    {
        auto pRegistry = std::make_unique<CInstanceRegistry>(m_strMutex, m_strName, m_strOldName);
        pRegistry->OpenSharedMemory();
        return pRegistry;
    }

    CString m_strMutex;
    CString m_strName;
    CString m_strOldName;
};

BOOL TessarelTwoBoards(BOOL* pbAtLeastOne, BOOL* pbTwo)
{
    *pbAtLeastOne = TRUE;
    *pbTwo = TRUE;
    return TRUE;
}
BOOL TessarelNoBoard(BOOL* pbAtLeastOne, BOOL* pbTwo)
{
    *pbAtLeastOne = FALSE;
    *pbTwo = FALSE;
    return TRUE;
}
BOOL AmpliqOneBoard(BOOL* pbAtLeastOne, BOOL* pbTwo)
{
    *pbAtLeastOne = TRUE;
    *pbTwo = FALSE;
    return TRUE;
}
BOOL NotAnswering(BOOL*, BOOL*)
{
    return FALSE;
}

int g_iDetections = 0;
DWORD DetectC6678()
{
    ++g_iDetections;
    return DSP_BOARD_C6678;
}
DWORD DetectTessarelWithOneLockIn()
{
    ++g_iDetections;
    return ELECTRONICS_TESSAREL_ONE_LOCK_IN;
}
} // namespace

TEST_F(InstanceRegistryTest, FirstInstanceFindsAFreshRecord)
{
    const auto pRegistry = Open();
    const AppSharedMemory_t* pRecord = pRegistry->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_NE(pRegistry->GetOldRecord(), nullptr);
    CDateTime stamp;
    ASSERT_TRUE(CInstanceRegistry::ReadSharedTimeStamp(&stamp, pRecord));
    EXPECT_EQ(stamp.FormatDateTime(TRUE), "01/01/1971, 00:00:00.000");
    EXPECT_EQ(pRecord->iAcquisitionOwner, 0);
    EXPECT_EQ(pRecord->dwElectronics, 0u);
    EXPECT_EQ(pRecord->dwDsp, 0u);
    EXPECT_EQ(pRegistry->GetOldRecord()->iYear, 1971);
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 2);
    EXPECT_FALSE(CInstanceRegistry::ReadSharedTimeStamp(nullptr, pRecord));
    EXPECT_FALSE(CInstanceRegistry::ReadSharedTimeStamp(&stamp, nullptr));
}

TEST_F(InstanceRegistryTest, TwoInstancesSeeEachOthersAcquisition)
{
    const auto pFirst = Open();
    const auto pSecond = Open();
    pFirst->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    ASSERT_TRUE(pFirst->UpdateSharedTimeStamp(FALSE));
    EXPECT_EQ(pSecond->IsAcquisitionRunningInAnyInstance(), 1);
    EXPECT_EQ(pSecond->GetRecord()->iReserved, static_cast<std::int32_t>(getpid()));
    EXPECT_EQ(pSecond->GetOldRecord()->iAcquisitionOwner, ACQUISITION_OWNER_HELD);

    ASSERT_TRUE(pFirst->UpdateSharedTimeStamp(TRUE));
    EXPECT_EQ(pSecond->IsAcquisitionRunningInAnyInstance(), 2);
    EXPECT_EQ(pSecond->GetRecord()->iAcquisitionOwner, ACQUISITION_OWNER_FINISHED);
    EXPECT_EQ(pSecond->GetRecord()->iYear, 1971);
    EXPECT_EQ(pSecond->GetRecord()->iReserved, 0);
}

TEST_F(InstanceRegistryTest, HolderThatDiedIsRecognisedAtOnce)
{
    const auto pRegistry = Open();
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0)
    {
        CInstanceRegistry child(m_strMutex, m_strName, m_strOldName);
        child.OpenSharedMemory();
        child.SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
        child.UpdateSharedTimeStamp(FALSE);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) < 0)
            _exit(2);
        // Ends holding the acquisition, as a crash would.
        _exit(0);
    }
    ASSERT_GT(holder, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(pRegistry->GetRecord()->iReserved, holder);
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 1);

    ASSERT_EQ(write(release[1], &byte, 1), 1);
    ASSERT_TRUE(WaitForChild(holder).bExited);
    // The stamp is seconds old, but its holder is gone.
    EXPECT_EQ(pRegistry->GetRecord()->iAcquisitionOwner, ACQUISITION_OWNER_HELD);
    EXPECT_EQ(CInstanceRegistry::IsSharedTimeStampAlive(pRegistry->GetRecord()), SHARED_STAMP_STALE);
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 2);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST(InstanceRegistryStampTest, HolderIsAliveUpTo20SecondsAfterItsStamp)
{
    g_now = Time(2024, 3, 5, 10, 0, 20, 0);
    SetLocalTimeHook(&FixedNow);
    const struct
    {
        int iOwner;
        SYSTEMTIME stamp;
        int iExpected;
    } cases[] = {
        {1, Time(2024, 3, 5, 10, 0, 0, 0), SHARED_STAMP_ALIVE},
        {1, Time(2024, 3, 5, 9, 59, 59, 999), SHARED_STAMP_STALE},
        {1, Time(2024, 3, 5, 10, 0, 19, 0), SHARED_STAMP_ALIVE},
        // The clock was set back: the stamp lies in the future.
        {1, Time(2024, 3, 5, 11, 0, 0, 0), SHARED_STAMP_ALIVE},
        {1, Time(0, 1, 1, 0, 0, 0, 0), SHARED_STAMP_STALE},
        {2, Time(2024, 3, 5, 10, 0, 19, 0), SHARED_STAMP_NOT_HELD},
        {0, Time(2024, 3, 5, 10, 0, 19, 0), SHARED_STAMP_NOT_HELD},
    };
    for (const auto& entry : cases)
    {
        AppSharedMemory_t record = {};
        record.iAcquisitionOwner = entry.iOwner;
        Stamp(&record, entry.stamp);
        EXPECT_EQ(CInstanceRegistry::IsSharedTimeStampAlive(&record), entry.iExpected)
            << entry.stamp.wHour << ":" << entry.stamp.wMinute << ":" << entry.stamp.wSecond << "."
            << entry.stamp.wMilliseconds;
        AppSpecificSharedMemory_t old = {};
        old.iAcquisitionOwner = entry.iOwner;
        Stamp(&old, entry.stamp);
        EXPECT_EQ(CInstanceRegistry::IsOldSharedTimeStampAlive(&old), entry.iExpected);
    }
    EXPECT_EQ(CInstanceRegistry::IsSharedTimeStampAlive(nullptr), SHARED_STAMP_NOT_HELD);
    SetLocalTimeHook(nullptr);
}

TEST_F(InstanceRegistryTest, OlderLayoutKeepsTheTessarelFlagsOnly)
{
    const auto pRegistry = Open();
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, nullptr));
    const DWORD dwTwoLockInsAndAmpliq = ELECTRONICS_TESSAREL_TWO_LOCK_INS | ELECTRONICS_AMPLIQ_ONE_BOARD;
    const DWORD dwDsp = DSP_BOARD_C6678;
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, &dwDsp, &dwTwoLockInsAndAmpliq));
    const AppSpecificSharedMemory_t* pOld = pRegistry->GetOldRecord();
    EXPECT_EQ(pOld->bTessarelPresent, 1);
    EXPECT_EQ(pOld->bOneLockIn, 1);
    EXPECT_EQ(pOld->bTwoLockIns, 1);
    EXPECT_EQ(pOld->dwDsp, DSP_BOARD_C6678);
    EXPECT_EQ(pOld->iYear, pRegistry->GetRecord()->iYear);

    const DWORD dwNone = 0;
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, &dwNone));
    ASSERT_TRUE(pRegistry->SyncSharedMemory(FALSE));
    EXPECT_EQ(pRegistry->GetRecord()->dwElectronics, dwNone);
    const DWORD dwOneLockIn = ELECTRONICS_TESSAREL_ONE_LOCK_IN;
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, &dwOneLockIn));
    EXPECT_EQ(pOld->bTwoLockIns, 0);
    const DWORD dwAmpliqOnly = ELECTRONICS_AMPLIQ_TWO_BOARDS;
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, &dwAmpliqOnly));
    EXPECT_EQ(pOld->bTessarelPresent, 0);
}

TEST_F(InstanceRegistryTest, TwoLockInsComeBackFromTheOlderLayout)
{
    const auto pRegistry = Open();
    const DWORD dwTwoLockIns = ELECTRONICS_TESSAREL_TWO_LOCK_INS;
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, &dwTwoLockIns));
    const_cast<AppSharedMemory_t*>(pRegistry->GetRecord())->dwElectronics = 0;
    ASSERT_TRUE(pRegistry->SyncSharedMemory(FALSE));
    EXPECT_EQ(pRegistry->GetRecord()->dwElectronics, ELECTRONICS_TESSAREL_TWO_LOCK_INS);
}

TEST_F(InstanceRegistryTest, OnlyAnOlderReleaseRunning)
{
    // The older release's record, with an acquisition it keeps alive.
    HANDLE hOld = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     sizeof(AppSpecificSharedMemory_t), m_strOldName);
    ASSERT_NE(hOld, nullptr);
    auto* pOld = static_cast<AppSpecificSharedMemory_t*>(MapViewOfFile(hOld, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(pOld, nullptr);
    pOld->iAcquisitionOwner = ACQUISITION_OWNER_HELD;
    pOld->bTessarelPresent = 1;
    pOld->bOneLockIn = 1;
    pOld->dwDsp = DSP_BOARD_M6X;
    const CDateTime now;
    pOld->iYear = now.GetYear();
    pOld->iMonth = now.GetMonth();
    pOld->iDay = now.GetDay();
    pOld->iHour = now.GetHour();
    pOld->iMinute = now.GetMinute();
    pOld->iSecond = now.GetSecond();
    pOld->iMillisecond = now.GetMilliseconds();

    const auto pRegistry = Open();
    const AppSharedMemory_t* pRecord = pRegistry->GetRecord();
    EXPECT_EQ(pRecord->iAcquisitionOwner, ACQUISITION_OWNER_HELD);
    EXPECT_EQ(pRecord->dwElectronics, ELECTRONICS_TESSAREL_ONE_LOCK_IN);
    EXPECT_EQ(pRecord->dwDsp, DSP_BOARD_M6X);
    EXPECT_EQ(pRecord->iSecond, now.GetSecond());
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 1);

    UnmapViewOfFile(pOld);
    CloseHandle(hOld);
}

TEST(InstanceRegistryDetectionTest, DetectorsAnswersBecomeBits)
{
    EXPECT_EQ(CInstanceRegistry::DetectElectronics(&TessarelTwoBoards, &AmpliqOneBoard),
              ELECTRONICS_TESSAREL_TWO_LOCK_INS | ELECTRONICS_AMPLIQ_ONE_BOARD);
    EXPECT_EQ(CInstanceRegistry::DetectElectronics(&TessarelNoBoard, &NotAnswering),
              ELECTRONICS_TESSAREL_NO_LOCK_IN);
    EXPECT_EQ(CInstanceRegistry::DetectElectronics(&NotAnswering, &TessarelNoBoard),
              ELECTRONICS_AMPLIQ_NO_BOARD);
    EXPECT_EQ(CInstanceRegistry::DetectElectronics(&NotAnswering, nullptr), 0u);
}

TEST_F(InstanceRegistryTest, DetectionRunsOnlyWhileNobodyAcquires)
{
    const auto pRegistry = Open();
    g_iDetections = 0;
    std::unique_ptr<AppSharedMemory_t> pDetected(
        pRegistry->DetectHardware(&DetectC6678, &DetectTessarelWithOneLockIn));
    ASSERT_NE(pDetected, nullptr);
    EXPECT_EQ(g_iDetections, 2);
    EXPECT_EQ(pDetected->dwDsp, DSP_BOARD_C6678);
    EXPECT_EQ(pDetected->dwElectronics, ELECTRONICS_TESSAREL_ONE_LOCK_IN);
    EXPECT_EQ(pRegistry->GetOldRecord()->bOneLockIn, 1);

    const auto pOther = Open();
    pOther->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    pOther->UpdateSharedTimeStamp(FALSE);
    const DWORD dwNone = 0;
    pOther->UpdateSharedTimeStamp(FALSE, &dwNone, &dwNone);
    pDetected.reset(pRegistry->DetectHardware(&DetectC6678, &DetectTessarelWithOneLockIn));
    ASSERT_NE(pDetected, nullptr);
    EXPECT_EQ(g_iDetections, 2);
    EXPECT_EQ(pDetected->dwDsp, 0u);

    CInstanceRegistry closed(m_strMutex, m_strName, m_strOldName);
    EXPECT_EQ(closed.DetectHardware(&DetectC6678, nullptr), nullptr);
    closed.SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    EXPECT_FALSE(closed.UpdateSharedTimeStamp(FALSE));
    EXPECT_EQ(closed.IsAcquisitionRunningInAnyInstance(), 2);
}
