#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "data/GraphicLayerContours.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void Fill(CImageSTM& image, int rows, int columns, std::initializer_list<double> values)
{
    image.SetSize(rows, columns);
    auto it = values.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = *it++;
    image.UpdateLimits();
}

// The blue, green and red bytes of pixel j of bitmap row r (row 0 first in memory).
struct Pixel_t
{
    int blue;
    int green;
    int red;
    bool operator==(const Pixel_t&) const = default;
};

Pixel_t BitmapPixel(const CImageSTM& image, int r, int j)
{
    const int width = image.m_pBitmapInfo->biWidth;
    const int bytes = image.m_pBitmapInfo->biBitCount / 8;
    const BYTE* p = image.m_pBitmapBits + (static_cast<std::size_t>(r) * width + j) * bytes;
    return {p[0], p[1], p[2]};
}

// Settings with the interpolation method, registered while the fixture lives.
class DisplayBitmapTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        // The images ask the settings for their 3D defaults, which this file does not hold.
        m_pSettings->m_bWarningsOff = true;
        SetIniFile(m_pSettings.get());
        SetMethod("None");
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }
    void SetMethod(const char* method)
    {
        m_pSettings->SetString("Representation Settings", "Interpolate method", method);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
};

// Found by argument lookup, so failures show pixels as colours.
void PrintTo(const Pixel_t& pixel, std::ostream* pStream)
{
    *pStream << "(b " << pixel.blue << ", g " << pixel.green << ", r " << pixel.red << ")";
}
} // namespace

TEST_F(DisplayBitmapTest, GreyRampGivesTheEndsAndTheMiddleWithColumnZeroOnTheRight)
{
    CImageSTM image;
    // Row 0 the ramp 0, 5, 10; row 1 all at the maximum.
    Fill(image, 2, 3, {0, 5, 10, 10, 10, 10});
    int width = 0;
    int height = 0;
    ASSERT_EQ(image.BuildDisplayBitmap(false, 12, 8, 24, false, &width, &height, nullptr, false), 0);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 8);
    ASSERT_TRUE(image.m_pBitmapInfo);
    EXPECT_EQ(image.m_pBitmapInfo->biWidth, 12);
    EXPECT_EQ(image.m_pBitmapInfo->biHeight, 8);
    EXPECT_EQ(image.m_pBitmapInfo->biBitCount, 24);
    EXPECT_EQ(image.m_pBitmapInfo->biXPelsPerMeter, 2952);
    EXPECT_FALSE(image.m_bRedraw);
    // Memory row 0 is image row 0; pixel 0 (the left edge) shows the last column.
    EXPECT_EQ(BitmapPixel(image, 0, 0), (Pixel_t{255, 255, 255}));
    EXPECT_EQ(BitmapPixel(image, 0, 5), (Pixel_t{127, 127, 127}));
    EXPECT_EQ(BitmapPixel(image, 0, 11), (Pixel_t{0, 0, 0}));
    EXPECT_EQ(BitmapPixel(image, 7, 11), (Pixel_t{255, 255, 255}));

    // Drawn into a DC at the bitmap's size: the bottom line is row 0, the right edge column 0.
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 12, 8));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    HDRAWDIB hDrawDib = DrawDibOpen();
    image.SetRedraw(TRUE);
    EXPECT_TRUE(image.StretchDraw(&dc, hDrawDib, 12, 8, 0, 0));
    EXPECT_EQ(dc.GetPixel(11, 7), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 7), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(11, 0), RGB(255, 255, 255));
    EXPECT_EQ(image.m_sizeDrawn.cx, 12);
    EXPECT_EQ(image.m_sizeDrawn.cy, 8);
    DrawDibClose(hDrawDib);
    dc.SelectObject(pOld);
}

