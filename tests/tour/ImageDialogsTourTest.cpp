#include <gtest/gtest.h>

#include <filesystem>

#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// The image window's dialogs of layers and process settings, reached from its menus.
class ImageDialogsTour : public TourTest
{
protected:
    ::testing::AssertionResult OpenRamp()
    {
        if (!tour_files::WriteRampImage(DataFolder() / "ramp.stp"))
            return ::testing::AssertionFailure() << "the ramp could not be written";
        return Start({(DataFolder() / "ramp.stp").string()});
    }
};
} // namespace

TEST_F(ImageDialogsTour, TheLayersDialogHidesTheImageAndRefusesToDeleteIt)
{
    ASSERT_TRUE(OpenRamp());
    CWnd* pView = ActiveView();
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(pView, "the image", ShowsSomething, &shown));

    std::vector<CString> entries;
    OnDialog("Layers",
             [&](CTourControls& dialog)
             {
                 entries = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, false));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DELETE_LAYER));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Can not delete Image layer.", IDOK);
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "0: Base Image");
    EXPECT_EQ(entries[1], "1: Scalebar");
    EXPECT_TRUE(WaitForPicture(pView, "the window without its image",
                               [](const TourPicture_t& now) { return now.CountColours() < 8; }));

    // Cancel after showing it again leaves it hidden.
    OnDialog("Layers",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, true));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_TRUE(WaitForPicture(pView, "the window still without its image",
                               [](const TourPicture_t& now) { return now.CountColours() < 8; }));
}

TEST_F(ImageDialogsTour, CorrelationSettingsAreKeptAndTheCrossCorrelationOpensAsAnImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "other.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string(), (DataFolder() / "other.stp").string()}));
    ASSERT_TRUE(Activate("ramp"));

    OnDialog("Correlation settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_PAD_IMG));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_CORR_SETTINGS_NORMALIZE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_CHECK_CORR_SETTINGS_NORMALIZE));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    bool bYesKept = false;
    OnDialog("Correlation settings",
             [&](CTourControls& dialog)
             {
                 bYesKept = dialog.IsChecked(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES) &&
                            dialog.IsChecked(IDC_RADIO_CORR_SETTINGS_PAD_IMG);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    EXPECT_TRUE(bYesKept);

    const size_t windows = Windows().size();
    OnDialog("SPM IMAGE Selection", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_T2)); });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Cross-correlation"));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("Cross correlation");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the correlation image", ShowsSomething));
}
