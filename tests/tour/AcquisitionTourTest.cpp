#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/DlgFlashMsg.h"
#include "litho/DialogAcquisitionLithography.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Time.h"
#include "remote/DialogRemoteControlSettings.h"
#include "remote/LoopbackClient.h"
#include "resources/Resource.h"
#include "tour/CommandCensus.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// The acquisition face and the lithography face on the simulated board, driven as the
// microscopist at the instrument drives them.
class AcquisitionTour : public TourTest
{
protected:
    // The lithography face's design, shown; null when none is.
    static CLithoDesignView* DesignView()
    {
        std::vector<CWnd*> arrWindows;
        for (CMDIChildWnd* pWindow : Windows())
            for (CWnd* pChild = pWindow->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
                if (auto* pView = dynamic_cast<CLithoDesignView*>(pChild); pView && pView->IsWindowVisible())
                    return pView;
        return nullptr;
    }
    // The simulated acquisition running with the program applied in the lithography face, and the
    // acquisition's lithography bar shown in *ppBar.
    ::testing::AssertionResult ShowLithographyBarWith(const CString& strProgram, CWnd** ppBar)
    {
        const std::function<::testing::AssertionResult()> steps[] = {
            [this] { return Start(); },
            [this] { return StartSimulatedAcquisition(); },
            [this] { return Menu("Mode/Lithography"); },
            [this] { return Menu("View/Source code"); },
            [this, &strProgram] { return ApplyLithoProgram(strProgram, DataFolder() / "program.litho"); },
            [this] { return Menu("File/Acquisition"); },
            [this] { return Menu("View/Lithography"); }};
        for (const auto& step : steps)
            if (::testing::AssertionResult done = step(); !done)
                return done;
        *ppBar = GetDialogAcquisitionLithography();
        if (!*ppBar || !GetLithoSettings() || !GetLithoThread() || !GetMicro() ||
            GetMicro()->m_bAcquisitionStopped)
            return ::testing::AssertionFailure()
                   << "View/Lithography shows no lithography bar beside a running scan";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(AcquisitionTour, AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen)
{
    const fs::path saved = DataFolder() / "scans";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // The control unit's "Initializing. Please wait ..." is gone once the acquisition runs.
    const CDlgFlashMsg* pWaitWindow = App()->GetMainDAFrame()->m_pDlgFlashMsg;
    ASSERT_NE(pWaitWindow, nullptr);
    EXPECT_FALSE(pWaitWindow->IsWindowVisible()) << "the start leaves its wait window shown";

    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    CWnd* pBar = ShownBar("Control");
    ASSERT_NE(pBar, nullptr) << "the acquisition shows no Control bar";
    const CTourControls control(pBar, "the Control bar");
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500")) << "Size (nm): a 500 nm scan cannot be typed";
    ASSERT_EQ(control.GetText(IDC_EDIT_TOPO_SIZE), "500") << "Size (nm): the scan size does not keep 500 nm";
    // Update gives the running scan its new size.
    ASSERT_TRUE(control.Press(IDSEND));

    // The start opened the main live window; it fills line by line.
    CMDIChildWnd* pLive = WindowTitled("Main Channel");
    ASSERT_NE(pLive, nullptr) << "the start opened no live window; there are " << WindowTitles();
    // It opens inside the window area, whole.
    CRect rcLive;
    pLive->GetWindowRect(&rcLive);
    CRect rcArea;
    pLive->GetParent()->GetClientRect(&rcArea);
    EXPECT_LE(rcLive.Width(), rcArea.Width()) << "the live window is wider than the window area";
    EXPECT_LE(rcLive.Height(), rcArea.Height()) << "the live window is taller than the window area";
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pLive), "the first lines of the scan",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }, &first));
    ASSERT_TRUE(WaitForPicture(ViewOf(pLive), "more lines of the scan",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));

    // Stopped, the scan holds still, and Save writes what it acquired at once.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    TourPicture_t stopped;
    ASSERT_TRUE(WaitForSteadyPicture(ViewOf(pLive), "the stopped scan", &stopped));
    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the saved images", [&saved] { return !FilesIn(saved).empty(); }));
    EXPECT_TRUE(Shown(ViewOf(pLive)) == stopped) << "the live window still changes after the stop";
    // The same item, renamed while the scan is held, lets it go on.
    ASSERT_TRUE(Menu("Acquisition/Resume Scan"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "lines after the resume",
                               [&stopped](const TourPicture_t& shown) { return !(shown == stopped); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));

    // The saved images open in the image browser as they were acquired.
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    for (const std::string& strName : arrSaved)
    {
        ASSERT_TRUE(BrowseFolder(saved));
        ASSERT_TRUE(OpenListedFile(strName.c_str()));
        CMDIChildWnd* pImage = WindowTitled((strName + " (500.0nm x 500.0nm)").c_str());
        ASSERT_NE(pImage, nullptr) << strName << " opened no window; there are " << WindowTitles();
        EXPECT_TRUE(WaitForPicture(ViewOf(pImage), "the saved image " + strName,
                                   [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }));
    }
}

