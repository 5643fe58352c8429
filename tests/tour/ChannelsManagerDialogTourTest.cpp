#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "app/ZoltApp.h"
#include "console/DialogChannelsManager.h"
#include "console/MainDAFrame.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The channels manager dialog as Advanced > Channels Manager opens it on the simulated board.
class ChannelsManagerDialogTour : public TourTest
{
};
} // namespace

TEST_F(ChannelsManagerDialogTour, ALoadFromTheDialogRenamesTheInputsAndTheDialogComesBackToShowIt)
{
    ASSERT_TRUE(Start());
    std::ofstream(DataFolder() / "force.cma", std::ios::binary)
        << "[Normal force]\r\n\r\n    Associated Primary Channel: Channel 1\r\n    Unit Name: V\r\n"
           "    Factor: 1.000000\r\n    Offset: 0.000000\r\n    Is default unit: true\r\n    Enable: true\r\n"
           "    Reverse: false\r\n\r\n";
    ASSERT_TRUE(StartSimulatedAcquisition());

    int iTabs = 0;
    OnDialog(CDialogChannelsManager::CAPTION,
             [&iTabs](CTourControls& dialog)
             {
                 iTabs = static_cast<CDialogChannelsManager*>(dialog.GetWindow())->GetTabCount();
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_LOAD));
             });
    OnFileDialog(PathText(DataFolder() / "force.cma"));
    OnBox("You will lose the current channels configuration", IDYES);
    // The frame carries the load out and shows the dialog again.
    OnDialog(CDialogChannelsManager::CAPTION,
             [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Advanced/Channels Manager"));
    // The shipped head is a tunnelling one.
    EXPECT_EQ(iTabs, 3);
    const CChannel* pChannel =
        App()->GetMainDAFrame()->GetDADocument()->GetChannelsManagerInput()->GetChannelByName("Channel 1",
                                                                                              false);
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->GetName(), "Normal force");
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
