#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "controls/NumericEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"

namespace
{
// Acquisition > Settings... of the program on the simulated hardware; each run hands the open
// sheet to the test's step, whose last act ends it.
class AcquisitionSettingsPropertySheetTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("AcquisitionSettingsSheet"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        SetDialogTestHook(
            [this](CDialog* pDialog)
            {
                auto* pSheet = dynamic_cast<CPropertySheet*>(pDialog);
                if (!pSheet)
                    return;
                ++m_iRuns;
                if (m_step)
                    m_step(*pSheet);
                if (pSheet->GetSafeHwnd() && pSheet->IsWindowVisible())
                    pSheet->EndDialog(IDCANCEL);
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
    }
    void StartAcquisition() const { ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, "")); }
    void Run(std::function<void(CPropertySheet&)> step)
    {
        m_step = std::move(step);
        m_pFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_SETTINGS, 0);
    }
    static std::vector<CString> Tabs(CPropertySheet& sheet)
    {
        std::vector<CString> arrTabs;
        for (int i = 0; i < sheet.GetTabControl()->GetItemCount(); ++i)
            arrTabs.push_back(sheet.GetTabControl()->GetItemText(i));
        return arrTabs;
    }
    static void Click(CWnd& page, UINT nID, bool bChecked)
    {
        page.CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(nID))->m_hWnd));
    }
    static void Press(CPropertySheet& sheet, UINT nID) { sheet.SendMessage(WM_COMMAND, nID, 0); }
    static CNumericEdit* Edit(CWnd& page, UINT nID)
    {
        return dynamic_cast<CNumericEdit*>(
            CWnd::FromHandlePermanent(page.GetDlgItem(static_cast<int>(nID))->m_hWnd));
    }
    static CAcquisitionSettings& Settings() { return *GetAcquisitionSettings(); }

    CMainDAFrame* m_pFrame = nullptr;
    std::function<void(CPropertySheet&)> m_step;
    int m_iRuns = 0;
};

TEST_F(AcquisitionSettingsPropertySheetTest, WithoutAnAcquisitionOnlyTheGeneralPageShows)
{
    ASSERT_TRUE(m_pFrame->GetMenu());
    Run(
        [](CPropertySheet& sheet)
        {
            CString strCaption;
            sheet.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "Settings");
            EXPECT_EQ(Tabs(sheet), std::vector<CString>{"Acquisition Settings"});
        });
    EXPECT_EQ(m_iRuns, 1);
}

TEST_F(AcquisitionSettingsPropertySheetTest, TheDynamicPageJoinsOnlyWithThePresentFirstLockIn)
{
    StartAcquisition();
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    if (!GetLockIn(0))
    {
        ASSERT_TRUE(pUnit->AddLockIn(0, std::make_unique<CLockIn>(0)));
    }
    pUnit->SetLockInPresent(0, true);
    const std::vector<CString> arrBasic{"Acquisition Settings", "Visualization Settings",
                                        "3d Modes Advanced Settings", "Movie Advanced Settings"};
    Run(
        [&](CPropertySheet& sheet)
        {
            std::vector<CString> arrAll = arrBasic;
            arrAll.push_back("Dynamic settings");
            EXPECT_EQ(Tabs(sheet), arrAll);
            // With the lock-in the maximum gain in secure is offered.
            CWnd* pGeneral = sheet.GetPage(0);
            EXPECT_TRUE(
                pGeneral->GetDlgItem(IDC_CHECK_ACQUISITION_SETTINGS_MAX_ZGAIN_IN_SECURE)->IsWindowVisible());
        });
    // Made but not reported present: no page.
    pUnit->SetLockInPresent(0, false);
    Run([&](CPropertySheet& sheet) { EXPECT_EQ(Tabs(sheet), arrBasic); });
    EXPECT_EQ(m_iRuns, 2);
}

TEST_F(AcquisitionSettingsPropertySheetTest, WithoutTheFirstLockInTheMaximumGainInSecureIsClearedEvenOnCancel)
{
    ASSERT_EQ(GetLockIn(0), nullptr);
    Settings().m_bMaxZGainInSecure = true;
    Run(
        [](CPropertySheet& sheet)
        {
            CWnd* pGeneral = sheet.GetPage(0);
            EXPECT_FALSE(
                pGeneral->GetDlgItem(IDC_CHECK_ACQUISITION_SETTINGS_MAX_ZGAIN_IN_SECURE)->IsWindowVisible());
            EXPECT_FALSE(Settings().m_bMaxZGainInSecure);
            Press(sheet, IDCANCEL);
        });
    EXPECT_FALSE(Settings().m_bMaxZGainInSecure);
}

