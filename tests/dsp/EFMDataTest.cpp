#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "DspTestFixture.h"
#include "acquisition/2ndFeedback.h"
#include "acquisition/2ndFeedbackPage.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogEFM.h"
#include "console/DockedBarHost.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
constexpr int INPUT_CHANNELS = 18;
constexpr int OUTPUT_CHANNELS = 16;

// A loop whose output channel another function drives: it refuses to switch on.
class CBusy2ndFeedback : public C2ndFeedback
{
public:
    using C2ndFeedback::C2ndFeedback;
    bool SwitchOnOff(bool bOn) override
    {
        ++m_iAsked;
        return bOn ? false : C2ndFeedback::SwitchOnOff(false);
    }
    int m_iAsked = 0;
};

// The panel page of a loop, as far as its switch goes.
class CSwitchingPage : public C2ndFeedbackPage
{
public:
    void OnLoopSwitched(bool bOn) override
    {
        if (C2ndFeedback* pLoop = Get2ndFeedback(m_iIndex))
            pLoop->SetOn(bOn);
    }
    int m_iIndex = 0;
};

// The loops' announcements to the panels.
struct LoopBroadcast_t
{
    WPARAM wParam;
    LPARAM lParam;
    bool bSend;
};
std::vector<LoopBroadcast_t> s_arrLoopBroadcasts;
void RecordLoopBroadcast(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    if (message == WM_2ND_FEEDBACK_CHANGED)
        s_arrLoopBroadcasts.push_back({wParam, lParam, bSend});
}

// A lock-in that keeps what it is given, as a unit without a board behind it would not.
class CStoringLockIn : public CCommonLockIn
{
public:
    explicit CStoringLockIn(int iUnit) : CCommonLockIn(iUnit) { m_lfCrystalFrequency = 100.0; }
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float fVolts, BOOL, BOOL) override
    {
        m_fAmplitude = fVolts;
        return true;
    }
};

// Windows that count the refresh orders (0x8057) they are given.
class CRefreshCounter : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_THREAD_UPDATE && wParam == 0 && lParam == 0)
            ++m_iRefreshes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int m_iRefreshes = 0;
};
class CCountingDialogEFM : public CDialogEFM
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_THREAD_UPDATE && wParam == 0 && lParam == 0)
            ++m_iRefreshes;
        return CDialogEFM::WindowProc(message, wParam, lParam);
    }
    int m_iRefreshes = 0;
};

// The acquisition document with 18 inputs and 16 outputs, the control unit with both lock-ins,
// the three auxiliary loops and the EFM data, registered where the program finds them. No EFM
// panel unless a test makes one.
class EFMDataTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        for (int i = 1; i <= INPUT_CHANNELS; ++i)
            AddTestInputChannel(*m_doc.GetChannelsManagerInput(), Name("Input", i), i - 1, i);
        for (int i = 1; i <= OUTPUT_CHANNELS; ++i)
            AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), Name("Output", i), i - 1);
        SetDADoc(&m_doc);
        for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
            m_unit.AddLockIn(i, std::make_unique<CStoringLockIn>(i));
        SetElectronics(&m_unit);
        for (int i = 0; i < EFM_AUXILIARY_LOOPS; ++i)
        {
            m_arrLoops.push_back(std::make_unique<C2ndFeedback>(i));
            Set2ndFeedback(i, m_arrLoops.back().get());
            m_pages[i].m_iIndex = i;
            SetDialogFeedbackAuxiliarPage(i, &m_pages[i]);
        }
        s_arrLoopBroadcasts.clear();
        SetPanelBroadcaster(&RecordLoopBroadcast);
        m_pData = std::make_unique<CEFMData>();
        SetEFMData(m_pData.get());
    }
    void TearDown() override
    {
        SetEFMData(nullptr);
        m_pData.reset();
        SetDialogEFM(nullptr);
        for (int i = 0; i < EFM_AUXILIARY_LOOPS; ++i)
        {
            Set2ndFeedback(i, nullptr);
            SetDialogFeedbackAuxiliarPageWindow(i, nullptr);
            SetDialogFeedbackAuxiliarPage(i, nullptr);
        }
        SetPanelBroadcaster(nullptr);
        SetDialogDynamicSmallWindow(1, nullptr);
        SetElectronics(nullptr);
        SetDADoc(nullptr);
        DspTest::TearDown();
    }

    static CString Name(const char* pszKind, int i)
    {
        CString name;
        name.Format("%s %d", pszKind, i);
        return name;
    }
    CCommonLockIn& LockIn() { return *m_unit.GetLockIn(1); }
    C2ndFeedback& Loop(int i) { return *m_arrLoops[static_cast<std::size_t>(i)]; }
    void ReplaceLoop(int i, std::unique_ptr<C2ndFeedback> pLoop)
    {
        m_arrLoops[static_cast<std::size_t>(i)] = std::move(pLoop);
        Set2ndFeedback(i, m_arrLoops[static_cast<std::size_t>(i)].get());
    }
    // EFM on, and KPM on a loop, with the EFM panel (whose sweep output is output 4) registered.
    void StartKPM(CDialogEFM& panel)
    {
        SetDialogEFM(&panel);
        m_pData->SetEFMActive(true);
        ASSERT_TRUE(m_pData->SetKPMActive(true));
    }

    CDADoc m_doc;
    CElectronics m_unit;
    std::vector<std::unique_ptr<C2ndFeedback>> m_arrLoops;
    CSwitchingPage m_pages[EFM_AUXILIARY_LOOPS];
    std::unique_ptr<CEFMData> m_pData;
};

