#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/RecordingCmdUI.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveProfile.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveWindowTest.h"

namespace
{
class CurveViewToolsTest : public CurveWindowTest
{
protected:
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    static void Mouse(CCurveView* pView, UINT message, int x, int y)
    {
        pView->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, At(x, y));
        PumpPendingMessages();
    }
    // The pane's text; the tabs that place it are left out.
    static CString Pane(int nPane)
    {
        CCommonApp* pApp = GetCommonApp();
        CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
        CString strText = pFrame ? pFrame->GetStatusText(nPane) : CString("(no frame)");
        strText.Replace("\t", "");
        return strText;
    }
    static int PlotMiddleY(CCurveView* pView)
    {
        const CRect draw = pView->GetDrawRect();
        return draw.top + draw.Height() / 2;
    }
    // The open IV curves: a zoomed one is of its source's kind.
    int CountDocuments() const
    {
        return static_cast<int>(m_pApp->m_pDocTemplateCurveIV->GetDocuments().size());
    }
};
} // namespace

TEST_F(CurveViewToolsTest, ADragZoomsIntoANewWindowAndNoHorizontalMovementDoesNothing)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x; }, 101);
    ASSERT_NE(pView, nullptr);
    const int left = pView->GetPlotLeft();
    const int width = pView->GetPlotRight() - left;
    ASSERT_GT(width, 100);
    const int y = PlotMiddleY(pView);
    const int nDocuments = CountDocuments();

    Command(pView, ID_CURVE_ZOOM);
    EXPECT_EQ(pView->GetZoomState(), 12);
    EXPECT_EQ(Pane(0), "Click mouse left button and drag cursor");
    Mouse(pView, WM_MOUSEMOVE, left + width / 2, y);
    Mouse(pView, WM_LBUTTONDOWN, left + width / 2, y);
    EXPECT_EQ(pView->GetZoomState(), 13);
    Mouse(pView, WM_MOUSEMOVE, left + width / 2, y + 20);
    Mouse(pView, WM_LBUTTONUP, left + width / 2, y + 20);
    EXPECT_EQ(pView->GetZoomState(), CCurveView::ZOOM_IDLE);
    EXPECT_EQ(CountDocuments(), nDocuments) << "no X movement, no zoom";
    EXPECT_EQ(Pane(0), "");

    Command(pView, ID_CURVE_ZOOM);
    Mouse(pView, WM_MOUSEMOVE, left + width / 4, y);
    Mouse(pView, WM_LBUTTONDOWN, left + width / 4, y);
    Mouse(pView, WM_MOUSEMOVE, left + 3 * width / 4, y);
    Mouse(pView, WM_LBUTTONUP, left + 3 * width / 4, y);
    EXPECT_EQ(CountDocuments(), nDocuments + 1);
    EXPECT_TRUE(m_arrBoxes.empty());
    // The curve shown is unchanged: the zoom is a new curve.
    EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 101);
}

