#include <gtest/gtest.h>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MovieAcquisitionData.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// Acquisition > Settings... on the simulated board and unit, as the microscopist sets the
// preferences of the acquisition face.
class AcquisitionSettingsTour : public TourTest
{
protected:
    // A click on the sheet's tab of that text; false when there is none.
    static bool ClickTab(CTourControls& sheet, const CString& strTab)
    {
        auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
        if (!pSheet)
            return false;
        CTabCtrl* pTabs = pSheet->GetTabControl();
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetItemText(i) == strTab)
            {
                RECT item{};
                pTabs->GetItemRect(i, &item);
                const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                tour_input::Click(pTabs, &centre);
                return pSheet->GetActiveIndex() == i;
            }
        return false;
    }
};
} // namespace

TEST_F(AcquisitionSettingsTour, TheSettingsSheetSetsTheFaceAndReachesTheMovieAndDynamicPages)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    // Before the acquisition: the general page alone.
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 EXPECT_EQ(pSheet->GetPageCount(), 1);
                 ASSERT_TRUE(sheet.Check(sheet.FindByText("Use Advanced Acquisition as default."), true));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    ASSERT_NE(GetAcquisitionSettings(), nullptr);
    EXPECT_TRUE(GetAcquisitionSettings()->m_bAdvancedAcquisitionAsDefault);

    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetMovieAcquisitionData(), nullptr);
    const bool bFindBefore = GetMovieAcquisitionData()->IsFindLocalMaximum();
    OnDialog("Settings",
             [&](CTourControls& sheet)
             {
                 ASSERT_TRUE(ClickTab(sheet, "Visualization Settings"));
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI, "25"));
                 EXPECT_EQ(GetAcquisitionSettings()->m_iMaxOsciLinesPerSecond, 25);
                 ASSERT_TRUE(ClickTab(sheet, "Movie Advanced Settings"));
                 ASSERT_TRUE(sheet.Press(bFindBefore ? IDC_RADIO_MOVIE_ADVANCED_SETTINGS_NO_ACTION
                                                     : IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM));
                 // The simulated unit carries the first oscillation unit: its page is there.
                 ASSERT_TRUE(ClickTab(sheet, "Dynamic settings"));
                 ASSERT_TRUE(sheet.Press(sheet.FindByText("Separe (nm) :")));
                 EXPECT_EQ(GetAcquisitionSettings()->m_iDynamicTuningTipAction[0], 1);
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    EXPECT_NE(GetMovieAcquisitionData()->IsFindLocalMaximum(), bFindBefore);
    EXPECT_EQ(GetAcquisitionSettings()->m_iMaxOsciLinesPerSecond, 25);

    // Cancel puts the line rate back.
    OnDialog("Settings",
             [&](CTourControls& sheet)
             {
                 ASSERT_TRUE(ClickTab(sheet, "Visualization Settings"));
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI, "60"));
                 EXPECT_EQ(GetAcquisitionSettings()->m_iMaxOsciLinesPerSecond, 60);
                 EXPECT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    EXPECT_EQ(GetAcquisitionSettings()->m_iMaxOsciLinesPerSecond, 25);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
