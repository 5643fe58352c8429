#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "data/TypedImageSTM.h"
#include "foundation/ImageHeader.h"

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

template <class T> void Fill(CTypedImageSTM<T>& image, int rows, int columns, std::initializer_list<T> values)
{
    image.SetSize(rows, columns);
    auto it = values.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = *it++;
}

double HeaderNumber(const CZoltImage& image, const char* key)
{
    return image.GetHeader()->GetNumber("General Info", key);
}
} // namespace

TEST(TypedImageSTMTest, SetSizeRefusesNegativeSizesAndWritesTheHeader)
{
    CTypedImageSTM<double> image;
    image.SetSize(3, 4);
    EXPECT_EQ(image.GetRows(), 3);
    EXPECT_EQ(image.GetColumns(), 4);
    EXPECT_EQ(HeaderNumber(image, "Number of rows"), 3);
    EXPECT_EQ(HeaderNumber(image, "Number of columns"), 4);

    image.SetSize(-1, 10);
    EXPECT_EQ(image.GetRows(), 3);
    EXPECT_EQ(image.GetColumns(), 4);

    image.SetSize(0, 10);
    EXPECT_EQ(image.GetRows(), 0);
    EXPECT_EQ(HeaderNumber(image, "Number of rows"), 0);
    EXPECT_EQ(HeaderNumber(image, "Number of columns"), 10);

    image.ClearData();
    EXPECT_EQ(image.GetColumns(), 0);
    EXPECT_EQ(HeaderNumber(image, "Number of columns"), 0);
}

TEST(TypedImageSTMTest, LimitsOfOrdinaryFlatAndSingleValues)
{
    CTypedImageSTM<double> image;
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    Fill<double>(image, 1, 1, {4.25});
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 4.25);
    EXPECT_EQ(image.GetMinimum(), 4.25);
    EXPECT_EQ(image.GetZAmplitude(), CMeasure(0.0, "nm"));

    Fill<double>(image, 2, 2, {1.0, -3.0, 8.0, 2.0});
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 8.0);
    EXPECT_EQ(image.GetMinimum(), -3.0);
    EXPECT_EQ(image.GetZAmplitude().GetValue("nm"), 11.0);
    EXPECT_EQ(image.GetZUnit(), "nm");
}

TEST(TypedImageSTMTest, NaNValuesNeverBecomeLimits)
{
    CTypedImageSTM<double> image;
    Fill<double>(image, 2, 2, {NaN, 5.0, NaN, -1.0});
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 5.0);
    EXPECT_EQ(image.GetMinimum(), -1.0);

    Fill<double>(image, 1, 2, {NaN, NaN});
    image.UpdateLimits();
    EXPECT_TRUE(std::isnan(image.GetMaximum()));
    EXPECT_TRUE(std::isnan(image.GetMinimum()));
}

TEST(TypedImageSTMTest, EmptyImageKeepsItsLimitsAndHasNoMean)
{
    CTypedImageSTM<double> image;
    image.SetMaximum(3.0);
    image.SetMinimum(1.0);
    image.SetZAmplitude(CMeasure(7.0, "pA"));
    image.UpdateLimits();
    image.UpdateZAmplitude();
    EXPECT_EQ(image.GetMaximum(), 3.0);
    EXPECT_EQ(image.GetMinimum(), 1.0);
    EXPECT_EQ(image.GetZAmplitude(), CMeasure(2.0, "pA"));
    EXPECT_TRUE(std::isnan(image.GetMeanValue()));

    Fill<double>(image, 1, 4, {1.0, 2.0, 3.0, 6.0});
    EXPECT_DOUBLE_EQ(image.GetMeanValue(), 3.0);
    image.ZeroData();
    EXPECT_EQ(image.GetMeanValue(), 0.0);
}

TEST(TypedImageSTMTest, ShortImageRangeDoesNotWrap)
{
    CTypedImageSTM<short> image;
    image.SetZAmplitude(CMeasure(1.0, "V"));
    Fill<short>(image, 1, 2, {-30000, 30000});
    image.UpdateLimits();
    EXPECT_EQ(image.GetMaximum(), 30000.0);
    EXPECT_EQ(image.GetMinimum(), -30000.0);
    EXPECT_EQ(image.GetZAmplitude(), CMeasure(60000.0, "V"));

    image.SetMaximum(12.9);
    image.SetMinimum(-12.9);
    EXPECT_EQ(image.GetMaximum(), 12.0);
    EXPECT_EQ(image.GetMinimum(), -12.0);
}

