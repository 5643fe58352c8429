#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/OtherThread.h"
#include "common/RecordingCmdUI.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogScanningGains.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT TOPO_BAR_ID = 0xE870;
constexpr UINT GAINS_BAR_ID = 0xE871;

BOOL DropPost(int, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SET_Z_GAIN_EDIT || message == WM_SET_POINT_TO_BOARD)
        delete reinterpret_cast<double*>(wParam);
    else if (message == WM_SHOW_WAIT_TEXT)
        delete reinterpret_cast<CString*>(wParam);
    else if (message == WM_SET_STATUS_TEXT)
        delete reinterpret_cast<CString*>(lParam);
    return TRUE;
}

// The gains bar beside the scan control bar on a frame, over the scan objects and a scripted
// board, with a DSP thread that acknowledges; a scan of 19000 nm on a 100 nm/V scanner needs an
// XY gain of 10 at least. Every box is answered OK and its text kept.
class DialogScanningGainsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetDspWindowPoster(DropPost);
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        m_topo.m_lfXYGain = 10.0;
        m_topo.m_lfZGain = 10.0;
        m_topo.SetSize(19000.0);
        m_unit.SetMaxZGainValue(10.0);
        m_unit.SetZGainValue(10.0, false);
        m_unit.SetXYGainValue(10.0, false);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetHeadSettings(&m_head);
        SetScanOptions(&m_scanOptions);
        SetFeedback(&m_feedback);
        SetScanningOffsets(&m_offsets);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetElectronics(&m_unit);
        SetThreadDSP(&m_thread.Get());
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                m_arrCaptions.push_back(params.strCaption);
                return IDOK;
            });
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_topoBar.Create(m_pFrame, IDD_DIALOG_TOPO, WS_VISIBLE | CBRS_LEFT, TOPO_BAR_ID));
        m_topoBar.InitToolTips();
        m_topoBar.m_bStarted = TRUE;
        m_thread.Get().SetAction(THREAD_DO_SCANXY);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_topoBar.DestroyWindow();
        SetGainsManager(nullptr);
        SetThreadDSP(nullptr);
        SetElectronics(nullptr);
        SetDsp(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetScanningOffsets(nullptr);
        SetFeedback(nullptr);
        SetScanOptions(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        SetDspWindowPoster(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_DIALOG_SCANNING_GAINS, WS_VISIBLE | CBRS_LEFT, GAINS_BAR_ID));
        m_bar.InitToolTips();
        m_pBoard->ClearTransfers();
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_bar.SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_bar.GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    CNumericColorEdit* Edit(int iEdit) { return m_bar.GetEdit(iEdit); }
    CNumericColorEdit* TopoEdit(int iEdit) { return m_topoBar.GetEdit(iEdit); }
    // What the command-UI rule of the control says now: enabled and checked, -1 for untold.
    std::pair<int, int> Rule(UINT nID)
    {
        CRecordingCmdUI cmdUI;
        cmdUI.m_nID = nID;
        m_bar.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
        return {cmdUI.m_iEnabled, cmdUI.m_iChecked};
    }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CHeadSettings m_head;
    CScanOptions m_scanOptions;
    CFeedback m_feedback;
    CScanningOffsets m_offsets;
    CMicro m_micro;
    CDPRam m_dpram;
    CElectronics m_unit;
    CEchoingThread m_thread;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    CFrameWnd* m_pFrame = nullptr;
    CTopoDlgBar m_topoBar;
    CDialogScanningGains m_bar;
    std::vector<CString> m_arrTexts;
    std::vector<CString> m_arrCaptions;
};
// A drift-correction panel that keeps the offset notices it receives.
class CRecordingDriftPanel : public CDialogDriftCorrectionSettings
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_X_OFFSET_CHANGED && message <= WM_Z_OFFSET_CHANGED)
            m_arrNotices.push_back(message);
        return CDialogDriftCorrectionSettings::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_arrNotices;
};
} // namespace

TEST_F(DialogScanningGainsTest, MirrorsTheScanBarsGainsAndRegistersItself)
{
    MakeBar();
    EXPECT_EQ(GetDialogScanningGains(), &m_bar);
    CString strCaption;
    m_bar.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogScanningGains::CAPTION);
    // The unit's Z maximum of 10 closes the list as on the scan bar: 10 steps to 10 and 9.
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetValue(),
                     TopoEdit(CTopoDlgBar::EDIT_Z_GAIN)->GetValue());
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetSteppedValue(true), 10.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetSteppedValue(false), 9.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 10.0);
    EXPECT_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetDecimals(),
              TopoEdit(CTopoDlgBar::EDIT_XY_GAIN)->GetDecimals());
    for (int i = 0; i < CDialogScanningGains::EDITS; ++i)
    {
        EXPECT_FALSE(Edit(i)->IsModified()) << i;
        EXPECT_TRUE(Edit(i)->IsReadOnly()) << i;
    }
    // Without a first lock-in the automatic gain is not offered.
    EXPECT_FALSE(m_bar.GetDlgItem(static_cast<int>(IDC_CHECK_XY_GAIN_AUTO))->IsWindowVisible());
}

