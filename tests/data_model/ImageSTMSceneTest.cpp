#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "common/LogLines.h"
#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data_model/SceneTest.h"
#include "foundation/Logger.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/OffscreenGLContext.h"

namespace
{
constexpr COLORREF BACKGROUND = RGB(10, 200, 30);

class ImageSceneTest : public SceneTest
{
protected:
    // An image of rows x columns whose value rises by slope per matrix column, drawn as a plain
    // surface over the test's background.
    static void MakePlane(CImageSTM& image, int rows, int columns, double slope)
    {
        image.SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                image.m_mxData[r][c] = slope * c;
        image.UpdateLimits();
        C3DParam& parameters = image.Get3DParam();
        parameters.m_colorBackground = BACKGROUND;
        parameters.m_bDrawAxes = FALSE;
        parameters.m_bDrawText = FALSE;
        parameters.m_bDrawBase = FALSE;
        parameters.m_bKeepProportions = FALSE;
        parameters.m_fScaleXY = 0.5f;
        image.InitDrawing(0, nullptr, true, 0);
    }

    static COLORREF PixelAt(const CSimpleDIB& dib, int x, int rowFromBottom)
    {
        const BYTE* pPixel = dib.GetBits() + rowFromBottom * DibRowBytes(dib.GetWidth(), 24) + x * 3;
        return RGB(pPixel[2], pPixel[1], pPixel[0]);
    }
};
} // namespace

TEST_F(ImageSceneTest, TiltedPlaneDiffersFromFlatOneOverTheBackgroundColour)
{
    constexpr int WIDTH = 160;
    constexpr int HEIGHT = 120;
    CImageSTM flat;
    MakePlane(flat, 16, 16, 0.0);
    CImageSTM tilted;
    MakePlane(tilted, 16, 16, 1.0);
    for (CImageSTM* pImage : {&flat, &tilted})
        pImage->Get3DParam().m_iDisplayType = C3DParam::DISPLAY_TEXTURED_SHADED;

    std::unique_ptr<CSimpleDIB> pFlat(flat.RenderToDIB(WIDTH, HEIGHT, nullptr));
    std::unique_ptr<CSimpleDIB> pTilted(tilted.RenderToDIB(WIDTH, HEIGHT, nullptr));
    ASSERT_TRUE(pFlat);
    ASSERT_TRUE(pTilted);
    EXPECT_EQ(flat.m_bRedraw, 0);

    for (const CSimpleDIB* pDib : {pFlat.get(), pTilted.get()})
    {
        EXPECT_EQ(PixelAt(*pDib, 0, 0), BACKGROUND);
        EXPECT_EQ(PixelAt(*pDib, WIDTH - 1, HEIGHT - 1), BACKGROUND);
        EXPECT_EQ(PixelAt(*pDib, 0, HEIGHT - 1), BACKGROUND);
        EXPECT_NE(PixelAt(*pDib, WIDTH / 2, HEIGHT / 2), BACKGROUND);
    }
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (PixelAt(*pFlat, x, y) != PixelAt(*pTilted, x, y))
                ++differing;
    EXPECT_GT(differing, WIDTH * HEIGHT / 20);
}

TEST_F(ImageSceneTest, TopViewPutsRowZeroAtTheBottomAndColumnZeroAtTheRightWithPaletteEnds)
{
    constexpr int SIZE = 128;
    CImageSTM image;
    MakePlane(image, 16, 16, 0.0);
    // Matrix columns from 8 on hold the maximum, so that each half of the picture shows one end of
    // the palette.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            image.m_mxData[r][c] = c >= 8 ? 1.0 : 0.0;
    image.UpdateLimits();
    image.InitDrawing(0, nullptr, true, 0);
    C3DParam& parameters = image.Get3DParam();
    parameters.m_iDisplayType = C3DParam::DISPLAY_TEXTURED_NON_SHADED;
    parameters.m_fTiltAngle = 0.0f;
    parameters.m_fRotationAngle = 0.0f;
    // Spacing 0 counts as 1: the whole matrix is drawn.
    parameters.m_iInterlineSpacing = 0;

    std::unique_ptr<CSimpleDIB> pDib(image.RenderToDIB(SIZE, SIZE, nullptr));
    ASSERT_TRUE(pDib);
    const PALETTEENTRY low = image.GetPalette()->GetEntry(0);
    const PALETTEENTRY high = image.GetPalette()->GetEntry(255);
    // The high matrix columns are shown on the left.
    EXPECT_EQ(PixelAt(*pDib, 40, SIZE / 2), RGB(high.peRed, high.peGreen, high.peBlue));
    EXPECT_EQ(PixelAt(*pDib, 80, SIZE / 2), RGB(low.peRed, low.peGreen, low.peBlue));
    EXPECT_EQ(PixelAt(*pDib, 2, SIZE / 2), BACKGROUND);
}

