#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/MainDAFrame.h"
#include "console/RampPlotDoc.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogCITSSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingGeneral.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingSpectroscopy.h"
#include "spectroscopy/DialogSpectroscopyImagingTopography.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"
#include "view/CurveView.h"

namespace
{
using S = CDialogSpectroscopyImagingSpectroscopy;

// The program acquiring on the simulated board and unit with an AFM head, its spectroscopy-imaging
// bar shown; every box answered OK and its text kept.
class SpectroscopyImagingBarTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrBoxes, IDOK);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("SpectroscopyImagingBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pFrame->SendMessage(WM_COMMAND, ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, 0);
        m_pBar = GetDialogSpectroscopyImagingSettings();
        ASSERT_NE(m_pBar, nullptr);
        m_pSettings = GetSpectroscopyImagingSettings();
        ASSERT_NE(m_pSettings, nullptr);
        m_pSpectroscopy = m_pBar->GetSpectroscopyPage();
        m_pTopography = m_pBar->GetTopographyPage();
        m_pGeneral = m_pBar->GetGeneralPage();
        ASSERT_TRUE(m_pSpectroscopy && m_pTopography && m_pGeneral);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    // A control of a page clicked as the user does.
    static void Click(CWnd* pPage, UINT nID)
    {
        if (pPage->GetDlgItem(static_cast<int>(nID)))
            pPage->CheckDlgButton(static_cast<int>(nID),
                                  pPage->IsDlgButtonChecked(static_cast<int>(nID)) ? 0 : 1);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    }
    // A value typed into an edit of a page, which tells its page.
    static void Type(CWnd* pPage, CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        pPage->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    CSpectroscopyImagingAcquisitionView* ForwardView() const
    {
        return dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
            m_pFrame->GetSpectroscopyImagingAcquisitionView(1));
    }

    std::vector<CString> m_arrBoxes;
    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    CDialogSpectroscopyImagingSettings* m_pBar = nullptr;
    CSpectroscopyImagingSettings* m_pSettings = nullptr;
    CDialogSpectroscopyImagingSpectroscopy* m_pSpectroscopy = nullptr;
    CDialogSpectroscopyImagingTopography* m_pTopography = nullptr;
    CDialogSpectroscopyImagingGeneral* m_pGeneral = nullptr;
};
} // namespace

TEST_F(SpectroscopyImagingBarTest, TheBarShowsItsPagesAndItsActiveButtonSwitchesTheMapOnTheBoardAndOff)
{
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    ASSERT_EQ(m_pBar->GetTabs()->GetPageCount(), 3);
    EXPECT_FALSE(m_pSettings->m_bActive);
    EXPECT_NE(m_pBar->GetTotalTimeText().Find("Total Time: "), -1) << m_pBar->GetTotalTimeText().GetString();
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    EXPECT_TRUE(m_pSettings->m_bActive) << (m_arrBoxes.empty() ? "" : m_arrBoxes.back().GetString());
    CView* pView = m_pFrame->GetSpectroscopyImagingAcquisitionView(1);
    ASSERT_NE(pView, nullptr);
    CString strTitle;
    pView->GetParentFrame()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "CITS Acquisition Viewer");
    EXPECT_TRUE(pView->GetParentFrame()->IsWindowVisible());
    // The data sets take the scan's shape.
    const CImageSpectroscopyImagingAcquired* pData = GetDADoc()->GetSpectroscopyImagingData(0, 0);
    EXPECT_EQ(pData->GetNumberOfRows(), m_pSettings->GetTopographyPoints());
    EXPECT_EQ(pData->GetNumberOfPointsPerRamp(), m_pSettings->GetRampPoints());
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    EXPECT_FALSE(m_pSettings->m_bActive);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(1), nullptr);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(2), nullptr);
}

TEST(SpectroscopyImagingBarTextsTest, TheLineTimeTheLinePairFrequencyAndTheSlowLineRule)
{
    EXPECT_EQ(CDialogSpectroscopyImagingSettings::FormatTotalTime(999), "Total Time: 999 ms / Forward Line");
    EXPECT_EQ(CDialogSpectroscopyImagingSettings::FormatTotalTime(1000),
              "Total Time: 00:00:01 / Forward Line");
    EXPECT_EQ(CDialogSpectroscopyImagingSettings::FormatTotalTime(3723000),
              "Total Time: 01:02:03 / Forward Line");
    // A line of no time has no frequency, not an infinite one.
    EXPECT_EQ(CDialogSpectroscopyImagingSettings::LineFrequency(0.0), 0.0);
    EXPECT_EQ(CDialogSpectroscopyImagingSettings::LineFrequency(-0.0), 0.0);
    EXPECT_DOUBLE_EQ(CDialogSpectroscopyImagingSettings::LineFrequency(250.0), 2.0);
    // A line pair of exactly 30 s is not asked about; 30.001 s is.
    EXPECT_FALSE(CDialogSpectroscopyImagingSettings::IsSlowLinePair(15000.0));
    EXPECT_TRUE(CDialogSpectroscopyImagingSettings::IsSlowLinePair(15000.5));
}

