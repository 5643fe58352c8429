#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition's View menu as the microscopist reads it: a ticked item is a bar on the screen.
class ViewBarTicksTour : public TourTest
{
protected:
    // The path of texts leading to the command in the main window's menu bar; empty when the
    // menu holds no such item.
    static std::vector<std::string> PathOf(UINT nID)
    {
        CWnd* pMain = MainWindow();
        std::vector<std::string> arrPath;
        return pMain && Find(pMain->GetMenu(), nID, arrPath) ? arrPath : std::vector<std::string>();
    }

private:
    static bool Find(CMenu* pMenu, UINT nID, std::vector<std::string>& arrPath)
    {
        for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
        {
            CString strText;
            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            arrPath.push_back(MenuText(strText));
            CMenu* pSub = pMenu->GetSubMenu(i);
            if (pSub ? Find(pSub, nID, arrPath) : pMenu->GetMenuItemID(i) == nID)
                return true;
            arrPath.pop_back();
        }
        return false;
    }
};
} // namespace

TEST_F(ViewBarTicksTour, EveryBarOfTheViewMenuIsTickedWhileItShowsAndOnlyThen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    // Every bar the simulated board and unit have, each shown and hidden from its item; the
    // others' items are not there or greyed.
    int nToggled = 0;
    for (const UINT nID : {ID_SCANNING_RETRACE,
                           ID_ACQUISITION_COMMENTS,
                           ID_VALUES,
                           ID_NON_LINEAR_SETTINGS,
                           ID_IV_VARIABLE_GAINS_DLG,
                           ID_SCANNING_GENERAL_SETTINGS,
                           ID_DIALOG_SCANNING_GAINS,
                           ID_3D_MODES,
                           ID_PLANE_SCAN,
                           ID_VIEWER_SETTINGS,
                           ID_REMOTE_CONTROL_DLG,
                           ID_VIEW_DIGITAL_GAINS_AND_OFFSETS,
                           ID_DIALOG_INPUT_CHANNELS,
                           ID_VIEW_ELECTROCHEMISTRY,
                           ID_CAL9500,
                           ID_ACQUISITION_SNOM_SETTINGS,
                           ID_MINICHILLER,
                           ID_EXTERNAL_SCAN_DLG,
                           ID_SCANNING_JUMPING,
                           ID_PIEZORESPONSE,
                           ID_NANOMANIPULATOR,
                           ID_ENVIRONMENT,
                           ID_CONTROL,
                           ID_CONTROLLER,
                           ID_DIALOG_FEEDBACK_XY,
                           ID_DIALOG_FEEDBACK_Z_SCANNER,
                           ID_VIEW_EFM,
                           ID_VIEW_FASTSTMSETTINGS,
                           ID_TIP_SAFE_DLG,
                           ID_ACQUISITION_INTERFEROMETER_SETTINGS,
                           ID_FAN_CONTROL_DLG,
                           ID_FAST_ACQ_MODE_DLG,
                           ID_LITHO_DLG,
                           ID_VIEW_THERMO_VOLTAGE,
                           ID_DYNAMIC_SMALL,
                           ID_DYNAMIC_SMALL_2,
                           ID_SCANNING_CITS_SETTINGS,
                           ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS,
                           ID_DIALOG_DRIFT_CORRECTION_SETTINGS,
                           ID_ADVANCED_VIRTUALCHANNELS,
                           ID_GENERIC_PARAMETERS,
                           ID_VIEW_TESSAREL_REAR_BNC,
                           ID_OMICRON_GAINS_DLG,
                           ID_DIALOG_HIGH_VOLTAGE_FILTERS})
    {
        // Hidden and greyed items are left; so are the items of the head's hidden menus.
        const std::vector<std::string> arrPath = PathOf(nID);
        if (arrPath.empty() || !Menu(arrPath))
            continue;
        std::string strItem;
        for (const std::string& strText : arrPath)
            strItem += (strItem.empty() ? "" : " > ") + strText;
        bool arrShown[2] = {};
        for (int iClick = 0; iClick < 2; ++iClick)
        {
            if (iClick == 1)
            {
                ASSERT_TRUE(Menu(arrPath));
            }
            const CZoltDialogBar* pBar = pFrame->GetViewBar(nID);
            arrShown[iClick] = pBar && pBar->IsWindowVisible();
            EXPECT_EQ((MenuState(arrPath) & MF_CHECKED) != 0, arrShown[iClick]) << strItem;
        }
        EXPECT_NE(arrShown[0], arrShown[1]) << strItem;
        ++nToggled;
    }
    EXPECT_GE(nToggled, 10);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
