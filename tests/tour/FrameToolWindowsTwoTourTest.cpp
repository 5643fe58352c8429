#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogForceCalibration.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "console/DialogPhotodiode.h"
#include "console/DialogTessarelDigitalSignals.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameFZ.h"
#include "console/PSFrameForceClamp.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "console/ZoomPreviewView.h"
#include "controls/SplashScreenEx.h"
#include "modes/DialogJoystickHelp.h"
#include "movies/DialogMovieAcquisition.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

// Last: it brings the input event codes, macros that would rename members of the other headers.
#include "tour/TourGamepad.h"

namespace
{
// The tool windows of the acquisition frame, each toggled by one command: the first use opens it,
// the next one closes it, and while it is open the panels' broadcasts reach it.
class FrameToolWindowsTwoTour : public TourTest
{
protected:
    static CMainDAFrame* Frame() { return GetMainDAFrame(); }
    // The gamepad's help needs a gamepad.
    CTourGamepad m_gamepad;
    // Whether the frame's broadcasts reach the window now, or the frame it stands in.
    static bool IsRelayed(HWND hWnd, HWND hParentFrame)
    {
        CMainDAFrame* pFrame = Frame();
        if (!pFrame || !hWnd)
            return false;
        std::vector<HWND> arrWindows;
        pFrame->CollectBroadcastWindows(arrWindows);
        return std::ranges::any_of(arrWindows, [&](HWND hListed)
                                   { return hListed == hWnd || (hParentFrame && hListed == hParentFrame); });
    }
    // The levels of a menu path.
    static std::vector<std::string> MenuPath(const std::string& strPath)
    {
        std::vector<std::string> arrLevels;
        for (std::size_t nStart = 0;;)
        {
            const std::size_t nSlash = strPath.find('/', nStart);
            arrLevels.push_back(strPath.substr(nStart, nSlash - nStart));
            if (nSlash == std::string::npos)
                return arrLevels;
            nStart = nSlash + 1;
        }
    }
};

// One command of the table: its menu, its window (null while there is none), whether the window
// stays made, only hidden, once closed, and what of it the user sees when that is another window.
struct ToolWindowRow_t
{
    const char* pszMenu;
    std::function<CWnd*(CMainDAFrame*)> window;
    bool bStaysMade;
    std::function<CWnd*(CWnd*)> shown = [](CWnd* pWindow) { return pWindow; };
};
} // namespace

TEST_F(FrameToolWindowsTwoTour, EachToolWindowOpensFromItsMenuHearsTheBroadcastsAndTheMenuAgainClosesIt)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    // A scan window of no size, so that the coarse motion and the approach start without asking.
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "0"));
    ASSERT_TRUE(scanBar.Press(IDSEND));

    const std::vector<ToolWindowRow_t> arrRows = {
        {"View/FZ", [](CMainDAFrame* p) -> CWnd* { return p->GetCurveFrame(0); }, false},
        {"View/IV", [](CMainDAFrame* p) -> CWnd* { return p->GetCurveFrame(2); }, false},
        {"View/Generic Curves", [](CMainDAFrame* p) -> CWnd* { return p->GetCurveFrame(4); }, false},
        {"View/Force clamp", [](CMainDAFrame* p) -> CWnd* { return p->GetPSFrameForceClamp(); }, false},
        {"View/Coarse XY motion", [](CMainDAFrame* p) -> CWnd* { return p->GetCoarseXYMotionPanel(); },
         false},
        {"View/Approach", [](CMainDAFrame* p) -> CWnd* { return p->GetApproachPanel(); }, true},
        {"View/Atom Tracking", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogAtomTracking; }, false},
        {"View/Movie Acquisition", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogMovieAcquisition; },
         false},
        {"View/Force Calibration", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogForceCalibration; },
         false},
        {"View/Photodiode", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogPhotodiode; }, false},
        {"View/Input gains and offsets",
         [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogInputGainsAndOffsets; }, false},
        {"View/Digital signals", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialogTessarelDigitalSignals; },
         false},
        // The help shows the gamepad's picture.
        {"View/Cordless Controller Help", [](CMainDAFrame* p) -> CWnd* { return p->GetJoystickHelpDialog(); },
         false,
         [](CWnd* pHelp) -> CWnd*
         {
             const auto* pDialog = dynamic_cast<CDialogJoystickHelp*>(pHelp);
             return pDialog ? pDialog->GetPictureWindow() : nullptr;
         }},
        {"View/Position", [](CMainDAFrame* p) -> CWnd* { return p->m_pPositionView; }, false},
        {"View/Zoom Preview", [](CMainDAFrame* p) -> CWnd* { return p->m_pZoomPreviewView; }, false},
        {"View/Nanomanipulation", [](CMainDAFrame*) -> CWnd* { return GetManipulationView(); }, true},
        {"View/3d Modes", [](CMainDAFrame* p) -> CWnd* { return p->m_pDialog3dModes; }, true},
    };
    for (const ToolWindowRow_t& row : arrRows)
    {
        SCOPED_TRACE(row.pszMenu);
        ASSERT_TRUE(Menu(row.pszMenu));
        ASSERT_TRUE(WaitFor(std::string(row.pszMenu) + " shown",
                            [&]
                            {
                                CWnd* pWnd = row.window(pFrame);
                                const CWnd* pShown = pWnd ? row.shown(pWnd) : nullptr;
                                return pShown && pShown->IsWindowVisible();
                            }));
        const HWND hWindow = row.window(pFrame)->GetSafeHwnd();
        const CFrameWnd* pParentFrame = CFrameWnd::GetParentFrameOf(row.window(pFrame));
        const HWND hParentFrame =
            pParentFrame && pParentFrame != pFrame ? pParentFrame->GetSafeHwnd() : nullptr;
        EXPECT_TRUE(IsRelayed(hWindow, hParentFrame));
        EXPECT_TRUE(MenuState(MenuPath(row.pszMenu)) & MF_CHECKED) << "the item shows its window open";

        ASSERT_TRUE(Menu(row.pszMenu));
        ASSERT_TRUE(WaitFor(std::string(row.pszMenu) + " closed",
                            [&]
                            {
                                const CWnd* pWnd = row.window(pFrame);
                                return row.bStaysMade ? pWnd && !pWnd->IsWindowVisible() : pWnd == nullptr;
                            }));
        if (!row.bStaysMade)
        {
            EXPECT_FALSE(IsRelayed(hWindow, hParentFrame));
        }
        EXPECT_FALSE(MenuState(MenuPath(row.pszMenu)) & MF_CHECKED);
    }
}