TEST_F(DialogScanningGainsTest, AGoneBarIsNoLongerRegistered)
{
    auto pBar = std::make_unique<CDialogScanningGains>();
    ASSERT_TRUE(pBar->Create(m_pFrame, IDD_DIALOG_SCANNING_GAINS, WS_VISIBLE | CBRS_LEFT, GAINS_BAR_ID));
    pBar->InitToolTips();
    ASSERT_EQ(GetDialogScanningGains(), pBar.get());
    pBar->DestroyWindow();
    pBar.reset();
    EXPECT_EQ(GetDialogScanningGains(), nullptr);
}

TEST_F(DialogScanningGainsTest, SpinsStepWithinTheRangeCheckAndNeverApply)
{
    MakeBar();
    // Z steps down freely; XY 9 cannot hold the 19000 nm scan, 11 can.
    Scroll(IDC_SCROLL_ZGAIN, SB_LINELEFT);
    Scroll(IDC_SCROLL_XYGAIN, SB_LINELEFT);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 10.0);
    Scroll(IDC_SCROLL_XYGAIN, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 11.0);
    // Other codes are ignored.
    Scroll(IDC_SCROLL_XYGAIN, SB_THUMBTRACK);
    Scroll(IDC_SCROLL_ZGAIN, SB_PAGELEFT);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 11.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetValue(), 9.0);
    // Shown as changed, nothing applied anywhere.
    EXPECT_TRUE(Edit(CDialogScanningGains::EDIT_Z_GAIN)->IsModified());
    EXPECT_DOUBLE_EQ(TopoEdit(CTopoDlgBar::EDIT_Z_GAIN)->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(TopoEdit(CTopoDlgBar::EDIT_XY_GAIN)->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(false), 10.0);
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 10.0);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(DialogScanningGainsTest, UpdateSendsBothGainsThroughTheScanBar)
{
    MakeBar();
    Scroll(IDC_SCROLL_ZGAIN, SB_LINELEFT);
    Scroll(IDC_SCROLL_XYGAIN, SB_LINERIGHT);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_UPDATE, BN_CLICKED), 0);
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(false), 9.0);
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 11.0);
    for (CNumericColorEdit* pEdit :
         {Edit(CDialogScanningGains::EDIT_Z_GAIN), Edit(CDialogScanningGains::EDIT_XY_GAIN),
          TopoEdit(CTopoDlgBar::EDIT_Z_GAIN), TopoEdit(CTopoDlgBar::EDIT_XY_GAIN)})
        EXPECT_FALSE(pEdit->IsModified());
    EXPECT_DOUBLE_EQ(TopoEdit(CTopoDlgBar::EDIT_Z_GAIN)->GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(TopoEdit(CTopoDlgBar::EDIT_XY_GAIN)->GetValue(), 11.0);
    // Sent as an Update of the scan: the board paused, the scan given back.
    EXPECT_GE(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_SCANXY);
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(DialogScanningGainsTest, ARefusedXYGainSendsTheAppliedOneWithAWarning)
{
    MakeBar();
    // A gain typed past the range check (as a remote or a stale value would).
    Edit(CDialogScanningGains::EDIT_XY_GAIN)->SetValue(5.0);
    Scroll(IDC_SCROLL_ZGAIN, SB_LINELEFT);
    EXPECT_TRUE(m_bar.OnUpdate());
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CDialogScanningGains::XY_GAIN_REFUSED_TEXT);
    EXPECT_EQ(m_arrCaptions[0], "Warning");
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 10.0);
    // The Z gain is never range-checked: it goes.
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(false), 9.0);
}

TEST_F(DialogScanningGainsTest, BroadcastsShowTheAppliedGains)
{
    MakeBar();
    Scroll(IDC_SCROLL_ZGAIN, SB_LINELEFT);
    Scroll(IDC_SCROLL_XYGAIN, SB_LINERIGHT);
    m_unit.SetXYGainValue(12.0, false);
    m_bar.SendMessage(WM_XY_GAIN_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 12.0);
    EXPECT_FALSE(Edit(CDialogScanningGains::EDIT_XY_GAIN)->IsModified());
    // The Z gain stepped before stays until the scan bar applies one.
    EXPECT_TRUE(Edit(CDialogScanningGains::EDIT_Z_GAIN)->IsModified());

    TopoEdit(CTopoDlgBar::EDIT_Z_GAIN)->SetValue(8.0);
    m_unit.SetXYGainValue(13.0, false);
    m_bar.SendMessage(WM_SCAN_PARAMETERS_APPLIED, 0, 0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_Z_GAIN)->GetValue(), 8.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogScanningGains::EDIT_XY_GAIN)->GetValue(), 13.0);
    EXPECT_FALSE(Edit(CDialogScanningGains::EDIT_Z_GAIN)->IsModified());
    EXPECT_FALSE(Edit(CDialogScanningGains::EDIT_XY_GAIN)->IsModified());
}

