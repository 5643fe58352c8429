#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/TestChannels.h"
#include "console/DialogScanOptions.h"
#include "console/ScriptedScanBoard.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "litho/LithoCodeManager.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT OPTIONS_BAR_ID = 0xE874;
constexpr int MODE_WORD = 100;

// The scan options bar of an AFM head on a frame over the scan objects, an acquisition document
// and a scripted board, with a DSP thread that acknowledges; the loop is off, so nothing withdraws.
class ScanningModeSwitchesTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_pDoc = std::make_unique<CDADoc>();
        m_pDoc->CreateSpectroscopyImagingObjects();
        m_pChannel = AddTestInputChannel(*m_pDoc->GetChannelsManagerInput(), "Normal force", 1, 1);
        m_pChannel->SetEnabled(true);
        SetDADoc(m_pDoc.get());
        SetScanOptions(&m_options);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        m_feedback.m_iFeedback = 0;
        m_feedback.SetChannel(m_pChannel);
        SetFeedback(&m_feedback);
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Modes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_DIALOG_SCAN_OPTIONS, WS_VISIBLE | CBRS_LEFT, OPTIONS_BAR_ID));
        m_bar.InitToolTips();
        m_scan.m_thread.Get().SetAction(THREAD_DO_SCANXY);
        m_scan.Board().ClearTransfers();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        SetElectronics(nullptr);
        SetFeedback(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
        SetHeadSettings(nullptr);
        SetMessageBoxTestHook(nullptr);
        FrameTest::TearDown();
    }
    void Click(UINT nID)
    {
        m_bar.CheckDlgButton(static_cast<int>(nID), m_bar.IsDlgButtonChecked(static_cast<int>(nID)) ? 0 : 1);
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    }
    CString Text(UINT nID)
    {
        CString strText;
        m_bar.GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    bool Checked(UINT nID) { return m_bar.IsDlgButtonChecked(static_cast<int>(nID)) != 0; }
    // The scanning modes the board was told since the last call, in order; the mailbox sends a
    // word only when it changes, so the board's word keeps the value it last had.
    std::vector<int> ModesSent()
    {
        std::vector<int> arrModes;
        for (const auto& [iWord, iValue] : m_scan.Board().GetTransfers())
            if (iWord == MODE_WORD)
                m_iModeWord = iValue;
            else if (iWord == CScriptedScanBoard::ACTION_WORD && iValue == DO_CHANGE_SCANNING_MODE)
                arrModes.push_back(m_iModeWord);
        m_scan.Board().ClearTransfers();
        return arrModes;
    }

    CScriptedScanBoard m_scan;
    CHeadSettings m_head;
    std::unique_ptr<CDADoc> m_pDoc;
    CScanOptions m_options;
    CTopo m_topo;
    CPiezoSettings m_piezo;
    CFeedback m_feedback;
    CFrameWnd* m_pFrame = nullptr;
    CDialogScanOptions m_bar;
    CChannelInput* m_pChannel = nullptr;
    int m_iModeWord = 0;
};
} // namespace

