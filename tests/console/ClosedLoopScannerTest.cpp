#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/AcquisitionChannelListSource.h"
#include "acquisition/DADoc.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedbackXY.h"
#include "console/DialogFeedbackZScanner.h"
#include "console/ScriptedScanBoard.h"
#include "controls/ChannelListSource.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT XY_BAR_ID = 0xE875;
constexpr UINT Z_BAR_ID = 0xE876;

// The closed-loop scanner's objects over a settings file the test writes, inputs 3, 9 and 11 and
// outputs 1 to 3, a scripted board with a DSP thread that acknowledges, and both bars on a frame.
class ClosedLoopScannerTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_pDoc = std::make_unique<CDADoc>();
        CChannelsManagerInput& inputs = *m_pDoc->GetChannelsManagerInput();
        for (const int iInput : {3, 9, 11})
        {
            CString strName;
            strName.Format("Detector %d", iInput);
            AddTestInputChannel(inputs, strName, iInput, iInput)->SetEnabled(true);
        }
        CChannelsManagerOutput& outputs = *m_pDoc->GetChannelsManagerOutput();
        for (int i = 0; i < 3; ++i)
        {
            CString strName;
            strName.Format("Drive %d", i + 1);
            AddTestOutputChannel(outputs, strName, i);
        }
        SetDADoc(m_pDoc.get());
        SetChannelListSource(GetDocumentChannelListSource());
        m_topo.m_lfXYGain = 15.0;
        m_topo.m_lfZGain = 10.0;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Loops", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_scan.m_thread.Get().SetAction(THREAD_DO_SCANXY);
    }
    void TearDown() override
    {
        m_xyBar.DestroyWindow();
        m_zBar.DestroyWindow();
        m_pDoc->m_pFeedbackXY.reset();
        m_pDoc->m_pFeedbackZScanner.reset();
        SetIniFile(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        SetChannelListSource(nullptr);
        SetDADoc(nullptr);
        SetHeadSettings(nullptr);
        SetMessageBoxTestHook(nullptr);
        FrameTest::TearDown();
    }
    // The loops made over a settings file of these lines.
    void MakeLoops(const std::string& strSettings)
    {
        m_pDoc->m_pFeedbackXY.reset();
        m_pDoc->m_pFeedbackZScanner.reset();
        SetIniFile(nullptr);
        const std::string strFile = m_folder.WriteFile("Zolt.ini", strSettings);
        m_pIni = std::make_unique<CIniFile>(strFile.c_str(), "");
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        m_pDoc->m_pFeedbackXY = std::make_unique<CFeedbackXY>();
        m_pDoc->m_pFeedbackZScanner = std::make_unique<CFeedbackZScanner>();
    }
    void MakeBars()
    {
        ASSERT_TRUE(m_xyBar.Create(m_pFrame, IDD_DIALOG_FEEDBACK_XY, WS_VISIBLE | CBRS_LEFT, XY_BAR_ID));
        m_xyBar.InitToolTips();
        ASSERT_TRUE(m_zBar.Create(m_pFrame, IDD_DIALOG_FEEDBACK_Z_SCANNER, WS_VISIBLE | CBRS_LEFT, Z_BAR_ID));
        m_zBar.InitToolTips();
        m_scan.Board().ClearTransfers();
    }
    static void Click(CWnd& bar, UINT nID) { bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    float Float(int n) const { return m_scan.m_dpram.GetDPRamFloat(n); }
    int Int(int n) const { return m_scan.m_dpram.GetDPRamParameter(n); }
    int Actions(int iAction) const { return m_scan.Actions(iAction); }
    CFeedbackXY& XY() { return *m_pDoc->m_pFeedbackXY; }
    CFeedbackZScanner& Z() { return *m_pDoc->m_pFeedbackZScanner; }

    CScriptedScanBoard m_scan;
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_head;
    std::unique_ptr<CDADoc> m_pDoc;
    CTopo m_topo;
    CPiezoSettings m_piezo;
    CFrameWnd* m_pFrame = nullptr;
    CDialogFeedbackXY m_xyBar;
    CDialogFeedbackZScanner m_zBar;
};
} // namespace

