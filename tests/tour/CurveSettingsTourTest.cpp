#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRampBlock.h"
#include "acquisition/FZDAData.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PSFrameFZ.h"
#include "console/PSFrameForceClamp.h"
#include "console/PageDACurveView.h"
#include "console/PageFZ.h"
#include "console/PageForceClampProcess.h"
#include "console/PageForceClampSetPointEvolution.h"
#include "console/PageForceClampSettings.h"
#include "console/TopoDlgBar.h"
#include "data/CurveFZ.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// The settings pages of the curve sheets at the Advanced level, on the simulated board.
class CurveSettingsTour : public TourTest
{
protected:
    CPSFrameFZ* CurveFrame(int iKind) const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? pFrame->GetCurveFrame(iKind) : nullptr;
    }
    ::testing::AssertionResult SaveInto(const fs::path& folder)
    {
        fs::create_directories(folder);
        return SaveAcquisitionsInto(folder);
    }
    void TearDown() override
    {
        UseSimulatedBoard();
        TourTest::TearDown();
    }
    // Curve c, counted from 1, holds 1000 c + p at point p.
    static short NumberedPoint(int, int iCurve, int iPoint, int, bool)
    {
        return static_cast<short>(1000 * (iCurve + 1) + iPoint);
    }
    // View/FZ, then a run of the number of curves of 16 points, one sample each and no IV, from the
    // settings page; *ppCurves the window's curve-view page.
    ::testing::AssertionResult StartFZRun(const char* pszCurves, CPageDACurveView** ppCurves)
    {
        if (auto opened = Menu("View/FZ"); !opened)
            return opened;
        CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_FZ);
        if (!pFrame)
            return ::testing::AssertionFailure() << "View/FZ opened no window";
        const CTourControls settings(pFrame->GetKindPage(), "the FZ settings page");
        if (auto typed = settings.Type(IDC_EDIT_FZ_NUMBER, pszCurves); !typed)
            return typed;
        if (auto chosen = settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "16"); !chosen)
            return chosen;
        if (auto typed = settings.Type(IDC_EDIT_FZ_SAMPLES, "1"); !typed)
            return typed;
        if (auto checked = settings.Check(IDC_CHECK_FZ_IV, false); !checked)
            return checked;
        if (auto pressed = settings.Press(IDC_BUTTON_FZ_DO_IT); !pressed)
            return pressed;
        *ppCurves = pFrame->GetSheet()->GetCurveViewPage();
        if (!*ppCurves)
            return ::testing::AssertionFailure() << "the FZ window has no curve-view page";
        return ::testing::AssertionSuccess();
    }
    // The acquisition takes its curves from a board that answers as the DSP does, at the sampling
    // frequency, until UseSimulatedBoard gives the simulated one back. The host waits for each of
    // its answers as long as the response bound.
    CScriptedDsp& UseScriptedBoard(double lfSamplingFrequency, DWORD dwResponseBoundMs = 5000)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwResponseBoundMs;
        options.lfSamplingFrequency = lfSamplingFrequency;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        EXPECT_EQ(m_pBoard->Open(), 0);
        m_pSimulated = GetDsp();
        SetDsp(m_pBoard.get());
        return *m_pBoard;
    }
    void UseSimulatedBoard()
    {
        if (m_pBoard && GetDsp() == m_pBoard.get())
            SetDsp(m_pSimulated);
    }
    // The acquisition finished, the saved file opened from the browser in a window of its own.
    ::testing::AssertionResult FinishAndReopen(const fs::path& folder, const std::string& strName)
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        if (::testing::AssertionResult result = Menu("Acquisition/Finish"); !result)
            return result;
        for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
            if (CurveFrame(iKind))
                return ::testing::AssertionFailure() << "the finish left a curve window open";
        if (::testing::AssertionResult result = Menu("Mode/Image Browser"); !result)
            return result;
        if (::testing::AssertionResult result = BrowseFolder(folder); !result)
            return result;
        if (::testing::AssertionResult result = OpenListedFile(strName.c_str()); !result)
            return result;
        if (!WindowTitled(strName.c_str()))
            return ::testing::AssertionFailure()
                   << strName << " opened no window; there are " << WindowTitles();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<CScriptedDsp> m_pBoard;
    CDsp* m_pSimulated = nullptr;
};
} // namespace

