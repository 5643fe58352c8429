#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SourceFolders.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
class ImageToolsThreeTour : public TourTest
{
protected:
    // The palette folder as the program ships it, beside the program.
    void ShipPalettes() const
    {
        fs::create_directories(ProgramFolder() / "lut");
        for (const auto& entry : fs::directory_iterator(fs::path(ResourcesDir()) / "lut"))
            fs::copy_file(entry.path(), ProgramFolder() / "lut" / entry.path().filename());
    }
};

TEST_F(ImageToolsThreeTour, TheWindowMenuOfAnImageBringsAnotherOpenImageToTheFront)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    ASSERT_TRUE(WaitFor("both images", [] { return Windows().size() == 2; })) << WindowTitles();
    CMDIChildWnd* pFirst = WindowTitled("first.stp");
    CMDIChildWnd* pSecond = WindowTitled("second.stp");
    ASSERT_NE(pFirst, nullptr) << WindowTitles();
    ASSERT_NE(pSecond, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pSecond));

    // The list numbers the windows oldest first: the first image is "1", the second "2".
    ASSERT_TRUE(Menu(std::vector<std::string>{"Window", "1 " + MenuText(Title(pFirst))}));
    EXPECT_EQ(ActiveWindow(), pFirst);
    ASSERT_TRUE(Menu(std::vector<std::string>{"Window", "2 " + MenuText(Title(pSecond))}));
    EXPECT_EQ(ActiveWindow(), pSecond);
}

TEST_F(ImageToolsThreeTour, TheShippedPalettesAreListedInThePaletteEditorAndOneColoursTheImage)
{
    ShipPalettes();
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    // The shipped default palette is the grey ramp.
    const std::vector<CPoint> arrPoints = {ImagePoint(pView, 0, 0), ImagePoint(pView, 64, 32),
                                           ImagePoint(pView, 127, 63)};
    const auto inside = [&arrPoints](const TourPicture_t& shown)
    {
        return std::all_of(arrPoints.begin(), arrPoints.end(),
                           [&shown](const CPoint& point)
                           { return point.x < shown.cx && point.y < shown.cy; });
    };
    TourPicture_t grey;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image in grey",
        [&](const TourPicture_t& shown) { return inside(shown) && shown.ShowsSomething(); }, &grey));
    OnDialog(
        "Palette settings",
        [](CTourControls& dialog)
        {
            std::vector<CString> arrListed = dialog.GetItems(IDC_LIST_BOX);
            std::sort(arrListed.begin(), arrListed.end());
            EXPECT_EQ(arrListed, (std::vector<CString>{"Blue.lut", "Default.lut", "Green.lut", "Red.lut"}));
            EXPECT_TRUE(dialog.Choose(IDC_LIST_BOX, "Red.lut"));
            EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
        });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    // Each grey level of the image turns into the same level of red.
    EXPECT_TRUE(WaitForPicture(pView, "the image in the red palette",
                               [&](const TourPicture_t& shown)
                               {
                                   return inside(shown) &&
                                          std::all_of(arrPoints.begin(), arrPoints.end(),
                                                      [&](const CPoint& point)
                                                      {
                                                          const COLORREF was = grey.At(point.x, point.y);
                                                          return GetRValue(was) == GetBValue(was) &&
                                                                 shown.At(point.x, point.y) ==
                                                                     RGB(GetRValue(was), 0, 0);
                                                      });
                               }));
}
} // namespace
