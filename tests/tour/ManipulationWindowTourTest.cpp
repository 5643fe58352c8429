#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "console/MainDAFrame.h"
#include "data/Curve.h"
#include "data/LithoCurves.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "files/GraphReader.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ToolBarTypes.h"
#include "remote/ManipulationDoc.h"
#include "remote/ManipulationToolBar.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The manipulation window of the acquisition face on the simulated board, shown from the View
// menu and driven through its toolbar.
class ManipulationWindowTour : public TourTest
{
protected:
    ::testing::AssertionResult StartAcquisition()
    {
        for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                    "Advanced/Control Unit Selection/Simulation"})
            if (::testing::AssertionResult chosen = Menu(pszItem); !chosen)
                return chosen;
        OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
        return Menu("Acquisition/Start");
    }
    static CManipulationView* View() { return GetManipulationView(); }
    static CManipulationToolBar* Bar() { return View() ? View()->GetToolBar() : nullptr; }
    static bool IsShown()
    {
        const CFrameWnd* pFrame = View() ? View()->GetParentFrame() : nullptr;
        return pFrame && pFrame->IsWindowVisible();
    }
    static bool IsActive()
    {
        const CManipulationSettings* pSettings = GetManipulationSettings();
        return pSettings && pSettings->m_bActive;
    }
    // A click on the toolbar's button, which must be enabled, as the bar posts it.
    ::testing::AssertionResult Click(UINT nID)
    {
        return Do("a click on the manipulation toolbar's button " + std::to_string(nID),
                  [nID]
                  {
                      CManipulationToolBar* pBar = Bar();
                      if (!pBar)
                          return ::testing::AssertionFailure() << "the window has no toolbar";
                      if (!pBar->IsButtonEnabled(nID))
                          return ::testing::AssertionFailure() << "the button is disabled";
                      pBar->PostMessage(WM_COMMAND, nID, 0);
                      return ::testing::AssertionSuccess();
                  });
    }
    static bool IsEnabled(UINT nID) { return Bar() && Bar()->IsButtonEnabled(nID); }
    static bool IsChecked(UINT nID) { return Bar() && Bar()->SendMessage(TB_ISBUTTONCHECKED, nID, 0) != 0; }
    // A ramp of the points (i, 2 i) as the lithography run posts it.
    static void PostRamp(int iPoints)
    {
        auto* pRamp = new CCurve("V", "nA", 0);
        pRamp->SetSize(1, iPoints, true);
        for (int i = 0; i < iPoints; ++i)
            pRamp->SetPoint(0, i, i, 2.0 * i);
        View()->PostMessage(WM_MANIPULATION_CURVE_DATA, reinterpret_cast<WPARAM>(pRamp), 0);
    }
};
} // namespace

