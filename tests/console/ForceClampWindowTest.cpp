#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveDisplayFixture.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampCurveGroup.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/CurveSheetMessages.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PSFrameForceClamp.h"
#include "console/PageForceClampProcess.h"
#include "console/PageForceClampSetPointEvolution.h"
#include "console/PageForceClampSettings.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace fs = std::filesystem;

namespace
{
// The force-clamp window of the acquisition face on the simulated board.
class ForceClampWindowTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, IDOK);
        ASSERT_TRUE(StartProgram("ForceClamp"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    bool IsEnabled(CCmdTarget* pTarget, UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        pTarget->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iEnabled == 1;
    }
    // Acquiring, with the force-clamp window open on the page.
    CModelessPropertySheetForceClamp* Open(int iPage)
    {
        if (!GetForceClampSettings() && !m_pFrame->StartAcquisition(TRUE, ""))
            return nullptr;
        if (!m_pFrame->GetPSFrameForceClamp())
            Command(ID_VIEW_FORCE_CLAMP);
        CPSFrameForceClamp* pClamp = m_pFrame->GetPSFrameForceClamp();
        CModelessPropertySheetForceClamp* pSheet = pClamp ? pClamp->GetSheet() : nullptr;
        if (pSheet)
            pSheet->SetActivePage(iPage);
        return pSheet;
    }
    CString LastBox() const { return m_arrTexts.empty() ? CString() : m_arrTexts.back(); }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST_F(ForceClampWindowTest, TheViewCommandOpensTheThreePagesAndClosesThemAgain)
{
    EXPECT_FALSE(IsEnabled(m_pFrame, ID_VIEW_FORCE_CLAMP)) << "no force clamp without an acquisition";
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(IsEnabled(m_pFrame, ID_VIEW_FORCE_CLAMP));
    Command(ID_VIEW_FORCE_CLAMP);
    CPSFrameForceClamp* pClamp = m_pFrame->GetPSFrameForceClamp();
    ASSERT_NE(pClamp, nullptr);
    CString strTitle;
    pClamp->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, CString("Force Clamp"));
    CModelessPropertySheetForceClamp* pSheet = pClamp->GetSheet();
    ASSERT_NE(pSheet, nullptr);
    ASSERT_EQ(pSheet->GetPageCount(), 3);
    EXPECT_EQ(pSheet->GetActivePage(), pSheet->GetSettingsPage());
    const char* arrCaptions[] = {"Settings", "SetPoint Evolution", "Process"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pSheet->GetPage(i)->GetCaption(), CString(arrCaptions[i]));
    // The DSP thread's clamp reaches the window.
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME), pClamp->GetSafeHwnd());
    Command(ID_VIEW_FORCE_CLAMP);
    EXPECT_EQ(m_pFrame->GetPSFrameForceClamp(), nullptr);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME), nullptr);
    // Its close box asks the acquisition frame as the menu does.
    Command(ID_VIEW_FORCE_CLAMP);
    ASSERT_NE(m_pFrame->GetPSFrameForceClamp(), nullptr);
    m_pFrame->GetPSFrameForceClamp()->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetPSFrameForceClamp(), nullptr);
}

TEST_F(ForceClampWindowTest, TheSettingsPageEditsSavesAndLoadsTheProgramme)
{
    CModelessPropertySheetForceClamp* pSheet = Open(0);
    ASSERT_NE(pSheet, nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    ASSERT_NE(pSettings, nullptr);
    CPageForceClampSettings* pPage = pSheet->GetSettingsPage();
    pPage->GetEdit(CPageForceClampSettings::EDIT_CURVES)->SetValue(3.0);
    pPage->GetEdit(CPageForceClampSettings::EDIT_INITIAL_TIME)->SetValue(250.0);
    pPage->GetEdit(CPageForceClampSettings::EDIT_INITIAL_SET_POINT)->SetValue(0.35);
    pPage->GetEdit(CPageForceClampSettings::EDIT_P)->SetValue(0.5);
    EXPECT_EQ(pSettings->m_iNumberOfCurves, 3);
    EXPECT_EQ(pSettings->m_iInitialTime, 250);
    EXPECT_DOUBLE_EQ(pSettings->m_lfInitialSetPoint, 0.35);
    EXPECT_DOUBLE_EQ(pSettings->m_lfFeedbackP, 0.5);
    pPage->CheckDlgButton(IDC_CHECK_FC_USE_ACQ_POINTS, 1);
    pPage->SendMessage(WM_COMMAND, IDC_CHECK_FC_USE_ACQ_POINTS, 0);
    EXPECT_TRUE(pSettings->m_bUseAcquisitionPoints);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FC_NUM_CURVES)->IsWindowEnabled());

    const fs::path file = m_folder.Path() / "programme.ini";
    pPage->SaveIntervalsTo(file.string().c_str());
    ASSERT_TRUE(fs::exists(file));
    pSettings->m_iNumberOfCurves = 9;
    pSettings->InsertInterval(1, CForceClampInterval(0.4, 40));
    // The evolution page shows what the file brings back.
    pSheet->SetActivePage(1);
    pSheet->SetActivePage(0);
    pPage->LoadIntervalsFrom(file.string().c_str());
    EXPECT_EQ(pSettings->m_iNumberOfCurves, 3);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(CPageForceClampSettings::EDIT_CURVES)->GetValue(), 3.0);
    EXPECT_EQ(pSettings->GetNumberOfIntervals(), 1);
    EXPECT_FALSE(pSheet->GetSetPointEvolutionPage()->GetDlgItem(IDC_BUTTON_TC_DEL_INT_1)->IsWindowVisible());

    // A folder that cannot take the file is told.
    pPage->SaveIntervalsTo((m_folder.Path() / "missing" / "programme.ini").string().c_str());
    EXPECT_EQ(LastBox().Left(16), CString("Problems writing"));
}

