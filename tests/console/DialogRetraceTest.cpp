#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanningGains.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "controls/StaticIconActive.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SliderCtrl.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT TOPO_BAR_ID = 0xE870;
constexpr UINT RETRACE_BAR_ID = 0xE872;

BOOL DropPost(int, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_SET_Z_GAIN_EDIT || message == WM_SET_POINT_TO_BOARD)
        delete reinterpret_cast<double*>(wParam);
    return TRUE;
}

// The retrace bar on a frame over its settings, beside a scan control bar whose set-point unit is
// the board's own "DSP V"; the head's bias gain of 1 limits the bias to +-10000 mV.
class DialogRetraceTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetDspWindowPoster(DropPost);
        SetTopo(&m_topo);
        SetScanOptions(&m_scanOptions);
        SetHeadSettings(&m_head);
        SetMicro(&m_micro);
        SetRetraceSettings(&m_settings);
        m_settings.m_lfSetPoint = 0.25;
        m_settings.m_lfBias = 300.0;
        m_settings.m_fZLift = 20.0f;
        m_settings.m_iWaitTime = 10;
        m_settings.m_lfDynamicAmplitude = 0.5;
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_topoBar.Create(m_pFrame, IDD_DIALOG_TOPO, WS_VISIBLE | CBRS_LEFT, TOPO_BAR_ID));
        m_topoBar.InitToolTips();
        m_topoBar.m_strSetPointUnit = "DSP V";
    }
    void TearDown() override
    {
        if (m_pBar)
            m_pBar->DestroyWindow();
        m_pBar.reset();
        m_topoBar.DestroyWindow();
        SetRetraceSettings(nullptr);
        SetMicro(nullptr);
        SetHeadSettings(nullptr);
        SetScanOptions(nullptr);
        SetTopo(nullptr);
        SetDspWindowPoster(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogRetrace>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame, IDD_DIALOG_RETRACE, WS_VISIBLE | CBRS_LEFT, RETRACE_BAR_ID));
        m_pBar->InitToolTips();
    }
    CNumericColorEdit* Edit(int iEdit) { return m_pBar->GetEdit(iEdit); }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    void Enter(int iEdit) { m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(Edit(iEdit))); }
    bool IsChecked(UINT nID) { return m_pBar->IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED; }
    bool IsEnabled(UINT nID) { return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE; }
    CString Text(UINT nID)
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    // What the command-UI rule of the control says now: enabled and checked, -1 for untold.
    std::pair<int, int> Rule(UINT nID)
    {
        CRecordingCmdUI cmdUI;
        cmdUI.m_nID = nID;
        m_pBar->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
        return {cmdUI.m_iEnabled, cmdUI.m_iChecked};
    }

    CTopo m_topo;
    CScanOptions m_scanOptions;
    CHeadSettings m_head;
    CMicro m_micro;
    CRetraceSettings m_settings;
    CFrameWnd* m_pFrame = nullptr;
    CTopoDlgBar m_topoBar;
    std::unique_ptr<CDialogRetrace> m_pBar;
};
} // namespace

TEST_F(DialogRetraceTest, StartsFromTheSettingsAndRegistersItself)
{
    MakeBar();
    EXPECT_EQ(GetDialogRetrace(), m_pBar.get());
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogRetrace::CAPTION);
    EXPECT_EQ(Text(IDC_STATIC_RETRACE_SET_POINT_TEXT), "Retrace Set Point (DSP V):");
    const double values[] = {0.25, 300.0, 20.0, 10.0, 0.5};
    for (int i = 0; i < CDialogRetrace::EDITS; ++i)
    {
        EXPECT_DOUBLE_EQ(Edit(i)->GetValue(), values[i]) << i;
        EXPECT_FALSE(Edit(i)->IsModified()) << i;
    }
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetMinimum(), -10000.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetMaximum(), 10000.0);
    // The auxiliary loops are off, the frequency-shift slider is the networked board's only.
    for (const UINT nID : {IDC_RADIO_RETRACE_2ND_FEEDBACK_OFF, IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF,
                           IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF})
        EXPECT_TRUE(IsChecked(nID)) << nID;
    EXPECT_FALSE(m_pBar->GetDlgItem(static_cast<int>(IDC_SLIDER_FREQ_SHIFT_GAIN))->IsWindowVisible());
    EXPECT_EQ(Text(IDC_STATIC_FSG_RANGE_AND_RES), CLockIn::FrequencyShiftRangeText(0));

    m_pBar->DestroyWindow();
    m_pBar.reset();
    EXPECT_EQ(GetDialogRetrace(), nullptr);
}

