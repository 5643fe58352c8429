#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "common/GuiTest.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
int CountItems(const CString& description)
{
    int n = 0;
    for (int at = description.Find("; "); at >= 0; at = description.Find("; ", at + 2))
        ++n;
    return n;
}

// A model lattice of the type and size at the middle of a 400 x 400 drawing.
void SetModel(CGraphicLayerLattice& layer, int type, int elements)
{
    CRedLattice& r = layer.GetRedLattice();
    r.m_iType = type;
    r.m_iElements = elements;
    r.m_lfCosine = 1.0;
    layer.m_lfRelativeX = 0.5;
    layer.m_lfRelativeY = 0.5;
    layer.m_lfRelativeRadius = 0.005;
    layer.m_lfRelativeMinimumDiagonal = 0.01;
    layer.m_lfRelativeMaximumDiagonal = 0.01 * std::sqrt(3.0);
}

void SetVectors(CGraphicLayerLattice& layer, double x0, double y0, double x1, double y1, double x2, double y2)
{
    layer.SetFlagVector(TRUE);
    layer.m_lfRelativeX0 = x0;
    layer.m_lfRelativeY0 = y0;
    layer.m_lfRelativeX1 = x1;
    layer.m_lfRelativeY1 = y1;
    layer.m_lfRelativeX2 = x2;
    layer.m_lfRelativeY2 = y2;
}

class GraphicLayerLatticeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, 400, 400);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        Clear();
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }
    void Clear() { m_dc.FillSolidRect(0, 0, 400, 400, RGB(255, 255, 255)); }
    std::set<COLORREF> Colours()
    {
        std::set<COLORREF> colours;
        for (int y = 0; y < 400; y += 1)
            for (int x = 0; x < 400; ++x)
                colours.insert(m_dc.GetPixel(x, y));
        return colours;
    }
    void Draw(CGraphicLayerLattice& layer) { layer.Draw(&m_dc, SIZE{400, 400}, 0, 0, 0); }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
} // namespace

TEST_F(GraphicLayerLatticeTest, TheDescriptionHoldsEveryItemAndReadsBackTheSame)
{
    CGraphicLayerLattice model(LAYER_NAME_LATTICE);
    SetModel(model, CGraphicLayerLattice::TYPE_7X7_TOTAL, 3);
    model.GetRedLattice().m_lfSet = 3;
    model.GetRedLattice().m_bOn = TRUE;
    model.GetRedLattice().m_arrColors[2] = RGB(1, 2, 3);
    model.SetBlackNet(TRUE);
    model.SetActive(FALSE);
    const CString description = model.GetDescription();
    EXPECT_EQ(CountItems(description), 30);
    EXPECT_EQ(description.Left(40), "Name: Lattice; Active: No; Black Net: Ye");
    CGraphicLayerLattice read;
    read.ReadFromHeader(nullptr, description);
    EXPECT_EQ(read.GetDescription(), description);
    EXPECT_EQ(read.GetRedLattice().m_lfSet, 3.0);
    EXPECT_EQ(read.GetRedLattice().m_arrColors[2], RGB(1, 2, 3));
    EXPECT_FALSE(read.IsActive());

    CGraphicLayerLattice vectors(LAYER_NAME_LATTICE);
    SetVectors(vectors, 0.5, 0.5, 0.6, 0.5, 0.55, 0.4);
    vectors.SetV1Angle(12.5);
    vectors.m_lfLengthVector2 = 7.0;
    vectors.m_lfTotalLengthVector2 = 9.0;
    const CString withVectors = vectors.GetDescription();
    // The vector block adds 27 items, its "Vector: " key without a value.
    EXPECT_EQ(CountItems(withVectors) + 1, 57);
    EXPECT_NE(withVectors.Find("V1 angle12.500000; "), -1);
    CGraphicLayerLattice readVectors;
    readVectors.ReadFromHeader(nullptr, withVectors);
    EXPECT_EQ(readVectors.GetDescription(), withVectors);
    EXPECT_EQ(readVectors.GetV1Angle(), 12.5);

    // Absent items take their fallbacks; plain keys are not confused with their relative partners.
    CGraphicLayerLattice drawn;
    drawn.DrawScaled(&m_dc, 400, 300, nullptr, 0, 0);
    drawn.ReadFromHeader(nullptr, "Name: Lattice; Flag Vector: Yes; X: 10.000000; Relative X: 0.250000; "
                                  "Length vector 2: 5.000000; X1 Orig: 100.000000; Y2 Orig: 30.000000; ");
    EXPECT_EQ(drawn.GetRedLattice().m_lfCenterX, 10.0);
    EXPECT_EQ(drawn.m_lfRelativeX, 0.25);
    EXPECT_EQ(drawn.m_lfTotalLengthVector2, 5.0);
    EXPECT_EQ(drawn.m_lfRelativeX1Orig, 0.25);
    EXPECT_EQ(drawn.m_lfRelativeY2Orig, 0.1);
    EXPECT_EQ(drawn.GetV1Angle(), 0.0);
    // Without the switch the block is ignored; a word neither Yes nor No keeps the switch.
    CGraphicLayerLattice plain;
    plain.ReadFromHeader(nullptr, "Name: Lattice; Active: Maybe; Flag Vector: No; X0: 5.000000; ");
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(plain.m_lfX0, 0.0);
}

