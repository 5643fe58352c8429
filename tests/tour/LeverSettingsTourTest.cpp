#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/ActiveLever.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The cantilever list on the shipped AFM head and the simulated board, as the microscopist
// mounts another lever.
class LeverSettingsTour : public TourTest
{
protected:
    void UseAfmHead() const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n";
    }
};
} // namespace

TEST_F(LeverSettingsTour, TheLeverChosenInTheListBecomesTheMeasuringLever)
{
    UseAfmHead();
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetActiveLever(0), nullptr);
    EXPECT_EQ(GetActiveLever(0)->GetName(), "Contact lever");
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetForceConstant(), 0.2);

    OnDialog("Lever Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_LEVER),
                           (std::vector<CString>{"Contact lever", "Dynamic lever"}));
                 ASSERT_TRUE(dialog.Choose(IDC_LIST_LEVER, "Dynamic lever"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_LEVER_NAME), "Dynamic lever");
                 ASSERT_TRUE(dialog.Press(IDC_ACCEPT));
             });
    OnBox("Current lever: Dynamic lever", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Lever Settings..."));
    EXPECT_EQ(GetActiveLever(0)->GetName(), "Dynamic lever");
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetForceConstant(), 40.0);
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetResonanceFrequency(), 300000.0);
}

TEST_F(LeverSettingsTour, AnStmHeadOffersNoLeverSettings)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Type: STM\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("Acquisition/Lever Settings..."));
}