TEST_F(DialogRetraceTest, TheFeedbackOptionDecidesWhichEditIsFixed)
{
    // With the feedback on the Z lift is the feedback's; with it off the set point is.
    const UINT radios[] = {IDC_RADIO_RETRACE_FEEDBACK_ON, IDC_RADIO_RETRACE_FEEDBACK_OFF,
                           IDC_RADIO_RETRACE_FEEDBACK_OFF_LINE, IDC_RADIO_RETRACE_FEEDBACK_OFF_OFFSET};
    for (int iOption = 0; iOption < 4; ++iOption)
    {
        m_settings.m_iFeedbackOption = iOption;
        MakeBar();
        const bool bOn = iOption == RETRACE_FEEDBACK_ON;
        EXPECT_EQ(Edit(CDialogRetrace::EDIT_SET_POINT)->IsReadOnly(), !bOn) << iOption;
        EXPECT_EQ(IsEnabled(IDC_SCROLL_RETRACE_SET_POINT), bOn) << iOption;
        EXPECT_EQ(Edit(CDialogRetrace::EDIT_Z_LIFT)->IsReadOnly(), bOn) << iOption;
        EXPECT_EQ(IsEnabled(IDC_SCROLL_RETRACE_ELEVATION), !bOn) << iOption;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(IsChecked(radios[i]), i == iOption) << iOption << i;
        m_pBar->DestroyWindow();
    }

    // The radios switch both ways at once.
    MakeBar();
    Command(IDC_RADIO_RETRACE_FEEDBACK_ON);
    EXPECT_EQ(m_settings.m_iFeedbackOption, RETRACE_FEEDBACK_ON);
    EXPECT_FALSE(Edit(CDialogRetrace::EDIT_SET_POINT)->IsReadOnly());
    EXPECT_TRUE(Edit(CDialogRetrace::EDIT_Z_LIFT)->IsReadOnly());
    Command(IDC_RADIO_RETRACE_FEEDBACK_OFF_LINE);
    EXPECT_EQ(m_settings.m_iFeedbackOption, RETRACE_FEEDBACK_OFF_FIT_TO_LINE);
    EXPECT_TRUE(Edit(CDialogRetrace::EDIT_SET_POINT)->IsReadOnly());
    EXPECT_FALSE(IsEnabled(IDC_SCROLL_RETRACE_SET_POINT));
    EXPECT_FALSE(Edit(CDialogRetrace::EDIT_Z_LIFT)->IsReadOnly());
}

TEST_F(DialogRetraceTest, EnterStoresItsEditUpdateStoresAllAndTheScanKeepsItsValues)
{
    MakeBar();
    Edit(CDialogRetrace::EDIT_SET_POINT)->SetValue(0.5);
    Edit(CDialogRetrace::EDIT_BIAS)->SetValue(-250.0);
    Edit(CDialogRetrace::EDIT_Z_LIFT)->SetValue(35.5);
    Edit(CDialogRetrace::EDIT_WAIT_TIME)->SetValue(12.0);
    Edit(CDialogRetrace::EDIT_DYNAMIC_AMPLITUDE)->SetValue(1.25);

    // Enter stores its own edit only, and never the amplitude.
    Enter(CDialogRetrace::EDIT_WAIT_TIME);
    Enter(CDialogRetrace::EDIT_DYNAMIC_AMPLITUDE);
    EXPECT_EQ(m_settings.m_iWaitTime, 12);
    EXPECT_FALSE(Edit(CDialogRetrace::EDIT_WAIT_TIME)->IsModified());
    EXPECT_DOUBLE_EQ(m_settings.m_lfDynamicAmplitude, 0.5);
    EXPECT_TRUE(Edit(CDialogRetrace::EDIT_DYNAMIC_AMPLITUDE)->IsModified());
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, 300.0);

    const double lfScanBias = m_topo.m_lfBias;
    const double lfScanSetPoint = m_topo.GetSetPoint("DSP V");
    Command(IDC_BUTTON_RETRACE_UPDATE);
    EXPECT_DOUBLE_EQ(m_settings.GetSetPoint("DSP V"), 0.5);
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, -250.0);
    EXPECT_FLOAT_EQ(m_settings.m_fZLift, 35.5f);
    EXPECT_DOUBLE_EQ(m_settings.m_lfDynamicAmplitude, 1.25);
    for (int i = 0; i < CDialogRetrace::EDITS; ++i)
        EXPECT_FALSE(Edit(i)->IsModified()) << i;
    EXPECT_DOUBLE_EQ(m_topo.m_lfBias, lfScanBias);
    EXPECT_DOUBLE_EQ(m_topo.GetSetPoint("DSP V"), lfScanSetPoint);
}

