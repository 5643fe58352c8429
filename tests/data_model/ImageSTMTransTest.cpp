#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "data/ImageSTMTrans.h"
#include "data/STMPalette.h"
#include "data_model/ImageTestImages.h"
#include "platform/kits/xImage.h"

namespace
{
// A source matrix whose value is 10 x row + column.
CMx<double> Ramp(int rows, int columns)
{
    CMx<double> matrix(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            matrix[r][c] = 10.0 * r + c;
    return matrix;
}

// A masked image of the size over a scan frame from 0 to the amplitudes (nm).
std::unique_ptr<CImageSTMTrans> MakeMasked(int rows, int columns, double xAmplitude, double yAmplitude)
{
    auto pImage = std::make_unique<CImageSTMTrans>();
    pImage->SetSize(rows, columns);
    pImage->SetXAmplitude(CMeasure(xAmplitude, "nm"));
    pImage->SetYAmplitude(CMeasure(yAmplitude, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->Clear();
    return pImage;
}
} // namespace

TEST(ImageSTMTrans, LimitsCountOnlyVisiblePixels)
{
    CImageSTMTrans image;
    image.SetSize(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FALSE(image.IsVisible(c, r));
            image.m_mxData[r][c] = r * 4 + c;
        }
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 0.0) << "none visible: the value [0][0]";
    EXPECT_EQ(image.GetMinimum(), 0.0);

    image.SetSize(3, 3);
    image.ZeroData();
    image.m_mxData[1][1] = 5.0;
    image.m_mxData[2][2] = 9.0;
    image.SetVisible(1, 1, 1);
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 5.0);
    EXPECT_EQ(image.GetMinimum(), 5.0);
    EXPECT_EQ(image.GetZAmplitude().GetValue(""), 0.0);
    image.FillMask(1);
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 9.0);
    EXPECT_EQ(image.GetMinimum(), 0.0);
    image.Clear();
    EXPECT_FALSE(image.IsVisible(1, 1));
    EXPECT_EQ(image.m_mxData[2][2], 0.0);
}

TEST(ImageSTMTrans, SamplingStopsBeforeTheLastColumnAndRow)
{
    const CMx<double> source = Ramp(5, 5);
    double value = -1.0;
    // The centre of the frame samples the middle of the source.
    ASSERT_TRUE(SampleRotated(source, 0.0, 0.0, 4.0, 0.0, 0.0, 4.0, 0.0, 1.0, 1.0, &value));
    EXPECT_DOUBLE_EQ(value, 22.0);
    // X = +size / 2 is column 0; -size / 2 the last column, which is outside, as the last row.
    ASSERT_TRUE(SampleRotated(source, 2.0, 0.0, 4.0, -2.0, 0.0, 4.0, 0.0, 1.0, 1.0, &value));
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_FALSE(SampleRotated(source, -2.0, 0.0, 4.0, 0.0, 0.0, 4.0, 0.0, 1.0, 1.0, &value));
    EXPECT_FALSE(SampleRotated(source, 0.0, 0.0, 4.0, 2.0, 0.0, 4.0, 0.0, 1.0, 1.0, &value));
    EXPECT_FALSE(SampleRotated(source, 0.0, 0.0, 0.0, 0.0, 0.0, 4.0, 0.0, 1.0, 1.0, &value));
    // A quarter turn takes the frame's X onto the source's Y.
    ASSERT_TRUE(SampleRotated(source, 1.0, 0.0, 4.0, 0.0, 0.0, 4.0, M_PI / 2, 1.0, 1.0, &value));
    EXPECT_NEAR(value, 32.0, 1e-9);
}

