#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageFZ.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "dsp/Dsp.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Icon.h"
#include "resources/Resource.h"

namespace fs = std::filesystem;

namespace
{
constexpr UINT VIEW_COMMANDS[CURVE_KIND_COUNT] = {ID_VIEW_FZ, ID_VIEW_IZ, ID_VIEW_IV, ID_VIEW_ZV, ID_VIEW_GC};

// The settings page of a kind's sheet at the Advanced level, on the simulated board.
class PageFZTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, IDOK);
        ASSERT_TRUE(StartProgram("PageFZ"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        ASSERT_TRUE(HoldTheScan());
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    CCurveAcqSettings* Settings(int iKind) { return GetCurveDAData(iKind)->m_pSettings; }
    // The kind's frame opened at the Advanced level with its settings page shown.
    CPageFZ* Open(int iKind)
    {
        GetCurveDAData(iKind)->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
        m_pFrame->SendMessage(WM_COMMAND, VIEW_COMMANDS[iKind], 0);
        PumpPendingMessages();
        CPSFrameFZ* pCurveFrame = m_pFrame->GetCurveFrame(iKind);
        return pCurveFrame ? pCurveFrame->GetKindPage() : nullptr;
    }
    void Close(int iKind)
    {
        m_pFrame->SendMessage(WM_COMMAND, VIEW_COMMANDS[iKind], 0);
        PumpPendingMessages();
    }
    static void Type(CPageFZ* pPage, CPageFZ::Edit_e eEdit, double lfValue)
    {
        pPage->GetEdit(eEdit)->SetValue(lfValue);
    }
    static void Enter(CPageFZ* pPage, CPageFZ::Edit_e eEdit, double lfValue)
    {
        Type(pPage, eEdit, lfValue);
        pPage->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pPage->GetEdit(eEdit)));
    }
    static void Click(CPageFZ* pPage, UINT nID, bool bCheck)
    {
        pPage->CheckDlgButton(static_cast<int>(nID), bCheck ? 1 : 0);
        pPage->SendMessage(WM_COMMAND, nID, 0);
    }
    static double Shown(CPageFZ* pPage, CPageFZ::Edit_e eEdit) { return pPage->GetEdit(eEdit)->GetValue(); }
    static bool Lists(const CComboBox& combo, const CString& strText)
    {
        for (int i = 0; i < combo.GetCount(); ++i)
        {
            CString strItem;
            combo.GetLBText(i, strItem);
            if (strItem == strText)
                return true;
        }
        return false;
    }
    static double SamplingFrequency() { return GetDsp()->GetSamplingFrequency(); }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST_F(PageFZTest, TheTotalTimeFollowsTheCountsTheRampsTheWaitsAndTheRecoverTimes)
{
    CCurveAcqSettings* pFZ = Settings(CURVE_KIND_FZ);
    pFZ->m_bForwardAndBackward = true;
    pFZ->m_lfWaitTime = 0.0;
    pFZ->m_lfInitialWaitTime = 0.0;
    pFZ->m_bRecoverTimeEnable = false;
    pFZ->m_bAtomTrackingActive = false;
    pFZ->m_iNumberOfPoints = 256;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    const double fs = SamplingFrequency();
    ASSERT_GT(fs, 0.0);
    Type(pPage, CPageFZ::EDIT_NUMBER, 10);
    Type(pPage, CPageFZ::EDIT_SAMPLES, 4);
    // 256 points of 4 samples, 10 curves, both ramps.
    const auto ramp = static_cast<std::int64_t>(256.0 * 4 * 10 * 1000 / fs);
    EXPECT_EQ(pPage->ComputeTotalTime(), 2 * ramp);
    EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_TOTAL_TIME), static_cast<double>(2 * ramp));
    EXPECT_EQ(pFZ->m_iCurveTime, 2 * ramp);
    EXPECT_EQ(pFZ->m_iPageCurveTime, 2 * ramp);
    // Feedback on between the curves: 50 ms after each but the last.
    Click(pPage, IDC_CHECK_RECOVER_ENABLE, true);
    EXPECT_FALSE(pPage->GetEdit(CPageFZ::EDIT_RECOVER_TIME)->IsReadOnly());
    Type(pPage, CPageFZ::EDIT_RECOVER_TIME, 50);
    EXPECT_EQ(pPage->ComputeTotalTime(), 2 * ramp + 50 * 9);
    EXPECT_EQ(pFZ->m_iCurveTime, 2 * ramp + 450);
    // The IV curves at each point: twice their ramps at the loop frequency, and their waits.
    CCurveWithIVsAcqSettings* pIVs = pFZ->GetCurveWithIVs();
    pIVs->m_iNumberOfIVPoints = 64;
    Type(pPage, CPageFZ::EDIT_IV_SAMPLES, 2);
    Type(pPage, CPageFZ::EDIT_IV_WAIT_TIME, 1.5);
    Type(pPage, CPageFZ::EDIT_IV_NUMBER, 3);
    EXPECT_EQ(pPage->ComputeIVTime(), static_cast<std::int64_t>(2.0 * 2 * 64 * 3 / fs * 1000.0 + 1.5 * 3));
    EXPECT_EQ(pIVs->m_iIVCurveTime, pPage->ComputeIVTime());
    Close(CURVE_KIND_FZ);

    // IV curves ramp 10 % beyond their ends: 100 points count 110.
    CCurveAcqSettings* pIV = Settings(CURVE_KIND_IV);
    pIV->m_bForwardAndBackward = false;
    pIV->m_bRecoverTimeEnable = false;
    pIV->m_lfInitialWaitTime = 0.0;
    pIV->m_bAtomTrackingActive = false;
    pIV->m_iNumberOfPoints = 100;
    pIV->m_iNumberOfCurves = 2;
    pPage = Open(CURVE_KIND_IV);
    ASSERT_NE(pPage, nullptr);
    Type(pPage, CPageFZ::EDIT_SAMPLES, 3);
    Type(pPage, CPageFZ::EDIT_OVERVOLTAGE, 10);
    EXPECT_EQ(pPage->ComputeTotalTime(), static_cast<std::int64_t>(110.0 * 3 * 2 * 1000 / fs));
}