TEST_F(ClosedLoopScannerTest, MissingChannelsFallBackAndTheOffsetsAreWholeNumbers)
{
    MakeLoops(
        "[XY Feedback]\n\n    Use custom scan channels: Yes\n    Y Scan channel: Drive 3\n    Xo: 12.7\n"
        "    Yo: -3.2\n    XY Feedback's P: 2\n\n[Z Closed loop scanner feedback]\n\n"
        "    Scan channel: Drive 2\n    Use custom scan channel: Yes\n    Offset: 7.9\n");
    const CChannel* pFirstOutput = m_pDoc->GetChannelsManagerOutput()->GetChannelByNumber(1);
    // Without an X scan channel both loops drive the first output, not custom.
    EXPECT_EQ(XY().m_pXScanChannel.load(), pFirstOutput);
    EXPECT_EQ(XY().m_pYScanChannel.load(), pFirstOutput);
    EXPECT_FALSE(XY().m_bCustomScanChannels);
    EXPECT_EQ(XY().m_pXInputChannel.load()->GetPrimaryNumber(), 9);
    // No input 10: the Y detector is input 4, which is not there either.
    EXPECT_EQ(XY().m_pYInputChannel.load(), nullptr);
    EXPECT_EQ(XY().m_iXo, 12);
    EXPECT_EQ(XY().m_iYo, -3);
    EXPECT_EQ(Z().m_pInputChannel.load()->GetPrimaryNumber(), 11);
    EXPECT_EQ(Z().m_pScanChannel.load()->GetName(), "Drive 2");
    EXPECT_TRUE(Z().m_bCustomScanChannel);
    EXPECT_EQ(Z().m_iOffset, 7);
    EXPECT_FALSE(XY().IsOn());
    EXPECT_TRUE(XY().IsDetectorElectronicsOn());
}

TEST_F(ClosedLoopScannerTest, TheBoardWordsScaleWithTheHighVoltageGains)
{
    MakeLoops("[XY Feedback]\n\n    XY Feedback's P: 2\n    Xg: 3\n    Yg: 4.5\n    Xo: 5\n    Yo: 6\n"
              "    X Scan channel: Drive 2\n    Y Scan channel: Drive 3\n    Use custom scan channels: Yes\n"
              "    X Input channel: Detector 3\n    Y Input channel: Detector 9\n\n"
              "[Z Closed loop scanner feedback]\n\n    Feedback's P: 4\n    Gain: 5\n    Offset: 8\n"
              "    Always On: No\n");
    XY().SetOn(true);
    XY().WriteToBoard(m_scan.m_dpram, m_scan.m_micro, 15.0);
    EXPECT_FLOAT_EQ(Float(18), 0.003f);
    EXPECT_FLOAT_EQ(Float(19), 0.0015f);
    EXPECT_FLOAT_EQ(Float(20), 0.2f);
    EXPECT_FLOAT_EQ(Float(21), 0.3f);
    EXPECT_FLOAT_EQ(Float(14), 1.0f);
    EXPECT_EQ(Int(93), 5);
    EXPECT_EQ(Int(94), 6);
    EXPECT_EQ(Int(112), 3);
    EXPECT_EQ(Int(113), 9);
    EXPECT_EQ(Int(30), 1);
    EXPECT_EQ(Int(31), 2);
    EXPECT_EQ(Int(45), 1);
    Z().WriteToBoard(m_scan.m_dpram, 10.0);
    EXPECT_FLOAT_EQ(Float(31), 0.0006f);
    EXPECT_FLOAT_EQ(Float(32), 0.0003f);
    EXPECT_FLOAT_EQ(Float(38), 0.5f);
    EXPECT_FLOAT_EQ(Float(39), 1.5f);
    EXPECT_EQ(Int(96), 8);
    EXPECT_EQ(Int(118), 11);
    EXPECT_EQ(Int(32), -1);
    EXPECT_EQ(Int(157), 0);
    EXPECT_EQ(Int(119), 0);
    // A gain of 0 gives words of 0, not infinities.
    XY().WriteToBoard(m_scan.m_dpram, m_scan.m_micro, 0.0);
    EXPECT_EQ(std::bit_cast<int>(Float(20)), 0);
    EXPECT_EQ(std::bit_cast<int>(Float(14)), 0);
    // The scan's parameters carry both groups.
    m_scan.m_dpram.SetDPRamParameter(0, 45);
    CThreadDSP::SendAuxFeedbackParameters(-1);
    m_scan.m_thread.Get().WriteScanParameters();
    EXPECT_EQ(Int(45), 1);
    EXPECT_FLOAT_EQ(Float(20), 0.2f);
}