// Margins that take the whole window leave the plot no width: no tool starts there, and the
// mouse over it changes nothing; with the margins back each starts.
TEST_F(CurveViewToolsTest, NoToolStartsOnAPlotWithoutWidth)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x; }, 101);
    ASSERT_NE(pView, nullptr);
    struct Tool_t
    {
        UINT nID;
        int (CCurveView::*pState)() const;
        int iOff;
        int iOn;
    };
    const Tool_t tools[] = {
        {ID_CURVE_ZOOM, &CCurveView::GetZoomState, CCurveView::ZOOM_IDLE, 12},
        {ID_CURVE_MEASUREPOINT, &CCurveView::GetMeasurePointState, 0, 2},
        {ID_CURVE_MEASURELINE, &CCurveView::GetMeasureDistanceState, 0, 11},
    };
    const int nDocuments = CountDocuments();
    CCurveDrawingSettings* pSettings = pView->GetCurve()->GetDrawingSettings();
    const auto setMargins = [pSettings](int iSize)
    {
        for (int scale = 0; scale < 4; ++scale)
            pSettings->GetScaleSettings(scale)->SetMarginSize(iSize);
    };
    const int iMargin = pSettings->GetScaleSettings(0)->GetMarginSize();
    setMargins(50);
    SizeCurveView(pView, 20, 200);
    ASSERT_LE(pView->GetPlotRight(), pView->GetPlotLeft());
    for (const Tool_t& tool : tools)
    {
        Command(pView, tool.nID);
        EXPECT_EQ((pView->*tool.pState)(), tool.iOff) << tool.nID;
        for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP})
            Mouse(pView, message, 10, 100);
        EXPECT_EQ((pView->*tool.pState)(), tool.iOff) << tool.nID;
    }
    EXPECT_EQ(CountDocuments(), nDocuments);
    EXPECT_EQ(Pane(1), "");

    setMargins(iMargin);
    SizeCurveView(pView, 400, 300);
    for (const Tool_t& tool : tools)
    {
        Command(pView, tool.nID);
        EXPECT_EQ((pView->*tool.pState)(), tool.iOn) << tool.nID;
        // The zoom is left by a click without X movement, the others by their command again.
        if (tool.nID == ID_CURVE_ZOOM)
            for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
                Mouse(pView, message, pView->GetPlotLeft() + 10, PlotMiddleY(pView));
        else
            Command(pView, tool.nID);
        EXPECT_EQ((pView->*tool.pState)(), tool.iOff) << tool.nID;
    }
}

TEST_F(CurveViewToolsTest, CurvesOfOneXZoomByPointIndex)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 100);
    ASSERT_NE(pView, nullptr);
    for (int j = 0; j < 100; ++j)
        pView->GetCurve()->SetX(0, j, 5.0);
    pView->GetCurve()->UpdateLimits(false);
    Draw(pView);
    const int left = pView->GetPlotLeft();
    const int width = pView->GetPlotRight() - left;
    ASSERT_GT(width, 100);
    // A fifth and four fifths of the plot: points 20 and 80; outside it the ends.
    const int x1 = left + (width * 20 + 99) / 100;
    const int x2 = left + (width * 80 + 99) / 100;
    EXPECT_EQ(pView->PackZoomIndices(x1, x2), (80u << 16) | 20u);
    EXPECT_EQ(pView->PackZoomIndices(left - 50, left + 10 * width), (99u << 16) | 0u);

    const int nDocuments = CountDocuments();
    const int y = PlotMiddleY(pView);
    Command(pView, ID_CURVE_ZOOM);
    Mouse(pView, WM_MOUSEMOVE, x1, y);
    Mouse(pView, WM_LBUTTONDOWN, x1, y);
    Mouse(pView, WM_MOUSEMOVE, x2, y);
    Mouse(pView, WM_LBUTTONUP, x2, y);
    EXPECT_EQ(CountDocuments(), nDocuments + 1);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(CurveViewToolsTest, ACurveOfOneXAbove65535PointsIsNotZoomedByIndex)
{
    for (const auto& [nPoints, bZooms] : {std::pair{65535, true}, std::pair{65536, false}})
    {
        SCOPED_TRACE(nPoints);
        m_arrBoxes.clear();
        CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, nPoints);
        ASSERT_NE(pView, nullptr);
        for (int j = 0; j < nPoints; ++j)
            pView->GetCurve()->SetX(0, j, 5.0);
        pView->GetCurve()->UpdateLimits(false);
        Draw(pView);
        const int left = pView->GetPlotLeft();
        const int width = pView->GetPlotRight() - left;
        ASSERT_GT(width, 100);
        const int nDocuments = CountDocuments();
        const int y = PlotMiddleY(pView);
        Command(pView, ID_CURVE_ZOOM);
        Mouse(pView, WM_MOUSEMOVE, left + width / 4, y);
        Mouse(pView, WM_LBUTTONDOWN, left + width / 4, y);
        Mouse(pView, WM_MOUSEMOVE, left + width / 2, y);
        Mouse(pView, WM_LBUTTONUP, left + width / 2, y);
        EXPECT_EQ(CountDocuments(), nDocuments + (bZooms ? 1 : 0));
        if (bZooms)
            EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
        else
            EXPECT_EQ(m_arrBoxes, std::vector<CString>{"Error creating zoomed curve"});
    }
}