TEST_F(GraphicLayerLatticeTest, ModelsStopWhereTheirPointListFills)
{
    const struct
    {
        int type;
        int elements;
        int points;
        bool bDrawn;
    } cases[] = {
        {CGraphicLayerLattice::TYPE_5X5_SIMPLE, 26, 28 * 26 * 26, true},
        {CGraphicLayerLattice::TYPE_7X7_TOTAL, 26, 28 * 26 * 26, true},
        {CGraphicLayerLattice::TYPE_5X5_TOTAL, 27, CGraphicLayerLattice::MAX_POINTS, true},
        {CGraphicLayerLattice::TYPE_7X7_SIMPLE, 27, CGraphicLayerLattice::MAX_POINTS, true},
        {CGraphicLayerLattice::TYPE_HEXAGON, 71, 141 * 141 + 1, true},
        {CGraphicLayerLattice::TYPE_SQUARE, 71, 141 * 141 + 1, true},
        {CGraphicLayerLattice::TYPE_HEXAGON, 72, CGraphicLayerLattice::MAX_POINTS, false},
        {CGraphicLayerLattice::TYPE_SQUARE, 72, CGraphicLayerLattice::MAX_POINTS, false},
        {CGraphicLayerLattice::TYPE_SQUARE, 0, 1, true},
        {CGraphicLayerLattice::TYPE_SI111, 5, 81, true},
        {CGraphicLayerLattice::TYPE_HONEYCOMB, 5, 81, true},
        {9, 3, 26, true},
    };
    for (const auto& c : cases)
    {
        CGraphicLayerLattice layer(LAYER_NAME_LATTICE);
        SetModel(layer, c.type, c.elements);
        Clear();
        Draw(layer);
        EXPECT_EQ(layer.GetPointCount(), c.points) << c.type << " " << c.elements;
        EXPECT_EQ(Colours().size() > 1, c.bDrawn) << c.type << " " << c.elements;
    }

    // An unknown type puts every point on the centre; a hidden layer draws nothing.
    CGraphicLayerLattice unknown(LAYER_NAME_LATTICE);
    SetModel(unknown, 9, 3);
    Clear();
    Draw(unknown);
    for (int i = 0; i < unknown.GetPointCount(); ++i)
        EXPECT_EQ(unknown.GetPoint(i).x, 200);
    unknown.SetActive(FALSE);
    Clear();
    Draw(unknown);
    EXPECT_EQ(Colours().size(), 1u);
}

TEST_F(GraphicLayerLatticeTest, BlackNetDrawsTheModelInBlackButTheVectorsKeepTheirColours)
{
    CGraphicLayerLattice model(LAYER_NAME_LATTICE);
    SetModel(model, CGraphicLayerLattice::TYPE_5X5_TOTAL, 4);
    model.m_lfRelativeMinimumDiagonal = 0.1;
    model.m_lfRelativeMaximumDiagonal = 0.1 * std::sqrt(3.0);
    model.SetBlackNet(TRUE);
    Draw(model);
    EXPECT_EQ(Colours(), (std::set<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));

    CGraphicLayerLattice vectors(LAYER_NAME_LATTICE);
    SetVectors(vectors, 0.5, 0.5, 0.6, 0.5, 0.55, 0.4);
    vectors.SetBlackNet(TRUE);
    Clear();
    Draw(vectors);
    const std::set<COLORREF> colours = Colours();
    EXPECT_TRUE(colours.count(RGB(252, 40, 40)));
    EXPECT_TRUE(colours.count(RGB(0, 70, 255)));
    EXPECT_GT(vectors.GetNodeCount(), 0);

    // Three points on one line draw nothing and list nothing.
    CGraphicLayerLattice flat(LAYER_NAME_LATTICE);
    SetVectors(flat, 0.2, 0.5, 0.4, 0.5, 0.6, 0.5);
    Clear();
    Draw(flat);
    EXPECT_EQ(Colours().size(), 1u);
    EXPECT_EQ(flat.GetPointCount(), 0);
}

