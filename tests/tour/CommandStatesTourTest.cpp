#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "controls/PPToolTip.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition face's menus, greyed by what the system allows at the moment.
class CommandStatesTour : public TourTest
{
protected:
    // The item cannot be chosen: the menu shows it greyed.
    ::testing::AssertionResult Greyed(const std::string& strPath)
    {
        const ::testing::AssertionResult result = Menu(strPath);
        if (result)
            return ::testing::AssertionFailure() << strPath << " could be chosen";
        if (std::string(result.message()).find("is disabled") == std::string::npos)
            return ::testing::AssertionFailure() << result.message();
        return ::testing::AssertionSuccess();
    }
    // The marks of the board's and the unit's choices, "Auto (Recommended)" or "Simulation".
    static void ExpectChosen(const char* pszChoice)
    {
        for (const char* pszMenu : {"DSP Selection", "Control Unit Selection"})
            for (const char* pszItem : {"Auto (Recommended)", "Simulation"})
                EXPECT_EQ(MenuState({"Advanced", pszMenu, pszItem}) & MF_CHECKED,
                          std::string(pszItem) == pszChoice ? MF_CHECKED : 0)
                    << pszMenu << "/" << pszItem;
    }
    // The mouse rests on the shown button of the command until its tip shows; the tip's text.
    ::testing::AssertionResult TipOf(UINT nID, CString* pstrTip)
    {
        CToolBar* pBar = nullptr;
        for (CToolBar* pHolder : ToolBarsWith(nID))
            if (pHolder->IsWindowVisible() && !pHolder->SendMessage(TB_ISBUTTONHIDDEN, nID, 0))
                pBar = pHolder;
        if (!pBar)
            return ::testing::AssertionFailure() << "no shown toolbar holds the button";
        CRect rect;
        pBar->GetItemRect(pBar->CommandToIndex(nID), &rect);
        const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // The frame holds its bars disabled for a moment after it laid them out.
        if (::testing::AssertionResult held =
                WaitFor("the bar taking the mouse", [pBar] { return pBar->GetWidget()->isEnabled(); });
            !held)
            return held;
        // The cursor goes where the mouse goes, as it does under a real mouse.
        POINT screen = centre;
        pBar->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        tour_input::MoveMouse(pBar, &centre);
        const auto shown = [nID]
        {
            const CPPToolTip* pTip = CPPToolTip::GetActiveTooltip();
            return pTip && pTip->GetState() == 2 && pTip->GetDisplayedRecord().nIDTool == nID;
        };
        if (::testing::AssertionResult waited = WaitFor("the button's tip", shown); !waited)
            return waited;
        CPPToolTip* pTip = CPPToolTip::GetActiveTooltip();
        *pstrTip = pTip->GetDisplayedRecord().strText;
        pTip->HideNow();
        // The mouse leaves the bar, so that the next rest shows a tip again.
        POINT away = {0, 0};
        MainWindow()->ClientToScreen(&away);
        SetCursorPos(away.x, away.y);
        const POINT corner = {0, 0};
        tour_input::MoveMouse(MainWindow(), &corner);
        return ::testing::AssertionSuccess();
    }
    // File/Exit, and the program started again on the same settings, showing the acquisition face.
    ::testing::AssertionResult Restart()
    {
        if (::testing::AssertionResult exited = Menu("File/Exit"); !exited)
            return exited;
        int iExitCode = -1;
        if (::testing::AssertionResult ended = WaitForExit(&iExitCode); !ended)
            return ended;
        if (::testing::AssertionResult started = Start(); !started)
            return started;
        return Menu("Mode/Acquisition");
    }
};
} // namespace

