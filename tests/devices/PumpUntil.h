#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/ui/MessagePump.h"

// Pumps the GUI thread's messages until the condition holds, for at most 10 s; whether it held.
inline bool PumpUntil(const std::function<bool()>& fnDone)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
