#include "devices/Electronics.h"

#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"

namespace
{
bool HasMultiplePiezomotorHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetApproach() == "Multiple Piezomotor";
}
} // namespace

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

double CElectronics::GetRequiredFirmwareVersion() const
{
    return HasMultiplePiezomotorHead() ? 3.02011 : 2.0007;
}

CString CElectronics::GetRequiredFirmwareText() const
{
    return HasMultiplePiezomotorHead() ? "3.2.1 27/03/12\r" : "2.0.7 06/07/11\r";
}
