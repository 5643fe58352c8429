#include "foundation/DrawBuffer.h"

#include <gtest/gtest.h>

namespace
{
TEST(DrawBufferTest, HoldsA24BitPictureOf4096Squared)
{
    BITMAPINFOHEADER* pHeader = nullptr;
    BYTE* pBuffer = nullptr;
    HDRAWDIB hDrawDib = nullptr;
    ASSERT_EQ(AllocateDrawBuffer(&pHeader, &pBuffer, &hDrawDib), 1);
    ASSERT_NE(pHeader, nullptr);
    ASSERT_NE(pBuffer, nullptr);
    ASSERT_NE(hDrawDib, nullptr);
    EXPECT_EQ(pHeader->biSize, 40u);
    EXPECT_EQ(pHeader->biWidth, 4096);
    EXPECT_EQ(pHeader->biHeight, 4096);
    EXPECT_EQ(pHeader->biPlanes, 1);
    EXPECT_EQ(pHeader->biBitCount, 24);
    EXPECT_EQ(pHeader->biCompression, BI_RGB);
    EXPECT_EQ(pHeader->biSizeImage, 50331648u);
    EXPECT_EQ(pHeader->biXPelsPerMeter, 2952);
    EXPECT_EQ(pHeader->biYPelsPerMeter, 2952);
    EXPECT_EQ(pHeader->biClrUsed, 0u);
    EXPECT_EQ(pHeader->biClrImportant, 0u);
    // The whole picture is there to be written.
    pBuffer[0] = 1;
    pBuffer[pHeader->biSizeImage - 1] = 2;

    FreeDrawBuffer(&pHeader, &pBuffer);
    EXPECT_EQ(pHeader, nullptr);
    EXPECT_EQ(pBuffer, nullptr);
    EXPECT_TRUE(DrawDibClose(hDrawDib));
    FreeDrawBuffer(&pHeader, &pBuffer);
    EXPECT_EQ(AllocateDrawBuffer(nullptr, &pBuffer, &hDrawDib), 0);
}
} // namespace