TEST(TypedImageSTMTest, ResizeSquareRepeatsAndSamples)
{
    CTypedImageSTM<short> image;
    Fill<short>(image, 2, 2, {1, 2, 3, 4});
    image.ResizeSquare(4);
    ASSERT_EQ(image.GetRows(), 4);
    ASSERT_EQ(image.GetColumns(), 4);
    const short enlarged[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(image.m_mxData[r][c], enlarged[r][c]) << r << "," << c;

    image.ResizeSquare(2);
    ASSERT_EQ(image.GetRows(), 2);
    EXPECT_EQ(image.m_mxData[0][0], 1);
    EXPECT_EQ(image.m_mxData[0][1], 2);
    EXPECT_EQ(image.m_mxData[1][0], 3);
    EXPECT_EQ(image.m_mxData[1][1], 4);

    // The rows and columns beyond the last whole multiple have no source value.
    image.ResizeSquare(5);
    ASSERT_EQ(image.GetRows(), 5);
    EXPECT_EQ(image.m_mxData[3][3], 4);
    EXPECT_EQ(image.m_mxData[4][4], 0);
    EXPECT_EQ(image.m_mxData[4][0], 0);

    CTypedImageSTM<short> wide;
    Fill<short>(wide, 1, 2, {1, 2});
    wide.ResizeSquare(4);
    EXPECT_EQ(wide.GetRows(), 1);
}

TEST(TypedImageSTMTest, SquarePixels)
{
    CTypedImageSTM<double> image;
    EXPECT_TRUE(image.HasSquarePixels());
    EXPECT_EQ(image.GetRealProportionsZScale(), 1.0);

    image.SetSize(128, 256);
    image.SetXAmplitude(CMeasure(200.0, "nm"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    image.SetZAmplitude(CMeasure(2.0, "nm"));
    EXPECT_TRUE(image.HasSquarePixels());
    image.SetYAmplitude(CMeasure(99.0, "nm"));
    EXPECT_FALSE(image.HasSquarePixels());

    // Sizes of different prefixes compare in one unit.
    image.SetXAmplitude(CMeasure(0.2, "\xB5m"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    EXPECT_TRUE(image.HasSquarePixels());

    image.SetZAmplitude(CMeasure(2.0, "pA"));
    EXPECT_FALSE(image.HasSquarePixels());
}

TEST(TypedImageSTMTest, RealProportionsZScale)
{
    CTypedImageSTM<double> image;
    image.SetSize(100, 100);
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    image.SetZAmplitude(CMeasure(5.0, "nm"));
    image.m_3DParam.m_fZExaggeration = 2.0f;
    EXPECT_FLOAT_EQ(image.GetRealProportionsZScale(), 5.0 * 4.0 * 2.0 / 100.0);

    image.m_3DParam.m_fScaleZ = 3.0f;
    EXPECT_EQ(image.Get3DZScale(), 3.0);
    image.m_3DParam.m_bRealProportions = true;
    EXPECT_FLOAT_EQ(image.Get3DZScale(), 0.4);

    image.SetZAmplitude(CMeasure(5.0, "V"));
    EXPECT_EQ(image.GetRealProportionsZScale(), 1.0);
}

TEST(TypedImageSTMTest, CopyCarriesValuesLimitsAndParametersButNotTheCache)
{
    CTypedImageSTM<double> source;
    Fill<double>(source, 2, 2, {1.0, 2.0, 3.0, 4.0});
    source.UpdateLimits();
    source.SetPlaneOffset(0.5);
    source.m_iDrawState = 3;
    source.m_3DParam.m_iDisplayType = 1;
    source.m_3DParam.m_fScaleZ = 2.5f;
    source.SetBitmapInfo(4, 4, 64, 24);
    source.m_bRedraw = 0;

    CTypedImageSTM<double> copy(&source);
    EXPECT_EQ(copy.GetRows(), 2);
    EXPECT_EQ(copy.m_mxData[1][1], 4.0);
    EXPECT_NE(copy.m_mxData[0], source.m_mxData[0]);
    EXPECT_EQ(copy.GetMaximum(), 4.0);
    EXPECT_EQ(copy.GetMinimum(), 1.0);
    EXPECT_EQ(copy.GetPlaneOffset(), 0.5);
    EXPECT_EQ(copy.m_iDrawState, 3);
    EXPECT_TRUE(copy.Get3DParam() == source.Get3DParam());
    EXPECT_EQ(copy.m_pBitmapInfo, nullptr);
    EXPECT_EQ(copy.m_pBitmapBits, nullptr);
    EXPECT_EQ(copy.m_bRedraw, 1);

    CTypedImageSTM<double> assigned;
    assigned.SetBitmapInfo(1, 1, 4, 24);
    assigned.m_iDrawState = 9;
    assigned.AssignTypedFrom(&source);
    EXPECT_EQ(assigned.m_pBitmapInfo, nullptr);
    EXPECT_EQ(assigned.m_iDrawState, 3);
    EXPECT_EQ(assigned.m_mxData[0][1], 2.0);
}

TEST(TypedImageSTMTest, ColourScaleIsRecomputedOnlyWhenAsked)
{
    CTypedImageSTM<double> image;
    Fill<double>(image, 1, 2, {0.0, 64.0});
    image.UpdateLimits();
    image.m_bRedraw = 0;
    HANDLE hDrawDib = reinterpret_cast<HANDLE>(0x10);
    image.InitDrawing(5, &hDrawDib, false, 0);
    EXPECT_EQ(image.m_fColourScale, 1.0f);
    EXPECT_EQ(image.m_bRedraw, 0);

    image.InitDrawing(5, &hDrawDib, true, 0);
    EXPECT_EQ(image.m_fColourScale, 2.0f);
    EXPECT_EQ(image.m_bRedraw, 1);
    EXPECT_EQ(image.m_iDrawMode, 5);
    EXPECT_EQ(image.m_hDrawDib, hDrawDib);

    image.m_3DParam.m_iDisplayType = C3DParam::DISPLAY_TEXTURED_SHADED;
    image.m_fColourScale = 7.0f;
    image.InitDrawing(1, nullptr, true, 0);
    EXPECT_EQ(image.m_fColourScale, 7.0f);
    EXPECT_EQ(image.m_hDrawDib, nullptr);

    image.m_3DParam.m_iDisplayType = 0;
    Fill<double>(image, 1, 1, {3.0});
    image.UpdateLimits();
    image.InitDrawing(1, nullptr, true, 0);
    EXPECT_TRUE(std::isinf(image.m_fColourScale));
}

TEST(TypedImageSTMTest, BitmapHeader)
{
    CTypedImageSTM<double> image;
    ASSERT_TRUE(image.SetBitmapInfo(100, 50, 15000, 24));
    ASSERT_NE(image.m_pBitmapInfo, nullptr);
    const BITMAPINFOHEADER& info = *image.m_pBitmapInfo;
    EXPECT_EQ(info.biSize, 40u);
    EXPECT_EQ(info.biWidth, 100);
    EXPECT_EQ(info.biHeight, 50);
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biCompression, BI_RGB);
    EXPECT_EQ(info.biSizeImage, 15000u);
    EXPECT_EQ(info.biXPelsPerMeter, 2952);
    EXPECT_EQ(info.biYPelsPerMeter, 2952);
    EXPECT_EQ(info.biClrUsed, 0u);

    BITMAPINFOHEADER other = info;
    other.biSize = 12;
    other.biXPelsPerMeter = 1;
    other.biClrUsed = 256;
    other.biBitCount = 8;
    ASSERT_TRUE(image.CopyBitmapInfo(other));
    EXPECT_EQ(image.m_pBitmapInfo->biSize, 40u);
    EXPECT_EQ(image.m_pBitmapInfo->biXPelsPerMeter, 2952);
    EXPECT_EQ(image.m_pBitmapInfo->biClrUsed, 256u);
    EXPECT_EQ(image.m_pBitmapInfo->biBitCount, 8);

    image.ResetDrawingCache();
    EXPECT_EQ(image.m_pBitmapInfo, nullptr);
    EXPECT_EQ(image.m_bRedraw, 1);
}

TEST(TypedImageSTMTest, ResamplingGivesNewMatricesOrNull)
{
    CTypedImageSTM<double> image;
    Fill<double>(image, 2, 2, {1.0, 2.0, 3.0, 4.0});
    std::unique_ptr<CMx<double>> pNearest(image.ResampleNearest(1, 2, 1, 2, 4, 4));
    ASSERT_NE(pNearest, nullptr);
    EXPECT_EQ(pNearest->GetWidth(), 4);
    EXPECT_EQ((*pNearest)[3][3], 4.0);
    EXPECT_EQ(image.ResampleLinear(1, 2, 1, 2, 0, 4), nullptr);
    EXPECT_EQ(image.ResampleNearest(1, 2, 1, 2, 4, 0), nullptr);
    EXPECT_EQ(image.ResampleSpline(1, 2, 1, 2, 0, 0), nullptr);

    CTypedImageSTM<short> counts;
    Fill<short>(counts, 2, 2, {1, 2, 3, 4});
    std::unique_ptr<CMx<double>> pLinear(counts.ResampleLinear(1, 2, 1, 2, 2, 2));
    ASSERT_NE(pLinear, nullptr);
    EXPECT_DOUBLE_EQ((*pLinear)[1][1], 4.0);
}
