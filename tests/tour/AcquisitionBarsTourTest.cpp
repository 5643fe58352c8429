#include <gtest/gtest.h>

#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition's control bars on the simulated board and unit, as the microscopist opens them.
class AcquisitionBarsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    // Whether the bar of the View command shows.
    bool Shows(UINT nID) const
    {
        const CZoltDialogBar* pBar = DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr;
        return pBar && pBar->IsWindowVisible();
    }
};
} // namespace

TEST_F(AcquisitionBarsTour, TheHighVoltageFiltersBarComesWithTheAcquisitionAndItsCommandTogglesIt)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    // Without an acquisition there is no bar to show.
    EXPECT_FALSE(Menu("View/High Voltage Filters"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    EXPECT_FALSE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));
    ASSERT_TRUE(Menu("View/High Voltage Filters"));
    EXPECT_TRUE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));
    ASSERT_TRUE(Menu("View/High Voltage Filters"));
    EXPECT_FALSE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_FALSE(Menu("View/High Voltage Filters"));
}
