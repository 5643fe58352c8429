#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/ModalSteps.h"
#include "common/TemporaryFolder.h"
#include "controls/ControlHelpers.h"
#include "foundation/IniFile.h"
#include "modes/calibration/DialogHead.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The heads of a main settings file of the test's own: head 0 an STM with a beetle, head 1 an
// AFM with a DC motor; the active head registered, every box answered and kept.
class DialogHeadTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        WriteHeads("0");
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetHeadSettings(nullptr);
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }
    void WriteHeads(const std::string& strActive)
    {
        WriteSettings("[Heads]\r\n"
                      "    Active head: " +
                      strActive +
                      "\r\n"
                      "    Head 0 Name: Beetle STM\r\n"
                      "    Head 0 Type: STM\r\n"
                      "    Head 0 Approach: Beetle\r\n"
                      "    Head 1 Name: Motor AFM\r\n"
                      "    Head 1 Type: AFM\r\n"
                      "    Head 1 Approach: DC Motor\r\n");
    }
    // The main settings file of the text, its active head the registered one.
    void WriteSettings(const std::string& strText)
    {
        SetIniFile(nullptr);
        const std::string path = m_folder.WriteFile("Main.ini", strText);
        m_pIni = std::make_unique<CIniFile>(path.c_str(), "");
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        LoadActiveHead(&m_active);
        SetHeadSettings(&m_active);
    }
    INT_PTR Run(const std::function<void(CDialogHead&)>& steps)
    {
        CDialogHead dialog(true, nullptr);
        return RunModalSteps(dialog, steps);
    }
    static void Choose(CDialogHead& dialog, UINT nID, const char* pszText)
    {
        auto* pCombo = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(nID)));
        ASSERT_GE(SelectComboStringExact(pCombo, -1, pszText), 0) << pszText;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
    }
    static CString Selected(CDialogHead& dialog, UINT nID)
    {
        auto* pCombo = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(nID)));
        CString strText;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), strText);
        return strText;
    }
    static bool IsVisible(CDialogHead& dialog, UINT nID)
    {
        return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }
    static bool IsEnabled(CDialogHead& dialog, UINT nID)
    {
        return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    static void Press(CDialogHead& dialog, UINT nID) { dialog.SendMessage(WM_COMMAND, nID, 0); }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_active;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(DialogHeadTest, ATypeChangeKeepsTheApproachTheNewTypeOffersAndOtherwiseFallsBackToNone)
{
    Run(
        [&](CDialogHead& dialog)
        {
            EXPECT_EQ(Selected(dialog, ID_COMBO_MICROSCOPE_APPROACH), "Beetle");
            // An STM shows neither converter nor TUNA.
            EXPECT_FALSE(IsVisible(dialog, IDC_CHECK_IV_VARIABLE_GAIN));
            EXPECT_FALSE(IsVisible(dialog, IDC_CHECK_TUNA));
            Choose(dialog, ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_TUNING_FORK);
            EXPECT_EQ(Selected(dialog, ID_COMBO_MICROSCOPE_APPROACH), "None");
            Choose(dialog, ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_STM);
            Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "Inertial");
            Choose(dialog, ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_TUNING_FORK);
            EXPECT_EQ(Selected(dialog, ID_COMBO_MICROSCOPE_APPROACH), "Inertial");
            EXPECT_TRUE(dialog.IsModified());
            Press(dialog, ID_ACEPTAR);
        });
    EXPECT_EQ(m_active.GetType(), HEAD_TYPE_TUNING_FORK);
    EXPECT_EQ(m_active.GetApproach(), "Inertial");
    CHeadSettings heads[HEAD_COUNT];
    int iActive = -1;
    ASSERT_TRUE(ReadHeadList(heads, &iActive));
    EXPECT_EQ(heads[0].GetApproach(), "Inertial");
}

TEST_F(DialogHeadTest, AMultiplePiezomotorAfmAlwaysReadsThroughTheVariableGainConverter)
{
    Run(
        [&](CDialogHead& dialog)
        {
            Choose(dialog, ID_COMBO_MICROSCOPE_NAME, "Motor AFM");
            EXPECT_TRUE(IsVisible(dialog, IDC_CHECK_TUNA));
            Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "Multiple Piezomotor");
            EXPECT_TRUE(IsVisible(dialog, IDC_CHECK_IV_VARIABLE_GAIN));
            EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(IDC_CHECK_IV_VARIABLE_GAIN)), BST_CHECKED);
            EXPECT_FALSE(IsEnabled(dialog, IDC_CHECK_IV_VARIABLE_GAIN));
            Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "Pellumar");
            EXPECT_FALSE(IsVisible(dialog, IDC_CHECK_DLPCA_200));
            Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "Multiple Piezomotor");
            Press(dialog, ID_ACEPTAR);
        });
    EXPECT_EQ(m_active.GetName(false), "Motor AFM");
    EXPECT_EQ(m_active.GetPreamplifier(), PREAMPLIFIER_IV_CONVERTER);
}

