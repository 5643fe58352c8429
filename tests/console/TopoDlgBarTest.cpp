#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/OtherThread.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/PPToolTip.h"
#include "data/ImageSTMAcquired.h"
#include "devices/DummyElectronics.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/SystemCondition.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE870;
constexpr int PARAMETER_WORD = DPRAM_FIRST_INT_PARAMETER;

BOOL DropPost(int, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Heap values of the posts are the receiver's to free.
    if (message == WM_SET_Z_GAIN_EDIT || message == WM_SET_POINT_TO_BOARD)
        delete reinterpret_cast<double*>(wParam);
    else if (message == WM_SHOW_WAIT_TEXT)
        delete reinterpret_cast<CString*>(wParam);
    else if (message == WM_SET_STATUS_TEXT)
        delete reinterpret_cast<CString*>(lParam);
    return TRUE;
}

// The scan bar on a frame, over the scan objects and a scripted board; every box answered by the
// queue of answers (No once it is empty) and its text kept.
class TopoDlgBarTest : public FrameTest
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
        m_topo.SetSize(1000.0);
        m_topo.m_lfBias = 100.0;
        m_unit.SetMaxZGainValue(10.0);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetHeadSettings(&m_head);
        SetScanOptions(&m_scanOptions);
        SetFeedback(&m_feedback);
        SetAcquisitionSettings(&m_settings);
        SetScanningOffsets(&m_offsets);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                if (m_arrAnswers.empty())
                    return IDNO;
                const int iAnswer = m_arrAnswers.front();
                m_arrAnswers.erase(m_arrAnswers.begin());
                return iAnswer;
            });
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        SetThreadDSP(nullptr);
        SetElectronics(nullptr);
        SetDsp(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetScanningOffsets(nullptr);
        SetAcquisitionSettings(nullptr);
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
        ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_DIALOG_TOPO, WS_VISIBLE | CBRS_LEFT, BAR_ID));
        m_bar.InitToolTips();
        m_pBoard->ClearTransfers();
    }
    void Command(UINT nID) { m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    bool IsButtonChecked(UINT nID) { return m_bar.IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED; }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CHeadSettings m_head;
    CScanOptions m_scanOptions;
    CFeedback m_feedback;
    CAcquisitionSettings m_settings;
    CScanningOffsets m_offsets;
    CMicro m_micro;
    CDPRam m_dpram;
    CElectronics m_unit;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    CFrameWnd* m_pFrame = nullptr;
    CTopoDlgBar m_bar;
    std::vector<int> m_arrAnswers;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST(TopoDlgBarGainsTest, AllowedGainsForTheUnitsMaximum)
{
    struct
    {
        double lfMaximum;
        std::vector<double> arrTail;
        std::size_t iCount;
    } const cases[] = {{15.0, {13, 14, 15}, 17}, {20.0, {13, 14, 15}, 17}, {10.0, {8, 9, 10, 10}, 13},
                       {9.5, {8, 9, 9.5}, 12},   {1.0, {0.29, 1, 1}, 4},   {0.2, {0.06, 0.2}, 2},
                       {0.05, {0.05}, 1}};
    for (const auto& test : cases)
    {
        const std::vector<double> arrGains = CTopoDlgBar::GetAllowedGains(test.lfMaximum);
        ASSERT_EQ(arrGains.size(), test.iCount) << test.lfMaximum;
        EXPECT_EQ(std::vector<double>(arrGains.end() - static_cast<std::ptrdiff_t>(test.arrTail.size()),
                                      arrGains.end()),
                  test.arrTail)
            << test.lfMaximum;
    }
}

TEST_F(TopoDlgBarTest, EditsByNameAndTheZGainListOfTheUnit)
{
    m_unit.SetZGainValue(12.0, false);
    SetElectronics(&m_unit);
    MakeBar();
    const char* const names[] = {
        "Size",      "Frequency",   "Points", "X Offset", "Y Offset",         "Angle",   "Bias",
        "Set Point", "Signal Gain", "Z Gain", "XY Gain",  "Error Percentage", "Z Offset"};
    for (int i = 0; i < CTopoDlgBar::EDITS; ++i)
        EXPECT_EQ(m_bar.GetEditByName(names[i]), m_bar.GetEdit(i)) << names[i];
    EXPECT_EQ(m_bar.GetEditByName("Speed"), nullptr);
    EXPECT_EQ(m_bar.GetEdit(CTopoDlgBar::EDITS), nullptr);

    // The Z gain starts at the smaller of the unit's maximum and its gain, and steps up
    // from its maximum to itself.
    CNumericColorEdit* pZGain = m_bar.GetEditByName("Z Gain");
    EXPECT_DOUBLE_EQ(pZGain->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(pZGain->GetSteppedValue(true), 10.0);
    EXPECT_DOUBLE_EQ(pZGain->GetSteppedValue(false), 9.0);
    // Points step through their list and stay at 4096.
    CNumericColorEdit* pPoints = m_bar.GetEditByName("Points");
    pPoints->SetValue(4096);
    EXPECT_DOUBLE_EQ(pPoints->GetSteppedValue(true), 4096.0);
    EXPECT_TRUE(pPoints->IsReadOnly());
}

TEST_F(TopoDlgBarTest, HighVoltageBiasSwitch)
{
    SetElectronics(&m_unit);
    m_unit.SetBiasSwitch(true);
    m_head.m_bHighVoltageBiasAllowed = true;
    MakeBar();
    ASSERT_EQ(m_bar.IsDlgButtonChecked(IDC_CHECK_HIGH_VOLTAGE_BIAS), BST_CHECKED);
    // Only a head allowed the high-voltage bias is offered the switch.
    m_pFrame->ShowWindow(SW_SHOW);
    const auto isOffered = [this]
    { return m_bar.GetDlgItem(static_cast<int>(IDC_CHECK_HIGH_VOLTAGE_BIAS))->IsWindowVisible() != FALSE; };
    EXPECT_TRUE(isOffered());
    m_bar.ShowHighVoltageButton(false);
    EXPECT_FALSE(isOffered());

    // 12 V does not fit the low-voltage range: refused, the switch stays on.
    m_topo.m_lfBias = 12000.0;
    Command(IDC_CHECK_HIGH_VOLTAGE_BIAS);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CTopoDlgBar::HV_TOO_HIGH_TEXT);
    EXPECT_TRUE(m_unit.GetBiasSwitch());
    EXPECT_EQ(m_bar.IsDlgButtonChecked(IDC_CHECK_HIGH_VOLTAGE_BIAS), BST_CHECKED);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW), 0);

    // A withdrawal the board does not confirm leaves bias and range as they are.
    m_topo.m_lfBias = 9000.0;
    m_pBoard->SetNoEcho(DO_ZWITHDRAW);
    Command(IDC_CHECK_HIGH_VOLTAGE_BIAS);
    EXPECT_TRUE(m_unit.GetBiasSwitch());
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_BIAS), 0);
    EXPECT_EQ(m_bar.IsDlgButtonChecked(IDC_CHECK_HIGH_VOLTAGE_BIAS), BST_CHECKED);
    EXPECT_FALSE(m_micro.IsWithdrawing());

    // 9 V goes through: withdrawn, bias to 0 on the board, range switched, the bias marked for
    // the next line, the tip back.
    m_pBoard->SetResponse({DO_ZWITHDRAW, true, 0, {}});
    m_dpram.SetDPRamParameter(1234, 1);
    m_topo.m_bBiasSent = true;
    m_pBoard->ClearTransfers();
    Command(IDC_CHECK_HIGH_VOLTAGE_BIAS);
    EXPECT_FALSE(m_unit.GetBiasSwitch());
    EXPECT_EQ(m_bar.IsDlgButtonChecked(IDC_CHECK_HIGH_VOLTAGE_BIAS), BST_UNCHECKED);
    const int iWithdraw = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_ZWITHDRAW);
    const int iZeroBias = m_pBoard->FindTransfer(PARAMETER_WORD + 1, 0);
    const int iBias = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_CHANGE_BIAS);
    ASSERT_GE(iWithdraw, 0);
    EXPECT_GT(iZeroBias, iWithdraw);
    EXPECT_GT(iBias, iZeroBias);
    EXPECT_GT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK), iBias);
    EXPECT_FALSE(m_topo.m_bBiasSent);
    EXPECT_FALSE(m_micro.IsWithdrawing());
    EXPECT_TRUE(m_bar.GetDlgItem(IDC_CHECK_HIGH_VOLTAGE_BIAS)->IsWindowEnabled());
    EXPECT_EQ(m_arrTexts.size(), 1u);
}