// A file opened at the desk joins the recent files, and the acquisition face's File menu opens it
// again beside the live windows; in front it shows its own menus, and the live window in front
// shows the acquisition's again.
TEST_F(AcquisitionTour, ARecentFileOpensFromTheAcquisitionsFileMenuBesideTheLiveWindows)
{
    const fs::path ramp = DataFolder() / "ramp.stp";
    ASSERT_TRUE(tour_files::WriteRampImage(ramp));
    ASSERT_TRUE(Start({ramp.string()}));
    ASSERT_TRUE(CloseWindow(WindowTitled("ramp.stp")));
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMDIChildWnd* pLive = WindowTitled("Main Channel");
    ASSERT_NE(pLive, nullptr) << "the start opened no live window; there are " << WindowTitles();
    ASSERT_EQ(WindowTitled("ramp.stp"), nullptr);

    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + ramp.string()}));
    CMDIChildWnd* pImage = WindowTitled("ramp.stp");
    ASSERT_NE(pImage, nullptr) << "the recent file opened no window; there are " << WindowTitles();
    EXPECT_EQ(CensusWindow(nullptr), "Acquisition") << "the recent file left the acquisition face";
    EXPECT_TRUE(WaitForPicture(ViewOf(pImage), "the recent image",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }));
    EXPECT_GE(MenuState({"Process", "Filter"}), 0) << "the image in front does not offer its processes";
    // The live window in front brings the acquisition's menus back.
    ASSERT_TRUE(Activate(pLive));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// A fresh start, nothing typed: Acquisition/Start alone sets the scan going, and the main live
// window grows line by line with no Update pressed.
TEST_F(AcquisitionTour, AScanStartedAfterAFreshStartDrawsLiveLinesWithNoUpdate)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMDIChildWnd* pLive = WindowTitled("Main Channel");
    ASSERT_NE(pLive, nullptr) << "the start opened no live window; there are " << WindowTitles();
    const int iStart = GetThreadDSP()->GetCurrentLine();
    EXPECT_TRUE(WaitFor("ten lines scanned",
                        [iStart] { return std::abs(GetThreadDSP()->GetCurrentLine() - iStart) >= 10; }))
        << "from line " << iStart << " to " << GetThreadDSP()->GetCurrentLine() << ", action "
        << GetThreadDSP()->GetAction();
    TourPicture_t first;
    EXPECT_TRUE(WaitForPicture(
        ViewOf(pLive), "the first lines of the scan",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }, &first));
    EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "more lines of the scan",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(AcquisitionTour, AProgramTypedIntoTheLithographyEditorCompilesAndRunsOnTheSimulatedBoard)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(Menu("View/Source code"));
    CMDIChildWnd* pCode = WindowTitled("Source code");
    ASSERT_NE(pCode, nullptr) << "View/Source code shows no code window; there are " << WindowTitles();
    // The new program shows as the text it is saved with.
    EXPECT_EQ(TourShownText(ViewOf(pCode)), "begin\nend\n");
    ASSERT_TRUE(ApplyLithoProgram("begin\n  Line(Begin = (-400, -400), End = (400, 400))\nend\n",
                                  DataFolder() / "pattern.litho"));

    // Go runs the program on the simulated board, whose tip travels to the line's start and draws
    // it to its end over the design shown beside the code, where the tip's mark stays.
    CLithoDesignView* pDesign = DesignView();
    ASSERT_NE(pDesign, nullptr) << "the lithography face shows no design";
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(
        pDesign, "the design before the run",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 2; }, &before));
    ASSERT_TRUE(Menu("Run/Go"));
    const struct
    {
        CRealPoint tip;
        const char* pszWhere;
    } path[] = {{CRealPoint(-400.0, -400.0), "the tip's mark at the line's start"},
                {CRealPoint(400.0, 400.0), "the tip's mark at the line's end"}};
    for (const auto& [tip, pszWhere] : path)
    {
        const RECT mark = pDesign->GetTipMarkerRect(&tip);
        ASSERT_TRUE(mark.left >= 0 && mark.right <= before.cx && mark.top >= 0 && mark.bottom <= before.cy)
            << pszWhere;
        EXPECT_TRUE(WaitForPicture(pDesign, pszWhere,
                                   [&](const TourPicture_t& shown)
                                   {
                                       for (int y = mark.top; y < mark.bottom; ++y)
                                           for (int x = mark.left; x < mark.right; ++x)
                                               if (shown.At(x, y) != before.At(x, y))
                                                   return true;
                                       return false;
                                   }));
    }
}