TEST_F(CurveSettingsTour, ForceCurvesSetOnTheSettingsPageComeFromTheBoardSaveAndReopen)
{
    const fs::path saved = DataFolder() / "fz";
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveInto(saved));
    // The curves come from a board that answers as the DSP does: three ramps of 16 points.
    CScriptedDsp& board = UseScriptedBoard(1.0);
    board.ScriptCurveRun({});

    ASSERT_TRUE(Menu("View/FZ"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pFrame, nullptr) << "View/FZ opened no window";
    CPageFZ* pSettingsPage = pFrame->GetKindPage();
    ASSERT_NE(pSettingsPage, nullptr);
    ASSERT_EQ(pFrame->GetActivePage(), pSettingsPage) << "the Advanced sheet does not open on its settings";
    const CTourControls settings(pSettingsPage, "the FZ settings page");
    EXPECT_EQ(settings.GetText(IDC_BUTTON_FZ_DO_IT), "Do FZ");

    // Three curves of 16 points, one sample each, 150 nm both ways, no IV curves.
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "3"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "16"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, false));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_FORWARD, "150"));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_BACKWARD), "150") << "Z 2nd does not follow Z 1st";
    EXPECT_NE(settings.GetText(IDC_EDIT_FZ_TIME), "0") << "the total time was not computed";

    ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
    CPageDACurveView* pCurves = pFrame->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pCurves, nullptr);
    ASSERT_EQ(pFrame->GetActivePage(), pCurves) << "Do FZ did not show the curves";
    const CTourControls curves(pCurves, "the curve-view page");
    ASSERT_TRUE(WaitFor("the three curves of the board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "3");
    UseSimulatedBoard();

    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    // Each view that saves its curves writes the three of them.
    ASSERT_GE(arrSaved.size(), 3u) << "view 1 did not save its three curves";
    EXPECT_EQ(std::count_if(arrSaved.begin(), arrSaved.end(),
                            [](const std::string& strName)
                            { return strName.find("_Avg") == std::string::npos; }) %
                  3,
              0);

    const std::string strFirst =
        *std::find_if(arrSaved.begin(), arrSaved.end(),
                      [](const std::string& strName) { return strName.find("_Avg") == std::string::npos; });
    ASSERT_TRUE(FinishAndReopen(saved, strFirst));
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(strFirst.c_str())));
    ASSERT_NE(pView, nullptr) << strFirst << " is no curve window";
    ASSERT_NE(dynamic_cast<CCurveFZ*>(pView->GetCurve()), nullptr) << strFirst << " is no force curve";
    ASSERT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 16);
    EXPECT_NE(pView->GetCurve()->GetY(0, 0), pView->GetCurve()->GetY(0, 15))
        << "the board's curve came back flat";
}

TEST_F(CurveSettingsTour, ARunStoppedAfterTwoCurvesKeepsAndAveragesTheTwoThatCame)
{
    const fs::path saved = DataFolder() / "stopped";
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveInto(saved));
    // The board plays two of the five curves asked for and is still ramping when Stop comes.
    // Curve c, counted from 1, holds 1000 c + p at point p. The host waits a minute for the third,
    // longer than a loaded machine takes to show the second and press Stop.
    CScriptedDsp& board = UseScriptedBoard(1.0, 60000);
    CScriptedDsp::CurveRunScript_t script;
    script.iCurves = 2;
    board.ScriptCurveRun(script, &NumberedPoint);

    CPageDACurveView* pCurves = nullptr;
    ASSERT_TRUE(StartFZRun("5", &pCurves));
    const CTourControls curves(pCurves, "the curve-view page");
    ASSERT_TRUE(WaitFor("the two curves of the board",
                        [&curves] { return curves.GetText(IDC_EDIT_FRAME_NUMBER) == "2"; }));
    ASSERT_EQ(curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT), "Stop");
    // While the ramps run, the scan bar waits and the window that runs them stays.
    EXPECT_TRUE(WaitFor("the scan bar greyed", [] { return !GetTopoDlgBar()->IsWindowEnabled(); }));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_FZ);
    OnBox("Cannot close now. Press 'Stop' first", IDOK);
    ASSERT_TRUE(Menu("View/FZ"));
    ASSERT_EQ(CurveFrame(CURVE_KIND_FZ), pFrame) << "View/FZ closed the window of a running acquisition";
    EXPECT_TRUE(pFrame->IsWindowVisible());
    ASSERT_TRUE(curves.Press(IDC_BUTTON_DA_CURVES_DO_IT));
    ASSERT_TRUE(WaitFor("the end of the stopped run",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));
    UseSimulatedBoard();
    EXPECT_TRUE(WaitFor("the scan bar back", [] { return GetTopoDlgBar()->IsWindowEnabled() != FALSE; }));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "2");

    // A typed number past the last curve that came is told and shows the second curve.
    OnBox("Frame number too big. We will adjust to the maximum allowed", IDOK);
    EXPECT_FALSE(curves.Type(IDC_EDIT_FRAME_NUMBER, "9\n"));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "2");
    const auto shownY = [pCurves](int iPoint)
    {
        const auto* pCurve = dynamic_cast<const CCurve*>(pCurves->GetPreview(0).GetGraph());
        return pCurve ? pCurve->GetY(0, iPoint) : 0.0;
    };
    const double lfSecond = shownY(3);
    ASSERT_TRUE(curves.Type(IDC_EDIT_FRAME_NUMBER, "1\n"));
    const double lfFirst = shownY(3);
    EXPECT_NE(lfFirst, lfSecond) << "the two curves show alike";
    ASSERT_TRUE(curves.Press(IDC_RADIO_FZ_AVERAGE));
    EXPECT_NEAR(shownY(3), (lfFirst + lfSecond) / 2.0, 1e-9 + 1e-6 * std::fabs(lfFirst))
        << "the average is not that of the two curves that came";

    // Saving the curves and the average of view 1 writes two curves and one average.
    ASSERT_TRUE(curves.Press(IDC_RADIO_FZ_NORMAL));
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_AVERAGE, true));
    for (const UINT nID : {IDC_CHECK_V2_CURVES, IDC_CHECK_V2_AVERAGE, IDC_CHECK_V3_CURVES,
                           IDC_CHECK_V3_AVERAGE, IDC_CHECK_V4_CURVES, IDC_CHECK_V4_AVERAGE})
        if (curves.GetControl(nID) && curves.GetControl(nID)->IsWindowVisible())
        {
            ASSERT_TRUE(curves.Check(nID, false));
        }
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    EXPECT_EQ(arrSaved.size(), 3u) << "two curves and their average were not saved";
    EXPECT_EQ(std::count_if(arrSaved.begin(), arrSaved.end(),
                            [](const std::string& strName)
                            { return strName.find("_Avg") != std::string::npos; }),
              1);
}

