#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "common/ProcessLogTest.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/ImageSTM.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr int BACKGROUND = CImageSTM::LABEL_BACKGROUND;

// A grain image from rows of labels; 10 nm a pixel.
std::unique_ptr<CImageSTM> MakeGrains(std::initializer_list<std::initializer_list<int>> rows)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows)
    {
        int c = 0;
        for (int value : row)
            pImage->m_mxData[r][c++] = value;
        r++;
    }
    pImage->SetXAmplitude(CMeasure(10.0 * pImage->GetColumns(), "nm"));
    pImage->SetYAmplitude(CMeasure(10.0 * pImage->GetRows(), "nm"));
    return pImage;
}

int MapAt(const CGraphicLayerPerimeters& layer, int row, int column)
{
    return static_cast<int>(layer.GetPerimeterMap()->m_mxData[row][column]);
}
} // namespace

TEST(GraphicLayerPerimeters, OutlinesOfOneGrainAndOfAll)
{
    const int A = 16382;
    const int B = 16381;
    auto pGrains = MakeGrains({
        {BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND},
        {BACKGROUND, A, A, A, BACKGROUND, BACKGROUND},
        {BACKGROUND, A, A, A, BACKGROUND, BACKGROUND},
        {BACKGROUND, A, A, A, BACKGROUND, BACKGROUND},
        {BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, B, BACKGROUND},
        {BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, B, BACKGROUND},
    });
    CGraphicLayerPerimeters layer;
    EXPECT_TRUE(layer.FindPerimeters(pGrains.get(), true, -1));
    // Touching at a corner, both grains are traced in one run under the first one's label.
    ASSERT_EQ(layer.GetGrainRects().size(), 1u);
    EXPECT_EQ(layer.GetGrainRects()[0].left, 1);
    EXPECT_EQ(layer.GetGrainRects()[0].bottom, 5);
    EXPECT_EQ(MapAt(layer, 1, 1), A);
    EXPECT_EQ(MapAt(layer, 2, 2), CGraphicLayerPerimeters::MAP_INSIDE);
    // A grain one pixel wide carries its outline everywhere.
    EXPECT_EQ(MapAt(layer, 4, 4), A);
    EXPECT_EQ(MapAt(layer, 5, 4), A);
    EXPECT_EQ(MapAt(layer, 0, 0), BACKGROUND);

    EXPECT_TRUE(layer.FindPerimeters(pGrains.get(), true, B));
    EXPECT_EQ(MapAt(layer, 4, 4), B);

    EXPECT_FALSE(layer.FindPerimeters(pGrains.get(), false, -1));
    for (int r = 0; r < 6; r++)
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(MapAt(layer, r, c), BACKGROUND);

    CGraphicLayerPerimeters copy(&layer);
    EXPECT_EQ(copy.GetName(), "Perimeters");
    EXPECT_TRUE(copy.GetGrainRects().empty());
    EXPECT_EQ(copy.GetPerimeterMap()->GetRows(), 6);
}

TEST(GraphicLayerPerimeters, BorderPixelsOnTheImageEdgeLookAtDiagonals)
{
    const int A = 16382;
    auto pGrains = MakeGrains({
        {A, A, A},
        {A, A, BACKGROUND},
        {A, A, A},
    });
    // (column 1, row 0) sees the background only diagonally: a border pixel on the edge.
    EXPECT_TRUE(CGraphicLayerPerimeters::IsBorderPixel(1, 0, pGrains.get()));
    EXPECT_TRUE(CGraphicLayerPerimeters::IsBorderPixel(1, 1, pGrains.get()));
    EXPECT_FALSE(CGraphicLayerPerimeters::IsBorderPixel(0, 1, pGrains.get()));
    EXPECT_FALSE(CGraphicLayerPerimeters::IsBorderPixel(2, 1, pGrains.get()));
    EXPECT_FALSE(CGraphicLayerPerimeters::IsBorderPixel(-1, 0, pGrains.get()));
}

TEST(GraphicLayerPerimeters, LengthOfAnIsolatedPixelAndWithoutImage)
{
    PerimeterStep_t steps[PERIMETER_STEP_COUNT] = {};
    steps[0] = {0.0, 0.0, 2.0};
    auto pGrains = MakeGrains({{BACKGROUND, BACKGROUND, BACKGROUND},
                               {BACKGROUND, 16382, BACKGROUND},
                               {BACKGROUND, BACKGROUND, BACKGROUND}});
    CGraphicLayerPerimeters layer;
    double lengths[1] = {0.0};
    CString unit;
    const CMeasure total = layer.GetPerimeterLength(steps, pGrains.get(), lengths, 1, &unit, -1, false);
    EXPECT_EQ(unit, "\xC5");
    EXPECT_NEAR(lengths[0], 2.0 * std::sqrt(2.0) * 100.0, 1e-9);
    EXPECT_NEAR(total.GetValue("\xC5"), lengths[0], 1e-9);

    const CMeasure error = layer.GetPerimeterLength(steps, nullptr, lengths, 1, &unit, -1, false);
    EXPECT_EQ(error.GetValue(""), -1.0);
    EXPECT_EQ(error.GetUnit(), "Error");
}