TEST_F(DialogRetraceTest, SpinStepsAreStoredAtOnceWithinTheLimits)
{
    MakeBar();
    struct
    {
        UINT nScrollID;
        UINT nCode;
        int iEdit;
        double lfShown;
    } const cases[] = {
        {IDC_SCROLL_RETRACE_WAIT_TIME, SB_LINERIGHT, CDialogRetrace::EDIT_WAIT_TIME, 11.0},
        {IDC_SCROLL_RETRACE_WAIT_TIME, SB_LEFT, CDialogRetrace::EDIT_WAIT_TIME, 10.0},
        {IDC_SCROLL_RETRACE_BIAS, SB_RIGHT, CDialogRetrace::EDIT_BIAS, 330.0},
        // Two decimals: 20 / 1.1 shows as 18.18.
        {IDC_SCROLL_RETRACE_ELEVATION, SB_LINELEFT, CDialogRetrace::EDIT_Z_LIFT, 18.18},
        {IDC_SCROLL_RETRACE_AMPLITUDE, SB_LINERIGHT, CDialogRetrace::EDIT_DYNAMIC_AMPLITUDE, 0.55},
        // Ignored codes step nothing.
        {IDC_SCROLL_RETRACE_WAIT_TIME, SB_THUMBTRACK, CDialogRetrace::EDIT_WAIT_TIME, 10.0},
        {IDC_SCROLL_RETRACE_WAIT_TIME, SB_PAGERIGHT, CDialogRetrace::EDIT_WAIT_TIME, 10.0},
    };
    for (const auto& test : cases)
    {
        Scroll(test.nScrollID, test.nCode);
        EXPECT_NEAR(Edit(test.iEdit)->GetValue(), test.lfShown, 1e-4) << test.nScrollID << " " << test.nCode;
        EXPECT_FALSE(Edit(test.iEdit)->IsModified()) << test.nScrollID;
    }
    EXPECT_EQ(m_settings.m_iWaitTime, 10);
    EXPECT_NEAR(m_settings.m_lfBias, 330.0, 1e-9);
    EXPECT_FLOAT_EQ(m_settings.m_fZLift, 18.18f);
    EXPECT_NEAR(m_settings.m_lfDynamicAmplitude, 0.55, 1e-9);

    // The amplitude stops at its largest value, the bias at the microscope's limit.
    Edit(CDialogRetrace::EDIT_DYNAMIC_AMPLITUDE)->SetValue(9.5);
    Scroll(IDC_SCROLL_RETRACE_AMPLITUDE, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(m_settings.m_lfDynamicAmplitude, CDialogRetrace::MAXIMUM_DYNAMIC_AMPLITUDE);
    Edit(CDialogRetrace::EDIT_BIAS)->SetValue(9500.0);
    Scroll(IDC_SCROLL_RETRACE_BIAS, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, 10000.0);
}

TEST_F(DialogRetraceTest, AuxiliaryLoopsFollowTheirRadiosAndTheLoopSwitches)
{
    MakeBar();
    Command(IDC_RADIO_RETRACE_3RD_FEEDBACK_ON);
    EXPECT_TRUE(m_settings.m_tbAuxiliaryFeedback[1]);
    EXPECT_TRUE(IsChecked(IDC_RADIO_RETRACE_3RD_FEEDBACK_ON));
    EXPECT_FALSE(IsChecked(IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF));
    // The auxiliary bar switched loop 0 on and loop 1 off.
    m_pBar->SendMessage(WM_BIAS_OUTPUT_CHANGED, 0, 1);
    m_pBar->SendMessage(WM_BIAS_OUTPUT_CHANGED, 1, 0);
    EXPECT_TRUE(m_settings.m_tbAuxiliaryFeedback[0]);
    EXPECT_FALSE(m_settings.m_tbAuxiliaryFeedback[1]);
    EXPECT_TRUE(IsChecked(IDC_RADIO_RETRACE_2ND_FEEDBACK_ON));
    EXPECT_TRUE(IsChecked(IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF));
    // A loop index the settings do not have changes nothing.
    m_pBar->SendMessage(WM_BIAS_OUTPUT_CHANGED, 7, 1);
    EXPECT_FALSE(m_settings.m_tbAuxiliaryFeedback[2]);
    Command(IDC_RADIO_RETRACE_2ND_FEEDBACK_OFF);
    EXPECT_FALSE(m_settings.m_tbAuxiliaryFeedback[0]);
    // Without a first lock-in the 3rd and 4th loops cannot be chosen.
    for (const UINT nID : {IDC_RADIO_RETRACE_3RD_FEEDBACK_ON, IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF})
        EXPECT_EQ(Rule(nID).first, 0) << nID;
    EXPECT_EQ(Rule(IDC_RADIO_RETRACE_2ND_FEEDBACK_ON).first, -1);
}

TEST_F(DialogRetraceTest, TheBiasRangeFollowsTheHighVoltageSwitchWithoutStoring)
{
    m_settings.m_lfBias = 8000.0;
    MakeBar();
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetValue(), 8000.0);
    m_head.m_lfBiasGain = 0.5;
    m_pBar->SendMessage(WM_HIGH_VOLTAGE_BIAS_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetMaximum(), 5000.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetValue(), 5000.0);
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, 8000.0);
}