TEST_F(CurveViewToolsTest, FocusChangesSuspendTheZoomOrCancelItsDrag)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 21);
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_CURVE_ZOOM);
    pView->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(pView->GetZoomState(), 15);
    pView->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(pView->GetZoomState(), 12);
    const int y = PlotMiddleY(pView);
    Mouse(pView, WM_LBUTTONDOWN, pView->GetPlotLeft() + 10, y);
    pView->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(pView->GetZoomState(), CCurveView::ZOOM_IDLE);
    EXPECT_EQ(Pane(0), "");
    // A second zoom cannot start while one runs.
    Command(pView, ID_CURVE_ZOOM);
    Command(pView, ID_CURVE_ZOOM);
    EXPECT_EQ(pView->GetZoomState(), 12);
}

TEST_F(CurveViewToolsTest, ThePointToolReadsTheValueUnderTheMouseAndTheZoomStopsIt)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 21);
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_CURVE_MEASUREPOINT);
    EXPECT_EQ(pView->GetMeasurePointState(), 2);
    CRecordingCmdUI state;
    pView->OnCmdMsg(ID_CURVE_MEASUREPOINT, CN_UPDATE_COMMAND_UI, &state, nullptr);
    EXPECT_EQ(state.m_iChecked, 1);
    const int left = pView->GetPlotLeft();
    const int right = pView->GetPlotRight();
    Mouse(pView, WM_MOUSEMOVE, right - 1, PlotMiddleY(pView));
    const CRealPoint value =
        pView->PixelToValue(right - 1, PlotMiddleY(pView), CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    EXPECT_EQ(Pane(0), "Move the mouse for measuring points");
    EXPECT_EQ(Pane(1).Find("Point: ("), 0) << Pane(1).GetString();
    EXPECT_GE(Pane(1).Find("V, "), 0) << Pane(1).GetString();
    EXPECT_NEAR(value.x, 10.0, 0.5);
    EXPECT_GT(right, left);
    Command(pView, ID_CURVE_ZOOM);
    EXPECT_EQ(pView->GetMeasurePointState(), 0);
    EXPECT_EQ(Pane(1).Find("Point: ("), 0) << "the zoom's own readout";
}