TEST_F(PageFZTest, ACountTooLargeForThirtyTwoBitsStillGivesItsTime)
{
    CCurveAcqSettings* pFZ = Settings(CURVE_KIND_FZ);
    pFZ->m_bForwardAndBackward = false;
    pFZ->m_bRecoverTimeEnable = false;
    pFZ->m_lfInitialWaitTime = 0.0;
    pFZ->m_bAtomTrackingActive = false;
    pFZ->m_iNumberOfPoints = 4096;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    Type(pPage, CPageFZ::EDIT_NUMBER, 99999);
    Type(pPage, CPageFZ::EDIT_SAMPLES, 10000);
    const double fs = SamplingFrequency();
    EXPECT_EQ(pPage->ComputeTotalTime(), static_cast<std::int64_t>(99999.0 * 4096 * 10000 * 1000 / fs));
    EXPECT_GT(pPage->ComputeTotalTime(), 0);
    // A time beyond an int is held to it in the settings.
    EXPECT_EQ(pFZ->m_iCurveTime, 2147483647);
}

TEST_F(PageFZTest, EachFieldWritesItsSettingAtOnceAndTheSetUpWritesNothing)
{
    CCurveAcqSettings* pFZ = Settings(CURVE_KIND_FZ);
    // Stored values that the set-up must not write back over each other.
    pFZ->m_lfInitialValue = 100.0;
    pFZ->m_lfFinalValue = 80.0;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    EXPECT_DOUBLE_EQ(pFZ->m_lfFinalValue, 80.0);
    EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_BACKWARD), 80.0);
    // The first Z motion is both ramps'; the second changes the backward one only.
    Type(pPage, CPageFZ::EDIT_FORWARD, 150.0);
    EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_BACKWARD), 150.0);
    EXPECT_DOUBLE_EQ(pFZ->m_lfInitialValue, 150.0);
    EXPECT_DOUBLE_EQ(pFZ->m_lfFinalValue, 150.0);
    Type(pPage, CPageFZ::EDIT_BACKWARD, 120.0);
    EXPECT_DOUBLE_EQ(pFZ->m_lfInitialValue, 150.0);
    EXPECT_DOUBLE_EQ(pFZ->m_lfFinalValue, 120.0);
    Type(pPage, CPageFZ::EDIT_NUMBER, 7);
    EXPECT_EQ(pFZ->m_iNumberOfCurves, 7);
    EXPECT_EQ(pFZ->m_iNumberOfCurvesToAcquire, 7);
    Type(pPage, CPageFZ::EDIT_INITIAL_Z, 12.5);
    EXPECT_DOUBLE_EQ(pFZ->m_lfInitialZMotion, 12.5);
    Click(pPage, IDC_RADIO_FIRST_BACKWARD, true);
    EXPECT_FALSE(pFZ->m_bFirstForward);
    Click(pPage, IDC_CHECK_FZ_LIMIT, true);
    EXPECT_TRUE(pFZ->m_bLimitEnable);
    Click(pPage, IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT, true);
    EXPECT_EQ(pFZ->GetLimitType(), CURVE_LIMIT_RELATIVE_TO_MIN);
    Click(pPage, IDC_CHECK_FZ_IV, true);
    EXPECT_TRUE(pFZ->GetCurveWithIVs()->m_bIVEnable);
    EXPECT_TRUE(pPage->GetDlgItem(IDC_EDIT_FZ_IV_NUMBER)->IsWindowEnabled());
    Click(pPage, IDC_CHECK_FZ_IV, false);
    EXPECT_FALSE(pFZ->GetCurveWithIVs()->m_bIVEnable);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FZ_IV_NUMBER)->IsWindowEnabled());
    Close(CURVE_KIND_FZ);

    // The recover time with the feedback off reaches the board in whole milliseconds.
    pPage = Open(CURVE_KIND_IV);
    ASSERT_NE(pPage, nullptr);
    Click(pPage, IDC_CHECK_RECOVER_ENABLE, true);
    Type(pPage, CPageFZ::EDIT_RECOVER_TIME_OFF, 2.7);
    EXPECT_DOUBLE_EQ(Settings(CURVE_KIND_IV)->m_lfRecoverTimeFeedbackOff, 2.0);
}

