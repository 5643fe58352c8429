#include <gtest/gtest.h>

#include "tour/TourTest.h"

namespace
{
// The control unit's firmware update from the acquisition face's Advanced menu.
class ControlUnitFirmwareTour : public TourTest
{
};
} // namespace

TEST_F(ControlUnitFirmwareTour, TheUpdateAsksForItsFileAndWaitsForTheAcquisitionsEnd)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    bool bAsked = false;
    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            bAsked = true;
            dialog.Cancel();
        });
    ASSERT_TRUE(Menu("Advanced/Tessarel/Change Tessarel software version..."));
    EXPECT_TRUE(bAsked);
    ASSERT_TRUE(StartSimulatedAcquisition("Mode/Acquisition"));
    EXPECT_FALSE(Menu("Advanced/Tessarel/Change Tessarel software version..."));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
