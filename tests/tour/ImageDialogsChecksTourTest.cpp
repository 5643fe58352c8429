#include <gtest/gtest.h>

#include <vector>

#include "data/GraphicLayer.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace
{
// The image window's layer and process dialogs at the edges of what they take.
class ImageDialogsChecksTour : public TourTest
{
protected:
    ::testing::AssertionResult OpenRamp()
    {
        if (!tour_files::WriteRampImage(DataFolder() / "ramp.stp"))
            return ::testing::AssertionFailure() << "the ramp could not be written";
        return Start({(DataFolder() / "ramp.stp").string()});
    }
    CString LatticeCaption() const
    {
        return CString("Lattice - ") + PathText(DataFolder() / "ramp.stp") + " (100.0nm x 50.0nm) (nm)";
    }
};
} // namespace

// A profile drawn on the image stays with its window: the lattice dialog lists no "Profiles" layer.
// Its only lattice deleted in "Layers...", the dialog makes a new one, which the corrected image
// receives on OK.
TEST_F(ImageDialogsChecksTour, TheLatticeDialogLeavesTheProfilesOutAndReplacesADeletedLattice)
{
    ASSERT_TRUE(OpenRamp());
    CMDIChildWnd* pImageWindow = ActiveWindow();
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Process/Filter/Y Average"));
    ASSERT_NE(pView->FindLayer("Profiles"), nullptr);
    ASSERT_TRUE(Activate(pImageWindow));
    const size_t windows = Windows().size();

    std::vector<CString> arrLayers;
    std::vector<CString> arrActive;
    OnDialog(LatticeCaption(),
             [&arrActive](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_LAYERS));
                 arrActive = dialog.GetItems(IDC_LATTICE_ACTIVE_LAYER);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    OnDialog("Layers",
             [&arrLayers](CTourControls& dialog)
             {
                 arrLayers = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "3: Lattice"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DELETE_LAYER));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
    EXPECT_EQ(arrLayers, (std::vector<CString>{"0: Base Image", "1: Scalebar", "2: Contours", "3: Lattice"}));
    EXPECT_EQ(arrActive, (std::vector<CString>{"3: Lattice"}));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    auto* pCorrected = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pCorrected, nullptr);
    EXPECT_NE(pCorrected->FindLayer("Lattice"), nullptr);
    EXPECT_EQ(pCorrected->FindLayer("Profiles"), nullptr);
}