TEST_F(PageFZTest, TheCountsAreHeldToTheirRanges)
{
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    struct
    {
        CPageFZ::Edit_e eEdit;
        double lfMinimum;
        double lfMaximum;
    } const cases[] = {{CPageFZ::EDIT_NUMBER, 1, 99999},
                       {CPageFZ::EDIT_SAMPLES, 1, 10000},
                       {CPageFZ::EDIT_IV_NUMBER, 1, 1000},
                       {CPageFZ::EDIT_IV_SAMPLES, 1, 10000}};
    for (const auto& test : cases)
    {
        EXPECT_DOUBLE_EQ(pPage->GetEdit(test.eEdit)->GetMinimum(), test.lfMinimum) << test.eEdit;
        EXPECT_DOUBLE_EQ(pPage->GetEdit(test.eEdit)->GetMaximum(), test.lfMaximum) << test.eEdit;
    }
    Close(CURVE_KIND_FZ);
    pPage = Open(CURVE_KIND_GC);
    ASSERT_NE(pPage, nullptr);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(CPageFZ::EDIT_DECAY)->GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(CPageFZ::EDIT_DECAY)->GetMaximum(), 100.0);
}

TEST_F(PageFZTest, ANumberOfCurvesAdjustedByTheRunsPreparationShowsOnThePageOfItsSettings)
{
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(GetCurveCountShower(CURVE_KIND_FZ), pPage);
    Enter(pPage, CPageFZ::EDIT_NUMBER, 3);
    // Another kind's settings (as the simple level's are another object) leave the field alone.
    Settings(CURVE_KIND_IZ)->m_iNumberOfCurvesToAcquire = 7;
    pPage->ShowAdjustedNumberOfCurves(Settings(CURVE_KIND_IZ));
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_NUMBER), 3.0);
    Settings(CURVE_KIND_FZ)->m_iNumberOfCurvesToAcquire = 5;
    GetCurveCountShower(CURVE_KIND_FZ)->ShowAdjustedNumberOfCurves(Settings(CURVE_KIND_FZ));
    EXPECT_TRUE(PumpMessagesUntil([pPage] { return Shown(pPage, CPageFZ::EDIT_NUMBER) == 5.0; }, 5000));
    Close(CURVE_KIND_FZ);
    EXPECT_EQ(GetCurveCountShower(CURVE_KIND_FZ), nullptr) << "a closed page stays registered";
}

