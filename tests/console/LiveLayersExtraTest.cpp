#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LiveViewFixture.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/AcquisitionPointsSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Layer.h"
#include "console/LayerChannel3dModes.h"
#include "console/LayerChannelPoints.h"
#include "console/LayerChannelTip.h"
#include "console/LayeredImage.h"
#include "console/LiveLayerSources.h"
#include "console/TopoDlgBar.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/DC.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);

// A general screen that keeps a tip rectangle, as the position tools set it.
class CTipScreen : public CGeneralScreenView
{
public:
    BOOL GetTipRect(int /*iWindow*/, RECT* pRect) const override
    {
        *pRect = {50, 60, 90, 100};
        return TRUE;
    }
};

// What the sources of the faces above answer, and what the lithography preview was asked.
bool s_bLithoStopped = false;
bool s_b3DModesOpen = false;
int s_iPreviews = 0;
RECT s_previewArea{};
double s_lfPreviewSize = 0.0;
BOOL DrawPreview(CDC* /*pDC*/, const RECT& area, double lfScanSize)
{
    ++s_iPreviews;
    s_previewArea = area;
    s_lfPreviewSize = lfScanSize;
    return TRUE;
}
const LiveLayerSources_t TEST_SOURCES = {DrawPreview, [] { return s_bLithoStopped; },
                                         [] { return s_b3DModesOpen; }};

class LiveLayersExtraTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        m_topo.m_iPoints = 4;
        m_topo.SetSize(100.0);
        SetTopo(&m_topo);
        s_bLithoStopped = false;
        s_b3DModesOpen = false;
        s_iPreviews = 0;
        SetLiveLayerSources(&TEST_SOURCES);
        ASSERT_TRUE(m_screen.Create(200, 200, 24));
        m_screen.GetDC()->FillSolidRect(0, 0, 200, 200, WHITE);
    }
    void TearDown() override
    {
        SetLiveLayerSources(nullptr);
        SetFastAcqModeSettings(nullptr);
        SetTopo(nullptr);
        LiveViewTest::TearDown();
    }
    COLORREF Pixel(int x, int y) { return m_screen.GetDC()->GetPixel(x, y); }
    // The layer of the kind in the view's window 0, switched on and drawn whole.
    BOOL DrawLayer(CParentChannelsView& view, int iKind)
    {
        CLayer* pLayer = view.FindLayer(iKind, 0);
        if (!pLayer)
            return FALSE;
        pLayer->SetActive(true);
        return pLayer->DrawClipped(m_screen.GetDC(), FALSE, -1);
    }

    CTopo m_topo;
    CSimpleDIB m_screen;
};

TEST_F(LiveLayersExtraTest, TheGeneralScreenStacksItsLayersInDrawingOrder)
{
    CGeneralScreenView view;
    ShowTheChannel(view);
    const int tKinds[] = {
        LAYER_KIND_ARROW, LAYER_KIND_IMAGE_2D, LAYER_KIND_3D_MODES,         LAYER_KIND_POINTS,
        LAYER_KIND_LITHO, LAYER_KIND_TIP,      LAYER_KIND_TRANSPARENT_COLOR};
    const CLayeredImage* pImage = view.GetImage(0);
    ASSERT_EQ(pImage->GetCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(pImage->GetLayer(i)->GetKind(), tKinds[i]) << i;
        EXPECT_EQ(pImage->GetLayer(i)->IsActive(), i < 2) << i;
    }
    // A channels viewer: the arrow, the image and the veil.
    GetChannelsViewerManager()->GetSettings(1)->GetView(0)->GetChannelSettings(0)->SetChannel(m_pChannel);
    CLayoutGridView viewer;
    viewer.Initialize(1);
    viewer.RebuildAll();
    ASSERT_EQ(viewer.GetImage(0)->GetCount(), 3);
    EXPECT_EQ(viewer.GetImage(0)->GetLayer(0)->GetKind(), LAYER_KIND_ARROW);
    EXPECT_EQ(viewer.GetImage(0)->GetLayer(2)->GetKind(), LAYER_KIND_TRANSPARENT_COLOR);
}

