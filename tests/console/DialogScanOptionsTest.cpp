#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "shell/SystemCondition.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE874;

// The scan options bar on a frame over its options, without DSP thread: a Y change is stored at
// once.
class DialogScanOptionsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetScanOptions(&m_options);
        SetHeadSettings(&m_head);
        SetMicro(&m_micro);
        m_head.m_strType = HEAD_TYPE_AFM;
        m_options.m_iXDelay = 5;
        m_options.m_iYDelay = 7;
        m_options.m_lfSafetyZLift = 0.0;
        m_options.m_lfRoundPercent = 12.5;
        m_options.m_iNumberOfFrames = 1;
        m_options.m_iRecoverTime = 200;
        m_options.m_iZLift = 30;
        m_options.m_iYScanMode = 1;
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        DestroyBar();
        SetMicro(nullptr);
        SetHeadSettings(nullptr);
        SetScanOptions(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogScanOptions>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame, CDialogScanOptions::GetTemplateForHead(), WS_VISIBLE | CBRS_LEFT,
                                   BAR_ID));
        m_pBar->InitToolTips();
    }
    void DestroyBar()
    {
        if (m_pBar)
            m_pBar->DestroyWindow();
        m_pBar.reset();
    }
    CNumericColorEdit* Edit(int iEdit) { return m_pBar->GetEdit(iEdit); }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    void Commit(int iEdit)
    {
        m_pBar->SendMessage(WM_NUMERIC_FOCUS_LOST, 0,
                            reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(Edit(iEdit))));
    }
    bool IsChecked(UINT nID) { return m_pBar->IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED; }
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

    CScanOptions m_options;
    CHeadSettings m_head;
    CMicro m_micro;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CDialogScanOptions> m_pBar;
};
} // namespace

TEST_F(DialogScanOptionsTest, StartsFromTheOptionsAndRegistersItself)
{
    MakeBar();
    EXPECT_EQ(GetDialogScanOptions(), m_pBar.get());
    ASSERT_TRUE(m_pBar->HasNormalForceGroup());
    EXPECT_EQ(m_pBar->GetTemplateID(), IDD_DIALOG_SCAN_OPTIONS);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogScanOptions::CAPTION);
    const double values[] = {5.0, 7.0, 0.0, 12.5, 1.0, 200.0, 30.0};
    for (int i = 0; i < CDialogScanOptions::EDITS; ++i)
    {
        EXPECT_DOUBLE_EQ(Edit(i)->GetValue(), values[i]) << i;
        EXPECT_FALSE(Edit(i)->IsModified()) << i;
    }
    // Forward and backward, only up; NFOC counting lines.
    EXPECT_TRUE(IsChecked(IDC_RADIO_SCANX_SIERRA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANX_IDA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE));
    EXPECT_TRUE(IsChecked(IDC_RADIO_SCANY_VUELTA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANY_IDA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANY_SIERRA));
    EXPECT_TRUE(IsChecked(IDC_RADIO_CONTACT_NFOC_LINE));
    EXPECT_EQ(Text(IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION), "lines");

    DestroyBar();
    EXPECT_EQ(GetDialogScanOptions(), nullptr);

    // An STM head gets the template without the NFOC group.
    m_head.m_strType = HEAD_TYPE_STM;
    MakeBar();
    EXPECT_FALSE(m_pBar->HasNormalForceGroup());
    EXPECT_EQ(m_pBar->GetTemplateID(), IDD_DIALOG_SCAN_OPTIONS_STM);
    EXPECT_EQ(Edit(CDialogScanOptions::EDIT_FRAMES), nullptr);
    for (const UINT nID : {IDC_SEPARATOR, IDC_CHECK_NFOC_ENABLED, IDC_EDIT_SCAN_OPTIONS_Z_LIFT})
        EXPECT_EQ(m_pBar->GetDlgItem(static_cast<int>(nID)), nullptr) << nID;
    EXPECT_NE(Edit(CDialogScanOptions::EDIT_ROUND_PERCENT), nullptr);
}

