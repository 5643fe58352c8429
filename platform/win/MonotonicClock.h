#pragma once

#include <cstdint>

// The system's monotonic clock in milliseconds, never the test clock hook: the bounds of waits
// between processes, and of the fault handler, run on real time. Safe inside a signal handler.
std::int64_t MonotonicMilliseconds();