TEST_F(LiveLayersExtraTest, TheArrowPointsTheScansWayAndMarksItsLine)
{
    m_board.m_iNumPoints = 4;
    SetImage({0, 0, 0, 0}, true);
    CGeneralScreenView view;
    ShowTheChannel(view);
    view.ComputeLayout(700, 700, 96);
    ASSERT_EQ(view.GetMargin(), 37);
    CSimpleDIB screen;
    ASSERT_TRUE(screen.Create(700, 700, 24));
    // The band spans rows 37 to 663; strokes of 7 pixels, 3 side by side.
    const int iBand = 663 - 37 + 1;
    const auto markerRow = [&](int iLine, int iSign)
    { return 37 + (iLine + (iSign == -1 ? 1 : 0)) * iBand / 4; };
    struct Case_t
    {
        int iLine;
        BYTE byFlag;
        bool bFast;
        COLORREF color;
    };
    CFastAcqModeSettings fast;
    SetFastAcqModeSettings(&fast);
    // Lines 0 and 1 come in order: the scan goes down (sign -1), the marker box above the row.
    const Case_t cases[] = {
        {0, 0, false, CParentChannelsView::GetArrowColor(false, false)},
        {1, 1, false, CParentChannelsView::GetArrowColor(false, true)},
        {2, 0, true, CParentChannelsView::GetArrowColor(false, false)},
    };
    for (const Case_t& c : cases)
    {
        m_topo.m_byArrowColors = c.byFlag;
        fast.SetActive(c.bFast);
        screen.GetDC()->FillSolidRect(0, 0, 700, 700, RGB(1, 2, 3));
        view.OnNewLine(screen.GetDC(), c.iLine);
        ASSERT_EQ(view.GetDirectionSign(), -1);
        const int y = markerRow(c.bFast ? 2 : c.iLine, -1);
        // The band is cleared to the background, the shaft drawn upward... of a scan going down.
        EXPECT_EQ(screen.GetDC()->GetPixel(2, 40), WHITE) << c.iLine;
        EXPECT_EQ(screen.GetDC()->GetPixel(21, y - 8), c.color) << c.iLine;
        EXPECT_EQ(screen.GetDC()->GetPixel(30, y - 1), c.bFast ? WHITE : c.color) << c.iLine;
        EXPECT_EQ(screen.GetDC()->GetPixel(30, y + 1), WHITE) << c.iLine;
    }
    // The general screen keeps where the arrow stands: from its shaft's tip, 14 rows up, to its box.
    const RECT arrow = view.GetArrowRect();
    const int iLastRow = markerRow(2, -1);
    EXPECT_EQ(arrow.left, 14);
    EXPECT_EQ(arrow.right, 36);
    EXPECT_EQ(arrow.bottom, iLastRow - 1);
    EXPECT_EQ(arrow.top, iLastRow - 2 - 14);
    // Coming back up: the box below the row.
    fast.SetActive(false);
    view.OnNewLine(screen.GetDC(), 1);
    ASSERT_EQ(view.GetDirectionSign(), 1);
    const int y = markerRow(1, 1);
    EXPECT_EQ(screen.GetDC()->GetPixel(30, y + 1), CParentChannelsView::GetArrowColor(true, false));
    EXPECT_EQ(screen.GetDC()->GetPixel(30, y - 1), WHITE);
}

TEST_F(LiveLayersExtraTest, TheTipCrossIsGreenOrBlackWhileTheLithographyIsStopped)
{
    CTipScreen view;
    CViewerSettings* pSettings = ShowTheChannel(view);
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_TIP));
    const COLORREF green = CLayerChannelTip::RUNNING_COLOR;
    EXPECT_EQ(Pixel(70, 80), green);
    EXPECT_EQ(Pixel(55, 80), green);
    EXPECT_EQ(Pixel(70, 65), green);
    EXPECT_EQ(Pixel(55, 65), WHITE);
    s_bLithoStopped = true;
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_TIP));
    EXPECT_EQ(Pixel(55, 80), RGB(0, 0, 0));
    // A view that keeps no tip draws none.
    CGeneralScreenView plain;
    ShowTheChannel(plain);
    EXPECT_FALSE(DrawLayer(plain, LAYER_KIND_TIP));
    // A window in oscilloscope mode shows no tip.
    pSettings->SetOsci(true);
    EXPECT_FALSE(DrawLayer(view, LAYER_KIND_TIP));
}