TEST_F(CurveViewToolsTest, CrossesStartAtAFifthAndFourFifthsAndNeverPassEachOtherNorLeaveThePlot)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 21, "nm", "nm");
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_CURVE_MEASURELINE);
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    EXPECT_NEAR(pView->GetCrossValue(1), 2.0, 1e-9);
    EXPECT_NEAR(pView->GetCrossValue(2), 8.0, 1e-9);
    EXPECT_EQ(Pane(0), "Select a cross and click it");
    // The area under y = x from 2 to 8 nm.
    EXPECT_EQ(Pane(1).Find("Distances: (6nm, 6nm)Area: 30nm"), 0) << Pane(1).GetString();
    EXPECT_EQ(Pane(3), "Real slope: 45.0 deg; Window Slope: 45.0 deg") << Pane(3).GetString();

    const int gripY = (pView->GetGripTop() + pView->GetGripBottom()) / 2;
    const double px1 = pView->GetCrossPixel(1);
    const double px2 = pView->GetCrossPixel(2);
    const int x1 = static_cast<int>(std::lround(px1));
    Mouse(pView, WM_LBUTTONDOWN, x1, gripY);
    ASSERT_EQ(pView->GetMeasureDistanceState(), 14);
    EXPECT_EQ(Pane(0), "Move the mouse to a new position");
    Mouse(pView, WM_MOUSEMOVE, x1 + 2000, gripY);
    EXPECT_EQ(pView->GetCrossPixel(1), px2 - 1) << "cross 1 stops before cross 2";
    Mouse(pView, WM_MOUSEMOVE, x1 - 2000, gripY);
    EXPECT_EQ(pView->GetCrossPixel(1), pView->GetPlotLeft()) << "nor leaves the plot";
    EXPECT_NEAR(pView->GetCrossValue(1), 0.0, 1e-9);
    Mouse(pView, WM_LBUTTONUP, x1 - 2000, gripY);
    EXPECT_EQ(pView->GetMeasureDistanceState(), 11);

    const int x2 = static_cast<int>(std::lround(px2));
    Mouse(pView, WM_LBUTTONDOWN, x2, gripY);
    Mouse(pView, WM_MOUSEMOVE, x2 + 2000, gripY);
    EXPECT_EQ(pView->GetCrossPixel(2), pView->GetPlotRight());
    EXPECT_NEAR(pView->GetCrossValue(2), 10.0, 1e-9);
    Mouse(pView, WM_LBUTTONUP, x2 + 2000, gripY);
    // A press outside the grips selects nothing.
    Mouse(pView, WM_LBUTTONDOWN, (pView->GetPlotLeft() + pView->GetPlotRight()) / 2, PlotMiddleY(pView));
    EXPECT_EQ(pView->GetMeasureDistanceState(), 11);

    // A repaint draws the crosses where their values are.
    Draw(pView);
    EXPECT_EQ(pView->GetCrossPixel(1), pView->GetPlotLeft());
    EXPECT_EQ(pView->GetCrossPixel(2), pView->GetPlotRight());
    Command(pView, ID_CURVE_MEASURELINE);
    EXPECT_EQ(pView->GetMeasureDistanceState(), 0);
    EXPECT_EQ(Pane(1), "");
    EXPECT_EQ(Pane(3), "");
}

TEST_F(CurveViewToolsTest, OnALineWhoseXTurnsBackEachCrossReadsTheFirstPairAroundIt)
{
    // X runs from 10 down to 0 and back up in steps of 10/7; Y counts the points. Cross 2 (at 8)
    // is met on the way down, before cross 1 (at 2).
    // The line first rises over the same range and is read so, then turns back while the
    // crosses stay: the readout must not keep the rising line's order.
    CCurveView* pView = Open<CCurveIV>([](double) { return 0.0; }, 15);
    ASSERT_NE(pView, nullptr);
    for (int j = 0; j < 15; ++j)
        pView->GetCurve()->SetPoint(0, j, j * 10.0 / 14.0, j);
    pView->GetCurve()->UpdateLimits(false);
    Draw(pView);
    Command(pView, ID_CURVE_MEASURELINE);
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    ASSERT_NEAR(pView->GetCrossValue(1), 2.0, 1e-6);
    ASSERT_NEAR(pView->GetCrossValue(2), 8.0, 1e-6);
    // Y 2.8 and 11.2 between points 2 and 3 and 11 and 12.
    EXPECT_EQ(Pane(1).Find("Distances: (6V, 8.4nA)"), 0) << Pane(1).GetString();
    for (int j = 0; j < 15; ++j)
        pView->GetCurve()->SetPoint(0, j, std::abs(7 - j) * 10.0 / 7.0, j);
    CString strDistances;
    CString strExtra;
    pView->GetDistanceTexts(&strDistances, &strExtra);
    strDistances.Replace("\t", "");
    // Cross 1 between points 5 and 6: Y 5.6; cross 2 between points 1 and 2: Y 1.4. The area is
    // walked along the line from cross 2 to cross 1: y = 0.7 (10 - x) from 8 down to 2 gives 21.
    EXPECT_EQ(std::string(strDistances.GetString()), "Distances: (6V, 4.2nA)Area: 21V\xB7nA");
}

