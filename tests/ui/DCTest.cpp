#include <gtest/gtest.h>

#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "common/InkBox.h"
#include "common/MemoryCanvas.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr DWORD PUMP_BOUND_MS = 10000;

// A memory DC on a white bitmap.
class CCanvas : public CMemoryCanvas
{
public:
    using CMemoryCanvas::CMemoryCanvas;

    CDC& DC() { return m_dc; }
    // The pixels of the colour, as "x,y" points in row order.
    std::vector<CPoint> PixelsOf(COLORREF color)
    {
        std::vector<CPoint> arrPoints;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (m_dc.GetPixel(x, y) == color)
                    arrPoints.emplace_back(x, y);
        return arrPoints;
    }
    // The bounding box (right and bottom exclusive) of every pixel that is not white.
    CRect InkBox() const { return ::InkBox(m_dc, CRect(0, 0, m_width, m_height)); }
};

class DCTest : public GuiTest
{
};
} // namespace

static void PrintTo(const CPoint& point, std::ostream* pStream)
{
    *pStream << "(" << point.x << ", " << point.y << ")";
}

static void PrintTo(const CRect& rect, std::ostream* pStream)
{
    *pStream << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

TEST_F(DCTest, LinesLeaveOutTheirLastPointAndShapesStayInsideTheirRectangle)
{
    CCanvas canvas(12, 10);
    CPen pen(PS_SOLID, 1, BLACK);
    CPen* pOldPen = canvas.DC().SelectObject(&pen);
    canvas.DC().MoveTo(1, 1);
    canvas.DC().LineTo(5, 1);
    EXPECT_EQ(canvas.PixelsOf(BLACK), (std::vector<CPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(canvas.DC().GetCurrentPosition(), CPoint(5, 1));

    canvas.DC().FillSolidRect(0, 0, 12, 10, WHITE);
    CBrush brush(RED);
    CBrush* pOldBrush = canvas.DC().SelectObject(&brush);
    canvas.DC().Rectangle(2, 2, 6, 5);
    // The outline on columns 2..5 and rows 2..4, the fill inside.
    EXPECT_EQ(canvas.InkBox(), CRect(2, 2, 6, 5));
    EXPECT_EQ(canvas.PixelsOf(RED), (std::vector<CPoint>{{3, 3}, {4, 3}}));

    canvas.DC().FillSolidRect(0, 0, 12, 10, WHITE);
    canvas.DC().Ellipse(1, 1, 11, 8);
    // Inside the rectangle and touching its sides, within the rounding of the curve.
    const CRect ellipse = canvas.InkBox();
    EXPECT_EQ(ellipse.left, 1);
    EXPECT_EQ(ellipse.top, 1);
    EXPECT_EQ(ellipse.right, 11);
    EXPECT_GE(ellipse.bottom, 7);
    EXPECT_LE(ellipse.bottom, 8);
    canvas.DC().SelectObject(pOldBrush);
    canvas.DC().SelectObject(pOldPen);

    canvas.DC().FillSolidRect(0, 0, 12, 10, WHITE);
    CBrush black(BLACK);
    const CRect rect(3, 4, 5, 6);
    canvas.DC().FillRect(&rect, &black);
    EXPECT_EQ(canvas.PixelsOf(BLACK), (std::vector<CPoint>{{3, 4}, {4, 4}, {3, 5}, {4, 5}}));
}

TEST_F(DCTest, PolylineAndPolygonFollowTheirPoints)
{
    CCanvas canvas(10, 10);
    const POINT arrPoints[] = {{1, 1}, {6, 1}, {6, 6}};
    canvas.DC().Polyline(arrPoints, 3);
    // The last point is left out, the corner drawn once.
    EXPECT_EQ(canvas.PixelsOf(BLACK).size(), 10u);
    EXPECT_EQ(canvas.DC().GetPixel(6, 6), WHITE);
    EXPECT_EQ(canvas.DC().GetPixel(6, 5), BLACK);

    canvas.DC().FillSolidRect(0, 0, 10, 10, WHITE);
    CBrush brush(RED);
    canvas.DC().SelectObject(&brush);
    canvas.DC().SelectStockObject(NULL_PEN);
    const POINT arrTriangle[] = {{0, 0}, {8, 0}, {0, 8}};
    canvas.DC().Polygon(arrTriangle, 3);
    EXPECT_EQ(canvas.DC().GetPixel(1, 1), RED);
    EXPECT_EQ(canvas.DC().GetPixel(7, 7), WHITE);
    canvas.DC().SelectStockObject(WHITE_BRUSH);
    canvas.DC().SelectStockObject(BLACK_PEN);
}

TEST_F(DCTest, InvertingRasterOperationsCancelWhenDrawnTwice)
{
    CCanvas canvas(16, 8);
    canvas.DC().FillSolidRect(0, 0, 8, 8, RGB(10, 200, 30));
    CPen pen(PS_DOT, 0, WHITE);
    canvas.DC().SelectObject(&pen);
    EXPECT_EQ(canvas.DC().SetROP2(R2_NOT), R2_COPYPEN);
    canvas.DC().MoveTo(0, 3);
    canvas.DC().LineTo(16, 3);
    // NOT ignores the pen's colour.
    EXPECT_EQ(canvas.DC().GetPixel(1, 3), RGB(245, 55, 225));
    EXPECT_EQ(canvas.DC().GetPixel(12, 3), BLACK);
    canvas.DC().MoveTo(0, 3);
    canvas.DC().LineTo(16, 3);
    EXPECT_EQ(canvas.DC().GetPixel(1, 3), RGB(10, 200, 30));
    EXPECT_EQ(canvas.DC().GetPixel(12, 3), WHITE);

    CPen red(PS_SOLID, 1, RED);
    canvas.DC().SelectObject(&red);
    canvas.DC().SetROP2(R2_XORPEN);
    canvas.DC().MoveTo(0, 5);
    canvas.DC().LineTo(16, 5);
    EXPECT_EQ(canvas.DC().GetPixel(12, 5), RGB(0, 255, 255));
    canvas.DC().MoveTo(0, 5);
    canvas.DC().LineTo(16, 5);
    EXPECT_EQ(canvas.DC().GetPixel(12, 5), WHITE);
    canvas.DC().SelectStockObject(BLACK_PEN);
}

TEST_F(DCTest, DottedPensLeaveGapsTransparentOrFillThemWithTheBackground)
{
    CCanvas canvas(12, 4);
    CPen pen(PS_DOT, 1, BLACK);
    canvas.DC().SelectObject(&pen);
    canvas.DC().SetBkMode(TRANSPARENT);
    canvas.DC().MoveTo(0, 1);
    canvas.DC().LineTo(12, 1);
    EXPECT_EQ(canvas.PixelsOf(BLACK).size(), 6u);
    canvas.DC().SetBkMode(OPAQUE);
    canvas.DC().SetBkColor(RED);
    canvas.DC().MoveTo(0, 2);
    canvas.DC().LineTo(12, 2);
    int red = 0;
    int black = 0;
    for (int x = 0; x < 12; ++x)
    {
        red += canvas.DC().GetPixel(x, 2) == RED;
        black += canvas.DC().GetPixel(x, 2) == BLACK;
    }
    EXPECT_EQ(red, 6);
    EXPECT_EQ(black, 6);
    canvas.DC().SelectStockObject(BLACK_PEN);
}

TEST_F(DCTest, MappingModesMapLogicalUnitsAndClippingHolds)
{
    CCanvas canvas(20, 20);
    canvas.DC().SetMapMode(MM_ANISOTROPIC);
    canvas.DC().SetWindowExt(10, 10);
    canvas.DC().SetViewportExt(20, 20);
    canvas.DC().SetViewportOrg(2, 2);
    CPoint point(4, 3);
    canvas.DC().LPtoDP(&point);
    EXPECT_EQ(point, CPoint(10, 8));
    canvas.DC().DPtoLP(&point);
    EXPECT_EQ(point, CPoint(4, 3));
    canvas.DC().FillSolidRect(0, 0, 2, 2, BLACK);
    EXPECT_EQ(canvas.DC().GetPixel(0, 0), BLACK);
    EXPECT_EQ(canvas.DC().GetPixel(2, 2), WHITE);

    canvas.DC().SetMapMode(MM_ISOTROPIC);
    canvas.DC().SetWindowExt(100, 100);
    canvas.DC().SetViewportExt(40, 20);
    // One scale on both axes: the smaller one.
    EXPECT_EQ(canvas.DC().GetViewportExt(), CSize(20, 20));

    canvas.DC().SetMapMode(MM_TEXT);
    canvas.DC().SetViewportOrg(0, 0);
    EXPECT_EQ(canvas.InkBox(), CRect(2, 2, 6, 6));
    canvas.DC().FillSolidRect(0, 0, 20, 20, WHITE);
    canvas.DC().IntersectClipRect(5, 5, 10, 10);
    CRect box;
    EXPECT_EQ(canvas.DC().GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    canvas.DC().FillSolidRect(0, 0, 20, 20, BLACK);
    EXPECT_EQ(canvas.InkBox(), CRect(5, 5, 10, 10));
    canvas.DC().SelectClipRgn(nullptr);
    canvas.DC().FillSolidRect(0, 0, 20, 20, BLACK);
    EXPECT_EQ(canvas.InkBox(), CRect(0, 0, 20, 20));
}

TEST_F(DCTest, TextLiesWhereTheAlignmentAndTheEscapementPutIt)
{
    struct Case_t
    {
        LONG lfEscapement;
        // The box of the text from the reference point, in units of the extent (cx, cy).
        int leftCx, leftCy, rightCx, rightCy, topCx, topCy, bottomCx, bottomCy;
    };
    const Case_t arrCases[] = {
        {0, 0, 0, 1, 0, 0, 0, 0, 1},
        {900, 0, 0, 0, 1, -1, 0, 0, 0},
        {1800, -1, 0, 0, 0, 0, -1, 0, 0},
        {2700, 0, -1, 0, 0, 0, 0, 1, 0},
    };
    for (const Case_t& test : arrCases)
    {
        SCOPED_TRACE(test.lfEscapement);
        CCanvas canvas(200, 200);
        LOGFONT logFont{};
        logFont.lfHeight = -20;
        logFont.lfEscapement = test.lfEscapement;
        std::strcpy(logFont.lfFaceName, "Arial");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        canvas.DC().SelectObject(&font);
        canvas.DC().SetBkMode(OPAQUE);
        canvas.DC().SetBkColor(BLACK);
        const CSize extent = canvas.DC().GetTextExtent("WWWW", 4);
        // The extent stays along the baseline and across it, whatever the angle.
        EXPECT_GT(extent.cx, extent.cy);
        EXPECT_GE(extent.cy, 20);
        canvas.DC().TextOut(100, 100, "WWWW", 4);
        const CRect expected(100 + test.leftCx * extent.cx + test.leftCy * extent.cy,
                             100 + test.topCx * extent.cx + test.topCy * extent.cy,
                             100 + test.rightCx * extent.cx + test.rightCy * extent.cy,
                             100 + test.bottomCx * extent.cx + test.bottomCy * extent.cy);
        const CRect ink = canvas.InkBox();
        // The opaque background box, within a pixel of rounding.
        EXPECT_NEAR(ink.left, expected.left, 1);
        EXPECT_NEAR(ink.right, expected.right, 1);
        EXPECT_NEAR(ink.top, expected.top, 1);
        EXPECT_NEAR(ink.bottom, expected.bottom, 1);
        canvas.DC().SelectStockObject(SYSTEM_FONT);
    }
}

TEST_F(DCTest, TextAlignmentMovesTheBoxAroundTheReferencePoint)
{
    CCanvas canvas(200, 100);
    CFont font;
    font.CreatePointFont(120, "Times New Roman", &canvas.DC());
    canvas.DC().SelectObject(&font);
    canvas.DC().SetTextColor(BLACK);
    canvas.DC().SetBkMode(TRANSPARENT);
    canvas.DC().SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const CSize extent = canvas.DC().GetTextExtent(CString("Hello"));
    canvas.DC().TextOut(150, 80, CString("Hello"));
    const CRect ink = canvas.InkBox();
    EXPECT_LE(ink.right, 151);
    EXPECT_GE(ink.left, 150 - extent.cx - 1);
    EXPECT_LE(ink.bottom, 81);
    EXPECT_GE(ink.top, 80 - extent.cy - 1);
    EXPECT_GT(ink.Width(), extent.cx / 2);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(canvas.DC().GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, extent.cy);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    canvas.DC().SelectStockObject(SYSTEM_FONT);
}

TEST_F(DCTest, DrawTextPlacesAndMeasuresInItsRectangle)
{
    CCanvas canvas(200, 60);
    CFont font;
    font.CreatePointFont(100, "Arial");
    canvas.DC().SelectObject(&font);
    CRect calc(10, 10, 10, 10);
    const int height = canvas.DC().DrawText(CString("Axis &label"), &calc, DT_SINGLELINE | DT_CALCRECT);
    const CSize extent = canvas.DC().GetTextExtent(CString("Axis label"));
    EXPECT_EQ(calc.Width(), extent.cx);
    EXPECT_EQ(height, calc.Height());
    EXPECT_EQ(canvas.InkBox(), CRect(200, 60, -1, -1));

    CRect rect(0, 0, 200, 60);
    canvas.DC().SetBkMode(OPAQUE);
    canvas.DC().SetBkColor(BLACK);
    canvas.DC().DrawText(CString("Axis label"), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CRect ink = canvas.InkBox();
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 2);
    canvas.DC().SelectStockObject(SYSTEM_FONT);
}

TEST_F(DCTest, FacesMapToInstalledFontsAndSymbolToGreek)
{
    EXPECT_EQ(MapFontFace("Times New Roman"), CString("Liberation Serif"));
    EXPECT_EQ(MapFontFace("arial"), CString("Liberation Sans"));
    EXPECT_EQ(MapFontFace("Verdana"), CString("DejaVu Sans"));
    EXPECT_EQ(MapFontFace("Courier New"), CString("Liberation Mono"));
    LOGFONT symbol{};
    std::strcpy(symbol.lfFaceName, "Symbol");
    EXPECT_EQ(FontText(symbol, "mDa\xB0", 4), QString::fromUtf16(u"μΔα°"));
    LOGFONT arial{};
    std::strcpy(arial.lfFaceName, "Arial");
    EXPECT_EQ(FontText(arial, "5 \xB5m", 4), QString::fromUtf16(u"5 µm"));
    EXPECT_EQ(MulDiv(12, 96, 72), 16);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST_F(DCTest, BlitsCopyStretchMirrorAndInvert)
{
    CCanvas source(4, 2);
    source.DC().SetPixel(0, 0, RED);
    source.DC().SetPixel(3, 1, BLACK);
    CCanvas target(8, 4);
    ASSERT_TRUE(target.DC().BitBlt(1, 1, 4, 2, &source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(target.DC().GetPixel(1, 1), RED);
    EXPECT_EQ(target.DC().GetPixel(4, 2), BLACK);

    target.DC().FillSolidRect(0, 0, 8, 4, WHITE);
    ASSERT_TRUE(target.DC().StretchBlt(0, 0, 8, 4, &source.DC(), 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(target.PixelsOf(RED), (std::vector<CPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    target.DC().FillSolidRect(0, 0, 8, 4, WHITE);
    ASSERT_TRUE(target.DC().StretchBlt(3, 0, -4, 2, &source.DC(), 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(target.PixelsOf(RED), (std::vector<CPoint>{{3, 0}}));
    EXPECT_EQ(target.PixelsOf(BLACK), (std::vector<CPoint>{{0, 1}}));

    target.DC().FillSolidRect(0, 0, 8, 4, RGB(1, 2, 3));
    target.DC().BitBlt(0, 0, 4, 2, &source.DC(), 0, 0, SRCINVERT);
    EXPECT_EQ(target.DC().GetPixel(0, 0), RGB(254, 2, 3));
    target.DC().BitBlt(0, 0, 4, 2, &source.DC(), 0, 0, SRCINVERT);
    EXPECT_EQ(target.DC().GetPixel(0, 0), RGB(1, 2, 3));
    target.DC().PatBlt(0, 0, 2, 2, DSTINVERT);
    EXPECT_EQ(target.DC().GetPixel(1, 1), RGB(254, 253, 252));
    EXPECT_FALSE(target.DC().BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

namespace
{
// A 24-bit bottom-up DIB of 2 x 2: the bottom row red, green; the top row blue, white.
struct TestDib_t
{
    BITMAPINFO info{};
    BYTE bits[16] = {};

    TestDib_t()
    {
        info.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
        const BYTE rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
        std::memcpy(bits, rows[0], 6);
        std::memcpy(bits + 8, rows[1], 6);
    }
};
} // namespace

TEST_F(DCTest, StretchDIBitsDrawsBottomUpRowsFromTheBottom)
{
    TestDib_t dib;
    CCanvas canvas(4, 4);
    EXPECT_EQ(
        StretchDIBits(canvas.DC(), 0, 0, 4, 4, 0, 0, 2, 2, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(canvas.DC().GetPixel(0, 3), RED);
    EXPECT_EQ(canvas.DC().GetPixel(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(canvas.DC().GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.DC().GetPixel(3, 0), WHITE);
    // The source's y counts from the bottom: row 1 is the top row.
    canvas.DC().FillSolidRect(0, 0, 4, 4, BLACK);
    StretchDIBits(canvas.DC(), 0, 0, 1, 1, 0, 1, 1, 1, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.DC().GetPixel(0, 0), RGB(0, 0, 255));
    BITMAPINFO bad = dib.info;
    bad.bmiHeader.biBitCount = 16;
    EXPECT_EQ(StretchDIBits(canvas.DC(), 0, 0, 4, 4, 0, 0, 2, 2, dib.bits, &bad, DIB_RGB_COLORS, SRCCOPY), 0);
}

namespace
{
// What a ternary raster operation makes of brush, source and destination bits: the third byte of
// the operation is its truth table, indexed by (brush, source, destination).
BYTE TernaryResult(DWORD dwRop, BYTE brush, BYTE source, BYTE destination)
{
    const unsigned table = (dwRop >> 16) & 0xFF;
    unsigned result = 0;
    for (int bit = 0; bit < 8; ++bit)
    {
        const unsigned index =
            (((brush >> bit) & 1u) << 2) | (((source >> bit) & 1u) << 1) | ((destination >> bit) & 1u);
        result |= ((table >> index) & 1u) << bit;
    }
    return static_cast<BYTE>(result);
}

// Each channel holds all eight combinations of brush, source and destination bits, in another
// order per channel, so every entry of the truth table shows and no two channels agree.
constexpr COLORREF ROP_BRUSH = RGB(0xF0, 0xCC, 0xAA);
constexpr COLORREF ROP_SOURCE = RGB(0xCC, 0xAA, 0xF0);
constexpr COLORREF ROP_TARGET = RGB(0xAA, 0xF0, 0xCC);

COLORREF TernaryResult(DWORD dwRop)
{
    return RGB(TernaryResult(dwRop, GetRValue(ROP_BRUSH), GetRValue(ROP_SOURCE), GetRValue(ROP_TARGET)),
               TernaryResult(dwRop, GetGValue(ROP_BRUSH), GetGValue(ROP_SOURCE), GetGValue(ROP_TARGET)),
               TernaryResult(dwRop, GetBValue(ROP_BRUSH), GetBValue(ROP_SOURCE), GetBValue(ROP_TARGET)));
}
} // namespace

TEST_F(DCTest, EveryRasterOperationDrawsAlikeThroughBitBltAndStretchDIBits)
{
    struct Operation_t
    {
        DWORD dwRop;
        const char* pszName;
    };
    const Operation_t known[] = {
        {SRCCOPY, "SRCCOPY"},         {SRCPAINT, "SRCPAINT"},     {SRCAND, "SRCAND"},
        {SRCINVERT, "SRCINVERT"},     {SRCERASE, "SRCERASE"},     {NOTSRCCOPY, "NOTSRCCOPY"},
        {NOTSRCERASE, "NOTSRCERASE"}, {MERGEPAINT, "MERGEPAINT"}, {PATCOPY, "PATCOPY"},
        {PATINVERT, "PATINVERT"},     {DSTINVERT, "DSTINVERT"},   {BLACKNESS, "BLACKNESS"},
        {WHITENESS, "WHITENESS"},
    };
    // The operation that keeps the destination, MERGECOPY and a code of no operation: this layer
    // draws none of them, through either call.
    const Operation_t unknown[] = {{0x00AA0029, "DSTCOPY"}, {0x00C000CA, "MERGECOPY"}, {0, "0"}};

    CCanvas source(1, 1);
    source.DC().SetPixel(0, 0, ROP_SOURCE);
    BITMAPINFO info{};
    info.bmiHeader = {40, 1, 1, 1, 24, BI_RGB, 4, 0, 0, 0, 0};
    const BYTE bits[4] = {GetBValue(ROP_SOURCE), GetGValue(ROP_SOURCE), GetRValue(ROP_SOURCE), 0};
    CCanvas target(3, 1);
    CBrush brush(ROP_BRUSH);
    CBrush* pOldBrush = target.DC().SelectObject(&brush);
    const auto drawn = [&](const Operation_t& operation, bool bThroughDib)
    {
        target.DC().FillSolidRect(0, 0, 3, 1, ROP_TARGET);
        const bool bAccepted =
            bThroughDib ? StretchDIBits(target.DC(), 1, 0, 1, 1, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS,
                                        operation.dwRop) == 1
                        : target.DC().BitBlt(1, 0, 1, 1, &source.DC(), 0, 0, operation.dwRop) != FALSE;
        // Only the pixel drawn on changes.
        EXPECT_EQ(target.DC().GetPixel(0, 0), ROP_TARGET) << operation.pszName;
        EXPECT_EQ(target.DC().GetPixel(2, 0), ROP_TARGET) << operation.pszName;
        return bAccepted;
    };
    for (const Operation_t& operation : known)
        for (const bool bThroughDib : {false, true})
        {
            ASSERT_TRUE(drawn(operation, bThroughDib)) << operation.pszName << (bThroughDib ? " DIB" : "");
            EXPECT_EQ(target.DC().GetPixel(1, 0), TernaryResult(operation.dwRop))
                << operation.pszName << (bThroughDib ? " DIB" : "");
        }
    for (const Operation_t& operation : unknown)
        for (const bool bThroughDib : {false, true})
        {
            EXPECT_FALSE(drawn(operation, bThroughDib)) << operation.pszName << (bThroughDib ? " DIB" : "");
            EXPECT_EQ(target.DC().GetPixel(1, 0), ROP_TARGET) << operation.pszName;
        }
    target.DC().SelectObject(pOldBrush);
}

TEST_F(DCTest, AStretchedDibDrawsInAClipTheSamePixelsAsWholeAndNothingOutside)
{
    // A 24-bit picture of 200 x 150 whose every pixel differs from its neighbours, in both row
    // orders, stretched to an odd size so that no source pixel falls on a target pixel's edge.
    constexpr int WIDTH = 200;
    constexpr int HEIGHT = 150;
    constexpr int TARGET_WIDTH = 123;
    constexpr int TARGET_HEIGHT = 91;
    const LONG rowBytes = DibRowBytes(WIDTH, 24);
    std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            BYTE* pPixel = bits.data() + static_cast<std::size_t>(y) * rowBytes + x * 3;
            pPixel[0] = static_cast<BYTE>(x * 7 + y);
            pPixel[1] = static_cast<BYTE>(y * 5);
            pPixel[2] = static_cast<BYTE>(x * 3 + y * 11);
        }
    const CRect clip(40, 30, 57, 41);
    for (const bool bTopDown : {false, true})
        for (const int iMode : {HALFTONE, COLORONCOLOR})
        {
            SCOPED_TRACE(std::string(bTopDown ? "top-down" : "bottom-up") +
                         (iMode == HALFTONE ? ", smooth" : ", nearest"));
            BITMAPINFO info{};
            info.bmiHeader = {40, WIDTH, bTopDown ? -HEIGHT : HEIGHT, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
            CCanvas whole(TARGET_WIDTH + 10, TARGET_HEIGHT + 10);
            whole.DC().SetStretchBltMode(iMode);
            ASSERT_EQ(StretchDIBits(whole.DC(), 5, 5, TARGET_WIDTH, TARGET_HEIGHT, 0, 0, WIDTH, HEIGHT,
                                    bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
                      HEIGHT);
            CCanvas clipped(TARGET_WIDTH + 10, TARGET_HEIGHT + 10);
            clipped.DC().SetStretchBltMode(iMode);
            clipped.DC().IntersectClipRect(&clip);
            ASSERT_EQ(StretchDIBits(clipped.DC(), 5, 5, TARGET_WIDTH, TARGET_HEIGHT, 0, 0, WIDTH, HEIGHT,
                                    bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
                      HEIGHT);
            clipped.DC().SelectClipRgn(nullptr);
            int differing = 0;
            for (int y = 0; y < TARGET_HEIGHT + 10; ++y)
                for (int x = 0; x < TARGET_WIDTH + 10; ++x)
                {
                    const COLORREF expected = clip.PtInRect(CPoint(x, y)) ? whole.DC().GetPixel(x, y) : WHITE;
                    differing += clipped.DC().GetPixel(x, y) != expected ? 1 : 0;
                }
            EXPECT_EQ(differing, 0);
            // A clip beside the target draws nothing and still counts the source's rows.
            CCanvas beside(TARGET_WIDTH + 10, TARGET_HEIGHT + 10);
            beside.DC().IntersectClipRect(0, 0, 4, 4);
            EXPECT_EQ(StretchDIBits(beside.DC(), 5, 5, TARGET_WIDTH, TARGET_HEIGHT, 0, 0, WIDTH, HEIGHT,
                                    bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
                      HEIGHT);
            beside.DC().SelectClipRgn(nullptr);
            EXPECT_TRUE(beside.InkBox().IsRectEmpty());
        }
}

TEST_F(DCTest, DrawDibScalesSmoothlyWithHalftone)
{
    TestDib_t dib;
    HDRAWDIB hdd = DrawDibOpen();
    CCanvas canvas(64, 64);
    ASSERT_TRUE(DrawDibDraw(hdd, canvas.DC(), 0, 0, 64, 64, &dib.info.bmiHeader, dib.bits, 0, 0, 2, 2, 0));
    // Picked pixels: only the source's four colours.
    EXPECT_EQ(canvas.DC().GetPixel(31, 31), RGB(0, 0, 255));
    EXPECT_EQ(canvas.DC().GetPixel(32, 32), RGB(0, 255, 0));
    ASSERT_TRUE(
        DrawDibDraw(hdd, canvas.DC(), 0, 0, 64, 64, &dib.info.bmiHeader, dib.bits, 0, 0, 2, 2, DDF_HALFTONE));
    const COLORREF blend = canvas.DC().GetPixel(32, 63);
    EXPECT_GT(GetRValue(blend), 0);
    EXPECT_GT(GetGValue(blend), 0);
    // -1 x -1: the source's own size.
    canvas.DC().FillSolidRect(0, 0, 64, 64, WHITE);
    ASSERT_TRUE(
        DrawDibDraw(hdd, canvas.DC(), 5, 5, -1, -1, &dib.info.bmiHeader, dib.bits, 0, 0, 2, 2, DDF_HALFTONE));
    EXPECT_EQ(canvas.InkBox(), CRect(5, 5, 7, 7));
    EXPECT_TRUE(DrawDibClose(hdd));
    EXPECT_FALSE(DrawDibDraw(hdd, canvas.DC(), 0, 0, 2, 2, &dib.info.bmiHeader, dib.bits, 0, 0, 2, 2, 0));
}

TEST_F(DCTest, DibSectionBitsAndDrawingMeetAtFlush)
{
    BITMAPINFO info{};
    info.bmiHeader = {40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pvBits = nullptr;
    HBITMAP hSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    ASSERT_TRUE(hSection);
    ASSERT_TRUE(pvBits);
    auto* pBits = static_cast<BYTE*>(pvBits);
    // The program writes the bottom-left pixel red; drawing sees it.
    pBits[2] = 255;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = dc.SelectObject(hSection);
    EXPECT_EQ(dc.GetPixel(0, 1), RED);
    dc.FillSolidRect(3, 0, 1, 1, RGB(1, 2, 3));
    GdiFlush();
    // Row 1 of the bits is the top row; 12 bytes a row.
    EXPECT_EQ(pBits[12 + 9], 3);
    EXPECT_EQ(pBits[12 + 10], 2);
    EXPECT_EQ(pBits[12 + 11], 1);
    std::vector<BYTE> copy(24);
    BITMAPINFO query{};
    query.bmiHeader = {40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(dc, hSection, 0, 2, copy.data(), &query, DIB_RGB_COLORS), 2);
    EXPECT_EQ(copy[2], 255);
    dc.SelectObject(hOld);
    EXPECT_TRUE(DeleteObject(hSection));
    EXPECT_EQ(GetDIBits(dc, hSection, 0, 2, copy.data(), &query, DIB_RGB_COLORS), 0);
}

// A DC restored after each layer keeps drawing on the bitmap it holds: what was drawn is in the
// DIB section's bits at once, the clip of the saved state is gone, and a bitmap selected meanwhile
// gives way to the saved one.
TEST_F(DCTest, RestoringADCKeepsItsBitmapsDrawingAndGivesBackTheSavedBitmap)
{
    BITMAPINFO info{};
    info.bmiHeader = {40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pvBits = nullptr;
    HBITMAP hSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    ASSERT_TRUE(hSection);
    const auto* pBits = static_cast<const BYTE*>(pvBits);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = dc.SelectObject(hSection);
    // Row 1 of the bits is the top row; 12 bytes a row.
    const auto TopPixel = [&](int x)
    { return RGB(pBits[12 + 3 * x + 2], pBits[12 + 3 * x + 1], pBits[12 + 3 * x]); };
    int saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, 1, 1);
    dc.FillSolidRect(0, 0, 4, 1, RGB(1, 2, 3));
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(TopPixel(0), RGB(1, 2, 3));
    EXPECT_EQ(TopPixel(1), RGB(0, 0, 0));
    dc.FillSolidRect(1, 0, 3, 1, RGB(4, 5, 6));
    GdiFlush();
    EXPECT_EQ(TopPixel(0), RGB(1, 2, 3));
    EXPECT_EQ(TopPixel(3), RGB(4, 5, 6));

    saved = dc.SaveDC();
    CBitmap other;
    ASSERT_TRUE(other.CreateCompatibleBitmap(&dc, 2, 2));
    dc.SelectObject(&other);
    dc.FillSolidRect(0, 0, 2, 2, RGB(7, 8, 9));
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(4, 5, 6));
    dc.SelectObject(hOld);
    EXPECT_TRUE(DeleteObject(hSection));
}

// GetPixel reads a DIB section's bits in place, in each of its row orders and pixel sizes.
TEST_F(DCTest, GetPixelReadsADibSectionsBitsWhateverItsRowOrderAndDepth)
{
    struct Case_t
    {
        LONG lHeight;
        WORD wBits;
    };
    for (const Case_t c : {Case_t{3, 24}, Case_t{-3, 24}, Case_t{3, 32}, Case_t{-3, 32}})
    {
        BITMAPINFO info{};
        info.bmiHeader = {40, 5, c.lHeight, 1, c.wBits, BI_RGB, 0, 0, 0, 0, 0};
        void* pvBits = nullptr;
        HBITMAP hSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
        ASSERT_TRUE(hSection);
        const int iBytes = c.wBits / 8;
        const int iRowBytes = (5 * iBytes + 3) / 4 * 4;
        // The pixel at x 4 of the top row (the last row of the bits when they run bottom-up).
        BYTE* pPixel = static_cast<BYTE*>(pvBits) + (c.lHeight > 0 ? 2 * iRowBytes : 0) + 4 * iBytes;
        pPixel[0] = 30;
        pPixel[1] = 20;
        pPixel[2] = 10;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = dc.SelectObject(hSection);
        EXPECT_EQ(dc.GetPixel(4, 0), RGB(10, 20, 30)) << c.lHeight << " " << c.wBits;
        EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 0, 0)) << c.lHeight << " " << c.wBits;
        EXPECT_EQ(dc.GetPixel(4, 2), RGB(0, 0, 0)) << c.lHeight << " " << c.wBits;
        EXPECT_EQ(dc.GetPixel(5, 0), CLR_INVALID);
        // Bits written after a read are read too.
        pPixel[2] = 200;
        EXPECT_EQ(dc.GetPixel(4, 0), RGB(200, 20, 30)) << c.lHeight << " " << c.wBits;
        dc.SelectObject(hOld);
        EXPECT_TRUE(DeleteObject(hSection));
    }
}

// A flush in the middle of a DC's drawing (as OpenGL's end of a nested rendering makes) loses
// nothing drawn after it, and what the program wrote into the bits meanwhile is drawn over.
TEST_F(DCTest, DrawingGoesOnIntoTheBitsAfterAFlushInItsMiddle)
{
    BITMAPINFO info{};
    info.bmiHeader = {40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pvBits = nullptr;
    HBITMAP hSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    ASSERT_TRUE(hSection);
    auto* pBits = static_cast<BYTE*>(pvBits);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = dc.SelectObject(hSection);
    dc.FillSolidRect(0, 0, 4, 2, WHITE);
    GdiFlush();
    // Bottom row, second pixel: written by the program between the flush and the next drawing.
    pBits[3] = 0;
    pBits[4] = 0;
    pBits[5] = 255;
    dc.FillSolidRect(0, 0, 1, 1, RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(1, 1), RED);
    GdiFlush();
    // Row 1 of the bits is the top row; 12 bytes a row.
    EXPECT_EQ(pBits[12 + 0], 3);
    EXPECT_EQ(pBits[12 + 2], 1);
    EXPECT_EQ(pBits[5], 255);
    EXPECT_EQ(pBits[3], 0);
    dc.SelectObject(hOld);
    EXPECT_TRUE(DeleteObject(hSection));
}

TEST_F(DCTest, ObjectsSelectedStayAliveUntilTheirDCLetsThemGo)
{
    CCanvas canvas(4, 4);
    auto pPen = std::make_unique<CPen>(PS_SOLID, 1, RED);
    HPEN hPen = pPen->m_hObject;
    CPen* pOld = canvas.DC().SelectObject(pPen.get());
    ASSERT_TRUE(pOld);
    EXPECT_EQ(pOld->m_hObject, GetStockObject(BLACK_PEN));
    pPen.reset();
    canvas.DC().MoveTo(0, 0);
    canvas.DC().LineTo(4, 0);
    EXPECT_EQ(canvas.DC().GetPixel(0, 0), RED);
    // Let go, the deleted pen is gone: its handle names nothing.
    EXPECT_EQ(canvas.DC().SelectObject(pOld), nullptr);
    EXPECT_EQ(CPen::FromHandle(hPen), nullptr);
    EXPECT_EQ(canvas.DC().SelectObject(hPen), nullptr);
    EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));

    const int saved = canvas.DC().SaveDC();
    CBrush brush(RED);
    canvas.DC().SelectObject(&brush);
    canvas.DC().SetROP2(R2_NOT);
    EXPECT_TRUE(canvas.DC().RestoreDC(saved));
    EXPECT_EQ(canvas.DC().GetROP2(), R2_COPYPEN);
    EXPECT_EQ(canvas.DC().GetCurrentBrush()->m_hObject, GetStockObject(WHITE_BRUSH));
}

namespace
{
// Paints a red client area; counts its paints.
class CPaintedWnd : public CWnd
{
public:
    int m_iPaints = 0;
    CRect m_rectLastPaint;

protected:
    void OnPaint()
    {
        ++m_iPaints;
        CPaintDC dc(this);
        m_rectLastPaint = dc.m_ps.rcPaint;
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, RED);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class WindowDCTest : public GuiTest
{
protected:
    void TearDown() override
    {
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    // The widget's picture as Qt shows it.
    static COLORREF Shown(CWnd& wnd, int x, int y)
    {
        const QImage image = wnd.GetWidget()->grab().toImage();
        const QRgb rgb = image.pixel(x, y);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
};
} // namespace

TEST_F(WindowDCTest, PaintDrawsThroughThePaintDCAndClientDrawingShowsWithoutRepaint)
{
    CPaintedWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Painted", WS_OVERLAPPEDWINDOW, CRect(0, 0, 80, 60), nullptr, 0));
    wnd.ShowWindow(SW_SHOW);
    wnd.UpdateWindow();
    ASSERT_TRUE(PumpMessagesUntil([&] { return wnd.m_iPaints > 0; }, PUMP_BOUND_MS));
    EXPECT_EQ(Shown(wnd, 10, 10), RED);
    PumpPendingMessages();
    const int paints = wnd.m_iPaints;

    // An XOR line outside the paint: shown without painting again, gone when drawn twice.
    CDC* pDC = wnd.GetDC();
    ASSERT_TRUE(pDC);
    pDC->SetROP2(R2_NOT);
    pDC->MoveTo(0, 20);
    pDC->LineTo(80, 20);
    EXPECT_EQ(pDC->GetPixel(5, 20), RGB(0, 255, 255));
    wnd.ReleaseDC(pDC);
    PumpPendingMessages();
    EXPECT_EQ(Shown(wnd, 5, 20), RGB(0, 255, 255));
    EXPECT_EQ(Shown(wnd, 5, 21), RED);
    {
        CClientDC dc(&wnd);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 20);
        dc.LineTo(80, 20);
    }
    PumpPendingMessages();
    EXPECT_EQ(Shown(wnd, 5, 20), RED);
    EXPECT_EQ(wnd.m_iPaints - paints, 0);

    // An invalidated area is painted again, through the paint's rectangle.
    const CRect rect(10, 10, 30, 30);
    wnd.InvalidateRect(&rect);
    ASSERT_TRUE(PumpMessagesUntil([&] { return wnd.m_iPaints > paints; }, PUMP_BOUND_MS));
    EXPECT_EQ(wnd.m_rectLastPaint, rect);
    wnd.DestroyWindow();
}

TEST_F(WindowDCTest, TheScreenDCAnswersItsCapabilities)
{
    HDC hScreen = GetDC(nullptr);
    ASSERT_TRUE(hScreen);
    EXPECT_EQ(GetDeviceCaps(hScreen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(hScreen, BITSPIXEL), 32);
    EXPECT_GT(GetDeviceCaps(hScreen, HORZRES), 0);
    EXPECT_EQ(ReleaseDC(nullptr, hScreen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, hScreen), 0);
}
