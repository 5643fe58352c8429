#include <gtest/gtest.h>

#include <vector>

#include "acquisition/ChannelOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/DialogThermoVoltage.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"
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

TEST_F(SettingsPanelsChecksTour, ThermovoltageOnAnOutputAnotherFunctionDrivesIsRefusedWithAnErrorAndStaysOff)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    CDialogThermoVoltage* pBar = GetDialogThermoVoltage();
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, CDialogThermoVoltage::CAPTION);
    const std::vector<CString> arrOutputs = bar.GetItems(IDC_COMBO_TV_OUTPUT_CHN_0);
    ASSERT_FALSE(arrOutputs.empty());
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TV_OUTPUT_CHN_0, arrOutputs[0]));
    CThermoVoltageSettings* pSettings = GetDADoc()->m_pThermoVoltageSettings;
    ASSERT_NE(pSettings->GetOutputChannel(0), nullptr);

    // The auxiliary Z piezo hangs on that output.
    CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_NE(pPiezo, nullptr);
    const int iModeBefore = pPiezo->GetAuxZScannerMode();
    const int iChannelBefore = pPiezo->m_iAuxZScannerChannelIndex;
    pPiezo->SetAuxZScannerMode(AUX_Z_SCANNER_AUXILIARY);
    pPiezo->m_iAuxZScannerChannelIndex = pSettings->GetOutputChannel(0)->GetPrimaryNumber() - 1;

    // The mode may not take it: an error box, and the mode stays off.
    std::vector<UINT> arrTypes;
    const MessageBoxTestHook answer = GetMessageBoxTestHook();
    SetMessageBoxTestHook(
        [&arrTypes, answer](const MessageBoxParams_t& params)
        {
            arrTypes.push_back(params.uType);
            return answer(params);
        });
    OnBox("Output channel is being used by Auxiliary Z Piezo", IDOK);
    EXPECT_TRUE(bar.Press(IDC_BUTTON_TV_ACTIVE));
    SetMessageBoxTestHook(answer);
    pPiezo->SetAuxZScannerMode(iModeBefore);
    pPiezo->m_iAuxZScannerChannelIndex = iChannelBefore;
    ASSERT_EQ(arrTypes.size(), 1u);
    EXPECT_EQ(arrTypes[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_FALSE(bar.IsChecked(IDC_BUTTON_TV_ACTIVE));
    Finish();
}
