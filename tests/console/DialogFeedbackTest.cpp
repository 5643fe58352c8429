#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionChannelListSource.h"
#include "acquisition/AntiParachutingSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/RecordingCmdUI.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/ScriptedScanBoard.h"
#include "controls/ChannelListSource.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT FEEDBACK_BAR_ID = 0xE872;
// The word of the host's action code.

// The feedback bar on a frame over the scan objects, two acquired channels ("Topography" on input
// 1 and the PLL's "Frequency" on input 12) and a scripted networked board, with a DSP thread that
// acknowledges. The loop is on, on "Topography"; every box is answered by m_iAnswer and its text
// kept.
class DialogFeedbackTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_pDoc = std::make_unique<CDADoc>();
        CChannelsManagerInput& inputs = *m_pDoc->GetChannelsManagerInput();
        m_pTopography = AddTestInputChannel(inputs, "Topography", 1, 1);
        m_pFrequency = AddTestInputChannel(inputs, "Frequency", 2, 12);
        for (CChannelInput* pChannel : {m_pTopography, m_pFrequency})
            pChannel->SetEnabled(true);
        SetDADoc(m_pDoc.get());
        SetChannelListSource(GetDocumentChannelListSource());
        SetScanOptions(&m_scanOptions);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        m_pFeedback = std::make_unique<CFeedback>();
        m_pFeedback->SetChannel(m_pTopography);
        m_pFeedback->m_iFeedback = 1;
        SetFeedback(m_pFeedback.get());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                return m_iAnswer;
            });
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Feedback", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_scan.m_thread.Get().SetAction(THREAD_DO_SCANXY);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        SetFeedback(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        SetScanOptions(nullptr);
        SetChannelListSource(nullptr);
        SetDADoc(nullptr);
        SetHeadSettings(nullptr);
        SetMessageBoxTestHook(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_DIALOG_FEEDBACK, WS_VISIBLE | CBRS_LEFT, FEEDBACK_BAR_ID));
        m_bar.InitToolTips();
        m_scan.Board().ClearTransfers();
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_bar.SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_bar.GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    void Click(UINT nID) { m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    CNumericColorEdit* Edit(int iEdit) { return m_bar.GetEdit(iEdit); }
    // The user types the value and presses Enter in the edit.
    void TypeAndEnter(int iEdit, double lfValue)
    {
        Edit(iEdit)->SetValue(lfValue);
        Edit(iEdit)->Reformat();
        PumpPendingMessages();
    }
    bool IsShown(UINT nID) { return m_bar.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE; }
    int Rule(UINT nID)
    {
        CRecordingCmdUI cmdUI;
        cmdUI.m_nID = nID;
        m_bar.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
        return cmdUI.m_iEnabled;
    }
    int Actions(int iAction) const { return m_scan.Actions(iAction); }

    CScriptedScanBoard m_scan{true};
    CHeadSettings m_head;
    std::unique_ptr<CDADoc> m_pDoc;
    CChannelInput* m_pTopography = nullptr;
    CChannelInput* m_pFrequency = nullptr;
    CScanOptions m_scanOptions;
    CTopo m_topo;
    CPiezoSettings m_piezo;
    std::unique_ptr<CFeedback> m_pFeedback;
    CFrameWnd* m_pFrame = nullptr;
    CDialogFeedback m_bar;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(DialogFeedbackTest, EnterInTiltXAppliesEveryEditAndDownloadsTheControllerAndTheTiltOnce)
{
    m_pFeedback->SetP(1.0, false, 0, false, false);
    m_pFeedback->SetI(0.5, false, 0, false, false);
    MakeBar();
    EXPECT_EQ(GetDialogFeedback(), &m_bar);
    CString strCaption;
    m_bar.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CDialogFeedback::CAPTION);
    EXPECT_DOUBLE_EQ(Edit(CDialogFeedback::EDIT_P)->GetValue(), 1.0);

    Edit(CDialogFeedback::EDIT_P)->SetValue(2.5);
    Edit(CDialogFeedback::EDIT_I)->SetValue(1.25);
    Edit(CDialogFeedback::EDIT_SMOOTH)->SetValue(40.0);
    Edit(CDialogFeedback::EDIT_AP_THRESHOLD_MAX)->SetValue(0.75);
    EXPECT_TRUE(Edit(CDialogFeedback::EDIT_P)->IsModified());
    TypeAndEnter(CDialogFeedback::EDIT_TILT_X, 0.125);

    EXPECT_DOUBLE_EQ(m_pFeedback->m_lfP, 2.5);
    EXPECT_DOUBLE_EQ(m_pFeedback->m_lfI, 1.25);
    EXPECT_FLOAT_EQ(m_pFeedback->m_fTiltX, 0.125f);
    EXPECT_FLOAT_EQ(m_pFeedback->m_fSmoothInput, 40.0f);
    EXPECT_DOUBLE_EQ(m_pFeedback->m_pAntiParachutingSettings->m_lfThresholdMax, 0.75);
    for (int i = 0; i < CDialogFeedback::EDITS; ++i)
        EXPECT_FALSE(Edit(i)->IsModified()) << i;
    // P and I reach the board once, the tilt once.
    EXPECT_EQ(Actions(DO_GET_CONTROLLER), 1);
    EXPECT_EQ(Actions(DO_CHANGE_TILT_XY), 1);
    // The smoothing's tip tells the split.
    EXPECT_EQ(
        m_bar.GetToolTipText(IDC_STATIC_SMOOTH_INPUT),
        "The feedback input will be the 60.0% of the last measured value and the other 40.0% of previous "
        "data");

    // An Update that changes nothing sends nothing.
    m_scan.Board().ClearTransfers();
    Click(IDC_BUTTON_UPDATE);
    EXPECT_EQ(Actions(DO_GET_CONTROLLER), 0);
    EXPECT_EQ(Actions(DO_CHANGE_TILT_XY), 0);
    // The acquisition objects' tilt goes through the bar as if typed.
    m_pFeedback->ApplyTilt(-0.5, 0.25);
    EXPECT_FLOAT_EQ(m_pFeedback->m_fTiltX, -0.5f);
    EXPECT_FLOAT_EQ(m_pFeedback->m_fTiltY, 0.25f);
    EXPECT_EQ(Actions(DO_CHANGE_TILT_XY), 1);
}

