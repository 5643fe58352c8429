#include "foundation/SimpleDIB.h"

#include <gtest/gtest.h>

#include "platform/ui/GdiObject.h"

namespace
{
TEST(SimpleDIBTest, ASecondSurfaceReleasesTheFirst)
{
    CSimpleDIB dib;
    ASSERT_TRUE(dib.Create(10, 6, 24));
    const HBITMAP hFirst = dib.GetBitmapHandle();
    ASSERT_NE(hFirst, nullptr);
    BITMAP bitmap{};
    EXPECT_GT(GetObject(hFirst, sizeof bitmap, &bitmap), 0);
    // The height stays positive: the rows are stored bottom-up.
    EXPECT_EQ(dib.GetHeader().biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(dib.GetWidth(), 10);
    EXPECT_EQ(dib.GetHeight(), 6);
    EXPECT_EQ(dib.GetHeader().biPlanes, 1);
    EXPECT_EQ(dib.GetHeader().biBitCount, 24);
    EXPECT_EQ(dib.GetHeader().biCompression, BI_RGB);

    ASSERT_TRUE(dib.Create(4, 3, 32));
    // The allocator may give the new bitmap the released one's handle, so the old handle is
    // either dead or names the new 4 x 3 bitmap, never the released 10 x 6 one.
    if (dib.GetBitmapHandle() == hFirst)
    {
        ASSERT_GT(GetObject(hFirst, sizeof bitmap, &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, 4);
        EXPECT_EQ(bitmap.bmHeight, 3);
    }
    else
    {
        EXPECT_EQ(GetObject(hFirst, sizeof bitmap, &bitmap), 0);
    }
    EXPECT_EQ(dib.GetHeader().biBitCount, 32);
    ASSERT_NE(dib.GetBits(), nullptr);
    dib.GetBits()[4 * 4 * 3 - 1] = 0x7F;

    dib.Release();
    EXPECT_EQ(dib.GetBitmapHandle(), nullptr);
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_EQ(dib.GetDC()->GetSafeHdc(), nullptr);
}

TEST(SimpleDIBTest, SizesWithoutPixelsAreRefused)
{
    CSimpleDIB dib;
    EXPECT_FALSE(dib.Create(0, 5, 24));
    EXPECT_FALSE(dib.Create(5, -1, 24));
    EXPECT_FALSE(dib.Create(5, 5, 8));
    EXPECT_EQ(dib.GetBits(), nullptr);
}
} // namespace
