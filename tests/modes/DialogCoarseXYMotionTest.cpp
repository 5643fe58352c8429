#include "modes/DialogCoarseXYMotion.h"
#include "common/MessageBoxRecorder.h"

#include <bit>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "controls/CollapsiblePanel.h"
#include "controls/SplashScreenEx.h"
#include "modes/ApproachPanelTestFixture.h"
#include "modes/DialogJoystickHelp.h"
#include "platform/kits/Joystick.h"
#include "resources/Resource.h"

namespace
{
// The coarse XY panel over the scripted board, made for the head's approach type.
class CoarseXYMotionTest : public ApproachPanelTest<CDialogCoarseXYMotion>
{
protected:
    void SetUp() override
    {
        ApproachPanelTest::SetUp();
        AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), "Channel 1", 0);
    }
    CDialogCoarseXYMotion& Panel(const char* pszHeadApproach)
    {
        m_pPanel.reset();
        m_head.m_strApproach = pszHeadApproach;
        m_pPanel = std::make_unique<CDialogCoarseXYMotion>();
        EXPECT_TRUE(m_pPanel->CreateModeless());
        m_pPanel->ShowWindow(SW_SHOW);
        PumpPendingMessages();
        return *m_pPanel;
    }
    CString Title() const
    {
        CString strText;
        m_pPanel->GetWindowText(strText);
        return strText;
    }
};

TEST_F(CoarseXYMotionTest, TheHeadsApproachTypeGivesTheCoarseKindItsTitleAndItsControls)
{
    struct Case_t
    {
        const char* pszHead;
        const char* pszKind;
        const char* pszTitle;
        bool bFiber;
        bool bMirror;
        bool bZ;
    };
    const Case_t CASES[] = {
        {"NC-AFM Interface", "Optical Fiber Motion", "Optical Fiber Motion", true, false, true},
        {"Omicron NC-AFM", "Mirror motion", "Mirror motion", false, true, false},
        {"Inertial box", "Inertial Box Coarse XY Motion", "Coarse XY motion", false, false, true},
        {"DC Motor", "Coarse XY motion", "Move", false, false, false},
        {"Pellumar", "Coarse XY motion", "Move", false, false, false},
    };
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszHead);
        Panel(c.pszHead);
        EXPECT_EQ(m_pPanel->GetApproachType(), c.pszKind);
        EXPECT_EQ(Title(), c.pszTitle);
        EXPECT_EQ(Visible(IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE), c.bFiber);
        EXPECT_EQ(Visible(IDC_COMBO_COARSE_XY_MIRROR), c.bMirror);
        EXPECT_EQ(Visible(IDC_BEETLE_CHECK_MAS_Z), c.bZ);
        EXPECT_TRUE(Visible(IDC_BEETLE_CHECK_MAS_X));
        EXPECT_TRUE(Visible(IDC_RADIO_XSIGN_NEGATIVE));
        // The coarse motion never approaches the sample by itself.
        EXPECT_FALSE(Visible(IDC_CHECK_BEETLE_AUTO_APPROACH));
        EXPECT_FALSE(Visible(IDC_CHECK_BEETLE_FINE_APPROACH));
        // Without a gamepad there is no remote controller's frequency.
        EXPECT_FALSE(Visible(IDC_EDIT_JOYSTICK_FRECUENCY));
    }
}

TEST_F(CoarseXYMotionTest, TheFibreVoltageGoesToItsOutputThroughTheHighVoltageAmplifier)
{
    // 20 V of converter range times the amplifier's 15: 218.45 codes a volt.
    EXPECT_EQ(CDialogCoarseXYMotion::FiberVoltageToDac(10.0), 2184);
    EXPECT_EQ(CDialogCoarseXYMotion::FiberVoltageToDac(-140.0), -30583);
    m_pIni->SetNumber("Coarse XY motion", "Fiber voltage", 200.0);
    Panel("NC-AFM Interface");
    // The stored 200 V is held at the edit's limit, and applied at once.
    EXPECT_DOUBLE_EQ(m_pPanel->GetFiberVoltage(), 140.0);
    auto arrDacs = m_pLockInBoard->GetActionRecords(DO_SET_DAC_VALUE);
    ASSERT_FALSE(arrDacs.empty());
    EXPECT_EQ(arrDacs.back().arrParameters[2], CDialogCoarseXYMotion::FiberVoltageToDac(140.0));

    m_pPanel->SetFiberVoltage(10.0);
    arrDacs = m_pLockInBoard->GetActionRecords(DO_SET_DAC_VALUE);
    ASSERT_GE(arrDacs.size(), 2U);
    EXPECT_EQ(arrDacs.back().arrParameters[1], CDialogCoarseXYMotion::FIBER_DAC_OUTPUT);
    EXPECT_EQ(arrDacs.back().arrParameters[2], 2184);
    EXPECT_EQ(arrDacs.back().arrParameters[3], 0x41200000);
    EXPECT_EQ(arrDacs.back().arrParameters[4], -1);
    EXPECT_EQ(arrDacs.back().arrParameters[5], 0);
    m_pPanel.reset();
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Coarse XY motion", "Fiber voltage"), 10.0);
}