TEST_F(ScanningModeSwitchesTest, JumpingAndRetraceLeaveEachOtherBeforeTheBoardTakesTheirMode)
{
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_JUMPING), "Jumping+: No");
    m_options.m_bRetraceMode = true;
    m_bar.RefreshModeButtons();
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_RETRACE), "Retrace: Yes");

    Click(IDC_CHECK_SCAN_OPTIONS_JUMPING);
    EXPECT_EQ(ModesSent(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(m_options.m_bJumpingMode);
    EXPECT_FALSE(m_options.m_bRetraceMode);
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_JUMPING), "Jumping+: Yes");
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_RETRACE), "Retrace: No");
    EXPECT_TRUE(Checked(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    EXPECT_FALSE(Checked(IDC_CHECK_SCAN_OPTIONS_RETRACE));
    // The DSP thread has its scan back.
    EXPECT_EQ(m_scan.m_thread.Get().GetAction(), THREAD_DO_SCANXY);

    Click(IDC_CHECK_SCAN_OPTIONS_RETRACE);
    EXPECT_EQ(ModesSent(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(m_options.m_bJumpingMode);
    EXPECT_TRUE(m_options.m_bRetraceMode);

    Click(IDC_CHECK_SCAN_OPTIONS_RETRACE);
    EXPECT_EQ(ModesSent(), (std::vector<int>{0}));
    EXPECT_FALSE(m_options.m_bRetraceMode);
}

TEST_F(ScanningModeSwitchesTest, RetraceRunningTheDrawingConfigurationsDownloadsTheLithographyFirst)
{
    // The lithography's edited program is no longer marked edited once the board has it.
    CRetraceSettings retrace;
    CLithoCodeManager manager;
    CLithoThread lithography;
    SetRetraceSettings(&retrace);
    SetLithoCodeManager(&manager);
    SetLithoThread(&lithography);
    for (const bool bRunConfigurations : {false, true})
    {
        retrace.m_bRunLithoDrawingConfigurations = bRunConfigurations;
        manager.SetModified(true);
        Click(IDC_CHECK_SCAN_OPTIONS_RETRACE);
        EXPECT_TRUE(m_options.m_bRetraceMode);
        EXPECT_EQ(manager.IsModified(), !bRunConfigurations);
        EXPECT_EQ(m_scan.m_thread.Get().GetAction(), THREAD_DO_SCANXY);
        // Leaving retrace downloads nothing.
        manager.SetModified(true);
        Click(IDC_CHECK_SCAN_OPTIONS_RETRACE);
        EXPECT_FALSE(m_options.m_bRetraceMode);
        EXPECT_TRUE(manager.IsModified());
    }
    SetLithoThread(nullptr);
    SetLithoCodeManager(nullptr);
    SetRetraceSettings(nullptr);
}

TEST_F(ScanningModeSwitchesTest, ABoardThatDoesNotTakeTheModeSwitchesNothing)
{
    m_scan.Board().SetNoEcho(DO_CHANGE_SCANNING_MODE);
    Click(IDC_CHECK_SCAN_OPTIONS_JUMPING);
    EXPECT_FALSE(m_options.m_bJumpingMode);
    EXPECT_FALSE(Checked(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_JUMPING), "Jumping+: No");
    EXPECT_EQ(m_scan.m_thread.Get().GetAction(), THREAD_DO_SCANXY);
}

TEST_F(ScanningModeSwitchesTest, CITSClearsTheNormalForceOffsetCorrectionForGood)
{
    m_options.m_bNormalForceOffsetCorrection = true;
    Click(IDC_CHECK_SCAN_OPTIONS_CITS);
    EXPECT_EQ(ModesSent(), (std::vector<int>{3}));
    EXPECT_TRUE(CDialogScanOptions::IsCITSMode());
    EXPECT_FALSE(m_options.m_bNormalForceOffsetCorrection);
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_CITS), "CITS: Yes");
    Click(IDC_CHECK_SCAN_OPTIONS_CITS);
    EXPECT_EQ(ModesSent(), (std::vector<int>{0}));
    EXPECT_FALSE(CDialogScanOptions::IsCITSMode());
    EXPECT_FALSE(m_options.m_bNormalForceOffsetCorrection);
}

TEST_F(ScanningModeSwitchesTest, DynamicAndBackRestoresTheContactSetPointPIAndGain)
{
    m_topo.SetSetPoint(0.4, "V");
    m_feedback.SetP(1.5, false, 0, false, false);
    m_feedback.SetI(0.7, false, 0, false, false);
    m_head.m_lfPreamplifierGain = 3.0;
    m_bar.InitToolTips();
    // Without a lock-in the switch still goes through.
    Click(IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
    ASSERT_TRUE(m_options.m_bDynamicMode);
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: Yes");
    EXPECT_EQ(ModesSent(), std::vector<int>{});
    m_topo.SetSetPoint(-0.2, "V");
    m_feedback.SetP(9.0, false, 0, false, false);
    m_feedback.SetI(8.0, false, 0, false, false);
    m_head.m_lfPreamplifierGain = 1000.0;

    Click(IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
    EXPECT_FALSE(m_options.m_bDynamicMode);
    EXPECT_EQ(Text(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: No");
    EXPECT_DOUBLE_EQ(m_topo.GetSetPoint("V"), 0.4);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 1.5);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 0.7);
    EXPECT_DOUBLE_EQ(m_head.m_lfPreamplifierGain, 3.0);
}

TEST_F(ScanningModeSwitchesTest, TheLockInKeepsTheDynamicValuesAndTheWizardTakesHalfOfPAsI)
{
    CElectronics unit;
    unit.AddLockIn(0, std::make_unique<CLockIn>(0));
    SetElectronics(&unit);
    CCommonLockIn* pLockIn = unit.GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    pLockIn->SetP(4.0);
    pLockIn->SetI(3.0);
    pLockIn->SetSetPoint(-0.3);
    m_topo.SetSetPoint(0.4, "V");
    m_head.m_lfPreamplifierGain = 3.0;
    Click(IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 4.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 3.0);
    EXPECT_DOUBLE_EQ(m_topo.GetSetPoint("V"), -0.3);
    EXPECT_DOUBLE_EQ(m_head.m_lfPreamplifierGain, 1000.0);
    EXPECT_TRUE(pLockIn->IsActive());
    EXPECT_TRUE(pLockIn->m_bGeneralConmutationIn);
    m_feedback.SetP(5.0, false, 0, false, false);
    Click(IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
    EXPECT_DOUBLE_EQ(pLockIn->GetP(), 5.0);
    EXPECT_DOUBLE_EQ(pLockIn->GetSetPoint(), -0.3);
    EXPECT_DOUBLE_EQ(m_topo.GetSetPoint("V"), 0.4);
    // Contact mode leaves the cantilever still.
    EXPECT_FALSE(pLockIn->IsActive());
    EXPECT_FALSE(pLockIn->m_bGeneralConmutationIn);

    m_options.ApplyLockInDynamicSettings(pLockIn, true);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 5.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 2.5);
    SetElectronics(nullptr);
}