// The "Scan Z" switches of both heads: each shows its whole text, none covers another and all lie
// in their group.
TEST_F(DialogScanOptionsTest, TheModeSwitchesShowTheirTextsInsideTheirGroup)
{
    for (const auto& [pszHead, iSwitches] : {std::pair{HEAD_TYPE_AFM, 4U}, std::pair{HEAD_TYPE_STM, 2U}})
    {
        m_head.m_strType = pszHead;
        MakeBar();
        CWnd* pGroup = m_pBar->GetDlgItem(IDC_STATIC_SCAN_OPTIONS_SCAN_Z);
        ASSERT_NE(pGroup, nullptr) << pszHead;
        CRect group;
        pGroup->GetWindowRect(&group);
        m_pBar->ScreenToClient(&group);
        std::vector<CRect> buttons;
        for (const UINT nID : {IDC_CHECK_SCAN_OPTIONS_DYNAMIC, IDC_CHECK_SCAN_OPTIONS_JUMPING,
                               IDC_CHECK_SCAN_OPTIONS_RETRACE, IDC_CHECK_SCAN_OPTIONS_CITS})
        {
            CWnd* pButton = m_pBar->GetDlgItem(static_cast<int>(nID));
            if (pButton == nullptr)
                continue;
            CRect rect;
            pButton->GetWindowRect(&rect);
            m_pBar->ScreenToClient(&rect);
            EXPECT_TRUE(rect.left >= group.left && rect.right <= group.right && rect.top >= group.top &&
                        rect.bottom <= group.bottom)
                << pszHead << " " << nID;
            for (const CRect& other : buttons)
                EXPECT_TRUE(rect.right <= other.left || other.right <= rect.left ||
                            rect.bottom <= other.top || other.bottom <= rect.top)
                    << pszHead << " " << nID;
            buttons.push_back(rect);
            CDC* pDC = pButton->GetDC();
            ASSERT_NE(pDC, nullptr);
            CFont* pOld = pDC->SelectObject(pButton->GetFont());
            const int iText = pDC->GetTextExtent(Text(nID)).cx;
            pDC->SelectObject(pOld);
            pButton->ReleaseDC(pDC);
            EXPECT_LT(iText, rect.Width()) << pszHead << " " << nID;
        }
        EXPECT_EQ(buttons.size(), iSwitches) << pszHead;
        DestroyBar();
    }
}

TEST_F(DialogScanOptionsTest, DirectionRadiosSetTheModes)
{
    MakeBar();
    struct
    {
        UINT nID;
        int iXMode;
        int iYMode;
    } const cases[] = {
        {IDC_RADIO_SCANX_IDA, X_SCAN_ONLY_FORWARD, 1},
        {IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE, X_SCAN_FORWARD_BACKWARD_RETRACE, 1},
        {IDC_RADIO_SCANX_SIERRA, X_SCAN_FORWARD_BACKWARD, 1},
        {IDC_RADIO_SCANY_SIERRA, X_SCAN_FORWARD_BACKWARD, 2},
        {IDC_RADIO_SCANY_IDA, X_SCAN_FORWARD_BACKWARD, 0},
        // The radio already chosen changes nothing.
        {IDC_RADIO_SCANY_IDA, X_SCAN_FORWARD_BACKWARD, 0},
        {IDC_RADIO_SCANY_VUELTA, X_SCAN_FORWARD_BACKWARD, 1},
    };
    for (const auto& test : cases)
    {
        Command(test.nID);
        EXPECT_EQ(m_options.m_iXScanMode, test.iXMode) << test.nID;
        EXPECT_EQ(m_options.m_iYScanMode, test.iYMode) << test.nID;
        EXPECT_TRUE(IsChecked(test.nID)) << test.nID;
    }
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANY_IDA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANY_SIERRA));
}

