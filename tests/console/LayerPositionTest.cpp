#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "common/GuiTest.h"
#include "console/ButtonXYPosition.h"
#include "console/LayerPosition.h"
#include "console/LayerPositionAxes.h"
#include "console/LayerPositionFigure.h"
#include "console/PositionLineSettings.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"

namespace
{
constexpr int SIDE = 40;
constexpr COLORREF RED = RGB(250, 10, 20);
constexpr COLORREF GREEN = RGB(0, 128, 0);

// Position layers on an XY picture of SIDE x SIDE pixels that has no scanner to map: the layers
// are painted as they are told.
class LayerPositionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0, nullptr));
        ASSERT_TRUE(
            m_owner.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, SIDE, SIDE), &m_host, 1));
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        m_host.DestroyWindow();
        GuiTest::TearDown();
    }
    // The painted pixels, (x, row from the bottom).
    static std::set<std::pair<int, int>> Painted(const CLayerPosition& layer)
    {
        std::set<std::pair<int, int>> painted;
        for (int y = 0; y < layer.GetHeight(); ++y)
            for (int x = 0; x < layer.GetWidth(); ++x)
                if (layer.GetPixel(x, y) >> 24)
                    painted.insert({x, y});
        return painted;
    }
    std::unique_ptr<CLayerPosition> Prepared()
    {
        auto pLayer = std::make_unique<CLayerPosition>(9, &m_owner);
        pLayer->SetActive(true);
        EXPECT_TRUE(pLayer->Prepare());
        return pLayer;
    }

    CWnd m_host;
    CButtonXYPosition m_owner;
};
} // namespace

TEST_F(LayerPositionTest, ALineOfOnePointPaintsOneSquareEndingAtItsWidthAndWidthZeroPaintsNothing)
{
    const struct
    {
        int iWidth;
        std::set<std::pair<int, int>> painted;
    } CASES[] = {
        {0, {}},
        {1, {{10, 10}}},
        // Side 2 + 1, far corner (11, 11).
        {2, {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}},
    };
    for (const auto& c : CASES)
    {
        CLayerPosition layer(9, &m_owner);
        ASSERT_FALSE(layer.Prepare()) << "an inactive layer still makes its bitmap";
        ASSERT_EQ(layer.GetWidth(), SIDE);
        layer.DrawLine(10, 10, 10, 10, 0xFF0000FFu, 0, c.iWidth);
        EXPECT_EQ(Painted(layer), c.painted) << c.iWidth;
    }
    // Without an owner there is no bitmap to paint.
    CLayerPosition orphan(9, nullptr);
    orphan.SetActive(true);
    EXPECT_TRUE(orphan.Prepare());
    orphan.DrawLine(0, 0, 5, 5, 0xFF0000FFu, 0, 1);
    EXPECT_EQ(orphan.GetWidth(), 0);
    EXPECT_TRUE(Painted(orphan).empty());
}

TEST_F(LayerPositionTest, TheDashTypesPaintTheirStepsOfATwentyFourStepLine)
{
    const auto steps = [](auto drawn)
    {
        std::set<std::pair<int, int>> painted;
        for (int u = 0; u < 24; ++u)
            if (drawn(u))
                painted.insert({u, 5});
        return painted;
    };
    const struct
    {
        int iType;
        std::set<std::pair<int, int>> painted;
    } CASES[] = {
        {0, steps([](int) { return true; })},
        {1, steps([](int u) { return u < 18; })},
        {2, steps([](int u) { return u % 6 < 3; })},
        {3, steps([](int u) { return u <= 8 || u == 16 || u == 17; })},
        {4, {}},
        {-1, {}},
    };
    for (const auto& c : CASES)
    {
        const auto pLayer = Prepared();
        pLayer->DrawLine(0, 5, 23, 5, 0xFF00FF00u, c.iType, 1);
        EXPECT_EQ(Painted(*pLayer), c.painted) << c.iType;
    }
    // A steep line steps along its longer axis, both ends included.
    const auto pLayer = Prepared();
    pLayer->DrawLine(3, 30, 5, 20, 0xFF00FF00u, 0, 1);
    const auto painted = Painted(*pLayer);
    EXPECT_EQ(painted.size(), 11U);
    EXPECT_TRUE(painted.count({3, 30}) && painted.count({5, 20}));
}

TEST_F(LayerPositionTest, FlippedLinesCountRowsFromTheTopInTheOpaqueColourAndTheLayersLieOverThePicture)
{
    const auto pLayer = Prepared();
    pLayer->DrawLineFlipped(2, 0, 4, 0, RED, 0, 1);
    EXPECT_EQ(pLayer->GetPixel(3, SIDE - 1), 0xFFFA0A14u);
    EXPECT_EQ(pLayer->GetPixel(3, 0), 0u);
    // Over a picture (rows from the top) only its painted pixels show.
    std::vector<std::uint32_t> picture(SIDE * SIDE, 0xFFFFFFFFu);
    pLayer->LayOver(picture);
    EXPECT_EQ(picture[3], 0xFFFA0A14u);
    EXPECT_EQ(picture[5], 0xFFFFFFFFu);
    EXPECT_EQ(picture[SIDE * (SIDE - 1) + 3], 0xFFFFFFFFu);
}

