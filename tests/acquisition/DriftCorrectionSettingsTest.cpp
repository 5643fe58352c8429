#include <gtest/gtest.h>

#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

#include <cmath>
#include <functional>

namespace
{
constexpr char SECTION[] = "Drift correction settings";

// The drift correction over the scan objects of a 100 nm/V scanner on the scripted board, with a
// user settings file of the test's own.
class DriftCorrectionSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        m_topo.SetSize(1000.0);
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
        SetActivePiezoSettings(&m_piezo);
        SetTopo(&m_topo);
        SetMicro(&m_micro);
    }
    void TearDown() override
    {
        SetMicro(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetDPRam(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }
    // Every word of the corrections set to a value none of them takes.
    void Scribble()
    {
        for (const int iWord : {89, 121, 122, 123, 124, 189, 190, 191, 97, 62, 153, 165})
            m_dpram.SetDPRamParameter(-999, iWord);
        for (const int iFloat : {40, 41, 67})
            m_dpram.SetDPRamArrayValue(-999.0f, iFloat);
    }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CDPRam m_dpram;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CMicro m_micro;
};
} // namespace

TEST_F(DriftCorrectionSettingsTest,
       TheSectionIsReadWhereItHasKeysTypedRatesOnlyWithoutAutoAndAllIsWrittenBack)
{
    CIniFile& ini = m_settings.Open("[Drift correction settings]\n"
                                    "    Drift correction type: 2.7\n"
                                    "    Image synchronization: On\n"
                                    "    Reference image: Previous\n"
                                    "    Reference channel: No such channel\n"
                                    "    Reference channel automatic: No\n"
                                    "    Maximum drift correction on: Yes\n"
                                    "    Maximum drift correction: 12.5\n"
                                    "    Automatic continuous drift parameters: No\n"
                                    "    Continuous drift X: 0.25\n"
                                    "    Continuous drift Y: -0.5\n"
                                    "    Continuous drift Z: 3\n");
    {
        CDriftCorrectionSettings settings;
        EXPECT_EQ(settings.m_iType.load(), 2) << "the type is truncated";
        EXPECT_EQ(settings.GetImageSyncMode("", true), 1);
        EXPECT_EQ(settings.GetReferenceMode(), 1);
        EXPECT_TRUE(settings.m_bReferenceChannelAuto) << "a channel of no name known is the automatic one";
        EXPECT_TRUE(settings.m_bMaximumDriftCorrection);
        EXPECT_DOUBLE_EQ(settings.m_lfMaximumDriftCorrection, 12.5);
        EXPECT_TRUE(settings.m_bFindLocalMaximum) << "missing keys keep their first values";
        EXPECT_DOUBLE_EQ(settings.m_lfSpeedX, 0.25);
        EXPECT_DOUBLE_EQ(settings.m_lfSpeedY, -0.5);
        // The Z rate is estimated: its typed value is not read.
        EXPECT_TRUE(settings.m_bAutoSpeedZ);
        EXPECT_DOUBLE_EQ(settings.m_lfSpeedZ, 0.0);
        EXPECT_EQ(settings.m_iTypeZ.load(), 1);
        settings.SetReferenceModeText("Fixed");
        settings.m_lfSpeedZ = 0.125;
    }
    EXPECT_EQ(ini.GetNumber(SECTION, "Drift correction type"), 2.0);
    EXPECT_EQ(ini.GetString(SECTION, "Reference image"), "Fixed");
    EXPECT_EQ(ini.GetString(SECTION, "Image synchronization"), "On");
    EXPECT_TRUE(ini.GetBool(SECTION, "Reference channel automatic"));
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Continuous drift Z"), 0.125) << "every rate is written";
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Continuous drift Y"), -0.5);
}

TEST_F(DriftCorrectionSettingsTest, ModeTextsParseAsTheyAreWrittenAndAnEmptyTextChangesNothing)
{
    m_settings.Open("");
    CDriftCorrectionSettings settings;
    struct Case_t
    {
        const char* pszText;
        int iSync;
        int iReference;
    };
    constexpr Case_t CASES[] = {
        {"Off", 0, 2},
        {"On", 1, 2},
        {"Auto", 2, 2},
        {"Fixed", 2, 0},
        {"Correlate first frame", 2, 0},
        {"Previous", 2, 1},
        {"Correlate succesive frames", 2, 1},
        {"OFF", 2, -1},
        {"something", 2, 2},
    };
    for (const Case_t& c : CASES)
    {
        EXPECT_EQ(settings.GetImageSyncMode(c.pszText, true), c.iSync) << c.pszText;
        EXPECT_EQ(settings.GetReferenceMode(c.pszText), c.iReference) << c.pszText;
    }
    settings.SetImageSyncModeText("Off");
    settings.SetImageSyncModeText("");
    EXPECT_EQ(settings.GetImageSyncModeText(), "Off");
    settings.SetReferenceModeText("Previous");
    settings.SetReferenceModeText("");
    EXPECT_EQ(settings.GetReferenceModeText(), "Previous");
}

