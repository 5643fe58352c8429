#include "platform/win/LargeBlocks.h"

#include <sys/mman.h>

#include <new>

namespace
{
constexpr std::align_val_t LARGE_PAGE_ALIGNMENT{std::size_t{2} << 20};
} // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    void* pBlock = ::operator new[](bytes, LARGE_PAGE_ALIGNMENT, std::nothrow);
    // Only advice: without large pages the block works as any other.
    if (pBlock)
        madvise(pBlock, bytes, MADV_HUGEPAGE);
    return pBlock;
}

void FreeLargeBlock(void* pBlock)
{
    ::operator delete[](pBlock, LARGE_PAGE_ALIGNMENT);
}