TEST_F(DialogScanOptionsTest, CommittedEditsAndSpinStepsAreStoredByTheirField)
{
    MakeBar();
    struct
    {
        int iEdit;
        double lfTyped;
    } const typed[] = {
        {CDialogScanOptions::EDIT_X_DELAY, 40.0},      {CDialogScanOptions::EDIT_Y_DELAY, 60.0},
        {CDialogScanOptions::EDIT_SAFETY_Z_LIFT, 2.5}, {CDialogScanOptions::EDIT_ROUND_PERCENT, 33.25},
        {CDialogScanOptions::EDIT_FRAMES, 4.0},        {CDialogScanOptions::EDIT_RECOVER_TIME, 150.0},
        {CDialogScanOptions::EDIT_Z_LIFT, 80.0},
    };
    for (const auto& test : typed)
    {
        Edit(test.iEdit)->SetValue(test.lfTyped);
        EXPECT_TRUE(Edit(test.iEdit)->IsModified()) << test.iEdit;
        Commit(test.iEdit);
        EXPECT_FALSE(Edit(test.iEdit)->IsModified()) << test.iEdit;
    }
    EXPECT_EQ(m_options.m_iXDelay, 40);
    EXPECT_EQ(m_options.m_iYDelay, 60);
    EXPECT_DOUBLE_EQ(m_options.m_lfSafetyZLift, 2.5);
    EXPECT_DOUBLE_EQ(m_options.m_lfRoundPercent, 33.25);
    EXPECT_EQ(m_options.m_iNumberOfFrames, 4);
    EXPECT_EQ(m_options.m_iRecoverTime, 150);
    EXPECT_EQ(m_options.m_iZLift, 80);

    // Enter stores like the focus leaving.
    Edit(CDialogScanOptions::EDIT_X_DELAY)->SetValue(41.0);
    m_pBar->SendMessage(
        WM_NUMERIC_ENTER, 0,
        reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(Edit(CDialogScanOptions::EDIT_X_DELAY))));
    EXPECT_EQ(m_options.m_iXDelay, 41);

    struct
    {
        UINT nScrollID;
        UINT nCode;
        int iEdit;
        double lfShown;
    } const steps[] = {
        {IDC_SCROLL_SCAN_OPTIONS_XWAIT, SB_LINERIGHT, CDialogScanOptions::EDIT_X_DELAY, 42.0},
        {IDC_SCROLL_SCAN_OPTIONS_XWAIT, SB_LEFT, CDialogScanOptions::EDIT_X_DELAY, 41.0},
        // The safety lift's steps multiply: 2.5 x 1.1.
        {IDC_SCROLL_SCAN_OPTIONS_JUMPOFF, SB_RIGHT, CDialogScanOptions::EDIT_SAFETY_Z_LIFT, 2.75},
        {IDC_SCROLL_SCAN_OPTIONS_ROUND, SB_LINELEFT, CDialogScanOptions::EDIT_ROUND_PERCENT, 32.25},
        {IDC_SCROLL_SCAN_OPTIONS_ZLIFT, SB_LINERIGHT, CDialogScanOptions::EDIT_Z_LIFT, 81.0},
        // Other codes step nothing.
        {IDC_SCROLL_SCAN_OPTIONS_XWAIT, SB_THUMBTRACK, CDialogScanOptions::EDIT_X_DELAY, 41.0},
    };
    for (const auto& test : steps)
    {
        Scroll(test.nScrollID, test.nCode);
        EXPECT_NEAR(Edit(test.iEdit)->GetValue(), test.lfShown, 1e-9) << test.nScrollID << " " << test.nCode;
    }
    EXPECT_EQ(m_options.m_iXDelay, 41);
    EXPECT_NEAR(m_options.m_lfSafetyZLift, 2.75, 1e-9);
    EXPECT_NEAR(m_options.m_lfRoundPercent, 32.25, 1e-9);
    EXPECT_EQ(m_options.m_iZLift, 81);
}

TEST_F(DialogScanOptionsTest, SpinsHoldTheLimitsAndALiftOfZeroStaysZero)
{
    m_options.m_lfRoundPercent = 98.5;
    MakeBar();
    Scroll(IDC_SCROLL_SCAN_OPTIONS_ROUND, SB_LINERIGHT);
    Scroll(IDC_SCROLL_SCAN_OPTIONS_ROUND, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(m_options.m_lfRoundPercent, 99.0);
    Scroll(IDC_SCROLL_SCAN_OPTIONS_FRAMES, SB_LINELEFT);
    EXPECT_EQ(m_options.m_iNumberOfFrames, 1);
    for (const UINT nCode : {SB_LINERIGHT, SB_LINELEFT})
        Scroll(IDC_SCROLL_SCAN_OPTIONS_JUMPOFF, nCode);
    EXPECT_DOUBLE_EQ(m_options.m_lfSafetyZLift, 0.0);
    // The round percent edit takes two integer digits and no minus sign.
    EXPECT_DOUBLE_EQ(Edit(CDialogScanOptions::EDIT_ROUND_PERCENT)->GetMaximum(), 99.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanOptions::EDIT_ROUND_PERCENT)->GetMinimum(), 0.0);
}