// The readout worked out by hand: Y at a cross lies on the pair of points around it, and the area
// is the trapezoids' between the crosses, the parts of the pairs they cut included. X runs over
// 0 .. 10 V, so the crosses start at 2 and 8 V.
TEST_F(CurveViewToolsTest, TheDistanceReadoutGivesTheRisesAndTheAreaBetweenTheCrosses)
{
    struct Case_t
    {
        const char* pszWhat;
        std::function<double(double)> f;
        int points;
        const char* pszReadout;
    };
    const Case_t cases[] = {
        {"a level line", [](double) { return 1.0; }, 11, "Distances: (6V, 0nA)Area: 6V\xB7nA"},
        // (4 + 9 + 9 + 16 + ... + 49 + 64) / 2
        {"crosses on points of y = x * x", [](double x) { return x * x; }, 11,
         "Distances: (6V, 60nA)Area: 169V\xB7nA"},
        // Points at 0, 2.5, 5, 7.5 and 10: Y 5 at 2 and 65 at 8 on their pairs; the area
        // 0.5 * (5 + 6.25) / 2 + 2.5 * (6.25 + 25) / 2 + 2.5 * (25 + 56.25) / 2 + 0.5 * (56.25 + 65) / 2.
        {"crosses between points of y = x * x", [](double x) { return x * x; }, 5,
         "Distances: (6V, 60nA)Area: 173.75V\xB7nA"},
        {"a falling line", [](double x) { return 10.0 - x; }, 11, "Distances: (6V, 6nA)Area: 30V\xB7nA"},
    };
    for (const Case_t& c : cases)
    {
        CCurveView* pView = Open<CCurveIV>(c.f, c.points);
        ASSERT_NE(pView, nullptr) << c.pszWhat;
        Command(pView, ID_CURVE_MEASURELINE);
        ASSERT_EQ(pView->GetMeasureDistanceState(), 11) << c.pszWhat;
        ASSERT_NEAR(pView->GetCrossValue(1), 2.0, 1e-9) << c.pszWhat;
        ASSERT_NEAR(pView->GetCrossValue(2), 8.0, 1e-9) << c.pszWhat;
        CString strDistances;
        CString strExtra;
        pView->GetDistanceTexts(&strDistances, &strExtra);
        strDistances.Replace("\t", "");
        EXPECT_EQ(std::string(strDistances.GetString()), c.pszReadout) << c.pszWhat;
        Command(pView, ID_CURVE_MEASURELINE);
    }
}

// The window slope is the slope the plot shows: a height profile raised above 0 or lying below it
// is drawn as the one from 0 and reads its window slope; the real slope is the heights' own.
TEST_F(CurveViewToolsTest, TheWindowSlopeIsThatOfTheDrawnLineWhereverItsHeightsStart)
{
    const auto slopes = [this](double lfRaise, double lfRise)
    {
        CCurveView* pView =
            Open<CCurveProfile>([=](double x) { return lfRaise + lfRise * x; }, 21, "nm", "nm");
        if (!pView)
            return CString("(no window)");
        Command(pView, ID_CURVE_MEASURELINE);
        CString strDistances;
        CString strExtra;
        pView->GetDistanceTexts(&strDistances, &strExtra);
        Command(pView, ID_CURVE_MEASURELINE);
        strExtra.Replace("\t", "");
        return strExtra;
    };
    const CString strFromZero = slopes(0.0, 1.0);
    EXPECT_EQ(strFromZero.Find("Real slope: 45.0 deg; Window Slope: "), 0) << strFromZero.GetString();
    EXPECT_EQ(slopes(100.0, 1.0), strFromZero);
    EXPECT_EQ(slopes(-10.0, 1.0), strFromZero) << "no height above 0";
    // Twice as steep, drawn over twice the height: the same line on the plot.
    const CString strSteep = slopes(0.0, 2.0);
    EXPECT_EQ(strSteep.Find("Real slope: 63.4 deg; Window Slope: "), 0) << strSteep.GetString();
    EXPECT_EQ(strSteep.Mid(strSteep.Find(';')), strFromZero.Mid(strFromZero.Find(';')));
}

