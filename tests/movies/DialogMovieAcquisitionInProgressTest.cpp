#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/Topo.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/ImageHeader.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
SYSTEMTIME At(int iHour, int iMinute, int iSecond, int iMilliseconds)
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 19;
    time.wHour = static_cast<WORD>(iHour);
    time.wMinute = static_cast<WORD>(iMinute);
    time.wSecond = static_cast<WORD>(iSecond);
    time.wMilliseconds = static_cast<WORD>(iMilliseconds);
    return time;
}

// The program acquiring on the simulated board and unit, with its movie acquisition data; the
// header of a run is written from a 2 x 2 frame.
class DialogMovieAcquisitionInProgressTest : public ProgramFolderTest
{
protected:
    static constexpr double FAST_LINE_RATE_HZ = 1000.0;
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("DialogMovieAcquisitionInProgress"));
        CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(pFrame, nullptr);
        ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        // The simulated lines come as fast as the thread writes them, not at the scan's line
        // rate: a frame takes a moment.
        ASSERT_NE(GetThreadDSP(), nullptr);
        GetThreadDSP()->UpdateSleepTime(FAST_LINE_RATE_HZ);
        m_pData = GetMovieAcquisitionData();
        ASSERT_NE(m_pData, nullptr);
        m_pData->SetXYDriftCorrectionMethod("OFF");
        m_pData->SetParameterEvolutionAllowed(true);
        m_pData->SetNumberOfFrames(10);
        m_pData->SetInitialBias(100.0);
        m_pData->SetFinalBias(190.0);
        m_image.SetSize(2, 2);
        m_image.m_mxData[0][0] = -5;
        m_image.m_mxData[0][1] = 2;
        m_image.m_mxData[1][0] = 3;
        m_image.m_mxData[1][1] = 40;
    }
    void TearDown() override
    {
        if (m_pSimulated)
            SetDsp(m_pSimulated);
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
        // The DSP thread may still have been waiting on the scripted board until the program ended.
        m_pScriptedBoard.reset();
    }
    // The DSP thread talks to a scripted board from now on, until the test ends.
    CScriptedDsp& UseScriptedBoard(const CScriptedDsp::Options_t& options)
    {
        m_pScriptedBoard = std::make_unique<CScriptedDsp>(options);
        EXPECT_EQ(m_pScriptedBoard->Open(), 0);
        m_pSimulated = GetDsp();
        SetDsp(m_pScriptedBoard.get());
        return *m_pScriptedBoard;
    }
    // The header of frame k (k frames stored before it), written by a run of the present data.
    CImageHeader& HeaderOfFrame(int k, const CChannelInput* pChannel = nullptr, int iXOffset = 0,
                                int iYOffset = 0)
    {
        CDialogMovieAcquisitionInProgress run;
        run.SetFrameCounter(k);
        run.SetTimes(At(12, 0, 0, 0), At(12, 0, 3, 0));
        run.SetFrameOffsets(iXOffset, iYOffset);
        run.WriteFrameHeader(m_movie, m_image, pChannel);
        return *m_movie.GetHeader();
    }
    CString Text(const char* pszSection, const char* pszKey)
    {
        return m_movie.GetHeader()->GetString(pszSection, pszKey);
    }

    CMovieAcquisitionData* m_pData = nullptr;
    CDsp* m_pSimulated = nullptr;
    std::unique_ptr<CScriptedDsp> m_pScriptedBoard;
    CImageSTMAcquired m_image{TRUE, 0};
    CImageMovie m_movie;
};
} // namespace