TEST_F(DialogScanOptionsTest, TheOptionsSettersReachTheBar)
{
    MakeBar();
    m_options.SetNonLinearCorrection(true);
    EXPECT_TRUE(IsChecked(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION));
    EXPECT_TRUE(m_options.m_bNonLinearCorrectionChanged);
    m_options.m_bNonLinearCorrectionChanged = false;
    // The same value again changes nothing for the board but still sets the box.
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION), BST_UNCHECKED);
    m_options.SetNonLinearCorrection(true);
    EXPECT_TRUE(IsChecked(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION));
    EXPECT_FALSE(m_options.m_bNonLinearCorrectionChanged);
    // The box's own click goes the other way.
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION), BST_UNCHECKED);
    Command(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION);
    EXPECT_FALSE(m_options.m_bNonLinearCorrection);
    EXPECT_TRUE(m_options.m_bNonLinearCorrectionChanged);

    // Without refresh the edit keeps what it shows; with it the edit and the radios follow.
    CNumericColorEdit* pRound = Edit(CDialogScanOptions::EDIT_ROUND_PERCENT);
    m_options.SetRoundPercent(20.0, false);
    EXPECT_DOUBLE_EQ(pRound->GetValue(), 12.5);
    m_options.m_iXScanMode = X_SCAN_ONLY_FORWARD;
    m_options.SetRoundPercent(25.0, true);
    EXPECT_DOUBLE_EQ(pRound->GetValue(), 25.0);
    EXPECT_FALSE(pRound->IsModified());
    EXPECT_TRUE(IsChecked(IDC_RADIO_SCANX_IDA));
    EXPECT_FALSE(IsChecked(IDC_RADIO_SCANX_SIERRA));

    // What is typed and not yet applied is pending.
    double lfPending = 0.0;
    EXPECT_FALSE(m_pBar->GetPendingRoundPercent(lfPending));
    EXPECT_DOUBLE_EQ(lfPending, 25.0);
    pRound->SetValue(40.0);
    EXPECT_TRUE(m_pBar->GetPendingRoundPercent(lfPending));
    EXPECT_DOUBLE_EQ(lfPending, 40.0);
    EXPECT_DOUBLE_EQ(m_options.m_lfRoundPercent, 25.0);
}

TEST_F(DialogScanOptionsTest, NormalForceSwitchesAndTheCommandRules)
{
    MakeBar();
    Command(IDC_RADIO_CONTACT_NFOC_IMAGE);
    EXPECT_TRUE(m_options.m_bFrameSynchronization);
    EXPECT_EQ(Text(IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION), "images");
    Command(IDC_RADIO_CONTACT_NFOC_LINE);
    EXPECT_FALSE(m_options.m_bFrameSynchronization);
    EXPECT_EQ(Text(IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION), "lines");
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_NFOC_ENABLED), BST_CHECKED);
    Command(IDC_CHECK_NFOC_ENABLED);
    EXPECT_TRUE(m_options.m_bNormalForceOffsetCorrection);
    EXPECT_EQ(Rule(IDC_CHECK_NFOC_ENABLED).second, 1);

    // Forward and backward, only up: the X delay and lift spins wait for "only forward".
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_XWAIT).first, 0);
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_JUMPOFF).first, 0);
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_YWAIT).first, 1);
    m_options.m_iXScanMode = X_SCAN_ONLY_FORWARD;
    m_options.m_iYScanMode = 2;
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_XWAIT).first, 1);
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_JUMPOFF).first, 1);
    EXPECT_EQ(Rule(IDC_SCROLL_SCAN_OPTIONS_YWAIT).first, 0);
    EXPECT_EQ(Rule(IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE).first, 1);
    m_options.m_bRetraceMode = true;
    EXPECT_EQ(Rule(IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE).first, 0);
    for (const UINT nID :
         {IDC_EDIT_SCAN_OPTIONS_FRAMES, IDC_SCROLL_SCAN_OPTIONS_RECOVER_TIME, IDC_SCROLL_SCAN_OPTIONS_ZLIFT})
        EXPECT_EQ(Rule(nID).first, 1) << nID;

    // Non-linear correction: off in jumping mode plus, checked by the options.
    EXPECT_EQ(Rule(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION), std::make_pair(1, 0));
    m_options.m_bNonLinearCorrection = true;
    m_options.m_bJumpingMode = true;
    EXPECT_EQ(Rule(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION), std::make_pair(0, 1));
    EXPECT_EQ(Rule(IDC_CHECK_NFOC_ENABLED).first, 0);
}