TEST_F(ForceClampWindowTest, TheRowsInsertDeleteAndRetypeIntervals)
{
    CModelessPropertySheetForceClamp* pSheet = Open(1);
    ASSERT_NE(pSheet, nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    CPageForceClampSetPointEvolution* pPage = pSheet->GetSetPointEvolutionPage();
    ASSERT_NE(pPage->GetSafeHwnd(), nullptr);
    ASSERT_EQ(pSettings->GetNumberOfIntervals(), 1);
    // The last interval cannot go.
    EXPECT_FALSE(IsEnabled(pPage, IDC_BUTTON_TC_DEL_INT_0));
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_TC_DEL_INT_0, 0);
    EXPECT_EQ(pSettings->GetNumberOfIntervals(), 1);

    // Before interval 1 puts the new one first; after the last appends it.
    pPage->GetRowEdit(0, CPageForceClampSetPointEvolution::ROW_INITIAL)->SetValue(0.5);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(0).m_lfFinalSetPoint, 0.5)
        << "a constant interval keeps one level";
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE, 0);
    ASSERT_EQ(pSettings->GetNumberOfIntervals(), 2);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfInitialSetPoint, 0.5);
    pPage->GetInsertEdit()->SetValue(2.0);
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, 0);
    ASSERT_EQ(pSettings->GetNumberOfIntervals(), 3);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfInitialSetPoint, 0.5);
    EXPECT_EQ(pSettings->GetInterval(2).m_iTime, 100);
    EXPECT_TRUE(IsEnabled(pPage, IDC_BUTTON_TC_DEL_INT_0));
    // The programme's plot: two points an interval, back to back in time.
    ASSERT_NE(pPage->GetProgramme(), nullptr);
    EXPECT_EQ(pPage->GetProgramme()->GetNumberOfPoints(0), 6);
    EXPECT_DOUBLE_EQ(pPage->GetProgramme()->GetX(0, 5), 300.0);

    // Ramp and back: the final set point starts again from the initial one each time.
    auto* pType = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_COMBO_FC_TYPE_INT_1));
    const auto choose = [&](const char* pszType)
    {
        pType->SelectString(-1, pszType);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_FC_TYPE_INT_1, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pType->GetSafeHwnd()));
    };
    choose("Ramp");
    EXPECT_EQ(pSettings->GetInterval(1).m_bConstant, 0);
    EXPECT_TRUE(pPage->GetDlgItem(IDC_EDIT_FC_END_SP_INT_1)->IsWindowVisible());
    pPage->GetRowEdit(1, CPageForceClampSetPointEvolution::ROW_FINAL)->SetValue(2.0);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfFinalSetPoint, 2.0);
    choose("Constant");
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfFinalSetPoint, 0.5);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FC_END_SP_INT_1)->IsWindowVisible());
    choose("Ramp");
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfFinalSetPoint, 0.5);

    // The unit already in use converts nothing.
    pPage->ChangeSetPointUnit(pSettings->GetSetPointUnit());
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(0).m_lfInitialSetPoint, 0.0);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(1).m_lfInitialSetPoint, 0.5);

    // Three rows show four intervals by scrolling; a hundred take no more.
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, 0);
    ASSERT_EQ(pSettings->GetNumberOfIntervals(), 4);
    CWnd* pBar = pPage->GetDlgItem(IDC_SCROLLBAR_TC_INTERVALS);
    pPage->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetFirstRow(), 1);
    pPage->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetFirstRow(), 1);
    while (pSettings->GetNumberOfIntervals() < 100)
        pSettings->InsertInterval(0, CForceClampInterval(0.0, 1));
    pPage->RefreshAll();
    EXPECT_FALSE(IsEnabled(pPage, IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE));
    EXPECT_FALSE(IsEnabled(pPage, IDC_BUTTON_FORCE_CLAMP_ADD_AFTER));
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, 0);
    EXPECT_EQ(pSettings->GetNumberOfIntervals(), 100);
}