TEST_F(ManipulationWindowTour, TheViewMenuShowsTheWindowWhoseToolbarSwitchesTheModeAndRecordsARun)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisition());
    ASSERT_EQ(View(), nullptr);
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(IsShown());
    EXPECT_EQ(Title(View()->GetParentFrame()), "Nanomanipulation");
    ASSERT_NE(Bar(), nullptr);
    ASSERT_NE(Bar()->GetInputChannelCombo(), nullptr);
    ASSERT_NE(Bar()->GetConfigCombo(), nullptr);
    // The settings' channel is the combo's choice.
    const CManipulationSettings* pSettings = GetManipulationSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_GT(Bar()->GetInputChannelCombo()->GetCount(), 0);
    EXPECT_EQ(Bar()->GetSelectedInputChannel(), pSettings->m_pInputChannel);

    // Off, the mode's commands wait; a running scan keeps the mode off too.
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_APPLY));
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_SETTINGS));
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_ACTIVE));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(WaitFor("the mode's button", [] { return IsEnabled(ID_MANIPULATION_ACTIVE); }));
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    EXPECT_TRUE(IsActive());
    EXPECT_TRUE(IsChecked(ID_MANIPULATION_ACTIVE));
    EXPECT_TRUE(IsEnabled(ID_MANIPULATION_APPLY));
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_SAVE)) << "nothing is recorded yet";

    // Another input channel chosen in the toolbar becomes the settings' channel.
    {
        const CTourControls toolbar(Bar(), "the manipulation toolbar");
        const std::vector<CString> channels = toolbar.GetItems(IDC_MANIPULATION_COMBO_INPUT_CHANNEL);
        ASSERT_GE(channels.size(), 2U);
        const CString strOther = channels.front() == toolbar.GetText(IDC_MANIPULATION_COMBO_INPUT_CHANNEL)
                                     ? channels.back()
                                     : channels.front();
        ASSERT_TRUE(toolbar.Choose(IDC_MANIPULATION_COMBO_INPUT_CHANNEL, strOther));
        ASSERT_NE(pSettings->m_pInputChannel, nullptr);
        EXPECT_EQ(pSettings->m_pInputChannel->GetName(), strOther);
    }

    const bool bModify = pSettings->m_bModifyOnMove;
    ASSERT_TRUE(Click(ID_MANIPULATION_MODIFY_ON_MOVE));
    EXPECT_NE(pSettings->m_bModifyOnMove, bModify);
    EXPECT_EQ(IsChecked(ID_MANIPULATION_MODIFY_ON_MOVE), !bModify);

    OnDialog("Nanomanipulation Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_NANOMANIPULATION_SPEED, "250"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Click(ID_MANIPULATION_SETTINGS));
    EXPECT_DOUBLE_EQ(pSettings->m_lfSpeed, 250.0);

    // A run's three ramps of 5, 8 and 3 points become one curve of three lines of 8 points.
    ASSERT_TRUE(Do("a manipulation run's ramps",
                   []
                   {
                       View()->PostMessage(WM_MANIPULATION_NEW_CURVE, 0, 0);
                       PostRamp(5);
                       PostRamp(8);
                       PostRamp(3);
                       View()->PostMessage(WM_MANIPULATION_CURVE_END, 0, 0);
                       return ::testing::AssertionSuccess();
                   }));
    CManipulationDoc* pDoc = View()->GetManipulationDocument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetCurveCount(), 1);
    const CCurve* pCurve = pDoc->GetCurve(0);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 3);
    EXPECT_EQ(pCurve->GetNumberOfPoints(-1), 8);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 5);
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 8);
    EXPECT_EQ(pCurve->GetNumberOfPoints(2), 3);
    EXPECT_FALSE(View()->IsRunning());
    EXPECT_TRUE(IsEnabled(ID_MANIPULATION_SAVE));
    // The view shows the curve it recorded.
    EXPECT_TRUE(WaitForPicture(View(), "the recorded curve",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 1; }));

    // Unsaved curves: Cancel at the question keeps the mode and the curves.
    OnBox("The current curves are not saved. Do you want to save them?", IDCANCEL);
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    EXPECT_TRUE(IsActive());
    EXPECT_EQ(pDoc->GetCurveCount(), 1);
    EXPECT_TRUE(pDoc->IsModified());

    // Save writes them as a lithography-curves file named after the acquisition's next file, which
    // opens with the run's three lines; the window then starts afresh and the number moves on.
    CSavingOptions* pOptions = GetSavingOptions();
    ASSERT_NE(pOptions, nullptr);
    const std::filesystem::path saved =
        std::string(pOptions->GetCurrentFilePath().GetString()) + ".litho.curves";
    const CString strNumber = pOptions->GetNumber();
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(Click(ID_MANIPULATION_SAVE));
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_NE(pOptions->GetNumber(), strNumber);
    EXPECT_EQ(pDoc->GetCurveCount(), 0);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_SAVE));
    {
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(saved.string().c_str()));
        CGraph* pRead = nullptr;
        int iCount = 0;
        CGraphReader().ReadSingleGraph(&stream, &pRead, &iCount, -1);
        const std::unique_ptr<CGraph> pOwned(pRead);
        ASSERT_TRUE(pRead && pRead->IsLithoCurves());
        const auto* pCurves = static_cast<const CLithoCurves*>(pRead);
        ASSERT_EQ(pCurves->GetCurveCount(), 1);
        EXPECT_EQ(pCurves->GetCurve(0)->GetNumberOfLines(), 3);
        EXPECT_EQ(pCurves->GetCurve(0)->GetNumberOfPoints(2), 3);
    }

    // A second run, and Yes at the question saves it too before the mode stops.
    ASSERT_TRUE(Do("a second run's ramp",
                   []
                   {
                       View()->PostMessage(WM_MANIPULATION_NEW_CURVE, 0, 0);
                       PostRamp(4);
                       View()->PostMessage(WM_MANIPULATION_CURVE_END, 0, 0);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(pDoc->GetCurveCount(), 1);
    const std::filesystem::path second =
        std::string(pOptions->GetCurrentFilePath().GetString()) + ".litho.curves";
    OnBox("The current curves are not saved. Do you want to save them?", IDYES);
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    EXPECT_FALSE(IsActive());
    EXPECT_TRUE(std::filesystem::exists(second)) << second;
    EXPECT_EQ(pDoc->GetCurveCount(), 0);
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    ASSERT_TRUE(IsActive());
    ASSERT_TRUE(Do("a third run's ramp",
                   []
                   {
                       View()->PostMessage(WM_MANIPULATION_NEW_CURVE, 0, 0);
                       PostRamp(2);
                       View()->PostMessage(WM_MANIPULATION_CURVE_END, 0, 0);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(pDoc->GetCurveCount(), 1);

    // The View command asks before it stops the mode; Cancel keeps the window.
    OnBox("Nanomanipulation is active.\nWould you like to stop it?", IDCANCEL);
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    EXPECT_TRUE(IsShown());
    EXPECT_TRUE(IsActive());
    // OK, and No at the save question: the curves go, the mode stops and the window hides.
    OnBox("Nanomanipulation is active.\nWould you like to stop it?", IDOK);
    OnBox("The current curves are not saved. Do you want to save them?", IDNO);
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    EXPECT_FALSE(IsShown());
    EXPECT_FALSE(IsActive());
    EXPECT_EQ(pDoc->GetCurveCount(), 0);
    EXPECT_FALSE(pDoc->IsModified());

    // Shown again, the close box hides it as the command does.
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    EXPECT_TRUE(IsShown());
    ASSERT_TRUE(CloseWindow(View()->GetParentFrame()));
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(IsShown());
    // The processes toolbar's button shows and hides it as the command does.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_MANIPULATION));
    EXPECT_TRUE(WaitFor("the window shown", [&] { return IsShown(); }));
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_MANIPULATION));
    EXPECT_TRUE(WaitFor("the window hidden", [&] { return !IsShown(); }));
}

TEST_F(ManipulationWindowTour, ApplyWithoutItsConfigurationStartsNothingAndTheWindowGoesWithTheAcquisition)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisition());
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(WaitFor("the mode's button", [] { return IsEnabled(ID_MANIPULATION_ACTIVE); }));
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    CManipulationSettings* pSettings = GetManipulationSettings();
    ASSERT_NE(pSettings, nullptr);
    pSettings->m_strDrawingConfig = "no such configuration";
    ASSERT_TRUE(Click(ID_MANIPULATION_APPLY));
    EXPECT_FALSE(View()->IsRunning());
    EXPECT_EQ(View()->GetManipulationDocument()->GetCurrentCurve(), nullptr) << "a curve was started";
    EXPECT_TRUE(IsEnabled(ID_MANIPULATION_APPLY));
    // Finishing the acquisition closes the window with it.
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_EQ(View(), nullptr) << "the window outlived its acquisition";
    const CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    EXPECT_TRUE(pIni->HasKey(CManipulationView::PLACEMENT_SECTION, CManipulationView::PLACEMENT_KEY))
        << "the window's placement was not kept";
}

TEST_F(ManipulationWindowTour, AConfigurationWithARampStartsACurveAndOneWithoutDoesNot)
{
    const std::filesystem::path litho = ProgramFolder() / "Litho";
    std::filesystem::create_directories(litho);
    const auto write = [&litho](const char* pszName, const char* pszCode) {
        std::ofstream(litho / pszName) << "begin\n" << pszCode << "end\n";
    };
    write("plain_start.conf", "");
    write("plain_finish.conf", "");
    write("ramp_start.conf", "DoRamp(InputChannels = ('Topography', 'Topography'), OutputChannel = 'Bias', "
                             "NumPoints = 5, RampAmplitude = 1, Speed = 2)\n");
    write("ramp_finish.conf", "");
    write("broken_start.conf", "no such statement\n");
    write("broken_finish.conf", "");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisition());
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    const CTourControls bar(Bar(), "the manipulation toolbar");
    const std::vector<CString> configs = bar.GetItems(IDC_MANIPULATION_COMBO_CONFIG);
    ASSERT_EQ(configs.size(), 3U);
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(WaitFor("the mode's button", [] { return IsEnabled(ID_MANIPULATION_ACTIVE); }));
    ASSERT_TRUE(Click(ID_MANIPULATION_ACTIVE));
    const CManipulationSettings* pSettings = GetManipulationSettings();

    // A configuration that does not compile is said so; the board is told its index all the same,
    // and Apply refuses it.
    OnBox("This configuration is not valid. Please, correct it", IDOK);
    ASSERT_TRUE(bar.Choose(IDC_MANIPULATION_COMBO_CONFIG, "broken"));
    EXPECT_EQ(pSettings->m_strDrawingConfig, "broken");
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    int iBroken = -1;
    for (int i = 0; i < static_cast<int>(configs.size()); ++i)
        if (configs[static_cast<std::size_t>(i)] == "broken")
            iBroken = i;
    EXPECT_EQ(pDPRam->GetDPRamParameter(285), iBroken);
    OnBox("This configuration is not valid. Please, correct it", IDOK);
    ASSERT_TRUE(Click(ID_MANIPULATION_APPLY));
    EXPECT_FALSE(View()->IsRunning());

    ASSERT_TRUE(bar.Choose(IDC_MANIPULATION_COMBO_CONFIG, "plain"));
    EXPECT_EQ(pSettings->m_strDrawingConfig, "plain");
    ASSERT_TRUE(Click(ID_MANIPULATION_APPLY));
    EXPECT_TRUE(View()->IsRunning());
    EXPECT_EQ(View()->GetManipulationDocument()->GetCurrentCurve(), nullptr) << "no ramp, yet a curve began";
    EXPECT_FALSE(IsEnabled(ID_MANIPULATION_APPLY));
    // While it runs the window stays.
    OnBox("Please wait until the \nNanomanipulation ends", IDOK);
    ASSERT_TRUE(Menu("View/Nanomanipulation"));
    EXPECT_TRUE(IsShown());
    ASSERT_TRUE(Do("the end of the run",
                   []
                   {
                       View()->PostMessage(WM_MANIPULATION_CURVE_END, 0, 0);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(View()->IsRunning());

    ASSERT_TRUE(bar.Choose(IDC_MANIPULATION_COMBO_CONFIG, "ramp"));
    ASSERT_TRUE(Click(ID_MANIPULATION_APPLY));
    EXPECT_TRUE(View()->IsRunning());
    EXPECT_NE(View()->GetManipulationDocument()->GetCurrentCurve(), nullptr) << "the ramp began no curve";
    EXPECT_NE(pSettings->m_iRampOutputChannel, -1);
}
