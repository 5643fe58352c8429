#include "app/InstanceRegistry.h"

#include <new>

#include "foundation/DateTime.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "platform/win/LastError.h"
#include "platform/win/Processes.h"
#include "platform/win/SharedMemory.h"
#include "platform/win/Threads.h"

namespace
{
// The stamp of a record nobody holds: 1971-01-01 00:00:00.000.
CDateTime ReleasedStamp()
{
    SYSTEMTIME released = {};
    released.wYear = 1971;
    released.wMonth = 1;
    released.wDay = 1;
    return CDateTime(released);
}

// The mapping of the name, made or joined; *pbExisted tells that another holder had it.
HANDLE OpenMapping(const CString& strName, DWORD dwSize, bool* pbExisted)
{
    *pbExisted = false;
    HANDLE hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, dwSize, strName);
    if (hMap)
        *pbExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    else
        LogMessage("[CInstanceRegistry::OpenSharedMemory] The shared memory %s cannot be opened",
                   strName.GetString());
    return hMap;
}

void* MapRecord(HANDLE hMap, DWORD dwSize)
{
    return hMap ? MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, dwSize) : nullptr;
}

template <class Record> void CopyStamp(const Record* pFrom, auto* pTo)
{
    pTo->iYear = pFrom->iYear;
    pTo->iMonth = pFrom->iMonth;
    pTo->iDay = pFrom->iDay;
    pTo->iHour = pFrom->iHour;
    pTo->iMinute = pFrom->iMinute;
    pTo->iSecond = pFrom->iSecond;
    pTo->iMillisecond = pFrom->iMillisecond;
}

template <class Record> BOOL ReadStamp(CDateTime* pTime, const Record* pRecord)
{
    if (!pTime || !pRecord)
        return FALSE;
    pTime->SetYear(pRecord->iYear);
    pTime->SetMonth(pRecord->iMonth);
    pTime->SetDay(pRecord->iDay);
    pTime->SetHour(pRecord->iHour);
    pTime->SetMinute(pRecord->iMinute);
    pTime->SetSecond(pRecord->iSecond);
    pTime->SetMilliseconds(pRecord->iMillisecond);
    return TRUE;
}

// The same on either layout; the current one may also name its holder's process.
template <class Record> int StampLiveness(const Record* pRecord, DWORD dwHolder)
{
    if (!pRecord || pRecord->iAcquisitionOwner != ACQUISITION_OWNER_HELD)
        return SHARED_STAMP_NOT_HELD;
    if (pRecord->iYear == 0)
        return SHARED_STAMP_STALE;
    if (dwHolder != 0 && !IsProcessAlive(dwHolder))
        return SHARED_STAMP_STALE;
    CDateTime stamp;
    ReadStamp(&stamp, pRecord);
    const LONGLONG age = (CDateTime() - stamp).GetTotalMilliseconds();
    // A stamp in the future (the clock set back) counts as alive.
    return age <= SHARED_STAMP_ALIVE_MS ? SHARED_STAMP_ALIVE : SHARED_STAMP_STALE;
}
} // namespace

CInstanceRegistry::CInstanceRegistry(const CString& strMutexName, const CString& strName,
                                     const CString& strOldName)
    : CObjectWithMutex(strMutexName, 1), m_strName(strName), m_strOldName(strOldName)
{
}

CInstanceRegistry::~CInstanceRegistry()
{
    CloseSharedMemory();
}

void CInstanceRegistry::OpenSharedMemory()
{
    CloseSharedMemory();
    bool bExisted = false;
    bool bOldExisted = false;
    m_hMap = OpenMapping(m_strName, sizeof(AppSharedMemory_t), &bExisted);
    m_pAppSharedMemory = static_cast<AppSharedMemory_t*>(MapRecord(m_hMap, sizeof(AppSharedMemory_t)));
    m_hMapOld = OpenMapping(m_strOldName, sizeof(AppSpecificSharedMemory_t), &bOldExisted);
    m_pAppSharedMemoryOld =
        static_cast<AppSpecificSharedMemory_t*>(MapRecord(m_hMapOld, sizeof(AppSpecificSharedMemory_t)));
    if (bExisted && bOldExisted)
        return;
    if (!bExisted && bOldExisted)
    {
        // Only an older release runs: take its state.
        SyncSharedMemory(FALSE);
        return;
    }
    if (!bExisted)
        InitialiseFreshRecord();
    SyncSharedMemory(TRUE);
}

void CInstanceRegistry::CloseSharedMemory()
{
    if (m_pAppSharedMemory)
        UnmapViewOfFile(m_pAppSharedMemory);
    if (m_pAppSharedMemoryOld)
        UnmapViewOfFile(m_pAppSharedMemoryOld);
    if (m_hMap)
        CloseHandle(m_hMap);
    if (m_hMapOld)
        CloseHandle(m_hMapOld);
    m_pAppSharedMemory = nullptr;
    m_pAppSharedMemoryOld = nullptr;
    m_hMap = nullptr;
    m_hMapOld = nullptr;
}