TEST_F(CoarseXYMotionTest, ANegativeXSignTurnsTheXButtonsAndLeavesY)
{
    m_pIni->SetString("Coarse XY motion", "Approach movement mode", "Continuous");
    m_pIni->SetString("Coarse XY motion", "X sign", "Negative");
    Panel("DC Motor");
    EXPECT_EQ(m_pPanel->IsDlgButtonChecked(IDC_RADIO_XSIGN_NEGATIVE), BST_CHECKED);
    EXPECT_EQ(m_pPanel->IsDlgButtonChecked(IDC_RADIO_YSIGN_POSITIVE), BST_CHECKED);
    EXPECT_EQ(m_pPanel->GetDirectionButton(-1), m_pPanel->GetDlgItem(IDC_BEETLE_CHECK_MAS_X));

    Press(IDC_BEETLE_CHECK_MAS_X, true);
    ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_INERTIAL));
    EXPECT_EQ(m_pPanel->GetCurrentDirection(), -1) << "\"+X\" moves as \"-X\" would";
    EXPECT_EQ(BoardParameter(251), -1);
    EXPECT_EQ(BoardParameter(253), 1);
    // The signs cannot change under a motion.
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_RADIO_XSIGN_POSITIVE)->IsWindowEnabled());
    Press(IDC_BEETLE_CHECK_MAS_X, false);
    EXPECT_FALSE(m_pPanel->IsMoving());
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_RADIO_XSIGN_POSITIVE)->IsWindowEnabled());

    Press(IDC_BEETLE_CHECK_MAS_Y, true);
    EXPECT_EQ(m_pPanel->GetCurrentDirection(), 2);
    EXPECT_EQ(BoardParameter(251), 1);
    Press(IDC_BEETLE_CHECK_MAS_Y, false);

    // Chosen back positive, "+X" is plus X again; the choice is kept.
    Press(IDC_RADIO_XSIGN_POSITIVE, true);
    m_pPanel->CheckDlgButton(IDC_RADIO_XSIGN_NEGATIVE, BST_UNCHECKED);
    EXPECT_EQ(m_pPanel->GetDirectionButton(1), m_pPanel->GetDlgItem(IDC_BEETLE_CHECK_MAS_X));
    m_pPanel.reset();
    EXPECT_EQ(m_pIni->GetString("Coarse XY motion", "X sign"), "Positive");
}

TEST_F(CoarseXYMotionTest, TheBoardTakesTheWaveOfTheHeadsBoxAndTurnsTheSampleByTheScannersAngle)
{
    // A scanner mounted at 30.7 degrees: the board turns the sample's X and Y by its whole degrees,
    // as it turns the scan; the optical elements do not stand on the scanner. The boxes of the
    // Omicron NC-AFM and inertial box heads make their own wave, number 5, whatever wave the panel
    // stores; the others take the stored one.
    CPiezoSettings piezo;
    piezo.m_lfAngle = 30.7;
    SetActivePiezoSettings(&piezo);
    m_pIni->SetString("Coarse XY motion", "XY motion kind", "Parabola");
    m_pIni->SetString("Coarse XY motion", "Optical Fiber motion kind", "Ellipse");
    struct Case_t
    {
        const char* pszHead;
        int iDirectionButton;
        int iAngle;
        int iWave;
    };
    const Case_t CASES[] = {
        {"DC Motor", IDC_BEETLE_CHECK_MAS_X, 30, 1},        {"Pellumar", IDC_BEETLE_CHECK_MENOS_Y, 30, 1},
        {"NC-AFM Interface", IDC_BEETLE_CHECK_MAS_X, 0, 3}, {"Omicron NC-AFM", IDC_BEETLE_CHECK_MAS_Y, 0, 5},
        {"Inertial box", IDC_BEETLE_CHECK_MENOS_X, 0, 5},
    };
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszHead);
        m_pIni->SetString("Coarse XY motion", "Approach movement mode", "Continuous");
        Panel(c.pszHead);
        Press(c.iDirectionButton, true);
        ASSERT_TRUE(m_pPanel->IsMoving());
        EXPECT_EQ(BoardParameter(261), c.iAngle);
        EXPECT_EQ(BoardParameter(258), c.iWave);
        Press(c.iDirectionButton, false);
        EXPECT_FALSE(m_pPanel->IsMoving());
    }
    // An STM head's scan is never turned, nor is its sample's motion.
    m_head.m_strType = "STM";
    Panel("DC Motor");
    Press(IDC_BEETLE_CHECK_MAS_X, true);
    EXPECT_EQ(BoardParameter(261), 0);
    Press(IDC_BEETLE_CHECK_MAS_X, false);
    m_pPanel.reset();
    SetActivePiezoSettings(nullptr);
}