TEST_F(PageFZTest, ATypedSpeedBecomesAWholeNumberOfSamplesAPoint)
{
    CCurveAcqSettings* pZV = Settings(CURVE_KIND_ZV);
    pZV->m_lfInitialValue = -500.0;
    pZV->m_lfFinalValue = 500.0;
    pZV->m_iNumberOfPoints = 128;
    CPageFZ* pPage = Open(CURVE_KIND_ZV);
    ASSERT_NE(pPage, nullptr);
    const double M = pPage->GetMaximumSpeed();
    ASSERT_DOUBLE_EQ(M, 1000.0 * SamplingFrequency() / 128);
    struct
    {
        double lfTyped;
        int iSamples;
    } const cases[] = {{0.7, 1}, {0.3, 3}, {2.0, 1}, {0.26, 4}};
    for (const auto& test : cases)
    {
        Enter(pPage, CPageFZ::EDIT_SPEED, test.lfTyped * M);
        EXPECT_EQ(pZV->m_iNumberOfSamples, test.iSamples) << test.lfTyped;
        EXPECT_NEAR(pZV->m_lfSpeed, M / test.iSamples, 1e-9 * M) << test.lfTyped;
        EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_SAMPLES), test.iSamples) << test.lfTyped;
    }
    // A step of the left arrow that still rounds to the same samples takes one sample more.
    CWnd* pBar = pPage->GetDlgItem(IDC_SCROLL_FZ_SPEED);
    ASSERT_NE(pBar, nullptr);
    Enter(pPage, CPageFZ::EDIT_SPEED, M / 4);
    pPage->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    EXPECT_EQ(pZV->m_iNumberOfSamples, 5);
    EXPECT_NEAR(pZV->m_lfSpeed, M / 5, 1e-9 * M);
    pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    EXPECT_EQ(pZV->m_iNumberOfSamples, 4);
    // Other scroll codes step nothing.
    pPage->SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    EXPECT_EQ(pZV->m_iNumberOfSamples, 4);

    // Without a span there is nothing to quantise against: the typed speed stays.
    Type(pPage, CPageFZ::EDIT_FORWARD, 500.0);
    ASSERT_DOUBLE_EQ(pPage->GetMaximumSpeed(), 0.0);
    Enter(pPage, CPageFZ::EDIT_SPEED, 42.0);
    EXPECT_DOUBLE_EQ(pZV->m_lfSpeed, 42.0);
    EXPECT_EQ(pZV->m_iNumberOfSamples, 4);
}

TEST_F(PageFZTest, OneRampHalvesTheSpeedAndTheCheckedDirectionChangesNothing)
{
    CCurveAcqSettings* pIV = Settings(CURVE_KIND_IV);
    pIV->m_bForwardAndBackward = true;
    pIV->m_lfInitialValue = -1000.0;
    pIV->m_lfFinalValue = 1000.0;
    pIV->m_iNumberOfPoints = 64;
    pIV->m_iNumberOfSamples = 2;
    CPageFZ* pPage = Open(CURVE_KIND_IV);
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->IsDlgButtonChecked(IDC_IV_BACKWARD_FORWARD));
    // The ramp's labels name its output, a volt one in millivolts.
    const CChannel* pOutput = pIV->GetOutputChannel();
    ASSERT_NE(pOutput, nullptr);
    const CString strUnit = pOutput->GetUnitName() == "V" ? CString("mV") : pOutput->GetUnitName();
    CString strLabel;
    pPage->GetDlgItemText(IDC_LABEL_Z_FWD, strLabel);
    EXPECT_EQ(strLabel, pOutput->GetName() + " value 1 (" + strUnit + "): ");
    pPage->GetDlgItemText(IDC_LABEL_SPEED, strLabel);
    EXPECT_EQ(strLabel, "Speed (" + strUnit + "/s): ");
    const double lfBoth = Shown(pPage, CPageFZ::EDIT_SPEED);
    ASSERT_GT(lfBoth, 0.0);
    Click(pPage, IDC_IV_BACKWARD_FORWARD, true);
    EXPECT_DOUBLE_EQ(Shown(pPage, CPageFZ::EDIT_SPEED), lfBoth);
    Click(pPage, IDC_IV_FORWARD, true);
    EXPECT_FALSE(pIV->m_bForwardAndBackward);
    EXPECT_NEAR(Shown(pPage, CPageFZ::EDIT_SPEED), lfBoth / 2, 2e-3);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FZ_WAIT_TIME)->IsWindowEnabled());
    Click(pPage, IDC_IV_FORWARD, true);
    EXPECT_NEAR(Shown(pPage, CPageFZ::EDIT_SPEED), lfBoth / 2, 2e-3);
    Click(pPage, IDC_IV_BACKWARD_FORWARD, true);
    EXPECT_TRUE(pIV->m_bForwardAndBackward);
    EXPECT_NEAR(Shown(pPage, CPageFZ::EDIT_SPEED), lfBoth, 2e-3);
}

