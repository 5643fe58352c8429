#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogViewerSettings.h"
#include "console/GeneralScreenToolbar.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"
#include "remote/ManipulationToolBar.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The general screen of the acquisition face on the simulated board: the tip of a paused scan
// dragged by hand, and the screen as the wizard's simplified acquisition shows it.
class CurvePanelsThreeTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        TourTest::TearDown();
    }
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    // A scan of 2000 nm, paused from the general screen's bar: the tip waits marked.
    void StartAndPause()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        CTopoDlgBar* pBar = GetTopoDlgBar();
        ASSERT_NE(pBar, nullptr);
        const CTourControls control(pBar, CTopoDlgBar::CAPTION);
        ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "2000"));
        ASSERT_TRUE(control.Press(IDSEND));
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(Screen()->GetParentFrame())));
        ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
        ASSERT_TRUE(WaitFor("the tip marked", [this] { return Screen()->IsTipMarked(); }));
    }
    // The cursor the general screen shows with the mouse moved, no button held, dx pixels right of
    // the tip; null for the window's own.
    HCURSOR CursorBesideTip(int dx)
    {
        const RECT cell = Screen()->GetLayerRect(0);
        const CPoint tip = Screen()->GetTipPoint();
        const CPoint at(cell.left + tip.x + dx, cell.top + tip.y);
        tour_input::MoveMouse(Screen(), &at);
        return GetWindowCursor(Screen()->GetSafeHwnd());
    }
    // The marker dragged by (dx, dy) pixels from where the tip is.
    ::testing::AssertionResult DragTip(int dx, int dy)
    {
        return Do("the tip marker dragged",
                  [this, dx, dy]
                  {
                      const RECT cell = Screen()->GetLayerRect(0);
                      const CPoint tip = Screen()->GetTipPoint();
                      const CPoint from(cell.left + tip.x, cell.top + tip.y);
                      tour_input::Drag(Screen(), from, CPoint(from.x + dx, from.y + dy));
                      return ::testing::AssertionSuccess();
                  });
    }
    // A right click in the middle of the general screen; true when a menu opened (and was left).
    bool RightClickOpensAMenu()
    {
        bool bOpened = false;
        SetTrackPopupMenuTestHook(
            [&](CMenu*)
            {
                bOpened = true;
                return 0U;
            });
        QWidget* pWidget = Screen()->GetWidget();
        const QPoint centre = pWidget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, pWidget->mapToGlobal(centre));
        QApplication::sendEvent(pWidget, &event);
        SetTrackPopupMenuTestHook({});
        return bOpened;
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};

// The button of the window shows the program's picture of that id, and no text beside it.
::testing::AssertionResult ShowsPicture(CWnd* pWindow, UINT nButton, UINT nIcon)
{
    return CTourControls(pWindow, "the bar").ShowsPicture(nButton, nIcon);
}

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

TEST_F(CurvePanelsThreeTour, TheTipIsNotDraggedWhileLithographyRunsAndALongManipulationMoveAsksFirst)
{
    StartAndPause();
    CMicro* pMicro = GetMicro();
    const POINT start = pMicro->GetCurrentPoint();

    // The open hand over the marker, the window's cursor away from it.
    const HCURSOR hOpenHand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_HAND_OPENED));
    ASSERT_NE(hOpenHand, nullptr);
    EXPECT_EQ(CursorBesideTip(0), hOpenHand);
    EXPECT_EQ(CursorBesideTip(Screen()->GetLayerRect(0).right / 3), nullptr);

    // A lithography program running on the board drives the tip: no hand, and the marker does not
    // follow.
    CLithoThread* pFrameThread = GetLithoThread();
    {
        CLithoThread running;
        running.SetSimulation(false);
        running.SetPaused(false);
        SetLithoThread(&running);
        const HCURSOR hShown = CursorBesideTip(0);
        const bool bDragged = DragTip(40, -30);
        SetLithoThread(pFrameThread);
        ASSERT_TRUE(bDragged);
        EXPECT_EQ(hShown, nullptr);
    }
    EXPECT_FALSE(Screen()->IsTipDragging());
    EXPECT_TRUE(SamePoint(pMicro->GetCurrentPoint(), start)) << "the tip moved under the lithography";

    // The nanomanipulation on, at 1 nm/s: a move of some hundred nanometres asks, and No keeps the
    // tip where it was.
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    CManipulationView* pManipulation = GetManipulationView();
    ASSERT_NE(pManipulation, nullptr);
    ASSERT_TRUE(WaitFor("the mode's button", [pManipulation]
                        { return pManipulation->GetToolBar()->IsButtonEnabled(ID_MANIPULATION_ACTIVE); }));
    ASSERT_TRUE(Do("the manipulation switched on",
                   [pManipulation]
                   {
                       pManipulation->GetToolBar()->PostMessage(WM_COMMAND, ID_MANIPULATION_ACTIVE, 0);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(GetManipulationSettings()->m_bActive);
    GetManipulationSettings()->m_lfSpeed = 1.0;
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(Screen()->GetParentFrame())));
    OnBox("The movement will take more than 10 seconds. Do you want to continue?", IDNO);
    ASSERT_TRUE(DragTip(40, -30));
    EXPECT_TRUE(SamePoint(pMicro->GetCurrentPoint(), start)) << "No moved the tip";
    EXPECT_TRUE(WaitFor("the marker back at the tip",
                        [this, start, pMicro]
                        {
                            POINT tip{};
                            return Screen()->ScanNmToCell(0, pMicro->XDACToNanometers(start.x),
                                                          pMicro->YDACToNanometers(start.y), &tip) &&
                                   std::abs(Screen()->GetTipPoint().x - tip.x) <= 1;
                        }));

    // Yes moves it; a short move at a quicker speed asks nothing.
    OnBox("The movement will take more than 10 seconds. Do you want to continue?", IDYES);
    ASSERT_TRUE(DragTip(40, -30));
    const POINT moved = pMicro->GetCurrentPoint();
    EXPECT_GT(moved.x, start.x);
    EXPECT_GT(moved.y, start.y) << "up on the screen is up in the scan";
    GetManipulationSettings()->m_lfSpeed = 10000.0;
    ASSERT_TRUE(DragTip(-20, 20));
    EXPECT_LT(pMicro->GetCurrentPoint().x, moved.x);
    Finish();
}

