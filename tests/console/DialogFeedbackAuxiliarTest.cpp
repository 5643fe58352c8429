#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/AcquisitionChannelListSource.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/EchoingThread.h"
#include "common/RecordingCmdUI.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/ScriptedScanBoard.h"
#include "controls/ChannelListSource.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT AUX_BAR_ID = 0xE873;

TEST(DialogFeedbackAuxiliarGainsTest, PAndIShareOneExponentOutsideThreeDecadesOfOne)
{
    struct
    {
        double lfP;
        double lfI;
        double lfMantissaP;
        double lfMantissaI;
        int iExponent;
    } const cases[] = {
        {0.002, 0.0005, 20.0, 5.0, -4},
        {0.02, 0.05, 0.02, 0.05, 0},
        {0.0, 0.0, 0.0, 0.0, 0},
        // A zero takes the other's exponent.
        {0.0, 2e-5, 0.0, 2.0, -5},
        {0.0, 0.003, 0.0, 0.003, 0},
        {3e5, 7e4, 30.0, 7.0, 4},
        {-0.002, 0.0005, -20.0, 5.0, -4},
        {1e-200, 1e-200, 1e-200, 1e-200, 0},
    };
    for (const auto& c : cases)
    {
        double p = 0.0;
        double i = 0.0;
        int e = 99;
        CDialog2ndFeedback::SplitGains(c.lfP, c.lfI, &p, &i, &e);
        EXPECT_EQ(e, c.iExponent) << c.lfP << " " << c.lfI;
        EXPECT_NEAR(p, c.lfMantissaP, 1e-9 * std::max(1.0, std::fabs(c.lfMantissaP)))
            << c.lfP << " " << c.lfI;
        EXPECT_NEAR(i, c.lfMantissaI, 1e-9 * std::max(1.0, std::fabs(c.lfMantissaI)))
            << c.lfP << " " << c.lfI;
    }
}