TEST_F(DialogFeedbackTest, LinkedPAndIStepTogetherAndTheIEditIsLocked)
{
    m_pFeedback->SetP(1.0, false, 0, false, false);
    m_pFeedback->SetI(0.5, false, 0, false, false);
    MakeBar();
    EXPECT_EQ(m_bar.GetChainIcon(), static_cast<UINT>(IDI_ICON_CHAIN_FREE));
    EXPECT_EQ(Rule(IDC_EDIT_I), 1);
    Click(IDC_BUTTON_FEEDBACK_CHAIN);
    ASSERT_TRUE(m_pFeedback->m_bPIConnected);
    EXPECT_DOUBLE_EQ(m_pFeedback->m_lfPIFactor, 0.5);
    EXPECT_EQ(m_bar.GetChainIcon(), static_cast<UINT>(IDI_ICON_CHAIN_LINKED));
    EXPECT_EQ(m_bar.GetToolTipText(IDC_BUTTON_FEEDBACK_CHAIN),
              "PI parameters ratio is fixed. I will be 0.500000 times P.");
    for (const UINT nID : {IDC_EDIT_I, IDC_SCROLL_I})
        EXPECT_EQ(Rule(nID), 0) << nID;

    Scroll(IDC_SCROLL_P, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(Edit(CDialogFeedback::EDIT_P)->GetValue(), 1.1);
    EXPECT_NEAR(Edit(CDialogFeedback::EDIT_I)->GetValue(), 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(m_pFeedback->m_lfP, 1.1);
    EXPECT_NEAR(m_pFeedback->m_lfI, 0.55, 1e-12);
    // The arrows store without a download.
    EXPECT_EQ(Actions(DO_GET_CONTROLLER), 0);

    // From P = 0 there is no ratio to fix.
    Click(IDC_BUTTON_FEEDBACK_CHAIN);
    Edit(CDialogFeedback::EDIT_P)->SetValue(0.0);
    Click(IDC_BUTTON_FEEDBACK_CHAIN);
    EXPECT_FALSE(m_pFeedback->m_bPIConnected);
}

TEST_F(DialogFeedbackTest, TheHeadChoosesBetweenTheKindTextAndTheRadios)
{
    struct
    {
        const char* pszType;
        bool bFeedbackOn;
        const char* pszKind;
    } const cases[] = {
        {HEAD_TYPE_STM, true, "Logarithmic Feedback On"},
        {HEAD_TYPE_STM, false, "Logarithmic Feedback Off"},
        {HEAD_TYPE_AFM, true, "Main Linear Feedback On"},
        {HEAD_TYPE_MFM, false, "Main Linear Feedback Off"},
    };
    MakeBar();
    for (const auto& c : cases)
    {
        m_head.m_strType = c.pszType;
        m_pFeedback->m_iFeedback = c.bFeedbackOn ? 1 : 0;
        m_bar.InitToolTips();
        const bool bSTM = m_head.IsSTM();
        EXPECT_EQ(m_bar.GetKindText(), c.pszKind) << c.pszType;
        EXPECT_EQ(IsShown(IDC_STATIC_FEEDBACK_KIND), bSTM) << c.pszType;
        EXPECT_EQ(IsShown(IDC_RADIO_FEEDBACK_LINEAR), !bSTM) << c.pszType;
        EXPECT_EQ(IsShown(IDC_RADIO_FEEDBACK_LOGARITHMIC), !bSTM) << c.pszType;
        EXPECT_EQ(m_bar.GetOnOffIcon(),
                  static_cast<UINT>(c.bFeedbackOn ? IDI_ICON_FEEDBACK_ON : IDI_ICON_FEEDBACK_OFF))
            << c.pszType;
    }
    Click(IDC_RADIO_FEEDBACK_LOGARITHMIC);
    EXPECT_FALSE(m_pFeedback->m_bLinear);
    Click(IDC_RADIO_FEEDBACK_LINEAR);
    EXPECT_TRUE(m_pFeedback->m_bLinear);
}

TEST_F(DialogFeedbackTest, RemovingTheFeedbackAsksFirstAndNoLeavesTheLoopAlone)
{
    m_scan.m_micro.m_bAcquisitionStopped = true;
    MakeBar();
    m_iAnswer = IDNO;
    Click(IDC_BUTTON_FEEDBACK_ON_OFF);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CDialogFeedback::REMOVE_FEEDBACK_TEXT);
    EXPECT_EQ(m_pFeedback->m_iFeedback, 1);
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
    EXPECT_EQ(m_bar.GetToolTipText(IDC_BUTTON_FEEDBACK_ON_OFF), "PI Feedback control is active");

    m_iAnswer = IDYES;
    Click(IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_EQ(m_pFeedback->m_iFeedback, 0);
    EXPECT_EQ(Actions(DO_REMOVE_FEEDBACK), 1);
    EXPECT_EQ(m_bar.GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_OFF));
    EXPECT_EQ(m_bar.GetKindText(), "Main Linear Feedback Off");
    // A spectroscopy-imaging run holds the switch.
    m_pDoc->CreateSpectroscopyImagingObjects();
    m_pDoc->GetSpectroscopyImagingSettings()->m_bActive = true;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 0);
    m_pDoc->GetSpectroscopyImagingSettings()->m_bActive = false;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 1);
    // So do running 3D modes with Z as their fast or slow axis; other axes leave it free.
    C3dModes modes;
    Set3dModes(&modes);
    modes.m_b3dModesActive = true;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 1);
    modes.m_iSlowChannelCode = C3dModes::CODE_Z;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 0);
    modes.m_iSlowChannelCode = C3dModes::CODE_XY;
    modes.m_iFastChannelCode = C3dModes::CODE_Z;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 0);
    modes.m_b3dModesActive = false;
    EXPECT_EQ(Rule(IDC_BUTTON_FEEDBACK_ON_OFF), 1);
    Set3dModes(nullptr);
    // Switching on asks nothing.
    Click(IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_EQ(m_arrTexts.size(), 2u);
    EXPECT_EQ(m_pFeedback->m_iFeedback, 1);
    EXPECT_EQ(Actions(DO_PUT_FEEDBACK), 1);
}