TEST_F(DialogMovieAcquisitionInProgressTest,
       TheThirdFrameOfARampFrom100To190MilliVoltsRecords120AndThreeFrames)
{
    CImageHeader& header = HeaderOfFrame(2);
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(&header), 3);
    EXPECT_DOUBLE_EQ(m_movie.GetInitialBias().GetValue("mV"), 100.0);
    EXPECT_DOUBLE_EQ(m_movie.GetFinalBias().GetValue("mV"), 120.0);
    EXPECT_EQ(m_movie.GetNumberOfColumnsInHeader(), 2);
    EXPECT_EQ(Text(CZoltImage::SECTION_MISCELLANEOUS, CImageMovie::KEY_FAST_DIRECTION), "Forward");
    EXPECT_EQ(Text(CZoltImage::SECTION_GENERAL_INFO, "Image Data Type"), "short");
    EXPECT_DOUBLE_EQ(m_movie.GetTotalTime().GetValue("s"), 3.0);
    // The extremes cover the frames stored: a later frame of smaller range keeps them.
    EXPECT_EQ(header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM), 40.0);
    m_image.m_mxData[1][1] = 0;
    HeaderOfFrame(3);
    EXPECT_EQ(header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM), 40.0);
    EXPECT_EQ(header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM), -5.0);
}

TEST_F(DialogMovieAcquisitionInProgressTest, ASingleFrameRampEndsWhereItStartsAndNoEvolutionWritesNoRamp)
{
    m_pData->SetNumberOfFrames(1);
    HeaderOfFrame(0);
    EXPECT_DOUBLE_EQ(m_movie.GetFinalBias().GetValue("mV"), 100.0);
    m_pData->SetParameterEvolutionAllowed(false);
    CImageMovie fresh;
    CDialogMovieAcquisitionInProgress run;
    run.WriteFrameHeader(fresh, m_image, nullptr);
    EXPECT_FALSE(fresh.GetHeader()->HasSection(CImageMovie::SECTION_PARAMETERS_EVOLUTION));
}

TEST_F(DialogMovieAcquisitionInProgressTest,
       OnlyARunWithDriftCorrectionRecordsTheFrameOffsetsAndHowItCorrects)
{
    CImageHeader& header = HeaderOfFrame(2);
    EXPECT_FALSE(header.HasSection(CImageMovie::SECTION_OFFSETS_LIST));
    EXPECT_FALSE(header.HasSection("Offset correction"));
    m_pData->SetXYDriftCorrectionMethod("Correlate first frame");
    m_pData->SetFrameSynchronization(CDriftCorrectionSettings::FRAME_SYNCHRONIZATION_AUTOMATIC);
    // The scan stood at (20 nm, 30 nm): the offsets come in the board's offset words, as the DSP
    // thread posts them at the frame's end.
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    HeaderOfFrame(2, nullptr, RoundToNearestInt(pMicro->XOffsetNanometersToDAC(20.0)),
                  RoundToNearestInt(pMicro->YOffsetNanometersToDAC(30.0)));
    ASSERT_TRUE(header.HasKey(CImageMovie::SECTION_OFFSETS_LIST, "Frame 002 offset"));
    const CRealPointWithUnits offset =
        header.GetRealPointWithUnits(CImageMovie::SECTION_OFFSETS_LIST, "Frame 002 offset");
    // Within half of the board's offset word.
    EXPECT_NEAR(offset.x.GetValue("nm"), 20.0, 0.5 / pMicro->XOffsetNanometersToDAC(1.0));
    EXPECT_NEAR(offset.y.GetValue("nm"), 30.0, 0.5 / pMicro->YOffsetNanometersToDAC(1.0));
    EXPECT_EQ(Text("Offset correction", "Reference frame"), "First frame");
    EXPECT_EQ(Text("Offset correction", "Maximum drift correction"), "Off");
    EXPECT_EQ(Text("Offset correction", "Frame synchronization"), "Auto");
}

TEST_F(DialogMovieAcquisitionInProgressTest, TheFirstHeaderHasNoConversionKeysAndAFrameHeaderHasItsChannels)
{
    EXPECT_FALSE(HeaderOfFrame(0).HasKey(CZoltImage::SECTION_GENERAL_INFO, "Conversion Factor 00"));
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    const auto* pTopography = dynamic_cast<const CChannelInput*>(pInputs->FindChannel("Topography"));
    ASSERT_NE(pTopography, nullptr);
    CImageHeader& header = HeaderOfFrame(1, pTopography);
    EXPECT_TRUE(header.HasKey(CZoltImage::SECTION_GENERAL_INFO, "Conversion Factor 00"));
    EXPECT_EQ(header.GetMeasure(CZoltImage::SECTION_GENERAL_INFO, "Conversion Factor 00").GetUnit(),
              pTopography->GetUnitName());
}