TEST_F(AcquisitionSettingsPropertySheetTest, CancelPutsTheGeneralChoicesBackAndOKKeepsThem)
{
    Settings().m_bAdvancedAcquisitionAsDefault = false;
    Settings().m_bAutoScaleAfterEveryImage = true;
    const CString strStored =
        m_pApp->GetIniFile()->GetString("Acquisition Settings", "Advanced acquisition as default");
    const auto change = [](CPropertySheet& sheet)
    {
        CWnd& page = *sheet.GetPage(0);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_CHECK_ACQUISITION_SETTINGS_AUTO_AUTO_SCALE), BST_CHECKED);
        Click(page, IDC_CHECK_ADV_ACQUISITION_DEFAULT, true);
        Click(page, IDC_CHECK_ACQUISITION_SETTINGS_AUTO_AUTO_SCALE, false);
        // At once, before the sheet ends.
        EXPECT_TRUE(Settings().m_bAdvancedAcquisitionAsDefault);
        EXPECT_FALSE(Settings().m_bAutoScaleAfterEveryImage);
    };
    Run(
        [&](CPropertySheet& sheet)
        {
            change(sheet);
            Press(sheet, IDCANCEL);
        });
    EXPECT_FALSE(Settings().m_bAdvancedAcquisitionAsDefault);
    EXPECT_TRUE(Settings().m_bAutoScaleAfterEveryImage);
    Run(
        [&](CPropertySheet& sheet)
        {
            change(sheet);
            Press(sheet, IDOK);
        });
    EXPECT_TRUE(Settings().m_bAdvancedAcquisitionAsDefault);
    EXPECT_FALSE(Settings().m_bAutoScaleAfterEveryImage);
    // Nothing reaches the file until the settings go.
    EXPECT_EQ(m_pApp->GetIniFile()->GetString("Acquisition Settings", "Advanced acquisition as default"),
              strStored);
}

TEST_F(AcquisitionSettingsPropertySheetTest, TheVisualizationEditsKeepTheirLimitsAndCancelRestoresTheSizes)
{
    StartAcquisition();
    Settings().m_iSelectedChannelFontSize = 0;
    Settings().m_iChannelsViewerFontSize = 12;
    Settings().m_iSpectroscopyImagingFontSize = 55;
    Settings().m_iMaxOsciLinesPerSecond = 5000;
    Settings().m_bBeepWhenUpdateControlData = false;
    Run(
        [](CPropertySheet& sheet)
        {
            ASSERT_TRUE(sheet.SetActivePage(1));
            CWnd& page = *sheet.GetPage(1);
            // Stored values beyond the limits come to the nearest one.
            EXPECT_EQ(Settings().m_iSelectedChannelFontSize, 1);
            EXPECT_EQ(Settings().m_iSpectroscopyImagingFontSize, 40);
            EXPECT_EQ(Settings().m_iMaxOsciLinesPerSecond, 999);
            CNumericEdit* pChannels = Edit(page, IDC_EDIT_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE);
            ASSERT_NE(pChannels, nullptr);
            EXPECT_DOUBLE_EQ(pChannels->GetValue(), 12);
            pChannels->SetValue(20);
            EXPECT_EQ(Settings().m_iChannelsViewerFontSize, 20);
            // A typed value beyond the maximum is brought to it when the field is left.
            pChannels->SetWindowText("57");
            EXPECT_EQ(Settings().m_iChannelsViewerFontSize, 57);
            pChannels->SendMessage(WM_KILLFOCUS, 0, 0);
            EXPECT_EQ(Settings().m_iChannelsViewerFontSize, 40);
            Click(page, IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL, true);
            EXPECT_TRUE(Settings().m_bBeepWhenUpdateControlData);
            Press(sheet, IDCANCEL);
        });
    EXPECT_EQ(Settings().m_iChannelsViewerFontSize, 12);
    EXPECT_EQ(Settings().m_iSelectedChannelFontSize, 1);
    EXPECT_FALSE(Settings().m_bBeepWhenUpdateControlData);
}

TEST_F(AcquisitionSettingsPropertySheetTest, APageNeverShownKeepsItsSettingsOnCancel)
{
    StartAcquisition();
    Settings().m_iChannelsViewerFontSize = 0;
    Run([](CPropertySheet& sheet) { Press(sheet, IDCANCEL); });
    EXPECT_EQ(Settings().m_iChannelsViewerFontSize, 0);
}
} // namespace