TEST(SpectroscopyImagingGeneralPageTest, TheRampPlotColumnMovesWithTheLinesPoints)
{
    struct
    {
        int iColumn;
        int iOld;
        int iNew;
        int iExpected;
    } const cases[] = {
        {100, 256, 512, 200}, // 100 / 255 x 511 = 200.4
        {255, 256, 512, 511}, // the last column stays the last
        {300, 512, 256, 149}, // a smaller line
        {511, 512, 8, 7},     // held within the new line
        {0, 1, 512, 0},       // a line of one point has nowhere to scale from
        {5, 0, 512, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDialogSpectroscopyImagingGeneral::RescaleColumn(c.iColumn, c.iOld, c.iNew), c.iExpected)
            << c.iColumn << " of " << c.iOld << " to " << c.iNew;
}

TEST_F(SpectroscopyImagingBarTest, TheModesOfferedFollowTheHead)
{
    auto offered = [this]
    {
        m_pBar->FillScanningModeCombo();
        std::vector<CString> arrModes;
        for (int i = 0; i < m_pBar->GetModeCombo().GetCount(); ++i)
        {
            CString strMode;
            m_pBar->GetModeCombo().GetLBText(i, strMode);
            arrModes.push_back(strMode);
        }
        return arrModes;
    };
    EXPECT_EQ(offered(), (std::vector<CString>{"CITS", "Force Volume", "Custom"}));
    m_head.m_strType = HEAD_TYPE_STM;
    EXPECT_EQ(offered(), (std::vector<CString>{"CITS", "CITM", "Custom"}));
    EXPECT_EQ(m_pBar->GetModeCombo().GetSelectedText(), "CITS");
}

TEST_F(SpectroscopyImagingBarTest, TheGeneralPageKeepsItsColumnInTheLine)
{
    m_pSettings->SetTopographyPoints(512);
    CNumericColorEdit* pColumn = m_pGeneral->GetColumnEdit();
    Type(m_pGeneral, pColumn, 600);
    EXPECT_EQ(pColumn->GetValue(), 511);
    EXPECT_EQ(m_pSettings->m_iRampPlotColumn, 511);
    pColumn->SetValue(100);
    m_pGeneral->SendMessage(WM_SPECTROSCOPY_TOPO_POINTS_CHANGED, 256, 512);
    EXPECT_EQ(pColumn->GetValue(), 200);
    EXPECT_EQ(m_pSettings->m_iRampPlotColumn, 200);
}

TEST_F(SpectroscopyImagingBarTest, TheTopographyPointsStepThroughThePowersOfTwoAndApplyWithUpdate)
{
    CNumericColorEdit* pPoints = m_pTopography->GetTopographyPointsEditControl();
    CWnd* pScroll = m_pTopography->GetDlgItem(static_cast<int>(IDC_SCROLLBAR_TOPO_POINTS));
    ASSERT_NE(pScroll, nullptr);
    auto step = [&](bool bUp)
    {
        m_pTopography->SendMessage(WM_HSCROLL, MAKEWPARAM(bUp ? SB_LINERIGHT : SB_LINELEFT, 0),
                                   reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
        return static_cast<int>(pPoints->GetValue());
    };
    pPoints->SetValue(256);
    EXPECT_EQ(step(true), 512);
    pPoints->SetValue(4096);
    EXPECT_EQ(step(true), 4096);
    pPoints->SetValue(8);
    EXPECT_EQ(step(false), 8);
    EXPECT_EQ(step(true), 16);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_UPDATE, BN_CLICKED), 0);
    EXPECT_EQ(m_pSettings->GetTopographyPoints(), 16);
    // The other codes of the scroll bar step nothing.
    m_pTopography->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3),
                               reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
    EXPECT_EQ(pPoints->GetValue(), 16);
}