TEST(MovieAcquisitionTimes, ARunAcrossMidnightCountsForwardInHundredths)
{
    struct Case_t
    {
        SYSTEMTIME start;
        SYSTEMTIME now;
        double lfSeconds;
    };
    const Case_t cases[] = {
        {At(23, 59, 59, 500), At(0, 0, 0, 700), 1.2},
        {At(12, 0, 0, 0), At(12, 0, 2, 500), 2.5},
        {At(12, 0, 0, 0), At(12, 0, 0, 9), 0.0},
    };
    for (const Case_t& c : cases)
        EXPECT_NEAR(CDialogMovieAcquisitionInProgress::ElapsedSeconds(c.start, c.now), c.lfSeconds, 1e-9);
    EXPECT_EQ(CDialogMovieAcquisitionInProgress::FormatTime(At(23, 59, 59, 500)), "23:59:59.50");
}

TEST(MovieAcquisitionIncrements, ASingleFrameStepsNothingAndTenFramesStepANinth)
{
    EXPECT_EQ(CDialogMovieAcquisition::Increment(100.0, 190.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(CDialogMovieAcquisition::Increment(100.0, 190.0, 10.0), 10.0);
}

TEST_F(DialogMovieAcquisitionInProgressTest, FrameMessagesAfterTheDialogWentFindNoWindow)
{
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    // More frames than the waits below can see end.
    m_pData->SetNumberOfFrames(1000);
    m_pData->SetParameterEvolutionAllowed(false);
    pFrame->StartMovieAcquisitionProgress();
    CDialogMovieAcquisitionInProgress* pRun = pFrame->m_pDialogMovieAcquisitionInProgress;
    ASSERT_NE(pRun, nullptr);
    const HWND hRun = pRun->GetSafeHwnd();
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG), hRun);
    EXPECT_EQ(m_pData->GetState(), MOVIE_STATE_RUNNING);
    const std::vector<CString> arrPaths = pRun->GetPaths();
    ASSERT_FALSE(arrPaths.empty());
    // While it runs the scan tells the board the lines of the whole movie, and no ramp.
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    const int iLines = 1000 * GetTopo()->m_iPoints.load();
    EXPECT_TRUE(PumpMessagesUntil([&] { return pDPRam->GetDPRamParameter(18) == iLines; }, 20000))
        << "word 18 is " << pDPRam->GetDPRamParameter(18);
    EXPECT_EQ(pDPRam->GetDPRamParameter(100), 0);
    // Closing mid-run keeps the frames so far; a frame end after it is dropped.
    pRun->OnButtonStopAndSave();
    EXPECT_EQ(pFrame->m_pDialogMovieAcquisitionInProgress, nullptr);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG), nullptr);
    EXPECT_FALSE(PostToDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG, WM_MOVIE_FRAME_ACQUIRED, 0, 0));
    EXPECT_EQ(m_pData->GetState(), MOVIE_STATE_IDLE);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pDPRam->GetDPRamParameter(18) == -1; }, 20000))
        << "word 18 is " << pDPRam->GetDPRamParameter(18) << " after the run";
    for (const CString& strPath : arrPaths)
        EXPECT_TRUE(FileExists(strPath)) << strPath.GetString();
}