TEST_F(CurveSettingsTour,
       AllCurvesShownSaveAsOneFileTheirAverageAsOneCurveAndAViewsOwnSaveWritesThatViewAlone)
{
    const fs::path saved = DataFolder() / "all";
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveInto(saved));
    // Three curves of 16 points; curve c, counted from 1, holds 1000 c + p at point p.
    CScriptedDsp& board = UseScriptedBoard(1.0);
    board.ScriptCurveRun({}, &NumberedPoint);

    CPageDACurveView* pCurves = nullptr;
    ASSERT_TRUE(StartFZRun("3", &pCurves));
    ASSERT_EQ(pCurves->GetTemplateViews(), 4);
    const CTourControls curves(pCurves, "the curve-view page");
    ASSERT_TRUE(WaitFor("the three curves of the board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));
    UseSimulatedBoard();

    // The histogram flag belongs to the curve shown.
    ASSERT_TRUE(curves.Type(IDC_EDIT_FRAME_NUMBER, "2\n"));
    ASSERT_TRUE(curves.Check(IDC_CHECK_USE_CURVE_IN_HISTOGRAM, false));
    ASSERT_TRUE(curves.Type(IDC_EDIT_FRAME_NUMBER, "1\n"));
    EXPECT_TRUE(curves.IsChecked(IDC_CHECK_USE_CURVE_IN_HISTOGRAM)) << "curve 1 took curve 2's flag";
    ASSERT_TRUE(curves.Type(IDC_EDIT_FRAME_NUMBER, "2\n"));
    EXPECT_FALSE(curves.IsChecked(IDC_CHECK_USE_CURVE_IN_HISTOGRAM)) << "curve 2 lost its flag";

    // "All": every view draws the three curves both ways, the curve number is out of reach.
    ASSERT_TRUE(curves.Press(IDC_RADIO_FZ_ALL));
    EXPECT_FALSE(curves.IsEnabled(IDC_EDIT_FRAME_NUMBER));
    for (int v = 0; v < 4; v++)
    {
        const auto* pShown = dynamic_cast<const CCurve*>(pCurves->GetPreview(v).GetGraph());
        ASSERT_NE(pShown, nullptr) << "view " << v + 1 << " shows nothing";
        EXPECT_EQ(pShown->GetNumberOfLines(), 6) << "view " << v + 1;
    }
    // View 1 alone saves: its three curves come as one file, their average as another.
    for (const UINT nID : {IDC_CHECK_V2_CURVES, IDC_CHECK_V2_AVERAGE, IDC_CHECK_V3_CURVES,
                           IDC_CHECK_V3_AVERAGE, IDC_CHECK_V4_CURVES, IDC_CHECK_V4_AVERAGE})
        ASSERT_TRUE(curves.Check(nID, false));
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_AVERAGE, true));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
    std::vector<std::string> arrAll = FilesIn(saved);
    ASSERT_EQ(arrAll.size(), 2u) << "all curves shown and their average were not saved as two files";
    // The file of all curves first, then the average.
    std::sort(arrAll.begin(), arrAll.end(),
              [](const std::string& a, const std::string& b)
              { return a.find("_Avg") == std::string::npos && b.find("_Avg") != std::string::npos; });
    ASSERT_EQ(arrAll.back().find("_Avg") != std::string::npos, true) << arrAll.back() << " is no average";
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_AVERAGE, false));

    // A view's own Save writes the curves of that view only, one file each.
    ASSERT_TRUE(curves.Press(IDC_RADIO_FZ_NORMAL));
    ASSERT_TRUE(curves.Check(IDC_CHECK_V2_CURVES, true));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_V2_SAVE));
    std::vector<std::string> arrView2 = FilesIn(saved);
    for (const std::string& strName : arrAll)
        std::erase(arrView2, strName);
    ASSERT_EQ(arrView2.size(), 3u) << "view 2's Save did not write its three curves alone";
    const CChannel* pSecond = GetCurveDAData(CURVE_KIND_FZ)->GetChannel(1);
    ASSERT_NE(pSecond, nullptr);
    const std::string strSecond = "_" + std::string(pSecond->GetName().GetString()) + ".";
    for (const std::string& strName : arrView2)
        EXPECT_NE(strName.find(strSecond), std::string::npos) << strName << " is not of view 2";

    ASSERT_TRUE(FinishAndReopen(saved, arrAll.front()));
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(arrAll.front().c_str())));
    ASSERT_NE(pView, nullptr) << arrAll.front() << " is no curve window";
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_EQ(pCurve->GetNumberOfLines(), 6)
        << "the file of all curves holds " << pCurve->GetNumberOfLines() << " lines";
    EXPECT_NE(pCurve->GetY(0, 3), pCurve->GetY(2, 3)) << "the first two curves came back alike";
    EXPECT_NE(pCurve->GetY(2, 3), pCurve->GetY(4, 3)) << "the last two curves came back alike";

    // The average is one curve, the mean of the three.
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrAll.back().c_str()));
    const auto* pAverageView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(arrAll.back().c_str())));
    ASSERT_NE(pAverageView, nullptr) << arrAll.back() << " is no curve window";
    const CCurve* pAverage = pAverageView->GetCurve();
    EXPECT_EQ(pAverage->GetNumberOfLines(), 2) << "the average file carries the lines of other curves";
    EXPECT_NEAR(pAverage->GetY(0, 3), (pCurve->GetY(0, 3) + pCurve->GetY(2, 3) + pCurve->GetY(4, 3)) / 3.0,
                1e-6 * std::fabs(pCurve->GetY(2, 3)) + 1e-9);
}

