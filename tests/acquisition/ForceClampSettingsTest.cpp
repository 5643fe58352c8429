#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>

#include "acquisition/ChannelInput.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/ThreadDSP.h"
#include "common/TemporaryFolder.h"
#include "foundation/ParametersFile.h"

namespace
{
CForceClampInterval Ramp(double lfFrom, double lfTo, int iTime)
{
    CForceClampInterval interval(lfFrom, iTime);
    interval.m_bConstant = 0;
    interval.m_lfFinalSetPoint = lfTo;
    return interval;
}

void ExpectInterval(const CForceClampInterval& interval, int bConstant, double lfInitial, double lfFinal,
                    int iTime)
{
    EXPECT_EQ(interval.m_bConstant, bConstant);
    EXPECT_DOUBLE_EQ(interval.m_lfInitialSetPoint, lfInitial);
    EXPECT_DOUBLE_EQ(interval.m_lfFinalSetPoint, lfFinal);
    EXPECT_EQ(interval.m_iTime, iTime);
}

class ForceClampSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }
    CString Path(const std::string& strName) const { return (m_folder.Path() / strName).string().c_str(); }

    CTemporaryFolder m_folder;
    CForceClampSettings m_settings;
};
} // namespace

TEST_F(ForceClampSettingsTest, ANewProgrammeHoldsZeroVoltsForATenthOfASecond)
{
    ASSERT_EQ(m_settings.GetNumberOfIntervals(), 1);
    ExpectInterval(m_settings.GetInterval(0), 1, 0.0, 0.0, 100);
    EXPECT_EQ(m_settings.GetSetPointUnit(), CString("V"));
    EXPECT_EQ(m_settings.m_iNumberOfCurves, 1);
    EXPECT_EQ(m_settings.m_iInitialTime, 0);
    EXPECT_FALSE(m_settings.m_bUseAcquisitionPoints);
    EXPECT_EQ(m_settings.GetProgrammeTime(), 100);
    // At the acquisition points without a live channels window there is no point to clamp at.
    m_settings.m_iNumberOfCurves = 5;
    EXPECT_EQ(m_settings.GetNumberOfCurvesToAcquire(), 5);
    m_settings.m_bUseAcquisitionPoints = true;
    EXPECT_EQ(m_settings.GetNumberOfCurvesToAcquire(), 0);
}

TEST_F(ForceClampSettingsTest, IntervalsOutsideTheListAreNeitherReadNorChanged)
{
    m_settings.InsertInterval(1, Ramp(0.1, 0.2, 5));
    m_settings.InsertInterval(0, CForceClampInterval(0.3, 7));
    ASSERT_EQ(m_settings.GetNumberOfIntervals(), 3);
    ExpectInterval(m_settings.GetInterval(0), 1, 0.3, 0.3, 7);
    ExpectInterval(m_settings.GetInterval(2), 0, 0.1, 0.2, 5);
    for (const int iIndex : {-1, 3, 4, 2147483647})
    {
        ExpectInterval(m_settings.GetInterval(iIndex), 1, 0.0, 0.0, 1);
        m_settings.SetInterval(iIndex, CForceClampInterval(9.0, 9));
        m_settings.RemoveInterval(iIndex);
        if (iIndex != 3)
            m_settings.InsertInterval(iIndex, CForceClampInterval(9.0, 9));
        EXPECT_EQ(m_settings.GetNumberOfIntervals(), 3) << iIndex;
    }
    m_settings.SetInterval(1, CForceClampInterval(0.5, 50));
    m_settings.RemoveInterval(0);
    ASSERT_EQ(m_settings.GetNumberOfIntervals(), 2);
    ExpectInterval(m_settings.GetInterval(0), 1, 0.5, 0.5, 50);
    // Both set points of every interval move with a shift in volts.
    m_settings.ShiftSetPoints(0.25);
    ExpectInterval(m_settings.GetInterval(1), 0, 0.35, 0.45, 5);
    EXPECT_EQ(m_settings.GetTotalIntervalTime(), 55);
}

TEST_F(ForceClampSettingsTest, AProgrammeSavedReadsBackWhole)
{
    m_settings.m_iNumberOfCurves = 4;
    m_settings.m_iInitialTime = 2500;
    m_settings.m_lfInitialSetPoint = 0.35;
    m_settings.m_lfFeedbackP = 1.25;
    m_settings.m_lfFeedbackI = 0.0625;
    m_settings.m_bUseAcquisitionPoints = true;
    m_settings.SetSetPointUnit("nN");
    m_settings.InsertInterval(1, Ramp(-0.35, 1.5, 20));
    ASSERT_TRUE(m_settings.SaveIntervals(Path("programme.ini")));

    CForceClampSettings loaded;
    ASSERT_TRUE(loaded.LoadIntervals(Path("programme.ini")));
    EXPECT_EQ(loaded.m_iNumberOfCurves, 4);
    EXPECT_EQ(loaded.m_iInitialTime, 2500);
    EXPECT_DOUBLE_EQ(loaded.m_lfInitialSetPoint, 0.35);
    EXPECT_DOUBLE_EQ(loaded.m_lfFeedbackP, 1.25);
    EXPECT_DOUBLE_EQ(loaded.m_lfFeedbackI, 0.0625);
    EXPECT_TRUE(loaded.m_bUseAcquisitionPoints);
    EXPECT_EQ(loaded.GetSetPointUnit(), CString("nN"));
    ASSERT_EQ(loaded.GetNumberOfIntervals(), 2);
    ExpectInterval(loaded.GetInterval(0), 1, 0.0, 0.0, 100);
    ExpectInterval(loaded.GetInterval(1), 0, -0.35, 1.5, 20);
    EXPECT_EQ(loaded.GetProgrammeTime(), 2620);
}

