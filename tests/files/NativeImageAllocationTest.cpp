#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "common/TemporaryFolder.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

// The largest single allocation and the sum of all allocations while a test watches; the files
// tests replace the global allocation functions so that a reader asking for memory a file cannot
// fill is seen even when the allocation would succeed.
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

namespace
{
std::string ImageFile(const std::string& rows, const std::string& columns, const std::string& type,
                      std::size_t blockBytes)
{
    return "Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: 0\r\n\r\n[General Info]\r\n\r\n"
           "    Image Data Type: " +
           type + "\r\n    Number of columns: " + columns + "\r\n    Number of rows: " + rows +
           "\r\n\r\n[Header end]\r\n" + std::string(blockBytes, '\x01');
}
} // namespace

TEST(NativeImageAllocation, DamagedSizesAllocateNoMoreThanTheFileHolds)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CGraphReader reader;
    for (const char* type : {"double", "float", "short"})
        for (const auto& [rows, columns] :
             {std::pair{"4096", "4096"}, std::pair{"2147483647", "2147483647"}, std::pair{"100000", "3"}})
        {
            SCOPED_TRACE(std::string(type) + " " + rows + " x " + columns);
            const std::string bytes = ImageFile(rows, columns, type, 4096);
            const std::string path = folder.WriteFile("damaged.stp", bytes);
            CZoltStream stream;
            ASSERT_TRUE(stream.Open(path.c_str()));
            CString line;
            ASSERT_TRUE(stream.ReadString(line));
            ASSERT_TRUE(stream.ReadString(line));
            g_largestAllocation = 0;
            g_bWatching = true;
            CImageSTM* pImage = reader.ReadNativeImage(&stream);
            g_bWatching = false;
            EXPECT_EQ(pImage, nullptr);
            delete pImage;
            EXPECT_LT(g_largestAllocation.load(), bytes.size());
        }
}

TEST(NativeImageAllocation, AFullBlockIsReadWithoutACopyOfIt)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CGraphReader reader;
    // 512 x 512 doubles: the matrix is the one allocation of the block's size, and nothing holds a
    // second copy of the values.
    const std::string bytes = ImageFile("512", "512", "double", 512 * 512 * sizeof(double));
    const std::string path = folder.WriteFile("full.stp", bytes);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    CString line;
    ASSERT_TRUE(stream.ReadString(line));
    ASSERT_TRUE(stream.ReadString(line));
    g_largestAllocation = 0;
    g_totalAllocation = 0;
    g_bWatching = true;
    CImageSTM* pImage = reader.ReadNativeImage(&stream);
    g_bWatching = false;
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetRows(), 512);
    delete pImage;
    EXPECT_EQ(g_largestAllocation.load(), 512u * 512u * sizeof(double));
    EXPECT_LT(g_totalAllocation.load(), 512u * 512u * sizeof(double) * 5 / 4);
}