TEST_F(EFMDataTest, TimeConstantsAreTheLockInsFilterInMilliseconds)
{
    EXPECT_EQ(m_pData->SetTimeConstant(10.0), 100);
    EXPECT_EQ(LockIn().m_iFilterOut, 100);
    EXPECT_EQ(m_pData->GetTimeConstant(), 10.0);
    // 1000 / 3 truncated.
    EXPECT_EQ(m_pData->SetTimeConstant(3.0), 333);
    EXPECT_EQ(m_pData->GetTimeConstant(), 1000.0 / 333);
    // Far below a microsecond the filter keeps to the int range.
    EXPECT_EQ(m_pData->SetTimeConstant(1e-12), std::numeric_limits<int>::max());
    // A lock-in without its unit reports the filter 0.
    LockIn().m_iFilterOut = 0;
    EXPECT_EQ(m_pData->GetTimeConstant(), 1000.0);

    LockIn().m_iFilterOut = 250;
    for (const double lfMilliseconds : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(m_pData->SetTimeConstant(lfMilliseconds), 0) << lfMilliseconds;
    EXPECT_EQ(LockIn().m_iFilterOut, 250);
    EXPECT_EQ(CountLogLines("[CEFMData::SetTimeConstant] Refused the time constant"), 3);
    EXPECT_EQ(CountLogLines("Refused the time constant -5 ms: not above 0"), 1);

    SetElectronics(nullptr);
    EXPECT_EQ(m_pData->SetTimeConstant(10.0), 0);
    EXPECT_EQ(m_pData->GetTimeConstant(), 1000.0);
}

TEST_F(EFMDataTest, TheOtherLockInSettingsPassThroughOrAnswerFixedValues)
{
    m_pData->SetAmplitude(0.25f);
    m_pData->SetFrequency(100000.0);
    m_pData->SetPhase(-90.0);
    m_pData->SetGainIn(3);
    m_pData->SetGainOut(2);
    EXPECT_EQ(m_pData->GetAmplitude(), 0.25f);
    // A 2^32 word over 100 MHz truncates: 4294967 and just under 100 kHz.
    EXPECT_EQ(LockIn().m_iFreq, 4294967);
    EXPECT_NEAR(m_pData->GetFrequency(), 99999.99, 0.01);
    EXPECT_LT(m_pData->GetFrequency(), 100000.0);
    EXPECT_EQ(m_pData->GetPhase(), 270.0f);
    EXPECT_EQ(m_pData->GetGainIn(), 3);
    EXPECT_EQ(m_pData->GetGainOut(), 2);
    EXPECT_EQ(LockIn().m_iGainOutY, 2);
    // Lock-in 0 is not EFM's.
    EXPECT_EQ(m_unit.GetLockIn(0)->m_iGainIn, 0);

    SetElectronics(nullptr);
    m_pData->SetAmplitude(1.0f);
    m_pData->SetGainOut(5);
    EXPECT_EQ(m_pData->GetAmplitude(), 0.0f);
    EXPECT_EQ(m_pData->GetFrequency(), 0.0);
    EXPECT_EQ(m_pData->GetPhase(), 0.0f);
    EXPECT_EQ(m_pData->GetGainIn(), 1);
    EXPECT_EQ(m_pData->GetGainOut(), 1);
    EXPECT_EQ(LockIn().m_iGainOutX, 2);
}

TEST_F(EFMDataTest, TheLockInHoldsTheInputModeWhileEFMIsOn)
{
    m_pData->SetInputMode(EFM_INPUT_EXTERNAL_IN);
    EXPECT_EQ(m_pData->m_iInputMode, EFM_INPUT_EXTERNAL_IN);
    EXPECT_EQ(LockIn().m_iInputMode, 0);

    m_pData->SetEFMActive(true);
    EXPECT_TRUE(m_pData->m_bEFMActive);
    EXPECT_TRUE(LockIn().m_bGeneralConmutationIn);
    EXPECT_EQ(LockIn().m_iInputMode, EFM_INPUT_EXTERNAL_IN);
    m_pData->SetInputMode(EFM_INPUT_FORCE);
    EXPECT_EQ(LockIn().m_iInputMode, EFM_INPUT_FORCE);
    EXPECT_EQ(m_pData->m_iInputMode, EFM_INPUT_EXTERNAL_IN);
    EXPECT_EQ(m_pData->GetInputMode(), EFM_INPUT_FORCE);

    m_pData->SetEFMActive(false);
    EXPECT_FALSE(LockIn().m_bGeneralConmutationIn);
    EXPECT_EQ(m_pData->GetInputMode(), EFM_INPUT_EXTERNAL_IN);
}

TEST_F(EFMDataTest, GainsBelongToTheInputMode)
{
    m_pData->m_lfForceGradientP = 7.0;
    m_pData->m_lfForceGradientI = 8.0;
    m_pData->SetInputMode(EFM_INPUT_FORCE);
    m_pData->SetP(1.5);
    m_pData->SetI(2.5);
    EXPECT_EQ(m_pData->m_lfForceP, 1.5);
    EXPECT_EQ(m_pData->m_lfForceI, 2.5);
    EXPECT_EQ(m_pData->GetP(false), 1.5);
    m_pData->SetInputMode(EFM_INPUT_EXTERNAL_IN);
    m_pData->SetI(3.5);
    EXPECT_EQ(m_pData->m_lfExternalInI, 3.5);
    EXPECT_EQ(m_pData->GetI(false), 3.5);

    // An input outside 0 .. 2 stores nothing and reads the force gradient's gains.
    m_pData->SetInputMode(5);
    m_pData->SetP(9.0);
    m_pData->SetI(9.0);
    EXPECT_EQ(m_pData->GetP(false), 7.0);
    EXPECT_EQ(m_pData->GetI(false), 8.0);
    for (const double lfGain :
         {m_pData->m_lfForceP, m_pData->m_lfForceI, m_pData->m_lfExternalInP, m_pData->m_lfExternalInI,
          m_pData->m_lfForceGradientP, m_pData->m_lfForceGradientI})
        EXPECT_NE(lfGain, 9.0);
    // Without KPM the loop is not touched.
    EXPECT_EQ(Loop(0).GetP(), 0.0);
}

TEST_F(EFMDataTest, KPMLimitsAreTheVoltsInDACUnitsOfTheSweepOutput)
{
    CDialogEFM panel;
    ASSERT_NE(panel.GetIVSettings()->GetOutputChannel(), nullptr);
    EXPECT_EQ(panel.GetIVSettings()->GetOutputChannel()->GetName(), "Output 4");
    // Only stored while KPM is off.
    m_pData->SetBiasDCMax(5.0);
    StartKPM(panel);
    EXPECT_EQ(Loop(0).m_iMinOutput, -32767);
    EXPECT_EQ(Loop(0).m_iMaxOutput, 32767);

    m_pData->SetBiasDCMax(5.0);
    EXPECT_EQ(Loop(0).m_iMinOutput, -16384);
    EXPECT_EQ(Loop(0).m_iMaxOutput, 16384);
    // Truncated toward zero: 1.0001 V is 3277.1 units.
    m_pData->SetBiasDCMax(1.0001);
    EXPECT_EQ(Loop(0).m_iMaxOutput, 3277);
    EXPECT_EQ(Loop(0).m_iMinOutput, -3277);

    m_pData->SetEFMActive(false);
    m_pData->SetBiasDCMax(2.5);
    EXPECT_EQ(m_pData->m_lfBiasDCMax, 2.5);
    EXPECT_EQ(Loop(0).m_iMaxOutput, 3277);

    // Without the panel there is no scale to limit by: the limit is only stored, and logged.
    m_pData->SetEFMActive(true);
    SetDialogEFM(nullptr);
    m_pData->SetBiasDCMax(4.0);
    EXPECT_EQ(Loop(0).m_iMaxOutput, 3277);
    EXPECT_EQ(CountLogLines("[CEFMData::SetBiasDCMax] No KPM loop or no sweep output"), 1);
}

TEST_F(EFMDataTest, KPMTakesLoop1WhenLoop0IsOnAndSetsItUp)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CRefreshCounter page;
    ASSERT_TRUE(page.Create(nullptr, "Page 1", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 60), nullptr, 0));
    SetDialogFeedbackAuxiliarPageWindow(1, page.GetSafeHwnd());
    // Loop 0 drives an output of its own, or loop 1 could not take output 4.
    Loop(0).SetOutputChannelNumber(5);
    Loop(0).SetOn(true);
    m_pData->m_iAuxiliaryLoop = 2;
    m_pData->m_lfForceGradientP = 0.75;
    m_pData->m_lfForceGradientI = 0.125;
    m_pData->SetEFMActive(true);
    s_arrLoopBroadcasts.clear();

    ASSERT_TRUE(m_pData->SetKPMActive(true));
    EXPECT_TRUE(m_pData->m_bKPMActive);
    EXPECT_EQ(m_pData->m_iAuxiliaryLoop, 1);
    EXPECT_TRUE(Loop(1).IsOn());
    EXPECT_FALSE(Loop(2).IsOn());
    EXPECT_EQ(Loop(1).GetSetPoint(), 0.0);
    EXPECT_EQ(Loop(1).GetP(), 0.75);
    EXPECT_EQ(Loop(1).GetI(), 0.125);
    // Lock-in 1's X signal is DSP channel 12, so input 13; the output is number 4.
    ASSERT_NE(Loop(1).GetInputChannel(), nullptr);
    EXPECT_EQ(Loop(1).GetInputChannel()->GetName(), "Input 13");
    ASSERT_NE(Loop(1).GetOutputChannel(), nullptr);
    EXPECT_EQ(Loop(1).GetOutputChannel()->GetName(), "Output 4");
    // The switch is posted, the parameters are sent; the output was number 4 already.
    const std::vector<WPARAM> arrExpected = {SECOND_FEEDBACK_ON_OFF, SECOND_FEEDBACK_SET_POINT,
                                             SECOND_FEEDBACK_P, SECOND_FEEDBACK_I,
                                             SECOND_FEEDBACK_INPUT_CHANNEL};
    ASSERT_EQ(s_arrLoopBroadcasts.size(), arrExpected.size());
    for (std::size_t i = 0; i < arrExpected.size(); ++i)
    {
        EXPECT_EQ(s_arrLoopBroadcasts[i].wParam, arrExpected[i]);
        EXPECT_EQ(s_arrLoopBroadcasts[i].lParam, 1);
        EXPECT_EQ(s_arrLoopBroadcasts[i].bSend, arrExpected[i] != SECOND_FEEDBACK_ON_OFF);
    }
    EXPECT_TRUE(PumpMessagesUntil([&] { return page.m_iRefreshes == 1; }, TEST_BOUND_MS));

    // While EFM and KPM are on the loop takes the gains too.
    m_pData->SetP(4.0);
    EXPECT_EQ(Loop(1).GetP(), 4.0);
    EXPECT_EQ(m_pData->GetP(true), 4.0);
    EXPECT_EQ(m_pData->m_lfForceGradientP, 4.0);

    ASSERT_TRUE(m_pData->SetKPMActive(false));
    EXPECT_FALSE(m_pData->m_bKPMActive);
    EXPECT_FALSE(Loop(1).IsOn());
    EXPECT_TRUE(Loop(0).IsOn());
    EXPECT_EQ(m_pData->m_iAuxiliaryLoop, 1);
    SetDialogFeedbackAuxiliarPageWindow(1, nullptr);
    page.DestroyWindow();
}

