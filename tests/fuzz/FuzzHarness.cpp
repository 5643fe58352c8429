#include <cstdio>
#include <cstdlib>

#include "common/AllocationWatch.h"
#include "foundation/Logger.h"
#include "fuzz/FuzzTarget.h"

namespace
{
// Fixed buffers and the per-object overhead of a tiny input stay below the floor; everything a
// reader sizes from the input scales with it.
constexpr std::size_t ALLOCATION_FLOOR = 64 * 1024;
constexpr std::size_t ALLOCATION_FACTOR = 16;
} // namespace

void ReadWatched(std::size_t inputSize, const std::function<void()>& read, std::size_t fixedBytes)
{
    // The readers' refusals are log lines: made and formatted as in the program.
    static CLogger logger;
    CAllocationWatch watch;
    read();
    watch.Stop();
    const std::size_t bound = ALLOCATION_FLOOR + fixedBytes + ALLOCATION_FACTOR * inputSize;
    if (watch.GetLargest() > bound)
    {
        std::fprintf(stderr, "One allocation of %zu bytes for an input of %zu bytes (at most %zu)\n",
                     watch.GetLargest(), inputSize, bound);
        std::abort();
    }
}
