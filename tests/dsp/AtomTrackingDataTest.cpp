#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "AtomTrackingFixture.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/TemporaryFolder.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "controls/NumericColorEdit.h"
#include "foundation/IniFile.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{

TEST_F(AtomTrackingTest, ParametersGoToWords446To448And285To288InOrder)
{
    UseCircumference(1000.0);
    m_pData->SendParameters();
    const std::vector<std::pair<int, int>> arrExpected = {
        {WORD_RADIUS, FloatWord(static_cast<float>(0.5 * 327.68))},
        {WORD_STEP, FloatWord(static_cast<float>(0.25 * 327.68))},
        {WORD_CIRCLE, FloatWord(2.5f)},
        {WORD_SAMPLES, 10},
        {WORD_POINTS, 12},
        {WORD_ITERATIONS, 3},
        {WORD_ALGORITHM, 1},
    };
    EXPECT_EQ(m_pScripted->GetTransfers(), arrExpected);
    EXPECT_EQ(WORD_RADIUS, 446);
    EXPECT_EQ(WORD_ALGORITHM, 288);

    // Only what changed is sent again: the spiral searching the maximum.
    m_pScripted->ClearTransfers();
    m_pData->m_bAlgorithm = false;
    m_pData->m_bAlgorithmCircleSign = false;
    m_pData->SendParameters();
    const std::vector<std::pair<int, int>> arrChanges = {
        {WORD_CIRCLE, FloatWord(-2.5f)},
        {WORD_SAMPLES, 5},
        {WORD_ALGORITHM, 0},
    };
    EXPECT_EQ(m_pScripted->GetTransfers(), arrChanges);
    m_pScripted->ClearTransfers();
    m_pData->SendParameters();
    EXPECT_TRUE(m_pScripted->GetTransfers().empty());
}

TEST_F(AtomTrackingTest, SamplesPerPointRoundAndTheCircleTakesAtLeastThree)
{
    struct Case_t
    {
        bool bAlgorithm;
        double lfFrequency;
        int iSamples;
    };
    // 10 kHz over the frequency on the circle, over twice the frequency on the spiral.
    const Case_t arrCases[] = {
        {true, 2500.0, 4},  {true, 3000.0, 3},  {true, 5000.0, 3},   {true, 20000.0, 3}, {true, 1e12, 3},
        {false, 1000.0, 5}, {false, 2000.0, 3}, {false, 30000.0, 0}, {false, 5000.0, 1},
    };
    UseCircumference(1000.0);
    for (const Case_t& test : arrCases)
    {
        m_pData->m_bAlgorithm = test.bAlgorithm;
        m_pData->m_lfFrequency = test.lfFrequency;
        m_pData->SendParameters();
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(ATOM_TRACKING_PARAMETER_SAMPLES), test.iSamples)
            << test.bAlgorithm << " " << test.lfFrequency;
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(ATOM_TRACKING_PARAMETER_ALGORITHM), test.bAlgorithm ? 1 : 0);
    }
}

TEST_F(AtomTrackingTest, FrequencyNotAboveZeroWritesNoParameterAndLogs)
{
    UseCircumference(1000.0);
    for (const double lfFrequency : {0.0, -50.0, std::numeric_limits<double>::quiet_NaN()})
    {
        m_pData->m_lfFrequency = lfFrequency;
        m_pData->m_lfRadius += 1.0;
        m_pData->SendParameters();
    }
    EXPECT_TRUE(m_pScripted->GetTransfers().empty());
    EXPECT_EQ(CountLogLines("[CAtomTrackingData::SendParameters] Frequency"), 3);
    EXPECT_EQ(CountLogLines("Frequency -50 Hz is not above 0: no parameter written"), 1);
}

