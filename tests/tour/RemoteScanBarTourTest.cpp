#include <gtest/gtest.h>

#include <string>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "resources/Resource.h"
#include "tour/RemoteTour.h"
#include "tour/TourControls.h"

namespace
{
// Another program reads and sets the scan of a simulated acquisition through the remote-control
// server switched on from its bar, as the scan bar's own Update applies it.
class RemoteScanBarTour : public RemoteTour
{
};
} // namespace

TEST_F(RemoteScanBarTour, AClientReadsTheAppliedScanAndItsSettersGoThroughTheBarsChecksAndUpdate)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "1500"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(SwitchOnServers());

    // Each line as the client sends it and the answer it reads, in order.
    const struct
    {
        const char* pszLine;
        const char* pszAnswer;
    } exchanges[] = {
        {"control_get_size", "Ok. 1500"},
        // The nearest number of points the board takes, applied as Update applies it.
        {"control_set_points 100", "Ok."},
        {"control_get_points", "Ok. 128"},
        {"control_set_points -1", "Invalid value."},
        {"control_get_points", "Ok. 128"},
        // Saving is switched by "true" and "false" only.
        {"control_set_save yes", "Parameter not available."},
        {"control_set_size 0", "Ok."},
        {"control_get_size", "Ok. 0"},
        // The Z offset reaches the scan too: the bar's Update sees it as a change.
        {"control_set_z_offset 12.5", "Ok."},
        {"control_get_z_offset", "Ok. 12.5"},
    };
    int iTag = 0;
    for (const auto& exchange : exchanges)
        EXPECT_EQ(AskAsCommand(std::to_string(++iTag), exchange.pszLine), exchange.pszAnswer)
            << exchange.pszLine;
    EXPECT_EQ(GetTopo()->m_iPoints.load(), 128);
    EXPECT_EQ(control.GetText(IDC_EDIT_TOPO_SIZE), "0") << "the bar shows what the client set";
    ASSERT_NE(GetMicro(), nullptr);
    EXPECT_FALSE(GetMicro()->m_bSaveImageToDisk);

    // While the scan is stopped its angle cannot change.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    const double lfAngle = GetTopo()->m_lfAngle.load();
    EXPECT_EQ(AskAsCommand(std::to_string(++iTag), "control_set_angle 20"),
              "Command not available at this moment.");
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfAngle.load(), lfAngle);
}