// The simulated board runs no downloaded program: the acquisition's lithography bar runs it on the
// PC, as the lithography face does. Go switches lithography on for the run, the tip travels the
// line and the end of the program switches it off again with the scan going on.
TEST_F(AcquisitionTour, TheAcquisitionsLithographyBarRunsItsProgramOnTheSimulatedBoardToItsEnd)
{
    CWnd* pBar = nullptr;
    ASSERT_TRUE(
        ShowLithographyBarWith("begin\n  Line(Begin = (-100, -100), End = (100, 100))\nend\n", &pBar));
    CLithoDesignView* pDesign = GetLithoDesignView();
    ASSERT_NE(pDesign, nullptr);
    const CTourControls bar(pBar, "the acquisition's lithography bar");
    const CLithoSettings* pSettings = GetLithoSettings();
    const CLithoThread* pThread = GetLithoThread();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_RUN_GO));
    EXPECT_TRUE(pSettings->IsLithoActive()) << "Go did not switch lithography on";
    EXPECT_TRUE(
        WaitFor("the program's end", [&] { return pThread->IsPaused() && !pSettings->IsLithoActive(); }));
    EXPECT_TRUE(pThread->IsSimulation());
    EXPECT_EQ(pDesign->GetTipPosition(), CRealPoint(100.0, 100.0)) << "the tip did not reach the line's end";
    EXPECT_FALSE(GetMicro()->m_bAcquisitionStopped) << "the scan did not go on after the run";
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// There a Pause holds a long program at once, and lithography is then switched off by hand.
TEST_F(AcquisitionTour, TheAcquisitionsLithographyBarPausesAProgramOnTheSimulatedBoardAtOnce)
{
    CWnd* pBar = nullptr;
    // The pause cuts the wait short and holds the program before the next.
    ASSERT_TRUE(ShowLithographyBarWith(
        "begin\n  Sleep(Milliseconds = 60000)\n  Sleep(Milliseconds = 60000)\nend\n", &pBar));
    const CTourControls bar(pBar, "the acquisition's lithography bar");
    const CLithoSettings* pSettings = GetLithoSettings();
    const CLithoThread* pThread = GetLithoThread();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_RUN_GO));
    EXPECT_TRUE(WaitFor("the program running", [&] { return !pThread->IsPaused(); }));
    const ULONGLONG ulPressed = GetTickCount64();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_RUN_PAUSE));
    EXPECT_TRUE(WaitFor("the program held", [&] { return pThread->IsPaused() && !pThread->IsBusy(); }));
    EXPECT_LT(GetTickCount64() - ulPressed, 5000u) << "Pause held the window";
    EXPECT_TRUE(pSettings->IsLithoActive());
    ASSERT_TRUE(bar.Press(IDC_BUTTON_LITHOGRAPHY_ACTIVE));
    EXPECT_FALSE(pSettings->IsLithoActive());
    EXPECT_FALSE(GetMicro()->m_bAcquisitionStopped) << "the scan did not go on after lithography";
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(AcquisitionTour, TheRemoteControlServerSwitchedOnFromItsBarAnswersASocketClient)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    // The bar belongs to an acquisition: its command is greyed until one runs.
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Remote Control Settings"));
    CWnd* pBar = ShownBar("Remote Control Settings");
    ASSERT_NE(pBar, nullptr) << "View/Remote Control Settings shows no bar";
    const CTourControls settings(pBar, "the Remote Control Settings bar");
    const int iCommandsPort = FindFreeLoopbackPort();
    const int iNotificationsPort = FindFreeLoopbackPort();
    // A port is entered with Return, as the field's colour tells.
    ASSERT_TRUE(settings.Type(IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER,
                              (std::to_string(iCommandsPort) + "\n").c_str()));
    ASSERT_TRUE(settings.Type(IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER,
                              (std::to_string(iNotificationsPort) + "\n").c_str()));
    ASSERT_TRUE(settings.Check(settings.FindByText("Enable Commands"), true));
    ASSERT_TRUE(settings.Check(settings.FindByText("Enable Notifications"), true));

    CLoopbackClient commands;
    CLoopbackClient notifications;
    ASSERT_TRUE(WaitFor("the servers listening", [&] { return commands.Connect(iCommandsPort); }));
    ASSERT_TRUE(notifications.Connect(iNotificationsPort));
    ASSERT_TRUE(commands.Send("{1} zolt_get_version$"));
    const std::string strAnswer = notifications.ReadText();
    EXPECT_EQ(strAnswer.find("[ack] {1} Ok."), 0u) << strAnswer;
}