TEST(ImageSTMTrans, FillingMarksTheCoveredPixelsAndOneRowOrColumnLiesAtTheOffset)
{
    const CMx<double> source = Ramp(5, 5);
    // A frame of 3 x 3 pixels over 0 .. 2 nm, the source 4 nm wide centred at 1 nm.
    auto pImage = MakeMasked(3, 3, 2.0, 2.0);
    ASSERT_TRUE(pImage->FillFromImage(&source, CMeasure(4.0, "nm"), CMeasure(4.0, "nm"), CMeasure(1.0, "nm"),
                                      CMeasure(1.0, "nm"), 0.0, 1.0, 1.0, 2.0));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(pImage->IsVisible(c, r)) << r << ", " << c;
    // Frame X = 0 (counter 0) lands in column 2 and samples source column 3.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], 2.0 * 13.0);
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), 2.0 * 33.0);

    for (auto [rows, columns] : {std::pair{1, 3}, std::pair{3, 1}})
    {
        auto pThin = MakeMasked(rows, columns, 2.0, 2.0);
        ASSERT_TRUE(pThin->FillFromImage(&source, CMeasure(4.0, "nm"), CMeasure(4.0, "nm"),
                                         CMeasure(0.0, "nm"), CMeasure(0.0, "nm"), 0.0, 1.0, 1.0, 1.0));
        // Position 0 is the source centre.
        EXPECT_TRUE(pThin->IsVisible(columns - 1, 0));
        EXPECT_DOUBLE_EQ(pThin->m_mxData[0][columns - 1], 22.0);
        EXPECT_TRUE(std::isfinite(pThin->GetMaximum()));
    }

    // Sizes in units that do not convert, or no source, change nothing.
    auto pRefused = MakeMasked(3, 3, 2.0, 2.0);
    EXPECT_FALSE(pRefused->FillFromImage(&source, CMeasure(4.0, "V"), CMeasure(4.0, "nm"),
                                         CMeasure(1.0, "nm"), CMeasure(1.0, "nm"), 0.0, 1.0, 1.0, 1.0));
    EXPECT_FALSE(pRefused->FillFromImage(nullptr, CMeasure(4.0, "nm"), CMeasure(4.0, "nm"),
                                         CMeasure(1.0, "nm"), CMeasure(1.0, "nm"), 0.0, 1.0, 1.0, 1.0));
    EXPECT_FALSE(pRefused->IsVisible(1, 1));
}

TEST(ImageSTMTrans, ACopyOfTheGraphIsAPlainImage)
{
    auto pImage = MakeMasked(2, 2, 1.0, 1.0);
    std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(pImage.get()));
    ASSERT_TRUE(pCopy);
    EXPECT_STREQ(pCopy->GetRuntimeClassName(), "CImageSTM");
}

TEST(ImageSTMTrans, DrawsVisiblePixelsInThePaletteAndTheRestTransparent)
{
    // 2 rows x 4 columns: the bottom row visible with values 0, 1, 2, 3; the top row hidden.
    CImageSTMTrans image;
    image.SetPalette(nullptr);
    image.SetSize(2, 4);
    for (int c = 0; c < 4; ++c)
    {
        image.m_mxData[0][c] = c;
        image.m_mxData[1][c] = 100.0;
        image.SetVisible(c, 0, 1);
    }
    image.UpdateLimits();
    // At the image's own size the resamplings keep every pixel.
    CxImage picture;
    ASSERT_TRUE(picture.Create(4, 2));
    picture.Clear(255);
    image.DrawToImage(&picture);
    ASSERT_EQ(picture.GetWidth(), 4u);
    ASSERT_TRUE(picture.AlphaIsValid());
    // Bitmap column x shows the image's column 3 - x; the grey palette gives entry k its level.
    const int levels[4] = {255, 170, 85, 0};
    for (int x = 0; x < 4; ++x)
    {
        const COLORREF colour = image.GetPalette()->GetColor(levels[x]);
        EXPECT_EQ(picture.GetPixelColor(x, 0), colour) << x;
        EXPECT_EQ(picture.AlphaGet(x, 0), 255) << x;
        EXPECT_EQ(picture.GetPixelColor(x, 1), RGB(0, 0, 0)) << x;
        EXPECT_EQ(picture.AlphaGet(x, 1), 0) << x;
    }

    // A picture of another size keeps it, and a mask of nothing leaves it transparent throughout.
    image.FillMask(0);
    CxImage large;
    ASSERT_TRUE(large.Create(40, 30));
    large.Clear(255);
    image.DrawToImage(&large);
    ASSERT_EQ(large.GetWidth(), 40u);
    ASSERT_EQ(large.GetHeight(), 30u);
    for (long x = 0; x < 40; ++x)
        for (long y = 0; y < 30; ++y)
            ASSERT_EQ(large.AlphaGet(x, y), 0) << x << "," << y;

    // Nothing happens to an invalid picture or for an empty image.
    CxImage empty;
    image.DrawToImage(&empty);
    EXPECT_FALSE(empty.IsValid());
    image.DrawToImage(nullptr);
    CImageSTMTrans none;
    none.DrawToImage(&picture);
    EXPECT_EQ(picture.GetWidth(), 4u);
}