TEST_F(DialogFeedbackTest, ThePLLInputWithoutAnActivePLLIsRefusedAndTheOldChannelStays)
{
    MakeBar();
    CZoltComboBox& combo = m_bar.GetChannelCombo();
    ASSERT_EQ(combo.GetSelectedText(), "Topography");
    ASSERT_GE(SelectComboStringExact(&combo, -1, "Frequency"), 0);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_FEEDBACK_CHANNEL, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], CDialogFeedback::ACTIVATE_PLL_TEXT);
    EXPECT_EQ(m_pFeedback->m_pChannel.load(), m_pTopography);
    EXPECT_EQ(combo.GetSelectedText(), "Topography");
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
}

TEST_F(DialogFeedbackTest, AChannelChangeTheBoardDoesNotTakeBringsTheOldChannelBack)
{
    // Both channels in volts, the new one at twice the volts per volt: the set point keeps its
    // value and so changes its volts. Input 12 off the networked board is a plain channel.
    m_scan.Install(false);
    m_pFrequency->SetUnit("V", 2.0, 0.0, m_pFrequency->GetUnitIndex());
    m_topo.SetSetPoint(0.5, "DSP V");
    MakeBar();
    CZoltComboBox& combo = m_bar.GetChannelCombo();

    m_scan.Board().SetNoEcho(DO_GET_CONTROLLER_WITH_SETPOINT);
    ASSERT_GE(SelectComboStringExact(&combo, -1, "Frequency"), 0);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_FEEDBACK_CHANNEL, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    // Asked twice: the new set point, then the danger.
    ASSERT_EQ(m_arrTexts.size(), 2u);
    EXPECT_EQ(m_arrTexts[1], CDialogFeedback::CHANGE_CHANNEL_TEXT);
    EXPECT_EQ(m_scan.Board().CountTransfers(CScriptedScanBoard::ACTION_WORD, DO_GET_CONTROLLER_WITH_SETPOINT),
              1);
    EXPECT_EQ(m_pFeedback->m_pChannel.load(), m_pTopography);
    EXPECT_EQ(combo.GetSelectedText(), "Topography");
    EXPECT_DOUBLE_EQ(m_topo.GetSetPoint("DSP V"), 0.5);

    // Answered No at the danger: nothing goes to the board.
    m_scan.Board().ClearTransfers();
    m_arrTexts.clear();
    m_iAnswer = IDNO;
    ASSERT_GE(SelectComboStringExact(&combo, -1, "Frequency"), 0);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_FEEDBACK_CHANNEL, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_pFeedback->m_pChannel.load(), m_pTopography);
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
}

