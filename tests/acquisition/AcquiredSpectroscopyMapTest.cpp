#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/CriticalSection.h"

namespace
{
using Map = CImageSpectroscopyImagingAcquired;

// A map of the given shape, as the acquisition makes it.
struct AcquiredMap
{
    AcquiredMap(int iRows, int iColumns, int iPoints) : map("Image Forward with Forward Ramps", "Forward")
    {
        map.Reshape(iRows, iColumns, iPoints);
    }
    // The blue byte of pixel p of memory line l of a bitmap: the grey palette index, as the map
    // has no palette of its own.
    int Pixel(int iBitmap, int iLine, int p) const
    {
        int W = 0;
        map.GetBitmapSize(&W, nullptr);
        return map.GetBitmapBits(iBitmap)[(static_cast<std::size_t>(iLine) * W + p) * 3];
    }
    Map map;
};

TEST(AcquiredSpectroscopyMapTest, ReshapingToTheCurrentShapeKeepsEveryValue)
{
    AcquiredMap acquired(3, 4, 5);
    Map& map = acquired.map;
    ASSERT_EQ(map.GetNumberOfRows(), 3);
    ASSERT_EQ(map.GetNumberOfColumns(), 4);
    ASSERT_EQ(map.GetNumberOfPointsPerRamp(), 5);
    ASSERT_NE(map.GetBitmapBits(5), nullptr);
    map.SetRawValue(3, 2, 4, -7, true);
    map.SetRawValue(3, 2, 4, 9, false);
    map.SetTopographyValue(1, 1, 123);
    map.Reshape(3, 4, 5);
    EXPECT_EQ(map.GetRawValue(3, 2, 4, true), -7);
    EXPECT_EQ(map.GetRawValue(3, 2, 4, false), 9);
    EXPECT_EQ(map.GetTopography()->m_mxData[1][1], 123);
    map.Reshape(3, 4, 6);
    EXPECT_EQ(map.GetRawValue(3, 2, 4, true), 0);
    EXPECT_EQ(map.GetTopography()->m_mxData[1][1], 0);
    EXPECT_NE(map.GetBitmapBits(6), nullptr);
}

TEST(AcquiredSpectroscopyMapTest, ALineOfRampsFillsBothCopiesOfOneRowAndNothingOutsideTheMap)
{
    AcquiredMap acquired(2, 3, 2);
    Map& map = acquired.map;
    // Three points of a topography sample and two ramp values each, as the board sends them.
    const std::vector<short> samples{9, 11, 12, 9, 21, 22, 9, 31, 32};
    for (const bool bReversed : {false, true})
    {
        SCOPED_TRACE(bReversed);
        map.SetRawLine(1, samples.data() + 1, 3, 3, bReversed);
        for (int i = 0; i < 3; ++i)
        {
            const int c = bReversed ? 2 - i : i;
            for (int k = 0; k < 2; ++k)
            {
                const short expected = static_cast<short>(10 * (i + 1) + k + 1);
                EXPECT_EQ(map.GetRawValue(c, 1, k, true), expected) << c << ", " << k;
                EXPECT_EQ(map.GetRawValue(c, 1, k, false), expected);
                EXPECT_EQ(map.GetRawValue(c, 0, k, true), 0) << "the other row";
            }
        }
    }
    // A row past the map, before it, or more points than columns: nothing is stored.
    const std::vector<short> wide(4 * 3, 77);
    map.SetRawLine(2, wide.data(), 3, 3, false);
    map.SetRawLine(-1, wide.data(), 3, 3, false);
    map.SetRawLine(0, wide.data(), 3, 4, false);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(map.GetRawValue(c, 0, 0, true), 0);
}

TEST(AcquiredSpectroscopyMapTest, TopographyLimitsAreHeldToSixteenBits)
{
    Map empty("Image Forward with Forward Ramps", "Forward");
    empty.SetTopographyLimits(10, 0);
    EXPECT_EQ(empty.GetTopographyMaximumAsInt(), 0);
    AcquiredMap acquired(2, 2, 1);
    acquired.map.SetTopographyLimits(40000, -40000);
    EXPECT_EQ(acquired.map.GetTopographyMaximumAsInt(), 32767);
    EXPECT_EQ(acquired.map.GetTopographyMinimumAsInt(), -32768);
    acquired.map.SetTopographyLimits(12, -3);
    EXPECT_EQ(acquired.map.GetTopographyMaximumAsInt(), 12);
    EXPECT_EQ(acquired.map.GetTopographyMinimumAsInt(), -3);
}

// Row 1 of a 4 x 8 map goes to memory line 2 of its bottom-up bitmaps, column c to pixel c.
TEST(AcquiredSpectroscopyMapTest, ARepaintedRowColoursTheTopographyAndTheRawMagnitudes)
{
    AcquiredMap acquired(4, 8, 2);
    Map& map = acquired.map;
    for (int c = 0; c < 8; ++c)
    {
        map.SetTopographyValue(c, 1, static_cast<short>(c * 10));
        map.SetRawValue(c, 1, 0, static_cast<short>(c == 7 ? -32768 : -c * 100), true);
        map.SetRawValue(c, 1, 1, static_cast<short>(4 + c % 3), true);
    }
    map.SetTopographyLimits(70, 0);
    map.SetDataDisplayLimits(700, 0);
    map.RepaintBitmapRow(1, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    for (int c = 0; c < 8; ++c)
    {
        EXPECT_EQ(acquired.Pixel(0, 2, c), std::min(c * 10 * 256 / 70, 255)) << c;
        // The magnitude of -32768 is 32768, beyond the range.
        EXPECT_EQ(acquired.Pixel(1, 2, c), c == 7 ? 255 : c * 100 * 256 / 700) << c;
        EXPECT_EQ(acquired.Pixel(1, 1, c), 0) << "row 2 stays unpainted";
    }
    // An empty range scales by 256 and clamps: 4, 5, 6 give 0, 0, 255.
    map.SetDataDisplayLimits(5, 5);
    map.RepaintBitmapRow(1, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(acquired.Pixel(2, 2, c), c % 3 == 2 ? 255 : 0) << c;

    // The line correction makes a tilted row flat, in the middle of a range around 0.
    for (int c = 0; c < 8; ++c)
        map.SetTopographyValue(c, 3, static_cast<short>(100 + 10 * c));
    map.SetTopographyLimits(10, -10);
    map.RepaintBitmapRow(3, Map::CORRECTION_LINE, Map::CORRECTION_NONE);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(acquired.Pixel(0, 0, c), 128) << c;

    // Only the "Max-Min" display is repainted, and only rows of the map.
    map.SetTopographyLimits(1000, 0);
    map.SetDisplayMode(Map::DISPLAY_GAUSSIAN);
    map.RepaintBitmapRow(3, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    EXPECT_EQ(acquired.Pixel(0, 0, 7), 128);
    map.SetDisplayMode(Map::DISPLAY_MAX_MIN);
    map.RepaintBitmapRow(4, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    map.RepaintBitmapRow(-1, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
}

TEST(AcquiredSpectroscopyMapTest, EveryPixelOfAPaddedBitmapIsPainted)
{
    // 3 x 5 pixels in bitmaps of 4 x 8.
    AcquiredMap acquired(3, 5, 1);
    Map& map = acquired.map;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
        {
            map.SetTopographyValue(c, r, 50);
            map.SetRawValue(c, r, 0, static_cast<short>(c == 0 ? -100 : 20), true);
        }
    map.SetTopographyLimits(100, 0);
    map.SetDataDisplayLimits(100, 0);
    for (int r = 0; r < 3; ++r)
        map.RepaintBitmapRow(r, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    int W = 0;
    int H = 0;
    map.GetBitmapSize(&W, &H);
    ASSERT_EQ(W, 8);
    ASSERT_EQ(H, 4);
    int iFullColumnPixels = 0;
    for (int l = 0; l < H; ++l)
        for (int p = 0; p < W; ++p)
        {
            EXPECT_EQ(acquired.Pixel(0, l, p), 128) << l << " " << p;
            const int v = acquired.Pixel(1, l, p);
            EXPECT_TRUE(v == 255 || v == 20 * 256 / 100) << l << " " << p;
            iFullColumnPixels += v == 255;
        }
    // Column 0 is the leftmost pixels, on every line.
    EXPECT_EQ(acquired.Pixel(1, 0, 0), 255);
    EXPECT_EQ(iFullColumnPixels % H, 0);
}

// A coloured palette reaches the bitmaps as blue, green and red bytes of each pixel.
TEST(AcquiredSpectroscopyMapTest, ARowIsPaintedInThePalettesColoursAsBlueGreenRedBytes)
{
    AcquiredMap acquired(4, 4, 1);
    Map& map = acquired.map;
    CSTMPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetPaletteEntry(i, PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0});
    ASSERT_TRUE(map.SetPalette(&palette));
    for (int c = 0; c < 4; ++c)
        map.SetRawValue(c, 2, 0, static_cast<short>(25 * c), true);
    map.SetTopographyLimits(100, 0);
    map.SetDataDisplayLimits(100, 0);
    map.RepaintBitmapRow(2, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
    int iFirst = 0;
    int iEnd = 0;
    map.GetBitmapLinesOfRow(2, &iFirst, &iEnd);
    ASSERT_LT(iFirst, iEnd);
    int W = 0;
    map.GetBitmapSize(&W, nullptr);
    const BYTE* pBits = map.GetBitmapBits(1);
    for (int c = 0; c < 4; ++c)
    {
        const BYTE* pPixel = pBits + (static_cast<std::size_t>(iFirst) * W + c) * 3;
        const int iIndex = 25 * c * 256 / 100;
        EXPECT_EQ(pPixel[0], 7) << c;
        EXPECT_EQ(pPixel[1], 255 - iIndex) << c;
        EXPECT_EQ(pPixel[2], iIndex) << c;
    }
}

TEST(AcquiredSpectroscopyMapTest, CorrectionsSubtractTheMeanOrTheLineOfTheSamples)
{
    const struct
    {
        bool bLine;
        int iStep;
        std::vector<int> values;
        std::vector<int> expected;
    } cases[] = {
        {false, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {-3, -2, -1, 0, 0, 1, 2, 3}},
        // Samples 0 and 4: mean 3.
        {false, 4, {1, 2, 3, 4, 5, 6, 7, 8}, {-2, -1, 0, 1, 2, 3, 4, 5}},
        // A step beyond half the count is half the count.
        {false, 100, {1, 2, 3, 4, 5, 6, 7, 8}, {-2, -1, 0, 1, 2, 3, 4, 5}},
        {false, 0, {7}, {0}},
        {true, 1, {10, 13, 16, 19, 22, 25, 28, 31}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {true, 2, {10, 13, 16, 19, 22, 25, 28, 31}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // A single sample has no slope: the value is the line.
        {true, 0, {-9}, {0}},
        {true, 1, {0, 10, 0, 10}, {-2, 6, -6, 2}},
    };
    for (const auto& c : cases)
    {
        std::vector<int> line = c.values;
        if (c.bLine)
            Map::SubtractLine(line.data(), static_cast<int>(line.size()), c.iStep);
        else
            Map::SubtractMean(line.data(), static_cast<int>(line.size()), c.iStep);
        EXPECT_EQ(line, c.expected) << (c.bLine ? "line" : "mean") << " step " << c.iStep;
    }
}

TEST(AcquiredSpectroscopyMapTest, MarkersShowTheRowInEveryCellAndTheColumnInTheTopography)
{
    constexpr COLORREF RED = RGB(255, 0, 0);
    constexpr COLORREF BLUE = RGB(0, 0, 255);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 500, 400));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    for (const int iRows : {1, 3})
    {
        AcquiredMap acquired(iRows, 8, 3);
        Map& map = acquired.map;
        map.SetExpandedLayout(true);
        map.ComputeLayout(20, 20, 480, 380);
        dc.FillSolidRect(0, 0, 500, 400, RGB(255, 255, 255));
        map.DrawRowMarkers(&dc, iRows - 1, RED);
        map.DrawColumnMarker(&dc, 4, BLUE);
        for (int iCell = 0; iCell < Map::EXPANDED_CELLS; ++iCell)
        {
            // One row marks the top; the last of three the bottom.
            const int y = map.GetCellTop(iCell) + (iRows == 1 ? 0 : map.GetCellHeight(iCell));
            EXPECT_EQ(dc.GetPixel(map.GetCellLeft(iCell) - 3, y + 1), RED) << iRows << " " << iCell;
            EXPECT_EQ(dc.GetPixel(map.GetCellLeft(iCell) - 3, y + 2), RGB(255, 255, 255));
            EXPECT_EQ(dc.GetPixel(map.GetCellLeft(iCell), y), RGB(255, 255, 255));
        }
        const int x = map.GetCellLeft(0) + map.GetCellWidth(0) / 2;
        EXPECT_EQ(dc.GetPixel(x, map.GetCellTop(0) + map.GetCellHeight(0) / 2), BLUE);
        // The line stays within the cell.
        EXPECT_NE(dc.GetPixel(x, map.GetCellTop(0) + map.GetCellHeight(0) + 1), BLUE);
        EXPECT_NE(dc.GetPixel(x, map.GetCellTop(0) - 1), BLUE);
    }
    dc.SelectObject(pOld);
}

bool Near(COLORREF a, COLORREF b)
{
    constexpr int TOLERANCE = 24;
    return std::abs(GetRValue(a) - GetRValue(b)) <= TOLERANCE &&
           std::abs(GetGValue(a) - GetGValue(b)) <= TOLERANCE &&
           std::abs(GetBValue(a) - GetBValue(b)) <= TOLERANCE;
}

// A new line draws only its row's bands of the cells, where a whole drawing puts that row.
TEST(AcquiredSpectroscopyMapTest, ALineDrawsItsRowsBandOfEveryCellAsAWholeDrawingDoes)
{
    constexpr int ROWS = 4;
    constexpr int WIDTH = 640;
    constexpr int HEIGHT = 480;
    // The labels of a whole drawing need the fonts.
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CDC lines;
    CDC whole;
    ASSERT_TRUE(lines.CreateCompatibleDC(nullptr) && whole.CreateCompatibleDC(nullptr));
    CBitmap linesBitmap;
    CBitmap wholeBitmap;
    ASSERT_TRUE(linesBitmap.CreateCompatibleBitmap(&lines, WIDTH, HEIGHT) &&
                wholeBitmap.CreateCompatibleBitmap(&whole, WIDTH, HEIGHT));
    CBitmap* pOldLines = lines.SelectObject(&linesBitmap);
    CBitmap* pOldWhole = whole.SelectObject(&wholeBitmap);
    for (const bool bExpanded : {true, false})
    {
        SCOPED_TRACE(bExpanded ? "expanded" : "mosaic");
        AcquiredMap acquired(ROWS, 8, 3);
        Map& map = acquired.map;
        map.SetExpandedLayout(bExpanded);
        map.ComputeLayout(0, 0, WIDTH, HEIGHT);
        map.SetTopographyLimits(100, 0);
        map.SetDataDisplayLimits(100, 0);
        for (int r = 0; r < ROWS; ++r)
            map.RepaintBitmapRow(r, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
        lines.FillSolidRect(0, 0, WIDTH, HEIGHT, RGB(0, 0, 255));
        map.DrawImages(&lines, false);
        // Row 1 turns white.
        for (int c = 0; c < 8; ++c)
        {
            map.SetTopographyValue(c, 1, 100);
            for (int k = 0; k < 3; ++k)
                map.SetRawValue(c, 1, k, 100, true);
        }
        map.RepaintBitmapRow(1, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
        int iFirst = 0;
        int iEnd = 0;
        map.GetBitmapLinesOfRow(1, &iFirst, &iEnd);
        ASSERT_LT(iFirst, iEnd);
        map.DrawBitmapLines(&lines, iFirst, iEnd);
        whole.FillSolidRect(0, 0, WIDTH, HEIGHT, RGB(0, 0, 255));
        map.DrawImages(&whole, false);
        int iCells = 0;
        map.ForEachDrawnImage(
            [&](int, int iCell, int)
            {
                ++iCells;
                const int x = map.GetCellLeft(iCell) + map.GetCellWidth(iCell) / 2;
                for (int r = 0; r < ROWS; ++r)
                {
                    const int y = map.GetCellTop(iCell) + map.GetCellHeight(iCell) * (2 * r + 1) / (2 * ROWS);
                    // The smoothing of a whole stretch blends neighbouring rows a little.
                    EXPECT_TRUE(Near(lines.GetPixel(x, y), whole.GetPixel(x, y)))
                        << "cell " << iCell << " row " << r;
                    EXPECT_TRUE(Near(lines.GetPixel(x, y), r == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0)))
                        << "cell " << iCell << " row " << r;
                }
            });
        // The topography and the three ramp points in either layout.
        EXPECT_EQ(iCells, 4);
    }
    lines.SelectObject(pOldLines);
    whole.SelectObject(pOldWhole);
}

TEST(AcquiredSpectroscopyMapTest, WithoutAnAcquisitionARampValueIsTheStoredMeasure)
{
    Map map("Image Forward with Forward Ramps", "Forward");
    map.SetRampValue(0, CMeasure(0.5, "V"));
    EXPECT_EQ(map.GetRampValue(0), CMeasure(0.5, "V"));
}

// The acquisition stores raw values and topography while the live view repaints rows and reads
// values back; every value read is one the writer stored, and the end state is complete.
TEST(AcquiredSpectroscopyMapTest, AViewRepaintsWhileTheAcquisitionFillsTheMap)
{
    constexpr int ROWS = 16;
    constexpr int COLUMNS = 32;
    constexpr int POINTS = 8;
    AcquiredMap acquired(ROWS, COLUMNS, POINTS);
    Map& map = acquired.map;
    map.SetTopographyLimits(1000, 0);
    map.SetDataDisplayLimits(1000, 0);
    auto valueAt = [](int c, int r, int k) { return static_cast<short>(-(r * 37 + c * 5 + k + 1)); };
    std::atomic<int> rowsDone{0};
    std::thread writer(
        [&]
        {
            for (int r = 0; r < ROWS; ++r)
            {
                for (int c = 0; c < COLUMNS; ++c)
                {
                    for (int k = 0; k < POINTS; ++k)
                    {
                        map.SetRawValue(c, r, k, valueAt(c, r, k), true);
                        map.SetRawValue(c, r, k, valueAt(c, r, k), false);
                    }
                    map.SetTopographyValue(c, r, static_cast<short>(r + c));
                }
                rowsDone.store(r + 1, std::memory_order_release);
            }
        });
    int iBadReads = 0;
    while (rowsDone.load(std::memory_order_acquire) < ROWS)
        for (int r = 0; r < ROWS; ++r)
        {
            map.RepaintBitmapRow(r, Map::CORRECTION_MEAN, Map::CORRECTION_LINE);
            const short v = map.GetRawValue(COLUMNS - 1, r, POINTS - 1, true);
            iBadReads += v != 0 && v != valueAt(COLUMNS - 1, r, POINTS - 1);
        }
    writer.join();
    EXPECT_EQ(iBadReads, 0);
    for (int r = 0; r < ROWS; ++r)
    {
        map.RepaintBitmapRow(r, Map::CORRECTION_NONE, Map::CORRECTION_NONE);
        for (int c = 0; c < COLUMNS; ++c)
            for (int k = 0; k < POINTS; ++k)
                ASSERT_EQ(map.GetRawValue(c, r, k, false), valueAt(c, r, k));
    }
    EXPECT_EQ(acquired.Pixel(1, 0, COLUMNS - 1), std::abs(valueAt(COLUMNS - 1, ROWS - 1, 0)) * 256 / 1000);
}

// The acquisition reshapes its maps when a scan starts, possibly while the live view repaints the
// previous scan's rows: the shape a view reads is always one the acquisition set whole.
TEST(AcquiredSpectroscopyMapTest, AReshapeWhileAViewRepaintsGivesAWholeShape)
{
    AcquiredMap acquired(4, 8, 2);
    Map& map = acquired.map;
    std::atomic<bool> bDone{false};
    std::thread acquisition(
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                const int iRows = 4 + i % 3;
                map.Reshape(iRows, 2 * iRows, 1 + i % 2);
                map.SetTopographyValue(0, iRows - 1, static_cast<short>(i));
                map.SetTopographyLimits(100, 0);
            }
            bDone.store(true, std::memory_order_release);
        });
    int iTornShapes = 0;
    while (!bDone.load(std::memory_order_acquire))
    {
        // The view holds the lock across the reads that must agree.
        EnterCriticalSection(map.GetLock());
        iTornShapes += map.GetNumberOfColumns() != 2 * map.GetNumberOfRows();
        LeaveCriticalSection(map.GetLock());
        for (int r = 0; r < 6; ++r)
            map.RepaintBitmapRow(r, Map::CORRECTION_MEAN, Map::CORRECTION_NONE);
    }
    acquisition.join();
    EXPECT_EQ(iTornShapes, 0);
    EXPECT_EQ(map.GetNumberOfRows(), 4 + 199 % 3);
    EXPECT_EQ(map.GetTopography()->m_mxData[map.GetNumberOfRows() - 1][0], 199);
}
} // namespace