TEST_F(CurveViewToolsTest, AFlatXRangeReadsNoXDistanceAndNoArea)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 11);
    ASSERT_NE(pView, nullptr);
    for (int j = 0; j < 11; ++j)
        pView->GetCurve()->SetX(0, j, 3.0);
    pView->GetCurve()->UpdateLimits(false);
    Draw(pView);
    Command(pView, ID_CURVE_MEASURELINE);
    EXPECT_EQ(pView->GetCrossValue(1), 0.2);
    EXPECT_EQ(pView->GetCrossValue(2), 0.8);
    // Y at points 2.2 and 8.8 of 11.
    EXPECT_EQ(Pane(1), "Distances: (----, 6.6nA)") << Pane(1).GetString();
    EXPECT_EQ(Pane(3), "");
}

TEST_F(CurveViewToolsTest, OnALogarithmicAxisTheCrossesStartAtTheirValuesPixelsAndStayThereAfterARepaint)
{
    auto* pCurve = new CCurve("nm", "nm", 0);
    constexpr int POINTS = 100;
    pCurve->SetSize(1, POINTS, true);
    for (int i = 0; i < POINTS; ++i)
        pCurve->SetPoint(0, i, i + 1.0, i + 1.0);
    pCurve->UpdateLimits(false);
    pCurve->GetDrawingSettings()->GetScaleSettings(0)->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CCurveView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    Draw(pView);
    ASSERT_TRUE(pView->GetCurve()->GetDrawingSettings()->GetScaleSettings(0)->IsLog10());
    Command(pView, ID_CURVE_MEASURELINE);
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    const double left = pView->GetPlotLeft();
    const double width = pView->GetPlotRight() - left;
    ASSERT_GT(width, 100.0);
    // 1 + 0.2 x 99 and 1 + 0.8 x 99 on the decades from 1 to 100, not a fifth of the plot.
    for (const auto& [iCross, lfValue] : {std::pair{1, 20.8}, std::pair{2, 80.2}})
    {
        const double lfFraction = std::log10(lfValue) / 2.0;
        EXPECT_NEAR((pView->GetCrossPixel(iCross) - left) / width, lfFraction, 1.5 / width) << iCross;
        EXPECT_NEAR(pView->GetCrossValue(iCross), 1.0 + 99.0 * lfFraction, 99.0 * 1.5 / width) << iCross;
    }
    const double px1 = pView->GetCrossPixel(1);
    const double px2 = pView->GetCrossPixel(2);
    Draw(pView);
    EXPECT_EQ(pView->GetCrossPixel(1), px1);
    EXPECT_EQ(pView->GetCrossPixel(2), px2);
}

TEST_F(CurveViewToolsTest, AHistogramCountsTheEventsBetweenItsCrosses)
{
    CCurveView* pView = Open<CCurveHistogram>([](double) { return 1.0; }, 21, "nm", "");
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_CURVE_MEASURELINE);
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    // Crosses on the bins at 2 and 8 (of a step of 0.5): those two and the 11 between.
    EXPECT_NEAR(pView->GetCrossValue(1), 2.0, 1e-9);
    EXPECT_NEAR(pView->GetCrossValue(2), 8.0, 1e-9);
    EXPECT_GE(Pane(3).Find("Number of events between lines: 13"), 0) << Pane(3).GetString();
    // A curve of another kind counts none.
    CCurveView* pCurve = Open<CCurveIV>([](double) { return 1.0; }, 21, "nm", "nA");
    ASSERT_NE(pCurve, nullptr);
    Command(pCurve, ID_CURVE_MEASURELINE);
    EXPECT_LT(Pane(3).Find("Number of events"), 0) << Pane(3).GetString();
}

