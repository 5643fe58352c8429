#include "common/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> g_bWatching{false};
std::atomic<std::size_t> g_largestAllocation{0};
std::atomic<std::size_t> g_totalAllocation{0};

void* Allocate(std::size_t size)
{
    if (g_bWatching.load(std::memory_order_relaxed))
    {
        g_totalAllocation += size;
        std::size_t largest = g_largestAllocation.load(std::memory_order_relaxed);
        while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size))
        {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

CAllocationWatch::CAllocationWatch()
{
    g_largestAllocation = 0;
    g_totalAllocation = 0;
    g_bWatching = true;
}

CAllocationWatch::~CAllocationWatch()
{
    Stop();
}

void CAllocationWatch::Stop()
{
    g_bWatching = false;
}

std::size_t CAllocationWatch::GetLargest() const
{
    return g_largestAllocation.load();
}

std::size_t CAllocationWatch::GetTotal() const
{
    return g_totalAllocation.load();
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
