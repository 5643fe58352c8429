#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "acquisition/3dModes.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/ZoomPreviewToolbar.h"
#include "console/ZoomPreviewView.h"
#include "data/ImageSTM.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The general screen's zoom and its preview, and the readouts of its tools, on the simulated
// board and unit with a scan of 500 nm.
class ZoomPreviewTour : public TourTest
{
protected:
    static constexpr int SCREEN_SIDE = 760;
    void StartScan()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Do("the general screen made wide",
                       [this]
                       {
                           tour_input::Resize(Screen()->GetParentFrame(), SCREEN_SIDE, SCREEN_SIDE);
                           return ::testing::AssertionSuccess();
                       }));
        const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
        ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
        ASSERT_TRUE(control.Press(IDSEND));
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    CZoomPreviewView* Preview() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? pFrame->m_pZoomPreviewView : nullptr;
    }
    // A point at fractions of window 0's image, the mouse moved there, then clicked with bClick.
    ::testing::AssertionResult MouseAt(double u, double v, bool bClick)
    {
        const RECT image = Screen()->GetImageRect(0);
        const POINT point{image.left + static_cast<LONG>(std::lround((image.right - image.left) * u)),
                          image.top + static_cast<LONG>(std::lround((image.bottom - image.top) * v))};
        return Do(bClick ? "a click in the general screen's image"
                         : "the mouse over the general screen's image",
                  [this, point, bClick]
                  {
                      tour_input::MoveMouse(Screen(), &point);
                      if (bClick)
                          tour_input::Click(Screen(), &point);
                      return ::testing::AssertionSuccess();
                  });
    }
    ::testing::AssertionResult RightClick()
    {
        return Do("a right click in the general screen",
                  [this]
                  {
                      const RECT image = Screen()->GetImageRect(0);
                      Screen()->SendMessage(
                          WM_RBUTTONDOWN, MK_RBUTTON,
                          MAKELPARAM((image.left + image.right) / 2, (image.top + image.bottom) / 2));
                      return ::testing::AssertionSuccess();
                  });
    }
    // The two values of "Real Point: (x unit, y unit)" in pane 4, and the first unit, read with a
    // decimal point whatever the locale.
    static bool ReadRealPoint(double* plfX, double* plfY, CString* pstrUnit)
    {
        const std::string strPane = StatusPane(4).GetString();
        const std::string strStart = "Real Point: (";
        if (strPane.rfind(strStart, 0) != 0)
            return false;
        const char* pFirst = strPane.c_str() + strStart.size();
        const char* pEnd = strPane.c_str() + strPane.size();
        const auto x = std::from_chars(pFirst, pEnd, *plfX);
        const std::size_t nComma = strPane.find(", ");
        if (x.ec != std::errc() || *x.ptr != ' ' || nComma == std::string::npos)
            return false;
        *pstrUnit = CString(strPane
                                .substr(static_cast<std::size_t>(x.ptr + 1 - strPane.c_str()),
                                        nComma - static_cast<std::size_t>(x.ptr + 1 - strPane.c_str()))
                                .c_str());
        return std::from_chars(strPane.c_str() + nComma + 2, pEnd, *plfY).ec == std::errc();
    }
};
} // namespace

TEST_F(ZoomPreviewTour, TheZoomOpensThePreviewOfItsSquareAndClosesItWhenItEnds)
{
    StartScan();
    ASSERT_EQ(Preview(), nullptr);
    ASSERT_TRUE(GetZoomPreviewSettings()->m_bAutoShow);

    // Zoom: the preview opens with the tool, empty until the square has a size.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_TRUE(Preview()->IsWindowVisible());
    EXPECT_EQ(StatusPane(1), "Select Center (Right Button to Cancel)");
    ASSERT_TRUE(MouseAt(0.5, 0.5, true));
    // A corner a quarter of the image away: a square of half the image's lines.
    ASSERT_TRUE(MouseAt(0.75, 0.6, false));
    ASSERT_TRUE(
        WaitFor("the square in the preview", [this] { return Preview()->GetPreviewImage() != nullptr; }));
    const int iLines = Screen()->GetPointCount();
    EXPECT_NEAR(Preview()->GetPreviewImage()->GetRows(), iLines / 2, 2);
    EXPECT_EQ(Preview()->GetPreviewImage()->GetRows(), Preview()->GetPreviewImage()->GetColumns());
    // The lines as they come refresh it.
    EXPECT_TRUE(WaitFor("a refresh by the lines", [this] { return Preview()->GetRefreshCount() > 1; }));
    // Given up: the window the zoom opened goes with it.
    ASSERT_TRUE(RightClick());
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_ZOOM).IsActive());
    EXPECT_EQ(Preview(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Finish());
}