// A page opened on a single ramp leaves its turn wait as its radio button does; in the time mode
// the same edit is the curve time and is typed again.
TEST_F(PageFZTest, ASingleRampOpensWithoutItsTurnWaitAndTheTimeModeGivesTheCurveTimeBack)
{
    auto* pGC = dynamic_cast<CGCSettings*>(Settings(CURVE_KIND_GC));
    ASSERT_NE(pGC, nullptr);
    pGC->m_bForwardAndBackward = false;
    CPageFZ* pPage = Open(CURVE_KIND_GC);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pGC->IsRampMode());
    const auto waitEnabled = [pPage]
    { return pPage->GetDlgItem(IDC_EDIT_FZ_WAIT_TIME)->IsWindowEnabled() != FALSE; };
    EXPECT_TRUE(pPage->IsDlgButtonChecked(IDC_IV_FORWARD));
    EXPECT_FALSE(waitEnabled());
    auto* pMode = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_VIEWER_COMBO_FZ_MODE));
    ASSERT_NE(pMode, nullptr);
    const auto choose = [pPage, pMode](const char* pszMode)
    {
        pMode->SelectString(-1, pszMode);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_COMBO_FZ_MODE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pMode->GetSafeHwnd()));
    };
    choose("Time");
    EXPECT_TRUE(waitEnabled()) << "the curve time cannot be typed";
    choose("Ramp");
    EXPECT_FALSE(waitEnabled());
    Click(pPage, IDC_IV_BACKWARD_FORWARD, true);
    EXPECT_TRUE(waitEnabled());
    Close(CURVE_KIND_GC);

    CCurveAcqSettings* pIV = Settings(CURVE_KIND_IV);
    pIV->m_bForwardAndBackward = false;
    pPage = Open(CURVE_KIND_IV);
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->IsDlgButtonChecked(IDC_IV_FORWARD));
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FZ_WAIT_TIME)->IsWindowEnabled());
}

TEST_F(PageFZTest, UsingTheBiasBesideTheRampTakesOutputThreeAndASecondClickOnlyLetsItGo)
{
    CCurveAcqSettings* pIV = Settings(CURVE_KIND_IV);
    pIV->m_b2ndOutputChannelEnabled = false;
    pIV->m_lf2ndInitialValue = 3.0;
    pIV->m_lf2ndFinalValue = 4.0;
    CPageFZ* pPage = Open(CURVE_KIND_IV);
    ASSERT_NE(pPage, nullptr);
    Click(pPage, IDC_CHECK_MIRROR_BIAS, true);
    EXPECT_TRUE(pIV->m_b2ndOutputChannelEnabled);
    EXPECT_EQ(pIV->GetOutputChannel(), GetChannelsManagerOutput()->GetChannel(3));
    EXPECT_DOUBLE_EQ(pIV->m_lf2ndInitialValue, 0.0);
    EXPECT_DOUBLE_EQ(pIV->m_lf2ndFinalValue, 0.0);
    pIV->m_lf2ndInitialValue = 5.0;
    Click(pPage, IDC_CHECK_MIRROR_BIAS, false);
    EXPECT_FALSE(pIV->m_b2ndOutputChannelEnabled);
    EXPECT_DOUBLE_EQ(pIV->m_lf2ndInitialValue, 5.0);
}

