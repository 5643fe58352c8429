#include <gtest/gtest.h>

#include <memory>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr int SIDE = 64;

class GraphicLayerImageSTMTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, SIDE, SIDE);
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_hDrawDib = DrawDibOpen();

        // A ramp, black at one corner and white at the other in the grey palette.
        m_image.SetSize(8, 8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                m_image.m_mxData[r][c] = r * 8 + c;
        m_image.UpdateLimits();
        m_image.SetXAmplitude(CMeasure(10.0, "nm"));
        m_image.SetYAmplitude(CMeasure(10.0, "nm"));
        m_image.m_hDrawDib = m_hDrawDib;
        ASSERT_TRUE(m_view.CreateDefaultLayers());
        m_pBase = dynamic_cast<CGraphicLayerImageSTM*>(m_view.GetLayer(0));
        m_pContours = dynamic_cast<CGraphicLayerContours*>(m_view.GetLayer(2));
        ASSERT_NE(m_pBase, nullptr);
        ASSERT_NE(m_pContours, nullptr);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOldBitmap);
        DrawDibClose(m_hDrawDib);
        m_pApp.reset();
        GuiTest::TearDown();
    }

    void DrawLayers(bool b3D = false)
    {
        m_view.DrawLayers(&m_image, &m_dc, RECT{0, 0, SIDE, SIDE}, 0, 0, m_bFirstDraw, b3D, nullptr, nullptr,
                          false, false);
    }
    // Pixels of the canvas that are not white.
    int Ink()
    {
        int count = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                count += m_dc.GetPixel(x, y) != WHITE;
        return count;
    }

    std::unique_ptr<CZoltApp> m_pApp;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    HDRAWDIB m_hDrawDib = nullptr;
    CImageSTM m_image;
    CCommonSTMViewInterface m_view;
    bool m_bFirstDraw = true;
    CGraphicLayerImageSTM* m_pBase = nullptr;
    CGraphicLayerContours* m_pContours = nullptr;
};
} // namespace

TEST_F(GraphicLayerImageSTMTest, TheImageDrawsItselfAndTheRedrawRequestIsUsedUp)
{
    m_pBase->SetForceRedraw(true);
    DrawLayers();
    EXPECT_GT(Ink(), SIDE * SIDE / 4);
    EXPECT_FALSE(m_pBase->GetForceRedraw());
    EXPECT_EQ(m_pBase->GetImage(), &m_image);
    // The view links its contours to the image it draws.
    EXPECT_EQ(m_image.GetContourLayer(), m_pContours);
    EXPECT_EQ(m_pContours->GetImage(), &m_image);

    // Active without an image: nothing, and the request is gone all the same.
    CGraphicLayerImageSTM alone;
    alone.SetForceRedraw(true);
    alone.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_FALSE(alone.GetForceRedraw());
}

TEST_F(GraphicLayerImageSTMTest, AHiddenImageShowsOnlyUnderActiveContours)
{
    m_pBase->SetActive(FALSE);
    m_pBase->SetForceRedraw(true);
    DrawLayers();
    EXPECT_EQ(Ink(), 0);
    // Kept for a draw that happens.
    EXPECT_TRUE(m_pBase->GetForceRedraw());

    m_pContours->SetActive(TRUE);
    m_pContours->SetBackgroundColor(BLUE);
    m_pContours->SetShowImage(true);
    DrawLayers();
    EXPECT_FALSE(m_pBase->GetForceRedraw());
    EXPECT_EQ(m_pContours->GetBackgroundColor(), BLUE);
    EXPECT_TRUE(m_pContours->GetShowImage());
}

TEST_F(GraphicLayerImageSTMTest, TheThreeDViewIsDrawnAsAScene)
{
    m_image.SetViewType(1);
    m_pBase->SetForceRedraw(true);
    DrawLayers(true);
    EXPECT_GT(Ink(), SIDE * SIDE / 4);
    EXPECT_FALSE(LogContains("The 3D scene cannot be rendered"));
    EXPECT_FALSE(m_pBase->GetForceRedraw());

    // Drawn again from the cached scene; hidden, not at all.
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    DrawLayers(true);
    EXPECT_GT(Ink(), SIDE * SIDE / 4);
    m_pBase->SetActive(FALSE);
    m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    DrawLayers(true);
    EXPECT_EQ(Ink(), 0);
}