// The loop KPM borrows was someone's: KPM off, and an acquisition ending under KPM, give it back
// the set point, gains and channels it had, while what was typed for KPM stays with KPM.
TEST_F(EFMDataTest, KPMGivesItsLoopBackAsItWas)
{
    Loop(0).SetSetPoint(0.3);
    Loop(0).SetP(2.0);
    Loop(0).SetI(0.5);
    Loop(0).SetInputChannel(m_doc.GetChannelsManagerInput()->GetChannelByName("Input 3", true));
    Loop(0).SetOutputChannelNumber(6);
    // KPM's input is acquired too.
    m_doc.GetChannelsManagerInput()->GetChannelByPrimaryNumber(13)->SetEnabled(true);
    m_pData->m_lfForceGradientP = 0.75;
    m_pData->SetEFMActive(true);
    for (const bool bByFinish : {false, true})
    {
        ASSERT_TRUE(m_pData->SetKPMActive(true)) << bByFinish;
        ASSERT_EQ(m_pData->m_iAuxiliaryLoop, 0);
        ASSERT_EQ(Loop(0).GetInputChannelName(), "Input 13");
        ASSERT_EQ(Loop(0).GetOutputChannelNumber(), 4);
        m_pData->SetP(4.0);
        if (bByFinish)
        {
            SetEFMData(nullptr);
            m_pData.reset();
        }
        else
            ASSERT_TRUE(m_pData->SetKPMActive(false));
        EXPECT_FALSE(Loop(0).IsOn() && !bByFinish) << bByFinish;
        EXPECT_EQ(Loop(0).GetSetPoint(), 0.3) << bByFinish;
        EXPECT_EQ(Loop(0).GetP(), 2.0) << bByFinish;
        EXPECT_EQ(Loop(0).GetI(), 0.5) << bByFinish;
        EXPECT_EQ(Loop(0).GetInputChannelName(), "Input 3") << bByFinish;
        EXPECT_EQ(Loop(0).GetOutputChannelNumber(), 6) << bByFinish;
        if (!bByFinish)
        {
            EXPECT_EQ(m_pData->m_lfForceGradientP, 4.0);
        }
        Loop(0).SetOn(false);
    }
}