TEST_F(CurveSettingsTour, ZVCurvesSetOnTheSettingsPageRunSaveAndReopen)
{
    const fs::path saved = DataFolder() / "zv";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveInto(saved));
    ASSERT_TRUE(Menu("View/ZV"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_ZV);
    ASSERT_NE(pFrame, nullptr) << "View/ZV opened no window";
    const CTourControls settings(pFrame->GetKindPage(), "the ZV settings page");
    EXPECT_EQ(settings.GetText(IDC_BUTTON_FZ_DO_IT), "Do ZV");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "2"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "32"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_FORWARD, "-100"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_BACKWARD, "100"));
    EXPECT_NE(settings.GetText(IDC_EDIT_FZ_SPEED), "0") << "the speed was not computed";
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
    const CTourControls curves(pFrame->GetSheet()->GetCurveViewPage(), "the curve-view page");
    ASSERT_TRUE(WaitFor("the two curves of the simulated board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do ZV"; }));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "2");
    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_GE(arrSaved.size(), 2u) << "view 1 did not save its two curves";
    EXPECT_TRUE(FinishAndReopen(saved, arrSaved.front()));
}

TEST_F(CurveSettingsTour, GenericCurvesInTheTimeModeHideTheRampAndKeepTheirCurveTime)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Generic Curves"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_GC);
    ASSERT_NE(pFrame, nullptr) << "View/Generic Curves opened no window";
    EXPECT_EQ(Title(pFrame->GetSheet()), CString("GC Acquisition"));
    EXPECT_EQ(pFrame->GetSheet()->GetSimpleParametersPage(), nullptr);
    const CTourControls settings(pFrame->GetKindPage(), "the generic-curves settings page");
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_MODE, "Time"));
    EXPECT_FALSE(settings.GetControl(IDC_EDIT_FZ_SPEED)->IsWindowVisible());
    EXPECT_FALSE(settings.GetControl(IDC_EDIT_FZ_BACKWARD)->IsWindowVisible());
    EXPECT_EQ(settings.GetText(IDC_STATIC_GC_WAIT_TIME), "Curve time (ms):");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_WAIT_TIME, "12.5"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_MODE, "Ramp"));
    EXPECT_TRUE(settings.GetControl(IDC_EDIT_FZ_SPEED)->IsWindowVisible());
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_MODE, "Time"));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_WAIT_TIME), "12.5") << "the curve time was lost";
    ASSERT_TRUE(Menu("View/Generic Curves"));
    EXPECT_EQ(CurveFrame(CURVE_KIND_GC), nullptr);
}

TEST_F(CurveSettingsTour, AForceClampProgrammeIsEditedSavedLoadedAndRunOnTheSimulatedBoard)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Force clamp"));
    CMainDAFrame* pDAFrame = App()->GetMainDAFrame();
    CPSFrameForceClamp* pClamp = pDAFrame->GetPSFrameForceClamp();
    ASSERT_NE(pClamp, nullptr) << "View/Force clamp opened no window";
    EXPECT_EQ(Title(pClamp), CString("Force Clamp"));
    CModelessPropertySheetForceClamp* pSheet = pClamp->GetSheet();
    const CTourControls settings(pSheet->GetSettingsPage(), "the force-clamp settings");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FC_NUM_CURVES, "1"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FC_INITIAL_TIME, "0"));

    // Two intervals of 200 and 300 ms.
    ASSERT_TRUE(pSheet->SetActivePage(1));
    const CTourControls evolution(pSheet->GetSetPointEvolutionPage(), "the set-point evolution");
    ASSERT_TRUE(evolution.Type(IDC_EDIT_FC_TIME_INT_0, "200"));
    ASSERT_TRUE(evolution.Press(IDC_BUTTON_FORCE_CLAMP_ADD_AFTER));
    ASSERT_TRUE(evolution.Choose(IDC_COMBO_FC_TYPE_INT_1, "Ramp"));
    ASSERT_TRUE(evolution.Type(IDC_EDIT_FC_END_SP_INT_1, "0.5"));
    ASSERT_TRUE(evolution.Type(IDC_EDIT_FC_TIME_INT_1, "300"));
    EXPECT_EQ(evolution.GetText(IDC_STATIC_FC_FINAL_SP_IS).Left(25), "Final SetPoint is: 0.500 ");

    // Saved and loaded again through the settings page's buttons.
    ASSERT_TRUE(pSheet->SetActivePage(0));
    const fs::path file = DataFolder() / "programme.ini";
    OnFileDialog(PathText(file));
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE));
    ASSERT_TRUE(fs::exists(file)) << "the programme was not written";
    ASSERT_TRUE(pSheet->SetActivePage(1));
    ASSERT_TRUE(evolution.Press(IDC_BUTTON_TC_DEL_INT_1));
    ASSERT_TRUE(pSheet->SetActivePage(0));
    OnFileDialog(PathText(file));
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD));
    ASSERT_TRUE(pSheet->SetActivePage(1));
    EXPECT_EQ(evolution.GetText(IDC_EDIT_FC_TIME_INT_1), "300")
        << "the loaded programme lost its second interval";

    // Start: the process page runs the half-second programme and tells that no data came.
    ASSERT_TRUE(evolution.Press(IDC_BUTTON_FORCE_CLAMP_START));
    CPageForceClampProcess* pProcess = pSheet->GetProcessPage();
    ASSERT_EQ(pSheet->GetActivePage(), pProcess);
    const CTourControls process(pProcess, "the force-clamp process page");
    EXPECT_EQ(process.GetText(IDC_BUTTON_FORCE_CLAMP_START), "Stop");
    OnBox("Cannot close now. Press 'Stop' first", IDOK);
    ASSERT_TRUE(Menu("View/Force clamp"));
    ASSERT_TRUE(WaitFor("the end of the programme",
                        [&process] { return process.GetText(IDC_BUTTON_FORCE_CLAMP_START) == "Start"; }));
    EXPECT_EQ(process.GetText(IDC_STATIC_FORCE_CLAMP_STATE),
              "The simulated board gives no force-clamp data.");
    EXPECT_FALSE(process.IsEnabled(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z)) << "nothing to save";
    ASSERT_TRUE(Menu("View/Force clamp"));
    EXPECT_EQ(pDAFrame->GetPSFrameForceClamp(), nullptr);
}

