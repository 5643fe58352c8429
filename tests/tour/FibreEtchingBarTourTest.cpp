#include <gtest/gtest.h>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogOpticalFiberEtching.h"
#include "controls/ButtonMaxMinLevel.h"
#include "dsp/DPRam.h"
#include "dsp/DspWindowMessages.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// Snom > Optical Fiber Etching's light-intensity bar on the simulated board and unit.
using FibreEtchingBarTour = TourTest;
} // namespace

TEST_F(FibreEtchingBarTour, TheBarShowsTheLightOfTheSetBeingDetectedAndTheLevelTheBoardFound)
{
    CDialogOpticalFiberEtching* pDialog = nullptr;
    ASSERT_TRUE(StartFibreEtching(&pDialog));
    const CTourControls dialog(pDialog, CDialogOpticalFiberEtching::CAPTION);
    CButtonMaxMinLevel* pBar = pDialog->GetIntensityBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(dialog.GetText(IDC_STATIC_OPTICAL_FIBER_ETCHING_BAR_TITLE), "Light");

    // The Open set watches the feedback's channel for 1.5 V.
    const CString strChannel = GetFeedback()->GetChannelName();
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_THRESHOLD_OPEN, "1.5"));
    ASSERT_TRUE(dialog.Choose(IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OPEN, strChannel));
    ASSERT_TRUE(dialog.Choose(IDC_COMBO_OPTICAL_FIBER_ETCHING_CHANNEL_OPEN, strChannel));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN));
    EXPECT_EQ(pDialog->GetActiveSet(), ETCHING_SET_OPEN);

    // The board reports the crossing at half scale: the bar shows that level.
    CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    pDPRam->SetDPRamWord3(16384);
    // Sent, not posted: the next line the scan acquires shows its own light again.
    const HWND hDialog = GetDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG);
    ASSERT_NE(hDialog, nullptr);
    ::SendMessage(hDialog, WM_FIBER_ETCHING_FINISHED, 0, 0);
    EXPECT_NEAR(pBar->GetUpperLevel(), 0.0f, 0.01f);
    EXPECT_EQ(dialog.GetText(IDC_STATIC_OPTICAL_FIBER_ETCHING_DETECTION),
              "Let there be light: and there was light");

    ASSERT_TRUE(FinishFibreEtching());
}