TEST_F(EFMDataTest, KPMFailsWithoutAFreeLoopOrWhenTheFreeOneRefuses)
{
    m_pData->SetEFMActive(true);
    auto pBusy = std::make_unique<CBusy2ndFeedback>(0);
    CBusy2ndFeedback& busy = *pBusy;
    ReplaceLoop(0, std::move(pBusy));
    m_pData->m_iAuxiliaryLoop = 2;
    // The first free loop refuses: loop 1, free as well, is not tried.
    EXPECT_FALSE(m_pData->SetKPMActive(true));
    EXPECT_EQ(busy.m_iAsked, 1);
    EXPECT_FALSE(Loop(1).IsOn());
    EXPECT_FALSE(m_pData->m_bKPMActive);
    EXPECT_EQ(m_pData->m_iAuxiliaryLoop, 0);

    // Every loop on, or missing.
    Loop(1).SetOn(true);
    Loop(2).SetOn(true);
    s_arrLoopBroadcasts.clear();
    Set2ndFeedback(0, nullptr);
    EXPECT_FALSE(m_pData->SetKPMActive(true));
    EXPECT_FALSE(m_pData->m_bKPMActive);
    EXPECT_EQ(busy.m_iAsked, 1);
    EXPECT_TRUE(s_arrLoopBroadcasts.empty());
}

