#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/MDIChildWnd.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
class ImageToolsThreeTour : public TourTest
{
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
} // namespace
