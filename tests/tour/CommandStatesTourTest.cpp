#include <gtest/gtest.h>

#include <string>

#include "tour/TourTest.h"

namespace
{
// The acquisition face's menus, greyed by what the system allows at the moment.
class CommandStatesTour : public TourTest
{
protected:
    // The item cannot be chosen: the menu shows it greyed.
    ::testing::AssertionResult Greyed(const std::string& strPath)
    {
        const ::testing::AssertionResult result = Menu(strPath);
        if (result)
            return ::testing::AssertionFailure() << strPath << " could be chosen";
        if (std::string(result.message()).find("is disabled") == std::string::npos)
            return ::testing::AssertionFailure() << result.message();
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(CommandStatesTour, TheToolsWaitForAnAcquisitionAndTheHardwareChoicesForItsFinish)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_TRUE(Greyed("View/Position"));
    EXPECT_TRUE(Greyed("Scanning/Retrace Settings"));
    EXPECT_TRUE(Greyed("Acquisition/Finish"));

    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_TRUE(Greyed("Advanced/DSP Selection/Auto (Recommended)"));
    EXPECT_TRUE(Greyed("Advanced/Control Unit Selection/Auto (Recommended)"));
    EXPECT_TRUE(Greyed("Acquisition/Start"));
    // A tool the acquisition allows opens and closes again.
    ASSERT_TRUE(Menu("Scanning/Retrace Settings"));
    ASSERT_TRUE(Menu("Scanning/Retrace Settings"));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_TRUE(Greyed("Scanning/Retrace Settings"));
    ASSERT_TRUE(Menu("Advanced/DSP Selection/Simulation"));
}
