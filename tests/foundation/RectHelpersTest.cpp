#include <gtest/gtest.h>

#include <climits>

#include "foundation/RectHelpers.h"

namespace
{
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(RectHelpersTest, MinMaxAndClamp)
{
    EXPECT_EQ(Min4(3, -1, 7, 0), -1);
    EXPECT_EQ(Max4(3, -1, 7, 0), 7);
    int x = 15;
    int y = -4;
    ClampPointToSize(&x, &y, 0, 0, 10, 10);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 0);
    x = -4;
    ClampPointToSize(&x, nullptr, 0, 0, 10, 10);
    EXPECT_EQ(x, 0);
}

TEST(RectHelpersTest, RowAndColumnBands)
{
    const RECT expectedRows[] = {{5, 0, 50, 32}, {5, 33, 50, 66}, {5, 67, 50, 99}};
    for (int i = 0; i < 3; ++i)
    {
        RECT band;
        GetRectRowBand(&band, 5, 0, 50, 99, i, 3);
        EXPECT_TRUE(band == expectedRows[i]) << i;
        GetRectColumnBand(&band, 0, 5, 99, 50, i, 3);
        const RECT expectedColumn = {expectedRows[i].top, 5, expectedRows[i].bottom, 50};
        EXPECT_TRUE(band == expectedColumn) << i;
    }
    RECT whole;
    const RECT rect = {5, 0, 50, 99};
    for (int index : {3, -1})
    {
        GetRectRowBand(&whole, 5, 0, 50, 99, index, 3);
        EXPECT_TRUE(whole == rect);
    }
    GetRectColumnBand(&whole, 5, 0, 50, 99, 0, 0);
    EXPECT_TRUE(whole == rect);
}

TEST(RectHelpersTest, SquareAroundPoint)
{
    RECT square;
    SquareAroundPoint(&square, 10, 20, 3);
    const RECT expected = {7, 17, 13, 23};
    EXPECT_TRUE(square == expected);
}

TEST(RectHelpersTest, ControlPointToImagePixelMirrorsBothAxes)
{
    POINT pixel;
    ControlPointToImagePixel(0, 0, 100, 100, 0, 0, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 99);
    EXPECT_EQ(pixel.y, 50);
    ControlPointToImagePixel(0, 0, 100, 100, 99, 49, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 0);
    EXPECT_EQ(pixel.y, 1);
    // Corners given in reverse order give the same mapping.
    ControlPointToImagePixel(100, 100, 0, 0, 99, 49, &pixel, 50, 100);
    EXPECT_EQ(pixel.x, 0);
    EXPECT_EQ(pixel.y, 1);
    // A tall image: the columns are scaled.
    ControlPointToImagePixel(0, 0, 100, 100, 0, 0, &pixel, 100, 50);
    EXPECT_EQ(pixel.x, 50);
    EXPECT_EQ(pixel.y, 99);
}

TEST(RectHelpersTest, ImagePixelToControlPoint)
{
    POINT point;
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 99, 49, 50, 100);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 0, 0, 50, 100);
    // A wide image fills only the upper half of a square control.
    EXPECT_EQ(point.x, 99);
    EXPECT_EQ(point.y, 49);
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 0, 0, 100, 50);
    EXPECT_EQ(point.x, 49);
    EXPECT_EQ(point.y, 99);
}

TEST(RectHelpersTest, EmptyControlsAndImagesMapToTheOrigin)
{
    POINT point = {7, 7};
    ControlPointToImagePixel(0, 0, 0, 100, 5, 5, &point, 50, 100);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    point = {7, 7};
    ControlPointToImagePixel(0, 0, 100, 100, 5, 5, &point, 50, 0);
    EXPECT_EQ(point.x, 0);
    point = {7, 7};
    ImagePixelToControlPoint(0, 0, 100, 100, &point, 1, 1, 0, 0);
    EXPECT_EQ(point.y, 0);
    ImagePixelToControlPoint(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &point, INT_MIN, INT_MIN, 1, 1);
    ControlPointToImagePixel(0, 0, 100, 100, 5, 5, nullptr, 50, 100);
}