TEST_F(LiveLayersExtraTest, The3DModesPointIsALineOrACrossWhileItsDialogIsOpen)
{
    CGeneralScreenView view;
    ShowTheChannel(view);
    auto* pLayer = dynamic_cast<CLayerChannel3dModes*>(view.FindLayer(LAYER_KIND_3D_MODES, 0));
    ASSERT_NE(pLayer, nullptr);
    const int m = view.GetMargin();
    const int iLow = m;
    const int iHigh = 199 - m;
    int iFirst = 0;
    int iLast = 0;
    CLayerChannelViewer::GetBand(1, 4, iLow, iHigh, &iFirst, &iLast);
    const int x = (iFirst + iLast) / 2;
    CLayerChannelViewer::GetBand(2, 4, iLow, iHigh, &iFirst, &iLast);
    const int y = (iFirst + iLast) / 2;
    const COLORREF blue = CLayerChannel3dModes::POINT_COLOR;
    pLayer->SetPoint(1, -1);
    EXPECT_FALSE(DrawLayer(view, LAYER_KIND_3D_MODES));
    EXPECT_EQ(Pixel(x, iLow + 2), WHITE);
    s_b3DModesOpen = true;
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_3D_MODES));
    EXPECT_EQ(Pixel(x, iLow + 2), blue);
    EXPECT_EQ(Pixel(x, iHigh - 2), blue);
    EXPECT_EQ(Pixel(x + 2, y), WHITE);
    m_screen.GetDC()->FillSolidRect(0, 0, 200, 200, WHITE);
    pLayer->SetPoint(-1, 2);
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_3D_MODES));
    EXPECT_EQ(Pixel(iLow + 2, y), blue);
    EXPECT_EQ(Pixel(x, iLow + 2), WHITE);
    // Both: a cross of half arms a thirtieth of the area.
    m_screen.GetDC()->FillSolidRect(0, 0, 200, 200, WHITE);
    pLayer->SetPoint(1, 2);
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_3D_MODES));
    EXPECT_EQ(Pixel(x + 2, y), blue);
    EXPECT_EQ(Pixel(x, y - 2), blue);
    EXPECT_EQ(Pixel(iLow + 2, y), WHITE);
    EXPECT_EQ(Pixel(x, iLow + 2), WHITE);
}

TEST_F(LiveLayersExtraTest, TheLithographyPatternIsTheProgramsToDrawWithTheScanBar)
{
    CGeneralScreenView view;
    ShowTheChannel(view);
    // No scan bar: the program is not asked.
    EXPECT_FALSE(DrawLayer(view, LAYER_KIND_LITHO));
    EXPECT_EQ(s_iPreviews, 0);
    CTopoDlgBar bar;
    SetTopoDlgBar(&bar);
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_LITHO));
    EXPECT_EQ(s_iPreviews, 1);
    const int m = view.GetMargin();
    EXPECT_EQ(s_previewArea.left, m);
    EXPECT_EQ(s_previewArea.bottom, 199 - m);
    EXPECT_DOUBLE_EQ(s_lfPreviewSize, 100.0);
    // Without the lithography face nothing is drawn.
    SetLiveLayerSources(nullptr);
    EXPECT_FALSE(DrawLayer(view, LAYER_KIND_LITHO));
    SetTopoDlgBar(nullptr);
}