TEST_F(AtomTrackingTest, StartingIdlesTheBoardThenSendsTheParametersThenTracks)
{
    UseCircumference(1000.0);
    m_pDPRam->SetActionAndWait(DO_SCANXY, 5);
    m_pScripted->ClearTransfers();
    m_pData->Start();
    const int iIdle = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING);
    const int iParameters = m_pScripted->FindTransfer(WORD_SAMPLES, 10);
    const int iTracking = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_ATOM_TRACKING);
    ASSERT_GE(iIdle, 0);
    EXPECT_LT(iIdle, iParameters);
    EXPECT_LT(iParameters, iTracking);
    EXPECT_EQ(m_pDPRam->GetDPRamActionAck(), DO_ATOM_TRACKING);
}

TEST_F(AtomTrackingTest, ReportsAreStoredInNanometresAndWholeSeconds)
{
    // First X, first Y, time, second X, second Y.
    Report({{1000, -2000, 0, 30, 40},
            {-8, 0, 999, 65536, -65536},
            {0, 1, 1000, 0, 0},
            {0, 0, 1999, 0, 0},
            {0, 0, -1, 0, 0},
            {0, 0, 2000, 0, 0}});
    EXPECT_EQ(m_pData->m_iNumSamples, 6);
    const std::vector<double> arrSeconds = {0, 0, 1, 1, 0, 2};
    ASSERT_EQ(m_pData->m_arrTime.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_pData->m_arrTime[i], arrSeconds[static_cast<std::size_t>(i)]) << i;
    for (const CArray<double>* pArray :
         {&m_pData->m_arrX, &m_pData->m_arrY, &m_pData->m_arrDriftX, &m_pData->m_arrDriftY})
        EXPECT_EQ(pArray->GetSize(), 6);
    // The Y calibration's sign does not count.
    EXPECT_DOUBLE_EQ(m_pData->m_arrX[0], 1000 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrY[0], -2000 * Y_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrDriftX[0], 30 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrDriftY[0], 40 * Y_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrX[1], -8 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrDriftX[1], 65536 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrDriftY[1], -65536 * Y_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_arrY[2], Y_NM_PER_UNIT);
    // The reports are the tracking's own: nothing queued, nothing posted.
    EXPECT_FALSE(m_pScripted->HasNewData());
    EXPECT_TRUE(Posts().empty());

    m_pData->Reset(false, true);
    EXPECT_EQ(m_pData->m_iNumSamples, 0);
    EXPECT_EQ(m_pData->m_arrTime.GetSize(), 0);
    EXPECT_EQ(m_pData->m_arrDriftY.GetSize(), 0);
}

// The drift-correction panel with windows for its two rate fields only (in a host window), which
// show nine decimals.
class DriftVelocityTest : public AtomTrackingTest
{
protected:
    void SetUp() override
    {
        AtomTrackingTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_host.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_host.Create(0));
        for (CNumericEdit* pEdit : {SpeedX(), SpeedY()})
        {
            ASSERT_TRUE(pEdit->Create(WS_CHILD, CRect(0, 0, 150, 20), &m_host, 0));
            pEdit->SetDecimals(9);
            ASSERT_TRUE(pEdit->SetValue(SENTINEL));
        }
        SetDialogDriftCorrectionSettings(&m_panel);
    }
    void TearDown() override
    {
        SetDialogDriftCorrectionSettings(nullptr);
        m_host.DestroyWindow();
        AtomTrackingTest::TearDown();
    }

    // The series: sample i at i seconds, its drift pair from the given DAC values.
    void ReportSeries(const std::vector<int>& arrDriftX, const std::vector<int>& arrDriftY)
    {
        std::vector<std::vector<int>> arrSamples;
        for (std::size_t i = 0; i < arrDriftX.size(); ++i)
            arrSamples.push_back({0, 0, static_cast<int>(i) * 1000, arrDriftX[i], arrDriftY[i]});
        Report(arrSamples);
    }
    // The slope of the stored drift over the stored times for the indices iFirst .. end.
    double SlopeFrom(const CArray<double>& arrDrift, int iFirst) const
    {
        const int iCount = m_pData->m_arrTime.GetSize();
        double lfSlope = 0.0;
        double lfIntercept = 0.0;
        LinearRegression(&m_pData->m_arrTime[iFirst], &arrDrift[iFirst], iCount - iFirst, &lfSlope,
                         &lfIntercept);
        return lfSlope;
    }
    // The number a field shows.
    static double Shown(CNumericEdit& edit)
    {
        CString strText;
        edit.GetWindowText(strText);
        return StringToDouble(strText);
    }
    bool WaitForShown(double lfVx, double lfVy)
    {
        return PumpMessagesUntil(
            [&] {
                return std::fabs(Shown(*SpeedX()) - lfVx) < 1e-8 && std::fabs(Shown(*SpeedY()) - lfVy) < 1e-8;
            },
            TEST_BOUND_MS);
    }

    CNumericEdit* SpeedX() const { return m_panel.GetEdit(CDialogDriftCorrectionSettings::EDIT_SPEED_X); }
    CNumericEdit* SpeedY() const { return m_panel.GetEdit(CDialogDriftCorrectionSettings::EDIT_SPEED_Y); }

    static constexpr double SENTINEL = 123.0;
    CDialog m_host;
    CDialogDriftCorrectionSettings m_panel;
};

