#include <gtest/gtest.h>

#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
class MenuKeysTour : public TourTest
{
};
} // namespace

// The keys the menus name after their items work as the items do.
TEST_F(MenuKeysTour, CtrlOOpensTheBrowserAsFileOpenDoes)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Windows().empty()) << WindowTitles();
    ASSERT_TRUE(Do("Ctrl+O in the main window",
                   []
                   {
                       tour_input::PressKey(MainWindow(), 'O', true);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the browser that File/Open... shows",
                        []
                        {
                            CMDIChildWnd* pWindow = ActiveWindow();
                            return pWindow &&
                                   CTourControls(pWindow, "the browser").GetControl(IDC_BROWSER_TREE) !=
                                       nullptr;
                        }))
        << WindowTitles();
}
