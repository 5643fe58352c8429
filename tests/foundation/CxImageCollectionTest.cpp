#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "foundation/BrushManager.h"
#include "foundation/CxImageCollection.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Brush.h"

namespace
{
using CxImageCollectionTest = ProcessLogTest;

COLORREF Middle(const CxImage* pImage)
{
    return pImage->GetPixelColor(static_cast<long>(pImage->GetWidth() / 2),
                                 static_cast<long>(pImage->GetHeight() / 2));
}
} // namespace

TEST_F(CxImageCollectionTest, EveryPictureLoadsAndTheFirstCollectionIsTheProcesss)
{
    EXPECT_EQ(GetCxImageCollection(), nullptr);
    {
        CCxImageCollection collection;
        EXPECT_EQ(GetCxImageCollection(), &collection);
        for (int i = 0; i < CCxImageCollection::IMAGE_COUNT; ++i)
        {
            const CxImage* pImage = collection.GetImage(i);
            ASSERT_NE(pImage, nullptr) << i;
            EXPECT_TRUE(pImage->IsValid()) << i;
        }
        // The ball sizes; the heads are bitmaps.
        const int sizes[] = {16, 20, 32};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(collection.GetImage(2 + i)->GetWidth(), static_cast<DWORD>(sizes[i % 3])) << 2 + i;
        EXPECT_EQ(collection.GetImage(0)->GetWidth(), 64u);
        EXPECT_EQ(collection.GetImage(28)->GetWidth(), 24u);
        // Inactive is red, active green.
        const COLORREF inactive = Middle(collection.GetImage(3));
        const COLORREF active = Middle(collection.GetImage(6));
        EXPECT_GT(GetRValue(inactive), GetGValue(inactive) + 80);
        EXPECT_GT(GetGValue(active), GetRValue(active) + 80);

        CCxImageCollection second;
        EXPECT_EQ(GetCxImageCollection(), &collection);
    }
    EXPECT_EQ(GetCxImageCollection(), nullptr);
}

TEST_F(CxImageCollectionTest, AnIndexOutsideTheSlotsIsNullAndLogged)
{
    CCxImageCollection collection;
    EXPECT_EQ(collection.GetImage(29), nullptr);
    EXPECT_EQ(collection.GetImage(-1), nullptr);
    EXPECT_TRUE(LogContains("[CCxImageCollection::GetImage] No picture 29: the collection holds 0 to 28"));
    EXPECT_TRUE(LogContains("[CCxImageCollection::GetImage] No picture -1"));
}

TEST_F(CxImageCollectionTest, TheBrushCacheHandsOutOneBrushPerColour)
{
    auto pCache = std::make_unique<CBrushManager>();
    CBrushManager* pBrushes = GetBrushManager();
    ASSERT_EQ(pBrushes, pCache.get());
    CBrush* pRed = pBrushes->GetBrush(RGB(255, 0, 0));
    ASSERT_NE(pRed, nullptr);
    EXPECT_EQ(pBrushes->GetBrush(RGB(255, 0, 0)), pRed);
    CBrush* pBlue = pBrushes->GetBrush(RGB(0, 0, 255));
    ASSERT_NE(pBlue, nullptr);
    EXPECT_NE(pBlue, pRed);
    LOGBRUSH logBrush{};
    ASSERT_TRUE(pBlue->GetLogBrush(&logBrush));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(0, 0, 255));
    pCache.reset();
    EXPECT_EQ(GetBrushManager(), nullptr);
}
