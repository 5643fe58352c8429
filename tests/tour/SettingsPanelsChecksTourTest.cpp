#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "app/ZoltApp.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
class SettingsPanelsChecksTour : public TourTest
{
protected:
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};
} // namespace

TEST_F(SettingsPanelsChecksTour, AStoredRecoveryTimeOutsideItsLimitsOpensAtTheNearestLimitAndIsTheOneUsed)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(GetIniFile(), nullptr);
    // A hand-edited settings file: no recovery time at all.
    GetIniFile()->SetNumber("LongTime Z Stabilization", "Time", 0);
    ASSERT_TRUE(StartSimulatedAcquisition());
    CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pData->GetTime(), 0);
    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_TIME), "1");
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    // The watch waits what the field shows.
    EXPECT_EQ(pData->GetTime(), 1);

    pData->SetTime(7200);
    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_TIME), "3600");
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    EXPECT_EQ(pData->GetTime(), 3600);
    Finish();
}
