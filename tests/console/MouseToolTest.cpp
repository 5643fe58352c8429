#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/GuiTest.h"
#include "console/MouseTool.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/WindowMessages.h"

namespace
{
constexpr int SIDE = 120;
constexpr COLORREF WHITE = RGB(255, 255, 255);

// A tool over a 100-pixel square image of a 1000 nm scan, in a 120-pixel client, with its status
// texts kept by pane.
class MouseToolTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, SIDE, SIDE));
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
        // A pattern, so that inverting twice is told from painting white.
        for (int y = 0; y < SIDE; y += 7)
            m_dc.FillSolidRect(0, y, SIDE, 3, RGB(30, 90, 200));
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }
    CMouseTool Tool(int iKind, bool bOsci = false, const CMeasure& slow = CMeasure(1000.0, "nm"))
    {
        CMouseTool tool(iKind);
        tool.SetRect({10, 10, 110, 110});
        tool.SetClient({0, 0, SIDE, SIDE});
        tool.SetOscilloscope(bOsci);
        tool.SetScanSizes(CMeasure(1000.0, "nm"), slow);
        tool.SetStatusSink([this](int iPane, const CString& strText) { m_status[iPane] = strText; });
        tool.Activate();
        return tool;
    }
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> arrPixels;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                arrPixels.push_back(m_dc.GetPixel(x, y));
        return arrPixels;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    std::map<int, CString> m_status;
};
} // namespace

TEST_F(MouseToolTest, InvertingTwiceRestoresThePixelsOfEveryKind)
{
    for (int iKind = 0; iKind < MOUSE_TOOL_COUNT; ++iKind)
    {
        const std::vector<COLORREF> before = Pixels();
        CMouseTool tool = Tool(iKind, false);
        tool.SetCurrent({40, 50});
        tool.SetPoint1(40, 50);
        if (iKind == MOUSE_TOOL_ZOOM)
        {
            tool.OnClick({60, 60});
            tool.SetCurrent({75, 70});
        }
        if (iKind == MOUSE_TOOL_ADD_LINE)
        {
            tool.OnClick({30, 30});
            tool.OnClick({90, 70});
        }
        tool.Draw(&m_dc, tool.GetClient());
        EXPECT_NE(Pixels(), before) << "kind " << iKind;
        tool.Draw(&m_dc, tool.GetClient());
        EXPECT_EQ(Pixels(), before) << "kind " << iKind;
    }
}

TEST_F(MouseToolTest, TheZoomSquareStopsGrowingAtTheNearestEdge)
{
    CMouseTool tool = Tool(MOUSE_TOOL_ZOOM);
    EXPECT_EQ(tool.OnClick({90, 60}), MOUSE_TOOL_CONTINUE);
    EXPECT_TRUE(tool.IsPositionSet());
    tool.OnMove(&m_dc, {150, 150});
    // 20 pixels from the right edge: the half side is held there.
    EXPECT_EQ(tool.GetCorner().x, 110);
    EXPECT_EQ(tool.GetCorner().y, 80);
    EXPECT_EQ(tool.OnClick({95, 65}), MOUSE_TOOL_DONE);
    EXPECT_EQ(tool.GetCorner().x, 95);
}

TEST_F(MouseToolTest, ToolsOtherThanMeasuringAnswerTheirClicks)
{
    CMouseTool centre = Tool(MOUSE_TOOL_CENTRE);
    EXPECT_EQ(centre.OnClick({20, 30}), MOUSE_TOOL_DONE);
    EXPECT_EQ(centre.GetPosition().x, 20);
    CMouseTool point = Tool(MOUSE_TOOL_ADD_POINT);
    EXPECT_EQ(point.OnClick({20, 30}), MOUSE_TOOL_CONTINUE);
    EXPECT_EQ(point.OnClick({25, 35}), MOUSE_TOOL_CONTINUE) << "adding points goes on until cancelled";
    CMouseTool line = Tool(MOUSE_TOOL_ADD_LINE);
    EXPECT_EQ(line.OnClick({10, 10}), MOUSE_TOOL_CONTINUE);
    EXPECT_EQ(line.GetLineState(), 1);
    EXPECT_EQ(line.OnClick({60, 110}), MOUSE_TOOL_DONE);
    EXPECT_DOUBLE_EQ(line.GetPoint1().x, 0.0);
    EXPECT_DOUBLE_EQ(line.GetPoint2().x, 0.5);
    EXPECT_DOUBLE_EQ(line.GetPoint2().y, 1.0);
    EXPECT_EQ(line.GetPoint2Pixels().x, 60);
    CMouseTool idle(MOUSE_TOOL_CENTRE);
    EXPECT_EQ(idle.OnClick({20, 30}), MOUSE_TOOL_IGNORED) << "an inactive tool takes nothing";
}