TEST_F(TopoDlgBarTest, ABiasOnlyUpdateWhileScanningMovesNoOffsetsAndResumesTheScan)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    MakeBar();
    m_bar.m_bStarted = TRUE;
    m_offsets.SetXYOffsetValues(20.0, -30.0);
    m_bar.SendMessage(WM_XY_OFFSETS_CHANGED, 0, 0);
    thread.Get().SetAction(THREAD_DO_SCANXY);
    m_bar.GetEditByName("Bias")->SetValue(500.0);
    ASSERT_TRUE(m_bar.GetEditByName("Bias")->IsModified());
    ASSERT_FALSE(m_bar.GetEditByName("X Offset")->IsModified());

    EXPECT_TRUE(m_bar.OnSend());
    EXPECT_DOUBLE_EQ(m_topo.m_lfBias, 500.0);
    EXPECT_FALSE(m_bar.GetEditByName("Bias")->IsModified());
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 20.0);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), -30.0);
    EXPECT_FALSE(m_topo.m_bOffsetsMoved);
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 1000.0);
    // The board was paused for it, the scan given back at the end.
    EXPECT_GE(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_COLUMN_ROW), 0);
    EXPECT_EQ(thread.Get().GetAction(), THREAD_DO_SCANXY);
    EXPECT_TRUE(m_arrTexts.empty());

    // A moved offset does reach the scan offsets.
    m_bar.GetEditByName("X Offset")->SetValue(25.0);
    EXPECT_TRUE(m_bar.OnSend());
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 25.0);
}

TEST_F(TopoDlgBarTest, ZGainQuestionsWithTheTipBelowTheMiddle)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    MakeBar();
    m_bar.m_bStarted = TRUE;
    m_feedback.m_iFeedback = 0;
    m_pBoard->SendWord(DPRAM_WORD_BLOCK_INT, -20000);
    ASSERT_TRUE(m_pBoard->WaitUntilDelivered(5000));
    ASSERT_EQ(GetCurrentZ(), -20000);
    struct
    {
        std::vector<int> arrAnswers;
        std::vector<const char*> arrQuestions;
        bool bApplied;
    } const cases[] = {
        {{IDNO}, {CTopoDlgBar::Z_POSITION_QUESTION}, false},
        {{IDYES, IDNO}, {CTopoDlgBar::Z_POSITION_QUESTION, CTopoDlgBar::Z_GAIN_QUESTION}, false},
        {{IDYES, IDYES}, {CTopoDlgBar::Z_POSITION_QUESTION, CTopoDlgBar::Z_GAIN_QUESTION}, true},
    };
    for (const auto& test : cases)
    {
        m_topo.m_lfZGain = 10.0;
        m_bar.GetEditByName("Z Gain")->SetValue(10.0);
        m_bar.GetEditByName("Z Gain")->RefreshColor(false, true);
        m_bar.GetEditByName("Z Gain")->SetValue(5.0);
        m_bar.GetEditByName("Bias")->SetValue(m_topo.m_lfBias + 1.0);
        const double lfBias = m_topo.m_lfBias;
        m_arrTexts.clear();
        m_arrAnswers = test.arrAnswers;
        EXPECT_EQ(m_bar.OnSend(), test.bApplied);
        ASSERT_EQ(m_arrTexts.size(), test.arrQuestions.size());
        for (std::size_t i = 0; i < m_arrTexts.size(); ++i)
            EXPECT_EQ(m_arrTexts[i], test.arrQuestions[i]);
        // No applies nothing.
        EXPECT_EQ(m_topo.m_lfBias != lfBias, test.bApplied);
        EXPECT_EQ(m_bar.GetEditByName("Bias")->IsModified(), !test.bApplied);
    }

    // A change within the edit's resolution asks nothing.
    m_topo.m_lfZGain = 5.0;
    m_bar.GetEditByName("Z Gain")->SetValue(5.0);
    m_arrTexts.clear();
    EXPECT_TRUE(m_bar.OnSend());
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(TopoDlgBarTest, ADeafDSPThreadFailsUpdateWithinItsBound)
{
    CThreadDSP deaf;
    SetThreadDSP(&deaf);
    MakeBar();
    m_bar.m_bStarted = TRUE;
    m_bar.m_dwThreadHoldBoundMs = 200;
    // It scans and never answers again.
    deaf.SetAction(THREAD_DO_SCANXY);
    deaf.SetAck(THREAD_DO_SCANXY);
    m_bar.GetEditByName("Bias")->SetValue(700.0);
    m_bar.GetEditByName("Size")->SetValue(500.0);

    EXPECT_FALSE(m_bar.OnSend());
    EXPECT_DOUBLE_EQ(m_topo.m_lfBias, 100.0);
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 1000.0);
    EXPECT_TRUE(m_bar.GetEditByName("Bias")->IsModified());
    EXPECT_EQ(deaf.GetAction(), THREAD_DO_SCANXY);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
}

TEST_F(TopoDlgBarTest, UpdateSuspendsTheContinuousDriftCorrectionsAndResumesThemRefusedOrApplied)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    CDriftCorrectionSettings drift;
    SetDriftCorrectionSettings(&drift);
    MakeBar();
    m_bar.m_bStarted = TRUE;
    thread.Get().SetAction(THREAD_DO_SCANXY);
    drift.SetContinuousXYCorrection(true, false, false, false);
    drift.SetContinuousZCorrection(true, false, false);
    drift.SetType(2, false);
    // Where the board's corrections have taken the offsets: X 500, Y -250 high-voltage DAC units,
    // then Z 1000 units.
    m_pBoard->SendWord(DPRAM_WORD_TRANSFER, static_cast<int>((500u << 16) | (0xFFFFu & -250)));
    ASSERT_TRUE(m_pBoard->WaitUntilDelivered(5000));
    const double lfX = 100.0 * 500 / CDriftCorrectionSettings::HIGH_VOLTAGE_DAC_PER_NM;
    const double lfY = 100.0 * -250 / CDriftCorrectionSettings::HIGH_VOLTAGE_DAC_PER_NM;

    // Refused: the user keeps the tip where it is; both corrections run again in their modes.
    m_feedback.m_iFeedback = 0;
    m_pBoard->SendWord(DPRAM_WORD_BLOCK_INT, -20000);
    ASSERT_TRUE(m_pBoard->WaitUntilDelivered(5000));
    m_bar.GetEditByName("Z Gain")->SetValue(5.0);
    m_arrAnswers = {IDNO};
    EXPECT_FALSE(m_bar.OnSend());
    EXPECT_TRUE(drift.m_bContinuousXY.load());
    EXPECT_TRUE(drift.m_bContinuousZ.load());
    EXPECT_EQ(drift.m_iType.load(), 2);
    EXPECT_EQ(drift.m_iTypeZ.load(), 1);
    EXPECT_EQ(drift.m_iXYCountdown.load(), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z), 1);
    EXPECT_NEAR(m_offsets.GetXOffset(), lfX, 1e-9);
    EXPECT_NEAR(m_offsets.GetYOffset(), lfY, 1e-9);
    EXPECT_FALSE(m_bar.GetEditByName("X Offset")->IsModified());
    EXPECT_EQ(thread.Get().GetAction(), THREAD_DO_SCANXY);

    // Applied: the drifted offsets stay the scan's, the references wait two images.
    m_bar.GetEditByName("Z Gain")->SetValue(10.0);
    m_bar.GetEditByName("Bias")->SetValue(300.0);
    EXPECT_TRUE(m_bar.OnSend());
    EXPECT_TRUE(drift.m_bContinuousXY.load());
    EXPECT_TRUE(drift.m_bContinuousZ.load());
    EXPECT_EQ(drift.m_iType.load(), 2);
    EXPECT_EQ(drift.m_iXYCountdown.load(), 2);
    EXPECT_EQ(drift.m_iZCountdown.load(), 2);
    EXPECT_NEAR(m_offsets.GetXOffset(), lfX, 1e-9);
    EXPECT_NEAR(m_offsets.GetYOffset(), lfY, 1e-9);
    EXPECT_EQ(thread.Get().GetAction(), THREAD_DO_SCANXY);
    SetDriftCorrectionSettings(nullptr);
}

