#include <gtest/gtest.h>

#include <cstring>

#include "platform/kits/xImage.h"

namespace
{
DWORD Read32(const BYTE* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
}
} // namespace

// An uncompressed 24-bit file: 14 + 40 header bytes, rows padded to 4 bytes, read back the same.
TEST(xImageBmpTest, ABmpFileHoldsItsHeadersAndRowsAndDecodesBack)
{
    CxImage image;
    ASSERT_TRUE(image.Create(5, 3));
    image.SetPixelColor(0, 0, RGB(255, 0, 0));
    image.SetPixelColor(4, 2, RGB(0, 0, 255));
    BYTE* pBuffer = nullptr;
    long size = 0;
    ASSERT_TRUE(image.Encode(pBuffer, size, CXIMAGE_FORMAT_BMP));
    const DWORD stride = 16;
    ASSERT_EQ(size, static_cast<long>(54 + stride * 3));
    EXPECT_EQ(std::memcmp(pBuffer, "BM", 2), 0);
    EXPECT_EQ(Read32(pBuffer + 2), static_cast<DWORD>(size));
    EXPECT_EQ(Read32(pBuffer + 10), 54u);
    EXPECT_EQ(Read32(pBuffer + 14), 40u);
    EXPECT_EQ(Read32(pBuffer + 18), 5u);
    EXPECT_EQ(Read32(pBuffer + 22), 3u);
    EXPECT_EQ(pBuffer[28], 24);
    EXPECT_EQ(Read32(pBuffer + 30), 0u) << "uncompressed";
    // The bottom-left pixel comes first, blue byte first.
    EXPECT_EQ(pBuffer[54 + 2], 255);
    EXPECT_EQ(pBuffer[54], 0);

    CxImage decoded;
    ASSERT_TRUE(decoded.Decode(pBuffer, static_cast<DWORD>(size), CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(decoded.GetWidth(), 5u);
    EXPECT_EQ(decoded.GetPixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(decoded.GetPixelColor(4, 2), RGB(0, 0, 255));
    CxImage::FreeMemory(pBuffer);

    CxImage empty;
    EXPECT_FALSE(empty.Encode(pBuffer, size, CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(pBuffer, nullptr);
}