TEST_F(FrameToolWindowsTwoTour, AnOpenPhotodiodeWindowKeepsTheFaceOutOfWizardModeUntilItCloses)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_FALSE(pFrame->m_bIsWizardDAFrame);
    ASSERT_TRUE(Menu("View/Photodiode"));
    ASSERT_NE(pFrame->m_pDialogPhotodiode, nullptr);

    // With a retrace scan as well, the window is the reason given.
    ASSERT_NE(GetScanOptions(), nullptr);
    GetScanOptions()->m_bRetraceMode = true;
    OnBox("The Photodiode dialog should be closed to allow the 'Wizard Mode'.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);
    GetScanOptions()->m_bRetraceMode = false;
    OnBox("The Photodiode dialog should be closed to allow the 'Wizard Mode'.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);

    // Closed, the window lets the wizard face come.
    ASSERT_TRUE(Menu("View/Photodiode"));
    ASSERT_EQ(pFrame->m_pDialogPhotodiode, nullptr);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_TRUE(pFrame->m_bIsWizardDAFrame);
}

TEST_F(FrameToolWindowsTwoTour, TheWizardFaceHidesTheOpenToolWindowsAndPausesTheGamepadUntilTheAdvancedFace)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(GetJoystick(), nullptr);
    ASSERT_TRUE(WaitFor("the gamepad polled", [] { return GetJoystick()->IsPolling(); }));
    ASSERT_TRUE(Menu("View/Digital signals"));
    ASSERT_TRUE(Menu("View/Position"));
    CWnd* pSignals = pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pSignals, nullptr);
    ASSERT_NE(pFrame->m_pPositionView, nullptr);
    CWnd* pPosition = pFrame->m_pPositionView->GetParentFrame();
    ASSERT_NE(pPosition, nullptr);
    ASSERT_TRUE(pSignals->IsWindowVisible() && pPosition->IsWindowVisible());

    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    ASSERT_TRUE(pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(WaitFor("the tool windows hidden",
                        [&] { return !pSignals->IsWindowVisible() && !pPosition->IsWindowVisible(); }));
    EXPECT_TRUE(WaitFor("the gamepad paused", [] { return !GetJoystick()->IsPolling(); }));

    OnBox("look up for the wizard's blue hat in the toolbar.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Advanced Mode"));
    ASSERT_FALSE(pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(WaitFor("the tool windows back",
                        [&] { return pSignals->IsWindowVisible() && pPosition->IsWindowVisible(); }));
    EXPECT_TRUE(WaitFor("the gamepad polled again", [] { return GetJoystick()->IsPolling(); }));
    // They are the same windows, which their items close as before.
    ASSERT_TRUE(Menu("View/Digital signals"));
    EXPECT_EQ(pFrame->m_pDialogTessarelDigitalSignals, nullptr);
    ASSERT_TRUE(Menu("View/Position"));
    EXPECT_EQ(pFrame->m_pPositionView, nullptr);
}
