#include <cmath>
#include <memory>
#include <vector>

#include "data/ButtonLayered.h"
#include "data/Curve.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerScalebar.h"
#include "data_model/PreviewButtonTest.h"
#include "foundation/ImageHeader.h"

namespace
{
constexpr COLORREF RED = RGB(255, 0, 0);

// A layer that notes the sizes it is drawn at and marks the top-left pixel.
class CRecordingLayer : public CGraphicLayer
{
public:
    explicit CRecordingLayer(std::vector<SIZE>* pSizes) : m_pSizes(pSizes) {}
    void Draw(CDC* pDC, SIZE size, int, int, int) override
    {
        m_pSizes->push_back(size);
        pDC->SetPixel(0, 0, RED);
    }
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

private:
    std::vector<SIZE>* m_pSizes;
};

// The base image, then two layers that record their drawings.
class ButtonLayeredTest : public PreviewButtonTest
{
protected:
    void SetUp() override
    {
        PreviewButtonTest::SetUp();
        m_layers.Add(&m_base);
        m_layers.Add(&m_first);
        m_layers.Add(&m_second);
    }

    std::vector<SIZE> m_arrSizes;
    CRecordingLayer m_base{&m_arrBaseSizes};
    CRecordingLayer m_first{&m_arrSizes};
    CRecordingLayer m_second{&m_arrSizes};
    std::vector<SIZE> m_arrBaseSizes;
    CArray<CGraphicLayer*> m_layers;
};
} // namespace

TEST_F(ButtonLayeredTest, ThePictureIsFittedIntoTheClientWithItsAspect)
{
    static constexpr struct
    {
        int columns;
        int rows;
        int width;
        int height;
        SIZE fitted;
    } CASES[] = {
        {300, 200, 100, 100, {100, 66}}, {200, 300, 100, 100, {66, 100}}, {100, 100, 80, 40, {40, 40}},
        {0, 100, 100, 100, {0, 0}},      {100, 100, 0, 100, {0, 0}},
    };
    for (const auto& c : CASES)
    {
        const SIZE fitted = CButtonLayered::FittedSize(c.columns, c.rows, c.width, c.height);
        EXPECT_EQ(fitted.cx, c.fitted.cx) << c.columns << " x " << c.rows;
        EXPECT_EQ(fitted.cy, c.fitted.cy) << c.columns << " x " << c.rows;
    }
}

TEST_F(ButtonLayeredTest, TheOverlaysAreDrawnInOrderAtTheFittedSizeOverThePreview)
{
    CButtonLayered button;
    Place(&button, CRect(0, 0, 100, 100));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(200, 300);
    ASSERT_TRUE(button.SetGraph(pImage.get()));
    button.InitPreview();
    button.SetLayers(&m_layers);
    m_second.SetActive(FALSE);
    Repaint(&button);
    ASSERT_EQ(m_arrSizes.size(), 1u);
    EXPECT_EQ(m_arrSizes[0].cx, 100);
    EXPECT_EQ(m_arrSizes[0].cy, 66);
    // Layer 0 is the image: the preview is drawn there, and the layer itself is not.
    EXPECT_TRUE(m_arrBaseSizes.empty());
    EXPECT_EQ(pImage->m_sizeDrawn.cx, 100);
    EXPECT_EQ(Shown(&button, 0, 0), RED);
    EXPECT_EQ(Shown(&button, 50, 65), RGB(0, 0, 0));

    // An inactive layer 0 leaves the overlays without the image under them.
    m_base.SetActive(FALSE);
    Fill(&button, RGB(0, 0, 255));
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_EQ(Shown(&button, 50, 65), RGB(0, 0, 255));
    EXPECT_EQ(m_arrSizes.size(), 2u);
}