TEST_F(TopoDlgBarTest, AnOffsetRefusedOnAWorkerIsPostedAndTheWorkerGoesOn)
{
    static std::atomic<int> s_iPosted{0};
    s_iPosted = 0;
    SetDspWindowPoster(
        [](int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message != WM_SHOW_MESSAGE_BOX)
                return DropPost(iWindow, message, wParam, lParam);
            auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
            if (iWindow == DSP_WINDOW_ACQUISITION_FRAME && pInfo &&
                pInfo->m_strText == "Y Offset not allowed")
                ++s_iPosted;
            delete pInfo;
            return TRUE;
        });
    EXPECT_EQ(RunOnOtherThread([this] { return m_offsets.ChangeXYOffset(10.0, -1e9, false, 1) ? 1u : 0u; }),
              1u);
    EXPECT_EQ(s_iPosted, 1);
    EXPECT_TRUE(m_arrTexts.empty());
    EXPECT_EQ(m_offsets.GetXOffset(), 10.0);
    EXPECT_EQ(m_offsets.GetYOffset(), 0.0);
    // On the GUI thread the box is shown.
    EXPECT_TRUE(m_offsets.ChangeXYOffset(-1e9, 20.0, false, 1));
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], "X Offset not allowed");
    EXPECT_EQ(s_iPosted, 1);
    EXPECT_EQ(m_offsets.GetXOffset(), 10.0);
}

TEST_F(TopoDlgBarTest, AVeryLowFrequencyAsksOnceWhenTheBoxIsTicked)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    m_topo.m_lfFrequency = 0.05;
    MakeBar();
    m_bar.m_bStarted = TRUE;
    m_arrAnswers = {IDYES | static_cast<int>(MB_CHECKBOXCHECKED)};
    for (int iUpdate = 0; iUpdate < 3; ++iUpdate)
    {
        m_bar.GetEditByName("Bias")->SetValue(200.0 + iUpdate);
        EXPECT_TRUE(m_bar.OnSend()) << iUpdate;
    }
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CTopoDlgBar::LOW_FREQUENCY_QUESTION);
    // Yes stands for every Update: the current line is discarded each time, and the flag cleared.
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_SCAN_PARAMETERS_ON, 1), 3);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_SCAN_PARAMETERS_ON, 0), 3);
}

TEST_F(TopoDlgBarTest, ZoomAndCentreSelections)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    m_topo.SetSize(100.0);
    MakeBar();
    m_bar.m_bStarted = TRUE;
    const CRect image(0, 0, 200, 200);
    const CPoint middle(100, 100);
    // Nothing is armed: nothing happens.
    EXPECT_FALSE(m_bar.OnZoomSelected(middle, CPoint(125, 125), image, false));
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 100.0);

    // A side of the image's width keeps the size; a quarter of it divides it by 4.
    struct
    {
        CPoint corner;
        double lfSize;
    } const zooms[] = {{CPoint(200, 200), 100.0}, {CPoint(125, 100), 25.0}};
    for (const auto& zoom : zooms)
    {
        m_bar.ArmZoom();
        EXPECT_TRUE(m_bar.OnZoomSelected(middle, zoom.corner, image, false));
        EXPECT_DOUBLE_EQ(m_topo.GetSize(), zoom.lfSize);
        EXPECT_FALSE(m_bar.DisarmZoom());
    }
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 0.0);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 0.0);
    EXPECT_TRUE(m_topo.m_bOffsetsMoved);

    // A click right of the centre and above it moves the scan there; with the Y scan off only
    // along X.
    ASSERT_TRUE(m_bar.ArmCentre());
    EXPECT_FALSE(m_bar.ArmCentre());
    EXPECT_TRUE(m_bar.OnCentreSelected(CPoint(150, 60), image, false));
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 6.25);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 5.0);
    m_topo.m_bYScan = false;
    ASSERT_TRUE(m_bar.ArmCentre());
    EXPECT_TRUE(m_bar.OnCentreSelected(CPoint(150, 60), image, false));
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 12.5);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 5.0);
    EXPECT_TRUE(m_arrTexts.empty());

    // An area beyond the scanner's reach is refused: size and offsets stay, the reason is shown.
    m_bar.ArmZoom();
    EXPECT_FALSE(m_bar.OnZoomSelected(middle, CPoint(100 + 100000000, 100), image, false));
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CTopoDlgBar::ZOOM_REFUSED_TEXT);
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 25.0);
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Size")->GetValue(), 25.0);
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("X Offset")->GetValue(), 12.5);
}

TEST_F(TopoDlgBarTest, TheSaveButtonSwitchesSavingAndWarnsOnceOfNothingToSave)
{
    CDADoc doc;
    SetDADoc(&doc);
    MakeBar();
    m_arrAnswers = {IDOK | static_cast<int>(MB_CHECKBOXCHECKED)};
    const bool expected[] = {true, false, true, false};
    for (const bool bSaving : expected)
    {
        Command(IDSAVE);
        EXPECT_EQ(m_micro.m_bSaveImageToDisk.load(), bSaving);
    }
    // No image is marked to save: said once, the box ticked.
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CTopo::NO_IMAGE_TO_SAVE_TEXT);
    SetDADoc(nullptr);
}

TEST_F(TopoDlgBarTest, TheSetPointUnitButtonCyclesTheFeedbackChannelsUnits)
{
    CTestInputChannel channel("Normal force", 0);
    channel.SetUnit("V", 1.0, 0.0, -1);
    channel.SetUnit("nA", 2.0, 0.0, -1);
    channel.SetUnit("nN", 4.0, 0.0, -1);
    channel.SetUnitIndex(0);
    m_feedback.m_pChannel = &channel;
    m_topo.SetSetPoint(1.0, "DSP V");
    MakeBar();
    ASSERT_EQ(m_bar.m_arrSetPointUnits.size(), 3u);
    EXPECT_EQ(m_bar.m_strSetPointUnit, "V");
    const char* const cycle[] = {"nA", "nN", "V"};
    for (const char* pszUnit : cycle)
    {
        Command(IDC_BUTTON_TOPO_SET_POINT_UNIT);
        EXPECT_EQ(m_bar.m_strSetPointUnit, pszUnit);
        EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Set Point")->GetValue(), m_topo.GetSetPoint(pszUnit))
            << pszUnit;
        EXPECT_FALSE(m_bar.GetEditByName("Set Point")->IsModified());
        CString strLabel;
        m_bar.GetDlgItemText(IDC_LABEL_SETPOINT, strLabel);
        EXPECT_EQ(strLabel, CString("Set Point (") + pszUnit + "):");
    }
    m_feedback.m_pChannel = nullptr;
}