TEST_F(SpectroscopyImagingBarTest, ForceVolumeKeepsOneLateralMotionAndTurnsTheRampWithIt)
{
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_FORCE_VOLUME, true);
    ASSERT_EQ(m_pSettings->GetScanningMode(), CSpectroscopyImagingSettings::MODE_FORCE_VOLUME);
    m_pSettings->m_bFeedbackOnBetweenPoints = false;
    m_pSettings->m_bFeedbackOnBetweenRamps = false;
    m_pSettings->m_bFeedbackOnDuringRamp = true;
    m_pTopography->CheckModeRules();
    EXPECT_FALSE(m_pSettings->m_bFeedbackOnDuringRamp);
    EXPECT_FALSE(m_pSettings->m_bFeedbackOnBetweenPoints);
    EXPECT_TRUE(m_pSettings->m_bFeedbackOnBetweenRamps);
    // The ramp on the mode's own output channel.
    m_pSpectroscopy->CheckModeRules();
    const CString unit = m_pSettings->GetRampAmplitude().GetUnit();
    m_pSettings->SetRampAmplitude(CMeasure(2.0, unit));
    Click(m_pTopography, IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS);
    EXPECT_TRUE(m_pSettings->m_bFeedbackOnBetweenPoints);
    EXPECT_FALSE(m_pSettings->m_bFeedbackOnBetweenRamps);
    EXPECT_EQ(m_pSettings->GetRampAmplitude(), CMeasure(-2.0, unit));
    // The Spectroscopy page shows the turned amplitude.
    EXPECT_EQ(m_pSpectroscopy->GetEdit(S::EDIT_RAMP_END)->GetValue(), -2.0);
    // Outside "Force Volume" a lateral motion switches alone.
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_CUSTOM, true);
    m_pSettings->m_bFeedbackOnBetweenPoints = false;
    m_pSettings->m_bFeedbackOnBetweenRamps = false;
    Click(m_pTopography, IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS);
    EXPECT_TRUE(m_pSettings->m_bFeedbackOnBetweenPoints);
    EXPECT_FALSE(m_pSettings->m_bFeedbackOnBetweenRamps);
}

TEST_F(SpectroscopyImagingBarTest, TheSpectroscopyPageKeepsItsRampRules)
{
    // A forward count typed gives the backward count too.
    m_pSettings->SetRampPoints(256);
    Type(m_pSpectroscopy, m_pSpectroscopy->GetEdit(S::EDIT_RAMP_POINTS), 300);
    EXPECT_EQ(m_pSpectroscopy->GetEdit(S::EDIT_BACKWARD_RAMP_POINTS)->GetValue(), 300);
    // The sine takes at most 13 samples a point; the ramp lifts the cap.
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_CUSTOM, true);
    m_pBar->CheckPagesModeRules();
    CNumericColorEdit* pSamples = m_pSpectroscopy->GetEdit(S::EDIT_SAMPLES_PER_POINT);
    pSamples->SetValue(20);
    m_pSpectroscopy->OnWaveType(CSpectroscopyImagingSettings::WAVE_SINE);
    EXPECT_EQ(pSamples->GetValue(), 13);
    EXPECT_EQ(pSamples->GetMaximum(), 13);
    EXPECT_EQ(m_pSettings->GetSamplesPerRampPoint(), 13);
    m_pSpectroscopy->OnWaveType(CSpectroscopyImagingSettings::WAVE_RAMP);
    EXPECT_GT(pSamples->GetMaximum(), 1e20);
    // "CITS": the forward ramp, its waveform fixed; "Force Volume": the ramp from the feedback point.
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_CITS, true);
    m_pSpectroscopy->CheckModeRules();
    EXPECT_EQ(m_pSpectroscopy->IsDlgButtonChecked(IDC_RADIO_FORWARD), BST_CHECKED);
    EXPECT_EQ(m_pSpectroscopy->IsDlgButtonChecked(IDC_RADIO_RAMP), BST_CHECKED);
    EXPECT_FALSE(m_pSpectroscopy->GetDlgItem(IDC_RADIO_SINE)->IsWindowEnabled());
    EXPECT_FALSE(m_pSpectroscopy->GetDlgItem(IDC_RADIO_FORWARD_BACKWARD)->IsWindowEnabled());
    EXPECT_FALSE(m_pSettings->IsStartFromFeedbackPoint());
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_FORCE_VOLUME, true);
    m_pSpectroscopy->CheckModeRules();
    EXPECT_TRUE(m_pSettings->IsStartFromFeedbackPoint());
    EXPECT_EQ(m_pSpectroscopy->IsDlgButtonChecked(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT), BST_CHECKED);
    EXPECT_FALSE(m_pSpectroscopy->GetDlgItem(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT)->IsWindowEnabled());
}

TEST_F(SpectroscopyImagingBarTest, TheWaitIsKeptInSamplingPeriodsOfTheBoard)
{
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 10000.0;
    CScriptedDsp board(options);
    ASSERT_EQ(board.Open(), 0);
    CDsp* pSimulated = GetDsp();
    SetDsp(&board);
    EXPECT_DOUBLE_EQ(S::GetSamplingPeriod(), 0.1);
    m_pSpectroscopy->GetEdit(S::EDIT_WAIT_TIME)->SetValue(2.34);
    m_pSpectroscopy->Apply(false);
    SetDsp(pSimulated);
    EXPECT_EQ(m_pSettings->GetWaitingTime(), 23);
    EXPECT_DOUBLE_EQ(m_pSpectroscopy->GetEdit(S::EDIT_WAIT_TIME)->GetValue(), 2.3);
    // Shown to its two decimals, as the program's fields show them: trailing zeros left out.
    CString strShown;
    m_pSpectroscopy->GetEdit(S::EDIT_WAIT_TIME)->GetWindowText(strShown);
    EXPECT_EQ(strShown, "2.3");
}