TEST_F(ForceClampWindowTest, AStartRefusesAnUnfitProgrammeAndSetsTheSamplesOfAStep)
{
    ASSERT_NE(Open(2), nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    struct
    {
        int iIntervals;
        int iTime;
        const char* pszError;
        int iSamplesPerStep;
    } const cases[] = {{101, 1, "The number of intervals is too high. Maximum is 100", 0},
                       {1, 0, "The total interval time is too low. Minimum is 1 ms", 0},
                       {1, 30000, "", 1},
                       {1, 30001, "", 2},
                       {2, 30000, "", 2}};
    for (const auto& test : cases)
    {
        while (pSettings->GetNumberOfIntervals() > 1)
            pSettings->RemoveInterval(0);
        pSettings->SetInterval(0, CForceClampInterval(0.0, test.iTime));
        while (pSettings->GetNumberOfIntervals() < test.iIntervals)
            pSettings->InsertInterval(0, CForceClampInterval(0.0, test.iTime));
        CString strError;
        EXPECT_EQ(CPageForceClampProcess::CheckSettings(&strError), *test.pszError == 0) << test.iTime;
        EXPECT_EQ(strError, CString(test.pszError));
        if (test.iSamplesPerStep)
        {
            EXPECT_EQ(pSettings->m_iSamplesPerStep, test.iSamplesPerStep)
                << test.iIntervals << " " << test.iTime;
        }
    }
    pSettings->m_iNumberOfCurves = 0;
    CString strError;
    EXPECT_FALSE(CPageForceClampProcess::CheckSettings(&strError));
    EXPECT_EQ(strError, CString("The number of curves cannot be zero"));
    // The Start shows the refusal, and no run begins.
    CPageForceClampProcess* pPage = m_pFrame->GetPSFrameForceClamp()->GetProcessPage();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_START, 0);
    EXPECT_EQ(LastBox(), CString("The number of curves cannot be zero"));
    EXPECT_FALSE(CPageForceClampProcess::IsForceClampRunning());
}

