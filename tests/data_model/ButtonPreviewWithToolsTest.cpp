#include <memory>

#include "curves/CurvePreviewMode.h"
#include "data/ButtonPreviewWithTools.h"
#include "data/Curve.h"
#include "data/ImageIsoSurface.h"
#include "data_model/PreviewButtonTest.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MouseCapture.h"

namespace
{
constexpr COLORREF RED = RGB(255, 0, 0);

// The tool button over a ramp image that fills it: the plot is the whole client area.
class ButtonPreviewWithToolsTest : public PreviewButtonTest
{
protected:
    void Show(CButtonPreviewWithTools* pButton, CImageSTM* pImage, int width, int height)
    {
        Place(pButton, CRect(0, 0, width, height));
        ASSERT_TRUE(pButton->SetGraph(pImage));
        pButton->InitPreview();
        Repaint(pButton);
    }
    bool IsInverted(CWnd* pWnd, int x, int y, COLORREF original)
    {
        return Shown(pWnd, x, y) == (~original & 0xFFFFFF);
    }
    // Pixels of the colour along the row (y fixed) or the column (x fixed).
    static int CountInRow(CWnd* pWnd, int y, int width, COLORREF color)
    {
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += Shown(pWnd, x, y) == color ? 1 : 0;
        return count;
    }
    static int CountInColumn(CWnd* pWnd, int x, int height, COLORREF color)
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            count += Shown(pWnd, x, y) == color ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(ButtonPreviewWithToolsTest, TheReadoutCountsColumnsFromTheRightAndRowsFromTheBottom)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeImage(256, 256, [](int r, int c) { return r + 1000 * c; });
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    Show(&button, pImage.get(), 256, 256);
    button.SetCrosshairMode(true, false);
    static constexpr struct
    {
        POINT mouse;
        const char* pszText;
    } CASES[] = {
        {{0, 0}, "(X: 255, Y: 255, Z: 2.55e5 nm)"},
        {{255, 255}, "(X: 0, Y: 0, Z: 0 nm)"},
        {{128, 128}, "(X: 127, Y: 127, Z: 1.27e5 nm)"},
    };
    for (const auto& c : CASES)
    {
        Mouse(&button, QEvent::MouseMove, c.mouse.x, c.mouse.y);
        EXPECT_EQ(StatusText(), CString(c.pszText));
    }
    Mouse(&button, QEvent::MouseMove, 0, 0);
    EXPECT_EQ(button.m_ptTracking.x, 0.0);
    EXPECT_EQ(button.m_ptTracking.y, 1.0);
    POINT track = {-1, -1};
    EXPECT_EQ(button.GetTrackPointInClient(&track), &track);
    EXPECT_EQ(track.x, 0);
    EXPECT_EQ(track.y, 0);
    EXPECT_EQ(GetCapture(), button.m_hWnd);
    PumpPendingMessages();
    ASSERT_GE(m_parent.Count(WM_PREVIEW_MOUSEMOVE), 1);
    EXPECT_EQ(m_parent.m_arrMessages.back().lParam, reinterpret_cast<LPARAM>(&button));

    // Leaving the area clears the readout and the tracking point and gives the capture back.
    Mouse(&button, QEvent::MouseMove, 300, 20);
    EXPECT_EQ(StatusText(), "");
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptTracking));
    EXPECT_EQ(GetCapture(), nullptr);
    button.GetTrackPointInClient(&track);
    EXPECT_EQ(track.x, CButtonPreviewWithTools::NONE);
}

TEST_F(ButtonPreviewWithToolsTest, TheCrosshairIsInvertedAndGoneAfterARepaint)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    const COLORREF original = Shown(&button, 40, 20);
    const COLORREF other = Shown(&button, 70, 20);
    button.SetCrosshairMode(true, false);
    Mouse(&button, QEvent::MouseMove, 40, 60);
    EXPECT_TRUE(IsInverted(&button, 40, 20, original));
    Mouse(&button, QEvent::MouseMove, 70, 60);
    EXPECT_EQ(Shown(&button, 40, 20), original);
    EXPECT_TRUE(IsInverted(&button, 70, 20, other));

    // The paint takes the crosshair away, and the next move does not invert where it was.
    Repaint(&button);
    EXPECT_EQ(Shown(&button, 70, 20), other);
    Mouse(&button, QEvent::MouseMove, 40, 60);
    EXPECT_EQ(Shown(&button, 70, 20), other);
    EXPECT_TRUE(IsInverted(&button, 40, 20, original));

    // So does switching the mode.
    button.SetCrosshairMode(true, true);
    EXPECT_EQ(Shown(&button, 40, 20), original);
    Mouse(&button, QEvent::MouseMove, 70, 60);
    EXPECT_EQ(Shown(&button, 40, 20), original);
}

