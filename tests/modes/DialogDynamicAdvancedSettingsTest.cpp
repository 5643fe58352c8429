#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LockInTestFixture.h"
#include "common/MessageBoxRecorder.h"
#include "dsp/Dsp.h"
#include "modes/DialogDynamic.h"
#include "modes/DialogDynamicAdvancedSettings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr int DIVISOR_RADIOS[] = {IDC_RADIO_DYNAMIC_DIVISOR_1, IDC_RADIO_DYNAMIC_DIVISOR_10,
                                  IDC_RADIO_DYNAMIC_DIVISOR_100, IDC_RADIO_DYNAMIC_DIVISOR_1000};

// The advanced settings of a DSP lock-in, opened modally; the test acts on the open dialog and
// gives its answer. Boxes are recorded and answered OK.
class DialogDynamicAdvancedSettingsTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        LockInTest::TearDown();
    }
    // What the dialog's DoModal answered.
    INT_PTR Run(CCommonLockIn& unit, CWnd* pParent,
                const std::function<int(CDialogDynamicAdvancedSettings&)>& act)
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto& dialog = *static_cast<CDialogDynamicAdvancedSettings*>(pDialog);
                pDialog->EndDialog(act(dialog));
            });
        CDialogDynamicAdvancedSettings dialog(&unit, pParent);
        const INT_PTR nResult = dialog.DoModal();
        SetDialogTestHook({});
        return nResult;
    }
    static void Click(CDialog& dialog, int nID)
    {
        dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    }
    static bool IsEnabled(CDialog& dialog, int nID)
    {
        return dialog.GetDlgItem(nID)->IsWindowEnabled() != FALSE;
    }
    static bool IsChecked(CDialog& dialog, int nID) { return dialog.IsDlgButtonChecked(nID) == BST_CHECKED; }

    std::vector<CString> m_arrBoxes;
};

TEST_F(DialogDynamicAdvancedSettingsTest, RangesThatCannotHoldTheAmplitudeAreDisabled)
{
    struct Case_t
    {
        float fVolts;
        std::vector<bool> arrEnabled;
    };
    const Case_t cases[] = {{0.005f, {true, true, true, true}},
                            {0.05f, {true, true, true, false}},
                            {0.5f, {true, true, false, false}},
                            {5.0f, {true, false, false, false}}};
    for (const Case_t& c : cases)
    {
        Unit(0).SetAmplitudeValue(c.fVolts);
        std::vector<bool> arrEnabled;
        Run(Unit(0), nullptr,
            [&](CDialogDynamicAdvancedSettings& dialog)
            {
                for (const int nID : DIVISOR_RADIOS)
                    arrEnabled.push_back(IsEnabled(dialog, nID));
                EXPECT_FALSE(IsEnabled(dialog, IDC_RADIO_DYNAMIC_DIVISOR_AUTO));
                return IDCANCEL;
            });
        EXPECT_EQ(arrEnabled, c.arrEnabled) << c.fVolts;
    }
}

TEST_F(DialogDynamicAdvancedSettingsTest, DivisorAndInputActAtOnceAndCancelUndoesThem)
{
    CLockIn& unit = Unit(0);
    unit.Initialize();
    unit.m_lfDivision = 10.0;
    unit.m_iInputMode = 2;
    unit.SetAmplitudeValue(0.005f);
    Run(unit, nullptr,
        [&](CDialogDynamicAdvancedSettings& dialog)
        {
            EXPECT_TRUE(IsChecked(dialog, IDC_RADIO_DYNAMIC_DIVISOR_10));
            // Mode 2 is the second unit's phase on the other boards: a DSP unit shows its normal input.
            EXPECT_TRUE(IsChecked(dialog, IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE));
            EXPECT_FALSE(dialog.GetDlgItem(IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1)->IsWindowVisible());
            EXPECT_TRUE(dialog.GetDlgItem(IDC_RADIO_DYNAMIC_INPUT_CURRENT)->IsWindowVisible());
            EXPECT_FALSE(IsEnabled(dialog, IDC_EDIT_CRYSTAL_FREQUENCY));
            Click(dialog, IDC_RADIO_DYNAMIC_DIVISOR_1000);
            EXPECT_EQ(unit.m_lfDivision, 1000.0);
            Click(dialog, IDC_RADIO_DYNAMIC_INPUT_CURRENT);
            EXPECT_EQ(unit.m_iInputMode, 4);
            Click(dialog, IDCANCEL);
            return IDCANCEL;
        });
    EXPECT_EQ(unit.m_lfDivision, 10.0);
    EXPECT_EQ(unit.m_iInputMode, 2);
}