TEST_F(ZoomPreviewTour, APreviewOpenedByHandStaysWhenTheZoomEndsAndAutoShowSwitchesOff)
{
    StartScan();
    ASSERT_TRUE(Menu("View/Zoom Preview"));
    ASSERT_NE(Preview(), nullptr);
    // The filter chosen in its bar is the one it applies.
    ASSERT_NE(Preview()->GetToolBar(), nullptr);
    const CTourControls bar(Preview()->GetToolBar(), "the zoom preview's toolbar");
    ASSERT_TRUE(bar.Choose(IDC_COMBO_ZOOM_PREVIEW_FILTERS, "Plane"));
    EXPECT_EQ(GetZoomPreviewSettings()->m_strFilter, "Plane");

    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    ASSERT_TRUE(MouseAt(0.5, 0.5, true));
    ASSERT_TRUE(MouseAt(0.6, 0.6, false));
    ASSERT_TRUE(
        WaitFor("the square in the preview", [this] { return Preview()->GetPreviewImage() != nullptr; }));
    ASSERT_TRUE(RightClick());
    ASSERT_NE(Preview(), nullptr) << "opened by hand, it stays";
    EXPECT_EQ(Preview()->GetPreviewImage(), nullptr) << "the zoom ended: nothing to show";

    // Auto Show off in its bar: the next zoom opens nothing.
    ASSERT_TRUE(ToolBarButton(ID_ZOOM_PREVIEW_AUTO_SHOW));
    EXPECT_FALSE(GetZoomPreviewSettings()->m_bAutoShow);
    // The acquisition's toolbar button closes it as the menu opened it.
    ASSERT_TRUE(ToolBarButton(ID_ZOOM_PREVIEW));
    ASSERT_EQ(Preview(), nullptr);
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    EXPECT_EQ(Preview(), nullptr);
    ASSERT_TRUE(RightClick());
    ASSERT_NO_FATAL_FAILURE(Finish());
}

TEST_F(ZoomPreviewTour, TheRealPointFollowsTheScanOffsetsOrThe3dModesAxes)
{
    StartScan();
    // Centre: the real point is the place in the scan, in nm about its centre.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_CENTER));
    ASSERT_TRUE(MouseAt(0.75, 0.5, false));
    double lfX = 0.0;
    double lfY = 0.0;
    CString strUnit;
    ASSERT_TRUE(ReadRealPoint(&lfX, &lfY, &strUnit)) << StatusPane(4).GetString();
    EXPECT_EQ(strUnit, "nm");
    EXPECT_NEAR(lfX, 125.0 + GetXOffset(), 5.0);
    EXPECT_NEAR(lfY, GetYOffset(), 5.0);
    ASSERT_TRUE(RightClick());

    // The 3D modes sweep the bias from -500 mV to 500 mV along the lines.
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* p3dBar = GetDialog3dModes();
    ASSERT_NE(p3dBar, nullptr);
    const CTourControls bar(p3dBar, CDialog3dModes::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "Bias"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, "-500"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_OFFSET, "500"));
    ASSERT_TRUE(bar.Press(IDSEND));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    ASSERT_TRUE(Get3dModes()->IsActive());
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_CENTER));
    ASSERT_TRUE(MouseAt(0.75, 0.5, false));
    ASSERT_TRUE(ReadRealPoint(&lfX, &lfY, &strUnit)) << StatusPane(4).GetString();
    EXPECT_EQ(strUnit, "mV");
    EXPECT_NEAR(lfX, 250.0, 10.0);
    ASSERT_TRUE(RightClick());
    ASSERT_TRUE(bar.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    EXPECT_FALSE(Get3dModes()->IsActive());
    ASSERT_NO_FATAL_FAILURE(Finish());
}