TEST_F(EFMDataTest, EnablingEFMRefreshesThePanelAndTheSecondDynamicBar)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 600)));
    CCountingDialogEFM panel;
    ASSERT_TRUE(panel.Create(pFrame, IDD_DIALOG_EFM, CBRS_LEFT, IDD_DIALOG_EFM));
    SetDialogEFM(&panel);
    CRefreshCounter bar;
    ASSERT_TRUE(bar.Create(nullptr, "Dynamic 2", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 60), nullptr, 0));
    SetDialogDynamicSmallWindow(1, bar.GetSafeHwnd());
    m_pData->SetEFMActive(true);
    // Without lock-in 1 EFM still switches and the panels are told.
    SetElectronics(nullptr);
    m_pData->SetEFMActive(false);
    EXPECT_FALSE(m_pData->m_bEFMActive);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return panel.m_iRefreshes == 2 && bar.m_iRefreshes == 2; }, TEST_BOUND_MS));
    SetDialogDynamicSmallWindow(1, nullptr);
    SetDialogEFM(nullptr);
    bar.DestroyWindow();
    panel.DestroyWindow();
    pFrame->DestroyWindow();
}

TEST_F(EFMDataTest, ChannelsAreDefinedAsCopiesUnderANewName)
{
    CChannelsManagerInput& inputs = *m_doc.GetChannelsManagerInput();
    auto* pSource = dynamic_cast<CChannelInput*>(inputs.GetChannelByNumber(3));
    ASSERT_NE(pSource, nullptr);
    pSource->SetUnit("mV", 1000.0, 2.0, -1);
    pSource->SetUnitIndex(1);
    pSource->SetEnabled(true);
    CChannel* pTarget = inputs.GetChannelByNumber(7);
    const int iChannels = inputs.GetChannelCount();

    m_pData->SetSurfacePotentialChannel(pTarget, pSource, "Surface Potential");
    EXPECT_EQ(inputs.GetChannelCount(), iChannels);
    EXPECT_EQ(pTarget->GetName(), "Surface Potential");
    EXPECT_EQ(pTarget->GetUnitName(), "mV");
    EXPECT_EQ(pTarget->GetCurrentFactor(), 1000.0);
    EXPECT_EQ(pTarget->GetCurrentOffset(), 2.0);
    EXPECT_EQ(inputs.FindChannel("Surface Potential"), pTarget);

    pSource->SetEnabled(false);
    m_pData->SetSurfacePotentialChannel(nullptr, pSource, "Surface Potential Retrace");
    EXPECT_EQ(inputs.GetChannelCount(), iChannels + 1);
    const auto* pNew = dynamic_cast<const CChannelInput*>(inputs.FindChannel("Surface Potential Retrace"));
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsEnabled());
    EXPECT_EQ(pNew->GetUnitName(), "mV");
    // Not a primary channel.
    EXPECT_EQ(inputs.GetChannelByNumber(INPUT_CHANNELS + 1), nullptr);
}

