#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MFMSettings.h"
#include "common/MessageBoxRecorder.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "console/DialogMFMSettings.h"
#include "controls/ColorEdit.h"
#include "controls/NumericEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The dialog over MFM settings read from the test's settings file and a document whose outputs hold the three
// coil channels, with the message boxes answered and recorded.
class DialogMFMSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetMFMSettings(nullptr);
        m_pMFM.reset();
        SetDADoc(nullptr);
        m_pDocument.reset();
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    void Open(const char* pszSection, bool bWithCoils = true)
    {
        m_settings.Open(pszSection);
        m_pDocument = std::make_unique<CDADoc>();
        SetDADoc(m_pDocument.get());
        CChannelsManagerOutput& outputs = *m_pDocument->m_pChannelsManagerOutput;
        if (bWithCoils)
        {
            m_pCoil = AddTestOutputChannel(outputs, "Coil", 12, "Channel 12");
            AddTestOutputChannel(outputs, "Spare", 13, "Channel 13");
        }
        m_pMFM = std::make_unique<CMFMSettings>();
        SetMFMSettings(m_pMFM.get());
        m_pDialog = std::make_unique<CDialogMFMSettings>();
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_MFM_SETTINGS));
    }
    void Command(UINT nID) { m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Click(UINT nID, bool bChecked)
    {
        m_pDialog->CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
        Command(nID);
    }
    void Field(bool bInPlane)
    {
        m_pDialog->CheckDlgButton(static_cast<int>(IDC_RADIO_MFM_SETTINGS_IN_PLANE), bInPlane ? 1 : 0);
        m_pDialog->CheckDlgButton(static_cast<int>(IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE), bInPlane ? 0 : 1);
        Command(bInPlane ? IDC_RADIO_MFM_SETTINGS_IN_PLANE : IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE);
    }
    void Choose(int iSelection)
    {
        auto* pCombo = dynamic_cast<CComboBox*>(m_pDialog->GetDlgItem(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL));
        ASSERT_NE(pCombo, nullptr);
        pCombo->SetCurSel(iSelection);
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
    }
    void Set(int iEdit, double lfValue) { m_pDialog->GetEdit(iEdit)->SetValue(lfValue); }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pDialog->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    bool Enabled(UINT nID) const { return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled(); }

    CUserSettingsFile m_settings;
    std::unique_ptr<CDADoc> m_pDocument;
    std::unique_ptr<CDialogMFMSettings> m_pDialog;
    std::unique_ptr<CMFMSettings> m_pMFM;
    CChannelOutput* m_pCoil = nullptr;
    std::vector<CString> m_arrBoxes;
};

constexpr char SETTINGS[] =
    "[MFM Settings]\n\n    Number of curves: 3\n    Time per curve: 100\n"
    "    Initial amplitude: 1000\n    Final amplitude: 10\n    Channel primary index: 13\n"
    "    Output channel: Coil\n    In plane factor: 25\n";
} // namespace

TEST_F(DialogMFMSettingsTest, TheDialogShowsTheSettingsAndWritesEveryChangeAtOnce)
{
    Open(SETTINGS);
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(CDialogMFMSettings::EDIT_INITIAL_AMPLITUDE)->GetValue(), 1000.0);
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(CDialogMFMSettings::EDIT_IN_PLANE_FACTOR)->GetValue(), 25.0);
    EXPECT_EQ(Text(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL), "Channel 13");
    // The stored name is the coil's primary name: the edit shows that channel's own name.
    EXPECT_EQ(m_pDialog->GetNameEdit()->GetText(), "Coil");
    EXPECT_EQ(Text(IDC_STATIC_MFM_SETTINGS_TOTAL_TIME), "Total time: 900 ms");
    EXPECT_EQ(Text(IDC_STATIC_MFM_SETTINGS_CURVES_DONE), "Curves done: 0 / 0");

    // Ten curves of 200 ms with the 300 ms gaps between them.
    Set(CDialogMFMSettings::EDIT_NUMBER_OF_CURVES, 10.0);
    Set(CDialogMFMSettings::EDIT_TIME_PER_CURVE, 200.0);
    EXPECT_EQ(m_pMFM->m_iNumberOfCurves, 10);
    EXPECT_EQ(m_pMFM->m_iTimePerCurve, 200);
    EXPECT_EQ(Text(IDC_STATIC_MFM_SETTINGS_TOTAL_TIME), "Total time: 4700 ms");
    Set(CDialogMFMSettings::EDIT_FINAL_AMPLITUDE, 20.0);
    EXPECT_DOUBLE_EQ(m_pMFM->m_lfFinalAmplitude, 20.0);

    Choose(0);
    EXPECT_EQ(m_pMFM->m_iChannelPrimaryIndex, 12);
    m_pDialog->GetNameEdit()->SetWindowText("Magnet");
    EXPECT_EQ(m_pMFM->GetOutputChannelName(), "Magnet");
    Click(IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN, true);
    EXPECT_TRUE(m_pMFM->m_bAlternateSign);
}