TEST_F(CurveSettingsTour, ANewFeedbackChannelOnTheFeedbackBarClearsTheForceClampsSetPoints)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Force clamp"));
    CPSFrameForceClamp* pClamp = App()->GetMainDAFrame()->GetPSFrameForceClamp();
    ASSERT_NE(pClamp, nullptr);
    CModelessPropertySheetForceClamp* pSheet = pClamp->GetSheet();
    ASSERT_TRUE(pSheet->SetActivePage(1));
    const CTourControls evolution(pSheet->GetSetPointEvolutionPage(), "the set-point evolution");
    ASSERT_TRUE(evolution.Choose(IDC_COMBO_FC_TYPE_INT_0, "Ramp"));
    ASSERT_TRUE(evolution.Type(IDC_EDIT_FC_END_SP_INT_0, "0.5"));
    CForceClampSettings* pSettings = GetForceClampSettings();
    ASSERT_DOUBLE_EQ(pSettings->GetInterval(0).m_lfFinalSetPoint, 0.5);

    // The feedback bar takes another channel of the same unit: only the danger is asked.
    ASSERT_TRUE(Menu("View/Feedback"));
    auto* pBar = dynamic_cast<CDialogFeedback*>(App()->GetMainDAFrame()->GetViewBar(ID_CONTROLLER));
    ASSERT_NE(pBar, nullptr);
    auto* pCombo = static_cast<CComboBox*>(pBar->GetDlgItem(IDC_COMBO_FEEDBACK_CHANNEL));
    ASSERT_NE(pCombo, nullptr);
    CString strOther;
    for (int i = 0; i < pCombo->GetCount() && strOther.IsEmpty(); ++i)
    {
        CString strItem;
        pCombo->GetLBText(i, strItem);
        if (i != pCombo->GetCurSel())
            strOther = strItem;
    }
    ASSERT_FALSE(strOther.IsEmpty()) << "the feedback bar offers one channel only";
    OnBox("Changing feedback channel could Destroy your tip", IDYES);
    const CTourControls bar(pBar, CDialogFeedback::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FEEDBACK_CHANNEL, strOther));
    ASSERT_EQ(GetFeedback()->m_pChannel.load()->GetName(), strOther);
    EXPECT_TRUE(WaitFor("the programme's set points cleared",
                        [pSettings] { return pSettings->GetInterval(0).m_lfFinalSetPoint == 0.0; }));
    EXPECT_EQ(evolution.GetText(IDC_STATIC_FC_FINAL_SP_IS).Left(25), "Final SetPoint is: 0.000 ");
    ASSERT_TRUE(Menu("View/Force clamp"));
}