TEST_F(EFMDataTest, GainsAreReadAndWrittenBack)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string strUser = folder.WriteFile(
        "User.ini", "[EFM Settings]\n\n    Force Gradient P: 0.5\n    Force Gradient I: 0.25\n"
                    "    Force P: 2\n    Force I: 3\n    External In P: 4\n    External In I: 5\n");
    CIniFile ini(strUser.c_str(), "", true, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    ini.m_bWarningsOff = true;
    SetIniFile(&ini);
    {
        CEFMData data;
        EXPECT_EQ(data.m_lfForceGradientP, 0.5);
        EXPECT_EQ(data.m_lfForceGradientI, 0.25);
        EXPECT_EQ(data.m_lfForceP, 2.0);
        EXPECT_EQ(data.m_lfExternalInI, 5.0);
        EXPECT_EQ(data.m_iInputMode, EFM_INPUT_FORCE_GRADIENT);
        EXPECT_FALSE(data.m_bEFMActive);
        EXPECT_FALSE(data.m_bKPMActive);
        EXPECT_EQ(data.m_lfBiasDCMax, 5.0);
        EXPECT_EQ(data.m_iAuxiliaryLoop, 0);
        data.SetInputMode(EFM_INPUT_FORCE);
        data.SetI(6.5);
    }
    EXPECT_EQ(ini.GetNumber(EFM_SETTINGS_SECTION, "Force I"), 6.5);
    EXPECT_EQ(ini.GetNumber(EFM_SETTINGS_SECTION, "Force Gradient P"), 0.5);
    SetIniFile(nullptr);
}
} // namespace

namespace
{
// The lock-in's X and Y inputs in mV a count, on their primaries "Channel 13" and "Channel 14", and
// a sweep whose point j of the half-range r (mV) reads (fx(b), fy(b)) at the bias b.
class EFMFitPhaseTest : public EFMDataTest
{
protected:
    void SetUp() override
    {
        EFMDataTest::SetUp();
        CChannelsManagerInput& inputs = *m_doc.GetChannelsManagerInput();
        AddTestInputChannel(inputs, "X", 40, 13, "Channel 13", PRIMARY_GROUP_STANDARD, false, 0.001);
        AddTestInputChannel(inputs, "Y", 41, 14, "Channel 14", PRIMARY_GROUP_STANDARD, false, 0.001);
    }
    template <typename FX, typename FY> void FillSweep(double r, FX fx, FY fy)
    {
        for (int j = 0; j < CDialogEFM::SWEEP_POINTS; ++j)
        {
            const double b = j * (2.0 * r / CDialogEFM::SWEEP_POINTS) - r;
            m_sweep.m_ppChannelData[12][static_cast<std::size_t>(j)] = static_cast<int>(std::lround(fx(b)));
            m_sweep.m_ppChannelData[13][static_cast<std::size_t>(j)] = static_cast<int>(std::lround(fy(b)));
        }
    }
    CIVSettings m_sweep;
};
} // namespace