TEST_F(CoarseXYMotionTest, TheMirrorsKeepTheirOwnSettingsAndTellTheBoardWhichMoves)
{
    m_pIni->SetNumber("Coarse XY motion", "Approach's amplitude", 100.0);
    m_pIni->SetString("Coarse XY motion", "Approach movement mode", "Step");
    m_pIni->SetNumber("Coarse XY motion Lever Mirror", "Approach's amplitude", 250.0);
    m_pIni->SetString("Coarse XY motion Lever Mirror", "Y sign", "Negative");
    m_pIni->SetString("Coarse XY motion Lever Mirror", "Approach movement mode", "Continuous");
    Panel("Omicron NC-AFM");
    EXPECT_EQ(m_pPanel->GetMirror(), "Photodiode");
    EXPECT_DOUBLE_EQ(static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_AMPLITUDE))->GetValue(), 100.0);

    auto* pCombo = dynamic_cast<CComboBox*>(m_pPanel->GetDlgItem(IDC_COMBO_COARSE_XY_MIRROR));
    ASSERT_NE(pCombo, nullptr);
    pCombo->SelectString(-1, "Cantilever");
    m_pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_COARSE_XY_MIRROR, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    EXPECT_EQ(m_pPanel->GetMirror(), "Cantilever");
    EXPECT_DOUBLE_EQ(static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_AMPLITUDE))->GetValue(), 250.0);
    EXPECT_EQ(m_pPanel->GetYSign(), "Negative");
    EXPECT_EQ(m_pPanel->IsDlgButtonChecked(IDC_RADIO_BEETLE_CONTINUOUS), BST_CHECKED);
    EXPECT_EQ(m_pIni->GetString("Coarse XY motion", "Approach movement mode"), "Step")
        << "the photodiode's settings were kept where they were read";

    // The gamepad's tenth button switches the mirror, there and back.
    m_pPanel->SendMessage(WM_JOYSTICK_BUTTON10, 1, 0);
    EXPECT_EQ(m_pPanel->GetMirror(), "Photodiode");
    EXPECT_DOUBLE_EQ(static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_AMPLITUDE))->GetValue(), 100.0);
    m_pPanel->SendMessage(WM_JOYSTICK_BUTTON10, 0, 0);
    EXPECT_EQ(m_pPanel->GetMirror(), "Cantilever");

    Press(IDC_BEETLE_CHECK_MAS_X, true);
    ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_BEETLE));
    EXPECT_EQ(BoardParameter(267), 0) << "the cantilever's mirror moves";
    // The mirror cannot change under a motion.
    m_pPanel->SendMessage(WM_JOYSTICK_BUTTON10, 1, 0);
    EXPECT_EQ(m_pPanel->GetMirror(), "Cantilever");
    Press(IDC_BEETLE_CHECK_MAS_X, false);

    // Closed on the cantilever, its section keeps the values.
    static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(IDC_EDIT_AMPLITUDE))->SetValue(300.0);
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Coarse XY motion Lever Mirror", "Approach's amplitude"), 300.0);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Coarse XY motion", "Approach's amplitude"), 100.0);
}