TEST_F(DialogHeadTest, ANegativeActiveHeadIsABadFileAndAnUnchangedCancelAsksNothing)
{
    WriteHeads("-1");
    EXPECT_EQ(Run([](CDialogHead&) {}), 0);
    EXPECT_EQ(m_arrTexts, std::vector<CString>{CDialogHead::ERROR_BAD_FILE});

    WriteHeads("0");
    m_arrTexts.clear();
    EXPECT_EQ(Run([](CDialogHead& dialog) { Press(dialog, ID_CANCELAR); }), -1);
    EXPECT_TRUE(m_arrTexts.empty());
    // A change asks; No keeps the dialog.
    m_iAnswer = IDNO;
    EXPECT_EQ(Run(
                  [](CDialogHead& dialog)
                  {
                      Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "Inertial");
                      Press(dialog, ID_CANCELAR);
                  }),
              -2);
    EXPECT_EQ(m_arrTexts, std::vector<CString>{CDialogHead::QUESTION_QUIT});
    EXPECT_EQ(m_active.GetApproach(), "Beetle");
}

// Approaches that cannot take high voltage hide its group and take the permission away at opening;
// the low-voltage unit rules both high-voltage boxes out; a typed name renames the head at once without
// making Cancel ask.
TEST_F(DialogHeadTest, TheHighVoltageRulesOfTheApproachAndTheLowVoltageUnitAndARenameThatAsksNothing)
{
    WriteSettings("[Heads]\r\n"
                  "    Active head: 0\r\n"
                  "    Head 0 Name: Interface STM\r\n"
                  "    Head 0 Type: STM\r\n"
                  "    Head 0 Approach: NC-AFM Interface\r\n"
                  "    Head 0 High voltage bias: Yes\r\n"
                  "    Head 1 Name: Motor AFM\r\n"
                  "    Head 1 Type: AFM\r\n"
                  "    Head 1 Approach: DC Motor\r\n"
                  "    Head 1 High voltage bias: Yes\r\n"
                  "    Head 1 High voltage bias initial activation: Yes\r\n");
    const UINT HIGH_VOLTAGE_GROUP[] = {IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON,
                                       IDC_STATIC_HIGH_VOLTAGE_BIAS};
    Run(
        [&](CDialogHead& dialog)
        {
            for (UINT nID : HIGH_VOLTAGE_GROUP)
                EXPECT_FALSE(IsVisible(dialog, nID)) << nID;
            ASSERT_NE(dialog.GetEditedHead(), nullptr);
            EXPECT_FALSE(dialog.GetEditedHead()->m_bHighVoltageBiasAllowed);

            auto* pCombo =
                static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(ID_COMBO_MICROSCOPE_NAME)));
            ASSERT_GE(SelectComboStringExact(pCombo, -1, "Motor AFM"), 0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO_MICROSCOPE_NAME, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
            for (UINT nID : HIGH_VOLTAGE_GROUP)
                EXPECT_TRUE(IsVisible(dialog, nID)) << nID;
            EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON)),
                      BST_CHECKED);
            dialog.CheckDlgButton(static_cast<int>(IDC_CHECK_TESSAREL_LV), BST_CHECKED);
            Press(dialog, IDC_CHECK_TESSAREL_LV);
            EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON)),
                      BST_UNCHECKED);
            EXPECT_FALSE(IsEnabled(dialog, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON));
            EXPECT_FALSE(IsEnabled(dialog, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS));
            dialog.CheckDlgButton(static_cast<int>(IDC_CHECK_TESSAREL_LV), BST_UNCHECKED);
            Press(dialog, IDC_CHECK_TESSAREL_LV);
            EXPECT_TRUE(IsEnabled(dialog, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON));
            EXPECT_TRUE(IsEnabled(dialog, IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS));
            Press(dialog, ID_CANCELAR);
        });

    m_arrTexts.clear();
    EXPECT_EQ(Run(
                  [&](CDialogHead& dialog)
                  {
                      auto* pCombo = static_cast<CComboBox*>(
                          dialog.GetDlgItem(static_cast<int>(ID_COMBO_MICROSCOPE_NAME)));
                      pCombo->SetWindowText("Tip STM");
                      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO_MICROSCOPE_NAME, CBN_EDITCHANGE),
                                         reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
                      ASSERT_NE(dialog.GetEditedHead(), nullptr);
                      EXPECT_EQ(dialog.GetEditedHead()->GetName(false), "Tip STM");
                      // The list names the head anew.
                      CString strFirst;
                      pCombo->GetLBText(0, strFirst);
                      EXPECT_EQ(strFirst, "Tip STM");
                      Press(dialog, ID_CANCELAR);
                  }),
              -1);
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(DialogHeadTest, TheAdvancedPanelFoldsEverythingBelowTheTypeAndChangesWhileFoldedShowOnlyOnceUnfolded)
{
    Run(
        [&](CDialogHead& dialog)
        {
            dialog.UpdateWindow();
            PumpPendingMessages();
            ASSERT_TRUE(dialog.IsPanelExpanded(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR)));
            const auto Top = [&](UINT nID)
            { return GetRectInParent(dialog.GetDlgItem(static_cast<int>(nID))).top; };
            const int okTop = Top(ID_ACEPTAR);
            dialog.ExpandPanel(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR), false);
            // The name and type stay, OK and Cancel move up under them.
            EXPECT_TRUE(IsVisible(dialog, ID_COMBO_MICROSCOPE_TYPE));
            EXPECT_TRUE(IsVisible(dialog, ID_COMBO_MICROSCOPE_NAME));
            for (const UINT nID : {ID_COMBO_MICROSCOPE_APPROACH, IDC_EDIT_BIASGAIN_LV, IDC_CHECK_TESSAREL_LV,
                                   IDC_EDIT_PREAMPGAIN})
                EXPECT_FALSE(IsVisible(dialog, nID)) << nID;
            EXPECT_LT(Top(ID_ACEPTAR), okTop);

            // Folded, the STM becomes an AFM with a DC motor: its converter and TUNA boxes wait
            // for the unfolding, the STM's preamplifier gain leaves with it.
            Choose(dialog, ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_AFM);
            Choose(dialog, ID_COMBO_MICROSCOPE_APPROACH, "DC Motor");
            EXPECT_FALSE(IsVisible(dialog, IDC_CHECK_TUNA));
            dialog.CheckDlgButton(static_cast<int>(IDC_CHECK_TUNA), BST_CHECKED);
            Press(dialog, IDC_CHECK_TUNA);
            dialog.ExpandPanel(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR), true);
            EXPECT_EQ(Top(ID_ACEPTAR), okTop);
            EXPECT_TRUE(IsVisible(dialog, IDC_CHECK_TUNA));
            EXPECT_TRUE(IsVisible(dialog, IDC_CHECK_IV_VARIABLE_GAIN));
            EXPECT_FALSE(IsVisible(dialog, IDC_EDIT_PREAMPGAIN));
            EXPECT_FALSE(IsVisible(dialog, IDC_CHECK_HEAD_PREAMP_INV));
            EXPECT_TRUE(IsVisible(dialog, IDC_CHECK_DLPCA_200));

            // Folded again, OK still stores the ticked preamplifier though its box is out of sight.
            dialog.ExpandPanel(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR), false);
            Press(dialog, ID_ACEPTAR);
        });
    EXPECT_EQ(m_active.GetType(), HEAD_TYPE_AFM);
    EXPECT_EQ(m_active.GetPreamplifier(), PREAMPLIFIER_TUNA);
}