TEST_F(EFMFitPhaseTest, ASweepBelowTheSignalMaximumTurnsThePhaseAtOnce)
{
    LockIn().SetPhase(330.0f, FALSE, FALSE);
    FillSweep(
        1000.0, [](double b) { return 0.5 * b; }, [](double b) { return 0.5 * b; });
    double lfSignal = 0.0;
    EXPECT_FALSE(m_pData->FitPhase(m_sweep, 1000.0, 0, &lfSignal));
    // 330 + 45 degrees comes back by one turn; the signal is the fit's at the bias maximum (5 V).
    EXPECT_NEAR(LockIn().GetPhase(), 15.0f, 0.01f);
    EXPECT_NEAR(lfSignal, std::hypot(2500.0, 2500.0), 1.0);
}

TEST_F(EFMFitPhaseTest, SaturatedSweepsAskForTwoMoreAndTheThirdFitsWhatWasKept)
{
    LockIn().SetPhase(10.0f, FALSE, FALSE);
    FillSweep(
        3000.0, [](double b) { return 2.0 * b; }, [](double) { return 0.0; });
    for (const int iAttempt : {0, 1})
    {
        double lfSignal = 0.0;
        EXPECT_TRUE(m_pData->FitPhase(m_sweep, 3000.0, iAttempt, &lfSignal)) << iAttempt;
        EXPECT_NEAR(lfSignal, 6000.0, 2.0) << iAttempt;
        EXPECT_FLOAT_EQ(LockIn().GetPhase(), 10.0f);
    }
    double lfSignal = 0.0;
    EXPECT_FALSE(m_pData->FitPhase(m_sweep, 3000.0, 2, &lfSignal));
    EXPECT_NEAR(LockIn().GetPhase(), 10.0f, 0.01f);
    EXPECT_NEAR(lfSignal, 10000.0, 2.0);
    // Without the lock-in there is nothing to fit.
    SetElectronics(nullptr);
    EXPECT_FALSE(m_pData->FitPhase(m_sweep, 3000.0, 0, &lfSignal));
    EXPECT_EQ(lfSignal, 0.0);
}

TEST(DialogEFMTune, TheSweepSpansThreeTimesTheAmplitudeWithinItsLimitsAndTheGainsBringTheSignalToItsMaximum)
{
    const struct
    {
        double lfAmplitudeMV;
        double lfHalfRangeMV;
    } ranges[] = {{200.0, 1000.0}, {1000.0, 3000.0}, {2000.0, 5000.0}, {0.0, 1000.0}};
    for (const auto& range : ranges)
        EXPECT_EQ(CDialogEFM::SweepHalfRange(range.lfAmplitudeMV), range.lfHalfRangeMV)
            << range.lfAmplitudeMV;

    const struct
    {
        double lfSignalMax;
        double lfSignal;
        int iGainIn;
        int iGainOut;
        int iExpectedIn;
        int iExpectedOut;
    } gains[] = {
        // G = 10: the input gain goes first, 5 snapping down to 3, then 10 / 3 down to 2.
        {1.0, 5000.0, 10, 5, 3, 2},
        // G = 2, below 2 x 2: the output gain goes first, 1 down to 1, then 2 / 1 gives 2.
        {1.0, 500.0, 1, 1, 2, 1},
        // G = 1000: both at their largest.
        {5.0, 50.0, 10, 1, 100, 10},
        // No signal: the gains stay.
        {1.0, 0.0, 30, 2, 30, 2},
    };
    for (const auto& c : gains)
    {
        int iIn = c.iGainIn;
        int iOut = c.iGainOut;
        CDialogEFM::AdjustGains(c.lfSignalMax, c.lfSignal, &iIn, &iOut);
        EXPECT_EQ(iIn, c.iExpectedIn) << c.lfSignal;
        EXPECT_EQ(iOut, c.iExpectedOut) << c.lfSignal;
    }
}