TEST_F(DriftCorrectionSettingsTest, AutomaticSynchronisationHoldsEachImageOnlyWhenItTakesASecondOrMore)
{
    m_settings.Open("");
    CDriftCorrectionSettings settings;
    CTopo* pTopo = GetTopo();
    pTopo->m_iPoints = 256;
    pTopo->m_lfFrequency = 1.0;
    EXPECT_EQ(settings.GetImageSyncMode(), 1);
    pTopo->m_lfFrequency = 300.0;
    EXPECT_EQ(settings.GetImageSyncMode(), 0);
    EXPECT_EQ(settings.GetImageSyncMode("", true), 2);
    // Synchronised only with the discrete correction on.
    pTopo->m_lfFrequency = 1.0;
    Scribble();
    settings.WriteBoardWords(m_dpram);
    EXPECT_EQ(m_dpram.GetDPRamParameter(97), 0);
    settings.m_bDiscrete = true;
    settings.WriteBoardWords(m_dpram);
    EXPECT_EQ(m_dpram.GetDPRamParameter(97), 1);
    pTopo->m_lfFrequency = 300.0;
    settings.WriteBoardWords(m_dpram);
    EXPECT_EQ(m_dpram.GetDPRamParameter(97), 0);
}

TEST_F(DriftCorrectionSettingsTest,
       TheContinuousCorrectionsSendTheirModeRatesAndLimitsAndTheirOffValuesWhileOff)
{
    m_settings.Open("");
    CDriftCorrectionSettings settings;
    Scribble();
    CDriftCorrectionSettings::WriteOffWords(m_dpram);
    const int tiOff[] = {-1, -32767, 32767, -32767, 32767, -1, -32767, 32767, 0, 0, 0, 0};
    const int tiWords[] = {89, 121, 122, 123, 124, 189, 190, 191, 97, 62, 153, 165};
    for (std::size_t i = 0; i < std::size(tiWords); ++i)
        EXPECT_EQ(m_dpram.GetDPRamParameter(tiWords[i]), tiOff[i]) << "word " << tiWords[i];
    for (const int iFloat : {40, 41, 67})
        EXPECT_EQ(m_dpram.GetDPRamFloat(iFloat), 0.0f) << "float " << iFloat;

    settings.m_lfSpeedX = 0.5;
    settings.m_lfSpeedY = -0.25;
    settings.m_lfSpeedZ = 1.0;
    settings.SetType(2, false);
    settings.m_bContinuousXY = true;
    settings.m_bContinuousZ = true;
    settings.m_bAutoZOffsetCorrection = true;
    Scribble();
    settings.WriteBoardWords(m_dpram);
    EXPECT_EQ(m_dpram.GetDPRamParameter(89), 2);
    EXPECT_EQ(m_dpram.GetDPRamParameter(189), 1);
    const CMicro* pMicro = GetMicro();
    int tiXY[4] = {};
    pMicro->GetXYOffsetLimits(tiXY[0], tiXY[1], tiXY[2], tiXY[3], true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_dpram.GetDPRamParameter(121 + i), tiXY[i]) << "word " << 121 + i;
    int tiZ[2] = {};
    pMicro->GetZOffsetLimitsDAC(tiZ[0], tiZ[1], false, 0.0);
    EXPECT_EQ(m_dpram.GetDPRamParameter(190), tiZ[0]);
    EXPECT_EQ(m_dpram.GetDPRamParameter(191), tiZ[1]);
    // Rates per board sample in offset units.
    const double lfSampling = GetDsp()->GetSamplingFrequency();
    ASSERT_GT(lfSampling, 0.0);
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(40),
                    static_cast<float>(pMicro->XOffsetNanometersToDAC(0.5) / lfSampling));
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(41),
                    static_cast<float>(pMicro->YOffsetNanometersToDAC(-0.25) / lfSampling));
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(67),
                    static_cast<float>(pMicro->ZOffsetNanometersToDAC(1.0) / lfSampling));
    EXPECT_LT(m_dpram.GetDPRamFloat(41), 0.0f);
    EXPECT_EQ(m_dpram.GetDPRamParameter(62), 1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(153), 0);
    EXPECT_EQ(m_dpram.GetDPRamParameter(165), 0);
}

