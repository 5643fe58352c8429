#include "devices/Electronics.h"

#include <utility>

BOOL CElectronics::AddLockIn(int iIndex, std::unique_ptr<CCommonLockIn> pLockIn)
{
    if (iIndex < 0 || iIndex >= ELECTRONICS_MAX_LOCK_INS)
        return FALSE;
    m_pLockIns[iIndex] = std::move(pLockIn);
    return TRUE;
}

CCommonLockIn* CElectronics::GetLockIn(int iIndex) const
{
    return iIndex >= 0 && iIndex < ELECTRONICS_MAX_LOCK_INS ? m_pLockIns[iIndex].get() : nullptr;
}

int CElectronics::GetLockInCount() const
{
    int count = 0;
    for (const std::unique_ptr<CCommonLockIn>& pLockIn : m_pLockIns)
        count += pLockIn ? 1 : 0;
    return count;
}
