#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "common/GuiTest.h"
#include "common/MemoryCanvas.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF RED = RGB(255, 0, 0);

void SetScan(CImageSTM& image, int rows, int columns, const CMeasure& x, const CMeasure& y)
{
    image.SetSize(rows, columns);
    image.m_mxData.Fill(0.0);
    image.SetXAmplitude(x);
    image.SetYAmplitude(y);
}

// A memory DC on a white bitmap.
class CCanvas : public CMemoryCanvas
{
public:
    using CMemoryCanvas::CMemoryCanvas;

    CDC& DC() { return m_dc; }
    // The bounding box (right and bottom exclusive) of the pixels of the colour, or with bInk of
    // every pixel of another colour, in the rows from top to bottom.
    CRect BoxOf(COLORREF color, int top = 0, int bottom = -1, bool bInk = false)
    {
        CRect box(m_width, m_height, -1, -1);
        for (int y = top; y < (bottom < 0 ? m_height : bottom); ++y)
            for (int x = 0; x < m_width; ++x)
                if ((m_dc.GetPixel(x, y) == color) != bInk)
                {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};

// The image's drawn picture, all of one grey.
void SetPicture(CImageSTM& image, int width, int height, BYTE grey)
{
    image.FreeBitmapBits();
    const DWORD size = static_cast<DWORD>(width * 3 * height);
    ASSERT_TRUE(image.SetBitmapInfo(width, height, size, 24));
    image.m_pBitmapBits = new BYTE[size];
    std::fill(image.m_pBitmapBits, image.m_pBitmapBits + size, grey);
}
} // namespace

TEST(GraphicLayerScalebarTest, LengthsAreLabelledWithTwoDigits)
{
    const struct
    {
        CMeasure measure;
        double fraction;
        const char* text;
    } cases[] = {
        {CMeasure(1.0, "\xB5m"), 0.2, "200nm"},     {CMeasure(12.5, "a.u."), 0.2, "2.5a.u."},
        {CMeasure(0.123, "a.u."), 1.0, "0.12a.u."}, {CMeasure(-50.0, "nm"), 0.5, "25nm"},
        {CMeasure(9.96, "V"), 1.0, "10V"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGraphicLayerScalebar::FormatLength(c.measure, c.fraction), c.text) << c.text;
}

TEST(GraphicLayerScalebarTest, TheBarFollowsTheImageSize)
{
    const struct
    {
        CMeasure x;
        CMeasure y;
        int rows;
        int columns;
        SIZE drawn;
        const char* text;
        int length;
        int left;
        int lineY;
    } cases[] = {
        {CMeasure(1.0, "\xB5m"), CMeasure(1.0, "\xB5m"), 256, 256, {500, 500}, "200nm", 100, 50, 450},
        {CMeasure(10.0, "nm"), CMeasure(5.0, "nm"), 32, 64, {300, 600}, "2.0nm", 60, 30, 540},
        {CMeasure(50.0, "\xB5m"), CMeasure(50000.0, "nm"), 512, 512, {1024, 1024}, "10\xB5m", 204, 102, 921},
    };
    for (const auto& c : cases)
    {
        CImageSTM image;
        SetScan(image, c.rows, c.columns, c.x, c.y);
        CGraphicLayerScalebar scalebar;
        scalebar.SetImage(&image);
        EXPECT_FALSE(scalebar.NeedsTwoAxes()) << c.text;
        EXPECT_EQ(scalebar.GetXText(), c.text);
        const CGraphicLayerScalebar::Geometry_t bar = scalebar.ComputeBarGeometry(c.drawn);
        EXPECT_EQ(bar.iLengthX, c.length) << c.text;
        EXPECT_EQ(bar.iLeft, c.left) << c.text;
        EXPECT_EQ(bar.iLineY, c.lineY) << c.text;
        EXPECT_EQ(scalebar.GetPosition(), CRealPoint(0.2, 0.9)) << c.text;
    }
}

TEST(GraphicLayerScalebarTest, PixelsThatAreNotSquareGetTwoArms)
{
    CImageSTM image;
    CGraphicLayerScalebar scalebar;
    scalebar.SetImage(&image);
    SetScan(image, 100, 100, CMeasure(100.0, "nm"), CMeasure(50.0, "nm"));
    EXPECT_TRUE(scalebar.NeedsTwoAxes());
    SetScan(image, 100, 100, CMeasure(100.0, "nm"), CMeasure(2.0, "V"));
    EXPECT_TRUE(scalebar.NeedsTwoAxes());
    SetScan(image, 100, 100, CMeasure(100.0, "nm"), CMeasure(0.1, "\xB5m"));
    EXPECT_FALSE(scalebar.NeedsTwoAxes());
    image.GetHeader()->SetString(CZoltImage::SECTION_3D_MODES_SETTINGS, "Number of points", "10");
    EXPECT_TRUE(scalebar.NeedsTwoAxes());

    SetScan(image, 100, 200, CMeasure(100.0, "nm"), CMeasure(2.0, "V"));
    scalebar.SetSizeY(0.5);
    EXPECT_EQ(scalebar.GetYText(), "1.0V");
    // A vertical arm that would leave the picture at the top is moved down, and the position
    // follows.
    scalebar.SetPosition(CRealPoint(0.5, 0.1));
    const CGraphicLayerScalebar::Geometry_t axes = scalebar.ComputeAxesGeometry(SIZE{400, 200});
    EXPECT_EQ(axes.iLengthX, 80);
    EXPECT_EQ(axes.iLengthY, 100);
    EXPECT_EQ(axes.iLeft, 160);
    EXPECT_EQ(axes.iTop, 0);
    EXPECT_DOUBLE_EQ(scalebar.GetPosition().y, 0.25);
    EXPECT_EQ(axes.iLineY, 50);
}

TEST(GraphicLayerScalebarTest, ABarCrossingAnEdgeIsMovedInside)
{
    CGraphicLayerScalebar scalebar;
    scalebar.SetPosition(CRealPoint(0.95, 0.5));
    CGraphicLayerScalebar::Geometry_t bar = scalebar.ComputeBarGeometry(SIZE{500, 100});
    EXPECT_EQ(bar.iLeft, 399);
    EXPECT_DOUBLE_EQ(scalebar.GetPosition().x, 449.0 / 500.0);
    scalebar.SetPosition(CRealPoint(0.01, 0.5));
    bar = scalebar.ComputeBarGeometry(SIZE{500, 100});
    EXPECT_EQ(bar.iLeft, 0);
    EXPECT_DOUBLE_EQ(scalebar.GetPosition().x, 0.1);
    // The vertical position of the single bar is not held inside.
    scalebar.SetPosition(CRealPoint(0.5, 1.0));
    EXPECT_EQ(scalebar.ComputeBarGeometry(SIZE{500, 100}).iLineY, 100);

    scalebar.SetPositionFromPixel(10, 0, 20, true);
    EXPECT_DOUBLE_EQ(scalebar.GetPosition().x, 0.5);
}

TEST(GraphicLayerScalebarTest, SettingsLiveInTheirOwnSection)
{
    CGraphicLayerScalebar saved;
    saved.SetPosition(CRealPoint(0.25, 0.75));
    saved.SetColor(RGB(10, 20, 30));
    saved.SetDefaultColor(false);
    saved.SetSizeX(0.3);
    saved.SetSizeY(0.4);
    CImageHeader header;
    saved.SaveSettings(&header);
    EXPECT_EQ(header.GetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Position"), "(0.25, 0.75)");
    EXPECT_EQ(header.GetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Color"), "rgb(10, 20, 30)");
    EXPECT_EQ(header.GetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Default Color"), "No");

    CGraphicLayerScalebar loaded;
    loaded.LoadSettings(&header);
    EXPECT_EQ(loaded.GetPosition(), CRealPoint(0.25, 0.75));
    EXPECT_EQ(loaded.GetColor(), RGB(10, 20, 30));
    EXPECT_FALSE(loaded.GetDefaultColor());
    EXPECT_EQ(loaded.GetSizeX(), 0.3);
    EXPECT_EQ(loaded.GetSizeY(), 0.4);

    header.SetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Position", "(1.5, -0.2)");
    header.RemoveKey(CGraphicLayerScalebar::SECTION_SETTINGS, "Size X");
    header.RemoveKey(CGraphicLayerScalebar::SECTION_SETTINGS, "Color");
    loaded.LoadSettings(&header);
    EXPECT_EQ(loaded.GetPosition(), CRealPoint(1.0, 0.0));
    EXPECT_EQ(loaded.GetSizeX(), 0.2);
    EXPECT_EQ(loaded.GetColor(), RGB(10, 20, 30));

    loaded.RemoveSettings(&header);
    EXPECT_FALSE(header.HasSection(CGraphicLayerScalebar::SECTION_SETTINGS));

    // The layer entry can only hide it.
    loaded.ReadFromHeader(&header, "Name: Scalebar; Active: Yes; ");
    EXPECT_TRUE(loaded.IsActive());
    loaded.ReadFromHeader(&header, "Name: Scalebar; Active: no; ");
    EXPECT_TRUE(loaded.IsActive());
    loaded.ReadFromHeader(&header, "Name: Scalebar; Active: No; ");
    EXPECT_FALSE(loaded.IsActive());
    loaded.ReadFromHeader(&header, "Name: Scalebar; Active: Yes; ");
    EXPECT_FALSE(loaded.IsActive());
}

class GraphicLayerScalebarDrawingTest : public GuiTest
{
};

TEST_F(GraphicLayerScalebarDrawingTest, TheBarIsDrawnWithItsTicksAndLabel)
{
    CImageSTM image;
    SetScan(image, 256, 256, CMeasure(1.0, "\xB5m"), CMeasure(1.0, "\xB5m"));
    CGraphicLayerScalebar scalebar;
    scalebar.SetImage(&image);
    scalebar.SetDefaultColor(false);
    scalebar.SetColor(RED);
    scalebar.SetPosition(CRealPoint(0.5, 0.8));

    CCanvas canvas(300, 240);
    // The drawn image is 200 x 200 at (40, 20): a bar of 40 pixels from x 120 on row 180.
    scalebar.Draw(&canvas.DC(), SIZE{200, 200}, 0, 40, 20);
    EXPECT_FALSE(scalebar.GetTwoAxes());
    const CRect bar = canvas.BoxOf(RED, 178, 240);
    EXPECT_EQ(bar, CRect(120, 178, 160, 180 + 40 / 6));
    // The label stands above the bar, about as wide as it.
    const CRect label = canvas.BoxOf(WHITE, 0, 178, true);
    EXPECT_GT(label.top, 140);
    EXPECT_GE(label.left, 110);
    EXPECT_LE(label.right, 170);
    EXPECT_GT(label.Width(), 20);

    scalebar.SetActive(FALSE);
    CCanvas hidden(300, 240);
    scalebar.Draw(&hidden.DC(), SIZE{200, 200}, 0, 40, 20);
    EXPECT_EQ(hidden.BoxOf(RED).right, -1);
}

TEST_F(GraphicLayerScalebarDrawingTest, TheDefaultColourStandsOutFromThePicture)
{
    CImageSTM image;
    SetScan(image, 64, 64, CMeasure(1.0, "\xB5m"), CMeasure(1.0, "\xB5m"));
    CGraphicLayerScalebar scalebar;
    scalebar.SetImage(&image);
    const struct
    {
        BYTE grey;
        COLORREF expected;
    } cases[] = {{230, BLACK}, {20, WHITE}};
    for (const auto& c : cases)
    {
        SetPicture(image, 200, 200, c.grey);
        CCanvas canvas(200, 200);
        // A blue ground so that a white figure shows.
        canvas.DC().FillSolidRect(0, 0, 200, 200, RGB(0, 0, 255));
        scalebar.Draw(&canvas.DC(), SIZE{200, 200}, 0, 0, 0);
        EXPECT_EQ(canvas.DC().GetPixel(45, 180), c.expected) << static_cast<int>(c.grey);
    }

    // Two arms, in the chosen colour: the corner sits at the position, (40, 100).
    SetScan(image, 64, 64, CMeasure(1.0, "\xB5m"), CMeasure(1.0, "V"));
    scalebar.SetDefaultColor(false);
    scalebar.SetColor(RED);
    scalebar.SetPosition(CRealPoint(0.3, 0.5));
    CCanvas canvas(200, 200);
    scalebar.Draw(&canvas.DC(), SIZE{200, 200}, 0, 0, 0);
    EXPECT_TRUE(scalebar.GetTwoAxes());
    EXPECT_EQ(canvas.DC().GetPixel(40, 100), RED);
    EXPECT_EQ(canvas.DC().GetPixel(75, 100), RED);
    EXPECT_EQ(canvas.DC().GetPixel(40, 65), RED);
    EXPECT_EQ(canvas.DC().GetPixel(90, 100), WHITE);
}

TEST_F(GraphicLayerScalebarDrawingTest, SizesFromAHeaderStayWithinThePicture)
{
    const struct
    {
        const char* stored;
        double size;
    } sizes[] = {{"0.5", 0.5}, {"1", 1.0}, {"5", 1.0}, {"0", 0.2}, {"-0.3", 0.2}, {"nan", 0.2}, {"x", 0.2}};
    for (const auto& c : sizes)
    {
        CImageHeader header;
        header.SetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Size X", c.stored);
        header.SetString(CGraphicLayerScalebar::SECTION_SETTINGS, "Size Y", c.stored);
        CGraphicLayerScalebar loaded;
        loaded.LoadSettings(&header);
        EXPECT_EQ(loaded.GetSizeX(), c.size) << c.stored;
        EXPECT_EQ(loaded.GetSizeY(), c.size) << c.stored;
    }

    // A bar or an arm shorter than a pixel draws nothing at all, label included.
    CImageSTM image;
    for (const char* pszYUnit : {"\xB5m", "V"})
    {
        SetScan(image, 64, 64, CMeasure(1.0, "\xB5m"), CMeasure(1.0, pszYUnit));
        for (const double sizeX : {0.0, 0.001})
        {
            CGraphicLayerScalebar scalebar;
            scalebar.SetImage(&image);
            scalebar.SetDefaultColor(false);
            scalebar.SetColor(RED);
            scalebar.SetSizeX(sizeX);
            CCanvas canvas(200, 200);
            scalebar.Draw(&canvas.DC(), SIZE{200, 200}, 0, 0, 0);
            EXPECT_EQ(canvas.BoxOf(WHITE, 0, -1, true).right, -1) << pszYUnit << " " << sizeX;
        }
    }
}