TEST_F(ButtonPreviewWithToolsTest, TheBoxFollowsTheCrosshairAndIsCutAtThePlotsEdges)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    button.SetBoxSize(0.2, 0.2);
    button.SetBoxMode(true);
    button.SetCrosshairMode(true, false);
    const COLORREF top = Shown(&button, 45, 40);
    const COLORREF right = Shown(&button, 60, 55);
    Mouse(&button, QEvent::MouseMove, 50, 50);
    // The whole frame, 10 pixels around the point.
    EXPECT_TRUE(IsInverted(&button, 45, 40, top));
    EXPECT_TRUE(IsInverted(&button, 60, 55, right));
    // Near the right edge the box keeps its left, top and bottom sides only.
    const COLORREF left = Shown(&button, 85, 45);
    const COLORREF cutTop = Shown(&button, 90, 40);
    Mouse(&button, QEvent::MouseMove, 95, 50);
    EXPECT_EQ(Shown(&button, 45, 40), top);
    EXPECT_EQ(Shown(&button, 60, 55), right);
    EXPECT_TRUE(IsInverted(&button, 85, 45, left));
    EXPECT_TRUE(IsInverted(&button, 90, 40, cutTop));
}

TEST_F(ButtonPreviewWithToolsTest, TheMarkerCrossSpansThePlotAndTheBarReachesItsHalfWidth)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 200);
    button.m_crMarker = RED;
    button.m_bShowMarker = true;
    EXPECT_TRUE(button.SetMarker(CRealPoint(0.5, 0.5)));
    EXPECT_FALSE(button.SetMarker(CRealPoint(1.5, 0.5)));
    EXPECT_FALSE(button.SetMarker(CRealPoint(0.5, -0.1)));
    Show(&button, pImage.get(), 200, 100);
    EXPECT_EQ(button.GetPreviewWidth(), 200);
    EXPECT_EQ(button.GetPreviewHeight(), 100);
    EXPECT_GE(CountInRow(&button, 50, 200, RED), 195);
    EXPECT_GE(CountInColumn(&button, 100, 100, RED), 95);

    button.SetMarkerHalfSize(0.1);
    button.m_iMarkerStyle = CButtonPreviewWithTools::MARKER_BAR;
    Repaint(&button);
    EXPECT_NEAR(CountInRow(&button, 50, 200, RED), 20, 2);
    EXPECT_EQ(Shown(&button, 92, 50), RED);
    EXPECT_NE(Shown(&button, 87, 50), RED);
    EXPECT_NE(Shown(&button, 100, 45), RED);

    // The end tick stands at the bar's left end, as high as the marker.
    button.m_iMarkerStyle = CButtonPreviewWithTools::MARKER_BAR_WITH_TICK;
    Repaint(&button);
    EXPECT_EQ(Shown(&button, 90, 45), RED);
    EXPECT_NE(Shown(&button, 100, 45), RED);
    button.m_iMarkerStyle = 7;
    Repaint(&button);
    EXPECT_EQ(CountInRow(&button, 50, 200, RED), 0);
}

TEST_F(ButtonPreviewWithToolsTest, CentreLinesTakeTheFirstOfTwoMiddlePixels)
{
    static constexpr struct
    {
        int width;
        int x;
    } CASES[] = {{200, 99}, {201, 100}};
    for (const auto& c : CASES)
    {
        // An iso-surface previews at the client's own width.
        CImageIsoSurface surface;
        CButtonPreviewWithTools button;
        button.m_bCentreLines = true;
        Place(&button, CRect(0, 0, c.width, 100));
        button.SetGraph(&surface);
        Fill(&button, RGB(0, 0, 0));
        DRAWITEMSTRUCT item{};
        button.DrawItem(&item);
        const COLORREF green = CButtonPreviewWithTools::CENTRE_LINES_COLOR;
        EXPECT_GT(CountInColumn(&button, c.x, 100, green), 20) << c.width;
        // Only where the horizontal line crosses.
        EXPECT_LE(CountInColumn(&button, c.x - 1, 100, green), 1) << c.width;
        EXPECT_LE(CountInColumn(&button, c.x + 1, 100, green), 1) << c.width;
        EXPECT_GT(CountInRow(&button, 49, c.width, green), 20) << c.width;
    }
}

