#include "acquisition/ChannelsManagerInput.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "devices/Electronics.h"

namespace
{
enum eSlotCondition
{
    SLOT_AFM_OR_MFM,
    SLOT_LOCK_IN_0,
    SLOT_LOCK_IN_1
};
// The slots of group 3: what makes each acquired, and whether an STM head never acquires it.
struct Group3Slot_t
{
    int iSlot;
    eSlotCondition eCondition;
    bool bNeverSTM;
};
constexpr Group3Slot_t GROUP_3_SLOTS[] = {
    {72, SLOT_AFM_OR_MFM, false}, {82, SLOT_AFM_OR_MFM, false}, {77, SLOT_AFM_OR_MFM, true},
    {73, SLOT_LOCK_IN_0, false},  {83, SLOT_LOCK_IN_0, false},  {78, SLOT_LOCK_IN_0, true},
    {74, SLOT_LOCK_IN_1, false},  {75, SLOT_LOCK_IN_1, false},  {76, SLOT_LOCK_IN_1, false},
    {84, SLOT_LOCK_IN_1, false},  {85, SLOT_LOCK_IN_1, false},  {86, SLOT_LOCK_IN_1, false},
    {79, SLOT_LOCK_IN_1, true},   {80, SLOT_LOCK_IN_1, true},   {81, SLOT_LOCK_IN_1, true}};

bool IsGroup3SlotAcquired(int iSlot, const CString& strType)
{
    const CElectronics* pUnit = GetElectronics();
    for (const Group3Slot_t& slot : GROUP_3_SLOTS)
    {
        if (slot.iSlot != iSlot)
            continue;
        if (slot.bNeverSTM && strType == HEAD_TYPE_STM)
            return false;
        switch (slot.eCondition)
        {
        case SLOT_AFM_OR_MFM:
            return strType == "AFM" || strType == "MFM";
        case SLOT_LOCK_IN_0:
            return pUnit && pUnit->IsLockInPresent(0);
        case SLOT_LOCK_IN_1:
            return pUnit && pUnit->IsLockInPresent(1);
        }
    }
    return false;
}
} // namespace

int CChannelsManagerInput::GetDataIndex(int iSlot, int iPrevious, int iGroup, bool bStrict)
{
    if (bStrict && iPrevious >= iSlot)
        return -1;
    const CHeadSettings* pHead = GetHeadSettings();
    const CString strType = pHead ? pHead->GetType() : CString();
    bool bAcquired = false;
    switch (iGroup)
    {
    case 0:
    case 2:
        bAcquired = true;
        break;
    case 1:
        bAcquired = strType != HEAD_TYPE_STM;
        break;
    case 3:
        bAcquired = IsGroup3SlotAcquired(iSlot, strType);
        break;
    default:
        break;
    }
    return bAcquired ? iSlot : -1;
}

int CChannelsManagerInput::GetBlockColumnDataIndex(int iColumn, bool bRetrace) const
{
    if (iColumn < 0 || iColumn >= static_cast<int>(m_arrBlockColumns.size()))
        return -1;
    const BlockColumn_t& column = m_arrBlockColumns[static_cast<std::size_t>(iColumn)];
    return bRetrace ? column.iRetraceDataIndex : column.iDataIndex;
}