TEST_F(CurvePanelsThreeTour, TheWizardsGeneralScreenHidesThePointsButtonsAndOpensNoContextMenu)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(GetMainDAFrame()->m_bIsWizardDAFrame);
    ASSERT_NE(Screen(), nullptr);
    CGeneralScreenToolbar* pBar = Screen()->GetToolBar();
    ASSERT_NE(pBar, nullptr);
    const UINT HIDDEN_IN_WIZARD[] = {
        ID_POINTS_LAYER_SHOW,     ID_POINTS_LAYER_SHOW_ORDER, ID_POINTS_LAYER_ADD_POINT,
        ID_POINTS_LAYER_ADD_LINE, ID_POINTS_LAYER_ADD_GRID,   ID_POINTS_LAYER_REMOVE_POINTS,
        ID_POINTS_LAYER_LOAD,     ID_POINTS_LAYER_SAVE,       ID_CHANNELS_RESET_IMAGES};
    const auto allHidden = [&](bool bHidden)
    {
        for (UINT nID : HIDDEN_IN_WIZARD)
            if (pBar->IsButtonHidden(pBar->CommandToIndex(nID)) != bHidden)
                return false;
        return pBar->IsButtonHidden(pBar->CommandToIndex(ID_POINTS_LAYER_SHOW) - 1) == bHidden;
    };
    ASSERT_TRUE(
        WaitFor("the range controls on the toolbar", [pBar] { return pBar->AreWizardControlsShown(); }));
    EXPECT_TRUE(allHidden(true));
    EXPECT_FALSE(pBar->IsButtonHidden(pBar->CommandToIndex(ID_CHANNEL_STOP_GO)));
    EXPECT_FALSE(RightClickOpensAMenu()) << "the wizard's general screen opened its menu";

    // In advanced mode the points come back, with the menu.
    OnBox("look up for the wizard's blue hat in the toolbar.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Change Mode"));
    ASSERT_TRUE(WaitFor("the range controls gone", [pBar] { return !pBar->AreWizardControlsShown(); }));
    EXPECT_TRUE(allHidden(false));
    EXPECT_TRUE(RightClickOpensAMenu());
    Finish();
}