void CInstanceRegistry::InitialiseFreshRecord()
{
    if (!m_pAppSharedMemory)
        return;
    m_pAppSharedMemory->dwElectronics = 0;
    m_pAppSharedMemory->dwDsp = 0;
    WriteTimeStamp(m_pAppSharedMemory, ReleasedStamp());
}

void CInstanceRegistry::WriteTimeStamp(AppSharedMemory_t* pRecord, const CDateTime& time)
{
    pRecord->iYear = time.GetYear();
    pRecord->iMonth = time.GetMonth();
    pRecord->iDay = time.GetDay();
    pRecord->iHour = time.GetHour();
    pRecord->iMinute = time.GetMinute();
    pRecord->iSecond = time.GetSecond();
    pRecord->iMillisecond = time.GetMilliseconds();
}

BOOL CInstanceRegistry::SyncSharedMemory(BOOL bToOldLayout)
{
    AppSharedMemory_t* pCurrent = m_pAppSharedMemory;
    AppSpecificSharedMemory_t* pOld = m_pAppSharedMemoryOld;
    if (!pCurrent || !pOld)
        return FALSE;
    if (bToOldLayout)
    {
        pOld->iAcquisitionOwner = pCurrent->iAcquisitionOwner;
        // The older layout knows the Tessarel unit only; the Ampliq bits have no place there.
        const DWORD dwElectronics = pCurrent->dwElectronics;
        pOld->bTessarelPresent =
            (dwElectronics & (ELECTRONICS_TESSAREL_TWO_LOCK_INS | ELECTRONICS_TESSAREL_ONE_LOCK_IN |
                              ELECTRONICS_TESSAREL_NO_LOCK_IN))
                ? 1
                : 0;
        pOld->bOneLockIn =
            (dwElectronics & (ELECTRONICS_TESSAREL_TWO_LOCK_INS | ELECTRONICS_TESSAREL_ONE_LOCK_IN)) ? 1 : 0;
        pOld->bTwoLockIns = (dwElectronics & ELECTRONICS_TESSAREL_TWO_LOCK_INS) ? 1 : 0;
        pOld->dwDsp = pCurrent->dwDsp;
        CopyStamp(pCurrent, pOld);
    }
    else
    {
        pCurrent->iAcquisitionOwner = pOld->iAcquisitionOwner;
        // The older layout does not name its holder's process.
        pCurrent->iReserved = 0;
        if (pOld->bTessarelPresent)
        {
            if (!pOld->bOneLockIn)
                pCurrent->dwElectronics |= ELECTRONICS_TESSAREL_NO_LOCK_IN;
            else if (pOld->bTwoLockIns)
                pCurrent->dwElectronics |= ELECTRONICS_TESSAREL_TWO_LOCK_INS;
            else
                pCurrent->dwElectronics |= ELECTRONICS_TESSAREL_ONE_LOCK_IN;
        }
        pCurrent->dwDsp = pOld->dwDsp;
        CopyStamp(pOld, pCurrent);
    }
    return TRUE;
}

void CInstanceRegistry::SetAcquisitionOwner(int iOwner)
{
    if (!m_pAppSharedMemory)
        return;
    m_pAppSharedMemory->iAcquisitionOwner = iOwner;
    m_pAppSharedMemory->iReserved =
        iOwner == ACQUISITION_OWNER_HELD ? static_cast<std::int32_t>(GetCurrentProcessId()) : 0;
    SyncSharedMemory(TRUE);
}

BOOL CInstanceRegistry::ReadSharedTimeStamp(CDateTime* pTime, const AppSharedMemory_t* pRecord)
{
    return ReadStamp(pTime, pRecord);
}

BOOL CInstanceRegistry::ReadOldSharedTimeStamp(CDateTime* pTime, const AppSpecificSharedMemory_t* pRecord)
{
    return ReadStamp(pTime, pRecord);
}

int CInstanceRegistry::IsSharedTimeStampAlive(const AppSharedMemory_t* pRecord)
{
    return StampLiveness(pRecord, pRecord ? static_cast<DWORD>(pRecord->iReserved) : 0);
}

int CInstanceRegistry::IsOldSharedTimeStampAlive(const AppSpecificSharedMemory_t* pRecord)
{
    return StampLiveness(pRecord, 0);
}

int CInstanceRegistry::IsAcquisitionRunningInAnyInstance() const
{
    if (IsSharedTimeStampAlive(m_pAppSharedMemory) == SHARED_STAMP_ALIVE)
        return 1;
    if (IsOldSharedTimeStampAlive(m_pAppSharedMemoryOld) != SHARED_STAMP_ALIVE)
        return 2;
    // The older record that only mirrors a current one naming its holder tells nothing more: that
    // holder's end has been seen above.
    const AppSharedMemory_t* pCurrent = m_pAppSharedMemory;
    const AppSpecificSharedMemory_t* pOld = m_pAppSharedMemoryOld;
    const bool bMirror =
        pCurrent && pCurrent->iReserved != 0 && pCurrent->iAcquisitionOwner == pOld->iAcquisitionOwner &&
        pCurrent->iYear == pOld->iYear && pCurrent->iMonth == pOld->iMonth && pCurrent->iDay == pOld->iDay &&
        pCurrent->iHour == pOld->iHour && pCurrent->iMinute == pOld->iMinute &&
        pCurrent->iSecond == pOld->iSecond && pCurrent->iMillisecond == pOld->iMillisecond;
    return bMirror ? 2 : 1;
}