namespace
{
// The program on the simulated board and unit, every question answered Yes.
class DialogScanOptionsFrameTest : public ProgramFolderTest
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
} // namespace

TEST_F(DialogScanOptionsFrameTest, TheFrameOwnsTheBarForItsHeadAndItsCommandTogglesIt)
{
    ASSERT_TRUE(StartProgram("DialogScanOptionsFrame"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(GetDialogScanOptions(), nullptr);
    m_head.m_strType = HEAD_TYPE_STM;
    SetHeadSettings(&m_head);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDialogScanOptions* pBar = GetDialogScanOptions();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar, pFrame->m_pDialogScanOptions);
    EXPECT_EQ(pBar->GetTemplateID(), IDD_DIALOG_SCAN_OPTIONS_STM);
    EXPECT_FALSE(pBar->HasNormalForceGroup());

    pFrame->ShowWindow(SW_SHOW);
    pFrame->SendMessage(WM_COMMAND, ID_SCANNING_GENERAL_SETTINGS, 0);
    ASSERT_TRUE(pBar->IsWindowVisible());
    // Closing the bar sends the frame's command, which hides it.
    pBar->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_TRUE(pBar->IsHiddenByUser());
    pFrame->SendMessage(WM_COMMAND, ID_SCANNING_GENERAL_SETTINGS, 0);
    EXPECT_TRUE(pBar->IsWindowVisible());

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogScanOptions(), nullptr);
}

TEST_F(DialogScanOptionsFrameTest,
       NormalForceNeedsTheNormalForceFeedbackOfANonSTMHeadAndNoGeneralSpectroscopy)
{
    ASSERT_TRUE(StartProgram("DialogScanOptionsConditions"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    m_head.m_strType = HEAD_TYPE_AFM;
    SetHeadSettings(&m_head);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CFeedback* pFeedback = GetFeedback();
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_NE(pThread, nullptr);
    ASSERT_NE(GetSpectroscopyImagingSettings(), nullptr);

    CTestInputChannel normalForce("Normal force", 0, 1);
    CTestInputChannel other("Other", 1, 2);
    CChannelInput* pKept = pFeedback->m_pChannel.exchange(&normalForce);
    EXPECT_TRUE(CSystemCondition(144).IsMet());
    pFeedback->m_pChannel = &other;
    EXPECT_FALSE(CSystemCondition(144).IsMet());
    pFeedback->m_pChannel = &normalForce;
    m_head.m_strType = HEAD_TYPE_STM;
    EXPECT_FALSE(CSystemCondition(144).IsMet());
    pFeedback->m_pChannel = pKept;

    // A spectroscopy-imaging scan of a mode other than CITS takes the lines from the options.
    EXPECT_TRUE(CSystemCondition(213).IsMet());
    GetSpectroscopyImagingSettings()->SetScanningMode(CSpectroscopyImagingSettings::MODE_CUSTOM, false);
    pThread->m_bSpectroscopyImagingMode = true;
    EXPECT_FALSE(CSystemCondition(213).IsMet());
    GetSpectroscopyImagingSettings()->SetScanningMode(CSpectroscopyImagingSettings::MODE_CITS, false);
    EXPECT_TRUE(CSystemCondition(213).IsMet());
    pThread->m_bSpectroscopyImagingMode = false;
    ASSERT_TRUE(pFrame->FinishAcquisition());
}