TEST_F(CurveSettingsTour, AForceClampRunOnTheBoardShowsItsCurvesAndSavesBothCurvesOfTheOneBrowsedTo)
{
    const fs::path saved = DataFolder() / "clamp";
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveInto(saved));
    ASSERT_TRUE(Menu("View/Force clamp"));
    CPSFrameForceClamp* pClamp = App()->GetMainDAFrame()->GetPSFrameForceClamp();
    ASSERT_NE(pClamp, nullptr);
    CModelessPropertySheetForceClamp* pSheet = pClamp->GetSheet();
    const CTourControls settings(pSheet->GetSettingsPage(), "the force-clamp settings");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FC_NUM_CURVES, "2"));

    // A board that runs the clamp as the DSP does; the test plays two curves, of 40 and 25
    // records, each pair a normal force and a Z word.
    CScriptedDsp& board = UseScriptedBoard(50000.0);
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FORCE_CLAMP_START));
    const CTourControls process(pSheet->GetProcessPage(), "the force-clamp process page");
    ASSERT_TRUE(WaitFor("the board to start the clamp",
                        [] { return GetDPRam() && GetDPRam()->GetDPRamActionAck() == DO_FORCE_CLAMP; }));
    const auto playCurve = [&board](int iRecords, short iForceBase)
    {
        std::vector<int> arrRecords;
        for (int i = 0; i < iRecords; ++i)
        {
            short arrPair[2] = {static_cast<short>(iForceBase + 10 * i), static_cast<short>(-50 * i)};
            int iWord = 0;
            std::memcpy(&iWord, arrPair, sizeof(iWord));
            arrRecords.push_back(iWord);
        }
        board.SendWord(DPRAM_FIRST_INT_PARAMETER + 12, iRecords);
        board.SendBlock(CScriptedDsp::MakeBlock(1, arrRecords));
        board.SendWord(DPRAM_FIRST_INT_PARAMETER, 1);
    };
    const auto acknowledged = [] { return GetDPRam()->GetDPRamParameter(0) == 0; };
    playCurve(40, 1000);
    ASSERT_TRUE(WaitFor("the first curve of the board", [&process]
                        { return process.GetText(IDC_EDIT_FORCE_CLAMP_NUM_POINTS_WHEN_SAVING) == "40"; }));
    EXPECT_EQ(process.GetText(IDC_EDIT_FRAME_NUMBER), "1");
    ASSERT_TRUE(WaitFor("the board's acknowledgement", acknowledged));
    playCurve(25, 3000);
    ASSERT_TRUE(WaitFor("the second curve of the board",
                        [&process] { return process.GetText(IDC_EDIT_FRAME_NUMBER) == "2"; }));
    ASSERT_TRUE(WaitFor("the board's acknowledgement", acknowledged));
    board.SendWord(DPRAM_FIRST_INT_PARAMETER, 2);
    ASSERT_TRUE(WaitFor("the end of the programme",
                        [&process] { return process.GetText(IDC_BUTTON_FORCE_CLAMP_START) == "Start"; }));
    UseSimulatedBoard();

    // The left arrow goes back to the first curve and the right one no further than the last.
    CWnd* pScroll = process.GetControl(IDC_SCROLLBAR_FRAME_NUMBER);
    ASSERT_NE(pScroll, nullptr);
    tour_input::ClickScrollArrow(pScroll, true);
    EXPECT_EQ(process.GetText(IDC_EDIT_FRAME_NUMBER), "2") << "the arrow went past the last curve";
    tour_input::ClickScrollArrow(pScroll, false);
    ASSERT_EQ(process.GetText(IDC_EDIT_FRAME_NUMBER), "1");

    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(process.Press(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(process.Press(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_EQ(arrSaved.size(), 2u) << "the two curves were not saved";
    const auto named = [&arrSaved](const char* pszSuffix)
    {
        const auto it = std::find_if(arrSaved.begin(), arrSaved.end(),
                                     [pszSuffix](const std::string& strName)
                                     { return strName.find(pszSuffix) != std::string::npos; });
        return it == arrSaved.end() ? std::string() : *it;
    };
    const std::string strZ = named("_z.cur");
    const std::string strForce = named("_Normal force.cur");
    ASSERT_FALSE(strZ.empty()) << arrSaved.front();
    ASSERT_FALSE(strForce.empty()) << arrSaved.back();
    EXPECT_NE(strZ.substr(0, strZ.size() - 6), strForce.substr(0, strForce.size() - 17))
        << "the second save did not take the next number";

    // The normal force of the first curve reopens in volts of the feedback input: its sixth
    // record was 1050 DAC units.
    ASSERT_TRUE(FinishAndReopen(saved, strForce));
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(strForce.c_str())));
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 40);
    EXPECT_NEAR(pView->GetCurve()->GetY(0, 5), 1050.0 * 10.0 / 32768.0, 1e-4);
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(OpenListedFile(strZ.c_str()));
    const auto* pZView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(strZ.c_str())));
    ASSERT_NE(pZView, nullptr);
    EXPECT_EQ(pZView->GetCurve()->GetNumberOfPoints(0), 40);
}

