#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/2ndHeadSettings.h"
#include "acquisition/ActiveLever.h"
#include "modes/calibration/ScannerSizeEditIds.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The cantilever list on the shipped AFM head and the simulated board, as the microscopist
// mounts another lever.
class LeverSettingsTour : public TourTest
{
protected:
    void UseAfmHead() const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n";
    }
};
} // namespace

TEST_F(LeverSettingsTour, TheLeverChosenInTheListBecomesTheMeasuringLever)
{
    UseAfmHead();
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetActiveLever(0), nullptr);
    EXPECT_EQ(GetActiveLever(0)->GetName(), "Contact lever");
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetForceConstant(), 0.2);

    OnDialog("Lever Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_LEVER),
                           (std::vector<CString>{"Contact lever", "Dynamic lever"}));
                 ASSERT_TRUE(dialog.Choose(IDC_LIST_LEVER, "Dynamic lever"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_LEVER_NAME), "Dynamic lever");
                 ASSERT_TRUE(dialog.Press(IDC_ACCEPT));
             });
    OnBox("Current lever: Dynamic lever", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Lever Settings..."));
    EXPECT_EQ(GetActiveLever(0)->GetName(), "Dynamic lever");
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetForceConstant(), 40.0);
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetResonanceFrequency(), 300000.0);
}

TEST_F(LeverSettingsTour, AnStmHeadOffersNoLeverSettings)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Type: STM\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("Acquisition/Lever Settings..."));
}

TEST_F(LeverSettingsTour, TheSecondHeadsCalibrationsAndChannelsStayWithTheAcquisition)
{
    UseAfmHead();
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    C2ndHeadSettings* pSettings = Get2ndHeadSettings();
    ASSERT_NE(pSettings, nullptr);
    // A channel the list does not hold gives way to the list's first.
    pSettings->m_strSumChannel = "No such channel";
    CString strFirst;
    OnDialog("Second Head Settings",
             [&](CTourControls& dialog)
             {
                 // A minus cannot be typed into X; Z takes it.
                 EXPECT_FALSE(dialog.Type(IDC_EDIT_XCAL2, "-12"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_XCAL2), "12");
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_ZCAL2, "-3"));
                 ASSERT_TRUE(dialog.Check(IDC_CHECK_FEEDBACK_ON_AT_STARTUP, true));
                 EXPECT_EQ(dialog.GetText(ID_COMBO_NORMAL_FORCE_CHANNEL2),
                           pSettings->m_strNormalForceChannel);
                 const std::vector<CString> arrChannels = dialog.GetItems(ID_COMBO_SUM_CHANNEL2);
                 ASSERT_FALSE(arrChannels.empty());
                 strFirst = arrChannels.front();
                 EXPECT_EQ(dialog.GetText(ID_COMBO_SUM_CHANNEL2), strFirst);
                 ASSERT_TRUE(dialog.Press(ID_OK));
             });
    ASSERT_TRUE(Menu("Acquisition/Second Head Settings..."));
    EXPECT_DOUBLE_EQ(pSettings->m_lfXCalibration, 12.0);
    EXPECT_DOUBLE_EQ(pSettings->m_lfZCalibration, -3.0);
    EXPECT_DOUBLE_EQ(pSettings->m_lfYCalibration, 1.0);
    EXPECT_TRUE(pSettings->m_bFeedbackOnAtStartUp);
    EXPECT_EQ(pSettings->m_strSumChannel, strFirst);
}

TEST_F(LeverSettingsTour, TheLeverChosenInTheListIsTheOneTheNextStartMeasuresWith)
{
    UseAfmHead();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog("Lever Settings",
             [](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.Choose(IDC_LIST_LEVER, "Dynamic lever"));
                 ASSERT_TRUE(dialog.Press(IDC_ACCEPT));
             });
    OnBox("Current lever: Dynamic lever", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Lever Settings..."));
    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);

    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetActiveLever(0), nullptr);
    EXPECT_EQ(GetActiveLever(0)->GetName(), "Dynamic lever");
    EXPECT_DOUBLE_EQ(GetActiveLever(0)->GetForceConstant(), 40.0);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