TEST_F(TopoDlgBarTest, ARefusedTypedValueGoesBackAndSaysWhy)
{
    MakeBar();
    struct
    {
        const char* pszEdit;
        double lfTyped;
        const char* pszText;
    } const cases[] = {{"Size", 1e9, "Size not allowed"},
                       {"X Offset", 1e9, "X Offset not allowed"},
                       {"Bias", 1e9, "Bias out of range."}};
    m_pFrame->GetWidget()->activateWindow();
    for (const auto& test : cases)
    {
        CNumericColorEdit* pEdit = m_bar.GetEditByName(test.pszEdit);
        const double lfApplied = pEdit->GetAppliedValue();
        pEdit->SetValue(test.lfTyped);
        m_arrTexts.clear();
        m_bar.SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pEdit));
        EXPECT_DOUBLE_EQ(pEdit->GetValue(), lfApplied) << test.pszEdit;
        ASSERT_EQ(m_arrTexts.size(), 1u) << test.pszEdit;
        EXPECT_EQ(m_arrTexts[0], test.pszText);
        // The edit takes the focus back, to be typed again.
        PumpPendingMessages();
        EXPECT_EQ(CWnd::GetFocus(), pEdit) << test.pszEdit;
    }
    // A value below the edit's minimum is raised to it.
    CNumericColorEdit* pFrequency = m_bar.GetEditByName("Frequency");
    pFrequency->SetValue(0.0001);
    m_bar.SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pFrequency));
    EXPECT_DOUBLE_EQ(pFrequency->GetValue(), 0.001);
    // An allowed value stays, marked as not yet applied.
    m_bar.GetEditByName("Size")->SetValue(500.0);
    m_arrTexts.clear();
    m_bar.SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(m_bar.GetEditByName("Size")));
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Size")->GetValue(), 500.0);
    EXPECT_TRUE(m_bar.GetEditByName("Size")->IsModified());
    EXPECT_TRUE(m_arrTexts.empty());
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 1000.0);
}

TEST_F(TopoDlgBarTest, HeapValuesFromOtherPanels)
{
    MakeBar();
    // A null value is ignored.
    m_bar.SendMessage(WM_SET_SCAN_SIZE, 0, 0);
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Size")->GetValue(), 1000.0);
    m_bar.SendMessage(WM_SET_SCAN_SIZE, reinterpret_cast<WPARAM>(new double(250.0)), 0);
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Size")->GetValue(), 250.0);
    EXPECT_TRUE(m_bar.GetEditByName("Size")->IsModified());
    m_bar.SendMessage(WM_SET_BIAS, reinterpret_cast<WPARAM>(new double(-42.5)), 0);
    EXPECT_DOUBLE_EQ(m_bar.GetEditByName("Bias")->GetValue(), -42.5);
    EXPECT_FALSE(m_bar.GetEditByName("Bias")->IsModified());
    EXPECT_DOUBLE_EQ(m_topo.m_lfBias, -42.5);
}

TEST_F(TopoDlgBarTest, TheControlsFollowTheirConditions)
{
    m_unit.SetMaxZGainValue(15.0);
    SetElectronics(&m_unit);
    CGainsManager gains;
    SetGainsManager(&gains);
    C3dModes modes;
    Set3dModes(&modes);
    MakeBar();
    const auto update = [this] { m_bar.OnUpdateCmdUI(m_pFrame, FALSE); };
    const auto enabled = [this](UINT nID) { return m_bar.GetDlgItem(nID)->IsWindowEnabled() != FALSE; };
    // A scan that runs: everything but what needs the frame (no approach window to rule it out).
    update();
    for (const UINT nID : {IDC_POINTS, IDC_BUTTON_UP, IDC_CHECK_YON, IDC_ANGLE, IDC_FREQ, IDC_ZGAIN, IDSEND,
                           IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, IDC_CHECK_TOPO_SMOOTH})
        EXPECT_TRUE(enabled(nID)) << nID;
    for (const UINT nID : {IDC_EDIT_TOPO_SIZE, IDC_XOFF, IDC_ZOFF, IDC_BUTTON_CENTER_ZSCAN})
        EXPECT_FALSE(enabled(nID)) << nID;
    EXPECT_TRUE(IsButtonChecked(IDC_CHECK_YON));
    EXPECT_TRUE(IsButtonChecked(IDC_CHECK_TOPO_SMOOTH));

    struct
    {
        const char* pszCase;
        std::function<void(bool bOn)> set;
        std::vector<UINT> arrDisabled;
    } const cases[] = {
        {"paused",
         [this](bool bOn) { m_micro.m_bAcquisitionStopped = bOn; },
         {IDC_POINTS, IDC_SCROLL_POINTS, IDC_BUTTON_UP, IDC_BUTTON_MIDDLE, IDC_BUTTON_DOWN, IDC_CHECK_SECURED,
          IDC_CHECK_YON, IDC_ANGLE, IDC_ZGAIN}},
        {"jumping mode plus",
         [this](bool bOn) { m_scanOptions.m_bJumpingMode = bOn; },
         {IDC_FREQ, IDC_SCROLL_FREQ}},
        {"auxiliary Z scanner",
         [this](bool bOn) { m_piezo.SetAuxZScannerMode(bOn ? AUX_Z_SCANNER_AUXILIARY : AUX_Z_SCANNER_MAIN); },
         {IDC_ZGAIN, IDC_SCROLL_ZGAIN}},
        {"no standard Z piezo",
         [this](bool bOn) { m_piezo.m_lfZRangeFactor = bOn ? 2.0 : 1.0; },
         {IDC_CHECK_TOPO_Z_OFFSET_HARDWARE}},
        {"bar disabled", [this](bool bOn) { m_bar.m_bEnabled = bOn ? FALSE : TRUE; }, {IDSEND}},
        {"bias from outside",
         [this](bool bOn)
         {
             m_head.m_strApproach = "Molecular Imaging Interface Steps";
             m_head.m_bExternalBias = bOn;
         },
         {IDC_LABEL_BIAS, IDC_BIAS, IDC_SCROLL_BIAS, IDC_CHECK_HIGH_VOLTAGE_BIAS}},
        {"automatic XY gain",
         [&gains](bool bOn) { gains.m_bAutomatic = bOn; },
         {IDC_LABEL_XYGAIN, IDC_XYGAIN, IDC_SCROLL_XYGAIN}},
        {"3D modes running",
         [&modes](bool bOn) { modes.m_b3dModesActive = bOn; },
         {IDC_ANGLE, IDC_SCROLL_ANGLE}},
    };
    for (const auto& test : cases)
    {
        test.set(true);
        update();
        for (const UINT nID : test.arrDisabled)
            EXPECT_FALSE(enabled(nID)) << test.pszCase << " " << nID;
        test.set(false);
        update();
        for (const UINT nID : test.arrDisabled)
            EXPECT_TRUE(enabled(nID)) << test.pszCase << " " << nID;
    }
    Set3dModes(nullptr);

    // The switches show the state they stand for.
    m_topo.m_bYScan = false;
    m_topo.m_bSmooth = false;
    m_unit.SetHardwareZOffset(true);
    update();
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_YON));
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_TOPO_SMOOTH));
    EXPECT_TRUE(IsButtonChecked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));

    // With the acquisition frame the size and the offsets are free too, and Center Z below the
    // maximum Z gain.
    {
        CMainDAFrame frame;
        ASSERT_EQ(GetMainDAFrame(), &frame);
        update();
        for (const UINT nID : {IDC_EDIT_TOPO_SIZE, IDC_XOFF, IDC_YOFF, IDC_ZOFF, IDC_BUTTON_CENTER_ZSCAN})
            EXPECT_TRUE(enabled(nID)) << nID;
        m_unit.SetZGainValue(15.0, false);
        update();
        EXPECT_FALSE(enabled(IDC_BUTTON_CENTER_ZSCAN));
    }
    // The tooltip's sentence of a condition.
    EXPECT_EQ(CSystemCondition(205).GetDescription(), "Scanning cannot be paused");

    // "Auto" switches the gains manager and shows its state; the bias of a head without the
    // Molecular Imaging interface is never from outside.
    Command(IDC_CHECK_XY_GAIN_AUTO);
    EXPECT_TRUE(gains.IsAutomatic());
    update();
    EXPECT_TRUE(IsButtonChecked(IDC_CHECK_XY_GAIN_AUTO));
    EXPECT_FALSE(enabled(IDC_XYGAIN));
    Command(IDC_CHECK_XY_GAIN_AUTO);
    EXPECT_FALSE(gains.IsAutomatic());
    m_head.m_strApproach = "DC Motor";
    m_head.m_bExternalBias = true;
    update();
    EXPECT_TRUE(enabled(IDC_BIAS));
    SetGainsManager(nullptr);
}