TEST_F(MouseToolTest, TheMeasureReadsModuleFromTheFirstPointAndAngleFromTheSecond)
{
    CMouseTool tool = Tool(MOUSE_TOOL_MEASURE);
    tool.OnMessage(&m_dc, WM_MOUSEMOVE, 0, 50, 50);
    EXPECT_EQ(m_status[4], " ") << "no point clicked: no module";
    EXPECT_EQ(m_status.count(3), 0U);
    EXPECT_EQ(tool.OnMessage(&m_dc, WM_LBUTTONDOWN, 0, 10, 60), MOUSE_TOOL_CONTINUE);
    tool.OnMessage(&m_dc, WM_MOUSEMOVE, 0, 60, 60);
    // 50 of 100 pixels of a 1000 nm scan.
    EXPECT_EQ(m_status[4], "Module: 500.000000 nm");
    EXPECT_EQ(m_status.count(3), 0U) << "one point: no angle";
    tool.OnMessage(&m_dc, WM_LBUTTONDOWN, 0, 60, 60);
    tool.OnMessage(&m_dc, WM_MOUSEMOVE, 0, 60, 20);
    EXPECT_EQ(m_status[3], "Angle: 90 Degrees");
    EXPECT_EQ(m_status[4], "Module: 400.000000 nm");
    EXPECT_FALSE(tool.GetReadoutPanes().bShowValue) << "two points: no real point";
    EXPECT_EQ(tool.OnMessage(&m_dc, WM_RBUTTONDOWN, 0, 60, 20), MOUSE_TOOL_CANCELLED);
    EXPECT_FALSE(tool.IsActive());
    EXPECT_TRUE(tool.GetPoints().empty());
    EXPECT_EQ(m_status[4], "");
}

TEST_F(MouseToolTest, AnglesAreHeldToTheirRangeAndNeedLength)
{
    int iDegrees = -1;
    EXPECT_TRUE(CMouseTool::MeasureAngle({0, 0}, {10, 0}, {0, 0}, &iDegrees));
    EXPECT_EQ(iDegrees, 180);
    EXPECT_TRUE(CMouseTool::MeasureAngle({0, 0}, {10, 0}, {20, 0}, &iDegrees));
    EXPECT_EQ(iDegrees, 0);
    EXPECT_FALSE(CMouseTool::MeasureAngle({5, 5}, {5, 5}, {20, 0}, &iDegrees)) << "a zero-length segment";
    EXPECT_FALSE(CMouseTool::MeasureAngle({0, 0}, {5, 5}, {5, 5}, &iDegrees));
}

TEST_F(MouseToolTest, LengthsOfAxesThatDoNotConvertAreInArbitraryUnits)
{
    const CMouseTool mixed = Tool(MOUSE_TOOL_MEASURE, false, CMeasure(2.0, "V"));
    EXPECT_TRUE(mixed.FormatModule({10, 60}, {40, 20}).Find("a.u.") > 0)
        << mixed.FormatModule({10, 60}, {40, 20});
    // Only the slow axis moves: its own unit.
    EXPECT_EQ(mixed.FormatModule({10, 60}, {10, 10}), "Module: 1.000000 V");
    const CMouseTool same = Tool(MOUSE_TOOL_MEASURE, false, CMeasure(0.001, "mm"));
    EXPECT_EQ(same.FormatModule({10, 10}, {10, 60}), "Module: 500.000000 nm") << "mm and nm convert";
}

TEST_F(MouseToolTest, TheOscilloscopeMarkersNeverCross)
{
    CMouseTool tool = Tool(MOUSE_TOOL_MEASURE, true);
    tool.OnMessage(&m_dc, WM_MOUSE_TOOL_START, 0, 0, 0);
    const int iMarker1 = tool.GetMarker(true);
    const int iMarker0 = tool.GetMarker(false);
    EXPECT_EQ(iMarker1, 10 + 100 / 3);
    EXPECT_EQ(iMarker0, 10 + 2 * (100 / 3));
    // The handle of marker 1 stands on the client's bottom edge.
    EXPECT_EQ(tool.OnMessage(&m_dc, WM_LBUTTONDOWN, 0, iMarker1, SIDE - 2), MOUSE_TOOL_CONTINUE);
    tool.OnMessage(&m_dc, WM_MOUSEMOVE, 0, 115, SIDE - 2);
    EXPECT_EQ(tool.GetMarker(true), iMarker0 - 1);
    tool.OnMessage(&m_dc, WM_LBUTTONUP, 0, 115, SIDE - 2);
    EXPECT_EQ(m_status[2], "H. Distance: 10.000 nm");
    EXPECT_EQ(tool.OnMessage(&m_dc, WM_LBUTTONDOWN, 0, 5, 5), MOUSE_TOOL_IGNORED) << "away from both handles";
    EXPECT_FALSE(tool.IsDraggingMarker());

    CMouseTool other = Tool(MOUSE_TOOL_MEASURE, true);
    other.OnMessage(&m_dc, WM_MOUSE_TOOL_START, 0, 0, 0);
    EXPECT_EQ(other.OnMessage(&m_dc, WM_LBUTTONDOWN, 0, iMarker0, SIDE - 2), MOUSE_TOOL_CONTINUE);
    m_status.clear();
    other.SetOscilloscope(true, false);
    other.OnMessage(&m_dc, WM_MOUSEMOVE, 0, 0, SIDE - 2);
    EXPECT_EQ(other.GetMarker(false), iMarker1 + 1);
    EXPECT_EQ(m_status.count(2), 0U) << "an FFT trace keeps pane 2 for its own readouts";
}