TEST_F(DialogScanningGainsTest, AutoSwitchesTheGainsManagerAndTheRulesFollow)
{
    CGainsManager gains;
    gains.m_bAutomatic = false;
    SetGainsManager(&gains);
    MakeBar();
    EXPECT_EQ(Rule(IDC_CHECK_XY_GAIN_AUTO).second, 0);
    EXPECT_EQ(Rule(IDC_XYGAIN).first, 1);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_XY_GAIN_AUTO, BN_CLICKED), 0);
    EXPECT_TRUE(gains.IsAutomatic());
    EXPECT_EQ(Rule(IDC_CHECK_XY_GAIN_AUTO).second, 1);
    for (const UINT nID : {IDC_LABEL_XYGAIN, IDC_XYGAIN, IDC_SCROLL_XYGAIN})
        EXPECT_EQ(Rule(nID).first, 0) << nID;
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_XY_GAIN_AUTO, BN_CLICKED), 0);
    EXPECT_FALSE(gains.IsAutomatic());

    // The Z gain only while the scan runs, and never on the auxiliary Z scanner.
    struct
    {
        bool bStopped;
        int iAuxMode;
        int iEnabled;
    } const cases[] = {{false, AUX_Z_SCANNER_MAIN, 1},
                       {true, AUX_Z_SCANNER_MAIN, 0},
                       {false, AUX_Z_SCANNER_AUXILIARY, 0},
                       {false, AUX_Z_SCANNER_TILT_OFFSET_ON_MAIN, 1}};
    for (const auto& test : cases)
    {
        m_micro.m_bAcquisitionStopped = test.bStopped;
        m_piezo.SetAuxZScannerMode(test.iAuxMode);
        EXPECT_EQ(Rule(IDC_ZGAIN).first, test.iEnabled) << test.bStopped << test.iAuxMode;
        EXPECT_EQ(Rule(IDC_SCROLL_ZGAIN).first, test.iEnabled) << test.bStopped << test.iAuxMode;
        EXPECT_EQ(Rule(IDC_BUTTON_UPDATE).first, 1);
    }
}

TEST_F(DialogScanningGainsTest, OffsetsAreCheckedWithTheScanBarsTypedScan)
{
    // At the applied 19000 nm the scan reaches 95 V from its centre: a 50 V offset passes the
    // 140 V limit. The 1000 nm typed in the scan bar is what the move is checked with.
    TopoEdit(CTopoDlgBar::EDIT_SIZE)->SetValue(1000.0);
    EXPECT_TRUE(m_offsets.ChangeXYOffset(5000.0, 0.0, false, 1));
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 5000.0);
    EXPECT_TRUE(m_arrTexts.empty());

    TopoEdit(CTopoDlgBar::EDIT_SIZE)->SetValue(19000.0);
    EXPECT_TRUE(m_offsets.ChangeXYOffset(-5000.0, 100.0, false, 1));
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], "X Offset not allowed");
    EXPECT_EQ(m_arrCaptions[0], "Warning");
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 5000.0);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 100.0);
}

TEST_F(DialogScanningGainsTest, OffsetNoticesReachTheDriftCorrectionPanelFromAnyThread)
{
    CRecordingDriftPanel panel;
    ASSERT_TRUE(panel.Create(m_pFrame, IDD_DIALOG_DRIFT_CORRECTION_SETTINGS, WS_VISIBLE | CBRS_LEFT,
                             GAINS_BAR_ID + 1));
    panel.InitToolTips();
    m_offsets.SetXYOffsetValues(1.0, 2.0, true);
    m_offsets.SetXOffset(3.0, false);
    EXPECT_EQ(RunOnOtherThread(
                  [this]
                  {
                      m_offsets.SetZOffsetValue(4.0, true);
                      return 0u;
                  }),
              0u);
    PumpPendingMessages();
    EXPECT_EQ(panel.m_arrNotices, (std::vector<UINT>{WM_XY_OFFSETS_CHANGED, WM_Z_OFFSET_CHANGED}));
    SetDialogDriftCorrectionSettings(nullptr);
    panel.DestroyWindow();
}
