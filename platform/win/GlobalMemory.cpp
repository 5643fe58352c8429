#include "platform/win/GlobalMemory.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
struct Block
{
    std::vector<unsigned char> bytes;
    int lockCount = 0;
};

// Handles are checked against the blocks made here, so a stale or foreign handle fails cleanly.
std::mutex s_mutex;
std::unordered_map<HGLOBAL, std::unique_ptr<Block>> s_blocks;

Block* FindBlock(HGLOBAL memory)
{
    const auto found = s_blocks.find(memory);
    return found == s_blocks.end() ? nullptr : found->second.get();
}
} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    try
    {
        auto block = std::make_unique<Block>();
        // Always zero-filled: the flag only promises more than the other callers rely on.
        block->bytes.assign(bytes, 0);
        const std::lock_guard<std::mutex> lock(s_mutex);
        HGLOBAL handle = block.get();
        s_blocks.emplace(handle, std::move(block));
        return handle;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

LPVOID GlobalLock(HGLOBAL memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    Block* block = FindBlock(memory);
    // A block of no bytes has nothing to lock, as on the original platform.
    if (!block || block->bytes.empty())
        return nullptr;
    ++block->lockCount;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    Block* block = FindBlock(memory);
    if (!block || block->lockCount == 0)
        return FALSE;
    --block->lockCount;
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    return s_blocks.erase(memory) > 0 ? nullptr : memory;
}

std::size_t GlobalSize(HGLOBAL memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    Block* block = FindBlock(memory);
    return block ? block->bytes.size() : 0;
}