TEST_F(SpectroscopyImagingBarTest, SwitchingTheSecondChannelOffTakesTheThirdAndTheirMapsWithIt)
{
    CDADoc* pDoc = GetDADoc();
    ASSERT_EQ(pDoc->GetSpectroscopyImagingSetCount(), 1);
    Click(m_pSpectroscopy, IDC_CHECK_ACTIVATE_2ND_CHANNEL);
    Click(m_pSpectroscopy, IDC_CHECK_ACTIVATE_3RD_CHANNEL);
    EXPECT_TRUE(m_pSettings->IsInputChannelEnabled(1));
    EXPECT_TRUE(m_pSettings->IsInputChannelEnabled(2));
    EXPECT_EQ(pDoc->GetSpectroscopyImagingSetCount(), 3);
    EXPECT_EQ(pDoc->GetSpectroscopyImagingData(0, 2)->GetNumberOfRows(), m_pSettings->GetTopographyPoints());
    Click(m_pSpectroscopy, IDC_CHECK_ACTIVATE_2ND_CHANNEL);
    EXPECT_FALSE(m_pSettings->IsInputChannelEnabled(1));
    EXPECT_FALSE(m_pSettings->IsInputChannelEnabled(2));
    EXPECT_EQ(m_pSpectroscopy->IsDlgButtonChecked(IDC_CHECK_ACTIVATE_3RD_CHANNEL), BST_UNCHECKED);
    EXPECT_EQ(pDoc->GetSpectroscopyImagingSetCount(), 1);
}

TEST_F(SpectroscopyImagingBarTest, WhileActiveUpdateTakesTheRampAtOnceAndLeavesTheCountsToTheNextSwitchOn)
{
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    ASSERT_TRUE(m_pSettings->m_bActive);
    const int iPoints = m_pSettings->GetRampPoints();
    const int iSamples = m_pSettings->GetSamplesPerTopoPoint();
    m_pSpectroscopy->GetEdit(S::EDIT_RAMP_START)->SetValue(-0.5);
    m_pTopography->GetSamplesEditControl()->SetValue(iSamples + 7);
    // Apply without the switch-on: the ramp goes, the counts wait.
    m_pSpectroscopy->GetEdit(S::EDIT_RAMP_POINTS)->SetValue(iPoints + 4);
    m_pSpectroscopy->Apply(false);
    m_pTopography->Apply(false);
    EXPECT_DOUBLE_EQ(m_pSettings->GetRampStart().GetValue(nullptr), -0.5);
    EXPECT_EQ(m_pSettings->GetRampPoints(), iPoints);
    EXPECT_EQ(m_pSettings->GetSamplesPerTopoPoint(), iSamples);
    EXPECT_TRUE(m_pTopography->GetSamplesEditControl()->IsModified());
    // A refused line frequency brings the applied counts back into the edits.
    m_pSpectroscopy->Revert();
    EXPECT_EQ(m_pSpectroscopy->GetEdit(S::EDIT_RAMP_POINTS)->GetValue(), iPoints);
    // Commit takes them.
    m_pTopography->Commit();
    EXPECT_EQ(m_pSettings->GetSamplesPerTopoPoint(), iSamples + 7);
}

TEST_F(SpectroscopyImagingBarTest, ABoardThatDoesNotTakeTheModeLeavesItOffWithAMessage)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 300;
    CScriptedDsp board(options);
    ASSERT_EQ(board.Open(), 0);
    board.SetNoEcho(DO_NOTHING);
    board.SetNoEcho(DO_CHANGE_SCANNING_MODE);
    CDsp* pSimulated = GetDsp();
    SetDsp(&board);
    m_arrBoxes.clear();
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    SetDsp(pSimulated);
    EXPECT_FALSE(m_pSettings->m_bActive);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(1), nullptr);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_NE(m_arrBoxes.back().Find("did not answer the change of scanning mode"), -1);
    EXPECT_TRUE(
        LogContains("[CDialogSpectroscopyImagingSettings::OnActive] The board did not take the change"));
}