TEST_F(CoarseXYMotionTest, ClosingWhileAMotionRunsIsRefused)
{
    m_pIni->SetString("Coarse XY motion", "Approach movement mode", "Continuous");
    Panel("DC Motor");
    Press(IDC_BEETLE_CHECK_MENOS_Y, true);
    ASSERT_TRUE(m_pPanel->IsMoving());
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_EQ(m_arrBoxes.size(), 1U);
    EXPECT_EQ(m_arrBoxes[0], CDialogApproachBeetle::CANNOT_CLOSE_TEXT);
    EXPECT_TRUE(m_pPanel->IsWindowVisible());
    // Destroyed mid-motion, the panel leaves the board at rest.
    m_pPanel.reset();
    const auto arrRecords = m_pLockInBoard->GetActionRecords();
    ASSERT_FALSE(arrRecords.empty());
    EXPECT_EQ(arrRecords.back().iAction, DO_NOTHING);
}

// The help's texts, by model and head.
TEST(JoystickHelpTextTest, TheCellsAndBubblesTellWhatEachControlDoesOnThisHead)
{
    using Help = CDialogJoystickHelp;
    Help::Context_t stm;
    stm.strMicroscopeType = "STM";
    stm.strApproachType = "DC Motor";
    EXPECT_EQ(Help::GetShortLabel(stm, 0), "");
    EXPECT_EQ(Help::GetShortLabel(stm, 1), "");
    EXPECT_EQ(Help::GetDescription(stm, 0), "");
    EXPECT_EQ(Help::GetShortLabel(stm, 7), "Approach");
    EXPECT_EQ(Help::GetDescription(stm, 7),
              "Approaches the tip to the sample like if button Approach was pressed.");
    EXPECT_EQ(Help::GetShortLabel(stm, 13), "Motor voltage");

    Help::Context_t multi;
    multi.strMicroscopeType = "AFM";
    multi.strApproachType = "Pellumar";
    EXPECT_EQ(Help::GetShortLabel(multi, 0), "Laser OFF");
    EXPECT_EQ(Help::GetShortLabel(multi, 7), "Z+");
    EXPECT_EQ(Help::GetDescription(multi, 7),
              "Withdraws the tip from the sample moving all motors, like if button 'Z+' was pressed.");
    EXPECT_EQ(Help::GetShortLabel(multi, 8), "Z-");
    EXPECT_EQ(Help::GetDescription(multi, 8),
              "Approaches the tip to the sample moving all motors, like if button 'Z-' was pressed.");
    EXPECT_EQ(Help::GetShortLabel(multi, 10), "Z3+");
    EXPECT_EQ(
        Help::GetDescription(multi, 16),
        "Approaches the tip to the sample moving only motor number 1, like if button 'Z1-' was pressed.");
    multi.iModel = Help::MODEL_RUMBLEPAD;
    EXPECT_EQ(Help::GetShortLabel(multi, 10), "Z2+");
    EXPECT_EQ(Help::GetShortLabel(multi, 14), "Close this window");

    Help::Context_t inertial;
    inertial.strMicroscopeType = "AFM";
    inertial.strApproachType = "Inertial";
    inertial.bInertial = true;
    EXPECT_EQ(Help::GetShortLabel(inertial, 13), "Approach frecuency");
    EXPECT_EQ(Help::GetDescription(inertial, 13),
              "Select the slow frequency parameter of the approach from a minimum value of 25 Hz to 2500 Hz");
    inertial.strApproachType = "Beetle";
    EXPECT_EQ(Help::GetDescription(inertial, 13),
              "Select the  frequency parameter of the approach from a minimum value of 25 Hz to 2500 Hz");
    EXPECT_EQ(Help::GetShortLabel(inertial, 16), "X-");
    EXPECT_EQ(Help::GetShortLabel(inertial, 3), "Coarse XY Motion");
    inertial.bOpticalFiber = true;
    EXPECT_EQ(Help::GetShortLabel(inertial, 3), "Optical Fiber Motion");
    EXPECT_NE(Help::GetDescription(inertial, 3).Find("Start button"), -1);

    EXPECT_EQ(Help::GetItemCount(Help::MODEL_WINGMAN), 18);
    EXPECT_EQ(Help::GetItemCount(Help::MODEL_RUMBLEPAD), 16);
    EXPECT_STREQ(Help::GetItem(Help::MODEL_RUMBLEPAD, 15)->pszName, "10 Button");
    EXPECT_EQ(Help::GetItem(Help::MODEL_RUMBLEPAD, 16), nullptr);
    EXPECT_EQ(Help::CellRect(8, 6), CRect(650, 354, 790, 381));
}

