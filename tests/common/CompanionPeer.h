#pragma once

#include <string>
#include <vector>

#include "devices/SlotsManager.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Mailslot.h"

// The companion programs as the program meets them: the owner of the temperature monitor's and
// the power source controller's slots (either may be left out), reading what the program sends
// there, and a writer to the program's own slot.
class CCompanionPeer
{
public:
    CCompanionPeer(bool bMonitor = true, bool bPowerSource = true)
    {
        if (bMonitor)
            m_hSlots[0] = CreateMailslotA(CSlotsManager::GetSlotName(SLOT_TEMPERATURE_MONITOR).GetString(), 0,
                                          0, nullptr);
        if (bPowerSource)
            m_hSlots[1] = CreateMailslotA(
                CSlotsManager::GetSlotName(SLOT_POWER_SOURCE_CONTROLLER).GetString(), 0, 0, nullptr);
    }
    ~CCompanionPeer()
    {
        for (HANDLE hSlot : m_hSlots)
            if (hSlot != INVALID_HANDLE_VALUE)
                CloseHandle(hSlot);
    }
    CCompanionPeer(const CCompanionPeer&) = delete;
    CCompanionPeer& operator=(const CCompanionPeer&) = delete;

    bool Owns(int iCompanion) const { return m_hSlots[iCompanion] != INVALID_HANDLE_VALUE; }

    // What the program sent to companion 0 (monitor) or 1 (power source), each message with its
    // terminating NUL.
    std::vector<std::string> Received(int iCompanion)
    {
        std::vector<std::string> arrTexts;
        DWORD dwSize = 0;
        while (GetMailslotInfo(m_hSlots[iCompanion], nullptr, &dwSize, nullptr, nullptr) &&
               dwSize != MAILSLOT_NO_MESSAGE)
        {
            std::string strText(dwSize, '\0');
            DWORD dwRead = 0;
            if (!ReadMailslot(m_hSlots[iCompanion], strText.data(), dwSize, &dwRead))
                break;
            arrTexts.push_back(strText);
        }
        return arrTexts;
    }

    // A text and its NUL to the program's slot, as a companion writes it.
    static bool Post(const std::string& strText)
    {
        const HANDLE hSlot = OpenMailslotForWriting(CSlotsManager::GetSlotName(SLOT_ZOLT).GetString());
        if (hSlot == INVALID_HANDLE_VALUE)
            return false;
        DWORD dwWritten = 0;
        const bool bSent =
            WriteMailslot(hSlot, strText.c_str(), static_cast<DWORD>(strText.size() + 1), &dwWritten);
        CloseHandle(hSlot);
        return bSent;
    }

private:
    HANDLE m_hSlots[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
};
