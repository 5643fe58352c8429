#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The program's own mailslot and the companion programs'.
inline constexpr int SLOT_ZOLT = 0;
inline constexpr int SLOT_TEMPERATURE_MONITOR = 1;
inline constexpr int SLOT_POWER_SOURCE_CONTROLLER = 2;
inline constexpr int SLOTS = 3;
// Kinds of control message.
inline constexpr int SLOT_CONTROL_OPEN = 1;
inline constexpr int SLOT_CONTROL_CLOSE = 2;
// A message longer than this is dropped unread (and logged).
inline constexpr DWORD SLOT_MESSAGE_LIMIT = 64 * 1024;

// The mailslots shared with the companion programs: the program's own slot, where they post texts,
// and write handles to theirs. Control messages ("Open" or "Close", CR, a slot number) tell either
// side to open or close its write handle to the sender. The acquisition document owns the one
// manager. ReadMessage runs in the companion monitor's polling thread; the rest in the GUI thread,
// which stops that polling before the manager goes.
class CSlotsManager
{
public:
    explicit CSlotsManager(int iOwnSlot);
    // Tells every companion it writes to to close its handle to this program's slot.
    virtual ~CSlotsManager();
    CSlotsManager(const CSlotsManager&) = delete;
    CSlotsManager& operator=(const CSlotsManager&) = delete;

    // The slot's name; empty for a number outside 0 to 2.
    static CString GetSlotName(int iSlot);

    // True when the slot is already owned by this manager; false when another instance owns it.
    bool CreateServerSlot(int iSlot);
    // True when the companion owning the slot runs. An open handle is closed first.
    bool OpenClientSlot(int iSlot);
    void CloseClientSlot(int iSlot);
    bool IsClientSlotOpen(int iSlot) const;
    // The text and its terminating NUL as one message; false without a write handle.
    bool SendText(int iSlot, const CString& strText);
    // SLOT_CONTROL_OPEN or SLOT_CONTROL_CLOSE about the slot number; false for another kind.
    bool SendControl(int iSlot, int iKind, int iAboutSlot);
    // Messages waiting in the own slot; -1 without one.
    int GetWaitingMessageCount() const;
    // True when the text was a control message (applied); false leaves everything as it was.
    bool HandleControlMessage(const CString& strText);
    // The next data message, the control messages before it applied; empty when none waits. Only
    // the messages waiting when it began are looked at, so a flooding peer cannot hold it.
    CString ReadMessage();
    int GetOwnSlot() const { return m_iOwnSlot; }

private:
    HANDLE m_hServerSlot;
    HANDLE m_hClientSlot[SLOTS];
    int m_iOwnSlot;
};

// The acquisition document's manager; null without one. Any thread.
CSlotsManager* GetSlotsManager();
void SetSlotsManager(CSlotsManager* pManager);