TEST_F(DisplayBitmapTest, FlatEmptyAndNaNImagesDrawOneColour)
{
    CImageSTM flat;
    Fill(flat, 2, 2, {3, 3, 3, 3});
    ASSERT_EQ(flat.BuildDisplayBitmap(false, 8, 8, 24, false, nullptr, nullptr, nullptr, false), 0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(BitmapPixel(flat, 3, j), (Pixel_t{0, 0, 0}));

    // No number at all: the limits stay crossed.
    CImageSTM unknown;
    Fill(unknown, 2, 2, {NaN, NaN, NaN, NaN});
    ASSERT_EQ(unknown.BuildDisplayBitmap(false, 8, 8, 32, false, nullptr, nullptr, nullptr, false), 0);
    EXPECT_EQ(unknown.m_pBitmapInfo->biBitCount, 32);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(BitmapPixel(unknown, 5, j), (Pixel_t{0, 0, 0}));

    // A NaN among numbers takes entry 0, the others their own.
    CImageSTM holes;
    Fill(holes, 1, 2, {NaN, 4});
    ASSERT_EQ(holes.BuildDisplayBitmap(false, 8, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
    EXPECT_EQ(BitmapPixel(holes, 0, 0), (Pixel_t{0, 0, 0}));
    EXPECT_EQ(BitmapPixel(holes, 0, 7), (Pixel_t{0, 0, 0}));

    CImageSTM empty;
    int width = -1;
    int height = -1;
    EXPECT_EQ(empty.BuildDisplayBitmap(false, 100, 100, 24, false, &width, &height, nullptr, false), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(DisplayBitmapTest, SizesKeepTheAspectInMultiplesOfFour)
{
    const struct
    {
        int rows, columns, width, height, expectedWidth, expectedHeight;
    } arrCases[] = {
        {256, 256, 300, 200, 200, 200},
        {256, 256, 301, 301, 304, 304},
        {50, 100, 400, 400, 400, 200},
        {256, 256, 800, 400, 400, 400},
    };
    for (const auto& test : arrCases)
    {
        SCOPED_TRACE(test.width);
        CImageSTM image;
        image.SetSize(test.rows, test.columns);
        image.m_mxData.Fill(1.0);
        image.UpdateLimits();
        int width = 0;
        int height = 0;
        ASSERT_EQ(image.BuildDisplayBitmap(false, test.width, test.height, 24, false, &width, &height,
                                           nullptr, false),
                  0);
        EXPECT_EQ(width, test.expectedWidth);
        EXPECT_EQ(height, test.expectedHeight);
    }
}

TEST_F(DisplayBitmapTest, StretchDrawFitsTheImageIntoTheDestination)
{
    // 100 columns by 50 rows into 400 x 400: drawn 400 x 200 from the top-left corner.
    CImageSTM image;
    image.SetSize(50, 100);
    image.m_mxData.Fill(0.0);
    image.UpdateLimits();
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 400, 400));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    HDRAWDIB hDrawDib = DrawDibOpen();
    EXPECT_TRUE(image.StretchDraw(&dc, hDrawDib, 400, 400, 0, 0));
    EXPECT_EQ(image.m_sizeDrawn.cx, 400);
    EXPECT_EQ(image.m_sizeDrawn.cy, 200);
    EXPECT_EQ(image.m_hDrawDib, hDrawDib);
    EXPECT_EQ(dc.GetPixel(399, 199), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 200), RGB(255, 255, 255));

    // The one-shot flag sends one drawing through StretchDIBits and clears itself.
    image.m_bPrintOnce = 1;
    dc.FillSolidRect(0, 0, 400, 400, RGB(255, 255, 255));
    EXPECT_TRUE(image.StretchDraw(&dc, hDrawDib, 200, 400, 0, 0));
    EXPECT_FALSE(image.m_bPrintOnce);
    EXPECT_EQ(image.m_sizeDrawn.cx, 200);
    EXPECT_EQ(image.m_sizeDrawn.cy, 100);
    EXPECT_EQ(dc.GetPixel(199, 99), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(200, 99), RGB(255, 255, 255));
    DrawDibClose(hDrawDib);
    dc.SelectObject(pOld);
}

TEST_F(DisplayBitmapTest, InterpolationMethodAndZScaleChooseTheColours)
{
    CImageSTM image;
    Fill(image, 1, 2, {0, 10});
    // Any unknown method draws bilinearly: values between the ends appear.
    SetMethod("Cubic");
    ASSERT_EQ(image.BuildDisplayBitmap(false, 8, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
    int between = 0;
    for (int j = 0; j < 8; ++j)
        between += BitmapPixel(image, 0, j).red > 0 && BitmapPixel(image, 0, j).red < 255;
    EXPECT_GT(between, 0);
    // "None" draws blocks of the two values only.
    SetMethod("None");
    image.SetRedraw(TRUE);
    ASSERT_EQ(image.BuildDisplayBitmap(false, 8, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(BitmapPixel(image, 0, j).red, j < 4 ? 255 : 0);

    // With "Z Scale Factor" 2 the colours saturate at the middle of the range.
    CImageSTM ramp;
    Fill(ramp, 1, 3, {0, 5, 10});
    ramp.SetZScaleFactor(2.0);
    ASSERT_EQ(ramp.BuildDisplayBitmap(false, 12, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
    EXPECT_EQ(BitmapPixel(ramp, 0, 5).red, 255);
    EXPECT_EQ(BitmapPixel(ramp, 0, 11).red, 0);

    // Splines take the limits of the resampled values.
    SetMethod("Splines");
    CMx<double>* pResampled = nullptr;
    image.SetRedraw(TRUE);
    ASSERT_EQ(image.BuildDisplayBitmap(true, 8, 4, 24, false, nullptr, nullptr, &pResampled, false), 0);
    ASSERT_TRUE(pResampled);
    EXPECT_EQ(pResampled->GetWidth(), 8);
    EXPECT_EQ(pResampled->GetHeight(), 4);
    delete pResampled;
}

TEST_F(DisplayBitmapTest, TheCacheIsRebuiltOnlyWhenAskedOrResized)
{
    CImageSTM image;
    Fill(image, 2, 2, {0, 1, 2, 3});
    ASSERT_EQ(image.BuildDisplayBitmap(false, 8, 8, 24, false, nullptr, nullptr, nullptr, false), 0);
    const BYTE* pBits = image.m_pBitmapBits;
    CMx<double>* pResampled = nullptr;
    // Same size, no redraw: nothing new, nothing handed over.
    ASSERT_EQ(image.BuildDisplayBitmap(true, 8, 8, 24, false, nullptr, nullptr, &pResampled, false), 0);
    EXPECT_EQ(image.m_pBitmapBits, pBits);
    EXPECT_EQ(pResampled, nullptr);
    // Another size rebuilds and hands the matrix over.
    int width = 0;
    ASSERT_EQ(image.BuildDisplayBitmap(true, 16, 16, 24, false, &width, nullptr, &pResampled, false), 0);
    EXPECT_EQ(width, 16);
    ASSERT_TRUE(pResampled);
    EXPECT_EQ(pResampled->GetWidth(), 16);
    EXPECT_EQ(image.m_sizeBitmap.cx, 16);
    // Keeping the cache: a new size rebuilds nothing and leaves the flag as it was.
    pBits = image.m_pBitmapBits;
    ASSERT_EQ(image.BuildDisplayBitmap(false, 24, 24, 24, true, &width, nullptr, nullptr, false), 0);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(image.m_pBitmapBits, pBits);
    EXPECT_FALSE(image.m_bRedraw);
    delete pResampled;
}

TEST_F(DisplayBitmapTest, AnActiveContoursLayerDrawsItsLinesIntoTheBitmap)
{
    CImageSTM image;
    // Columns 0 to 7 hold their index: one contour gives the levels 0, 3.5 and 7, so the lines lie
    // on the columns 0 and 3, whose right neighbours are above them.
    image.SetSize(4, 8);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            image.m_mxData[r][c] = c;
    image.UpdateLimits();
    CGraphicLayerContours contours;
    contours.SetActive(TRUE);
    contours.SetImage(&image);
    contours.SetNumberOfContours(1);
    contours.SetLineColor(RGB(255, 0, 0));
    contours.SetBackgroundColor(RGB(0, 0, 255));
    contours.SetShowImage(false);
    image.SetContourLayer(&contours);
    for (const char* method : {"None", "Bilinear"})
    {
        SCOPED_TRACE(method);
        SetMethod(method);
        image.SetRedraw(TRUE);
        ASSERT_EQ(image.BuildDisplayBitmap(false, 8, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
        // Pixel j shows column 7 - j.
        for (int j = 0; j < 8; ++j)
        {
            const int column = 7 - j;
            const bool bLine = column == 0 || column == 3;
            EXPECT_EQ(BitmapPixel(image, 2, j), bLine ? (Pixel_t{0, 0, 255}) : (Pixel_t{255, 0, 0}))
                << "column " << column;
        }
    }

    // Inactive, the layer leaves the palette's colours.
    contours.SetActive(FALSE);
    image.SetRedraw(TRUE);
    ASSERT_EQ(image.BuildDisplayBitmap(false, 8, 4, 24, false, nullptr, nullptr, nullptr, false), 0);
    EXPECT_EQ(BitmapPixel(image, 2, 7), (Pixel_t{0, 0, 0}));
    EXPECT_EQ(BitmapPixel(image, 2, 0), (Pixel_t{255, 255, 255}));
    image.SetContourLayer(nullptr);
}