TEST_F(CoarseXYMotionTest, AClickOnACellOpensItsBubbleAndAnotherClosesIt)
{
    m_head.m_strApproach = "Multiple DC Motor";
    m_head.m_strType = "AFM";
    CDialogJoystickHelp help(CDialogJoystickHelp::MODEL_WINGMAN);
    ASSERT_TRUE(help.CreateModeless(nullptr));
    ASSERT_NE(help.GetPictureWindow(), nullptr);
    EXPECT_EQ(help.GetPictureWindow()->GetItemCount(), 18);
    EXPECT_EQ(help.GetPictureWindow()->GetPictureSize().cx, 794);
    // The R2 trigger's cell.
    const int iSlot = help.SlotOfItem(7);
    ASSERT_GE(iSlot, 0);
    help.ClickItem(7);
    EXPECT_TRUE(help.IsBubbleShown(iSlot));
    EXPECT_EQ(help.GetBubbleTitle(iSlot), "R2 trigger description");
    EXPECT_EQ(help.GetBubbleText(iSlot),
              "Withdraws the tip from the sample moving all motors, like if button 'Z+' was pressed.");
    help.ClickItem(7);
    EXPECT_FALSE(help.IsBubbleShown(iSlot));
    // The mode button and the rumble button have no bubble.
    EXPECT_EQ(help.SlotOfItem(2), -1);
    EXPECT_EQ(help.SlotOfItem(9), -1);
    help.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(help.GetPictureWindow(), nullptr);
}
} // namespace

TEST_F(CoarseXYMotionTest,
       ItsSettingsAndAdvancedSettingsFoldAwayBelowTheirHeadersAndTheClosedPanelKeepsHowTheyWereLeft)
{
    constexpr const char* SECTION = "Coarse XY motion";
    m_pIni->SetBool(SECTION, "Advanced settings panel extended", false);
    Panel("DC Motor");
    m_pPanel->UpdateWindow();
    PumpPendingMessages();
    ASSERT_TRUE(m_pPanel->IsPanelExpanded(IDC_COARSEXY_SEPARATOR_SETTINGS)) << "open without a key";
    ASSERT_FALSE(m_pPanel->IsPanelExpanded(IDC_COARSEXY_SEPARATOR_ADVANCED));
    EXPECT_TRUE(Visible(IDC_EDIT_AMPLITUDE));
    for (const int nID : {IDC_CHECK_BEETLE_LIMIT_AMPLITUDE, IDC_RADIO_APPROACH_BEETLE_KIND_SIN,
                          IDC_BEETLE_CHECK_FAST_RESPONSE, IDC_BUTTON_RELEASE_CLAMPS})
        EXPECT_FALSE(Visible(nID)) << nID;
    // The directions and the axis signs stay whatever is folded.
    m_pPanel->ExpandPanel(IDC_COARSEXY_SEPARATOR_SETTINGS, false);
    EXPECT_FALSE(Visible(IDC_EDIT_AMPLITUDE));
    EXPECT_FALSE(Visible(IDC_EDIT_STEPS_NUMBER));
    for (const int nID : {IDC_BEETLE_CHECK_MAS_X, IDC_RADIO_BEETLE_STEP, IDC_RADIO_XSIGN_NEGATIVE})
        EXPECT_TRUE(Visible(nID)) << nID;

    // Open again, each header lies above its first control.
    m_pPanel->ExpandPanel(IDC_COARSEXY_SEPARATOR_SETTINGS, true);
    m_pPanel->ExpandPanel(IDC_COARSEXY_SEPARATOR_ADVANCED, true);
    EXPECT_TRUE(Visible(IDC_RADIO_APPROACH_BEETLE_KIND_SIN));
    const auto Top = [&](int nID) { return GetRectInParent(m_pPanel->GetDlgItem(nID)).top; };
    EXPECT_LE(m_pPanel->FindPanel(IDC_COARSEXY_SEPARATOR_SETTINGS)->GetHeaderRect().bottom,
              Top(IDC_EDIT_AMPLITUDE));
    EXPECT_LE(m_pPanel->FindPanel(IDC_COARSEXY_SEPARATOR_ADVANCED)->GetHeaderRect().bottom,
              Top(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE));
    EXPECT_LT(Top(IDC_BUTTON_RELEASE_CLAMPS), Top(IDC_RADIO_XSIGN_NEGATIVE));

    m_pPanel->ExpandPanel(IDC_COARSEXY_SEPARATOR_SETTINGS, false);
    m_pPanel.reset();
    EXPECT_FALSE(m_pIni->GetBool(SECTION, "Settings panel extended"));
    EXPECT_TRUE(m_pIni->GetBool(SECTION, "Advanced settings panel extended"));
}