TEST_F(SpectroscopyImagingBarTest, TheRampPlotOpensWithItsCheckFollowsTheLinesAndItsColumnAndClosesWithIt)
{
    m_pSettings->SetShowRampPlot(false);
    m_pGeneral->UpdateFromSettings();
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    ASSERT_TRUE(m_pSettings->m_bActive);
    ASSERT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0), nullptr);
    Click(m_pGeneral, IDC_CHECK_SHOW_RAMP_PLOT);
    ASSERT_TRUE(m_pSettings->IsShowRampPlot());
    auto* pPlot = dynamic_cast<CCurveView*>(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0));
    ASSERT_NE(pPlot, nullptr);
    auto* pPlotDoc = dynamic_cast<CRampPlotDoc*>(pPlot->GetDocument());
    ASSERT_NE(pPlotDoc, nullptr);
    EXPECT_EQ(GetDADoc()->GetRampInSpectroscopyImagingDoc(0), pPlotDoc);
    CString title;
    pPlot->GetParentFrame()->GetWindowText(title);
    EXPECT_EQ(title, "Ramp Plot (Forward Scan)");

    // The simulated scan's lines bring the ramp of the column's point, on the map's ramp values.
    const int iFirstLine = m_pSettings->m_iRampPlotLine;
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pSettings->m_iRampPlotLine != iFirstLine; }, 30000));
    const CCurve* pCurve = pPlot->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    const CImageSpectroscopyImagingAcquired* pData = GetDADoc()->GetSpectroscopyImagingData(0, -1);
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), pData->GetNumberOfPointsPerRamp());
    for (int k = 0; k < pCurve->GetNumberOfPoints(0); ++k)
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, k), pData->GetRampValue(k).GetValue("")) << k;
    // Another column is plotted at once.
    Type(m_pGeneral, m_pGeneral->GetColumnEdit(), m_pSettings->m_iRampPlotColumn + 3);
    EXPECT_NE(pPlot->GetCurve(), pCurve);

    Click(m_pGeneral, IDC_CHECK_SHOW_RAMP_PLOT);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0), nullptr);
    EXPECT_EQ(GetDADoc()->GetRampInSpectroscopyImagingDoc(0), nullptr);

    // With the check on, the plot comes with the map switched on and goes with it.
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    ASSERT_FALSE(m_pSettings->m_bActive);
    Click(m_pGeneral, IDC_CHECK_SHOW_RAMP_PLOT);
    EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0), nullptr) << "not while off";
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    ASSERT_TRUE(m_pSettings->m_bActive);
    EXPECT_NE(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0), nullptr);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(0), nullptr);
    EXPECT_EQ(GetDADoc()->GetRampInSpectroscopyImagingDoc(1), nullptr);
}

namespace
{
// The map switched on, its live view open on the forward scan.
class SpectroscopyImagingLiveViewTest : public SpectroscopyImagingBarTest
{
protected:
    void SetUp() override
    {
        SpectroscopyImagingBarTest::SetUp();
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
        // The simulated scan stops, so that the tests' rows are the only ones drawn; the lines it
        // already sent are drawn first.
        ASSERT_NE(GetMicro(), nullptr);
        GetMicro()->StopThread(FALSE, FALSE, TRUE);
        PumpPendingMessages();
        m_pView = ForwardView();
        ASSERT_NE(m_pView, nullptr);
        m_pData = m_pView->GetCurrentDataSet();
        ASSERT_NE(m_pData, nullptr);
        m_pView->UpdateWindow();
    }
    // Row r of the map: a slope across the line over the offset o, topography and ramps alike.
    void FillRow(int r, int o)
    {
        for (int c = 0; c < m_pData->GetNumberOfColumns(); ++c)
        {
            m_pData->SetTopographyValue(c, r, static_cast<short>(o + 40 * c));
            for (int k = 0; k < m_pData->GetNumberOfPointsPerRamp(); ++k)
            {
                m_pData->SetRawValue(c, r, k, static_cast<short>(o + 30 * c), true);
                m_pData->SetRawValue(c, r, k, static_cast<short>(o + 30 * c), false);
            }
        }
    }
    std::vector<BYTE> Bits(int iImage) const
    {
        int w = 0;
        int h = 0;
        m_pData->GetBitmapSize(&w, &h);
        const BYTE* pBits = m_pData->GetBitmapBits(iImage);
        return pBits ? std::vector<BYTE>(pBits, pBits + static_cast<std::size_t>(w) * h * 3)
                     : std::vector<BYTE>();
    }
    std::pair<int, int> State(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }

    CSpectroscopyImagingAcquisitionView* m_pView = nullptr;
    CImageSpectroscopyImagingAcquired* m_pData = nullptr;
};
} // namespace

TEST(SpectroscopyImagingLiveViewTextsTest, TheTitleFollowsTheModeAndTheHeaderScalesWithTheFrame)
{
    EXPECT_EQ(CSpectroscopyImagingAcquisitionView::TitleForMode("Custom"),
              "Spectroscopy Imaging Acquisition Viewer");
    EXPECT_EQ(CSpectroscopyImagingAcquisitionView::TitleForMode("CITS"), "CITS Acquisition Viewer");
    EXPECT_EQ(CSpectroscopyImagingAcquisitionView::TitleForMode("Force Volume"),
              "Force Volume Acquisition Viewer");
    EXPECT_EQ(CSpectroscopyImagingAcquisitionView::HeaderScale(12, 600, 1200), 6);
    // A frame of no width divides nothing.
    EXPECT_EQ(CSpectroscopyImagingAcquisitionView::HeaderScale(12, 600, 0), 0);
}