TEST_F(ImageSceneTest, DrawImageCachesTheSceneUntilTheRedrawFlagIsSet)
{
    CImageSTM image;
    MakePlane(image, 8, 8, 1.0);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 64, 64));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    HDRAWDIB hDrawDib = DrawDibOpen();

    image.DrawImage(&dc, hDrawDib, 48, 32, 4, 4, nullptr, false);
    EXPECT_EQ(dc.GetPixel(5, 5), BACKGROUND);
    // Outside the picture the bitmap stays white.
    EXPECT_EQ(dc.GetPixel(60, 60), RGB(255, 255, 255));
    EXPECT_EQ(image.m_sizeDrawn.cx, 48);
    EXPECT_EQ(image.m_sizeDrawn.cy, 32);
    EXPECT_EQ(image.m_bRedraw, 0);

    image.Get3DParam().m_colorBackground = RGB(0, 0, 255);
    image.DrawImage(&dc, hDrawDib, 48, 32, 4, 4, nullptr, false);
    EXPECT_EQ(dc.GetPixel(5, 5), BACKGROUND);
    image.SetRedraw(TRUE);
    image.DrawImage(&dc, hDrawDib, 48, 32, 4, 4, nullptr, false);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 255));

    DrawDibClose(hDrawDib);
    dc.SelectObject(pOld);
}

TEST_F(ImageSceneTest, WithoutAContextTheTopViewIsDrawnAndLogged)
{
    CImageSTM image;
    image.SetSize(8, 8);
    image.m_mxData.Fill(0.0);
    image.m_mxData[0][0] = 1.0;
    image.UpdateLimits();
    image.InitDrawing(0, nullptr, true, 0);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 64, 64));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    HDRAWDIB hDrawDib = DrawDibOpen();

    COffscreenGLContext::SetFailCreationForTesting(true);
    EXPECT_EQ(image.RenderToDIB(64, 64, nullptr), nullptr);
    image.DrawImage(&dc, hDrawDib, 64, 64, 0, 0, nullptr, false);
    // The top view: black, with matrix cell (0, 0) white at the bottom right.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(63, 63), RGB(255, 255, 255));
    EXPECT_TRUE(LogContains("[CImageSTM::DrawImage] The 3D scene cannot be rendered: drawing the top view"));
    // The next draw tries the 3D view again.
    EXPECT_NE(image.m_bRedraw, 0);

    COffscreenGLContext::SetFailCreationForTesting(false);
    image.Get3DParam().m_colorBackground = BACKGROUND;
    image.Get3DParam().m_fScaleXY = 0.5f;
    image.Get3DParam().m_bDrawText = FALSE;
    image.DrawImage(&dc, hDrawDib, 64, 64, 0, 0, nullptr, false);
    EXPECT_EQ(image.m_bRedraw, 0);
    EXPECT_EQ(dc.GetPixel(1, 1), BACKGROUND);

    DrawDibClose(hDrawDib);
    dc.SelectObject(pOld);
}

TEST_F(ImageSceneTest, OrthographicProjectionKeepsTwoHundredFiftySixUnitsOnTheShorterSide)
{
    COffscreenGLContext context;
    ASSERT_TRUE(context.Create(8, 8));
    CImageSTM image;
    image.Get3DParam().m_bPerspectiveProjection = FALSE;
    struct Case_t
    {
        int width;
        int height;
        double halfWidth;
        double halfHeight;
    };
    for (const Case_t& c : {Case_t{800, 400, 512.0, 256.0}, Case_t{400, 800, 256.0, 512.0},
                            Case_t{300, 300, 256.0, 256.0}, Case_t{300, 0, 256.0 * 300, 256.0}})
    {
        image.SetupProjection(c.width, c.height);
        GLdouble matrix[16];
        glGetDoublev(GL_PROJECTION_MATRIX, matrix);
        EXPECT_NEAR(matrix[0], 1.0 / c.halfWidth, 1e-12) << c.width << " x " << c.height;
        EXPECT_NEAR(matrix[5], 1.0 / c.halfHeight, 1e-12) << c.width << " x " << c.height;
    }
    context.Release();
}