TEST_F(LiveLayersExtraTest, TheAcquisitionPointsAreCrossesTheCurrentOneInItsColour)
{
    CGeneralScreenView view;
    ShowTheChannel(view);
    // The general screen's own points, which the curve runs find through it.
    ASSERT_NE(view.GetAcquisitionPoints(), nullptr);
    EXPECT_EQ(GetMainChannelViewerAcquisitionPoints(), view.GetAcquisitionPoints());
    CAcquisitionPoints& points = *view.GetAcquisitionPoints();
    ASSERT_TRUE(points.AddPoint(CRealPoint(0.0, 0.0)));
    ASSERT_TRUE(points.AddPoint(CRealPoint(25.0, 25.0)));
    auto* pLayer = dynamic_cast<CLayerChannelPoints*>(view.FindLayer(LAYER_KIND_POINTS, 0));
    ASSERT_NE(pLayer, nullptr);
    // A curve run marks the point it measures, while the points are shown.
    view.OnAcquisitionPointMeasured(1, 0);
    EXPECT_EQ(pLayer->GetCurrentPoint(), -1) << "hidden points take no mark";
    pLayer->SetActive(true);
    view.OnAcquisitionPointMeasured(1, 0);
    EXPECT_EQ(pLayer->GetCurrentPoint(), 1);
    EXPECT_TRUE(DrawLayer(view, LAYER_KIND_POINTS));
    const int m = view.GetMargin();
    const int iSpan = (199 - m) - m;
    // The scan's centre, and a quarter of the scan right of it and up.
    POINT centre{};
    ASSERT_TRUE(view.ScanNmToCell(0, 0.0, 0.0, &centre));
    EXPECT_EQ(centre.x, m + std::lround(iSpan / 2.0));
    POINT second{};
    ASSERT_TRUE(view.ScanNmToCell(0, 25.0, 25.0, &second));
    EXPECT_GT(second.x, centre.x);
    EXPECT_LT(second.y, centre.y);
    const CAcquisitionPointsSettings* pColors = points.GetSettings();
    EXPECT_EQ(Pixel(centre.x, centre.y), pColors->m_crNormal);
    EXPECT_EQ(Pixel(second.x, second.y), pColors->m_crCurrent);
    // "Number of points: 2" ends at the area's top right.
    int iInk = 0;
    for (int y = m; y < m + 12; ++y)
        for (int x = 199 - m - 40; x <= 199 - m; ++x)
            iInk += Pixel(x, y) != WHITE ? 1 : 0;
    EXPECT_GT(iInk, 0);
}

TEST_F(LiveLayersExtraTest, TheVeilCoversWindowsTheFastModeDoesNotShow)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    SetImage({-128, -128, -128, -128}, true);
    CFastAcqModeSettings fast;
    fast.SetAllowedChannel(0, 5);
    fast.SetAllowedChannel(1, 6);
    fast.SetActive(true);
    SetFastAcqModeSettings(&fast);
    CGeneralScreenView view;
    CViewerChannelSettings* pSlot = ShowTheChannel(view)->GetChannelSettings(0);
    pSlot->m_lfRange = 256.0;
    CLayer* pVeil = view.FindLayer(LAYER_KIND_TRANSPARENT_COLOR, 0);
    ASSERT_NE(pVeil, nullptr);
    EXPECT_TRUE(pVeil->IsActive());
    // A black line under three quarters of white.
    view.OnNewLine(m_screen.GetDC(), 1);
    const int m = view.GetMargin();
    const int y = m + 3 * (200 - 2 * m) / 8;
    const COLORREF veiled = Pixel(100, y);
    EXPECT_NEAR(GetRValue(veiled), 192, 2);
    EXPECT_EQ(GetRValue(veiled), GetBValue(veiled));
    // The channel among the fast mode's: the veil goes, and the line shows black.
    fast.SetAllowedChannel(1, m_pChannel->GetMainDataIndex());
    EXPECT_TRUE(view.SyncTransparentColorLayer(0, false));
    EXPECT_FALSE(pVeil->IsActive());
    EXPECT_FALSE(view.SyncTransparentColorLayer(0, false));
    view.OnNewLine(m_screen.GetDC(), 1);
    EXPECT_EQ(Pixel(100, y), RGB(0, 0, 0));
    // Out of the fast mode every window is shown.
    fast.SetAllowedChannel(1, 6);
    fast.SetActive(false);
    view.SyncAllTransparentColorLayers(false);
    EXPECT_FALSE(pVeil->IsActive());
}
} // namespace