TEST_F(DriftCorrectionSettingsTest,
       TheDiscreteCorrectionEndsTheContinuousOneAndTakesANewReferenceAtTheNextImage)
{
    m_settings.Open("");
    CDriftCorrectionSettings settings;
    settings.SetContinuousXYCorrection(true, false, false, false);
    ASSERT_TRUE(settings.m_bContinuousXY);
    settings.m_iXYCountdown = 0;
    settings.SetDiscrete(true);
    EXPECT_TRUE(settings.m_bDiscrete);
    EXPECT_FALSE(settings.m_bContinuousXY);
    EXPECT_EQ(settings.m_iXYCountdown.load(), 1);
    // And the continuous one ends the discrete one.
    settings.SetContinuousXYCorrection(true, false, false, false);
    EXPECT_FALSE(settings.m_bDiscrete);
}

namespace
{
constexpr int SIDE = 64;

// Three bumps of different heights, shifted by whole pixels (wrapping round the image).
short Texture(int r, int c, int dColumns, int dRows)
{
    struct Bump_t
    {
        double x, y, h;
    };
    constexpr Bump_t BUMPS[] = {{20, 18, 3000}, {41, 30, 2000}, {28, 47, 1200}};
    const int x = ((c - dColumns) % SIDE + SIDE) % SIDE;
    const int y = ((r - dRows) % SIDE + SIDE) % SIDE;
    double lfValue = 0.0;
    for (const Bump_t& bump : BUMPS)
        lfValue += bump.h * std::exp(-((x - bump.x) * (x - bump.x) + (y - bump.y) * (y - bump.y)) / 18.0);
    return static_cast<short>(lfValue);
}

// The discrete correction at the images' ends, over a document whose channel of data index 0
// is the reference.
class DriftCorrectionFramesTest : public DriftCorrectionSettingsTest
{
protected:
    void SetUp() override
    {
        DriftCorrectionSettingsTest::SetUp();
        m_settings.Open("");
        auto* pImage = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        pImage->SetSize(SIDE, SIDE);
        m_doc.m_ppDataFwd[0] = pImage;
        SetDADoc(&m_doc);
        SetScanningOffsets(&m_offsets);
        m_topo.m_iPoints = SIDE;
        m_topo.m_lfFrequency = 1.0;
        m_pDrift = std::make_unique<CDriftCorrectionSettings>();
        m_pDrift->SetReferenceChannelAuto(false);
        m_pDrift->SetReferenceChannel(&m_channel);
        m_pDrift->m_bDiscrete = true;
        m_pDrift->m_iXYCountdown = 1;
    }
    void TearDown() override
    {
        m_pDrift.reset();
        SetScanningOffsets(nullptr);
        SetDADoc(nullptr);
        DriftCorrectionSettingsTest::TearDown();
    }
    // The image scanned with the texture shifted, then its end.
    void Frame(int dColumns, int dRows)
    {
        CImageSTMAcquired* pImage = m_doc.m_ppDataFwd[0];
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pImage->m_mxData[r][c] = Texture(r, c, dColumns, dRows);
        m_pDrift->ProcessFrame(m_micro.m_iXOffsetDSP, m_micro.m_iYOffsetDSP, 0);
    }

    CDADoc m_doc;
    CScanningOffsets m_offsets;
    CTestInputChannel m_channel{"Topography", 0};
    std::unique_ptr<CDriftCorrectionSettings> m_pDrift;
};
} // namespace

TEST_F(DriftCorrectionFramesTest, TheFirstImageIsTheReferenceAndAShiftedFeatureMovesTheOffsetsAfterIt)
{
    const double lfPixel = m_topo.GetSize() / SIDE;
    const int iRelease = m_dpram.GetDPRamParameter(111);
    Frame(0, 0);
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 0.0) << "the first image only becomes the reference";
    EXPECT_EQ(m_dpram.GetDPRamParameter(111), iRelease ^ 1) << "the board is released after every image";
    // The same image: the peak at N/2 - 1 gives no correction.
    Frame(0, 0);
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 0.0);
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 0.0);
    EXPECT_EQ(m_dpram.GetDPRamParameter(111), iRelease);
    // The feature moved 3 columns on: the scan follows it by 3 pixels along X.
    Frame(3, 0);
    EXPECT_NEAR(m_offsets.GetXOffset(), 3 * lfPixel, 1e-9);
    EXPECT_NEAR(m_offsets.GetYOffset(), 0.0, 1e-9);
    EXPECT_NE(m_micro.m_iXOffsetDSP.load(), 0) << "the board's offset word follows";
}