TEST_F(ButtonPreviewWithToolsTest, LeftClicksInsideThePlotSetTheMarkerAndTellTheParent)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    // The plot's edge counts as inside.
    Click(&button, 100, 25);
    PumpPendingMessages();
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_LBUTTONDOWN), 1);
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_LBUTTONUP), 1);
    EXPECT_EQ(m_parent.m_arrMessages.front().wParam, reinterpret_cast<WPARAM>(&button));
    EXPECT_EQ(m_parent.m_arrMessages.back().lParam, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.m_ptMarker.x, 1.0);
    EXPECT_EQ(button.m_ptMarker.y, 0.75);
    EXPECT_EQ(button.m_ptLeftMarker.x, 1.0);
    EXPECT_EQ(button.m_ptLastClick, CPoint(100, 25));

    // Outside the plot: no notification, the marker stays, the left marker takes the point.
    m_parent.m_arrMessages.clear();
    Click(&button, 120, 50);
    PumpPendingMessages();
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_LBUTTONDOWN), 0);
    EXPECT_EQ(button.m_ptMarker.x, 1.0);
    EXPECT_EQ(button.m_ptLeftMarker.x, 1.2);

    // With the tools off a click is only a button's click.
    button.m_bToolsEnabled = false;
    Click(&button, 10, 10);
    EXPECT_EQ(button.m_ptLastClick, CPoint(120, 50));
}

TEST_F(ButtonPreviewWithToolsTest, OrderedMarkersKeepTheLeftOneLeftOfTheRightOne)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    button.m_bKeepMarkersOrdered = true;
    EXPECT_TRUE(button.GetKeepMarkersOrdered());
    // Before any right click the right marker is the largest point: the first click inside is taken.
    Click(&button, 20, 50);
    EXPECT_EQ(button.m_ptLeftMarker.x, 0.2);
    Click(&button, 60, 50, Qt::RightButton);
    EXPECT_EQ(button.m_ptRightMarker.x, 0.6);
    // Right of the right marker, or at a fraction of 1: the left marker stays.
    Click(&button, 70, 50);
    EXPECT_EQ(button.m_ptLeftMarker.x, 0.2);
    Click(&button, 100, 50);
    EXPECT_EQ(button.m_ptLeftMarker.x, 0.2);
    Click(&button, 40, 50);
    EXPECT_EQ(button.m_ptLeftMarker.x, 0.4);
    // Left of the left marker, or at 1, the right marker stays.
    Click(&button, 10, 50, Qt::RightButton);
    EXPECT_EQ(button.m_ptRightMarker.x, 0.6);
    Click(&button, 100, 50, Qt::RightButton);
    EXPECT_EQ(button.m_ptRightMarker.x, 0.6);
}

TEST_F(ButtonPreviewWithToolsTest, ARightClickSetsTheMarkerAndOnlyWithShiftOpensTheMenu)
{
    int iShown = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu*)
        {
            ++iShown;
            return 0u;
        });
    CButtonPreviewWithTools button;
    Place(&button, CRect(0, 0, 100, 100));
    const std::unique_ptr<CCurve> pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    button.SetGraph(pCurve.get());
    Click(&button, 40, 40, Qt::RightButton);
    PumpPendingMessages();
    EXPECT_EQ(iShown, 0);
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_RBUTTONUP), 1);
    EXPECT_FALSE(CButtonPreviewWithTools::IsNone(button.m_ptMarker));
    EXPECT_EQ(button.m_ptLastClick, CPoint(40, 40));

    Click(&button, 60, 60, Qt::RightButton, Qt::ShiftModifier);
    PumpPendingMessages();
    EXPECT_EQ(iShown, 1);
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_RBUTTONUP), 1);
    EXPECT_EQ(button.m_ptLastClick, CPoint(40, 40));
    SetTrackPopupMenuTestHook({});
}