TEST_F(ImageSceneTest, VertexNormalsAverageTheTrianglesInsideTheGrid)
{
    // A plane rising along the matrix columns: the displayed X runs the other way, so the normal
    // leans towards +x.
    CMx<double> plane;
    ASSERT_TRUE(plane.SetSize(4, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            plane[r][c] = 2.0 * c;
    CMx<double> nx, ny, nz;
    ASSERT_TRUE(CImageSTM::ComputeVertexNormals(plane, nx, ny, nz));
    const double length = std::sqrt(5.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(nx[r][c], 2.0 / length, 1e-12);
            EXPECT_NEAR(ny[r][c], 0.0, 1e-12);
            EXPECT_NEAR(nz[r][c], 1.0 / length, 1e-12);
        }

    // A single raised cell at row 1, display column 1: the corner (0, 0) has one triangle, which
    // misses the bump, and stays a unit normal; (0, last column) averages two unequal ones.
    CMx<double> bump;
    ASSERT_TRUE(bump.SetSize(3, 3));
    bump.Fill(0.0);
    bump[1][1] = 1.0;
    ASSERT_TRUE(CImageSTM::ComputeVertexNormals(bump, nx, ny, nz));
    EXPECT_DOUBLE_EQ(nz[0][0], 1.0);
    EXPECT_DOUBLE_EQ(nx[0][0], 0.0);
    const double corner = std::sqrt(nx[0][2] * nx[0][2] + ny[0][2] * ny[0][2] + nz[0][2] * nz[0][2]);
    EXPECT_LT(corner, 1.0);
    EXPECT_GT(nz[0][2], 0.0);
}

TEST_F(ImageSceneTest, KeepingProportionsWithoutConvertibleUnitsIsSwitchedOff)
{
    CImageSTM image;
    MakePlane(image, 8, 8, 1.0);
    image.SetZAmplitude(CMeasure(7.0, "nA"));
    C3DParam& parameters = image.Get3DParam();
    parameters.m_bKeepProportions = TRUE;
    parameters.m_fScaleZ = 3.0f;
    parameters.m_bDrawAxes = TRUE;
    parameters.m_bDrawText = TRUE;
    // Above 360 degrees the axes have no labels; drawing goes on all the same.
    parameters.m_fRotationAngle = 400.0f;
    std::unique_ptr<CSimpleDIB> pDib(image.RenderToDIB(64, 48, nullptr));
    ASSERT_TRUE(pDib);
    EXPECT_FALSE(parameters.m_bKeepProportions);
    EXPECT_FLOAT_EQ(parameters.m_fScaleZ, 1.0f);
}

TEST_F(ImageSceneTest, AmplitudeTextsAndLabelsLandInThePicture)
{
    constexpr int WIDTH = 320;
    constexpr int HEIGHT = 240;
    CImageSTM image;
    MakePlane(image, 16, 16, 1.0);
    C3DParam& parameters = image.Get3DParam();
    std::unique_ptr<CSimpleDIB> pPlain(image.RenderToDIB(WIDTH, HEIGHT, nullptr));
    parameters.m_bDrawText = TRUE;
    parameters.m_bDrawAxes = TRUE;
    parameters.m_colorText = RGB(255, 0, 0);
    parameters.m_colorAxes = RGB(255, 255, 0);
    std::unique_ptr<CSimpleDIB> pText(image.RenderToDIB(WIDTH, HEIGHT, nullptr));
    ASSERT_TRUE(pPlain);
    ASSERT_TRUE(pText);
    int red = 0;
    int yellow = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const COLORREF colour = PixelAt(*pText, x, y);
            // The box lies at the bottom right of the picture.
            if (colour == RGB(255, 0, 0))
            {
                ++red;
                EXPECT_GE(x, WIDTH / 2);
                EXPECT_LT(y, HEIGHT / 2);
            }
            if (GetRValue(colour) > 200 && GetGValue(colour) > 200 && GetBValue(colour) < 60)
                ++yellow;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(yellow, 20);
}

namespace
{
// Fills its part of the picture it is given with one colour.
class CFillLayer : public CGraphicLayer
{
public:
    CFillLayer(const char* pszName, COLORREF colour, bool bLeftHalf)
        : CGraphicLayer(CString(pszName)), m_colour(colour), m_bLeftHalf(bLeftHalf)
    {
    }
    void Draw(CDC* pDC, SIZE size, int, int, int) override
    {
        ++m_iDraws;
        pDC->FillSolidRect(0, 0, m_bLeftHalf ? size.cx / 2 : size.cx, size.cy, m_colour);
    }
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

    COLORREF m_colour;
    bool m_bLeftHalf;
    int m_iDraws = 0;
};
} // namespace

TEST_F(ImageSceneTest, ProfileLayersColourTheSurfaceOverTheImage)
{
    constexpr int SIZE = 128;
    CImageSTM image;
    MakePlane(image, 16, 16, 0.0);
    C3DParam& parameters = image.Get3DParam();
    parameters.m_iDisplayType = C3DParam::DISPLAY_TEXTURED_NON_SHADED;
    parameters.m_fTiltAngle = 0.0f;
    parameters.m_fRotationAngle = 0.0f;
    parameters.m_bDrawProfiles = true;
    image.m_sizeDrawn = {300, 200};
    CFillLayer base(LAYER_NAME_BASE_IMAGE, RGB(0, 0, 255), false);
    CFillLayer profiles(LAYER_NAME_PROFILES, RGB(255, 0, 0), true);
    CArray<CGraphicLayer*> layers;
    layers.Add(&base);
    layers.Add(&profiles);

    std::unique_ptr<CSimpleDIB> pDib(image.RenderToDIB(SIZE, SIZE, &layers));
    ASSERT_TRUE(pDib);
    EXPECT_EQ(base.m_iDraws, 0);
    EXPECT_EQ(profiles.m_iDraws, 1);
    EXPECT_EQ(PixelAt(*pDib, 40, SIZE / 2), RGB(255, 0, 0));
    const PALETTEENTRY low = image.GetPalette()->GetEntry(0);
    EXPECT_EQ(PixelAt(*pDib, 80, SIZE / 2), RGB(low.peRed, low.peGreen, low.peBlue));
    // The view's drawn size comes back after the layers drew on the grid.
    EXPECT_EQ(image.m_sizeDrawn.cx, 300);
    EXPECT_EQ(image.m_sizeDrawn.cy, 200);
}