TEST_F(DriftCorrectionFramesTest, AShiftBeyondTheMaximumDriftIsDroppedUnlessALocalMaximumLiesWithin)
{
    m_pDrift->SetReferenceModeText("Fixed");
    Frame(0, 0);
    m_pDrift->m_bMaximumDriftCorrection = true;
    m_pDrift->m_lfMaximumDriftCorrection = 10.0;
    m_pDrift->m_bFindLocalMaximum = false;
    Frame(3, 2);
    EXPECT_DOUBLE_EQ(m_offsets.GetXOffset(), 0.0) << "a shift of 3 x 2 pixels of 15.6 nm is beyond 10 nm";
    EXPECT_DOUBLE_EQ(m_offsets.GetYOffset(), 0.0);
    // With the local search the best maximum within 10 nm is taken instead: nothing farther.
    m_pDrift->m_bFindLocalMaximum = true;
    Frame(3, 2);
    EXPECT_LE(std::hypot(m_offsets.GetXOffset(), m_offsets.GetYOffset()), 10.0 + 1e-9);
}

namespace
{
ULONGLONG g_ullClockMs = 0;
ULONGLONG TestClock()
{
    return g_ullClockMs;
}

constexpr int Z_SIDE = 16;
// Counts of the topography: 10 V over 32768 counts, 10 nm/V.
constexpr double NM_PER_COUNT = 10.0 / 32768.0 * 10.0;

// The continuous Z correction at the images' ends: a topography of one level on a 10 nm/V
// scanner, the process clock the test's own.
class DriftCorrectionZTest : public DriftCorrectionSettingsTest
{
protected:
    void SetUp() override
    {
        DriftCorrectionSettingsTest::SetUp();
        m_settings.Open("");
        CChannelInput* pTopography = AddTestInputChannel(*m_doc.m_pChannelsManagerInput, "Topography", 0, 1);
        pTopography->SetUnit("nm", 1.0, 0.0, 0);
        auto* pImage = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        pImage->SetSize(Z_SIDE, Z_SIDE);
        m_doc.m_ppDataFwd[0] = pImage;
        SetDADoc(&m_doc);
        SetScanningOffsets(&m_offsets);
        SetClockHook(&TestClock);
        m_pDrift = std::make_unique<CDriftCorrectionSettings>();
        m_pDrift->SetContinuousZCorrection(true, false, false);
    }
    void TearDown() override
    {
        m_pDrift.reset();
        SetClockHook(nullptr);
        SetScanningOffsets(nullptr);
        SetDADoc(nullptr);
        DriftCorrectionSettingsTest::TearDown();
    }
    // At lfSeconds the board's Z offset word is iZWord and the topography is one level.
    void Frame(double lfSeconds, int iZWord, short level)
    {
        g_ullClockMs = static_cast<ULONGLONG>(lfSeconds * 1000.0);
        CImageSTMAcquired* pImage = m_doc.m_ppDataFwd[0];
        for (int r = 0; pImage && r < pImage->GetRows(); ++r)
            for (int c = 0; c < pImage->GetColumns(); ++c)
                pImage->m_mxData[r][c] = level;
        m_pDrift->ProcessFrame(0, 0, iZWord);
    }

    CDADoc m_doc;
    CScanningOffsets m_offsets;
    std::unique_ptr<CDriftCorrectionSettings> m_pDrift;
};
} // namespace

TEST_F(DriftCorrectionZTest, TheZRateIsTheSampleHeightsChangeSinceTheReferenceKeptWithinFivePercent)
{
    Frame(1.0, 3277, 100);
    EXPECT_NEAR(m_offsets.GetZOffset(), 3277 * NM_PER_COUNT, 1e-9)
        << "the first image is the Z reference and the Z offset takes the board's";
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.0);
    // In the reference's own whole second no rate can be told.
    Frame(1.9, 3277, 900);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.0);
    // 10 s later the topography stands 328 counts (1.001 nm) higher: 0.1 nm/s to 3 digits.
    Frame(11.5, 3277, 428);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.1);
    // The board's Z offset moved as much instead: the height changed the same, within 5 %.
    m_pDrift->m_lfSpeedZ = 0.0961;
    Frame(11.5, 3277 + 328, 100);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.0961) << "within 5 % the stored rate stays";
    Frame(11.5, 3277 + 2 * 328, 100);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.2);
    // A typed rate is not estimated.
    m_pDrift->m_bAutoSpeedZ = false;
    m_pDrift->m_lfSpeedZ = 0.5;
    Frame(21.5, 3277, 5000);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.5);
}