TEST_F(CurveSettingsTour, FZSettingsTypedOnThePageReachTheBoardAndComeBackAtTheNextStart)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CScriptedDsp& board = UseScriptedBoard(1.0);
    board.ScriptCurveRun({});

    ASSERT_TRUE(Menu("View/FZ"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pFrame, nullptr) << "View/FZ opened no window";
    {
        const CTourControls settings(pFrame->GetKindPage(), "the FZ settings page");
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "3"));
        ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "16"));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "2"));
        ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, false));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_FORWARD, "150"));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_BACKWARD, "120"));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_INITIAL_Z, "25"));
        ASSERT_TRUE(settings.Check(IDC_CHECK_RECOVER_ENABLE, true));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_RECOVER_TIME, "40"));
        ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_SETTINGS_SMOOTH, true));
        // The limit's controls follow its check box at once.
        ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_LIMIT, false));
        EXPECT_FALSE(settings.IsEnabled(IDC_EDIT_FZ_LIMIT));
        ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_LIMIT, true));
        for (const UINT nID : {IDC_RADIO_FZ_ABSOLUTE_LIMIT, IDC_RADIO_FZ_RELATIVE_LIMIT, IDC_EDIT_FZ_LIMIT,
                               IDC_VIEWER_COMBO_CHANNEL_LIMIT, IDC_VIEWER_COMBO_UNIT_LIMIT})
            ASSERT_TRUE(settings.IsEnabled(nID)) << "checking the limit left control " << nID << " disabled";
        ASSERT_TRUE(settings.Press(IDC_RADIO_FZ_RELATIVE_LIMIT));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_LIMIT, "0.5"));
        ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
    }
    const CTourControls curves(pFrame->GetSheet()->GetCurveViewPage(), "the curve-view page");
    ASSERT_TRUE(WaitFor("the three curves of the board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));
    UseSimulatedBoard();

    // The block of the run, as the board took it; a word the host never wrote holds 0.
    const auto sent = [&board](int iWord)
    {
        int iLast = 0;
        for (const auto& [iIndex, iValue] : board.GetTransfers())
            if (iIndex == DPRAM_FIRST_TABLE_WORD + iWord)
                iLast = iValue;
        return iLast;
    };
    EXPECT_EQ(sent(CURVE_RAMP_WORD_CURVES), 3);
    EXPECT_EQ(sent(7), 16) << "points";
    EXPECT_EQ(sent(8), 2) << "samples a point";
    EXPECT_EQ(sent(20), 0) << "IV curves";
    EXPECT_EQ(sent(30), 1) << "smoothing";
    EXPECT_EQ(sent(38), 1) << "feedback on between the curves";
    EXPECT_EQ(sent(39), 40) << "recover time";
    EXPECT_EQ(sent(13), 2) << "relative limit";
    EXPECT_NE(sent(14), 0) << "the limit's value";
    const int iForward = sent(CURVE_RAMP_WORD_START);
    const int iBackward = sent(CURVE_RAMP_WORD_END);
    ASSERT_NE(iBackward, 0);
    EXPECT_NEAR(static_cast<double>(iForward) / iBackward, 150.0 / 120.0, 0.01)
        << "the ramp's ends " << iForward << " and " << iBackward << " are not 150 and 120 nm";
    EXPECT_NE(sent(18), 0) << "the initial Z motion";

    // Closed, the acquisition finished and the program ended and started again: the page shows
    // what was typed, and the settings hold it.
    ASSERT_TRUE(Menu("View/FZ"));
    ASSERT_EQ(CurveFrame(CURVE_KIND_FZ), nullptr) << "View/FZ did not close its window";
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/FZ"));
    pFrame = CurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pFrame, nullptr);
    CPageFZ* pPage = pFrame->GetKindPage();
    ASSERT_NE(pPage, nullptr);
    const CTourControls settings(pPage, "the FZ settings page");
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_NUMBER), "3");
    EXPECT_EQ(settings.GetText(IDC_VIEWER_COMBO_FZ_POINTS), "16");
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_SAMPLES), "2");
    EXPECT_FALSE(settings.IsChecked(IDC_CHECK_FZ_IV));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_FORWARD).Left(3), "150");
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_BACKWARD).Left(3), "120");
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_INITIAL_Z).Left(2), "25");
    EXPECT_TRUE(settings.IsChecked(IDC_CHECK_RECOVER_ENABLE));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_RECOVER_TIME), "40");
    EXPECT_TRUE(settings.IsChecked(IDC_CHECK_FZ_SETTINGS_SMOOTH));
    EXPECT_TRUE(settings.IsChecked(IDC_CHECK_FZ_LIMIT));
    EXPECT_TRUE(settings.IsChecked(IDC_RADIO_FZ_RELATIVE_LIMIT));
    EXPECT_FALSE(settings.IsChecked(IDC_RADIO_FZ_ABSOLUTE_LIMIT));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_LIMIT).Left(3), "0.5");
    const CCurveAcqSettings* pSettings = pPage->GetSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->m_iNumberOfCurvesToAcquire, 3);
    EXPECT_EQ(pSettings->m_iNumberOfPoints, 16);
    EXPECT_EQ(pSettings->m_iNumberOfSamples, 2);
    EXPECT_DOUBLE_EQ(pSettings->m_lfInitialValue, 150.0);
    EXPECT_DOUBLE_EQ(pSettings->m_lfFinalValue, 120.0);
    EXPECT_DOUBLE_EQ(pSettings->m_lfInitialZMotion, 25.0);
    EXPECT_EQ(pSettings->m_iRecoverTime, 40);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The total time and the ramp speed the settings page shows, against the hand-computed figures of