TEST_F(DialogFeedbackTest, TheAutomaticSearchHoldsTheBarsEditsUntilItEnds)
{
    m_pFeedback->SetP(1.0, false, 0, false, false);
    MakeBar();
    Click(IDC_BUTTON_FEEDBACK_AUTO);
    ASSERT_TRUE(m_pFeedback->m_bPISearching);
    EXPECT_FALSE(m_bar.GetDlgItem(static_cast<int>(IDC_EDIT_P))->IsWindowEnabled());
    EXPECT_FALSE(m_bar.GetDlgItem(static_cast<int>(IDC_COMBO_FEEDBACK_CHANNEL))->IsWindowEnabled());
    // The search ends on its own, as its last step does: the bar hears of it from its thread.
    m_pFeedback->StopPISearch();
    PumpPendingMessages();
    EXPECT_TRUE(m_bar.GetDlgItem(static_cast<int>(IDC_EDIT_P))->IsWindowEnabled());
    EXPECT_TRUE(m_bar.GetDlgItem(static_cast<int>(IDC_COMBO_FEEDBACK_CHANNEL))->IsWindowEnabled());
}

TEST_F(DialogFeedbackTest, TuneTiltProposesTheLinesSlopeOnlyForALineOfTheImage)
{
    m_piezo.SetXCalibration(100.0);
    m_piezo.SetYCalibration(100.0);
    m_piezo.SetZCalibration(10.0);
    m_topo.SetSize(1000.0);
    m_topo.m_lfXYGain = 1.0;
    m_topo.m_lfZGain = 1.0;
    MakeBar();
    EXPECT_FALSE(m_bar.TuneTilt(0));
    // A topography rising along each line.
    struct
    {
        int iColumns;
        int iRow;
        bool bProposed;
    } const cases[] = {{64, 0, true}, {64, 63, true}, {64, 64, false}, {64, -1, false}, {1, 0, false}};
    for (const auto& c : cases)
    {
        auto* pImage = new CImageSTMAcquired(TRUE, 0);
        pImage->SetSize(64, c.iColumns);
        for (int r = 0; r < pImage->GetRows(); ++r)
            for (int i = 0; i < c.iColumns; ++i)
                pImage->m_mxData[r][i] = static_cast<short>(i * 100);
        delete m_pDoc->m_ppDataFwd[1];
        m_pDoc->m_ppDataFwd[1] = pImage;
        m_bar.GetEdit(CDialogFeedback::EDIT_TILT_X)->SetValue(0.0);
        m_bar.GetEdit(CDialogFeedback::EDIT_TILT_X)->RefreshColor(false, true);
        EXPECT_EQ(m_bar.TuneTilt(c.iRow), c.bProposed) << c.iColumns << " " << c.iRow;
        // A proposal is shown, not applied.
        EXPECT_EQ(m_bar.GetEdit(CDialogFeedback::EDIT_TILT_X)->GetValue() != 0.0, c.bProposed) << c.iRow;
        EXPECT_FLOAT_EQ(m_pFeedback->m_fTiltX, 0.0f);
    }
}