TEST(GraphicLayerCenters, CrossesAreSizedByThePointCount)
{
    CGraphicLayerCenters layer;
    EXPECT_EQ(layer.GetName(), "Centers");
    EXPECT_EQ(layer.GetColor(), RGB(0, 192, 0));
    EXPECT_EQ(layer.GetCenters(), nullptr);
    layer.SetNumberOfCenters(1);
    layer.GetCenters()[0] = CRealPoint(0.5, 0.5);
    layer.DrawScaled(nullptr, 200, 100, nullptr, 0, 0);
    const POINT pixel = layer.ToPixel(0.5, 0.5);
    EXPECT_EQ(pixel.x, 100);
    EXPECT_EQ(pixel.y, 50);
    EXPECT_EQ(layer.GetArmLength(200, 100), 5);
    EXPECT_EQ(layer.GetArmLength(10, 10), 1);
    layer.SetNumberOfCenters(400);
    EXPECT_EQ(layer.GetArmLength(200, 200), 2);

    std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(&layer));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(static_cast<CGraphicLayerCenters*>(pCopy.get())->GetNumberOfCenters(), 400);
    EXPECT_FALSE(pCopy->IsSavedWithImage());
}

class GraphicLayerPerimetersDrawingTest : public GuiTest
{
};

TEST_F(GraphicLayerPerimetersDrawingTest, OutlinesAreChainedAlongASpanningForestAndDrawnMirrored)
{
    const int A = 16382;
    const int B = 16381;
    // A ring of eight pixels around a hole and a grain one pixel wide.
    auto pGrains = MakeGrains({
        {A, A, A, BACKGROUND, BACKGROUND},
        {A, BACKGROUND, A, BACKGROUND, B},
        {A, A, A, BACKGROUND, B},
        {BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, B},
    });
    CGraphicLayerPerimeters layer;
    layer.SetActive(TRUE);
    ASSERT_TRUE(layer.FindPerimeters(pGrains.get(), true, -1));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 5, 4);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 5, 4, RGB(0, 0, 0));
    layer.Draw(&dc, SIZE{5, 4}, 0, 0, 0);
    // Eleven outline pixels in two trees: one root each, every other point one step from its
    // parent.
    ASSERT_EQ(layer.GetPointCount(), 11);
    int roots = 0;
    for (int i = 0; i < layer.GetPointCount(); ++i)
    {
        if (layer.GetParent(i) < 0)
        {
            ++roots;
            EXPECT_EQ(layer.GetStepLength(i), 0.0);
            continue;
        }
        const POINT p = layer.GetPoint(i);
        const POINT q = layer.GetPoint(layer.GetParent(i));
        EXPECT_LE(std::abs(p.x - q.x), 1);
        EXPECT_LE(std::abs(p.y - q.y), 1);
        // Between pixel centres: 50 nm over four column steps, 40 nm over three row steps.
        const double dx = 500.0 / 4;
        const double dy = 400.0 / 3;
        const double expected = p.x == q.x ? dy : (p.y == q.y ? dx : std::sqrt(dx * dx + dy * dy));
        EXPECT_NEAR(layer.GetStepLength(i), expected, 1e-9);
    }
    EXPECT_EQ(roots, 2);
    // At the image's own size pixel (0, 0) of the data is the drawing's far corner.
    EXPECT_EQ(layer.MapToDevice(0, 0).x, 4);
    EXPECT_EQ(layer.MapToDevice(0, 0).y, 3);
    // The single-pixel-wide grain (column 4, rows 1 to 3) is drawn at column 0, rows 2 to 0.
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(40, 252, 80));
    // The hole in the ring stays dark.
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(0, 0, 0));

    // A one-row image maps by its other axis and draws without harm.
    auto pRow = MakeGrains({{A, A, A, BACKGROUND, B}});
    CGraphicLayerPerimeters row;
    row.SetActive(TRUE);
    ASSERT_TRUE(row.FindPerimeters(pRow.get(), true, -1));
    row.Draw(&dc, SIZE{5, 4}, 0, 0, 0);
    EXPECT_EQ(row.GetPointCount(), 2);
    dc.SelectObject(pOld);
}

class GraphicLayerPerimetersLogTest : public ProcessLogTest
{
};

TEST_F(GraphicLayerPerimetersLogTest, GrainsBeyondTheLengthsAreSkippedWithALogLine)
{
    // Labels 16382 and 16372: the second has index 10, beyond two lengths.
    auto pGrains = MakeGrains({{16382, BACKGROUND, 16372}});
    PerimeterStep_t steps[PERIMETER_STEP_COUNT] = {};
    for (auto& step : steps)
        step = {1.0, 1.0, 0.0};
    double lengths[2] = {0.0, 0.0};
    CGraphicLayerPerimeters layer;
    CString unit;
    layer.GetPerimeterLength(steps, pGrains.get(), lengths, 2, &unit, -1, false);
    EXPECT_GT(lengths[0], 0.0);
    EXPECT_EQ(lengths[1], 0.0);
    EXPECT_TRUE(LogContains("1 pixels of grains beyond the 2 lengths skipped"));
}