TEST_F(CurvePanelsThreeTour, TheScanBarsStateButtonsAndTheViewerSettingsShowPicturesThatFollowTheirState)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, CTopoDlgBar::CAPTION);
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const auto zOffsetPicture = [pUnit]
    { return pUnit->IsHardwareZOffset() ? IDI_ICON_Z_OFFSET_HARDWARE : IDI_ICON_Z_OFFSET_SOFTWARE; };
    EXPECT_TRUE(ShowsPicture(pBar, IDC_CHECK_HIGH_VOLTAGE_BIAS,
                             pUnit->IsHighVoltageBiasActive() ? IDI_ICON_HIGH_VOLTAGE_ON
                                                              : IDI_ICON_HIGH_VOLTAGE_OFF));
    EXPECT_TRUE(ShowsPicture(pBar, IDC_BUTTON_TOPO_SET_POINT_UNIT, IDI_ICON_GREEN));
    EXPECT_TRUE(ShowsPicture(pBar, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, zOffsetPicture()));
    ASSERT_TRUE(WaitFor(
        "the drift button's picture", [pBar]
        { return ShowsPicture(pBar, IDC_CHECK_TOPO_DRIFT_CORRECTION, IDI_ICON_DRIFT_CORRECTION_OFF); }));

    // The Z-offset mode switched from its button: the other picture, and back.
    const bool bHardware = pUnit->IsHardwareZOffset();
    ASSERT_TRUE(bar.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    ASSERT_NE(pUnit->IsHardwareZOffset(), bHardware);
    EXPECT_TRUE(ShowsPicture(pBar, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, zOffsetPicture()));
    ASSERT_TRUE(bar.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    EXPECT_TRUE(ShowsPicture(pBar, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, zOffsetPicture()));
    // The Offsets panel's switch shows the same picture and switches the same mode: both follow.
    ASSERT_TRUE(Menu("Scanning/Offsets"));
    CDialogDriftCorrectionSettings* pOffsets = GetDialogDriftCorrectionSettings();
    ASSERT_NE(pOffsets, nullptr);
    const CTourControls offsets(pOffsets, CDialogDriftCorrectionSettings::CAPTION);
    const auto bothShowTheMode = [&]
    {
        return ShowsPicture(pOffsets, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, zOffsetPicture()) &&
               ShowsPicture(pBar, IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, zOffsetPicture());
    };
    ASSERT_TRUE(WaitFor("the Offsets panel's Z-offset picture", bothShowTheMode));
    ASSERT_TRUE(offsets.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    EXPECT_NE(pUnit->IsHardwareZOffset(), bHardware);
    EXPECT_TRUE(WaitFor("both pictures of the other mode", bothShowTheMode));
    ASSERT_TRUE(offsets.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    EXPECT_EQ(pUnit->IsHardwareZOffset(), bHardware);
    EXPECT_TRUE(WaitFor("both pictures back", bothShowTheMode));

    // A drift correction running: the drift button turns green.
    CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    ASSERT_NE(pDrift, nullptr);
    pDrift->m_bDiscrete = true;
    EXPECT_TRUE(WaitFor(
        "the drift button green", [pBar]
        { return ShowsPicture(pBar, IDC_CHECK_TOPO_DRIFT_CORRECTION, IDI_ICON_DRIFT_CORRECTION_ON); }));
    pDrift->m_bDiscrete = false;
    EXPECT_TRUE(WaitFor(
        "the drift button grey", [pBar]
        { return ShowsPicture(pBar, IDC_CHECK_TOPO_DRIFT_CORRECTION, IDI_ICON_DRIFT_CORRECTION_OFF); }));

    // The general screen's Stop/Go: the saw tooth struck through while paused, whole again on Go.
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(Screen()->GetParentFrame())));
    CGeneralScreenToolbar* pScreenBar = Screen()->GetToolBar();
    const auto stopGoImage = [pScreenBar]
    {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = -1;
        pScreenBar->GetButtonInfo(pScreenBar->CommandToIndex(ID_CHANNEL_STOP_GO), nID, nStyle, iImage);
        return iImage;
    };
    ASSERT_GE(pScreenBar->GetImageIndex(IDB_BITMAP_SIERRA_TACHADO), 0);
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    EXPECT_EQ(stopGoImage(), pScreenBar->GetImageIndex(IDB_BITMAP_SIERRA_TACHADO));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    EXPECT_EQ(stopGoImage(), pScreenBar->GetImageIndex(IDB_BITMAP_SIERRA));

    // The viewer settings: auto scale and the directions of both channels as pictures.
    ASSERT_TRUE(Menu("View/Viewer Settings"));
    CDialogViewerSettings* pViewer = GetDialogViewerSettings();
    ASSERT_NE(pViewer, nullptr);
    struct
    {
        UINT nButton;
        UINT nIcon;
    } const VIEWER_PICTURES[] = {
        {IDC_BUTTON_VS_AUTOSCALE_1, IDI_VS_AUTOSCALE}, {IDC_BUTTON_VS_AUTOSCALE_2, IDI_VS_AUTOSCALE},
        {IDC_RADIO_VS_FORWARD_1, IDI_VS_FORWARD},      {IDC_RADIO_VS_BACKWARD_1, IDI_VS_BACKWARD},
        {IDC_RADIO_VS_FORBACK_1, IDI_VS_FORBACK},      {IDC_RADIO_VS_FORWARD_2, IDI_VS_FORWARD_2},
        {IDC_RADIO_VS_BACKWARD_2, IDI_VS_BACKWARD_2},  {IDC_RADIO_VS_FORBACK_2, IDI_VS_FORBACK_2},
    };
    for (const auto& row : VIEWER_PICTURES)
        EXPECT_TRUE(ShowsPicture(pViewer, row.nButton, row.nIcon));
    Finish();
}