TEST_F(DialogRetraceTest, ALoopKeptOnTheBiasOutputTakesTheRetraceBias)
{
    CDADoc doc;
    SetDADoc(&doc);
    SetRetraceSettings(&m_settings);
    const char* const primaries[] = {"Channel 1", "Channel 2", "Channel 3", "Channel 4"};
    for (int i = 0; i < 4; ++i)
        AddTestOutputChannel(*doc.GetChannelsManagerOutput(), primaries[i], i);
    // Loop 2 on Z, loop 3 on the bias output.
    C2ndFeedback zLoop(0);
    C2ndFeedback biasLoop(1);
    zLoop.SetOutputChannelNumber(3);
    biasLoop.SetOutputChannelNumber(4);
    Set2ndFeedback(0, &zLoop);
    Set2ndFeedback(1, &biasLoop);
    MakeBar();
    struct
    {
        UINT nRadio;
        bool bAllowed;
    } const cases[] = {{IDC_RADIO_RETRACE_2ND_FEEDBACK_ON, true},
                       {IDC_RADIO_RETRACE_3RD_FEEDBACK_ON, false},
                       {IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF, true}};
    for (const auto& test : cases)
    {
        Command(test.nRadio);
        EXPECT_EQ(m_settings.AllAuxiliaryLoopsAllowBias(), test.bAllowed) << test.nRadio;
        for (const UINT nID : {IDC_STATIC_RETRACE_BIAS_TEXT, IDC_EDIT_RETRACE_BIAS, IDC_SCROLL_RETRACE_BIAS})
            EXPECT_EQ(Rule(nID).first, test.bAllowed ? 1 : 0) << test.nRadio << " " << nID;
    }
    Set2ndFeedback(0, nullptr);
    Set2ndFeedback(1, nullptr);
    SetDADoc(nullptr);
}

TEST_F(DialogRetraceTest, TheScanSetPointAndBiasShowInTheBar)
{
    MakeBar();
    m_topo.SetBias(-420.0);
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, -420.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetValue(), -420.0);
    EXPECT_FALSE(Edit(CDialogRetrace::EDIT_BIAS)->IsModified());
    m_settings.m_lfSetPoint = 0.7;
    m_topo.SetSetPoint(0.125, "DSP V");
    EXPECT_NE(m_settings.m_lfSetPoint, 0.7);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_SET_POINT)->GetValue(), m_settings.GetSetPoint("DSP V"));
}

