#include <gtest/gtest.h>

#include <QMenu>

#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition face offers in its menus and toolbars what the head in use measures.
class HeadMenusTour : public TourTest
{
protected:
    // Whether the menu bar shows the item, its popups opened as the user opens them.
    static bool MenuShows(UINT nID)
    {
        CMenu* pMenu = MainWindow() ? MainWindow()->GetMenu() : nullptr;
        for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
            if (CMenu* pSub = pMenu->GetSubMenu(i))
                if (QMenu* pQMenu = pSub->GetQMenu())
                    emit pQMenu->aboutToShow();
        PumpPendingMessages();
        return pMenu && pMenu->IsMenuItemShown(nID, MF_BYCOMMAND) != FALSE;
    }
    static bool ButtonShows(UINT nID)
    {
        for (CToolBar* pBar : ToolBarsWith(nID))
            if (pBar->IsWindowVisible() && !pBar->SendMessage(TB_ISBUTTONHIDDEN, nID, 0))
                return true;
        return false;
    }
    void Check(bool bSTM)
    {
        ASSERT_TRUE(StartSimulatedAcquisition());
        for (UINT nID : {ID_VIEW_FZ, ID_VIEW_FORCE_CLAMP, ID_SCANNING_JUMPING, ID_ACQUISITION_LEVER_SETTINGS})
            EXPECT_EQ(MenuShows(nID), !bSTM) << TourIdName(nID);
        for (UINT nID : {ID_VIEW_IZ, ID_VIEW_ZV, ID_VIEW_FASTSTMSETTINGS})
            EXPECT_EQ(MenuShows(nID), bSTM) << TourIdName(nID);
        for (UINT nID :
             {ID_SCANNING_JUMPING, ID_VIEW_EFM, ID_VIEW_FZ, ID_VIEW_FORCE_CLAMP, ID_DYNAMIC_SETTINGS_IM})
            EXPECT_EQ(ButtonShows(nID), !bSTM) << TourIdName(nID);
        for (UINT nID : {ID_VIEW_FASTSTMSETTINGS, ID_VIEW_IZ, ID_VIEW_ZV})
            EXPECT_EQ(ButtonShows(nID), bSTM) << TourIdName(nID);
        EXPECT_TRUE(ButtonShows(ID_VIEW_IV));
        // Neither is a SNOM or an interferometer.
        EXPECT_FALSE(ButtonShows(ID_ACQUISITION_SNOM_SETTINGS));
        EXPECT_FALSE(ButtonShows(ID_ACQUISITION_INTERFEROMETER_SETTINGS));
        // Every head takes I(V) curves.
        EXPECT_TRUE(MenuShows(ID_VIEW_IV));
        ASSERT_TRUE(Menu(bSTM ? "View/IZ" : "View/FZ"));
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};
} // namespace

TEST_F(HeadMenusTour, AnSTMHeadOffersTheTunnellingCurvesAndNoForceTools)
{
    ChooseShippedHead(0);
    ASSERT_TRUE(Start());
    Check(true);
}

TEST_F(HeadMenusTour, AnAFMHeadOffersTheForceCurvesAndToolsAndNoTunnellingCurves)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    Check(false);
}
