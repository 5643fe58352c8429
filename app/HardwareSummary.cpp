#include "app/HardwareSummary.h"

#include <cstdlib>

#include "app/InstanceRegistry.h"
#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"
#include "platform/win/PciDevices.h"

namespace
{
struct ControlUnitWords_t
{
    const char* pszUnit;
    // The word follows the lock-in boards, else the model.
    bool bByLockIns;
    DWORD dwTwo;
    DWORD dwOne;
    DWORD dwOther;
};

// Tessarel units count their lock-in boards, Ampliq units tell their model.
const ControlUnitWords_t CONTROL_UNIT_WORDS[] = {
    {"Tessarel", true, ELECTRONICS_TESSAREL_TWO_LOCK_INS, ELECTRONICS_TESSAREL_ONE_LOCK_IN,
     ELECTRONICS_TESSAREL_NO_LOCK_IN},
    {"Ampliq", false, ELECTRONICS_AMPLIQ_TWO_BOARDS, ELECTRONICS_AMPLIQ_ONE_BOARD,
     ELECTRONICS_AMPLIQ_NO_BOARD},
};

bool ReadHexId(const CString& strText, WORD* pwId)
{
    const CString strTrimmed = TrimString(strText);
    char* pEnd = nullptr;
    const unsigned long ulValue = std::strtoul(strTrimmed.GetString(), &pEnd, 16);
    if (strTrimmed.IsEmpty() || pEnd == strTrimmed.GetString() || *pEnd != '\0' || ulValue > 0xFFFF)
        return false;
    *pwId = static_cast<WORD>(ulValue);
    return true;
}
} // namespace

std::vector<PciId_t> ParsePciIds(const CString& strIds)
{
    std::vector<PciId_t> arrIds;
    int iStart = 0;
    while (iStart <= strIds.GetLength())
    {
        int iComma = strIds.Find(',', iStart);
        if (iComma < 0)
            iComma = strIds.GetLength();
        const CString strEntry = TrimString(strIds.Mid(iStart, iComma - iStart));
        iStart = iComma + 1;
        if (strEntry.IsEmpty())
            continue;
        const int iColon = strEntry.Find(':');
        PciId_t id{};
        if (iColon < 0 || !ReadHexId(strEntry.Left(iColon), &id.wVendorId) ||
            !ReadHexId(strEntry.Mid(iColon + 1), &id.wDeviceId))
        {
            LogMessage("[ParsePciIds] \"%s\" is no pair of PCI ids", strEntry.GetString());
            continue;
        }
        arrIds.push_back(id);
    }
    return arrIds;
}

bool HasPciDevice(const CString& strPciRoot, const std::vector<PciId_t>& arrIds)
{
    if (arrIds.empty())
        return false;
    for (const PciDevice_t& device : EnumeratePciDevices(strPciRoot))
        for (const PciId_t& id : arrIds)
            if (device.wVendorId == id.wVendorId && device.wDeviceId == id.wDeviceId)
                return true;
    return false;
}

int DetectDspBoardBits(const CString& strPciRoot, const CString& strM6xIds, C6678BoardCheck pfnCheck,
                       int* piCheckResult)
{
    int iBits = 0;
    if (HasPciDevice(strPciRoot, ParsePciIds(strM6xIds)))
    {
        LogMessage("[DSP detected] M6701\n");
        iBits |= static_cast<int>(DSP_BOARD_M6X);
    }
    BOOL bFound = FALSE;
    const int iResult = pfnCheck ? pfnCheck(&bFound) : 0;
    if (bFound)
    {
        LogMessage("[DSP detected] C6678\n");
        iBits |= static_cast<int>(DSP_BOARD_C6678);
    }
    if (piCheckResult)
        *piCheckResult = iResult;
    return iBits;
}

DWORD GetDspWord(bool bRealBoard, bool bM6x, bool bC6678)
{
    if (!bRealBoard)
        return 0;
    return bM6x ? DSP_BOARD_M6X : bC6678 ? DSP_BOARD_C6678 : 0;
}

DWORD GetControlUnitWord(const CString& strUnit, int nLockIns, int iAmpliqModel)
{
    for (const ControlUnitWords_t& row : CONTROL_UNIT_WORDS)
    {
        if (strUnit != row.pszUnit)
            continue;
        const int iCount = row.bByLockIns ? nLockIns : iAmpliqModel;
        return iCount == 2 ? row.dwTwo : iCount == 1 ? row.dwOne : row.dwOther;
    }
    return 0;
}
