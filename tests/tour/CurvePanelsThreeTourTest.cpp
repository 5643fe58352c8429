#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenToolbar.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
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

    // A lithography program running on the board drives the tip: the marker does not follow.
    CLithoThread* pFrameThread = GetLithoThread();
    {
        CLithoThread running;
        running.SetSimulation(false);
        running.SetPaused(false);
        SetLithoThread(&running);
        const bool bDragged = DragTip(40, -30);
        SetLithoThread(pFrameThread);
        ASSERT_TRUE(bDragged);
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