TEST_F(CurveViewToolsTest, LinkedProfilesZoomIntoTheSameShareOfTheirRangesAndFormANewGroup)
{
    CCurveView* pFirst = Open<CCurveProfile>([](double x) { return x; }, 101, "nm", "nm");
    CCurveView* pSecond = Open<CCurveProfile>([](double x) { return x; }, 101, "nm", "nm");
    ASSERT_TRUE(pFirst && pSecond);
    // The second profile runs over 0 .. 20 nm.
    for (int j = 0; j < 101; ++j)
        pSecond->GetCurve()->SetX(0, j, 0.2 * j);
    pSecond->GetCurve()->UpdateLimits(false);
    for (CCurveView* pView : {pFirst, pSecond})
    {
        pView->SetLinked(true);
        pView->AddLinkedView(pFirst);
        pView->AddLinkedView(pSecond);
    }
    const std::vector<CSTMDoc*> arrBefore = CurveDocuments();
    const int left = pFirst->GetPlotLeft();
    const int width = pFirst->GetPlotRight() - left;
    ASSERT_GT(width, 100);
    const int y = PlotMiddleY(pFirst);
    Command(pFirst, ID_CURVE_ZOOM);
    Mouse(pFirst, WM_MOUSEMOVE, left + width / 4, y);
    Mouse(pFirst, WM_LBUTTONDOWN, left + width / 4, y);
    Mouse(pFirst, WM_MOUSEMOVE, left + 3 * width / 4, y);
    Mouse(pFirst, WM_LBUTTONUP, left + 3 * width / 4, y);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    const std::vector<CCurve*> arrNew = NewCurves(arrBefore);
    ASSERT_EQ(arrNew.size(), 2u);
    // Both the first profile's zoom, about 2.5 .. 7.5 nm, and the second's over twice the values.
    const CCurve* pZoomFirst = nullptr;
    const CCurve* pZoomSecond = nullptr;
    for (const CCurve* pCurve : arrNew)
        (pCurve->GetMaxX(2, 2) > 10.0 ? pZoomSecond : pZoomFirst) = pCurve;
    ASSERT_TRUE(pZoomFirst && pZoomSecond);
    EXPECT_NEAR(pZoomFirst->GetMinX(2, 2), 2.5, 0.2);
    EXPECT_NEAR(pZoomFirst->GetMaxX(2, 2), 7.5, 0.2);
    EXPECT_NEAR(pZoomSecond->GetMinX(2, 2), 2.0 * pZoomFirst->GetMinX(2, 2), 0.25);
    EXPECT_NEAR(pZoomSecond->GetMaxX(2, 2), 2.0 * pZoomFirst->GetMaxX(2, 2), 0.25);
    std::vector<CCurveView*> arrViews;
    for (CSTMDoc* pDoc : CurveDocuments())
        if (std::find(arrBefore.begin(), arrBefore.end(), pDoc) == arrBefore.end())
            arrViews.push_back(dynamic_cast<CCurveView*>(pDoc->GetFirstView()));
    ASSERT_EQ(arrViews.size(), 2u);
    for (CCurveView* pView : arrViews)
    {
        ASSERT_NE(pView, nullptr);
        EXPECT_TRUE(pView->IsLinked());
        ASSERT_EQ(pView->GetLinkedViewCount(), 2);
        for (CCurveView* pMember : arrViews)
            EXPECT_TRUE(pView->GetLinkedView(0) == pMember || pView->GetLinkedView(1) == pMember);
    }
    // The sources keep their own group.
    EXPECT_EQ(pFirst->GetLinkedViewCount(), 2);
}