TEST_F(DialogRetraceTest, WhatIsTypedInTheScanBarShowsUnstored)
{
    MakeBar();
    CNumericColorEdit* pScanBias = m_topoBar.GetEditByName("Bias");
    // The scan bar's own refresh of an edit is not the user's typing.
    pScanBias->SetValue(111.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetValue(), 300.0);
    m_pFrame->GetWidget()->activateWindow();
    pScanBias->SetFocus();
    PumpPendingMessages();
    ASSERT_EQ(CWnd::GetFocus(), pScanBias);
    pScanBias->SetValue(123.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_BIAS)->GetValue(), 123.0);
    EXPECT_TRUE(Edit(CDialogRetrace::EDIT_BIAS)->IsModified());
    EXPECT_DOUBLE_EQ(m_settings.m_lfBias, 300.0);
    CNumericColorEdit* pScanSetPoint = m_topoBar.GetEditByName("Set Point");
    pScanSetPoint->SetFocus();
    PumpPendingMessages();
    pScanSetPoint->SetValue(0.375);
    EXPECT_DOUBLE_EQ(Edit(CDialogRetrace::EDIT_SET_POINT)->GetValue(), 0.375);
    EXPECT_DOUBLE_EQ(m_settings.GetSetPoint("DSP V"), 0.25);
}

TEST_F(DialogRetraceTest, IconSliderSwitchesAndTheLithographyRule)
{
    MakeBar();
    // The icon shows retrace mode, or the backward line with the retrace settings.
    struct
    {
        bool bRetrace;
        int iXScanMode;
        int iPicture;
    } const icons[] = {{false, X_SCAN_FORWARD_BACKWARD, CStaticIconActive::INACTIVE_PICTURE},
                       {true, X_SCAN_FORWARD_BACKWARD, CStaticIconActive::ACTIVE_PICTURE},
                       {false, X_SCAN_FORWARD_BACKWARD_RETRACE, CStaticIconActive::ACTIVE_PICTURE}};
    for (const auto& test : icons)
    {
        m_scanOptions.m_bRetraceMode = test.bRetrace;
        m_scanOptions.m_iXScanMode = test.iXScanMode;
        Rule(IDC_BUTTON_RETRACE_ACTIVE);
        EXPECT_EQ(m_pBar->GetActivityIcon()->GetImageIndex(), test.iPicture)
            << test.bRetrace << test.iXScanMode;
    }
    m_scanOptions.m_bRetraceMode = false;
    m_scanOptions.m_iXScanMode = X_SCAN_FORWARD_BACKWARD;

    // The frequency-shift gain from the slider, with its range text.
    auto* pSlider =
        static_cast<CSliderCtrl*>(m_pBar->GetDlgItem(static_cast<int>(IDC_SLIDER_FREQ_SHIFT_GAIN)));
    EXPECT_EQ(pSlider->GetRangeMax(), CDialogRetrace::FREQUENCY_SHIFT_GAINS - 1);
    pSlider->MoveTo(5);
    EXPECT_EQ(m_settings.GetFrequencyShiftGain(), 5);
    EXPECT_EQ(Text(IDC_STATIC_FSG_RANGE_AND_RES), CLockIn::FrequencyShiftRangeText(5));

    Command(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN);
    EXPECT_TRUE(m_settings.m_bJumpingOn1stScan);
    Command(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN);
    EXPECT_FALSE(m_settings.m_bJumpingOn1stScan);

    // Ticked while nothing lets it run: with retrace off it goes off again; with retrace on
    // it stays for the mode switch.
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_RETRACE_LITHO), BST_CHECKED);
    Command(IDC_CHECK_RETRACE_LITHO);
    ASSERT_TRUE(m_settings.m_bRunLithoDrawingConfigurations);
    m_scanOptions.m_bRetraceMode = true;
    EXPECT_EQ(Rule(IDC_CHECK_RETRACE_LITHO).first, 0);
    EXPECT_TRUE(m_settings.m_bRunLithoDrawingConfigurations);
    m_scanOptions.m_bRetraceMode = false;
    EXPECT_EQ(Rule(IDC_CHECK_RETRACE_LITHO), std::make_pair(0, 0));
    EXPECT_FALSE(m_settings.m_bRunLithoDrawingConfigurations);
    // The other rules of the bar.
    EXPECT_EQ(Rule(IDC_EDIT_RETRACE_AMPLITUDE).first, 0);
    m_scanOptions.m_bDynamicMode = true;
    EXPECT_EQ(Rule(IDC_EDIT_RETRACE_AMPLITUDE).first, 1);
    EXPECT_EQ(Rule(IDC_EDIT_RETRACE_BIAS).first, 1);
    EXPECT_EQ(Rule(IDC_BUTTON_RETRACE_UPDATE).first, 1);
}