TEST_F(DriftVelocityTest, NineSamplesFitIndices3To8)
{
    // Not on one line, so that each range of indices has a slope of its own.
    ReportSeries({90000, -4000, 700, 300, 30, 20, 70, 60, 110},
                 {5, 5000, -5000, 300, -40, -20, -90, -70, -130});
    const double lfVx = SlopeFrom(m_pData->m_arrDriftX, 3);
    const double lfVy = SlopeFrom(m_pData->m_arrDriftY, 3);
    for (const int iOther : {2, 4})
    {
        ASSERT_GT(std::fabs(SlopeFrom(m_pData->m_arrDriftX, iOther) - lfVx), 1e-3) << iOther;
        ASSERT_GT(std::fabs(SlopeFrom(m_pData->m_arrDriftY, iOther) - lfVy), 1e-3) << iOther;
    }
    m_pData->EstimateDriftRate();
    EXPECT_TRUE(WaitForShown(lfVx, lfVy));
}

TEST_F(DriftVelocityTest, TwoSamplesUseBothAndThreeTheLastTwo)
{
    ReportSeries({100, 300}, {0, -50});
    m_pData->EstimateDriftRate();
    EXPECT_TRUE(WaitForShown(200 * X_NM_PER_UNIT, -50 * Y_NM_PER_UNIT));

    m_pData->Reset(false, true);
    ReportSeries({90000, 100, 400}, {0, 0, 10});
    m_pData->EstimateDriftRate();
    EXPECT_TRUE(WaitForShown(300 * X_NM_PER_UNIT, 10 * Y_NM_PER_UNIT));
}

TEST_F(DriftVelocityTest, NoVelocityWithoutTwoSamplesOrAnElapsedSecond)
{
    m_pData->EstimateDriftRate();
    Report({{0, 0, 0, 100, 100}});
    m_pData->EstimateDriftRate();
    // Three samples within the first second.
    Report({{0, 0, 400, 200, 200}, {0, 0, 999, 300, 300}});
    m_pData->EstimateDriftRate();
    PumpPendingMessages();
    EXPECT_EQ(Shown(*SpeedX()), SENTINEL);
    EXPECT_EQ(Shown(*SpeedY()), SENTINEL);

    // Without the panel the velocity goes nowhere.
    SetDialogDriftCorrectionSettings(nullptr);
    Report({{0, 0, 5000, 900, 900}});
    m_pData->EstimateDriftRate();
    PumpPendingMessages();
    EXPECT_EQ(Shown(*SpeedX()), SENTINEL);
}