TEST_F(ButtonLayeredTest, A3DImageDrawsOnlyThePreviewAndOtherGraphsIgnoreTheLayers)
{
    CButtonLayered button;
    Place(&button, CRect(0, 0, 64, 64));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(16, 16);
    pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_VIEW_TYPE, "3d");
    ASSERT_TRUE(button.SetGraph(pImage.get()));
    button.InitPreview();
    button.SetLayers(&m_layers);
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_TRUE(m_arrSizes.empty());
    EXPECT_TRUE(m_arrBaseSizes.empty());
    EXPECT_EQ(pImage->m_sizeDrawn.cx, 64);

    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, 3, true);
    for (int j = 0; j < 3; ++j)
        pCurve->SetPoint(0, j, j, j);
    pCurve->UpdateLimits(false);
    ASSERT_TRUE(button.SetGraph(pCurve.get()));
    Fill(&button, RED);
    button.DrawItem(&item);
    EXPECT_TRUE(m_arrSizes.empty());
    // The curve drew its background over the button.
    EXPECT_NE(Shown(&button, 32, 32), RED);
}

TEST_F(ButtonLayeredTest, WithoutLayersOrGraphNothingIsDrawn)
{
    CButtonLayered button;
    Place(&button, CRect(0, 0, 40, 40));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(40, 40);
    button.SetGraph(pImage.get());
    button.InitPreview();
    Fill(&button, RED);
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_EQ(Shown(&button, 20, 20), RED);
    EXPECT_EQ(pImage->m_sizeDrawn.cx, 0);

    button.SetGraph(nullptr);
    button.SetLayers(&m_layers);
    button.DrawItem(&item);
    EXPECT_EQ(Shown(&button, 20, 20), RED);
    EXPECT_TRUE(m_arrSizes.empty());
}

TEST_F(ButtonLayeredTest, AFlatImageKeepsItsColourScale)
{
    CButtonLayered button;
    Place(&button, CRect(0, 0, 32, 32));
    const std::unique_ptr<CImageSTM> pFlat = MakeImage(8, 8, [](int, int) { return 5.0; });
    pFlat->m_fColourScale = 3.0f;
    button.SetGraph(pFlat.get());
    button.InitPreview();
    button.SetLayers(&m_layers);
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_EQ(pFlat->m_fColourScale, 3.0f);

    const std::unique_ptr<CImageSTM> pRamp = MakeRamp(8, 8);
    button.SetGraph(pRamp.get());
    button.Refresh(FALSE, TRUE);
    EXPECT_EQ(pRamp->m_fColourScale, 128.0f / 7.0f);
}

TEST_F(ButtonLayeredTest, OwnedCopiesReplaceTheCopiesBeforeThemAndKeepTheirPlaces)
{
    CGraphicLayerScalebar scaleBar;
    CArray<CGraphicLayer*> layers;
    layers.Add(&scaleBar);
    // A layer of a kind that has no copy keeps its place empty.
    layers.Add(&m_first);
    layers.Add(nullptr);

    CButtonLayered button;
    button.SetLayersCopy(layers);
    const CArray<CGraphicLayer*>* pFirstCopies = button.GetLayers();
    ASSERT_NE(pFirstCopies, nullptr);
    ASSERT_EQ(pFirstCopies->GetSize(), 3);
    EXPECT_NE(pFirstCopies->GetAt(0), &scaleBar);
    EXPECT_STREQ(pFirstCopies->GetAt(0)->GetRuntimeClassName(), scaleBar.GetRuntimeClassName());
    EXPECT_EQ(pFirstCopies->GetAt(1), nullptr);
    EXPECT_EQ(pFirstCopies->GetAt(2), nullptr);
    // The first copies go (the sanitizers see to any that would not), the second stay till the end.
    button.SetLayersCopy(layers);
    ASSERT_NE(button.GetLayers(), nullptr);
    EXPECT_EQ(button.GetLayers()->GetSize(), 3);
    // Showing the caller's list lets the owned copies go too.
    button.SetLayers(&m_layers);
    EXPECT_EQ(button.GetLayers(), &m_layers);
}