// The program's log, which the application object keeps.
class FeedbackApplyTiltTest : public ZoltAppTest
{
};

TEST_F(FeedbackApplyTiltTest, WithoutTheFeedbackBarNothingChanges)
{
    ASSERT_EQ(GetDialogFeedback(), nullptr);
    CFeedback feedback;
    feedback.m_fTiltX = 0.01f;
    feedback.m_fTiltY = -0.02f;
    feedback.ApplyTilt(0.5, 0.25);
    EXPECT_FLOAT_EQ(feedback.m_fTiltX, 0.01f);
    EXPECT_FLOAT_EQ(feedback.m_fTiltY, -0.02f);
    EXPECT_TRUE(LogContains("[CFeedback::ApplyTilt] No feedback bar"));
}

// The program on the simulated board and unit, every question answered Yes.
class DialogRetraceFrameTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    }
    void TearDown() override
    {
        if (m_pApp && m_pApp->GetMainDAFrame())
            m_pApp->GetMainDAFrame()->FinishAcquisition();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }

    CHeadSettings m_head;
};

TEST_F(DialogRetraceFrameTest, TheFrameOwnsBothBarsAndClosingTheRetraceBarHidesIt)
{
    ASSERT_TRUE(StartProgram("DialogRetraceFrame"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(GetDialogRetrace(), nullptr);
    m_head.m_strType = "AFM";
    SetHeadSettings(&m_head);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDialogRetrace* pBar = GetDialogRetrace();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar, pFrame->m_pDialogRetrace);
    EXPECT_EQ(GetDialogScanningGains(), pFrame->m_pDialogScanningGains);
    ASSERT_NE(GetDialogScanningGains(), nullptr);

    // The face on screen, the bar shown.
    pFrame->ShowWindow(SW_SHOW);
    pFrame->ShowControlBar(pBar, TRUE, FALSE);
    ASSERT_TRUE(pBar->IsWindowVisible());
    pBar->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_TRUE(pBar->IsHiddenByUser());
    pFrame->SendMessage(WM_COMMAND, ID_SCANNING_RETRACE, 0);
    EXPECT_TRUE(pBar->IsWindowVisible());

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogRetrace(), nullptr);
    EXPECT_EQ(GetDialogScanningGains(), nullptr);
}

TEST_F(DialogRetraceFrameTest, ABroadcastReachesTheFramesBarsSentOnTheGuiThreadAndPostedFromAWorker)
{
    ASSERT_TRUE(StartProgram("DialogRetraceBroadcast"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    m_head.m_strType = "AFM";
    SetHeadSettings(&m_head);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDialogScanningGains* pGains = GetDialogScanningGains();
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pGains, nullptr);
    ASSERT_NE(pScanBar, nullptr);
    ASSERT_NE(pUnit, nullptr);

    // Sent on the GUI thread, the notice of a new XY gain shows in the bar at once.
    CNumericColorEdit* pXYGain = pGains->GetEdit(CDialogScanningGains::EDIT_XY_GAIN);
    const double lfBefore = pXYGain->GetValue();
    const double lfSent = pUnit->SetXYGainValue(lfBefore > 1.5 ? 1.0 : 2.0, false);
    ASSERT_NE(lfSent, lfBefore);
    pFrame->BroadcastMessage(WM_XY_GAIN_CHANGED, 0, 0, true);
    EXPECT_DOUBLE_EQ(pXYGain->GetValue(), lfSent);

    // A worker never sends: the bar takes the applied Z gain once the GUI thread runs its queue.
    CNumericColorEdit* pZGain = pGains->GetEdit(CDialogScanningGains::EDIT_Z_GAIN);
    CNumericEdit* pApplied = pScanBar->GetEdit(CTopoDlgBar::EDIT_Z_GAIN);
    const double lfShown = pZGain->GetValue();
    pApplied->SetValue(lfShown > 1.5 ? 1.0 : 2.0);
    const double lfApplied = pApplied->GetValue();
    ASSERT_NE(lfApplied, lfShown);
    std::thread worker([pFrame] { pFrame->BroadcastMessage(WM_SCAN_PARAMETERS_APPLIED, 0, 0, true); });
    worker.join();
    EXPECT_DOUBLE_EQ(pZGain->GetValue(), lfShown);
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(pZGain->GetValue(), lfApplied);
    ASSERT_TRUE(pFrame->FinishAcquisition());
}