TEST_F(DialogDynamicAdvancedSettingsTest, OkStoresTheEditsAndUserDefinedStoresNoFactor)
{
    CLockIn& second = Unit(1);
    second.SetFactorFrom1stDynamic(-1.0);
    second.SetLinearScanPoints(100);
    EXPECT_EQ(Run(second, nullptr,
                  [&](CDialogDynamicAdvancedSettings& dialog)
                  {
                      // No factor yet: the edit offers 1.
                      EXPECT_DOUBLE_EQ(dialog.Edit(CDialogDynamicAdvancedSettings::EDIT_FACTOR).GetValue(),
                                       1.0);
                      EXPECT_TRUE(IsChecked(dialog, IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ));
                      EXPECT_FALSE(dialog.GetDlgItem(IDC_EDIT_FREQ_REF)->IsWindowVisible());
                      dialog.Edit(CDialogDynamicAdvancedSettings::EDIT_FACTOR).SetValue(2.5);
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(second.GetFactorFrom1stDynamic(), -1.0);
    EXPECT_EQ(second.GetLinearScanPoints(), 100);

    Run(second, nullptr,
        [&](CDialogDynamicAdvancedSettings& dialog)
        {
            // The label picks the coupling back.
            Click(dialog, IDC_STATIC_DYNAMIC_FREQ_FROM_1ST_DYNAMIC);
            EXPECT_TRUE(IsChecked(dialog, IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC));
            EXPECT_FALSE(IsChecked(dialog, IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ));
            dialog.Edit(CDialogDynamicAdvancedSettings::EDIT_FACTOR).SetValue(2.5);
            dialog.Edit(CDialogDynamicAdvancedSettings::EDIT_LINEAR_POINTS).SetValue(250);
            Click(dialog, IDOK);
            return IDOK;
        });
    EXPECT_DOUBLE_EQ(second.GetFactorFrom1stDynamic(), 2.5);
    EXPECT_EQ(second.GetLinearScanPoints(), 250);
}

TEST_F(DialogDynamicAdvancedSettingsTest, ResetClearsTheCorrectionItsWordsAndItsKeys)
{
    CLockIn& unit = Unit(0);
    unit.SetXOffsetDSPGain(3.0f);
    unit.SetYOffsetDSPOffset(-7.0f);
    GetDsp()->SetChannelOffset(unit.GetXChannel(), 120);
    for (const char* pszKey : {"X Offset Gain", "X Offset Offset", "Y Offset Gain", "Y Offset Offset"})
        m_pIni->SetNumber("Dynamic settings", pszKey, 1.0);
    m_pIni->SetNumber("Dynamic settings", "Linear scan Points", 300);
    Run(unit, nullptr,
        [&](CDialogDynamicAdvancedSettings& dialog)
        {
            Click(dialog, IDC_DYNAMIC_BUTTON_RESET_DSP_OFFSETS);
            return IDCANCEL;
        });
    EXPECT_EQ(unit.GetXOffsetDSPGain(), 0.0f);
    EXPECT_EQ(unit.GetYOffsetDSPOffset(), 0.0f);
    EXPECT_EQ(GetDsp()->GetChannelOffset(unit.GetXChannel()), 0);
    for (const char* pszKey : {"X Offset Gain", "X Offset Offset", "Y Offset Gain", "Y Offset Offset"})
        EXPECT_FALSE(m_pIni->HasKey("Dynamic settings", pszKey)) << pszKey;
    EXPECT_TRUE(m_pIni->HasKey("Dynamic settings", "Linear scan Points"));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Offsets successfully reset");
}

TEST_F(DialogDynamicAdvancedSettingsTest, TheLockInPanelOpensItAndRefusesAFitWithoutOffsetCorrection)
{
    CLockIn& unit = Unit(0);
    unit.Initialize();
    CDialogDynamic panel(&unit);
    panel.SetStartHidden();
    ASSERT_TRUE(panel.Create(IDD_DIALOG_DYNAMIC, nullptr));
    ASSERT_TRUE(panel.GetDlgItem(IDC_BUTTON_ADVANCED_SETTINGS)->IsWindowEnabled());
    GetDsp()->SetOffsetCorrection(FALSE);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pAdvanced = dynamic_cast<CDialogDynamicAdvancedSettings*>(pDialog);
            ASSERT_NE(pAdvanced, nullptr);
            bShown = true;
            // Crystal and sweep points belong to the panel's own dialog.
            EXPECT_TRUE(IsEnabled(*pAdvanced, IDC_CHECK_HIGH_Q));
            Click(*pAdvanced, IDC_DYNAMIC_BUTTON_FIT_DSP_OFFSETS);
            EXPECT_TRUE(pAdvanced->IsWindowEnabled());
            Click(*pAdvanced, IDC_CHECK_HIGH_Q);
            pAdvanced->CheckDlgButton(IDC_CHECK_HIGH_Q, BST_CHECKED);
            Click(*pAdvanced, IDC_CHECK_HIGH_Q);
            pDialog->EndDialog(IDOK);
        });
    panel.SendMessage(WM_COMMAND, IDC_BUTTON_ADVANCED_SETTINGS, 0);
    SetDialogTestHook({});
    EXPECT_TRUE(bShown);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0],
              "Please make sure the OSC. OUT1 (or VCO OUT) signal is connected to the EXT. IN1");
    EXPECT_EQ(m_arrBoxes[1], "Error. DSP offset correction must be active before using this process.\n"
                             "Please activate it in the \"Advanced\" menu.");
    EXPECT_TRUE(unit.IsHighQ());
    CString strInfo;
    panel.GetDlgItemText(IDC_STATIC_INFO, strInfo);
    EXPECT_EQ(strInfo.Left(15), "High Q settings");
    EXPECT_EQ(unit.GetThreadAction(), 0);
    panel.DestroyWindow();
}
} // namespace