TEST_F(AtomTrackingTest, SwitchingOffMovesTheOffsetsByTheTrackedDisplacement)
{
    m_offsets.SetXYOffsetValues(100.001, 50.001);
    m_pData->SetActive(true);
    EXPECT_TRUE(m_pData->m_bTrackingOn);
    EXPECT_EQ(m_pData->m_lfStartOffsetX, 100.001);
    EXPECT_EQ(m_pData->m_lfStartOffsetY, 50.001);
    // The second pair is the one that counts: from (1000, 2000) to (1655, 1345) DAC units.
    Report({{7, 7, 0, 1000, 2000}, {9, 9, 500, 5000, 5000}, {3, 3, 900, 1655, 1345}});
    m_pData->SetActive(false);
    EXPECT_FALSE(m_pData->m_bTrackingOn);
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 100.001 + 655 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 50.001 - 655 * Y_NM_PER_UNIT);
    // 327.68 and 655.36 units per nm: 32768.33 + 655 and 32768.66 - 655, truncated.
    EXPECT_EQ(m_pScripted->GetScanOffsetDAC(TRUE), CPoint(33423, 32113));
    // The series stays until tracking is switched on again.
    EXPECT_EQ(m_pData->m_iNumSamples, 3);
    m_pData->SetActive(true);
    EXPECT_EQ(m_pData->m_iNumSamples, 0);
    EXPECT_DOUBLE_EQ(m_pData->m_lfStartOffsetX, 100.001 + 655 * X_NM_PER_UNIT);
}

TEST_F(AtomTrackingTest, NoDisplacementStillWritesTheBoardAndReturnsToTheStart)
{
    m_offsets.SetXYOffsetValues(-100.001, 50.001);
    m_pData->SetActive(true);
    m_offsets.SetXYOffsetValues(-3.0, -4.0);
    Report({{0, 0, 0, 77, 88}, {0, 0, 3000, 77, 88}});
    m_pData->ApplyDrift(true);
    EXPECT_EQ(m_offsets.GetXOffset(), -100.001);
    EXPECT_EQ(m_offsets.GetYOffset(), 50.001);
    // Toward zero: -32768.33 gives -32768.
    EXPECT_EQ(m_pScripted->GetScanOffsetDAC(TRUE), CPoint(-32768, 32768));

    // Without the tracked offsets the scan offsets are not the tracking's to set; the board's are.
    m_offsets.SetXYOffsetValues(-3.0, -4.0);
    m_pScripted->SetOffsetDAC(0, 0);
    m_pData->ApplyDrift(false);
    EXPECT_EQ(m_offsets.GetXOffset(), -3.0);
    EXPECT_EQ(m_pScripted->GetScanOffsetDAC(TRUE), CPoint(-32768, 32768));

    // The discrete correction keeps the offsets.
    m_drift.m_bDiscrete = true;
    m_pData->ApplyDrift(true);
    EXPECT_EQ(m_offsets.GetXOffset(), -3.0);
}

TEST_F(AtomTrackingTest, FewerThanTwoSamplesChangeNothing)
{
    m_offsets.SetXYOffsetValues(100.0, 50.0);
    m_pData->SetActive(true);
    m_offsets.SetXYOffsetValues(1.0, 2.0);
    m_pScripted->SetOffsetDAC(11, 22);
    m_pData->SetActive(false);
    Report({{0, 0, 0, 500, 500}});
    m_pData->ApplyDrift(true);
    m_pData->Reset(true, true);
    EXPECT_EQ(m_offsets.GetXOffset(), 1.0);
    EXPECT_EQ(m_offsets.GetYOffset(), 2.0);
    EXPECT_EQ(m_pScripted->GetScanOffsetDAC(TRUE), CPoint(11, 22));
}

TEST_F(AtomTrackingTest, ResettingAppliesOnlyWhenAskedAndThenStartsFromTheOffsetsInForce)
{
    m_offsets.SetXYOffsetValues(10.0, 20.0);
    m_pData->SetActive(true);
    Report({{0, 0, 0, 0, 0}, {0, 0, 1000, 100, 0}});
    m_offsets.SetXYOffsetValues(-1.0, -2.0);
    m_pData->Reset(false, false);
    EXPECT_EQ(m_pData->m_lfStartOffsetX, 10.0);
    EXPECT_EQ(m_pData->m_lfStartOffsetY, 20.0);
    EXPECT_EQ(m_offsets.GetXOffset(), -1.0);
    EXPECT_EQ(m_pData->m_iNumSamples, 0);

    Report({{0, 0, 0, 0, 0}, {0, 0, 1000, 100, 0}});
    m_pData->Reset(true, true);
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 10.0 + 100 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfStartOffsetX, 10.0 + 100 * X_NM_PER_UNIT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfStartOffsetY, 20.0);
    EXPECT_EQ(m_pData->m_iNumSamples, 0);
}