TEST_F(DialogHeadTest, AHeadOfAnUnknownTypeShowsNoTypeAndKeepsItUntilOneIsChosen)
{
    WriteSettings("[Heads]\r\n"
                  "    Active head: 0\r\n"
                  "    Head 0 Name: Cryo head\r\n"
                  "    Head 0 Type: Cryostat\r\n"
                  "    Head 0 Approach: Beetle\r\n");
    Run(
        [&](CDialogHead& dialog)
        {
            EXPECT_EQ(Selected(dialog, ID_COMBO_MICROSCOPE_TYPE), "");
            auto* pApproaches =
                static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(ID_COMBO_MICROSCOPE_APPROACH)));
            EXPECT_EQ(pApproaches->GetCount(), 0);
            // A sign clicked stores nothing into a head of no known type.
            Press(dialog, IDC_RADIO_APPROACH_NEGATIVE);
            ASSERT_NE(dialog.GetEditedHead(), nullptr);
            EXPECT_EQ(dialog.GetEditedHead()->GetType(), "Cryostat");
            Choose(dialog, ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_AFM);
            EXPECT_EQ(pApproaches->GetCount(), 18);
            EXPECT_EQ(Selected(dialog, ID_COMBO_MICROSCOPE_APPROACH), "None");
            Press(dialog, ID_ACEPTAR);
        });
    EXPECT_EQ(m_active.GetType(), HEAD_TYPE_AFM);
    EXPECT_EQ(m_active.GetApproach(), "None");
}
