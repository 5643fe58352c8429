#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "controls/ButtonHisChar.h"
#include "foundation/BrushManager.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
class ButtonHisCharTest : public GuiTest
{
protected:
    // The chart of the values drawn over a width x height area; the colour of every pixel.
    std::vector<std::vector<COLORREF>> Drawn(const std::vector<int>& values, int width, int height)
    {
        CDC dc;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.CreateBitmap(width, height, 1, 32, nullptr));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(1, 2, 3));
        CButtonHisChar button;
        button.SetValues(values.data(), static_cast<int>(values.size()));
        button.Draw(&dc, CRect(0, 0, width, height));
        std::vector<std::vector<COLORREF>> pixels(height, std::vector<COLORREF>(width));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y][x] = dc.GetPixel(x, y);
        dc.SelectObject(pOld);
        return pixels;
    }
    static bool IsBar(COLORREF colour)
    {
        return colour == CButtonHisChar::BAR_COLOR || colour == CButtonHisChar::FRAME_COLOR;
    }

    CBrushManager m_brushes;
};
} // namespace

TEST_F(ButtonHisCharTest, BarsStartThreePixelsInAndRunFromEmptyToTheFullHeight)
{
    const auto pixels = Drawn({0, 5, 10}, 103, 40);
    const std::vector<COLORREF>& bottom = pixels[39];
    // Bars of width 34 from x = 3, 37.33, 71.67 rounded: 5 covers 37 .. 70 and 10 covers 72 ..
    // 105 (cut at the edge); the first is empty.
    for (int x = 0; x < 37; ++x)
        EXPECT_EQ(bottom[x], RGB(255, 255, 255)) << x;
    for (int x = 37; x < 71; ++x)
        EXPECT_TRUE(IsBar(bottom[x])) << x;
    EXPECT_EQ(bottom[71], RGB(255, 255, 255)) << "the rounding leaves a gap";
    for (int x = 72; x < 103; ++x)
        EXPECT_TRUE(IsBar(bottom[x])) << x;
    EXPECT_EQ(bottom[37], CButtonHisChar::FRAME_COLOR);
    EXPECT_EQ(bottom[72], CButtonHisChar::FRAME_COLOR);
    EXPECT_EQ(pixels[38][50], CButtonHisChar::BAR_COLOR);
    EXPECT_EQ(pixels[39 - 21][50], RGB(255, 255, 255)) << "the middle bar is half as high";
    EXPECT_TRUE(IsBar(pixels[39 - 19][50]));
    EXPECT_TRUE(IsBar(pixels[0][80])) << "the largest value fills the height";
}

TEST_F(ButtonHisCharTest, EqualValuesDrawEmptyBarsAndNoValuesAWhiteButton)
{
    for (const std::vector<int>& values : {std::vector<int>{4, 4, 4}, std::vector<int>{}})
    {
        SCOPED_TRACE(values.size());
        for (const auto& row : Drawn(values, 30, 10))
            for (COLORREF colour : row)
                ASSERT_EQ(colour, RGB(255, 255, 255));
    }
}