TEST_F(PageFZTest, TheOutputListLeavesOutTheScanAndZOutputsAndTheTimeModeHidesTheRampControls)
{
    CPageFZ* pPage = Open(CURVE_KIND_GC);
    ASSERT_NE(pPage, nullptr);
    auto* pList = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL));
    ASSERT_NE(pList, nullptr);
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    int iOffered = 0;
    for (int i = 0; i < pOutputs->GetChannelCount(); ++i)
    {
        const CChannel* pChannel = pOutputs->GetChannel(i);
        const int n = pChannel->GetPrimaryNumber();
        const bool bExcluded = n == 1 || n == 2 || n == 3 || n == 5 || n == 6 || n == 7;
        EXPECT_EQ(Lists(*pList, pChannel->GetName()), !bExcluded) << pChannel->GetName();
        iOffered += bExcluded ? 0 : 1;
    }
    EXPECT_EQ(pList->GetCount(), iOffered);
    EXPECT_GT(iOffered, 0);

    auto* pMode = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_VIEWER_COMBO_FZ_MODE));
    ASSERT_NE(pMode, nullptr);
    pMode->SelectString(-1, "Time");
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_COMBO_FZ_MODE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pMode->GetSafeHwnd()));
    auto* pGC = dynamic_cast<CGCSettings*>(Settings(CURVE_KIND_GC));
    ASSERT_NE(pGC, nullptr);
    EXPECT_TRUE(pGC->IsTimeMode());
    for (const UINT nID : {IDC_CHECK_GC_SECOND_CHANNEL_ENABLED, IDC_EDIT_FZ_BACKWARD, IDC_EDIT_FZ_OVERVOLTAGE,
                           IDC_CHECK_STAIRS_VOLTAGE, IDC_IV_FORWARD, IDC_IV_BACKWARD_FORWARD,
                           IDC_EDIT_FZ_SPEED, IDC_EDIT_FZ_DECAY, IDC_CHECK_ALTERNATE_LIMITS})
        EXPECT_FALSE(pPage->GetDlgItem(static_cast<int>(nID))->IsWindowVisible()) << nID;
    EXPECT_TRUE(pPage->GetDlgItem(IDC_CHECK_MAKE_PULSE)->IsWindowVisible());
    CString strLabel;
    pPage->GetDlgItemText(IDC_STATIC_GC_WAIT_TIME, strLabel);
    EXPECT_EQ(strLabel, CString("Curve time (ms):"));
    // The wait field is the curve time now.
    Type(pPage, CPageFZ::EDIT_WAIT_TIME, 25.0);
    EXPECT_DOUBLE_EQ(pGC->GetCurveTime(), 25.0);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(CPageFZ::EDIT_WAIT_TIME)->GetMinimum(), 0.001);
}

TEST_F(PageFZTest, ClosingThePageWritesItsListsEvenWhileTheRunKeepsTheSheetOpen)
{
    CCurveAcqSettings* pFZ = Settings(CURVE_KIND_FZ);
    pFZ->m_iNumberOfPoints = 64;
    pFZ->GetCurveWithIVs()->m_iNumberOfIVPoints = 7;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    CIniFile* pIni = GetCurveIniFile(CURVE_KIND_FZ);
    ASSERT_NE(pIni, nullptr);
    pIni->SetString("FZ Dialog", "Number of IV points", "sentinel");
    // A long run holds the sheet.
    pFZ->m_iNumberOfCurvesToAcquire = 50;
    pFZ->m_iNumberOfSamples = 400;
    pFZ->GetCurveWithIVs()->m_bIVEnable = false;
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    ASSERT_TRUE(PumpMessagesUntil([pFZ] { return pFZ->m_pThread && !pFZ->m_pThread->IsStopped(); }, 5000));
    pPage->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_NE(m_pFrame->GetCurveFrame(CURVE_KIND_FZ), nullptr);
    ASSERT_FALSE(m_arrTexts.empty());
    EXPECT_EQ(m_arrTexts.back(), CString("Cannot close now. Press 'Stop' first"));
    EXPECT_EQ(pIni->GetString("FZ Dialog", "Number of points"), CString("64"));
    EXPECT_FALSE(pIni->GetString("FZ Dialog", "Channel limit").IsEmpty());
    // Seven IV points select no entry: the stored number is not overwritten.
    EXPECT_EQ(pIni->GetString("FZ Dialog", "Number of IV points"), CString("sentinel"));
    pFZ->StopAndIdle();
}

