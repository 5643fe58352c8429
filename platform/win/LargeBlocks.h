#pragma once

#include <cstddef>

// Memory for large arrays (image matrices of megabytes), aligned to the system's large pages and
// marked for them, so that a fresh image takes a few page faults instead of one per 4 KiB.
inline constexpr std::size_t LARGE_BLOCK_MIN_BYTES = std::size_t{2} << 20;

// Null when the memory cannot be had.
void* AllocateLargeBlock(std::size_t bytes);
// Frees a block of AllocateLargeBlock; null is ignored.
void FreeLargeBlock(void* pBlock);