namespace
{
// The bar docked in a frame of its own over the fixture's EFM data, lock-ins and loops, every box
// recorded and answered OK.
class DialogEFMTest : public EFMDataTest, protected CDockedBarHost<CDialogEFM>
{
protected:
    void SetUp() override
    {
        EFMDataTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
        LockIn().SetFrequencyHz(10000.0, 0, 0, FALSE, FALSE);
        ASSERT_TRUE(OpenFrame(800));
        m_pBar = std::make_unique<CDialogEFM>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_EFM));
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetMessageBoxTestHook({});
        EFMDataTest::TearDown();
    }
    CNumericColorEdit& Edit(int iEdit) { return *m_pBar->GetEdit(iEdit); }
    void Type(int iEdit, double lfValue)
    {
        Edit(iEdit).SetValue(lfValue);
        m_pBar->OnEditChanged(&Edit(iEdit));
    }

    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogEFMTest, EditsReachTheSecondUnitAndAPhaseIsAppliedInWholeDegrees)
{
    EXPECT_EQ(m_pBar->GetWindowTextLength(), static_cast<int>(strlen(CDialogEFM::CAPTION)));
    EXPECT_EQ(GetDialogEFM(), m_pBar.get());
    // The phase box is Auto at first; off, the typed phase goes.
    m_pBar->CheckDlgButton(IDC_CHECK_PHASE, BST_UNCHECKED);
    Type(CDialogEFM::EDIT_PHASE, 45.7);
    EXPECT_FLOAT_EQ(LockIn().GetPhase(), 45.0f);
    Type(CDialogEFM::EDIT_AMPLITUDE, 250.0);
    EXPECT_FLOAT_EQ(LockIn().GetAmplitude(), 0.25f);
    Type(CDialogEFM::EDIT_GAIN_IN, 10.0);
    EXPECT_EQ(LockIn().m_iGainIn, 10);
    Type(CDialogEFM::EDIT_EFM_SIGNAL, 2.0);
    EXPECT_EQ(m_pData->m_lfEFMSignalMax, 2.0);

    // Only the second unit's notices reach the bar.
    LockIn().SetAmplitude(0.5f, FALSE, FALSE);
    m_pBar->SendMessage(WM_LOCKIN_CHANGED, CCommonLockIn::LOCKIN_CHANGED_AMPLITUDE, 0);
    EXPECT_EQ(Edit(CDialogEFM::EDIT_AMPLITUDE).GetValue(), 250.0);
    m_pBar->SendMessage(WM_LOCKIN_CHANGED, CCommonLockIn::LOCKIN_CHANGED_AMPLITUDE, 1);
    EXPECT_EQ(Edit(CDialogEFM::EDIT_AMPLITUDE).GetValue(), 500.0);
}

TEST_F(DialogEFMTest, EFMNeedsTheFirstUnitOnAndSwitchingItOffReleasesKPMFirst)
{
    m_pBar->OnKPM();
    m_pBar->OnEFMActive();
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{CDialogEFM::NO_EFM_TEXT, CDialogEFM::NO_DYNAMIC_TEXT}));
    EXPECT_FALSE(m_pData->m_bEFMActive);

    m_unit.GetLockIn(0)->SetActive(true);
    m_pBar->OnEFMActive();
    ASSERT_TRUE(m_pData->m_bEFMActive);
    m_pBar->OnKPM();
    ASSERT_TRUE(m_pData->m_bKPMActive);
    EXPECT_TRUE(Loop(0).IsOn());

    m_pBar->OnEFMActive();
    EXPECT_FALSE(m_pData->m_bEFMActive);
    EXPECT_FALSE(m_pData->m_bKPMActive);
    EXPECT_FALSE(Loop(0).IsOn());
    EXPECT_EQ(m_arrBoxes.size(), 2u);
}

TEST_F(DialogEFMTest, ATuneWhoseSweepIsRefusedStopsAtOnceWithTheValuesBeforeIt)
{
    m_unit.GetLockIn(0)->SetActive(true);
    m_pBar->OnEFMActive();
    for (const UINT nID : {IDC_CHECK_PHASE, IDC_CHECK_GAIN_IN, IDC_CHECK_GAIN_OUT})
        m_pBar->CheckDlgButton(static_cast<int>(nID), BST_UNCHECKED);
    Type(CDialogEFM::EDIT_GAIN_IN, 30.0);
    Type(CDialogEFM::EDIT_PHASE, 120.0);
    m_pBar->OnTuneSystem();
    // Without the channels viewer no curve is taken.
    EXPECT_FALSE(m_pBar->IsTuning());
    EXPECT_TRUE(m_pBar->IsWindowEnabled());
    EXPECT_EQ(LockIn().m_iGainIn, 30);
    EXPECT_FLOAT_EQ(LockIn().GetPhase(), 120.0f);
    EXPECT_EQ(CountLogLines("[CDialogEFM::AbortTune]"), 1);
}