// The auxiliary loops' bar on a frame over three loops, two inputs, four outputs and a scripted
// board, with a DSP thread that acknowledges. The acquisition is stopped unless a test says; every
// box is answered OK and its text kept.
class DialogFeedbackAuxiliarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_pDoc = std::make_unique<CDADoc>();
        CChannelsManagerInput& inputs = *m_pDoc->GetChannelsManagerInput();
        m_pAmplitude = AddTestInputChannel(inputs, "Amplitude", 1, 1);
        m_pAmplitude->SetEnabled(true);
        CChannelsManagerOutput& outputs = *m_pDoc->GetChannelsManagerOutput();
        for (int i = 0; i < 4; ++i)
        {
            CString strName;
            strName.Format("Output %d", i + 1);
            AddTestOutputChannel(outputs, strName, i);
        }
        SetDADoc(m_pDoc.get());
        SetChannelListSource(GetDocumentChannelListSource());
        SetScanOptions(&m_scanOptions);
        SetTopo(&m_topo);
        SetFeedback(&m_feedback);
        SetEFMData(&m_efm);
        for (int i = 0; i < 3; ++i)
        {
            m_tpLoops[static_cast<std::size_t>(i)] = std::make_unique<C2ndFeedback>(i);
            Set2ndFeedback(i, m_tpLoops[static_cast<std::size_t>(i)].get());
            Loop(i).SetInputChannel(m_pAmplitude);
        }
        m_scan.m_micro.m_bAcquisitionStopped = true;
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                return IDOK;
            });
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Loops", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 700)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_scan.m_thread.Get().SetAction(THREAD_DO_NOTHING);
        ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_DIALOG_FEEDBACK_AUXILIAR, WS_VISIBLE | CBRS_LEFT, AUX_BAR_ID));
        m_bar.InitToolTips();
        m_scan.Board().ClearTransfers();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        for (int i = 0; i < 3; ++i)
            Set2ndFeedback(i, nullptr);
        SetEFMData(nullptr);
        SetFeedback(nullptr);
        SetTopo(nullptr);
        SetScanOptions(nullptr);
        SetChannelListSource(nullptr);
        SetDADoc(nullptr);
        SetHeadSettings(nullptr);
        SetMessageBoxTestHook(nullptr);
        FrameTest::TearDown();
    }
    C2ndFeedback& Loop(int i) { return *m_tpLoops[static_cast<std::size_t>(i)]; }
    CDialog2ndFeedback& Page(int i) { return *m_bar.GetPage(i); }
    void Click(int iPage, UINT nID) { Page(iPage).SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Scroll(int iPage, UINT nScrollID, UINT nCode)
    {
        Page(iPage).SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(Page(iPage).GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    int IntWord(int n) const { return CScriptedScanBoard::FIRST_INT_WORD + n; }
    int FloatWord(int n) const { return CScriptedScanBoard::FIRST_FLOAT_WORD + n; }
    static int FloatBits(double lfValue) { return std::bit_cast<int>(static_cast<float>(lfValue)); }
    int Actions(int iAction) const { return m_scan.Actions(iAction); }

    CScriptedScanBoard m_scan;
    CHeadSettings m_head;
    std::unique_ptr<CDADoc> m_pDoc;
    CChannelInput* m_pAmplitude = nullptr;
    CScanOptions m_scanOptions;
    CTopo m_topo;
    CFeedback m_feedback;
    CEFMData m_efm;
    std::array<std::unique_ptr<C2ndFeedback>, 3> m_tpLoops;
    CFrameWnd* m_pFrame = nullptr;
    CDialogFeedbackAuxiliar m_bar;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST_F(DialogFeedbackAuxiliarTest, ThreePagesShowTheirLoopsAndTheExponentRescalesBothGains)
{
    EXPECT_EQ(GetDialogFeedbackAuxiliar(), &m_bar);
    ASSERT_EQ(m_bar.GetTabs()->GetPageCount(), 3);
    EXPECT_EQ(m_bar.GetPage(3), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(GetDialogFeedbackAuxiliarPage(i), &Page(i)) << i;
        EXPECT_EQ(Page(i).GetLoop(), &Loop(i)) << i;
    }
    EXPECT_EQ(Page(1).GetKindText(), "3rd Linear Feedback:  Off");
    EXPECT_EQ(Page(1).GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_OFF));

    // Set from outside, the page splits the gains again.
    Loop(0).SetP(0.002);
    Loop(0).SetI(0.0005);
    Page(0).RefreshFromLoop();
    EXPECT_DOUBLE_EQ(Page(0).GetEdit(CDialog2ndFeedback::EDIT_P)->GetValue(), 20.0);
    EXPECT_DOUBLE_EQ(Page(0).GetEdit(CDialog2ndFeedback::EDIT_I)->GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(Page(0).GetEdit(CDialog2ndFeedback::EDIT_EXPONENT)->GetValue(), -4.0);
    Scroll(0, IDC_SCROLL_FEEDBACK_GAIN, SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(Page(0).GetEdit(CDialog2ndFeedback::EDIT_EXPONENT)->GetValue(), -3.0);
    EXPECT_NEAR(Loop(0).GetP(), 0.02, 1e-15);
    EXPECT_NEAR(Loop(0).GetI(), 0.005, 1e-15);
    // The arrows store; only Update downloads.
    EXPECT_EQ(Actions(DO_GET_AUX_CONTROLLER), 0);
}

TEST_F(DialogFeedbackAuxiliarTest, UpdateDownloadsTheLoopWhileStoppedAndNothingWhileScanning)
{
    CDialog2ndFeedback& page = Page(1);
    page.GetEdit(CDialog2ndFeedback::EDIT_P)->SetValue(0.5);
    page.GetEdit(CDialog2ndFeedback::EDIT_I)->SetValue(0.25);
    page.GetEdit(CDialog2ndFeedback::EDIT_SET_POINT)->SetValue(1.5);
    Click(1, IDC_BUTTON_UPDATE);
    EXPECT_DOUBLE_EQ(Loop(1).GetP(), 0.5);
    EXPECT_DOUBLE_EQ(Loop(1).GetI(), 0.25);
    EXPECT_DOUBLE_EQ(Loop(1).GetSetPoint(), 1.5);
    EXPECT_EQ(m_scan.Board().CountTransfers(FloatWord(15), FloatBits(0.5 * 0.0001)), 1);
    EXPECT_EQ(m_scan.Board().CountTransfers(FloatWord(16), FloatBits(0.25 * 0.0001)), 1);
    EXPECT_EQ(m_scan.Board().CountTransfers(IntWord(102), 4915), 1);
    EXPECT_EQ(m_scan.Board().CountTransfers(IntWord(0), 1), 1);
    EXPECT_EQ(Actions(DO_GET_AUX_CONTROLLER), 1);
    // The other loops' words stay untouched.
    EXPECT_EQ(m_scan.Board().FindTransfer(FloatWord(5), FloatBits(0.0)), -1);
    for (int i = 0; i < CDialog2ndFeedback::EDIT_OUTPUT; ++i)
        EXPECT_FALSE(page.GetEdit(i)->IsModified()) << i;

    m_scan.Board().ClearTransfers();
    m_scan.m_micro.m_bAcquisitionStopped = false;
    page.GetEdit(CDialog2ndFeedback::EDIT_P)->SetValue(0.75);
    Click(1, IDC_BUTTON_UPDATE);
    EXPECT_DOUBLE_EQ(Loop(1).GetP(), 0.75);
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
}

TEST_F(DialogFeedbackAuxiliarTest, TheSwitchEndsTheLoopOnTheBoardOrLeavesItPendingWhileScanning)
{
    Click(1, IDC_BUTTON_FEEDBACK_ON_OFF);
    ASSERT_TRUE(Loop(1).IsOn());
    EXPECT_EQ(Page(1).GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_ON));
    EXPECT_EQ(m_scan.Board().CountTransfers(IntWord(105), 1), 1);
    // Its output is the loop's now, and cannot change under it.
    CRecordingCmdUI state;
    state.m_nID = IDC_COMBO_FEEDBACK_CHANNEL_OUT;
    Page(1).OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    EXPECT_EQ(state.m_iEnabled, 0);

    // A board that does not end the loop leaves it on.
    m_scan.Board().SetNoEcho(DO_INVALIDATE_3rd_FEEDBACK);
    Click(1, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(Loop(1).IsOn());
    m_scan.Board().SetResponse({DO_INVALIDATE_3rd_FEEDBACK, true, 0, {}});
    m_scan.Board().ClearTransfers();
    Click(1, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_FALSE(Loop(1).IsOn());
    EXPECT_EQ(Actions(DO_INVALIDATE_3rd_FEEDBACK), 1);

    // While scanning the DSP thread ends it between lines; an on withdraws the pending off.
    Click(1, IDC_BUTTON_FEEDBACK_ON_OFF);
    m_scan.m_micro.m_bAcquisitionStopped = false;
    m_scan.m_thread.Get().SetAction(THREAD_DO_SCANXY);
    m_scan.Board().ClearTransfers();
    Click(1, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(Loop(1).m_bSwitchOffPending);
    EXPECT_TRUE(Loop(1).IsOn());
    EXPECT_EQ(Page(1).GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_OFF));
    EXPECT_EQ(Actions(DO_INVALIDATE_3rd_FEEDBACK), 0);
    Page(1).SwitchLoop(true, false);
    EXPECT_FALSE(Loop(1).m_bSwitchOffPending);
    EXPECT_EQ(Page(1).GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_ON));
}

TEST_F(DialogFeedbackAuxiliarTest, ALoopInUseCannotBeSwitched)
{
    m_efm.m_bKPMActive = true;
    Click(0, IDC_BUTTON_FEEDBACK_ON_OFF);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], "This feedback loop is being used by KPM.");
    EXPECT_FALSE(Loop(0).IsOn());
    EXPECT_TRUE(m_scan.Board().GetTransfers().empty());
    // KPM holds only the 2nd loop.
    Click(2, IDC_BUTTON_FEEDBACK_ON_OFF);
    EXPECT_TRUE(Loop(2).IsOn());
    m_efm.m_bKPMActive = false;
    // So does a thermovoltage run, on or off.
    m_pDoc->m_pThermoVoltageSettings = new CThermoVoltageSettings;
    m_pDoc->m_pThermoVoltageSettings->SetActive(true);
    Click(0, IDC_BUTTON_FEEDBACK_ON_OFF);
    ASSERT_EQ(m_arrTexts.size(), 2u);
    EXPECT_EQ(m_arrTexts[1], "This feedback loop is being used by Thermovoltage.");
    EXPECT_FALSE(Loop(0).IsOn());
    m_pDoc->m_pThermoVoltageSettings->SetActive(false);

    // A loop that another loop reads cannot go off under it.
    CChannelsManagerInput& inputs = *m_pDoc->GetChannelsManagerInput();
    CChannelInput* pFourthOut = AddTestInputChannel(inputs, "4th Feedback Out", 3, 22);
    pFourthOut->SetEnabled(true);
    Loop(0).SetInputChannel(pFourthOut);
    Click(2, IDC_BUTTON_FEEDBACK_ON_OFF);
    ASSERT_EQ(m_arrTexts.size(), 3u);
    EXPECT_EQ(m_arrTexts[2], "This feedback loop is being used by 2nd feedback loop.");
    EXPECT_TRUE(Loop(2).IsOn());
}