TEST_F(PageFZTest, AGenericRampCarriesItsValuesToAnotherOutputByTheirDACWords)
{
    // Two outputs of the list: the first of 10 V full scale, the other of a tenth of it.
    CCurveAcqSettings* pGC = Settings(CURVE_KIND_GC);
    std::vector<CChannel*> arrOffered;
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    for (int i = 0; i < pOutputs->GetChannelCount(); ++i)
    {
        const int n = pOutputs->GetChannel(i)->GetPrimaryNumber();
        if (n != 1 && n != 2 && n != 3 && n != 5 && n != 6 && n != 7)
            arrOffered.push_back(pOutputs->GetChannel(i));
    }
    ASSERT_GE(arrOffered.size(), 2u);
    CChannel* pWide = arrOffered[0];
    CChannel* pNarrow = arrOffered[1];
    for (CChannel* pChannel : {pWide, pNarrow})
    {
        if (pChannel->FindUnit("V") < 0)
            pChannel->SetUnit("V", 1.0, 0.0, -1);
        pChannel->SetUnitIndex(pChannel->FindUnit("V"));
        pChannel->SetOffset(0.0, pChannel->FindUnit("V"));
    }
    pWide->SetFactor(1.0, pWide->FindUnit("V"));
    pNarrow->SetFactor(0.1, pNarrow->FindUnit("V"));
    pGC->SetOutputChannel(pWide);
    pGC->m_lfInitialValue = 5.0;
    pGC->m_lfFinalValue = -2.0;
    pGC->m_lfSpeed = 3.0;
    auto* pGCSettings = dynamic_cast<CGCSettings*>(pGC);
    ASSERT_NE(pGCSettings, nullptr);
    pGCSettings->SetMode(GC_MODE_RAMP);
    CPageFZ* pPage = Open(CURVE_KIND_GC);
    ASSERT_NE(pPage, nullptr);
    ASSERT_DOUBLE_EQ(pGC->m_lfInitialValue, 5.0);

    auto* pList = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL));
    ASSERT_GE(pList->SelectString(-1, pNarrow->GetName()), 0);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
    EXPECT_EQ(pGC->GetOutputChannel(), pNarrow);
    double lfMin = 0.0;
    double lfMax = 0.0;
    pNarrow->GetPhysicalRange(&lfMin, &lfMax);
    const auto carried = [&](double lfValue)
    { return std::clamp(pNarrow->DACToPhysical(pWide->PhysicalToDAC(lfValue)), lfMin, lfMax); };
    EXPECT_NEAR(pGC->m_lfInitialValue, carried(5.0), 1e-3);
    EXPECT_NEAR(pGC->m_lfFinalValue, carried(-2.0), 1e-3);
    EXPECT_LT(std::fabs(pGC->m_lfInitialValue), 5.0) << "the value was not carried";
    EXPECT_NEAR(pGC->m_lfSpeed, pNarrow->DACToPhysical(pWide->PhysicalToDAC(3.0)), 1e-9);
    CString strLabel;
    pPage->GetDlgItemText(IDC_LABEL_Z_FWD, strLabel);
    EXPECT_EQ(strLabel, CString("Initial value (V): "));
}

TEST_F(PageFZTest, TheOscillationButtonShowsInTheDynamicModeAndSwitchesTheOscillation)
{
    GetScanOptions()->m_bDynamicMode = false;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_BUTTON_FZ_ACTIVATE_OSCILLATION)->IsWindowVisible());
    Close(CURVE_KIND_FZ);
    GetScanOptions()->m_bDynamicMode = true;
    pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    CWnd* pButton = pPage->GetDlgItem(IDC_BUTTON_FZ_ACTIVATE_OSCILLATION);
    EXPECT_TRUE(pButton->IsWindowVisible());
    const bool bWas = pPage->IsOscillationOn();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_ACTIVATE_OSCILLATION, 0);
    EXPECT_NE(pPage->IsOscillationOn(), bWas);
    EXPECT_EQ(Settings(CURVE_KIND_FZ)->m_bEnabled, pPage->IsOscillationOn());
    CString strText;
    pPage->GetDlgItemText(IDC_TEXT_FZ_ACTIVATE_OSCILLATION, strText);
    EXPECT_EQ(strText, CString(pPage->IsOscillationOn() ? "Oscillation on\nduring FZs"
                                                        : "Oscillation off\nduring FZs"));
    EXPECT_NE(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0) << "the button shows no picture";
    GetScanOptions()->m_bDynamicMode = false;
}

