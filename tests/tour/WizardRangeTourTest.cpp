#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenToolbar.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The wizard hides the picture's own range controls; the general screen's toolbar holds them.
class WizardRangeTour : public TourTest
{
protected:
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    CGeneralScreenToolbar* Bar() const { return Screen() ? Screen()->GetToolBar() : nullptr; }
    // The range of the picture's first channel; -1 without it.
    double PictureRange() const
    {
        const CViewerSettings* pWindow = Screen() ? Screen()->GetWindowSettings(0) : nullptr;
        const CViewerChannelSettings* pSlot = pWindow ? pWindow->GetChannelSettings(0) : nullptr;
        return pSlot ? pSlot->m_lfRange : -1.0;
    }
};
} // namespace

TEST_F(WizardRangeTour, TheToolbarsRangeIsTypedSteppedAndAutoScaledInTheWizardAndGoesInAdvancedMode)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(GetMainDAFrame()->m_bIsWizardDAFrame);
    ASSERT_NE(Bar(), nullptr);
    ASSERT_NE(Bar()->GetRangeEdit(), nullptr);
    ASSERT_TRUE(
        WaitFor("the range controls on the toolbar", [this] { return Bar()->AreWizardControlsShown(); }));
    EXPECT_FALSE(Screen()->GetRangeEdit(0)->IsWindowVisible())
        << "the picture's own range shows in the wizard";
    EXPECT_DOUBLE_EQ(Bar()->GetRangeEdit()->GetValue(), PictureRange());

    const CTourControls bar(Bar(), "the general screen's toolbar");
    ASSERT_TRUE(bar.Type(IDC_EDIT_WIZARD_RANGE, "5\n"));
    EXPECT_DOUBLE_EQ(PictureRange(), 5.0);

    ASSERT_TRUE(Do("the range stepped up",
                   [this]
                   {
                       tour_input::ClickScrollArrow(Bar()->GetScrollBar(), true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_GT(PictureRange(), 5.0);
    EXPECT_DOUBLE_EQ(Bar()->GetRangeEdit()->GetValue(), PictureRange());
    ASSERT_TRUE(Do("the range stepped down twice",
                   [this]
                   {
                       tour_input::ClickScrollArrow(Bar()->GetScrollBar(), false);
                       tour_input::ClickScrollArrow(Bar()->GetScrollBar(), false);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_LT(PictureRange(), 5.0);
    EXPECT_DOUBLE_EQ(Bar()->GetRangeEdit()->GetValue(), PictureRange());

    // Before the wizard's first image no line is scanned: Auto Scale keeps the range.
    ASSERT_TRUE(bar.Press(IDC_EDIT_WIZARD_AUTO));
    EXPECT_DOUBLE_EQ(Bar()->GetRangeEdit()->GetValue(), PictureRange());

    // Outside the wizard the picture has its own controls again.
    OnBox("look up for the wizard's blue hat in the toolbar.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Change Mode"));
    EXPECT_TRUE(WaitFor("the range controls gone", [this] { return !Bar()->AreWizardControlsShown(); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