TEST_F(ButtonPreviewWithToolsTest, ScaleBarBandsAreATenthWiderThanAsked)
{
    CButtonPreviewWithTools button;
    Place(&button, CRect(0, 0, 100, 100));
    button.SetScaleBarMargins(0.1, 0.1, 0.1, 0.1);
    static constexpr struct
    {
        double x;
        double y;
        int iBand;
        bool bAllowed;
    } EDGES[] = {
        {50, 10.9, CButtonPreviewWithTools::BAND_TOP, false},
        {50, 11.1, CButtonPreviewWithTools::BAND_TOP, true},
        {50, 89.1, CButtonPreviewWithTools::BAND_BOTTOM, false},
        {50, 88.9, CButtonPreviewWithTools::BAND_BOTTOM, true},
        {10.9, 50, CButtonPreviewWithTools::BAND_LEFT, false},
        {89.1, 50, CButtonPreviewWithTools::BAND_RIGHT, false},
        {5, 5, 4, true},
    };
    for (const auto& e : EDGES)
    {
        button.m_iScaleBarFailureCode = 0;
        EXPECT_EQ(button.CheckScaleBarEdge(CRealPoint(e.x, e.y), e.iBand), e.bAllowed) << e.x << ", " << e.y;
        EXPECT_EQ(button.m_iScaleBarFailureCode, e.bAllowed ? 0 : e.iBand);
    }

    static constexpr struct
    {
        double x;
        double y;
        BOOL bTop;
        BOOL bLeft;
        BOOL bAllCorners;
        BOOL bEdges;
        int iCode;
    } POSITIONS[] = {
        {5, 5, TRUE, TRUE, FALSE, FALSE, 1},
        {95, 5, TRUE, FALSE, FALSE, FALSE, 2},
        {5, 95, FALSE, TRUE, FALSE, FALSE, 3},
        {95, 95, FALSE, FALSE, FALSE, FALSE, 4},
        // The top-left corner is not asked for: the edges find the point.
        {5, 5, FALSE, FALSE, FALSE, TRUE, 5},
        {5, 5, FALSE, FALSE, FALSE, FALSE, 0},
        // After the first corner that passes the others are skipped.
        {95, 95, TRUE, TRUE, FALSE, FALSE, 0},
        {95, 95, TRUE, TRUE, TRUE, FALSE, 4},
        {50, 50, TRUE, TRUE, TRUE, TRUE, 0},
    };
    for (const auto& p : POSITIONS)
    {
        button.m_iScaleBarFailureCode = -1;
        EXPECT_EQ(
            button.CheckScaleBarPosition(CRealPoint(p.x, p.y), p.bTop, p.bLeft, p.bAllCorners, p.bEdges),
            p.iCode == 0)
            << p.x << ", " << p.y;
        EXPECT_EQ(button.m_iScaleBarFailureCode, p.iCode) << p.x << ", " << p.y;
    }
}

TEST_F(ButtonPreviewWithToolsTest, AScaleBarClickInABandIsRefusedWithAStatusText)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    button.SetScaleBarMargins(0.1, 0.1, 0.1, 0.1);
    button.m_bScaleBarPlacement = true;
    Click(&button, 50, 5);
    PumpPendingMessages();
    EXPECT_EQ(StatusText(), CButtonPreviewWithTools::SCALE_BAR_REFUSED);
    EXPECT_EQ(button.m_iScaleBarFailureCode, CButtonPreviewWithTools::BAND_TOP);
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptMarker));
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptLeftMarker));
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_LBUTTONDOWN), 0);
    Click(&button, 50, 50);
    PumpPendingMessages();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_LBUTTONDOWN), 1);
}

TEST_F(ButtonPreviewWithToolsTest, TheConfinedCursorClampsTheToolsPoints)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    button.ClipCursorToButton();
    Click(&button, 180, 150);
    ClipCursor(nullptr);
    EXPECT_EQ(button.m_ptLastClick, CPoint(99, 99));
    EXPECT_EQ(button.m_ptMarker.x, 0.99);
}

TEST_F(ButtonPreviewWithToolsTest, WithoutAGraphOrAPlotTheToolsDoNothing)
{
    CButtonPreviewWithTools button;
    Place(&button, CRect(0, 0, 100, 100));
    button.SetCrosshairMode(true, false);
    button.SetBoxMode(true);
    EXPECT_EQ(button.GetPreviewWidth(), 0);
    EXPECT_EQ(button.GetBoxWidth(), 0);
    Mouse(&button, QEvent::MouseMove, 50, 50);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptTracking));
    POINT track = {3, 4};
    button.GetTrackPointInClient(&track);
    EXPECT_EQ(track.x, 3);
    Click(&button, 50, 50);
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptMarker));
    EXPECT_FALSE(button.SetMarkerFromClient(50, 50));

    // An image not drawn yet has a plot of no size: no fraction point comes of it.
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(10, 10);
    button.SetGraph(pImage.get());
    Mouse(&button, QEvent::MouseMove, 0, 0);
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptTracking));
    EXPECT_EQ(StatusText(), "");
    // Asked directly: a click would press the button, which draws it again.
    EXPECT_FALSE(button.SetMarkerFromClient(0, 0));
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptMarker));
    EXPECT_TRUE(CButtonPreviewWithTools::IsNone(button.m_ptLeftMarker));
}

TEST_F(ButtonPreviewWithToolsTest, TheBoxSizeFollowsThePreviewUntilTheSizeChanges)
{
    CButtonPreviewWithTools button;
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(100, 100);
    Show(&button, pImage.get(), 100, 100);
    EXPECT_EQ(button.GetBoxWidth(), 10);
    button.SetBoxSize(0.25, 0.5);
    EXPECT_EQ(button.GetBoxWidth(), 25);
    EXPECT_EQ(button.GetBoxHeight(), 50);
    button.MoveWindow(0, 0, 200, 200);
    Repaint(&button);
    EXPECT_EQ(button.GetBoxWidth(), 50);
    EXPECT_EQ(button.GetBoxHeight(), 100);
}