// the simulated board's 16666.67 Hz.
TEST_F(CurveSettingsTour, TheSettingsPageShowsTheTotalTimeAndSpeedOfWhatIsTyped)
{
    struct Case_t
    {
        int iKind;
        const char* pszCurves;
        const char* pszPoints;
        const char* pszSamples;
        const char* pszRecoverMs; // null: no recover time
        const char* pszFrom;
        const char* pszTo;
        long long iTotalMs;
        double lfSpeed;
    };
    const Case_t arrCases[] = {
        // 256 x 4 x 10 / fs = 614.4 ms, truncated and twice; 150 nm in 1024 steps.
        {CURVE_KIND_FZ, "10", "256", "4", nullptr, "150", "150", 1228, 2441.406},
        // Feedback on for 50 ms after every curve but the last.
        {CURVE_KIND_FZ, "10", "256", "4", "50", "150", "150", 1678, 2441.406},
        // 48 samples are 2.88 ms, truncated to 2 before the backward ramp doubles them.
        {CURVE_KIND_FZ, "3", "16", "1", nullptr, "150", "150", 4, 156250.0},
        // 99999 x 4096 samples take 24575754 ms each way.
        {CURVE_KIND_FZ, "99999", "4096", "1", nullptr, "100", "100", 49151508, 406.901},
        // IV curves, one ramp: 128 points 10 % beyond the ends count 140, 3 samples, 2 curves
        // take 50.4 ms; 1000 mV in 384 steps.
        {CURVE_KIND_IV, "2", "128", "3", nullptr, "-500", "500", 50, 43402.778},
    };
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const auto number = [](const CString& strText)
    {
        std::string str(strText.GetString());
        std::replace(str.begin(), str.end(), ',', '.');
        double lf = std::nan("");
        std::from_chars(str.data(), str.data() + str.size(), lf);
        return lf;
    };
    for (const Case_t& c : arrCases)
    {
        SCOPED_TRACE(std::string(c.iKind == CURVE_KIND_FZ ? "FZ" : "IV") + " " + c.pszCurves + " x " +
                     c.pszPoints + " x " + c.pszSamples);
        const char* pszMenu = c.iKind == CURVE_KIND_FZ ? "View/FZ" : "View/IV";
        ASSERT_TRUE(Menu(pszMenu));
        CPSFrameFZ* pFrame = CurveFrame(c.iKind);
        ASSERT_NE(pFrame, nullptr);
        const CTourControls settings(pFrame->GetKindPage(), "the settings page");
        if (c.iKind == CURVE_KIND_FZ)
        {
            ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, false));
        }
        else
        {
            ASSERT_TRUE(settings.Press(IDC_IV_FORWARD));
            ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_OVERVOLTAGE, "10"));
        }
        ASSERT_TRUE(settings.Check(IDC_CHECK_RECOVER_ENABLE, c.pszRecoverMs != nullptr));
        if (c.pszRecoverMs)
        {
            ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_RECOVER_TIME, c.pszRecoverMs));
        }
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, c.pszCurves));
        ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, c.pszPoints));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, c.pszSamples));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_FORWARD, c.pszFrom));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_BACKWARD, c.pszTo));
        EXPECT_EQ(number(settings.GetText(IDC_EDIT_FZ_TIME)), static_cast<double>(c.iTotalMs))
            << settings.GetText(IDC_EDIT_FZ_TIME).GetString();
        EXPECT_NEAR(number(settings.GetText(IDC_EDIT_FZ_SPEED)), c.lfSpeed, 0.002)
            << settings.GetText(IDC_EDIT_FZ_SPEED).GetString();
        EXPECT_EQ(pFrame->GetKindPage()->GetSettings()->m_iPageCurveTime, c.iTotalMs);
        ASSERT_TRUE(Menu(pszMenu));
        ASSERT_EQ(CurveFrame(c.iKind), nullptr);
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(CurveSettingsTour, IVAndZVSettingsTypedOnTheirPagesComeBackAtTheNextStartAndReachTheBoard)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/IV"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_IV);
    ASSERT_NE(pFrame, nullptr) << "View/IV opened no window";
    {
        const CTourControls iv(pFrame->GetKindPage(), "the IV settings page");
        ASSERT_TRUE(iv.Press(IDC_IV_BACKWARD_FORWARD));
        ASSERT_TRUE(iv.Type(IDC_EDIT_FZ_WAIT_TIME, "3.5"));
        ASSERT_TRUE(iv.Press(IDC_IV_FORWARD));
        ASSERT_TRUE(iv.Type(IDC_EDIT_FZ_INITIAL_Z, "12"));
        ASSERT_TRUE(iv.Check(IDC_CHECK_IV_START_VALUE1, true));
        ASSERT_TRUE(iv.Type(IDC_EDIT_FZ_NUMBER, "3"));
        ASSERT_TRUE(iv.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "16"));
        ASSERT_TRUE(iv.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    }
    ASSERT_TRUE(Menu("View/IV"));
    ASSERT_EQ(CurveFrame(CURVE_KIND_IV), nullptr);
    ASSERT_TRUE(Menu("View/ZV"));
    ASSERT_NE(CurveFrame(CURVE_KIND_ZV), nullptr) << "View/ZV opened no window";
    ASSERT_TRUE(CTourControls(CurveFrame(CURVE_KIND_ZV)->GetKindPage(), "the ZV settings page")
                    .Type(IDC_EDIT_FZ_WAIT_TIME, "6"));
    ASSERT_TRUE(Menu("View/ZV"));
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/ZV"));
    ASSERT_NE(CurveFrame(CURVE_KIND_ZV), nullptr);
    EXPECT_EQ(CTourControls(CurveFrame(CURVE_KIND_ZV)->GetKindPage(), "the ZV settings page")
                  .GetText(IDC_EDIT_FZ_WAIT_TIME)
                  .Left(1),
              "6")
        << "the ZV wait time was lost";
    ASSERT_TRUE(Menu("View/ZV"));
    ASSERT_TRUE(Menu("View/IV"));
    pFrame = CurveFrame(CURVE_KIND_IV);
    ASSERT_NE(pFrame, nullptr);
    const CTourControls iv(pFrame->GetKindPage(), "the IV settings page");
    EXPECT_TRUE(iv.IsChecked(IDC_IV_FORWARD)) << "the single ramp was lost";
    EXPECT_FALSE(iv.IsChecked(IDC_IV_BACKWARD_FORWARD));
    EXPECT_FALSE(iv.IsEnabled(IDC_EDIT_FZ_WAIT_TIME)) << "one ramp has no turn to wait at";
    EXPECT_EQ(iv.GetText(IDC_EDIT_FZ_WAIT_TIME).Left(3), "3.5") << "the IV wait time was lost";
    EXPECT_EQ(iv.GetText(IDC_EDIT_FZ_INITIAL_Z).Left(2), "12") << "the initial Z motion was lost";
    EXPECT_TRUE(iv.IsChecked(IDC_CHECK_IV_START_VALUE1)) << "the start value was lost";

    // One ramp of three curves: the board is told so.
    CScriptedDsp& board = UseScriptedBoard(1.0);
    CScriptedDsp::CurveRunScript_t script;
    script.bBackward = false;
    board.ScriptCurveRun(script);
    ASSERT_TRUE(iv.Press(IDC_BUTTON_FZ_DO_IT));
    const CTourControls curves(pFrame->GetSheet()->GetCurveViewPage(), "the curve-view page");
    ASSERT_TRUE(WaitFor("the three curves of the board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do IV"; }));
    UseSimulatedBoard();
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "3");
    EXPECT_EQ(board.FindTransfer(DPRAM_FIRST_TABLE_WORD + 17, 1), -1) << "the board was told of two ramps";
    EXPECT_GE(board.FindTransfer(DPRAM_FIRST_TABLE_WORD + CURVE_RAMP_WORD_CURVES, 3), 0);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
