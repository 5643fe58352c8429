#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "app/ZoltApp.h"
#include "console/DialogInputChannels.h"
#include "console/DialogPageInputChannel.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "devices/Tessarel.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The input channels bar, as the microscopist sets an input's offset on the simulated unit.
class InputChannelsTour : public TourTest
{
};
} // namespace

TEST_F(InputChannelsTour, AnOffsetTypedOnAPageReachesTheUnitAtItsCodeAndTheTuneOnlyProposes)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    CDialogInputChannels* pBar = pFrame->m_pDialogInputChannels;
    ASSERT_NE(pBar, nullptr);
    if (!pBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Inputs"));
    }
    CDialogPageInputChannel* pPage = pBar->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    CTourControls page(pPage, "Channel 1");
    ASSERT_TRUE(page.Type(IDC_EDIT_OFFSET_IN, "1.235\n"));
    CTessarel* pUnit = GetTessarel();
    ASSERT_NE(pUnit, nullptr);
    EXPECT_TRUE(WaitFor("the offset sent", [&] { return pUnit->GetInputOffsetCode(0) == 2301; }));
    ASSERT_TRUE(page.Press(IDC_BUTTON_AUTOTUNE_OFFSET));
    EXPECT_EQ(pUnit->GetInputOffsetCode(0), 2301);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
