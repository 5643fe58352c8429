#include <gtest/gtest.h>

#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageDAExtraSettings.h"
#include "console/PageDAFZSelec.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/PageDAViewSettings.h"
#include "console/PageFZ.h"
#include "console/TopoDlgBar.h"
#include "platform/ui/TabCtrl.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The Level and Extra Settings pages of the curve sheets, on the simulated board.
class CurveLevelPagesTour : public TourTest
{
protected:
    // The acquisition on the simulated board and its FZ sheet at the Advanced level, from View.
    void OpenAdvancedFZSheet(CModelessPropertySheetFZ** ppSheet)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
        ASSERT_NE(pData, nullptr);
        pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
        ASSERT_TRUE(Menu("View/FZ"));
        CPSFrameFZ* pFrame = App()->GetMainDAFrame()->GetCurveFrame(CURVE_KIND_FZ);
        ASSERT_NE(pFrame, nullptr);
        *ppSheet = pFrame->GetSheet();
    }
    // A click on the sheet's tab of that title.
    static ::testing::AssertionResult ClickTab(CModelessPropertySheetFZ* pSheet, const CString& strTitle)
    {
        CTabCtrl* pTabs = pSheet->GetTabControl();
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetItemText(i) == strTitle)
            {
                RECT item{};
                pTabs->GetItemRect(i, &item);
                const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                tour_input::Click(pTabs, &centre);
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "the sheet has no tab \"" << strTitle.GetString() << "\"";
    }
};
} // namespace

TEST_F(CurveLevelPagesTour, TheLevelTabSwitchesTheFZSheetAndExtraSettingsSetAtomTrackingAndThePoints)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);

    ASSERT_TRUE(ClickTab(pSheet, "Level"));
    const CTourControls level(pSheet->GetSelectionPage(), "the Level page");
    EXPECT_TRUE(level.IsChecked(IDC_RADIO_ADVANCED));
    ASSERT_TRUE(level.Press(IDC_RADIO_BASIC));
    EXPECT_EQ(pData->GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
    EXPECT_TRUE(pSheet->IsPageInSheet(pSheet->GetSimpleParametersPage())) << "Basic shows no simple page";
    EXPECT_FALSE(pSheet->IsPageInSheet(pSheet->GetKindPage()));
    ASSERT_TRUE(level.Press(IDC_RADIO_ADVANCED));
    EXPECT_EQ(pData->GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);

    ASSERT_TRUE(ClickTab(pSheet, "Extra Settings"));
    const CTourControls extra(pSheet->GetExtraSettingsPage(), "the Extra Settings page");
    CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_TRUE(extra.Check(IDC_CHECK_ACTIVE_ATOM_TRACKING, true));
    ASSERT_TRUE(extra.Type(IDC_EDIT_AT_TIME, "250"));
    EXPECT_TRUE(pSettings->m_bAtomTrackingActive);
    EXPECT_EQ(pSettings->m_iAtomTrackingTime, 250);
    // The acquisition points wait for a scan of some size, sent from the scan bar.
    CPageDAExtraSettings* pExtra = pSheet->GetExtraSettingsPage();
    const auto UpdatedEnabled = [&]
    {
        pExtra->UpdateDialogControls(pExtra, FALSE);
        return extra.IsEnabled(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER);
    };
    if (GetTopo()->GetSize() == 0.0)
        EXPECT_FALSE(UpdatedEnabled()) << "the acquisition points are offered for a scan of size 0";
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_TRUE(WaitFor("the acquisition points offered", UpdatedEnabled));
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER));
    EXPECT_FALSE(pSettings->IsAcquisitionPointDefault());
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT));
    EXPECT_TRUE(pSettings->IsAcquisitionPointDefault());
    ASSERT_TRUE(Menu("View/FZ"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(CurveLevelPagesTour, SixViewsChosenOnTheOptionsTabGiveTheCurvesTabSixViews)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    ASSERT_TRUE(ClickTab(pSheet, "Options"));
    const CTourControls options(pSheet->GetViewSettingsPage(), "the Options page");
    ASSERT_TRUE(options.Choose(IDC_COMBO_NUMBER_OF_VIEWS, "6"));
    EXPECT_EQ(options.GetItems(IDC_COMBO_VIEW_NUMBER), (std::vector<CString>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_FALSE(options.GetItems(IDC_LIST_OVERVIEW).empty());
    EXPECT_EQ(options.GetItems(IDC_LIST_OVERVIEW).front().Left(9), "View #1  ");
    ASSERT_NE(pSheet->GetCurveViewPage(), nullptr);
    EXPECT_EQ(pSheet->GetCurveViewPage()->GetTemplateViews(), 6);
    ASSERT_TRUE(ClickTab(pSheet, "Curves"));
    EXPECT_TRUE(pSheet->GetCurveViewPage()->IsWindowVisible());
    ASSERT_TRUE(Menu("View/FZ"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
