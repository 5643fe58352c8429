#include <gtest/gtest.h>

#include <string>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "platform/win/LargeBlocks.h"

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
            CAllocationWatch watch;
            CImageSTM* pImage = reader.ReadNativeImage(&stream);
            watch.Stop();
            EXPECT_EQ(pImage, nullptr);
            delete pImage;
            EXPECT_LT(watch.GetLargest(), bytes.size());
        }
}

TEST(NativeImageAllocation, AFullBlockIsReadWithoutACopyOfIt)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CGraphReader reader;
    // 256 x 512 doubles: the matrix is the one allocation of the block's size, and nothing holds a
    // second copy of the values. The image stays below the large-block size, whose memory does not
    // come through the allocator the watch sees.
    const std::string bytes = ImageFile("256", "512", "double", 256 * 512 * sizeof(double));
    const std::string path = folder.WriteFile("full.stp", bytes);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    CString line;
    ASSERT_TRUE(stream.ReadString(line));
    ASSERT_TRUE(stream.ReadString(line));
    CAllocationWatch watch;
    CImageSTM* pImage = reader.ReadNativeImage(&stream);
    watch.Stop();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetRows(), 256);
    delete pImage;
    static_assert(256u * 512u * sizeof(double) < LARGE_BLOCK_MIN_BYTES);
    EXPECT_EQ(watch.GetLargest(), 256u * 512u * sizeof(double));
    EXPECT_LT(watch.GetTotal(), 256u * 512u * sizeof(double) * 5 / 4);
}