TEST_F(TopoDlgBarTest, ABiasThatAnAuxiliaryLoopDrivesIsNotTheBars)
{
    CDADoc doc;
    SetDADoc(&doc);
    const char* const primaries[] = {"Channel 1", "Channel 2", "Channel 3", "Channel 4"};
    for (int i = 0; i < 4; ++i)
        AddTestOutputChannel(*doc.GetChannelsManagerOutput(), primaries[i], i);
    // One loop on Z, switched on; one on the bias output, off.
    C2ndFeedback zLoop(0);
    C2ndFeedback biasLoop(1);
    zLoop.SetOutputChannelNumber(3);
    biasLoop.SetOutputChannelNumber(4);
    zLoop.SetOn(true);
    Set2ndFeedback(0, &zLoop);
    Set2ndFeedback(1, &biasLoop);
    SetElectronics(&m_unit);
    MakeBar();
    const UINT biasControls[] = {IDC_LABEL_BIAS, IDC_BIAS, IDC_SCROLL_BIAS, IDC_CHECK_HIGH_VOLTAGE_BIAS};
    const auto expectBiasControls = [&](bool bEnabled, const char* pszCase)
    {
        m_bar.OnUpdateCmdUI(m_pFrame, FALSE);
        for (const UINT nID : biasControls)
            EXPECT_EQ(m_bar.GetDlgItem(nID)->IsWindowEnabled() != FALSE, bEnabled) << pszCase << " " << nID;
        EXPECT_TRUE(m_bar.GetDlgItem(IDC_SETPOINT)->IsWindowEnabled()) << pszCase;
    };
    expectBiasControls(true, "a loop on another output");

    // The loop on the bias output takes it over: the bar neither sets nor shows it.
    biasLoop.SetOn(true);
    expectBiasControls(false, "a loop on the bias output");
    CNumericColorEdit* pBias = m_bar.GetEditByName("Bias");
    pBias->SetValue(77.0);
    m_topo.m_lfBias = 250.0;
    m_bar.SendMessage(WM_BIAS_OUTPUT_CHANGED, 0, 1);
    EXPECT_DOUBLE_EQ(pBias->GetValue(), 77.0);

    // Off again: the bias is the scan's once more, shown as applied.
    biasLoop.SetOn(false);
    m_bar.SendMessage(WM_BIAS_OUTPUT_CHANGED, 1, 0);
    EXPECT_DOUBLE_EQ(pBias->GetValue(), 250.0);
    EXPECT_FALSE(pBias->IsModified());
    expectBiasControls(true, "the bias loop switched off");

    Set2ndFeedback(0, nullptr);
    Set2ndFeedback(1, nullptr);
    SetDADoc(nullptr);
}

TEST_F(TopoDlgBarTest, TheZOffsetModeButtonSwitchesTheUnitsMode)
{
    const auto expectMode = [this](bool bHardware, const char* pszCase)
    {
        EXPECT_EQ(m_unit.IsHardwareZOffset(), bHardware) << pszCase;
        EXPECT_EQ(IsButtonChecked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE), bHardware) << pszCase;
        ToolTipRecord tool;
        ASSERT_TRUE(m_bar.GetToolTip()->GetTool(tool, m_bar.GetToolWindow(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE),
                                                IDC_CHECK_TOPO_Z_OFFSET_HARDWARE))
            << pszCase;
        EXPECT_EQ(tool.strText,
                  bHardware ? CTopoDlgBar::Z_OFFSET_HARDWARE_TIP : CTopoDlgBar::Z_OFFSET_SOFTWARE_TIP)
            << pszCase;
    };
    // A scanner without the standard Z range: the bar pins the unit's mode, and a click cannot
    // change it.
    m_piezo.m_lfZRangeFactor = 0.5;
    SetElectronics(&m_unit);
    ASSERT_FALSE(m_unit.IsHardwareZOffset());
    MakeBar();
    expectMode(true, "not a standard Z piezo");
    Command(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE);
    expectMode(true, "refused switch");

    // A standard Z piezo: each click gives the other mode.
    m_piezo.m_lfZRangeFactor = 1.0;
    Command(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE);
    expectMode(false, "first click");
    Command(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE);
    expectMode(true, "second click");

    // Without a control unit there is no mode to switch.
    SetElectronics(nullptr);
    Command(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE);
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
}

TEST_F(TopoDlgBarTest, AngleTuningProposesTheAngleThatLevelsTheFastScanDirection)
{
    constexpr int POINTS = 64;
    CDADoc doc;
    AddTestInputChannel(*doc.GetChannelsManagerInput(), "Topography", 0);
    doc.m_ppDataFwd[0] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    doc.m_ppDataFwd[0]->SetSize(POINTS, POINTS);
    SetDADoc(&doc);
    m_topo.m_iPoints = POINTS;
    m_topo.m_lfAngle = 300.0;
    MakeBar();
    CNumericColorEdit* pAngle = m_bar.GetEditByName("Angle");
    // A plane that rises iAlongX DAC units a column and iAlongY a row.
    const auto plane = [&doc](int iAlongX, int iAlongY)
    {
        for (int r = 0; r < POINTS; ++r)
            for (int c = 0; c < POINTS; ++c)
                doc.m_ppDataFwd[0]->m_mxData[r][c] = static_cast<short>(iAlongX * c + iAlongY * r);
    };
    const auto tune = [this]
    {
        m_bar.CheckDlgButton(IDC_CHECK_TOPO_TUNE_ANGLE, BST_CHECKED);
        Command(IDC_CHECK_TOPO_TUNE_ANGLE);
    };
    struct
    {
        int iAlongX;
        int iAlongY;
        double lfProposed;
    } const cases[] = {
        // 45 degrees from the applied 300, and the quarter turn: 435 is 75.
        {10, 10, 75.0},
        {10, -10, 345.0},
        {20, 0, 30.0},
        // Level along X: no slope to tell a direction, nothing proposed.
        {0, 10, 300.0},
    };
    for (const auto& test : cases)
    {
        plane(test.iAlongX, test.iAlongY);
        // The line drawn before the tuning starts is its first sample; one sample proposes nothing.
        m_bar.OnLineAcquired(3);
        tune();
        pAngle->SetValue(300.0);
        EXPECT_EQ(m_bar.m_arrTuneRows, std::vector<int>{3});
        EXPECT_DOUBLE_EQ(pAngle->GetValue(), 300.0);
        m_bar.OnLineAcquired(40);
        EXPECT_DOUBLE_EQ(pAngle->GetValue(), test.lfProposed) << test.iAlongX << " " << test.iAlongY;
        EXPECT_TRUE(IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE));
    }

    // Checked again, the tuning starts over; unchecked, the lines are left alone.
    plane(10, 10);
    tune();
    m_bar.CheckDlgButton(IDC_CHECK_TOPO_TUNE_ANGLE, BST_UNCHECKED);
    Command(IDC_CHECK_TOPO_TUNE_ANGLE);
    m_bar.OnLineAcquired(50);
    EXPECT_EQ(m_bar.m_arrTuneRows, std::vector<int>{40});
    // Without the Y scan there is nothing to tune; without the image the tuning stops.
    m_topo.m_bYScan = false;
    tune();
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE));
    m_topo.m_bYScan = true;
    tune();
    EXPECT_TRUE(IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE));
    doc.m_ppDataFwd[0]->SetSize(0, 0);
    m_bar.OnLineAcquired(51);
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE));
    // Update ends the tuning.
    doc.m_ppDataFwd[0]->SetSize(POINTS, POINTS);
    tune();
    m_bar.m_bStarted = TRUE;
    EXPECT_TRUE(m_bar.OnSend());
    EXPECT_FALSE(IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE));
    SetDADoc(nullptr);
}