TEST_F(PageFZTest, ForceCurvesSetOnThePageComeFromTheBoardSaveAndReopen)
{
    CCurveAcqSettings* pFZ = Settings(CURVE_KIND_FZ);
    pFZ->GetCurveWithIVs()->m_bIVEnable = false;
    pFZ->m_bForwardAndBackward = true;
    pFZ->m_bFirstForward = true;
    CPageFZ* pPage = Open(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    Type(pPage, CPageFZ::EDIT_NUMBER, 3);
    Type(pPage, CPageFZ::EDIT_SAMPLES, 1);
    Type(pPage, CPageFZ::EDIT_FORWARD, 150.0);
    auto* pPoints = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_VIEWER_COMBO_FZ_POINTS));
    ASSERT_GE(pPoints->SelectString(-1, "16"), 0);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_COMBO_FZ_POINTS, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPoints->GetSafeHwnd()));
    ASSERT_EQ(pFZ->m_iNumberOfPoints, 16);
    // Three curves of 16 points each way from a board that answers as the DSP does.
    CDsp* pSimulated = GetDsp();
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 5000;
    CScriptedDsp board(options);
    ASSERT_EQ(board.Open(), 0);
    board.ScriptCurveRun({});
    SetDsp(&board);
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageDACurveView* pCurves = pSheet->GetCurveViewPage();
    const bool bEnded = PumpMessagesUntil(
        [&] { return pCurves->GetCurvesCome() == 3 && pFZ->m_pThread->IsStopped(); }, 20000);
    PumpPendingMessages();
    SetDsp(pSimulated);
    ASSERT_TRUE(bEnded) << pCurves->GetCurvesCome() << " curves came";
    EXPECT_TRUE(pFZ->m_bAllCurvesAcquired);
    const CCurve* pShown = GetCurveDAData(CURVE_KIND_FZ)->GetCurve(0);
    ASSERT_NE(pShown, nullptr);
    ASSERT_EQ(pShown->GetNumberOfPoints(0), 16);
    EXPECT_NE(pShown->GetYLine(0)[0], pShown->GetYLine(0)[15]) << "the board's curve came flat";

    GetCurveSavingOptions(CURVE_KIND_FZ)->SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES);
    const CString strFirst = GetSavingOptions()->GetCurrentFilePath();
    pCurves->SendMessage(WM_COMMAND, IDC_BUTTON_SAVEALL, 0);
    EXPECT_EQ(m_arrTexts.back(), CString("Saved successfully"));
    const fs::path folder = fs::path(strFirst.GetString()).parent_path();
    std::vector<fs::path> arrSaved;
    for (const auto& entry : fs::directory_iterator(folder))
        arrSaved.push_back(entry.path());
    ASSERT_GE(arrSaved.size(), 3u);
    CDocument* pDoc = m_pApp->OpenDocumentFile(arrSaved.front().string().c_str());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetDocTemplate()->GetResourceID(), static_cast<UINT>(IDR_CURVE_FZ));
}

TEST_F(PageFZTest, GenericCurvesInTheTimeModeRunFromThePageOnTheSimulatedBoard)
{
    auto* pGC = dynamic_cast<CGCSettings*>(Settings(CURVE_KIND_GC));
    ASSERT_NE(pGC, nullptr);
    pGC->SetMode(GC_MODE_TIME);
    pGC->m_iNumberOfPoints = 16;
    pGC->m_iOvervoltage = 0;
    pGC->m_bRecoverTimeEnable = false;
    pGC->m_lfInitialWaitTime = 0.0;
    pGC->m_bAtomTrackingActive = false;
    CPageFZ* pPage = Open(CURVE_KIND_GC);
    ASSERT_NE(pPage, nullptr);
    Type(pPage, CPageFZ::EDIT_NUMBER, 2);
    Type(pPage, CPageFZ::EDIT_WAIT_TIME, 5.0);
    EXPECT_DOUBLE_EQ(pGC->GetCurveTime(), 5.0);
    // Whole samples a point make the curve time: 16 points of round(5 ms x fs / 16) samples, twice.
    const double fs = SamplingFrequency();
    const double lfSamples = std::max(std::round(5.0 * fs / (16 * 1000.0)), 1.0);
    EXPECT_EQ(pPage->ComputeTotalTime(), static_cast<std::int64_t>(16 * lfSamples * 2 * 1000.0 / fs));
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    CPageDACurveView* pCurves = m_pFrame->GetCurveFrame(CURVE_KIND_GC)->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pCurves, nullptr);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return pCurves->GetCurvesCome() == 2 && pGC->m_pThread->IsStopped(); }, 20000))
        << pCurves->GetCurvesCome() << " curves came; "
        << (m_arrTexts.empty() ? "" : m_arrTexts.back().GetString());
    PumpPendingMessages();
    CString strButton;
    pCurves->GetDlgItemText(IDC_BUTTON_DA_CURVES_DO_IT, strButton);
    EXPECT_EQ(strButton, CString("Do Curve"));
}
