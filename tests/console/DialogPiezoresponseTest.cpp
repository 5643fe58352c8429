#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoresponseSettings.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "console/DialogPiezoresponse.h"
#include "console/DockedBarHost.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"

namespace
{
using Reminders = std::vector<CString>;
constexpr int VERTICAL = CPiezoresponseSettings::MODE_VERTICAL;
constexpr int LATERAL = CPiezoresponseSettings::MODE_LATERAL;
constexpr int DUAL = CPiezoresponseSettings::MODE_DUAL;

const CString CUT = "the Oscillation signal path is cut";
const CString OUT1_ADDER = "OSC.OUT1 (or VCO OUT) is connected to Adder's Bias-In";
const CString OUT1_AMPLIFIER = "OSC.OUT1 (or VCO OUT) is connected to Amplifier's Bias-In";
const CString OUT2_ADDER = "OSC.OUT2 (or VCO OUT2) is connected to Adder's Bias-In";
const CString OUT2_AMPLIFIER = "OSC.OUT2 (or VCO OUT2) is connected to Amplifier's Bias-In";
const CString NORMAL_IN1 =
    "Amplified Normal Force (from your Amplifier) is connected to EXT. IN1 in your Tessarel Control Unit";
const CString NORMAL_IN2 =
    "Amplified Normal Force (from your Amplifier) is connected to EXT. IN2 in your Tessarel Control Unit";
const CString LATERAL_IN1 =
    "Amplified Lateral Force (from your Amplifier) is connected to EXT. IN1 in your Tessarel Control Unit";
const CString LATERAL_IN2 =
    "Amplified Lateral Force (from your Amplifier) is connected to EXT. IN2 in your Tessarel Control Unit";
const CString MONITOR_IN1 = "Monitor C is connected to EXT. IN1 in your Tessarel Control Unit";
const CString MONITOR_IN2 = "Monitor C is connected to EXT. IN2 in your Tessarel Control Unit";

// The bar in a frame of its own over piezoresponse settings and a document with four outputs, on
// no control unit (so without lock-in 1); every box answered and recorded.
class DialogPiezoresponseTest : public ZoltAppTest, protected CDockedBarHost<CDialogPiezoresponse>
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("[PFM Settings]\n\n    Bias AC Amplitude: 0.5 V\n    Bias AC Frequency: 20000 Hz\n");
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                m_arrCaptions.push_back(params.strCaption);
                return IDOK;
            });
        m_pDocument = std::make_unique<CDADoc>();
        SetDADoc(m_pDocument.get());
        for (int i = 0; i < 4; ++i)
        {
            CString strName;
            strName.Format("Output %d", i + 1);
            m_tpOutputs[i] = AddTestOutputChannel(*m_pDocument->m_pChannelsManagerOutput, strName, i);
        }
        SetActivePiezoSettings(&m_piezo);
        m_pPFM = std::make_unique<CPiezoresponseSettings>();
        SetPiezoresponseSettings(m_pPFM.get());
        ASSERT_TRUE(OpenFrame());
        m_pBar = std::make_unique<CDialogPiezoresponse>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_PIEZORESPONSE));
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetPiezoresponseSettings(nullptr);
        m_pPFM.reset();
        SetActivePiezoSettings(nullptr);
        SetDADoc(nullptr);
        m_pDocument.reset();
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    void Press(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CUserSettingsFile m_settings;
    std::unique_ptr<CDADoc> m_pDocument;
    CChannelOutput* m_tpOutputs[4] = {};
    CPiezoSettings m_piezo;
    std::unique_ptr<CPiezoresponseSettings> m_pPFM;
    std::vector<CString> m_arrBoxes;
    std::vector<CString> m_arrCaptions;
};
} // namespace