TEST_F(TopoDlgBarTest, TheTextCommandUnitsFourSignalGains)
{
    CDummyElectronics unit;
    SetElectronics(&unit);
    CTestInputChannel input("Current", 1, 3);
    CTestInputChannel ninth("Channel 9", 9, 9);
    input.SetEnabled(true);
    ninth.SetEnabled(true);
    m_feedback.SetChannel(&input);
    MakeBar();
    // From the lowest gain up through the four, and no further.
    CNumericColorEdit* pGain = m_bar.GetEditByName("Signal Gain");
    pGain->SetValue(17.0 / 26.0);
    std::vector<double> arrSteps;
    for (int i = 0; i < 4; ++i)
    {
        pGain->SetValue(pGain->GetSteppedValue(true));
        arrSteps.push_back(pGain->GetValue());
    }
    const double expected[] = {1.0, 5.0, 255.0 / 26.0, 255.0 / 26.0};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(arrSteps[i], expected[i], 0.01) << i;

    // Its edit takes values while the scan runs on an input it amplifies.
    const auto enabled = [this]
    {
        m_bar.OnUpdateCmdUI(m_pFrame, FALSE);
        return m_bar.GetDlgItem(IDC_SIGNALGAIN)->IsWindowEnabled() &&
               m_bar.GetDlgItem(IDC_SCROLL_SIGNALGAIN)->IsWindowEnabled();
    };
    EXPECT_TRUE(enabled());
    m_micro.m_bAcquisitionStopped = true;
    EXPECT_FALSE(enabled());
    m_micro.m_bAcquisitionStopped = false;
    m_feedback.SetChannel(&ninth);
    EXPECT_FALSE(enabled());
    m_feedback.SetChannel(&input);
    SetElectronics(&m_unit);
    EXPECT_FALSE(enabled());
    m_feedback.SetChannel(nullptr);
}

namespace
{
constexpr int SCAN_POINTS = 64;
std::atomic<int> s_iLinesPosted{0};

std::atomic<int> s_iZBarPostsFromWorkers{0};

BOOL CountLines(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LINE_ACQUIRED)
        ++s_iLinesPosted;
    if (iWindow == DSP_WINDOW_SCAN_BAR && message == WM_Z_POSITION_UPDATE && !IsGuiThread())
        ++s_iZBarPostsFromWorkers;
    return DropPost(iWindow, message, wParam, lParam);
}

// The bar over a running DSP thread that scans the test board into a document's images of two
// channels; the board answers each start of the scan with the lines it is given.
class TopoDlgBarScanTest : public TopoDlgBarTest
{
protected:
    void SetUp() override
    {
        TopoDlgBarTest::SetUp();
        // Bounds for a loaded machine: only a board that never answers meets them.
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 5000;
        SetDsp(nullptr);
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        m_pBoard->m_iNumPoints = SCAN_POINTS;
        SetDsp(m_pBoard.get());
        s_iLinesPosted = 0;
        s_iZBarPostsFromWorkers = 0;
        SetDspWindowPoster(CountLines);
        std::vector<CChannelsManagerInput::BlockColumn_t> arrColumns(2);
        for (int i = 0; i < 2; ++i)
        {
            arrColumns[static_cast<std::size_t>(i)].iDataIndex = i;
            m_doc.m_ppDataFwd[i] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            m_doc.m_ppDataBck[i] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
            for (CImageSTMAcquired* pImage : {m_doc.m_ppDataFwd[i], m_doc.m_ppDataBck[i]})
            {
                pImage->SetSize(SCAN_POINTS, SCAN_POINTS);
                pImage->ZeroData();
            }
        }
        m_doc.m_pChannelsManagerInput->SetBlockColumns(arrColumns);
        SetDADoc(&m_doc);
        m_topo.m_iPoints = SCAN_POINTS;
        m_topo.m_lfFrequency = 10.0;
        // The Y scan runs: the board tells the line of each block. The start of the acquisition
        // has given the board its bias, set point and correction: the scan is not interrupted
        // for them, which would make the test board play its lines again.
        m_topo.m_bYScan = true;
        m_topo.m_bBiasSent = true;
        m_topo.m_bSetPointSent = true;
        m_scanOptions.m_bNonLinearCorrectionChanged = false;
        SetThreadDSP(&m_thread);
    }
    void TearDown() override
    {
        m_thread.SetAction(THREAD_FINISH);
        EXPECT_TRUE(m_thread.Stop(TRUE));
        SetDADoc(nullptr);
        TopoDlgBarTest::TearDown();
    }
    // The board's answer to the next start of the scan: lines iFirst to iLast.
    void ScriptLines(int iFirst, int iLast)
    {
        CScriptedDsp::ScriptedResponse_t response;
        response.iAction = DO_SCANXY;
        for (int iLine = iFirst; iLine <= iLast; ++iLine)
        {
            CScriptedDsp::LineBlockLayout_t layout;
            layout.iPoints = SCAN_POINTS;
            layout.iLine = iLine;
            response.arrBlocks.push_back({CScriptedDsp::MakeLineBlock(layout), 1, 1});
        }
        m_pBoard->SetResponse(response);
    }
    bool WaitForLines(int iCount)
    {
        return m_pBoard->WaitUntil([iCount] { return s_iLinesPosted >= iCount; }, 20000);
    }
    int Word(int iParameter) const { return m_dpram.GetDPRamParameter(iParameter); }

    CDADoc m_doc;
    CThreadDSP m_thread;
};
} // namespace