TEST_F(LayerPositionTest, AtAnOpacityBelowFullTheLayerMixesWithThePictureBelow)
{
    const auto pLayer = Prepared();
    pLayer->DrawLineFlipped(0, 0, 1, 0, RGB(200, 0, 100), 0, 1);
    const struct
    {
        BYTE byAlpha;
        std::uint32_t uUnder;
        std::uint32_t uShown;
    } CASES[] = {
        {255, 0xFFFFFFFFu, 0xFFC80064u},
        {0, 0xFF102030u, 0xFF102030u},
        // 127 parts of 255 of the layer, rounded.
        {127, 0xFFFFFFFFu, 0xFFE480B2u},
        {127, 0xFF000000u, 0xFF640032u},
    };
    for (const auto& c : CASES)
    {
        std::vector<std::uint32_t> picture(SIDE * SIDE, c.uUnder);
        pLayer->LayOver(picture, c.byAlpha);
        EXPECT_EQ(picture[0], c.uShown) << int(c.byAlpha);
        // What the layer leaves unpainted stays as it was.
        EXPECT_EQ(picture[2], c.uUnder) << int(c.byAlpha);
    }
}

TEST_F(LayerPositionTest, TheAxesCrossAtTheCentreInTheirPen)
{
    const CPositionLineSettings pen(GREEN, 0, 1);
    CLayerPositionAxes axes(1, &m_owner);
    axes.SetActive(true);
    EXPECT_TRUE(axes.Prepare()) << "no pen: nothing drawn";
    EXPECT_TRUE(Painted(axes).empty());
    axes.SetStyle(&pen);
    ASSERT_TRUE(axes.Prepare());
    const auto painted = Painted(axes);
    EXPECT_EQ(painted.size(), 2U * SIDE - 1);
    EXPECT_EQ(axes.GetPixel(0, SIDE / 2), CLayerPosition::OpaquePixel(GREEN));
    EXPECT_EQ(axes.GetPixel(SIDE / 2, 0), CLayerPosition::OpaquePixel(GREEN));
    EXPECT_EQ(axes.GetPixel(SIDE / 2 + 1, 1), 0u);
}

TEST_F(LayerPositionTest, AFigureWithASourceTakesTheFirstColourInsideTheSourceOnlyWhenItsPensDiffer)
{
    const CPositionLineSettings red(RED, 0, 1);
    const CPositionLineSettings green(GREEN, 0, 1);
    CLayerPositionFigure source(3, &m_owner, nullptr);
    // The source spans x 10..20 and the rows 0 to 19 from the top.
    source.SetCorners({POINT{10, 0}, POINT{20, 0}, POINT{20, 20}, POINT{10, 20}});
    CLayerPositionFigure figure(4, &m_owner, &source);
    figure.SetActive(true);
    // The owner has no scanner: no corners, nothing painted.
    ASSERT_TRUE(figure.Prepare());
    EXPECT_FALSE(figure.HasCorners());
    EXPECT_TRUE(Painted(figure).empty());
    // A square from (5, 5) to (30, 30).
    figure.SetCorners({POINT{5, 5}, POINT{30, 5}, POINT{30, 30}, POINT{5, 30}});
    figure.SetStyles(&red, &green);
    figure.Paint();
    const auto at = [&figure](int x, int yFromTop) { return figure.GetPixel(x, SIDE - 1 - yFromTop); };
    EXPECT_EQ(at(15, 5), CLayerPosition::OpaquePixel(RED)) << "the top edge inside the band";
    EXPECT_EQ(at(25, 5), CLayerPosition::OpaquePixel(GREEN)) << "the top edge right of the band";
    EXPECT_EQ(at(5, 10), CLayerPosition::OpaquePixel(GREEN)) << "the left edge left of the band";
    EXPECT_EQ(at(15, 30), CLayerPosition::OpaquePixel(GREEN)) << "the bottom edge below the band";
    EXPECT_EQ(at(20, 5), CLayerPosition::OpaquePixel(RED)) << "the band's right edge is in it";
    EXPECT_EQ(at(15, 15), 0u);

    // Pens of one colour: four plain edges, the first in the first pen.
    CLayerPositionFigure plain(4, &m_owner, &source);
    plain.SetActive(true);
    ASSERT_TRUE(plain.Prepare());
    const CPositionLineSettings wide(GREEN, 0, 2);
    plain.SetCorners({POINT{5, 5}, POINT{30, 5}, POINT{30, 30}, POINT{5, 30}});
    plain.SetStyles(&wide, &green);
    plain.Paint();
    EXPECT_EQ(plain.GetPixel(15, SIDE - 1 - 5), CLayerPosition::OpaquePixel(GREEN));
    // Edge 0 is two wide; edge 2 one.
    EXPECT_EQ(plain.GetPixel(15, SIDE - 1 - 5 - 1), CLayerPosition::OpaquePixel(GREEN));
    EXPECT_EQ(plain.GetPixel(15, SIDE - 1 - 30 - 1), 0u);
    // A missing pen skips its edges.
    CLayerPositionFigure half(6, &m_owner, nullptr);
    half.SetActive(true);
    ASSERT_TRUE(half.Prepare());
    half.SetCorners({POINT{5, 5}, POINT{30, 5}, POINT{30, 30}, POINT{5, 30}});
    half.SetStyles(&red, nullptr);
    half.Paint();
    EXPECT_EQ(Painted(half).size(), 26U);
}
