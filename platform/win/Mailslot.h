#pragma once

#include "platform/win/KernelObject.h"
#include "platform/win/Types.h"

// Mailslots: one-way message queues by name between the user's processes. Exactly one process owns
// a name's read side at a time (the creator); any process may write to it while it exists. On this
// system a slot is a local datagram socket in the abstract namespace, named with the user's id
// (SharedObjectName), so that it disappears with its owner, even one that crashed.

inline constexpr DWORD MAILSLOT_NO_MESSAGE = 0xFFFFFFFF;
inline constexpr DWORD MAILSLOT_WAIT_FOREVER = 0xFFFFFFFF;
// A message longer than this is announced by its size but its bytes are not kept: reading it
// fails and removes it, so that no peer can make the reader allocate what it sends.
inline constexpr DWORD MAILSLOT_KEPT_BYTES = 64 * 1024;

// The read side of the name; INVALID_HANDLE_VALUE when another process (or this one) owns it. The
// size, time-out and attributes are accepted for the signature; reads never block.
HANDLE CreateMailslotA(LPCSTR name, DWORD maxMessageSize, DWORD readTimeout,
                       LPSECURITY_ATTRIBUTES attributes);
// A write handle to the name's slot; INVALID_HANDLE_VALUE when no process owns it.
HANDLE OpenMailslotForWriting(LPCSTR name);
// The size of the next message (MAILSLOT_NO_MESSAGE when none) and the number waiting; any output
// may be null. FALSE for a handle that is not a read side.
BOOL GetMailslotInfo(HANDLE hSlot, DWORD* pMaxMessageSize, DWORD* pNextSize, DWORD* pMessageCount,
                     DWORD* pReadTimeout);
// Takes the next message into the buffer. FALSE (the message kept) when none waits or the buffer is
// smaller; FALSE and the message removed when its bytes were not kept (MAILSLOT_KEPT_BYTES).
BOOL ReadMailslot(HANDLE hSlot, LPVOID pBuffer, DWORD dwSize, DWORD* pdwRead);
// Removes the next message unread; FALSE when none waits.
BOOL DiscardMailslotMessage(HANDLE hSlot);
// One message of the bytes; FALSE when the owner is gone or its queue is full. Never blocks.
BOOL WriteMailslot(HANDLE hSlot, LPCVOID pBytes, DWORD dwSize, DWORD* pdwWritten);