TEST_F(ForceClampWindowTest, AProgrammeOnTheSimulatedBoardRunsItsTimeWithTheEditingTabsLocked)
{
    CModelessPropertySheetForceClamp* pSheet = Open(0);
    ASSERT_NE(pSheet, nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    pSettings->SetInterval(0, CForceClampInterval(0.0, 200));
    pSettings->InsertInterval(1, CForceClampInterval(0.0, 300));
    pSettings->m_iNumberOfCurves = 1;
    // The settings page's Start runs the clamp on the process page.
    pSheet->GetSettingsPage()->SendMessage(WM_COMMAND, IDC_BUTTON_FORCE_CLAMP_START, 0);
    CPageForceClampProcess* pPage = pSheet->GetProcessPage();
    EXPECT_EQ(pSheet->GetActivePage(), pPage);
    const DWORD dwStart = GetTickCount();
    EXPECT_TRUE(CPageForceClampProcess::IsForceClampRunning());
    CString strButton;
    pPage->GetDlgItemText(IDC_BUTTON_FORCE_CLAMP_START, strButton);
    EXPECT_EQ(strButton, CString("Stop"));
    EXPECT_TRUE(pSheet->IsPageBlocked(0));
    EXPECT_TRUE(pSheet->IsPageBlocked(1));
    EXPECT_FALSE(IsEnabled(pPage, IDC_EDIT_FRAME_NUMBER));
    // The window stays while the clamp runs.
    Command(ID_VIEW_FORCE_CLAMP);
    EXPECT_NE(m_pFrame->GetPSFrameForceClamp(), nullptr);
    EXPECT_EQ(LastBox(), CString("Cannot close now. Press 'Stop' first"));

    ASSERT_TRUE(PumpMessagesUntil([&pPage] { return !CPageForceClampProcess::IsForceClampRunning(); }, 5000));
    EXPECT_LT(GetTickCount() - dwStart, 1000u);
    PumpPendingMessages();
    pPage->GetDlgItemText(IDC_BUTTON_FORCE_CLAMP_START, strButton);
    EXPECT_EQ(strButton, CString("Start"));
    EXPECT_FALSE(pSheet->IsPageBlocked(0));
    CString strState;
    pPage->GetDlgItemText(IDC_STATIC_FORCE_CLAMP_STATE, strState);
    EXPECT_EQ(strState, CString("The simulated board gives no force-clamp data."));
    EXPECT_EQ(pSettings->GetNumberOfCurveGroups(), 0);
}

TEST_F(ForceClampWindowTest, ASavedCurveTakesTheAcquisitionsNextNameAndAFailedOneKeepsIt)
{
    CModelessPropertySheetForceClamp* pSheet = Open(2);
    ASSERT_NE(pSheet, nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    // A curve as the board would bring it: 40 records.
    pSettings->AddCurveGroup(std::make_unique<CForceClampCurveGroup>(40, "V", 1.0));
    std::vector<short> arrRecords;
    for (short i = 0; i < 40; ++i)
    {
        arrRecords.push_back(static_cast<short>(100 + i));
        arrRecords.push_back(static_cast<short>(-i));
    }
    pSettings->AppendData(arrRecords.data(), 40);
    CPageForceClampProcess* pPage = pSheet->GetProcessPage();
    pPage->SendMessage(WM_FORCE_CLAMP_NOTIFY, 1, 0);
    EXPECT_DOUBLE_EQ(pPage->GetCurveNumberEdit()->GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(pPage->GetPointsEdit()->GetValue(), 40.0);
    EXPECT_EQ(pPage->GetPreview(0).GetGraph(), pSettings->GetCurve(0, 0));
    EXPECT_TRUE(IsEnabled(pPage, IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z));

    CSavingOptions* pOptions = GetSavingOptions();
    ASSERT_NE(pOptions, nullptr);
    const CString strFirst = pOptions->GetCurrentFilePath() + "_z.cur";
    // The save takes the acquisition's comments into the file, once.
    CComments* pComments = GetDADoc() ? GetDADoc()->GetComments() : nullptr;
    ASSERT_NE(pComments, nullptr);
    pComments->SetKept(false);
    pComments->SetText("clamp on mica");
    pPage->SaveCurve(0);
    EXPECT_EQ(LastBox(), CString("Saved successfully"));
    ASSERT_TRUE(fs::exists(strFirst.GetString())) << strFirst.GetString();
    const auto pRead = ReadCurveFile(strFirst.GetString());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetComments(), "clamp on mica");
    EXPECT_EQ(pComments->GetText(), " ");
    const CString strSecond = pOptions->GetCurrentFilePath() + "_Normal force.cur";
    EXPECT_NE(strSecond, strFirst.Left(strFirst.GetLength() - 6) + "_Normal force.cur");
    pPage->SaveCurve(1);
    EXPECT_TRUE(fs::exists(strSecond.GetString())) << strSecond.GetString();

    // A file that cannot be written is told and the number stays.
    const CString strNext = pOptions->GetCurrentFilePath();
    fs::create_directories((strNext + "_z.cur").GetString());
    pPage->SaveCurve(0);
    EXPECT_EQ(LastBox(), "Problems saving file:\n" + strNext + "_z.cur");
    EXPECT_EQ(pOptions->GetCurrentFilePath(), strNext);
}

namespace
{
// The force-clamp window over a board that answers within 200 ms and a DSP thread that never
// takes an action (it was never started).
class ForceClampDeafThreadTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RecordMessageBoxes(&m_arrTexts, IDOK);
        SetForceClampSettings(&m_settings);
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 200;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        SetDsp(m_pBoard.get());
        SetThreadDSP(&m_thread);
        m_pFrame = new CPSFrameForceClamp();
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Force Clamp", WS_OVERLAPPEDWINDOW, rectDefault, nullptr));
    }
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        PumpPendingMessages();
        SetThreadDSP(nullptr);
        SetDsp(nullptr);
        SetForceClampSettings(nullptr);
        GuiTest::TearDown();
    }

    std::vector<CString> m_arrTexts;
    CForceClampSettings m_settings;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    CThreadDSP m_thread;
    CPSFrameForceClamp* m_pFrame = nullptr;
};
} // namespace

