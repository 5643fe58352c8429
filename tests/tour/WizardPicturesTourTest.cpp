#include <gtest/gtest.h>

#include <algorithm>

#include "console/ButtonPhotodiode.h"
#include "modes/wizard/WizardPropertyPagePhotodiode.h"
#include "tour/WizardSheetTour.h"

namespace
{
// The lamp's green, lit for a photodiode good enough to go on.
constexpr COLORREF GREEN_LAMP = RGB(0x20, 0xD0, 0x20);

bool Holds(const TourPicture_t& picture, COLORREF clr)
{
    return std::find(picture.arrPixels.begin(), picture.arrPixels.end(), clr) != picture.arrPixels.end();
}
} // namespace

TEST_F(WizardSheetTour, ThePhotodiodeStepShowsTheLightSpotOnItsTargetAndAGreenLamp)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    bool bShown = false;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_PHOTODIODE));
                 // The tune streams the simulated board's readings: the spot (magnified in green)
                 // in the middle of the target, and the lamp green.
                 EXPECT_TRUE(WaitForPicture(sheet.GetControl(IDC_BUTTON_TARGET),
                                            "the light spot on the target",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, CButtonPhotodiode::MAGNIFIED_COLOR); }));
                 EXPECT_TRUE(WaitForPicture(sheet.GetControl(IDC_STATIC_PHOTODIODE_BALL), "a green lamp",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, GREEN_LAMP); }));
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_PHOTODIODE_BALL), "Good: you can go on.");
                 EXPECT_TRUE(sheet.GetControl(IDC_BUTTON_PHOTODIODE_BAR)->IsWindowVisible());
                 bShown = true;
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_PHOTODIODE));
    EXPECT_TRUE(bShown);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