TEST_F(DriftCorrectionZTest, AMissingTopographyOrAResizedImageGivesNoRateAndTheBoardIsReleasedStill)
{
    const int iRelease = m_dpram.GetDPRamParameter(111);
    Frame(1.0, 0, 100);
    EXPECT_EQ(m_dpram.GetDPRamParameter(111), iRelease ^ 1);
    CImageSTMAcquired* pImage = m_doc.m_ppDataFwd[0];
    m_doc.m_ppDataFwd[0] = nullptr;
    Frame(11.0, 0, 900);
    EXPECT_EQ(m_dpram.GetDPRamParameter(111), iRelease) << "released without a topography too";
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.0);
    // An image of another size is a new reference, not a rate.
    pImage->SetSize(Z_SIDE / 2, Z_SIDE / 2);
    m_doc.m_ppDataFwd[0] = pImage;
    Frame(21.0, 0, 900);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.0);
    Frame(31.0, 0, 900 + 328);
    EXPECT_DOUBLE_EQ(m_pDrift->m_lfSpeedZ, 0.1) << "the new reference serves the next image";
}

TEST_F(DriftCorrectionZTest, AMovieRunTakesUpTheVerticalDriftSinceTheFirstFrameInTheZOffset)
{
    CDriftCorrectionSettings movie(true);
    CImageSTMAcquired frame(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    frame.SetSize(Z_SIDE, Z_SIDE);
    const auto level = [&frame](short value)
    {
        for (int r = 0; r < Z_SIDE; ++r)
            for (int c = 0; c < Z_SIDE; ++c)
                frame.m_mxData[r][c] = value;
        return std::cref(frame);
    };
    m_offsets.SetZOffsetValue(5.0, false);
    movie.m_iXYDriftCorrectionMethod = -1;
    level(100);
    EXPECT_DOUBLE_EQ(movie.CorrectMovieHeight(frame), 0.0) << "off: nothing";
    movie.m_iXYDriftCorrectionMethod = 1;
    EXPECT_DOUBLE_EQ(movie.CorrectMovieHeight(frame), 0.0) << "the first frame is the height's reference";
    EXPECT_DOUBLE_EQ(m_offsets.GetZOffset(), 5.0);
    // The sample rose 328 counts: the Z offset takes them up.
    EXPECT_NEAR(movie.CorrectMovieHeight(level(428)), 328 * NM_PER_COUNT, 1e-9);
    EXPECT_NEAR(m_offsets.GetZOffset(), 5.0 + 328 * NM_PER_COUNT, 1e-9);
    // Scanned about the first frame's height again: nothing more moves, also with successive frames.
    EXPECT_DOUBLE_EQ(movie.CorrectMovieHeight(level(100)), 0.0);
    // Sinking 164 counts below the first frame lowers the offset by as much.
    EXPECT_NEAR(movie.CorrectMovieHeight(level(-64)), -164 * NM_PER_COUNT, 1e-9);
    EXPECT_NEAR(m_offsets.GetZOffset(), 5.0 + 164 * NM_PER_COUNT, 1e-9);
    // A new run starts from its own first frame.
    movie.ResetReference();
    EXPECT_DOUBLE_EQ(movie.CorrectMovieHeight(level(900)), 0.0);
    EXPECT_NEAR(m_offsets.GetZOffset(), 5.0 + 164 * NM_PER_COUNT, 1e-9);
    // An empty frame tells nothing.
    frame.SetSize(0, 0);
    EXPECT_DOUBLE_EQ(movie.CorrectMovieHeight(frame), 0.0);
}

TEST_F(DriftCorrectionZTest, CenterZProposesTheZThatCentresTheTipOrAppliesItWhileTheZCorrectionRuns)
{
    int iQuestions = 0;
    SetMessageBoxTestHook(
        [&iQuestions](const MessageBoxParams_t&)
        {
            ++iQuestions;
            return IDNO;
        });
    // The tip stands 3277 counts (10 nm at Z gain 1) up, the Z offset at 5 nm.
    m_dpram.SetDPRamWord5(3277);
    m_offsets.SetZOffsetValue(5.0, false);
    const double lfExpected = 5.0 + m_micro.ZDACToNanometers(3277, -1.0, false);
    double lfTarget = 0.0;
    EXPECT_EQ(m_pDrift->CenterZ(true, &lfTarget), CDriftCorrectionSettings::CENTER_Z_DECLINED);
    EXPECT_EQ(iQuestions, 1) << "with a continuous correction on the user is asked";
    EXPECT_TRUE(m_pDrift->m_bContinuousZ);
    // Asked without a bar: the correction is suspended and the Z offset takes the target.
    EXPECT_EQ(m_pDrift->CenterZ(false, &lfTarget), CDriftCorrectionSettings::CENTER_Z_APPLIED);
    EXPECT_NEAR(lfTarget, lfExpected, 1e-6);
    EXPECT_NEAR(m_offsets.GetZOffset(), lfExpected, 1e-6);
    EXPECT_FALSE(m_pDrift->m_bContinuousZ);
    EXPECT_EQ(m_pDrift->m_iTypeZ.load(), CDriftCorrectionSettings::SUSPENDED);
    // Without the correction the target is only proposed.
    m_offsets.SetZOffsetValue(5.0, false);
    EXPECT_EQ(m_pDrift->CenterZ(true, &lfTarget), CDriftCorrectionSettings::CENTER_Z_PROPOSED);
    EXPECT_EQ(iQuestions, 1);
    EXPECT_NEAR(lfTarget, lfExpected, 1e-6);
    EXPECT_DOUBLE_EQ(m_offsets.GetZOffset(), 5.0);
    SetMessageBoxTestHook(nullptr);
}

TEST_F(DriftCorrectionFramesTest, AMovieRunFollowsTheFeatureFromFrameToFrameAndShowsTheShift)
{
    CDriftCorrectionSettings movie(true);
    const double lfPixel = m_topo.GetSize() / SIDE;
    CImageSTMAcquired frame(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    frame.SetSize(SIDE, SIDE);
    const auto fill = [&frame](int dColumns, int dRows)
    {
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                frame.m_mxData[r][c] = Texture(r, c, dColumns, dRows);
    };
    CString strShift;
    std::unique_ptr<CImageSTMAcquired> pCorrelation;
    // Off: nothing.
    movie.m_iXYDriftCorrectionMethod = -1;
    fill(0, 0);
    EXPECT_FALSE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    // Against the first frame: it is only the reference; then each frame is measured against it.
    movie.m_iXYDriftCorrectionMethod = 0;
    EXPECT_FALSE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    EXPECT_EQ(pCorrelation, nullptr);
    fill(3, 0);
    ASSERT_TRUE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    EXPECT_NEAR(m_offsets.GetXOffset(), 3 * lfPixel, 1e-9);
    EXPECT_NEAR(m_offsets.GetYOffset(), 0.0, 1e-9);
    CString strExpected;
    strExpected.Format("( %.2fnm, %.2fnm )", 3 * lfPixel, 0.0);
    EXPECT_EQ(strShift, strExpected);
    ASSERT_NE(pCorrelation, nullptr);
    EXPECT_EQ(pCorrelation->GetColumns(), SIDE);
    // The first frame stays the reference: the same shifted frame moves the offsets once more.
    ASSERT_TRUE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    EXPECT_NEAR(m_offsets.GetXOffset(), 6 * lfPixel, 1e-9);

    // Against the frame before: an unchanged frame after it gives no further move.
    movie.m_iXYDriftCorrectionMethod = 1;
    movie.ResetReference();
    fill(0, 0);
    EXPECT_FALSE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    fill(0, 2);
    ASSERT_TRUE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    const double lfY = m_offsets.GetYOffset();
    EXPECT_NEAR(std::fabs(lfY), 2 * lfPixel, 1e-9);
    ASSERT_TRUE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    EXPECT_NEAR(m_offsets.GetYOffset(), lfY, 1e-9);

    // A shift beyond the enforced maximum drift moves nothing.
    movie.m_bMaximumDriftCorrection = true;
    movie.m_lfMaximumDriftCorrection = lfPixel;
    fill(0, 6);
    ASSERT_TRUE(movie.CorrectMovieFrame(frame, &strShift, &pCorrelation));
    EXPECT_NEAR(m_offsets.GetYOffset(), lfY, 1e-9);
    EXPECT_EQ(strShift, "( 0.00nm, 0.00nm )");
}