BOOL CInstanceRegistry::LockRecords()
{
    const int wait = WaitMutex(0, SHARED_MEMORY_LOCK_MS);
    return wait == static_cast<int>(WAIT_OBJECT_0) || wait == static_cast<int>(WAIT_ABANDONED);
}

BOOL CInstanceRegistry::UpdateSharedTimeStamp(BOOL bRelease, const DWORD* pdwDsp, const DWORD* pdwElectronics)
{
    if (!m_pAppSharedMemory || !m_pAppSharedMemoryOld || !LockRecords())
        return FALSE;
    if (pdwDsp)
        m_pAppSharedMemory->dwDsp = *pdwDsp;
    if (pdwElectronics)
        m_pAppSharedMemory->dwElectronics = *pdwElectronics;
    if (bRelease)
    {
        WriteTimeStamp(m_pAppSharedMemory, ReleasedStamp());
        SetAcquisitionOwner(ACQUISITION_OWNER_FINISHED);
    }
    else
        WriteTimeStamp(m_pAppSharedMemory, CDateTime());
    SyncSharedMemory(TRUE);
    ReleaseMutex(0);
    return TRUE;
}

AppSharedMemory_t* CInstanceRegistry::DetectHardware(DspBoardBitsDetector pDetectDspBoards,
                                                     ElectronicsDetector pDetectElectronics)
{
    if (!m_pAppSharedMemory)
        return nullptr;
    auto* pResult = new (std::nothrow) AppSharedMemory_t{};
    if (!pResult)
    {
        LogMessage("[CInstanceRegistry::DetectHardware] Out of memory");
        return nullptr;
    }
    if (IsAcquisitionRunningInAnyInstance() != 1 && LockRecords())
    {
        m_pAppSharedMemory->dwDsp = pDetectDspBoards ? pDetectDspBoards() : 0;
        m_pAppSharedMemory->dwElectronics = pDetectElectronics ? pDetectElectronics() : 0;
        SyncSharedMemory(TRUE);
        ReleaseMutex(0);
    }
    pResult->dwDsp = m_pAppSharedMemory->dwDsp;
    pResult->dwElectronics = m_pAppSharedMemory->dwElectronics;
    return pResult;
}

DWORD CInstanceRegistry::DetectElectronics(ControlUnitDetector pTessarel, ControlUnitDetector pAmpliq)
{
    DWORD dwBits = 0;
    BOOL bAtLeastOne = FALSE;
    BOOL bTwo = FALSE;
    if (pTessarel && pTessarel(&bAtLeastOne, &bTwo))
    {
        LogMessage("[DetectElectronics] Tessarel\n");
        dwBits = bTwo ? ELECTRONICS_TESSAREL_TWO_LOCK_INS
                      : (bAtLeastOne ? ELECTRONICS_TESSAREL_ONE_LOCK_IN : ELECTRONICS_TESSAREL_NO_LOCK_IN);
    }
    bAtLeastOne = FALSE;
    bTwo = FALSE;
    if (pAmpliq && pAmpliq(&bAtLeastOne, &bTwo))
    {
        LogMessage("[DetectElectronics] Ampliq\n");
        dwBits |= bTwo ? ELECTRONICS_AMPLIQ_TWO_BOARDS
                       : (bAtLeastOne ? ELECTRONICS_AMPLIQ_ONE_BOARD : ELECTRONICS_AMPLIQ_NO_BOARD);
    }
    return dwBits;
}

void CInstanceRegistry::DumpMembers(CDump* pDump, const CString& strParent, int& iIndex)
{
    if (!pDump)
        return;
    pDump->WriteMember(
        strParent, iIndex, "m_hMap",
        [&] { pDump->DumpHandle(strParent, iIndex++, "m_hMap", reinterpret_cast<UINT_PTR>(m_hMap)); });
    pDump->WriteMember(
        strParent, iIndex, "m_hMapOld",
        [&] { pDump->DumpHandle(strParent, iIndex++, "m_hMapOld", reinterpret_cast<UINT_PTR>(m_hMapOld)); });
    pDump->WriteMember(
        strParent, iIndex, "m_pAppSharedMemory",
        [&] { pDump->DumpPointerValue(strParent, iIndex++, "m_pAppSharedMemory", m_pAppSharedMemory); });
    pDump->WriteMember(
        strParent, iIndex, "m_pAppSharedMemoryOld",
        [&]
        { pDump->DumpPointerValue(strParent, iIndex++, "m_pAppSharedMemoryOld", m_pAppSharedMemoryOld); });
}