TEST_F(DialogMFMSettingsTest, OnlyTheInPlaneFieldDemagnetisesAndEachFieldOffersItsOwnCalibration)
{
    Open(SETTINGS);
    // The field is the session's: the dialog starts out of plane.
    EXPECT_FALSE(Enabled(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE));
    EXPECT_FALSE(Enabled(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION));
    EXPECT_TRUE(Enabled(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION));
    EXPECT_FALSE(Enabled(IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR));
    Click(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION, true);
    EXPECT_TRUE(m_pMFM->m_bOutOfPlaneCustomCalibration);
    EXPECT_TRUE(Enabled(IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR));
    EXPECT_FALSE(Enabled(IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR));

    Field(true);
    EXPECT_TRUE(m_pMFM->m_bInPlaneField);
    EXPECT_TRUE(Enabled(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE));
    EXPECT_EQ(Text(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE), "Demagnetize");
    EXPECT_FALSE(Enabled(IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR));
    EXPECT_FALSE(Enabled(IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR));
    Click(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION, true);
    EXPECT_TRUE(Enabled(IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR));

    // The cooling warns when switched on only.
    Click(IDC_CHECK_MFM_SETTINGS_COOLING, true);
    EXPECT_TRUE(m_pMFM->m_bExternalCooling);
    Click(IDC_CHECK_MFM_SETTINGS_COOLING, false);
    EXPECT_FALSE(m_pMFM->m_bExternalCooling);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0],
              "Please, make sure that the external cooling system is connected and switched on.");
}

TEST_F(DialogMFMSettingsTest, DemagnetizeFillsTheRampsOrRefusesWithNothingCounted)
{
    Open(SETTINGS);
    Field(true);
    Choose(0);
    struct Case_t
    {
        int iCurves;
        double lfFinal;
        double lfDecay;
    };
    // (1 - 0.01^(1/4)) x 100, and one curve decays all the way.
    for (const Case_t& c : {Case_t{5, 10.0, 68.377223398}, Case_t{1, 10.0, 100.0}})
    {
        Set(CDialogMFMSettings::EDIT_NUMBER_OF_CURVES, c.iCurves);
        Set(CDialogMFMSettings::EDIT_FINAL_AMPLITUDE, c.lfFinal);
        Command(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE);
        const CCurveAcqSettings* pCurves = m_pDialog->GetCurveSettings();
        ASSERT_NE(pCurves, nullptr);
        EXPECT_NEAR(pCurves->m_fAmplitudeStepPercent, c.lfDecay, 1e-4) << c.iCurves;
        EXPECT_EQ(pCurves->GetOutputChannel(), m_pCoil);
        EXPECT_EQ(m_pDialog->GetCurvesTotal(), c.iCurves);
    }
    // Each finished curve counts.
    Set(CDialogMFMSettings::EDIT_NUMBER_OF_CURVES, 5);
    Command(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE);
    m_pDialog->SendMessage(WM_CURVE_ACQUIRED, 1, 0);
    m_pDialog->SendMessage(WM_CURVE_ACQUIRED, 2, 0);
    EXPECT_EQ(Text(IDC_STATIC_MFM_SETTINGS_CURVES_DONE), "Curves done: 2 / 5");

    // A refused start leaves the counters as they were.
    m_arrBoxes.clear();
    Set(CDialogMFMSettings::EDIT_NUMBER_OF_CURVES, 4);
    Set(CDialogMFMSettings::EDIT_FINAL_AMPLITUDE, 1000.0);
    Command(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE);
    Choose(2);
    Set(CDialogMFMSettings::EDIT_FINAL_AMPLITUDE, 10.0);
    Command(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE);
    EXPECT_EQ(m_pDialog->GetCurvesTotal(), 5);
    EXPECT_EQ(m_pDialog->GetCurvesDone(), 2);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0], "Initial amplitude must be greater than final amplitude");
    EXPECT_EQ(m_arrBoxes[1], "There is no output channel on Channel 14.");
}

TEST_F(DialogMFMSettingsTest, OkNamesTheCoilAndCloseGivesItTheFieldUnit)
{
    Open(SETTINGS);
    Choose(0);
    // "Spare" belongs to another primary channel.
    m_pDialog->GetNameEdit()->SetWindowText("Spare");
    Command(IDOK);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "The name Spare is not valid.");
    EXPECT_EQ(m_pCoil->GetName(), "Coil");
    EXPECT_TRUE(m_pDialog->GetNameEdit()->IsModified());
    m_pDialog->GetNameEdit()->SetWindowText("Magnet");
    Command(IDOK);
    EXPECT_EQ(m_pCoil->GetName(), "Magnet");
    EXPECT_FALSE(m_pDialog->GetNameEdit()->IsModified());

    Field(true);
    Click(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION, true);
    Command(ID_MFM_CLOSE);
    EXPECT_EQ(m_pCoil->GetUnitName(), "mT");
    EXPECT_DOUBLE_EQ(m_pCoil->GetCurrentFactor(), 25.0);
}
