#include <gtest/gtest.h>

#include <QMenu>

#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition face's Advanced menu offers the tests and firmware of the hardware present.
class AdvancedMenuTour : public TourTest
{
protected:
    // The Advanced menu opened as the user opens it, and whether it shows the submenu.
    static bool AdvancedShows(const CString& strTitle)
    {
        CWnd* pMain = MainWindow();
        CMenu* pMenu = pMain ? pMain->GetMenu() : nullptr;
        if (!pMenu)
            return false;
        for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
        {
            CString strText;
            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            CMenu* pAdvanced = strText == "A&dvanced" ? pMenu->GetSubMenu(i) : nullptr;
            if (!pAdvanced)
                continue;
            if (QMenu* pQMenu = pAdvanced->GetQMenu())
                emit pQMenu->aboutToShow();
            PumpPendingMessages();
            for (int j = 0; j < pAdvanced->GetMenuItemCount(); ++j)
            {
                pAdvanced->GetMenuString(static_cast<UINT>(j), strText, MF_BYPOSITION);
                if (strText == strTitle)
                    return pAdvanced->IsMenuItemShown(static_cast<UINT>(j), MF_BYPOSITION) != FALSE;
            }
        }
        return false;
    }
};
} // namespace

TEST_F(AdvancedMenuTour, OnTheSimulatedBoardAndUnitTheM6701HarvinexAndTessarelItemsGo)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    // Before the first start no board or unit is known: everything is offered.
    EXPECT_TRUE(AdvancedShows("M6701"));
    EXPECT_TRUE(AdvancedShows("&Harvinex"));
    EXPECT_TRUE(AdvancedShows("T&essarel"));
    ASSERT_TRUE(StartSimulatedAcquisition("Mode/Acquisition"));
    EXPECT_FALSE(AdvancedShows("M6701"));
    EXPECT_FALSE(AdvancedShows("&Harvinex"));
    EXPECT_FALSE(AdvancedShows("T&essarel"));
    EXPECT_FALSE(Menu("Advanced/M6701/Mailbox Test"));
    EXPECT_FALSE(Menu("Advanced/Harvinex/Update Harvinex Firmware"));
    // What any board has stays.
    EXPECT_TRUE(AdvancedShows("&DSP Selection"));
    EXPECT_TRUE(AdvancedShows("DSP calibration"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
