#include <gtest/gtest.h>

#include "data/3DParam.h"
#include "data/ImageSTM.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace
{
// The 3D look of an image as a user sets it from the image window's Display menu.
class ThreeDSettingsTour : public TourTest
{
};
} // namespace

TEST_F(ThreeDSettingsTour, TheSettingsDialogShowsTheImageInThreeDWithTheLightAndOffsetsTyped)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    TourPicture_t flat;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image", [](const TourPicture_t& shown) { return shown.CountColours() > 8; }, &flat));

    // Cancel first: the image stays as it was.
    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(dialog.FindLabelled("X Offset"), "40"));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    EXPECT_EQ(pView->GetViewType(), 0);
    EXPECT_FLOAT_EQ(pView->GetImage()->Get3DParam().m_fOffsetX, 0.0f);

    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_DISPLAYTYPE, "Non textured shaded solid"));
                 // Return in a field applies it and leaves the dialog open.
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_LIGHTTILT, "80\n"));
                 EXPECT_TRUE(dialog.Type(dialog.FindLabelled("X Offset"), "40"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_DRAWAXES, false));
                 EXPECT_TRUE(dialog.GetWindow()->IsWindowVisible());
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK));
             });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    EXPECT_EQ(pView->GetViewType(), 1);
    const C3DParam& parameters = pView->GetImage()->Get3DParam();
    EXPECT_EQ(parameters.m_iDisplayType, C3DParam::DISPLAY_NON_TEXTURED_SHADED);
    EXPECT_FLOAT_EQ(parameters.m_fLightTiltAngle, 80.0f);
    EXPECT_FLOAT_EQ(parameters.m_fOffsetX, 40.0f);
    EXPECT_FALSE(parameters.m_bDrawAxes);
    EXPECT_TRUE(WaitForPicture(pView, "the image drawn in 3D",
                               [&flat](const TourPicture_t& shown) { return !(shown == flat); }));
}