TEST_F(SpectroscopyImagingLiveViewTest, ALineRepaintsItsRowAndALineOutsideTheMapIsIgnored)
{
    const std::vector<BYTE> before = Bits(0);
    FillRow(3, 1000);
    m_pView->OnLineAcquired(3);
    EXPECT_NE(Bits(0), before);
    const std::vector<BYTE> after = Bits(0);
    const int iRows = m_pData->GetNumberOfRows();
    m_pView->OnLineAcquired(iRows + 5);
    m_pView->OnLineAcquired(-1);
    EXPECT_EQ(Bits(0), after);
    EXPECT_EQ(CountLogLines("[CSpectroscopyImagingAcquisitionView::OnLineAcquired] Line"), 2);
}

TEST_F(SpectroscopyImagingLiveViewTest, EachFilterCommandOfTheToolbarChangesWhatIsDrawn)
{
    for (int r = 0; r < m_pData->GetNumberOfRows(); ++r)
        FillRow(r, 100 * r);
    m_pView->GetTopoRangeEdit()->SetValue(10);
    m_pView->GetInputRangeEdit()->SetValue(10);
    m_pView->RefreshAllLines(-1);
    struct
    {
        UINT nID;
        int iImage;
    } const commands[] = {{ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE, 0},
                          {ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET, 1}};
    for (const auto& command : commands)
    {
        const std::pair<int, int> state = State(command.nID);
        const std::vector<BYTE> before = Bits(command.iImage);
        m_pView->SendMessage(WM_COMMAND, command.nID, 0);
        EXPECT_NE(Bits(command.iImage), before) << command.nID;
        EXPECT_NE(State(command.nID).second, state.second) << command.nID;
        m_pView->SendMessage(WM_COMMAND, command.nID, 0);
        EXPECT_EQ(Bits(command.iImage), before) << command.nID;
    }
    // The expanded layout puts a ramp-point spinner under each of the three ramp cells.
    m_pView->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED, 0);
    EXPECT_EQ(State(ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED).second, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m_pView->GetRampSpinner(i), nullptr);
    // A step below the first ramp point stays on it.
    m_pData->SetShownImage(1, 0);
    NMUPDOWN notice{};
    notice.hdr.hwndFrom = m_pView->GetRampSpinner(0)->GetSafeHwnd();
    notice.hdr.code = UDN_DELTAPOS;
    notice.iPos = 1;
    notice.iDelta = -1;
    m_pView->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(m_pData->GetShownImage(0), 1);
    notice.iPos = m_pData->GetNumberOfPointsPerRamp();
    notice.iDelta = 1;
    m_pView->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(m_pData->GetShownImage(0), m_pData->GetNumberOfPointsPerRamp());
}

TEST_F(SpectroscopyImagingLiveViewTest, TheRangeEditsRefuseAMinusSignAndAFifthDigitAndStopAtTheirMaximum)
{
    auto typed = [](CNumericColorEdit* pEdit, const char* pszKeys)
    {
        pEdit->SetWindowText("");
        pEdit->SetSel(0, 0);
        for (const char* p = pszKeys; *p; ++p)
        {
            const int iKey = *p == '.'   ? static_cast<int>(Qt::Key_Period)
                             : *p == '-' ? static_cast<int>(Qt::Key_Minus)
                                         : static_cast<int>(*p);
            QKeyEvent press(QEvent::KeyPress, iKey, Qt::NoModifier, QString(QChar(*p)));
            QCoreApplication::sendEvent(pEdit->GetWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, iKey, Qt::NoModifier, QString(QChar(*p)));
            QCoreApplication::sendEvent(pEdit->GetWidget(), &release);
        }
        CString strText;
        pEdit->GetWindowText(strText);
        return strText;
    };
    for (int r = 0; r < m_pData->GetNumberOfRows(); ++r)
        FillRow(r, 100 * r);
    const struct
    {
        CNumericColorEdit* pEdit;
        int iImage;
    } ranges[] = {{m_pView->GetTopoRangeEdit(), 0}, {m_pView->GetInputRangeEdit(), 1}};
    for (const auto& range : ranges)
    {
        CNumericColorEdit* pEdit = range.pEdit;
        ASSERT_TRUE(pEdit);
        EXPECT_EQ(typed(pEdit, "-5"), "5") << "no minus sign";
        EXPECT_EQ(typed(pEdit, "12345"), "1234") << "four digits before the point";
        const std::vector<BYTE> before = Bits(range.iImage);
        EXPECT_EQ(typed(pEdit, "0.5"), "0.5");
        EXPECT_DOUBLE_EQ(pEdit->GetValue(), 0.5) << "the typed range is the edit's value";
        EXPECT_NE(Bits(range.iImage), before) << "and the map is drawn with it";
        EXPECT_TRUE(pEdit->SetValue(CSpectroscopyImagingAcquisitionView::MAX_RANGE));
        EXPECT_DOUBLE_EQ(pEdit->GetValue(), CSpectroscopyImagingAcquisitionView::MAX_RANGE) << "set";
        EXPECT_DOUBLE_EQ(pEdit->Step(true), CSpectroscopyImagingAcquisitionView::MAX_RANGE);
        EXPECT_DOUBLE_EQ(pEdit->GetValue(), CSpectroscopyImagingAcquisitionView::MAX_RANGE);
    }
}

