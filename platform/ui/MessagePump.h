#pragma once

#include <functional>

#include "platform/win/Types.h"

// The GUI thread's pumps under the application's message loop, for the loop itself, for modal
// loops and for tests. Windows destroyed meanwhile are freed when a pump runs outside any
// message handler.

// Handles every message and event that is pending, without waiting, for at most half a second
// (messages that keep coming faster wait for the next pump); TRUE when there was any.
BOOL PumpPendingMessages();
// Handles what is pending or else waits for the next message or event, at most dwMilliseconds,
// and handles it; TRUE when anything was handled.
BOOL PumpNextMessages(DWORD dwMilliseconds);
// Handles messages until done() answers true (TRUE) or dwMilliseconds have passed (FALSE).
BOOL PumpMessagesUntil(const std::function<bool()>& done, DWORD dwMilliseconds);