TEST_F(TopoDlgBarScanTest, A64By64ScanResizedByUpdateMidScan)
{
    MakeBar();
    m_bar.m_bStarted = TRUE;
    ScriptLines(0, SCAN_POINTS / 2 - 1);
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(SCAN_POINTS / 2));
    // The scan's words as the board has them: the scan of 1000 nm at 64 points.
    EXPECT_EQ(Word(77), SCAN_POINTS);
    const int iFastAmplitude = Word(60);
    const int iSlowAmplitude = Word(58);
    EXPECT_EQ(iFastAmplitude, m_micro.GetFastAmplitudeDAC(true));
    EXPECT_EQ(iSlowAmplitude, m_micro.GetSlowAmplitudeDAC(true));
    const float fXIncrement = m_dpram.GetDPRamFloat(7);

    // Half the size, mid-scan: Update holds the scan, and the board goes on from there.
    ScriptLines(SCAN_POINTS / 2, SCAN_POINTS - 1);
    m_bar.GetEditByName("Size")->SetValue(500.0);
    m_pBoard->ClearTransfers();
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 500.0);
    EXPECT_EQ(m_thread.GetAction(), THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(SCAN_POINTS));
    EXPECT_GE(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 0);
    EXPECT_GT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_SCANXY),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP));
    EXPECT_EQ(Word(60), m_micro.GetFastAmplitudeDAC(true));
    EXPECT_EQ(Word(58), m_micro.GetSlowAmplitudeDAC(true));
    EXPECT_NEAR(Word(60), iFastAmplitude / 2.0, 1.0);
    EXPECT_NEAR(Word(58), iSlowAmplitude / 2.0, 1.0);
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(7), fXIncrement / 2.0f);
    EXPECT_EQ(Word(77), SCAN_POINTS);

    ASSERT_TRUE(m_micro.StopThread(FALSE, FALSE, TRUE));
    // The lines scanned after the Update hold what the board sent for them; those before hold
    // the middle of the larger scan, padded into the half size: line r of it was line 16 + r / 2,
    // and a column likewise counted from the line's start (the end of a forward buffer).
    constexpr int HALF = SCAN_POINTS / 2;
    const auto expected = [](int iChannel, int r, int c, bool bForward)
    {
        if (r >= HALF)
            return CScriptedDsp::SyntheticSurface(iChannel, r, c, bForward, false);
        const auto fromStart = [bForward](int k) { return bForward ? SCAN_POINTS - 1 - k : k; };
        return CScriptedDsp::SyntheticSurface(iChannel, HALF / 2 + r / 2,
                                              fromStart(HALF / 2 + fromStart(c) / 2), bForward, false);
    };
    for (int iChannel = 0; iChannel < 2; ++iChannel)
        for (const bool bForward : {true, false})
        {
            const CImageSTMAcquired* pImage = m_doc.GetAcquiredImage(bForward, iChannel);
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(pImage->GetRows(), SCAN_POINTS);
            ASSERT_EQ(pImage->GetColumns(), SCAN_POINTS);
            int iWrong = 0;
            for (int r = 0; r < SCAN_POINTS; ++r)
                for (int c = 0; c < SCAN_POINTS; ++c)
                    iWrong += pImage->m_mxData[r][c] != expected(iChannel, r, c, bForward);
            EXPECT_EQ(iWrong, 0) << "channel " << iChannel << (bForward ? " forward" : " backward");
        }
}

TEST_F(TopoDlgBarScanTest, TheDSPThreadPostsTheLiveBarsAndTheBarDrawsThemOnTheGUIThread)
{
    MakeBar();
    CWnd* pGreen = m_bar.GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR));
    ASSERT_NE(pGreen, nullptr);
    CRect green;
    pGreen->GetClientRect(&green);
    const int iHalf = green.Height() / 2;
    ASSERT_GT(iHalf, 10);
    // A full bar first, so that any drawing of the scan would show.
    m_bar.DrawZPositionBar(true, 32767);
    ASSERT_EQ(CTopoDlgBar::GetZBarTop(), 0);

    ScriptLines(0, 7);
    ASSERT_TRUE(m_thread.Start());
    m_thread.SetAction(THREAD_DO_SCANXY);
    ASSERT_TRUE(WaitForLines(8));
    ASSERT_TRUE(m_micro.StopThread(FALSE, FALSE, TRUE));
    // One redraw asked per line, from the DSP thread, which drew nothing itself.
    EXPECT_GE(s_iZBarPostsFromWorkers, 8);
    EXPECT_EQ(CTopoDlgBar::GetZBarTop(), 0);

    // The post, delivered on the GUI thread, draws the board's Z: a quarter below the middle.
    m_pBoard->SendWord(DPRAM_WORD_BLOCK_INT, -16384);
    ASSERT_TRUE(m_pBoard->WaitUntilDelivered(5000));
    m_bar.SendMessage(WM_Z_POSITION_UPDATE, 0, 0);
    const int iTop = static_cast<int>((1.0 + 16384.0 / 32767.0) * iHalf);
    EXPECT_EQ(CTopoDlgBar::GetZBarTop(), iTop);
    {
        CClientDC dc(pGreen);
        EXPECT_EQ(dc.GetPixel(green.Width() / 2, iTop - 1), RGB(200, 200, 200));
        EXPECT_EQ(dc.GetPixel(green.Width() / 2, iTop), RGB(0, 255, 0));
        EXPECT_EQ(dc.GetPixel(green.Width() / 2, green.bottom - 1), RGB(0, 255, 0));
    }

    // A call from another thread draws nothing and says so.
    EXPECT_EQ(RunOnOtherThread(
                  [this]
                  {
                      m_bar.DrawZPositionBar(true, 32767);
                      m_bar.DrawErrorBar(1.0, true);
                      return DWORD{0};
                  }),
              0u);
    EXPECT_EQ(CTopoDlgBar::GetZBarTop(), iTop);

    // The error bar's redraw: a full error at the smallest scale fills it to its top.
    CWnd* pRed = m_bar.GetDlgItem(static_cast<int>(IDC_STATIC_RED_BAR));
    ASSERT_NE(pRed, nullptr);
    CRect red;
    pRed->GetClientRect(&red);
    m_bar.DrawErrorBar(1.0, true);
    m_topo.m_lfLinearErrorScale = 1e-9;
    m_pBoard->SendWord(4, std::bit_cast<int>(1.0f));
    ASSERT_TRUE(m_pBoard->WaitUntilDelivered(5000));
    m_bar.SendMessage(WM_ERROR_BAR_UPDATE, 0, 0);
    EXPECT_EQ(CTopoDlgBar::GetErrorBarTop(), red.top);
    CClientDC dc(pRed);
    EXPECT_EQ(dc.GetPixel(red.Width() / 2, 0), RGB(240, 0, 0));
}

TEST_F(TopoDlgBarTest, UpdatePadsTheImagesForTheNewSizeAndTheOffsetsForTheirMove)
{
    CDADoc doc;
    SetDADoc(&doc);
    constexpr int N = 4;
    const auto original = [](int r, int c) { return static_cast<short>(1 + 10 * r + c); };
    auto* pImage = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    pImage->SetSize(N, N);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            pImage->m_mxData[r][c] = original(r, c);
    doc.m_ppDataFwd[0] = pImage;
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    MakeBar();
    m_bar.m_bStarted = TRUE;
    thread.Get().SetAction(THREAD_DO_SCANXY);

    // The bias alone leaves the image as it is.
    m_bar.GetEditByName("Bias")->SetValue(500.0);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_EQ(pImage->m_mxData[0][0], original(0, 0));
    EXPECT_EQ(pImage->m_mxData[3][3], original(3, 3));

    // Half the size: the middle of the old scan, magnified.
    m_bar.GetEditByName("Size")->SetValue(500.0);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_EQ(pImage->m_mxData[0][0], original(1, 1));
    EXPECT_EQ(pImage->m_mxData[3][3], original(2, 2));

    // The offsets pad for their own move: one pixel of the 500 nm scan along X.
    short tBefore[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            tBefore[r][c] = pImage->m_mxData[r][c];
    m_bar.GetEditByName("X Offset")->SetValue(m_offsets.GetXOffset() + 125.0);
    ASSERT_TRUE(m_bar.OnSend());
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            EXPECT_EQ(pImage->m_mxData[r][c], c + 1 < N ? tBefore[r][c + 1] : 0) << r << " " << c;
    SetThreadDSP(nullptr);
    SetDADoc(nullptr);
}

TEST_F(TopoDlgBarTest, UpdateRestartsTheLineOfATurnedPlaneScanAndSleepsByTheRunning3dModes)
{
    CPlaneScan plane;
    plane.m_bActive = true;
    plane.m_lfAngle = 30.0;
    SetPlaneScan(&plane);
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    MakeBar();
    m_bar.m_bStarted = TRUE;
    thread.Get().SetAction(THREAD_DO_SCANXY);

    // The plane's own angle: nothing to restart.
    m_bar.GetEditByName("Angle")->SetValue(30.0);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_LEFT), 0);

    // Turned under an active plane: the tip goes to the line's start once the angle is set.
    m_pBoard->ClearTransfers();
    m_bar.GetEditByName("Angle")->SetValue(45.0);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_LEFT), 1);
    EXPECT_GT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_LEFT),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_ANGLE));

    // Without plane scan the turn moves nothing.
    m_pBoard->ClearTransfers();
    plane.m_bActive = false;
    m_bar.GetEditByName("Angle")->SetValue(60.0);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_MOVE_XY_TO_LINE_LEFT), 0);
    SetPlaneScan(nullptr);

    // Running 3D modes sweep their lines at their own frequency: 2 Hz gives 500 / 2 - 5 ms.
    C3dModes modes;
    modes.m_lfScanFrequency = 2.0;
    modes.m_b3dModesActive = true;
    Set3dModes(&modes);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_FLOAT_EQ(thread.Get().GetSleepTime(), 245.0f);
    Set3dModes(nullptr);
    ASSERT_TRUE(m_bar.OnSend());
    EXPECT_FLOAT_EQ(thread.Get().GetSleepTime(),
                    static_cast<float>(std::max(500.0 / m_topo.m_lfFrequency - 5.0, 1.0)));
    SetThreadDSP(nullptr);
}