TEST(DialogPiezoresponseReminders, EachModeListsTheConnectionsItsWiringNeeds)
{
    struct Case_t
    {
        int iMode;
        bool bAmplifier;
        bool bSecondLockIn;
        Reminders arrExpected;
    };
    const Case_t cases[] = {
        // Without lock-in 1 the oscillation is cut first; a lateral switch-on always lists three.
        {VERTICAL, false, false, {CUT, OUT1_ADDER}},
        {VERTICAL, true, false, {CUT, OUT1_AMPLIFIER, NORMAL_IN1}},
        {LATERAL, false, false, {CUT, OUT1_ADDER, MONITOR_IN1}},
        {LATERAL, true, false, {CUT, OUT1_AMPLIFIER, LATERAL_IN1}},
        {VERTICAL, false, true, {OUT2_ADDER}},
        {VERTICAL, true, true, {OUT2_AMPLIFIER, NORMAL_IN2}},
        {LATERAL, false, true, {OUT2_ADDER, MONITOR_IN2}},
        {LATERAL, true, true, {OUT2_AMPLIFIER, LATERAL_IN2}},
        {DUAL, false, true, {OUT2_ADDER, MONITOR_IN2}},
        {DUAL, true, true, {OUT2_AMPLIFIER, NORMAL_IN1, LATERAL_IN2}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(CDialogPiezoresponse::GetConnectionReminders(c.iMode, c.bAmplifier, c.bSecondLockIn),
                  c.arrExpected)
            << "mode " << c.iMode << ", amplifier " << c.bAmplifier << ", lock-in 1 " << c.bSecondLockIn;
}

TEST(DialogPiezoresponseReminders, TheTimeConstantsAreTheInversesOfTheThirteenFilters)
{
    const std::vector<double> arrConstants = CDialogPiezoresponse::GetAllowedTimeConstants();
    ASSERT_EQ(arrConstants.size(), 13u);
    EXPECT_NEAR(arrConstants.front(), 1000.0 / 93613, 1e-12);
    EXPECT_NEAR(arrConstants[8], 1000.0 / 227, 1e-12);
    EXPECT_DOUBLE_EQ(arrConstants.back(), 100.0);
}

TEST_F(DialogPiezoresponseTest, TheBarShowsTheSettingsInMillivoltsAndKilohertz)
{
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit(CDialogPiezoresponse::EDIT_AMPLITUDE)->GetValue(), 500.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit(CDialogPiezoresponse::EDIT_FREQUENCY)->GetValue(), 20.0);
    // Without lock-in 0 the time constant is 1 ms, which lies between two filters: the edit holds
    // the nearest, 1000 / 688 Hz, to its four decimals.
    EXPECT_NEAR(m_pBar->GetEdit(CDialogPiezoresponse::EDIT_TIME_CONSTANT)->GetValue(), 1000.0 / 688, 1e-4);
    m_pBar->GetEdit(CDialogPiezoresponse::EDIT_AMPLITUDE)->SetValue(250.0);
    m_pBar->GetEdit(CDialogPiezoresponse::EDIT_FREQUENCY)->SetValue(75.5);
    // Typing alone stores nothing; Update both.
    EXPECT_DOUBLE_EQ(m_pPFM->GetBiasACAmplitude(), 0.5);
    Press(ID_UPDATE_PIEZORESPONSE);
    EXPECT_DOUBLE_EQ(m_pPFM->GetBiasACAmplitude(), 0.25);
    EXPECT_DOUBLE_EQ(m_pPFM->GetBiasACFrequency(), 75500.0);
    m_pBar->GetEdit(CDialogPiezoresponse::EDIT_AMPLITUDE)->SetValue(100.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0,
                        reinterpret_cast<LPARAM>(m_pBar->GetEdit(CDialogPiezoresponse::EDIT_AMPLITUDE)));
    EXPECT_DOUBLE_EQ(m_pPFM->GetBiasACAmplitude(), 0.1);
}

TEST_F(DialogPiezoresponseTest, AModeButtonSwitchesOnWithItsRemindersAndAnyButtonSwitchesOff)
{
    m_pBar->OnModeButton(VERTICAL);
    ASSERT_TRUE(m_pPFM->IsActive());
    EXPECT_EQ(m_pPFM->GetMode(), VERTICAL);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrCaptions[0], CDialogPiezoresponse::CONNECTIONS_CAPTION);
    EXPECT_EQ(m_arrBoxes[0], "Please make sure that:\n- " + CUT + "\n- " + OUT1_ADDER + "\n");
    // The lateral button while vertical PFM runs switches PFM off, not over to lateral; without
    // lock-in 1 the user is told to join the oscillation again.
    m_pBar->OnModeButton(LATERAL);
    EXPECT_FALSE(m_pPFM->IsActive());
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[1], "Please make sure that the Oscillation signal is continuous again");
}

TEST_F(DialogPiezoresponseTest, ABiasOutputInUseRefusesTheSwitchOnAndNamesItsUser)
{
    m_piezo.SetAuxZScannerMode(AUX_Z_SCANNER_AUXILIARY);
    m_piezo.m_iAuxZScannerChannelIndex =
        m_tpOutputs[CDialogPiezoresponse::BIAS_OUTPUT_INDEX]->GetPrimaryNumber() - 1;
    m_pBar->OnModeButton(LATERAL);
    EXPECT_FALSE(m_pPFM->IsActive());
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{"Output channel is being used by Auxiliary Z Piezo"}));
}

TEST_F(DialogPiezoresponseTest, TheAmplifierBoxIsTheSettingsFlag)
{
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_PFM_AMPLIFIER), BST_CHECKED);
    Press(IDC_CHECK_PFM_AMPLIFIER);
    EXPECT_TRUE(m_pPFM->IsAmplifier());
    m_pBar->OnModeButton(VERTICAL);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_NE(m_arrBoxes[0].Find(NORMAL_IN1), -1);
}