TEST_F(SpectroscopyImagingLiveViewTest, TheNextViewOpensWithTheRangesTypedAndARestoredPlacementOfItsOwn)
{
    using View_t = CSpectroscopyImagingAcquisitionView;
    CIniFile* pIni = GetIniFile();
    ASSERT_TRUE(pIni);
    // The views of both scan directions keep the same ranges.
    for (int iDirection : {1, 2})
        if (auto* pView = dynamic_cast<View_t*>(m_pFrame->GetSpectroscopyImagingAcquisitionView(iDirection)))
        {
            pView->GetTopoRangeEdit()->SetValue(0.5);
            pView->GetInputRangeEdit()->SetValue(2.5);
        }
    WINDOWPLACEMENT maximised{};
    maximised.length = sizeof(maximised);
    maximised.showCmd = SW_SHOWMAXIMIZED;
    maximised.rcNormalPosition = {20, 30, 420, 330};
    WINDOWPLACEMENT offScreen = maximised;
    offScreen.showCmd = SW_SHOWNORMAL;
    offScreen.rcNormalPosition = {-1, 30, 399, 330};
    auto reopen = [this](const WINDOWPLACEMENT& stored)
    {
        m_pFrame->CloseSpectroscopyImagingAcquisitionViews();
        PumpPendingMessages();
        GetIniFile()->SetString(View_t::PLACEMENT_SECTION, View_t::PLACEMENT_KEY,
                                FormatWindowPlacement(stored));
        for (int i = 0; i < 2; ++i)
            m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED),
                                0);
        GetMicro()->StopThread(FALSE, FALSE, TRUE);
        PumpPendingMessages();
        m_pView = ForwardView();
        WINDOWPLACEMENT shown{};
        shown.length = sizeof(shown);
        if (m_pView)
            m_pView->GetParentFrame()->GetWindowPlacement(&shown);
        return shown;
    };
    const WINDOWPLACEMENT first = reopen(maximised);
    ASSERT_TRUE(m_pView);
    EXPECT_DOUBLE_EQ(pIni->GetNumber(View_t::VIEWER_SECTION, "Topo Range (nm)"), 0.5);
    EXPECT_DOUBLE_EQ(m_pView->GetTopoRangeEdit()->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(m_pView->GetInputRangeEdit()->GetValue(), 2.5);
    EXPECT_FALSE(m_pView->GetParentFrame()->IsZoomed()) << "a maximised placement opens restored";
    // The square frame fits its width to the map; the place is the stored one.
    EXPECT_EQ(CPoint(first.rcNormalPosition.left, first.rcNormalPosition.top), CPoint(20, 30));

    const WINDOWPLACEMENT second = reopen(offScreen);
    ASSERT_TRUE(m_pView);
    EXPECT_NE(second.rcNormalPosition.left, -1) << "a placement off the left edge is not taken";
}

TEST_F(SpectroscopyImagingLiveViewTest, TheRampCommandsFollowTheScanAndTheRamps)
{
    GetScanOptions()->m_iXScanMode = X_SCAN_ONLY_FORWARD;
    m_pSettings->SetForwardAndBackward(false);
    EXPECT_EQ(State(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD), std::make_pair(1, 1));
    EXPECT_EQ(State(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD).first, 0);
    EXPECT_EQ(State(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD).first, 0);
    GetScanOptions()->m_iXScanMode = X_SCAN_FORWARD_BACKWARD;
    m_pSettings->SetForwardAndBackward(true);
    EXPECT_EQ(State(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD).first, 1);
    // The backward ramp of the same scan direction stays in this view.
    m_pView->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD, 0);
    EXPECT_EQ(m_pSettings->m_iShownDataKind, 1);
    EXPECT_TRUE(m_pSettings->m_bForwardScanShown);
    EXPECT_EQ(m_pView->GetCurrentDataSet(), GetDADoc()->GetSpectroscopyImagingData(1, 0));
}

