#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "data/ImageSTM.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"

namespace
{
class ImageDrawingTest : public GuiTest
{
};

CImageSTM* MakeImage(CImageSTM& image, int rows, int columns, int drawnWidth, int drawnHeight)
{
    image.SetSize(rows, columns);
    image.m_mxData.Fill(0.0);
    image.UpdateLimits();
    image.m_sizeDrawn = {drawnWidth, drawnHeight};
    return &image;
}
} // namespace

TEST_F(ImageDrawingTest, BitmapPositionsMapToCellsWithRowZeroAtTheBottom)
{
    CImageSTM image;
    MakeImage(image, 4, 3, 201, 301);
    int column = -1;
    int row = -1;
    image.BitmapToMatrix(100, 300, &column, &row, false);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    image.BitmapToMatrix(0, 0, &column, &row, false);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 3);
    int x = -1;
    int y = -1;
    image.MatrixToBitmap(2, 0, &x, &y, true);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);
    image.MatrixToBitmap(2, 0, &x, nullptr, false);
    EXPECT_EQ(x, 200);
    // Outside the picture: clamped into the matrix only when asked.
    image.BitmapToMatrix(500, -100, &column, &row, false);
    EXPECT_EQ(column, 5);
    image.BitmapToMatrix(500, -100, &column, &row, true);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 3);
}

TEST_F(ImageDrawingTest, MarkersSnapToPixelCentresAndStayDiagonal)
{
    CImageSTM image;
    MakeImage(image, 11, 11, 101, 101);
    image.m_ptMarkers[2] = {0, 0};
    image.m_ptMarkers[0] = {33, 33};
    image.SnapMarker();
    EXPECT_EQ(image.m_ptMarkers[0].x, image.m_ptMarkers[0].y);
    EXPECT_EQ(image.m_ptMarkers[0].x % 10, 0);

    // The same cells in a picture drawn at another size.
    image.m_ptMarkers[0] = {40, 40};
    image.m_ptMarkers[1] = {100, 0};
    CImageSTM target;
    MakeImage(target, 11, 11, 51, 201);
    image.TransferMarkers(&target);
    EXPECT_EQ(target.m_ptMarkers[2].x, 0);
    EXPECT_EQ(target.m_ptMarkers[2].y, 0);
    EXPECT_EQ(target.m_ptMarkers[1].x, 50);
    EXPECT_EQ(target.m_ptMarkers[1].y, 0);
    // Cell (4, 6) lands on (20, 80), and the diagonal from the anchor stays diagonal.
    EXPECT_EQ(target.m_ptMarkers[0].x, 20);
    EXPECT_EQ(target.m_ptMarkers[0].y, 20);
}

TEST_F(ImageDrawingTest, RenderingToACodecImageKeepsTheOrientationOverWhite)
{
    CImageSTM image;
    MakeImage(image, 4, 8, 0, 0);
    // Row 0, column 0: the bottom right of the picture.
    image.m_mxData[0][0] = 1.0;
    image.UpdateLimits();
    std::unique_ptr<CxImage> pPicture(image.RenderToCodecImage(80, 80));
    ASSERT_TRUE(pPicture);
    EXPECT_EQ(pPicture->GetWidth(), 80u);
    EXPECT_EQ(pPicture->GetHeight(), 80u);
    // Drawn 80 x 40 from the top over white; the codec counts rows from the bottom, so the
    // picture's bottom line is codec row 40.
    EXPECT_EQ(pPicture->GetPixelColor(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(pPicture->GetPixelColor(79, 40), RGB(255, 255, 255));
    EXPECT_EQ(pPicture->GetPixelColor(1, 40), RGB(0, 0, 0));
    EXPECT_EQ(pPicture->GetPixelColor(79, 79), RGB(0, 0, 0));
    EXPECT_EQ(image.RenderToCodecImage(0, 10), nullptr);
}
