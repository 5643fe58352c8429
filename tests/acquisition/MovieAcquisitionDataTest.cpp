#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/ScanOptions.h"
#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"

namespace
{
// The movie acquisition data over a main settings file of the given user content and no defaults.
class MovieAcquisitionDataTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetIniFile(nullptr);
        SetScanOptions(nullptr);
    }
    CIniFile& OpenIni(const std::string& strUserContent)
    {
        const std::string user = m_folder.WriteFile("Zolt.ini", strUserContent);
        m_pIni = std::make_unique<CIniFile>(user.c_str(), "", false, "", false, "", false);
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        return *m_pIni;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};
} // namespace

TEST_F(MovieAcquisitionDataTest, TheStepsSpreadTheEvolutionOverTheFrames)
{
    OpenIni("[Movie Acquisition]\n    Number of Frames: 11\n    Final Bias: 1\n    Final Set Point: 3\n");
    CMovieAcquisitionData data;
    EXPECT_EQ(data.GetNumberOfFrames(), 11);
    data.SetInitialBias(0.0);
    EXPECT_DOUBLE_EQ(data.GetBiasStep(), 0.1);
    // With two frames or more, initial + (frames - 1) x step is the final value.
    data.SetInitialBias(0.5);
    EXPECT_DOUBLE_EQ(0.5 + 10 * data.GetBiasStep(), 1.0);
    // Below two frames the whole change is one step.
    for (const int iFrames : {1, 0})
    {
        data.SetNumberOfFrames(iFrames);
        EXPECT_DOUBLE_EQ(data.GetBiasStep(), 0.5) << iFrames;
        EXPECT_DOUBLE_EQ(data.GetSetPointStep(), 3.0) << iFrames;
    }
}

TEST_F(MovieAcquisitionDataTest, ItsFiveKeysAreReadAndWrittenBackEvenWithoutAMovie)
{
    CIniFile& ini = OpenIni("[Movie Acquisition]\n    Allow Parameter Evolution: Yes\n    Time delay: 7.9\n");
    {
        CMovieAcquisitionData data;
        EXPECT_TRUE(data.IsParameterEvolutionAllowed());
        EXPECT_EQ(data.GetTimeDelay(), 7);
        // A key in neither file reads 0.
        EXPECT_EQ(data.GetNumberOfFrames(), 0);
        EXPECT_EQ(data.GetState(), 0);
        data.SetNumberOfFrames(25);
    }
    EXPECT_EQ(ini.GetNumber("Movie Acquisition", "Number of Frames"), 25);
    EXPECT_TRUE(ini.GetBool("Movie Acquisition", "Allow Parameter Evolution"));
    EXPECT_EQ(ini.GetNumber("Movie Acquisition", "Time delay"), 7);
    EXPECT_EQ(ini.GetNumber("Movie Acquisition", "Final Bias"), 0);
    EXPECT_EQ(ini.GetNumber("Movie Acquisition", "Final Set Point"), 0);
}

TEST_F(MovieAcquisitionDataTest, TheDriftCorrectionBetweenFramesReadsItsTextsAndResolvesTheAutomaticMode)
{
    struct
    {
        const char* pszText;
        int iMethod;
    } const methods[] = {{"Fixed", 0},    {"Correlate first frame", 0},
                         {"Previous", 1}, {"Correlate succesive frames", 1},
                         {"OFF", -1},     {"Else", 2}};
    for (const auto& method : methods)
        EXPECT_EQ(CDriftCorrectionSettings::ParseXYDriftCorrectionMethod(method.pszText), method.iMethod)
            << method.pszText;
    OpenIni("[Movie Acquisition]\n    XY Drift Correction Method: Previous\n    Frame synchronization: Auto\n"
            "    Find local maximum when maximum drift correction allowed: Yes\n");
    CMovieAcquisitionData data;
    EXPECT_EQ(data.GetXYDriftCorrectionMethod(), 1);
    EXPECT_TRUE(data.IsFindLocalMaximum());
    EXPECT_EQ(data.GetFrameSynchronizationText(), "Auto");
    CScanOptions options;
    SetScanOptions(&options);
    options.m_bFrameSynchronization = true;
    EXPECT_EQ(data.GetFrameSynchronization(), 1);
    options.m_bFrameSynchronization = false;
    EXPECT_EQ(data.GetFrameSynchronization(), 0);
    data.SetFrameSynchronization(1);
    EXPECT_EQ(data.GetFrameSynchronization(), 1);
    EXPECT_EQ(data.GetFrameSynchronizationText(), "On");
    data.SetXYDriftCorrectionMethod("OFF");
    EXPECT_EQ(data.GetXYDriftCorrectionMethod(), -1);
}
