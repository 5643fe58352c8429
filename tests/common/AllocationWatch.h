#pragma once

#include <cstddef>

// The largest single allocation and the sum of all allocations made through the global allocation
// functions while a watch lives, by any thread. A program that uses it links AllocationWatch.cpp,
// which replaces those functions, so that a reader asking for memory a file cannot fill is seen
// even when the allocation would succeed. One watch at a time.
class CAllocationWatch
{
public:
    CAllocationWatch();
    ~CAllocationWatch();
    CAllocationWatch(const CAllocationWatch&) = delete;
    CAllocationWatch& operator=(const CAllocationWatch&) = delete;

    // Ends the watch early; what it saw stays readable.
    void Stop();
    std::size_t GetLargest() const;
    std::size_t GetTotal() const;
};