namespace
{
// The answer of the bar to a remote command of the id with the arguments: its status and what
// follows the status text.
std::pair<int, CString> Remote(CTopoDlgBar& bar, int iCommand, std::vector<CString> arrArguments = {})
{
    CRemoteControlCommandInfo command(iCommand, "t");
    for (const CString& strArgument : arrArguments)
        command.AddArgument(strArgument);
    const std::unique_ptr<CRemoteControlResponse> pResponse(bar.OnRemoteCommand(&command));
    if (!pResponse)
        return {-1, "<none>"};
    const CString strStart = "t " + CRemoteControlResponse::GetStatusText(pResponse->GetStatus());
    CString strPayload = pResponse->GetText().Mid(strStart.GetLength());
    strPayload.TrimLeft();
    return {pResponse->GetStatus(), strPayload};
}
} // namespace

TEST_F(TopoDlgBarTest, RemoteReadersAnswerTheAppliedValuesWithSixDigitsAndRunNoUpdate)
{
    MakeBar();
    const struct
    {
        double lfSize;
        const char* pszAnswer;
    } sizes[] = {{1500.0, "1500"}, {0.0123456789, "0.0123457"}, {0.0, "0"}, {-2.5, "-2.5"}};
    for (const auto& test : sizes)
    {
        m_topo.SetSize(test.lfSize);
        EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_GET_SIZE), std::make_pair(0, CString(test.pszAnswer)))
            << test.lfSize;
    }
    m_topo.m_iPoints = 256;
    m_offsets.SetXYOffsetValues(12.5, -3.0);
    // The edit's typed value is not the applied one.
    m_bar.GetEditByName("Points")->SetValue(512);
    m_pBoard->ClearTransfers();
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_GET_POINTS), std::make_pair(0, CString("256")));
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_GET_X_OFFSET), std::make_pair(0, CString("12.5")));
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_GET_Y_OFFSET), std::make_pair(0, CString("-3")));
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_ANGLE), 0) << "a reader ran Update";
    EXPECT_EQ(m_topo.m_iPoints, 256);
    // Unknown to the bar, or no command at all.
    EXPECT_EQ(Remote(m_bar, 9999).first, REMOTE_RESPONSE_INTERNAL_ERROR);
    const std::unique_ptr<CRemoteControlResponse> pNone(m_bar.OnRemoteCommand(nullptr));
    ASSERT_NE(pNone, nullptr);
    EXPECT_EQ(pNone->GetStatus(), REMOTE_RESPONSE_INTERNAL_ERROR);
}

TEST_F(TopoDlgBarTest, RemoteSettersAreCheckedAgainstTheStateAndAppliedByUpdate)
{
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    CDriftCorrectionSettings drift;
    SetDriftCorrectionSettings(&drift);
    MakeBar();
    m_bar.m_bStarted = TRUE;
    thread.Get().SetAction(THREAD_DO_SCANXY);

    // The nearest allowed points, through Update.
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_SET_POINTS, {"100"}).first, REMOTE_RESPONSE_OK);
    EXPECT_EQ(m_topo.m_iPoints, 128);
    EXPECT_FALSE(m_bar.GetEditByName("Points")->IsModified());
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_SET_POINTS, {"-1"}).first, REMOTE_RESPONSE_INVALID_VALUE);
    EXPECT_EQ(m_topo.m_iPoints, 128);
    // The edit's reference moves after Update, which so sees the new value and applies it.
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_SET_SIZE, {"800"}).first, REMOTE_RESPONSE_OK);
    EXPECT_DOUBLE_EQ(m_topo.m_lfSize, 800.0);
    EXPECT_FALSE(m_bar.GetEditByName("Size")->IsModified());
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_SET_ANGLE, {"15"}).first, REMOTE_RESPONSE_OK);
    EXPECT_DOUBLE_EQ(m_topo.m_lfAngle, 15.0);

    // Saving switched by "true" and "false" only.
    EXPECT_EQ(Remote(m_bar, REMOTE_COMMAND_CONTROL_SET_SAVE, {"yes"}).first,
              REMOTE_RESPONSE_PARAMETER_NOT_AVAILABLE);
    EXPECT_FALSE(m_micro.m_bSaveImageToDisk);

    // What the state forbids.
    struct
    {
        const char* pszCase;
        std::function<void(bool)> set;
        int iCommand;
        const char* pszValue;
    } const refusals[] = {
        {"continuous XY drift correction", [&drift](bool bOn) { drift.m_bContinuousXY = bOn; },
         REMOTE_COMMAND_CONTROL_SET_X_OFFSET, "10"},
        {"paused: angle", [this](bool bOn) { m_micro.m_bAcquisitionStopped = bOn; },
         REMOTE_COMMAND_CONTROL_SET_ANGLE, "20"},
        {"paused: Z gain", [this](bool bOn) { m_micro.m_bAcquisitionStopped = bOn; },
         REMOTE_COMMAND_CONTROL_SET_Z_GAIN, "5"},
        {"lithography settings: size", [](bool bOn) { SetLithoCodeState(bOn ? 1 : 0); },
         REMOTE_COMMAND_CONTROL_SET_SIZE, "200"},
        {"lithography settings: points", [](bool bOn) { SetLithoCodeState(bOn ? 1 : 0); },
         REMOTE_COMMAND_CONTROL_SET_POINTS, "256"},
    };
    for (const auto& test : refusals)
    {
        test.set(true);
        const double lfSize = m_topo.m_lfSize;
        EXPECT_EQ(Remote(m_bar, test.iCommand, {test.pszValue}).first, REMOTE_RESPONSE_NOT_AVAILABLE_NOW)
            << test.pszCase;
        EXPECT_EQ(m_topo.m_lfSize, lfSize) << test.pszCase;
        test.set(false);
    }
    SetDriftCorrectionSettings(nullptr);
    EXPECT_DOUBLE_EQ(m_topo.m_lfAngle, 15.0);
    EXPECT_EQ(m_topo.m_iPoints, 128);
    SetThreadDSP(nullptr);
}