TEST_F(CommandStatesTour, TheToolsWaitForAnAcquisitionAndTheHardwareChoicesForItsFinish)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_TRUE(Greyed("View/Position"));
    EXPECT_TRUE(Greyed("Scanning/Retrace Settings"));
    EXPECT_TRUE(Greyed("Acquisition/Finish"));

    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_TRUE(Greyed("Advanced/DSP Selection/Auto (Recommended)"));
    EXPECT_TRUE(Greyed("Advanced/Control Unit Selection/Auto (Recommended)"));
    EXPECT_TRUE(Greyed("Acquisition/Start"));
    // A tool the acquisition allows opens and closes again.
    ASSERT_TRUE(Menu("Scanning/Retrace Settings"));
    ASSERT_TRUE(Menu("Scanning/Retrace Settings"));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_TRUE(Greyed("Scanning/Retrace Settings"));
    ASSERT_TRUE(Menu("Advanced/DSP Selection/Simulation"));
}

// The automatic choices of the board and the unit are the first ones, and come back from the menu
// after another; this computer has neither board nor unit, so the acquisition they start runs on
// the simulated ones. Each choice is kept for the next run.
TEST_F(CommandStatesTour, TheAutomaticChoicesFindNoHardwareHereStartTheSimulatedOnesAndAreKeptForTheNextRun)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ExpectChosen("Auto (Recommended)");
    ASSERT_TRUE(Menu("Advanced/DSP Selection/Simulation"));
    ASSERT_TRUE(Menu("Advanced/Control Unit Selection/Simulation"));
    ExpectChosen("Simulation");
    ASSERT_TRUE(Restart());
    ExpectChosen("Simulation");

    ASSERT_TRUE(Menu("Advanced/DSP Selection/Auto (Recommended)"));
    ASSERT_TRUE(Menu("Advanced/Control Unit Selection/Auto (Recommended)"));
    ExpectChosen("Auto (Recommended)");
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    const CDsp* pDsp = GetDsp();
    ASSERT_NE(pDsp, nullptr);
    EXPECT_TRUE(pDsp->IsSimulation());
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    EXPECT_TRUE(pUnit->IsSimulation());
    EXPECT_TRUE(Greyed("Advanced/DSP Selection/Auto (Recommended)"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_TRUE(Restart());
    ExpectChosen("Auto (Recommended)");
}

// Whether the Ampliq unit's secure button is wired is the user's to say at any time, before and
// during an acquisition; the menu marks the answer and the next run keeps it.
TEST_F(CommandStatesTour, TheSecureButtonsChoiceIsMarkedBeforeAndDuringAnAcquisitionAndKeptForTheNextRun)
{
    const std::vector<std::string> arrItem = {"Advanced", "Ampliq", "Secure Button connected"};
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    const int iFresh = MenuState(arrItem) & MF_CHECKED;
    ASSERT_TRUE(Menu(arrItem));
    EXPECT_NE(MenuState(arrItem) & MF_CHECKED, iFresh);
    ASSERT_TRUE(Restart());
    EXPECT_NE(MenuState(arrItem) & MF_CHECKED, iFresh);

    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu(arrItem));
    EXPECT_EQ(MenuState(arrItem) & MF_CHECKED, iFresh);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(MenuState(arrItem) & MF_CHECKED, iFresh);
}

// A button that cannot be pressed says why in its tip: the conditions it waits for, the ones not
// met in italics; a button whose conditions hold lists them met.
TEST_F(CommandStatesTour, AButtonsTipListsTheConditionsItWaitsForAndMarksThoseNotMet)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    CString strTip;
    ASSERT_TRUE(TipOf(ID_ACQUISITION_FINISH, &strTip));
    EXPECT_NE(strTip.Find("To use this feature, these conditions must be met:"), -1) << strTip.GetString();
    EXPECT_NE(strTip.Find("<i>Acquisition must be started.</i>"), -1) << strTip.GetString();
    ASSERT_TRUE(TipOf(ID_ACQUISITION_START, &strTip));
    EXPECT_NE(strTip.Find("> Acquisition cannot be running in any Zolt instance.<br>"), -1)
        << strTip.GetString();

    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(TipOf(ID_ACQUISITION_START, &strTip));
    EXPECT_NE(strTip.Find("<i>Acquisition cannot be running in any Zolt instance.</i>"), -1)
        << strTip.GetString();
    ASSERT_TRUE(TipOf(ID_ACQUISITION_FINISH, &strTip));
    EXPECT_EQ(strTip.Find("these conditions must be met"), -1) << strTip.GetString();
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