TEST_F(ForceClampDeafThreadTest, AThreadThatDoesNotAnswerGetsNoClampAndItsWorkBack)
{
    CModelessPropertySheetForceClamp* pSheet = m_pFrame->GetSheet();
    ASSERT_NE(pSheet, nullptr);
    ASSERT_TRUE(pSheet->SetActivePage(2));
    // Busy with a scan it never leaves.
    m_thread.SetAction(THREAD_DO_SCANXY);
    m_thread.SetAck(THREAD_DO_SCANXY);
    const DWORD dwStart = GetTickCount();
    pSheet->GetProcessPage()->StartRun();
    EXPECT_LT(GetTickCount() - dwStart, 2000u) << "the wait outlived the board's bound";
    ASSERT_FALSE(m_arrTexts.empty());
    EXPECT_EQ(m_arrTexts.back(), CString("The DSP thread did not answer."));
    EXPECT_EQ(m_thread.GetAction(), THREAD_DO_SCANXY);
    CString strButton;
    pSheet->GetProcessPage()->GetDlgItemText(IDC_BUTTON_FORCE_CLAMP_START, strButton);
    EXPECT_EQ(strButton, CString("Start"));
    EXPECT_FALSE(pSheet->IsPageBlocked(0));
    // The window goes without a run to stop.
    m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
}

TEST_F(ForceClampWindowTest, AnotherSetPointUnitConvertsTheProgrammeAndANewFeedbackChannelClearsIt)
{
    CModelessPropertySheetForceClamp* pSheet = Open(1);
    ASSERT_NE(pSheet, nullptr);
    CForceClampSettings* pSettings = GetForceClampSettings();
    CPageForceClampSetPointEvolution* pPage = pSheet->GetSetPointEvolutionPage();
    CChannelInput* pChannel = GetFeedback()->m_pChannel.load();
    ASSERT_NE(pChannel, nullptr);
    // The unit list is the feedback channel's, the settings' unit its current one.
    auto* pUnits = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_COMBO_FC_COMBO_SP_UNIT));
    EXPECT_EQ(pUnits->GetCount(), pChannel->GetUnitCount());
    EXPECT_EQ(pSettings->GetSetPointUnit(), pChannel->GetUnitName());
    if (pChannel->GetUnitCount() < 2)
        pChannel->SetUnit("mV", 1000.0, 0.0, -1);
    const CString strFrom = pSettings->GetSetPointUnit();
    const CString strTo = pChannel->GetUnitName(pChannel->GetUnitName(0) == strFrom ? 1 : 0);
    ASSERT_NE(strFrom, strTo);
    pSettings->SetInterval(0, CForceClampInterval(0.25, 100));
    pSettings->m_lfInitialSetPoint = 0.5;
    pSheet->SetActivePage(0);
    pSheet->GetSettingsPage()->Refresh();
    pSheet->SetActivePage(1);
    pPage->ChangeSetPointUnit(strTo);
    EXPECT_EQ(pSettings->GetSetPointUnit(), strTo);
    EXPECT_NEAR(pSettings->GetInterval(0).m_lfInitialSetPoint, pChannel->ConvertUnits(0.25, strFrom, strTo),
                1e-9);
    EXPECT_NEAR(pSettings->m_lfInitialSetPoint, pChannel->ConvertUnits(0.5, strFrom, strTo), 1e-9);
    CString strHeading;
    pPage->GetDlgItemText(IDC_STATIC_FC_INIT_SP, strHeading);
    EXPECT_EQ(strHeading, "Initial SetPoint (" + strTo + ")");
    EXPECT_EQ(pPage->GetProgramme()->GetYUnit(), strTo);

    // Set points of another channel mean nothing: a new feedback channel starts them from 0.
    pPage->SendMessage(WM_FEEDBACK_CHANNEL_CHANGED, 0, 0);
    EXPECT_EQ(pSettings->GetSetPointUnit(), pChannel->GetUnitName());
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(0).m_lfInitialSetPoint, 0.0);
    EXPECT_DOUBLE_EQ(pSettings->GetInterval(0).m_lfFinalSetPoint, 0.0);
}

TEST_F(ForceClampWindowTest, FinishingTheAcquisitionStopsARunningClampAndClosesItsWindow)
{
    CModelessPropertySheetForceClamp* pSheet = Open(2);
    ASSERT_NE(pSheet, nullptr);
    GetForceClampSettings()->SetInterval(0, CForceClampInterval(0.0, 20000));
    pSheet->GetProcessPage()->StartRun();
    ASSERT_TRUE(CPageForceClampProcess::IsForceClampRunning());
    const DWORD dwStart = GetTickCount();
    RecordMessageBoxes(&m_arrTexts, IDYES);
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    EXPECT_LT(GetTickCount() - dwStart, 10000u) << "the finish waited for the programme";
    EXPECT_EQ(m_pFrame->GetPSFrameForceClamp(), nullptr);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME), nullptr);
}