TEST_F(SpectroscopyImagingLiveViewTest, TheToolbarListsTheRecordedChannelsAndAChannelNotListedIsIgnored)
{
    CZoltComboBox& combo = m_pView->GetToolBar().GetChannelCombo();
    ASSERT_EQ(combo.GetCount(), 1);
    EXPECT_EQ(combo.GetSelectedText(), m_pSettings->GetInputChannel(0)->GetName());
    EXPECT_EQ(m_pSettings->GetCurrentChannel(), m_pSettings->GetInputChannel(0));
    m_pView->SendMessage(WM_SPECTROSCOPY_INPUT_CHANNEL_SELECTED, 1, 0);
    m_pView->SendMessage(WM_SPECTROSCOPY_INPUT_CHANNEL_SELECTED, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(m_pSettings->GetCurrentChannelIndex(), 0);
    EXPECT_EQ(CountLogLines("[CSpectroscopyImagingAcquisitionView::OnInputChannelSelected] No channel"), 2);
    // The item chosen again changes nothing.
    combo.SetCurSel(0);
    m_pView->GetToolBar().OnCmdMsg(IDC_COMBO_SPECTROSCOPY_CHANNEL_IN_TOOLBAR, CBN_SELCHANGE, nullptr,
                                   nullptr);
    EXPECT_EQ(m_pSettings->GetCurrentChannelIndex(), 0);
}

TEST(CITSBarRulesTest, TheRampStartsNearestTheBiasAndTheLineTimeCountsEverySample)
{
    struct
    {
        double lfVoltage1;
        double lfVoltage2;
        double lfBias;
        double lfStart;
        double lfEnd;
    } const cases[] = {
        {-500, 300, 200, 300, -500},
        {-500, 300, -400, -500, 300},
        // Both as far from the bias: voltage 1 starts.
        {-100, 100, 0, -100, 100},
        {100, -100, 0, 100, -100},
    };
    for (const auto& c : cases)
    {
        double lfStart = 0.0;
        double lfEnd = 0.0;
        CDialogCITSSettings::OrderRampVoltages(c.lfVoltage1, c.lfVoltage2, c.lfBias, &lfStart, &lfEnd);
        EXPECT_EQ(lfStart, c.lfStart) << c.lfVoltage1 << " " << c.lfVoltage2 << " bias " << c.lfBias;
        EXPECT_EQ(lfEnd, c.lfEnd);
    }
    EXPECT_DOUBLE_EQ(CDialogCITSSettings::ComputeTotalTime(100, 10, 0, 0, 0, 0, 256, 100000.0), 2560.0);
    // The start overvoltage adds its share of the ramp's samples.
    EXPECT_DOUBLE_EQ(CDialogCITSSettings::ComputeTotalTime(100, 10, 0, 0, 0, 10, 256, 100000.0), 2816.0);
    EXPECT_EQ(CDialogCITSSettings::ComputeTotalTime(100, 10, 0, 0, 0, 0, 256, 0.0), 0.0);
}

TEST_F(SpectroscopyImagingBarTest, TheCITSBarFromItsCommandWritesTheCITSModeWhateverModeIsCurrent)
{
    m_pFrame->SendMessage(WM_COMMAND, ID_SCANNING_CITS_SETTINGS, 0);
    CDialogCITSSettings* pCITS = GetDialogCITSSettings();
    ASSERT_NE(pCITS, nullptr);
    EXPECT_TRUE(pCITS->IsWindowVisible());
    CString strCaption;
    pCITS->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "CITS Settings");

    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_CUSTOM, true);
    const int iCustomPoints = m_pSettings->GetRampPoints();
    GetTopo()->m_lfBias = 200.0;
    pCITS->GetEdit(CDialogCITSSettings::EDIT_RAMP_VOLTAGE_1)->SetValue(-500);
    pCITS->GetEdit(CDialogCITSSettings::EDIT_RAMP_VOLTAGE_2)->SetValue(300);
    pCITS->GetEdit(CDialogCITSSettings::EDIT_RAMP_POINTS)->SetValue(iCustomPoints + 36);
    pCITS->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_UPDATE, BN_CLICKED), 0);
    EXPECT_EQ(m_pSettings->GetScanningMode(), CSpectroscopyImagingSettings::MODE_CUSTOM);
    EXPECT_EQ(m_pSettings->GetRampPoints(), iCustomPoints);
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    EXPECT_EQ(pIni->GetNumber("CITS", "Ramp Points"), iCustomPoints + 36);
    EXPECT_EQ(pIni->GetString("CITS", "Ramp Start"), "300 mV");
    EXPECT_EQ(pIni->GetString("CITS", "Ramp End"), "-500 mV");
    // Back in "CITS" the settings hold the bar's values.
    m_pSettings->SetScanningMode(CSpectroscopyImagingSettings::MODE_CITS, true);
    EXPECT_EQ(m_pSettings->GetRampPoints(), iCustomPoints + 36);
    EXPECT_NE(pCITS->GetTotalTimeText().Find(" ms / Forward Line"), -1);

    m_pFrame->SendMessage(WM_COMMAND, ID_SCANNING_CITS_SETTINGS, 0);
    EXPECT_FALSE(pCITS->IsWindowVisible());
}
