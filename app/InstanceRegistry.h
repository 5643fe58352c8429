#pragma once

#include <cstdint>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDateTime;
class CDump;

// The record every running instance shares (44 bytes, 32-bit little-endian words, no gaps).
struct AppSharedMemory_t
{
    // The process id of the instance that holds the acquisition, 0 when none or unknown.
    std::int32_t iReserved;
    std::int32_t iYear;
    std::int32_t iMonth;
    std::int32_t iDay;
    std::int32_t iHour;
    std::int32_t iMinute;
    std::int32_t iSecond;
    std::int32_t iMillisecond;
    // 1 held, 2 finished, 0 never set.
    std::int32_t iAcquisitionOwner;
    DWORD dwElectronics;
    DWORD dwDsp;
};
static_assert(sizeof(AppSharedMemory_t) == 44, "the shared record has 44 bytes");

// The older releases' record (48 bytes), kept in step with the current one.
struct AppSpecificSharedMemory_t
{
    std::int32_t iAcquisitionOwner;
    std::int32_t bTessarelPresent;
    DWORD dwDsp;
    std::int32_t bOneLockIn;
    std::int32_t bTwoLockIns;
    std::int32_t iYear;
    std::int32_t iMonth;
    std::int32_t iDay;
    std::int32_t iHour;
    std::int32_t iMinute;
    std::int32_t iSecond;
    std::int32_t iMillisecond;
};
static_assert(sizeof(AppSpecificSharedMemory_t) == 48, "the older shared record has 48 bytes");

// Bits of dwElectronics: the Tessarel control unit by its lock-in boards, the Ampliq
// high-voltage unit by its board count.
inline constexpr DWORD ELECTRONICS_TESSAREL_NO_LOCK_IN = 2;
inline constexpr DWORD ELECTRONICS_TESSAREL_ONE_LOCK_IN = 4;
inline constexpr DWORD ELECTRONICS_TESSAREL_TWO_LOCK_INS = 8;
inline constexpr DWORD ELECTRONICS_AMPLIQ_NO_BOARD = 16;
inline constexpr DWORD ELECTRONICS_AMPLIQ_ONE_BOARD = 32;
inline constexpr DWORD ELECTRONICS_AMPLIQ_TWO_BOARDS = 64;
// Bits of dwDsp.
inline constexpr DWORD DSP_BOARD_M6X = 1;
inline constexpr DWORD DSP_BOARD_SECOND_KIND = 2;
inline constexpr DWORD DSP_BOARD_C6678 = 4;

inline constexpr int ACQUISITION_OWNER_HELD = 1;
inline constexpr int ACQUISITION_OWNER_FINISHED = 2;
// Answers of the liveness tests.
inline constexpr int SHARED_STAMP_STALE = 0;
inline constexpr int SHARED_STAMP_ALIVE = 1;
inline constexpr int SHARED_STAMP_NOT_HELD = 2;
// A holder that has not refreshed its stamp for longer than this has gone.
inline constexpr LONGLONG SHARED_STAMP_ALIVE_MS = 20000;
// The writers skip their work when the registry's mutex is not theirs within this time.
inline constexpr DWORD SHARED_MEMORY_LOCK_MS = 250;

inline constexpr char SHARED_MEMORY_NAME[] = "ZoltSharedMem";
inline constexpr char OLD_SHARED_MEMORY_NAME[] = "ZoltSpecificSharedMem";
inline constexpr char SHARED_MEMORY_MUTEX_NAME[] = "ZoltSpecificFree";

// A control unit's detector: TRUE when the unit answered, with its two flags (at least one
// board, two boards).
using ControlUnitDetector = BOOL (*)(BOOL* pbAtLeastOne, BOOL* pbTwo);
// The DSP boards found, as dwDsp bits.
using DspBoardBitsDetector = DWORD (*)();
// The control units found, as dwElectronics bits.
using ElectronicsDetector = DWORD (*)();

// The instance registry: two records in named shared memory of the user through which every
// running instance learns whether another one is acquiring and what hardware was detected last.
// The writers hold mutex 0 of the application's mutex set ("ZoltSpecificFree", common to the
// user's instances); the readers take no lock. A holder that crashed is recognised by its stamp
// growing old, and at once by its process id when the record carries one.
class CInstanceRegistry : public CObjectWithMutex
{
public:
    // The names are those of the program; tests give their own.
    explicit CInstanceRegistry(const CString& strMutexName = SHARED_MEMORY_MUTEX_NAME,
                               const CString& strName = SHARED_MEMORY_NAME,
                               const CString& strOldName = OLD_SHARED_MEMORY_NAME);
    ~CInstanceRegistry() override;

    // Joins or makes both records; a view that cannot be made stays null.
    void OpenSharedMemory();
    // Unmaps both views and closes both handles.
    void CloseSharedMemory();
    // TRUE: the current record into the older one; FALSE: back. Nothing while a view is missing.
    BOOL SyncSharedMemory(BOOL bToOldLayout);
    void SetAcquisitionOwner(int iOwner);

    static BOOL ReadSharedTimeStamp(CDateTime* pTime, const AppSharedMemory_t* pRecord);
    static BOOL ReadOldSharedTimeStamp(CDateTime* pTime, const AppSpecificSharedMemory_t* pRecord);
    // SHARED_STAMP_ALIVE, _STALE or _NOT_HELD.
    static int IsSharedTimeStampAlive(const AppSharedMemory_t* pRecord);
    static int IsOldSharedTimeStampAlive(const AppSpecificSharedMemory_t* pRecord);
    // 1 when an acquisition is held and alive in either record, else 2.
    int IsAcquisitionRunningInAnyInstance() const;

    // The heartbeat and the release: with the mutex (within SHARED_MEMORY_LOCK_MS, else FALSE
    // and nothing changes) stores the hardware bits when given, then the time now, or with
    // bRelease the stamp 1971-01-01 00:00:00.000 and the owner "finished", and synchronises.
    BOOL UpdateSharedTimeStamp(BOOL bRelease, const DWORD* pdwDsp = nullptr,
                               const DWORD* pdwElectronics = nullptr);
    // A new record (the caller deletes it) with the hardware bits: detected afresh when no
    // instance acquires and the mutex is obtained, otherwise the ones stored last. Null while the
    // current view is missing.
    AppSharedMemory_t* DetectHardware(DspBoardBitsDetector pDetectDspBoards,
                                      ElectronicsDetector pDetectElectronics);
    // The dwElectronics bits from the two detectors' answers (either may be null).
    static DWORD DetectElectronics(ControlUnitDetector pTessarel, ControlUnitDetector pAmpliq);

    const AppSharedMemory_t* GetRecord() const { return m_pAppSharedMemory; }
    const AppSpecificSharedMemory_t* GetOldRecord() const { return m_pAppSharedMemoryOld; }

    // Writes m_hMap, m_hMapOld and both views as the next nodes of the caller's counter.
    void DumpMembers(CDump* pDump, const CString& strParent, int& iIndex);

private:
    BOOL LockRecords();
    void InitialiseFreshRecord();
    static void WriteTimeStamp(AppSharedMemory_t* pRecord, const CDateTime& time);

    CString m_strName;
    CString m_strOldName;
    HANDLE m_hMap = nullptr;
    HANDLE m_hMapOld = nullptr;
    AppSpecificSharedMemory_t* m_pAppSharedMemoryOld = nullptr;
    AppSharedMemory_t* m_pAppSharedMemory = nullptr;
};
