#include <gtest/gtest.h>

#include <algorithm>

#include "console/ButtonPhotodiode.h"
#include "modes/wizard/WizardPropertyPagePhotodiode.h"
#include "tour/WizardSheetTour.h"

namespace
{
// The lamp's green, lit for a photodiode good enough to go on.
constexpr COLORREF GREEN_LAMP = RGB(0x20, 0xD0, 0x20);
// The chosen head's light green ground, and the metal of a tip drawn in colour (changed).
constexpr COLORREF CHOSEN_GROUND = RGB(214, 240, 214);
constexpr COLORREF TIP_METAL = RGB(90, 96, 110);
// The scanner tube's face.
constexpr COLORREF SCANNER_TUBE = RGB(215, 215, 225);
// The cantilever's chip and the sample's gold.
constexpr COLORREF CANTILEVER_CHIP = RGB(60, 66, 80);
constexpr COLORREF SAMPLE_GOLD = RGB(200, 160, 40);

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
    // The unit's laser is off: the tune says it turns it on.
    OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_PHOTODIODE));
    EXPECT_TRUE(bShown);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardSheetTour, TheHeadStepShowsTheChosenHeadTheChangesAndTheScannerAsPictures)
{
    PrepareWizardFace();
    bool bShown = false;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ReachTheHeadStep(sheet, pSheet));
                 CWnd* pAFM = sheet.GetControl(IDC_IMAGE_AFM);
                 CWnd* pSTM = sheet.GetControl(IDC_IMAGE_STM);
                 CWnd* pTip = sheet.GetControl(IDC_IMAGE_TIP);
                 ASSERT_TRUE(pAFM && pSTM && pTip);
                 EXPECT_TRUE(WaitForPicture(pAFM, "the AFM head's picture",
                                            [](const TourPicture_t& picture) {
                                                return picture.ShowsSomething() &&
                                                       !Holds(picture, CHOSEN_GROUND);
                                            }));
                 ASSERT_TRUE(sheet.Press(IDC_IMAGE_AFM));
                 EXPECT_TRUE(WaitForPicture(pAFM, "the AFM head on the chosen ground",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, CHOSEN_GROUND); }));
                 EXPECT_FALSE(Holds(Shown(pSTM), CHOSEN_GROUND));
                 ASSERT_TRUE(sheet.Press(IDC_IMAGE_STM));
                 EXPECT_TRUE(WaitForPicture(pSTM, "the STM head on the chosen ground",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, CHOSEN_GROUND); }));
                 EXPECT_TRUE(WaitForPicture(pAFM, "the AFM head no longer chosen",
                                            [](const TourPicture_t& picture)
                                            { return !Holds(picture, CHOSEN_GROUND); }));
                 // A new head starts with the tip changed: drawn in colour, grey once unchecked.
                 EXPECT_TRUE(WaitForPicture(pTip, "a changed tip in colour",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, TIP_METAL); }));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_TIP, false));
                 EXPECT_TRUE(WaitForPicture(pTip, "a kept tip in grey",
                                            [](const TourPicture_t& picture)
                                            { return !Holds(picture, TIP_METAL); }));
                 // The active scanner set's picture and its kind.
                 EXPECT_TRUE(WaitForPicture(sheet.GetControl(IDC_IMAGE_PIEZO), "the scanner's picture",
                                            [](const TourPicture_t& picture)
                                            { return Holds(picture, SCANNER_TUBE); }));
                 EXPECT_GT(sheet.GetText(IDC_STATIC_PIEZO_NAME).Find(" scanner"), 0);
                 bShown = true;
                 OnBox("Do you want to exit the Zolt Wizard?", IDYES);
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    EXPECT_TRUE(bShown);
}

TEST_F(WizardSheetTour, TheDynamicApproachAndTopographyStepsExplainThemselvesInPictures)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    bool bShown = false;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(PassTheHeadStep(sheet, pSheet, IDC_IMAGE_AFM));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_PHOTODIODE));
                 ASSERT_TRUE(PumpMessagesUntil([&] { return sheet.IsEnabled(ID_WIZNEXT); }, PAGE_WAIT_MS));
                 // Each step's three pictures, the first in the colour of what it shows most: the
                 // cantilever's chip, the sample under the tip, the sample's scanned square.
                 const struct
                 {
                     int iStep;
                     UINT tnPictures[3];
                     COLORREF clrFirst;
                 } STEPS[] = {
                     {WIZARD_STEP_DYNAMIC,
                      {IDC_STATIC_DYNAMIC_STEP_1, IDC_STATIC_DYNAMIC_STEP_2, IDC_STATIC_DYNAMIC_STEP_3},
                      CANTILEVER_CHIP},
                     {WIZARD_STEP_APPROACH,
                      {IDC_STATIC_APPROACH_STEP_1, IDC_STATIC_APPROACH_STEP_2, IDC_STATIC_APPROACH_STEP_3},
                      SAMPLE_GOLD},
                     {WIZARD_STEP_TOPO,
                      {IDC_STATIC_TOPO_STEP_1, IDC_STATIC_TOPO_STEP_2, IDC_STATIC_TOPO_STEP_3},
                      SAMPLE_GOLD},
                 };
                 for (const auto& step : STEPS)
                 {
                     SCOPED_TRACE(step.iStep);
                     ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                     ASSERT_TRUE(ReachesStep(pSheet, step.iStep));
                     for (const UINT nID : step.tnPictures)
                     {
                         CWnd* pPicture = sheet.GetControl(nID);
                         ASSERT_NE(pPicture, nullptr) << nID;
                         EXPECT_TRUE(pPicture->IsWindowVisible()) << nID;
                         EXPECT_TRUE(WaitForPicture(pPicture, "a step's picture",
                                                    [](const TourPicture_t& picture)
                                                    { return picture.ShowsSomething(); }))
                             << nID;
                     }
                     EXPECT_TRUE(WaitForPicture(
                         sheet.GetControl(step.tnPictures[0]), "the first step's colour",
                         [&](const TourPicture_t& picture) { return Holds(picture, step.clrFirst); }));
                 }
                 bShown = true;
                 OnBox("Do you want to exit the Zolt Wizard?", IDYES);
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    EXPECT_TRUE(bShown);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