TEST_F(AtomTrackingTest, CurveAcquisitionPressesTheOnButtonFromAnyThread)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CDialogAtomTracking panel;
    ASSERT_TRUE(panel.Create(IDD_DIALOG_ATOM_TRACKING));
    CWnd* pButton = panel.GetDlgItem(IDC_BUTTON_AT_ACTIVE);
    ASSERT_NE(pButton, nullptr);
    SetDialogAtomTracking(&panel);
    m_pMicro->SetAcquisitionStopped(TRUE);

    m_pData->SetLockedByCurves(true, false);
    EXPECT_EQ(pButton->SendMessage(BM_GETCHECK, 0, 0), BST_UNCHECKED);
    m_pData->SetLockedByCurves(true, true);
    EXPECT_EQ(pButton->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(pButton->IsWindowEnabled());

    // A curve worker's call reaches the button on the GUI thread.
    m_pMicro->SetAcquisitionStopped(FALSE);
    std::thread worker([&] { m_pData->SetLockedByCurves(false, true); });
    worker.join();
    EXPECT_TRUE(PumpMessagesUntil([&] { return pButton->SendMessage(BM_GETCHECK, 0, 0) == BST_UNCHECKED; },
                                  TEST_BOUND_MS));
    EXPECT_FALSE(pButton->IsWindowEnabled());
    EXPECT_FALSE(m_pData->m_bCurveAcquisitionActive);

    // Tracking itself keeps it pressed.
    m_pData->m_bTrackingOn = true;
    m_pData->SetLockedByCurves(false, true);
    EXPECT_EQ(pButton->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
    SetDialogAtomTracking(nullptr);
    m_pData->SetLockedByCurves(false, true);
    panel.DestroyWindow();
}

TEST_F(AtomTrackingTest, SettingsAreReadAndWrittenBack)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string strUser =
        folder.WriteFile("User.ini", "[Atom Tracking]\n\n    Radius: 0.75\n    Frequency: 40\n"
                                     "    Iterations: 4.9\n    Points: 17\n    Step: 0.125\n"
                                     "    Algorithm: Yes\n    Algorithm Circle Sign: No\n"
                                     "    Circle Cte Prop: -3.5\n");
    CIniFile ini(strUser.c_str(), "", true, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    ini.m_bWarningsOff = true;
    SetIniFile(&ini);
    {
        CAtomTrackingData data;
        EXPECT_EQ(data.m_lfRadius, 0.75);
        EXPECT_EQ(data.m_lfFrequency, 40.0);
        EXPECT_EQ(data.m_iIterations, 4);
        EXPECT_EQ(data.m_iPoints, 17);
        EXPECT_EQ(data.m_lfStep, 0.125);
        EXPECT_TRUE(data.m_bAlgorithm);
        EXPECT_FALSE(data.m_bAlgorithmCircleSign);
        EXPECT_EQ(data.m_lfCircleCteProp, -3.5);
        EXPECT_FALSE(data.m_bTrackingOn);
        EXPECT_FALSE(data.m_bCurveAcquisitionActive);
        EXPECT_TRUE(data.m_bWatchAction);
        EXPECT_EQ(data.m_lfStartOffsetX, 0.0);
        data.m_iPoints = 21;
        data.m_bAlgorithmCircleSign = true;
        data.m_lfFrequency = 12.5;
    }
    EXPECT_EQ(ini.GetString(ATOM_TRACKING_SECTION, "Points"), "21");
    EXPECT_EQ(ini.GetString(ATOM_TRACKING_SECTION, "Iterations"), "4");
    EXPECT_TRUE(ini.GetBool(ATOM_TRACKING_SECTION, "Algorithm Circle Sign"));
    EXPECT_EQ(ini.GetNumber(ATOM_TRACKING_SECTION, "Frequency"), 12.5);
    SetIniFile(nullptr);
}
} // namespace