TEST_F(GraphicLayerLatticeTest, NearlyParallelVectorsStayWithinTheLineBound)
{
    CGraphicLayerLattice layer(LAYER_NAME_LATTICE);
    layer.DrawScaled(&m_dc, 400, 400, nullptr, 0, 0);
    const double angle = 1e-12;
    const int lines = layer.DrawNet(&m_dc, 200, 200, 210, 200, 200 + 10 * std::cos(angle),
                                    200 + 10 * std::sin(angle), true, false, 1.0);
    EXPECT_LE(lines, CGraphicLayerLattice::MAX_NET_LINES);
    EXPECT_LE(layer.GetNodeCount(), CGraphicLayerLattice::MAX_POINTS);
    // The same lattice through the whole drawing.
    SetVectors(layer, 0.5, 0.5, 0.525, 0.5, 0.5 + 0.025 * std::cos(1e-9), 0.5 + 0.025 * std::sin(1e-9));
    Draw(layer);
    EXPECT_LE(layer.GetPointCount(), CGraphicLayerLattice::MAX_POINTS);
}

TEST_F(GraphicLayerLatticeTest, LatticeLayersComeFromBothHeaderFormsAndCopyTheirPoints)
{
    CGraphicLayerLattice saved(LAYER_NAME_LATTICE);
    SetModel(saved, CGraphicLayerLattice::TYPE_HEXAGON, 3);
    Draw(saved);
    ASSERT_EQ(saved.GetPointCount(), 26);

    std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(&saved));
    auto* pCopied = dynamic_cast<CGraphicLayerLattice*>(pCopy.get());
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->GetPointCount(), 26);
    EXPECT_EQ(pCopied->GetPoint(25).x, saved.GetPoint(25).x);
    EXPECT_EQ(pCopied->GetDrawWidth(), 0);
    EXPECT_EQ(pCopied->GetNodeBoxCorner(0), CRealPoint(0, 0));

    // In the list of layers.
    CImageSTM image;
    saved.WriteToHeader(image.GetHeader(), 3);
    image.GetHeader()->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, 4);
    CCommonSTMViewInterface view;
    ASSERT_TRUE(view.CreateDefaultLayers());
    view.ReadLayersFromHeader(&image);
    ASSERT_EQ(view.GetLayerCount(), 4);
    auto* pRead = dynamic_cast<CGraphicLayerLattice*>(view.GetLayer(3));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetRedLattice().m_iType, CGraphicLayerLattice::TYPE_HEXAGON);

    // The older form alone: read, and its key gone once the layer is made.
    CImageSTM old;
    old.GetHeader()->SetString(CGraphicLayer::OLD_SECTION, CGraphicLayer::OLD_KEY_LATTICE,
                               saved.GetDescription());
    old.GetHeader()->SetString(CGraphicLayer::SECTION, "Layer 1", "Name: Scalebar; Active: No; ");
    old.GetHeader()->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, 2);
    CCommonSTMViewInterface oldView;
    ASSERT_TRUE(oldView.CreateDefaultLayers());
    oldView.GetLayer(1)->SetActive(TRUE);
    std::unique_ptr<CArray<CGraphicLayer*>> pLayers(
        CGraphicLayer::CreateLayersFromHeader(old.GetHeader(), &oldView));
    ASSERT_EQ(pLayers->GetSize(), 1);
    std::unique_ptr<CGraphicLayer> pOld((*pLayers)[0]);
    EXPECT_NE(dynamic_cast<CGraphicLayerLattice*>(pOld.get()), nullptr);
    EXPECT_FALSE(old.GetHeader()->HasKey(CGraphicLayer::OLD_SECTION, CGraphicLayer::OLD_KEY_LATTICE));
    EXPECT_TRUE(oldView.GetLayer(1)->IsActive()) << "nothing but the lattice is read from the older form";
}
