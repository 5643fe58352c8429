#include <gtest/gtest.h>

#include "acquisition/3dModes.h"
#include "acquisition/GlobalAccessors.h"
#include "console/3DModesAdvancedAcquisitionSettingsPage.h"
#include "controls/NumericEdit.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// Acquisition > Settings... on the simulated board and unit: the 3D modes' per-line feedback.
class ThreeDModesSettingsPageTour : public TourTest
{
protected:
    static C3DModesAdvancedAcquisitionSettingsPage* Page(CTourControls& sheet)
    {
        auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
        return pSheet ? dynamic_cast<C3DModesAdvancedAcquisitionSettingsPage*>(pSheet->GetActivePage())
                      : nullptr;
    }
};
} // namespace

TEST_F(ThreeDModesSettingsPageTour, ThePageSetsTheFeedbackBeforeEachRampAndCancelPutsItBack)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    C3dModes* pModes = Get3dModes();
    ASSERT_NE(pModes, nullptr);
    pModes->m_bFeedbackClosedBeforeEachLine = false;
    pModes->m_iFeedbackTimeEachLine = 10;
    pModes->m_bOffsetCorrectionZFast = false;

    // Each change goes in at once; OK keeps them.
    OnDialog("Settings",
             [&](CTourControls& sheet)
             {
                 ASSERT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()),
                                      "3d Modes Advanced Settings"));
                 C3DModesAdvancedAcquisitionSettingsPage* pPage = Page(sheet);
                 ASSERT_NE(pPage, nullptr);
                 EXPECT_EQ(sheet.GetText(IDC_EDIT_MSECONDS_FEEDBACK_TIME), "10");
                 ASSERT_TRUE(sheet.Check(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE, true));
                 EXPECT_TRUE(pModes->m_bFeedbackClosedBeforeEachLine);
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_MSECONDS_FEEDBACK_TIME, "250"));
                 EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 250);
                 // The lower arrow adds one, the upper takes one away.
                 pPage->GetFeedbackTimeSpin().Click(-1);
                 EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 251);
                 pPage->GetFeedbackTimeSpin().Click(1);
                 pPage->GetFeedbackTimeSpin().Click(1);
                 EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 249);
                 ASSERT_TRUE(sheet.Check(IDC_CHECK_OFFSET_CORRECTION_FAST_Z, true));
                 EXPECT_TRUE(pModes->m_bOffsetCorrectionZFast);
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    EXPECT_TRUE(pModes->m_bFeedbackClosedBeforeEachLine);
    EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 249);
    EXPECT_TRUE(pModes->m_bOffsetCorrectionZFast);

    // No time below 0 nor above 32767; Cancel brings back what the page opened with.
    OnDialog("Settings",
             [&](CTourControls& sheet)
             {
                 ASSERT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()),
                                      "3d Modes Advanced Settings"));
                 C3DModesAdvancedAcquisitionSettingsPage* pPage = Page(sheet);
                 ASSERT_NE(pPage, nullptr);
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_MSECONDS_FEEDBACK_TIME, "0"));
                 pPage->GetFeedbackTimeSpin().Click(1);
                 EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 0);
                 pPage->GetFeedbackTimeEdit()->SetValue(32767);
                 pPage->GetFeedbackTimeSpin().Click(-1);
                 EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 32767);
                 ASSERT_TRUE(sheet.Check(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE, false));
                 EXPECT_FALSE(pModes->m_bFeedbackClosedBeforeEachLine);
                 EXPECT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    EXPECT_TRUE(pModes->m_bFeedbackClosedBeforeEachLine);
    EXPECT_EQ(pModes->m_iFeedbackTimeEachLine, 249);
    EXPECT_TRUE(pModes->m_bOffsetCorrectionZFast);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