TEST_F(ClosedLoopScannerTest, TheXYSwitchOffWhileScanningIsPendingUntilTheDSPThreadEndsTheLoop)
{
    MakeLoops("");
    MakeBars();
    EXPECT_EQ(GetDialogFeedbackXY(), &m_xyBar);
    EXPECT_EQ(m_xyBar.GetKindText(), "XY Linear Feedback:  Off");
    Click(m_xyBar, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(XY().IsOn());
    EXPECT_EQ(m_xyBar.GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_XY_ON));
    Click(m_xyBar, IDC_BUTTON_FEEDBACK_ON_OFF);
    // The off icon shows at once; the board hears of it from the DSP thread.
    EXPECT_EQ(m_xyBar.GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_XY_OFF));
    EXPECT_TRUE(XY().IsOffPending());
    EXPECT_EQ(Actions(DO_INVALIDATE_FEEDBACK_XY), 0);
    CThreadDSP::CompletePendingLoopSwitchOffs();
    EXPECT_EQ(Actions(DO_INVALIDATE_FEEDBACK_XY), 1);
    EXPECT_FALSE(XY().IsOn());
    EXPECT_FALSE(XY().IsOffPending());

    // Update stores the edits and sends nothing.
    m_scan.Board().ClearTransfers();
    m_xyBar.GetEdit(CDialogFeedbackXY::EDIT_XO)->SetValue(-12.0);
    m_xyBar.GetEdit(CDialogFeedbackXY::EDIT_P)->SetValue(0.25);
    Click(m_xyBar, IDC_BUTTON_UPDATE);
    EXPECT_EQ(XY().m_iXo, -12);
    EXPECT_DOUBLE_EQ(XY().m_lfP, 0.25);
    EXPECT_FALSE(m_xyBar.GetEdit(CDialogFeedbackXY::EDIT_XO)->IsModified());
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
    // An offset typed with decimals is cut to its whole number, not rounded.
    m_xyBar.GetEdit(CDialogFeedbackXY::EDIT_XO)->SetWindowText("12.7");
    Click(m_xyBar, IDC_BUTTON_UPDATE);
    EXPECT_EQ(XY().m_iXo, 12);

    // The detectors' electronics, from either bar.
    m_xyBar.CheckDlgButton(static_cast<int>(IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS), BST_CHECKED);
    Click(m_xyBar, IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS);
    EXPECT_FALSE(XY().IsDetectorElectronicsOn());
    EXPECT_EQ(m_zBar.IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS)),
              static_cast<UINT>(BST_CHECKED));
}

TEST_F(ClosedLoopScannerTest, TheZSwitchGoesToTheHeldScanAtOnceAndTheSTMHeadCorrectsIZ)
{
    m_head.m_strType = HEAD_TYPE_STM;
    MakeLoops("");
    MakeBars();
    CString strText;
    m_zBar.GetDlgItem(static_cast<int>(IDC_CHECK_CORRECT_FZ_DISPLACEMENT))->GetWindowText(strText);
    EXPECT_EQ(strText, "Correct IZ displacement");

    m_scan.m_micro.m_bAcquisitionStopped = true;
    Click(m_zBar, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(Z().IsOn());
    EXPECT_EQ(m_scan.Board().CountTransfers(CScriptedScanBoard::FIRST_INT_WORD + 1, 1), 1);
    EXPECT_EQ(Actions(DO_CONTROL_FEEDBACK_Z_CLOSED_LOOP), 1);
    EXPECT_EQ(m_zBar.GetKindText(), "Z closed loop scanner:  On");

    // Scanning, the off waits for the DSP thread.
    m_scan.m_micro.m_bAcquisitionStopped = false;
    Click(m_zBar, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(Z().IsOffPending());
    EXPECT_EQ(m_zBar.GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_Z_SCANNER_OFF));
    CThreadDSP::CompletePendingLoopSwitchOffs();
    EXPECT_EQ(Actions(DO_INVALIDATE_FEEDBACK_Z_SCANNER), 1);
    EXPECT_FALSE(Z().IsOn());

    Click(m_zBar, IDC_RADIO_FEEDBACK_Z_SCANNER_WHEN_MAIN_IS_OFF);
    EXPECT_FALSE(Z().IsAlwaysOn());
}