TEST_F(ForceClampSettingsTest, DamagedFilesLoadWhatTheyHoldAndUnreadableOnesChangeNothing)
{
    struct
    {
        const char* pszName;
        const char* pszText;
        int iIntervals;
        int bFirstConstant;
    } const cases[] = {
        // No intervals at all: the default one.
        {"none.ini", "[General]\n    Number of intervals: 0\n", 1, 1},
        {"negative.ini", "[General]\n    Number of intervals: -3\n[Interval 0]\n    Type: Ramp\n", 1, 1},
        // The type is exact: "ramp" is constant.
        {"lower.ini", "[General]\n    Number of intervals: 1\n[Interval 0]\n    Type: ramp\n    Time: 5\n", 1,
         1},
        // A count beyond the sections reads those there are.
        {"huge.ini",
         "[General]\n    Number of intervals: 2147483647\n[Interval 0]\n    Type: Ramp\n    Time: 5\n"
         "[Interval 1]\n    Type: Constant\n    Time: 6\n",
         2, 0},
        // A file cut short keeps the intervals it holds whole.
        {"cut.ini",
         "[General]\n    Number of intervals: 3\n[Interval 0]\n    Type: Ramp\n    Time: 5\n[Interval 1]\n   "
         " Ty",
         1, 0},
    };
    for (const auto& test : cases)
    {
        CForceClampSettings loaded;
        ASSERT_TRUE(loaded.LoadIntervals(m_folder.WriteFile(test.pszName, test.pszText).c_str()))
            << test.pszName;
        ASSERT_EQ(loaded.GetNumberOfIntervals(), test.iIntervals) << test.pszName;
        EXPECT_EQ(loaded.GetInterval(0).m_bConstant, test.bFirstConstant) << test.pszName;
    }

    // Times below 0 mean nothing to the board: they load as 0.
    CForceClampSettings negative;
    ASSERT_TRUE(negative.LoadIntervals(m_folder
                                           .WriteFile("times.ini", "[General]\n    Number of intervals: 1\n"
                                                                   "    Initial Time: -2500\n[Interval 0]\n"
                                                                   "    Type: Constant\n    Time: -7\n")
                                           .c_str()));
    EXPECT_EQ(negative.m_iInitialTime, 0);
    EXPECT_EQ(negative.GetInterval(0).m_iTime, 0);

    m_settings.m_iNumberOfCurves = 6;
    m_settings.InsertInterval(1, CForceClampInterval(0.2, 30));
    EXPECT_FALSE(m_settings.LoadIntervals(Path("missing.ini")));
    EXPECT_FALSE(m_settings.LoadIntervals(m_folder.Path().string().c_str()));
    EXPECT_EQ(m_settings.m_iNumberOfCurves, 6);
    EXPECT_EQ(m_settings.GetNumberOfIntervals(), 2);
}

TEST_F(ForceClampSettingsTest, AFailedSaveIsToldAndLeavesTheOldFile)
{
    ASSERT_TRUE(m_settings.SaveIntervals(Path("kept.ini")));
    EXPECT_FALSE(m_settings.SaveIntervals(Path("no-such-folder/programme.ini")));
    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directory(m_folder.Path() / "taken.ini");
    EXPECT_FALSE(m_settings.SaveIntervals(Path("taken.ini")));
    CForceClampSettings loaded;
    EXPECT_TRUE(loaded.LoadIntervals(Path("kept.ini")));
}

TEST_F(ForceClampSettingsTest, TheBoardGetsAHundredIntervalsInStepsOfWholeSamples)
{
    CChannelInput channel;
    channel.SetUnit("V", 1.0, 0.0, -1);
    for (int i = 0; i < 119; ++i)
        m_settings.InsertInterval(0, Ramp(0.0, 1.0, 10));
    ASSERT_EQ(m_settings.GetNumberOfIntervals(), 120);
    const std::vector<int> arrTable = CThreadDSP::BuildForceClampTable(m_settings, channel, 50000.0);
    EXPECT_EQ(arrTable.size() * sizeof(int), 1224u);
    EXPECT_EQ(arrTable[4], 100);
    // 10 ms at 50 kHz: 500 steps of one sample.
    EXPECT_EQ(arrTable[8], 500);

    // Times beyond what a board word holds are held to it, and an interval of no steps ramps by 0.
    CForceClampSettings longest;
    longest.m_iInitialTime = 2147483647;
    longest.SetInterval(0, Ramp(0.0, 1.0, 2147483647));
    longest.InsertInterval(1, Ramp(0.0, 1.0, 0));
    const std::vector<int> arrLong = CThreadDSP::BuildForceClampTable(longest, channel, 50000.0);
    EXPECT_EQ(arrLong[0], 2147483647);
    EXPECT_EQ(arrLong[8], 2147483647);
    EXPECT_EQ(arrLong[11], 0);
    EXPECT_EQ(std::bit_cast<float>(arrLong[10]), 0.0f);
    EXPECT_EQ(longest.GetProgrammeTime(), 2LL * 2147483647);
}