TEST_F(DialogMovieAcquisitionInProgressTest, TheSetupFollowsTheScanBarsSetPointUnitAndKeepsTheFinalSetPoint)
{
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    pBar->FillSetPointUnits(true);
    if (pBar->m_arrSetPointUnits.size() < 2)
        GTEST_SKIP() << "the feedback channel has a single unit";
    m_pData->SetFinalSetPoint(CMeasure(0.5, "V"));
    pFrame->SendMessage(WM_COMMAND, ID_MOVIE_ACQUISITION);
    CDialogMovieAcquisition* pSetup = pFrame->m_pDialogMovieAcquisition;
    ASSERT_NE(pSetup, nullptr);
    const double lfDSPVolts =
        UnitToDSPVolts(pSetup->GetFinalSetPointEdit()->GetValue(), pBar->m_strSetPointUnit);
    pBar->OnSetPointUnit();
    const CString strUnit = pBar->m_strSetPointUnit;
    CString strLabel;
    pSetup->GetDlgItemText(IDC_STATIC_FINAL_SET_POINT, strLabel);
    EXPECT_EQ(strLabel, "Final set point(" + strUnit + "):");
    pSetup->GetDlgItemText(IDC_STATIC_SET_POINT_INCREMENT, strLabel);
    EXPECT_EQ(strLabel, "Set point Increment(" + strUnit + "):");
    EXPECT_NEAR(UnitToDSPVolts(pSetup->GetFinalSetPointEdit()->GetValue(), strUnit), lfDSPVolts,
                1e-2 * (1.0 + std::fabs(lfDSPVolts)));
    pFrame->SendMessage(WM_COMMAND, ID_MOVIE_ACQUISITION);
    EXPECT_EQ(pFrame->m_pDialogMovieAcquisition, nullptr);
}

TEST_F(DialogMovieAcquisitionInProgressTest, ASingleFrameRunStoresOneFrameAndEndsItself)
{
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    m_pData->SetNumberOfFrames(1);
    const double lfBias = GetTopo()->m_lfBias;
    pFrame->StartMovieAcquisitionProgress();
    ASSERT_NE(pFrame->m_pDialogMovieAcquisitionInProgress, nullptr);
    const std::vector<CString> arrPaths = pFrame->m_pDialogMovieAcquisitionInProgress->GetPaths();
    ASSERT_TRUE(
        PumpMessagesUntil([pFrame] { return pFrame->m_pDialogMovieAcquisitionInProgress == nullptr; }, 30000))
        << "the run did not end after its frame";
    // The only frame changes neither bias nor set point.
    EXPECT_EQ(GetTopo()->m_lfBias, lfBias);
    for (const CString& strPath : arrPaths)
    {
        ASSERT_TRUE(FileExists(strPath));
        const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(strPath);
        ASSERT_NE(pMovie, nullptr) << strPath.GetString();
        EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), 1);
        EXPECT_DOUBLE_EQ(pMovie->GetFinalBias().GetValue("mV"), pMovie->GetInitialBias().GetValue("mV"));
    }
}

// A board that never acknowledges the frame start: the run does not start, within the board's
// bound, and says so.
TEST_F(DialogMovieAcquisitionInProgressTest, ABoardThatNeverAcknowledgesStopsTheStartWithAMessage)
{
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 300;
    UseScriptedBoard(options).SetResponse({DO_NOTHING, false, 0, {}});
    std::vector<CString> arrBoxes;
    RecordMessageBoxes(&arrBoxes);
    const ULONGLONG ullStart = GetTickCount64();
    pFrame->StartMovieAcquisitionProgress();
    const bool bEnded =
        PumpMessagesUntil([pFrame] { return pFrame->m_pDialogMovieAcquisitionInProgress == nullptr; }, 20000);
    const ULONGLONG ullTook = GetTickCount64() - ullStart;
    SetMessageBoxTestHook({});
    ASSERT_TRUE(bEnded) << "the run's dialog stayed";
    EXPECT_LT(ullTook, 20000u);
    ASSERT_EQ(arrBoxes.size(), 1u);
    EXPECT_EQ(arrBoxes[0], CDialogMovieAcquisitionInProgress::NOT_STARTED);
    EXPECT_NE(m_pData->GetState(), MOVIE_STATE_RUNNING);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG), nullptr);
}
