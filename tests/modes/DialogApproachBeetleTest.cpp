#include "modes/DialogApproachBeetle.h"
#include "common/MessageBoxRecorder.h"

#include "acquisition/AttocubeSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanningOffsets.h"
#include "devices/AttocubeUnit.h"
#include "devices/PositionerControllerSimulator.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialPortManager.h"
#include "modes/ApproachPanelTestFixture.h"
#include "modes/DialogFineApproachParameters.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"

namespace
{
// The inertial panel over the scripted board: an "Inertial" head by default, the document's
// outputs 1 to 3 named as the program names them ("X scan", "Y scan", "Z"), on the primaries
// "Channel 1" to "Channel 3".
class InertialPanelTest : public ApproachPanelTest<CDialogApproachBeetle>
{
protected:
    void SetUp() override
    {
        ApproachPanelTest::SetUp();
        // Inertial heads have no motor engine: the acquisition thread's fine approach asks the panel.
        SetMotor(nullptr);
        m_head.m_strApproach = "Inertial";
        m_head.m_strType = "STM";
        const char* const OUTPUT_NAMES[] = {"X scan", "Y scan", "Z"};
        for (int i = 0; i < 3; ++i)
        {
            CString strPrimary;
            strPrimary.Format("Channel %d", i + 1);
            AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), OUTPUT_NAMES[i], i, strPrimary);
        }
    }
    CDialogApproachBeetle& Panel(const char* pszKind = "Inertial")
    {
        m_head.m_strApproach = pszKind;
        m_pPanel = std::make_unique<CDialogApproachBeetle>();
        EXPECT_TRUE(m_pPanel->CreateHidden());
        m_pPanel->ShowWindow(SW_SHOW);
        PumpPendingMessages();
        return *m_pPanel;
    }
    CNumericEdit* Edit(int nID) const { return static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(nID)); }
    // The board's last action is DO_NOTHING, taken after the last inertial motion it was given.
    ::testing::AssertionResult BoardAtRest() const
    {
        const auto arrRecords = m_pLockInBoard->GetActionRecords();
        int iLastMotion = -1;
        int iLastNothing = -1;
        for (int i = 0; i < static_cast<int>(arrRecords.size()); ++i)
        {
            const int iAction = arrRecords[static_cast<std::size_t>(i)].iAction;
            if (iAction == DO_APPROACH_INERTIAL || iAction == DO_APPROACH_BEETLE ||
                iAction == DO_STEP_AUTO_APPROACH)
                iLastMotion = i;
            else if (iAction == DO_NOTHING)
                iLastNothing = i;
        }
        if (iLastMotion < 0)
            return ::testing::AssertionFailure() << "no motion was started";
        if (iLastNothing < iLastMotion)
            return ::testing::AssertionFailure() << "the board was left moving";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(InertialPanelTest, TheKindDecidesWhichControlsShowAndTheLimitsOfTheWave)
{
    struct Case_t
    {
        const char* pszKind;
        bool bX;
        bool bRotation;
        bool bSlowFrequency;
        bool bOutputChannel;
        bool bPolarity;
        bool bWithdrawSpeed;
        bool bDelay;
        bool bClamps;
        bool bFitZOffset;
        bool bMaxAmplitude;
    };
    const Case_t CASES[] = {
        {"Inertial", false, false, true, true, true, false, true, false, false, false},
        {"Beetle", true, false, false, false, false, false, true, false, false, false},
        {"Inertial Custom", false, false, false, true, true, true, true, false, false, false},
        {"Inch Walker", false, false, false, false, false, true, false, true, false, false},
        {"UNISOKU", false, false, false, false, false, false, true, false, true, false},
        {"Omicron NC-AFM", true, true, false, false, false, true, false, false, false, true},
        {"Inertial box", true, false, false, false, false, true, false, false, false, true},
    };
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszKind);
        Panel(c.pszKind);
        EXPECT_EQ(Text(IDC_STATIC_APPROACH_NAME), c.pszKind);
        EXPECT_TRUE(Visible(IDC_BEETLE_CHECK_MENOS_Z)) << "every kind here approaches";
        EXPECT_EQ(Visible(IDC_BEETLE_CHECK_MAS_X), c.bX);
        EXPECT_EQ(Visible(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE), c.bRotation);
        EXPECT_EQ(Visible(IDC_EDIT_BEETLE_SLOW_FREQUENCY), c.bSlowFrequency);
        EXPECT_EQ(Visible(IDC_COMBO_OUTPUT_CHANNEL), c.bOutputChannel);
        EXPECT_EQ(Visible(IDC_STATIC_BEETLE_POLARITY), c.bPolarity);
        EXPECT_EQ(Visible(IDC_EDIT_BEETLE_WITHDRAW_SPEED), c.bWithdrawSpeed);
        EXPECT_EQ(Visible(IDC_EDIT_DELAY_TIME), c.bDelay);
        EXPECT_EQ(Visible(IDC_BUTTON_RELEASE_CLAMPS), c.bClamps);
        EXPECT_EQ(Visible(IDC_BUTTON_BEETLE_FIT_Z_OFFSET), c.bFitZOffset);
        EXPECT_EQ(Visible(IDC_EDIT_BEETLE_MAX_AMPLITUDE), c.bMaxAmplitude);
        EXPECT_EQ(Visible(IDC_CHECK_BEETLE_FINE_APPROACH), CString(c.pszKind) != "Inertial");
    }

    // "Inertial" counts its amplitude in arbitrary units up to the converter's range.
    Panel("Inertial");
    EXPECT_EQ(Text(IDC_STATIC_BEETLE_AMPLITUDE), "Amplitude (a.u.):");
    EXPECT_EQ(Text(IDC_STATIC_BEETLE_FREQUENCY), "Fast Frequency (Hz):");
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_AMPLITUDE)->GetMaximum(), 32767.0);
    EXPECT_FALSE(m_pPanel->UsesXYOutputs());
    // The fixed-wave kinds run a ramp at 1000 Hz without delay, whatever the settings say.
    m_pIni->SetNumber("Beetle Approach", "Approach's delay time", 5.0);
    m_pIni->SetString("Beetle Approach", "Approach kind", "Sin");
    Panel("Inertial box");
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), 1000.0);
    EXPECT_TRUE(Edit(IDC_EDIT_FREQUENCY)->IsReadOnlyMode());
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_DELAY_TIME)->GetValue(), 0.0);
    EXPECT_EQ(m_pPanel->GetWaveKind(), "Ramp");
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_AMPLITUDE)->GetMaximum(), 400.0);
    // The inch-walker never goes above 45 V, limit box ticked or not.
    m_pIni->SetNumber("Beetle Approach", "Approach's amplitude", 100.0);
    Panel("Inch Walker");
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE));
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_AMPLITUDE)->GetValue(), 45.0);
}

TEST_F(InertialPanelTest, TheStoredModeOutputChannelAndWaveComeBackAndAreKeptOnClosing)
{
    struct ModeCase_t
    {
        const char* pszStored;
        int nRadio;
    };
    for (const ModeCase_t& c : {ModeCase_t{"Step", IDC_RADIO_BEETLE_STEP},
                                {"Continuous", IDC_RADIO_BEETLE_CONTINUOUS},
                                {"Step and Continuous", IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS},
                                {"anything", IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS}})
    {
        m_pIni->SetString("Beetle Approach", "Approach movement mode", c.pszStored);
        Panel();
        EXPECT_EQ(m_pPanel->IsDlgButtonChecked(c.nRadio), BST_CHECKED) << c.pszStored;
        EXPECT_EQ(m_pPanel->GetDlgItem(IDC_EDIT_STEPS_NUMBER)->IsWindowEnabled() != FALSE,
                  c.nRadio != IDC_RADIO_BEETLE_CONTINUOUS)
            << "the number of steps counts in the stepping modes only";
    }
    // The stored number is the board's output, whatever that output is called: 3 is "Z". One
    // outside the outputs a head can have falls back to output 14, which this document lacks: the
    // first output stays.
    m_pIni->SetNumber("Beetle Approach", "Inertial approach output channel", 40);
    Panel();
    ASSERT_NE(m_pPanel->GetOutputChannel(), nullptr);
    EXPECT_EQ(m_pPanel->GetOutputChannel()->GetName(), "X scan");
    m_pIni->SetNumber("Beetle Approach", "Inertial approach output channel", 3);
    m_pIni->SetString("Beetle Approach", "Approach kind", "Gaussian");
    Panel();
    ASSERT_NE(m_pPanel->GetOutputChannel(), nullptr);
    EXPECT_EQ(m_pPanel->GetOutputChannel()->GetName(), "Z");
    CString strShown;
    m_pPanel->GetDlgItemText(IDC_COMBO_OUTPUT_CHANNEL, strShown);
    EXPECT_EQ(strShown, "Z");
    EXPECT_EQ(m_pPanel->IsDlgButtonChecked(IDC_RADIO_APPROACH_BEETLE_KIND_GAUSSIAN), BST_CHECKED);

    // Esc does not close the panel; the title bar does and keeps the values.
    m_pPanel->ShowWindow(SW_SHOW);
    m_pPanel->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_pPanel->IsWindowVisible());
    Press(IDC_RADIO_BEETLE_CONTINUOUS, true);
    Edit(IDC_EDIT_STEPS_NUMBER)->SetValue(250.0);
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_pPanel->IsWindowVisible());
    EXPECT_EQ(m_pIni->GetString("Beetle Approach", "Approach movement mode"), "Continuous");
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Beetle Approach", "Approach's number of steps"), 250.0);
    m_pPanel.reset();
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber("Beetle Approach", "Inertial approach output channel"), 3.0);
}

TEST_F(InertialPanelTest, AnApproachWritesItsBlockAndEndsWhenTheBoardHasMadeItsSteps)
{
    m_head.m_iApproachSign = -1;
    m_pIni->SetString("Beetle Approach", "Approach movement mode", "Step");
    m_pIni->SetNumber("Beetle Approach", "Inertial approach output channel", 2);
    m_pIni->SetNumber("Beetle Approach", "Approach's amplitude", 2000.0);
    m_pIni->SetNumber("Beetle Approach", "Approach's frequency", 1000.0);
    m_pIni->SetNumber("Beetle Approach", "Approach's slow frequency", 50.0);
    m_pIni->SetNumber("Beetle Approach", "Approach's delay time", 1.5);
    m_pIni->SetNumber("Beetle Approach", "Approach's number of steps", 100.0);
    m_pIni->SetString("Beetle Approach", "Approach kind", "Parabola");
    Panel();
    Press(IDC_BEETLE_RADIO_ONLY_NEGATIVE, true);
    m_pPanel->CheckDlgButton(IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE, BST_UNCHECKED);
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_INERTIAL));
    EXPECT_TRUE(m_pPanel->IsMoving());
    EXPECT_EQ(Text(IDC_BEETLE_CHECK_MENOS_Z), "&Stop");
    EXPECT_EQ(BoardParameter(249), 2000);
    EXPECT_EQ(BoardParameter(250), std::bit_cast<int>(1000.0f));
    // Approaching (-3) on a head whose approach is negative moves the slider by +1.
    EXPECT_EQ(BoardParameter(251), 1);
    EXPECT_EQ(BoardParameter(283), -1);
    EXPECT_EQ(BoardParameter(252), 1500);
    EXPECT_EQ(BoardParameter(253), 3);
    EXPECT_EQ(BoardParameter(254), 0);
    EXPECT_EQ(BoardParameter(256), 100);
    EXPECT_EQ(BoardParameter(257), -1);
    EXPECT_EQ(BoardParameter(258), 1);
    EXPECT_EQ(BoardParameter(259), std::bit_cast<int>(50.0f));
    EXPECT_EQ(BoardParameter(260), 1) << "output 2, \"Y scan\", is the board's output 1";
    EXPECT_EQ(BoardParameter(262), 6);
    // The settings disabled under the motion.
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_COMBO_OUTPUT_CHANNEL)->IsWindowEnabled());

    // The readings the board sends while it moves reach the inputs.
    Board().QueueMailboxWords({(1000 << 14) | 250, (1 << 30) | 1234});
    ASSERT_TRUE(Board().WaitUntil([&] { return m_doc.GetChannelsManagerInput()->GetLastValue(3) == 1234; },
                                  TEST_BOUND_MS));
    EXPECT_EQ(m_doc.GetChannelsManagerInput()->GetLastValue(1), 1000);
    EXPECT_EQ(m_doc.GetChannelsManagerInput()->GetLastValue(2), 500);

    // A change of the amplitude reaches the running motion at once.
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    Edit(IDC_EDIT_AMPLITUDE)->SetValue(3000.0);
    m_pPanel->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(Edit(IDC_EDIT_AMPLITUDE)));
    EXPECT_EQ(BoardParameter(249), 3000);

    // Closing is refused while it moves.
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::CANNOT_CLOSE_TEXT);

    Board().SendWord(DPRAM_WORD_TRANSFER, CDialogApproachBeetle::WORD2_STEPS_DONE);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return !m_pPanel->IsMoving() && m_pPanel->GetCurrentDirection() == 0; }, TEST_BOUND_MS));
    EXPECT_TRUE(BoardAtRest());
    EXPECT_EQ(m_pDPRam->GetDPRamWord2(), 13) << "the steps' end answered";
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_EQ(Text(IDC_BEETLE_CHECK_MENOS_Z), "Approach");
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_COMBO_OUTPUT_CHANNEL)->IsWindowEnabled());
}

TEST_F(InertialPanelTest, TheBlocksWaveOutputAndPolarityWordsFollowTheKind)
{
    struct Case_t
    {
        const char* pszKind;
        const char* pszStoredWave;
        int iWave;           // word 258
        bool bSlowFrequency; // word 259 carries the slow frequency, else 0
        int iOutput;         // word 260
        int iPolarity;       // word 257, approaching (the slider's sign -1)
    };
    const Case_t CASES[] = {
        {"Inertial", "Gaussian", 4, true, 2, 0},
        {"Inertial Custom", "Sin", 2, false, 2, 0},
        // The amplitude-stick boxes make their own wave.
        {"Omicron NC-AFM", "Sin", 5, false, -1, 0},
        {"Inertial box", "Ellipse", 5, false, -1, 0},
        {"Beetle", "anything", 0, false, -1, 0},
        // The sign of the move, turned where the slider sits on the XY outputs.
        {"NC-AFM Interface", "Parabola", 1, false, -1, -1},
        {"UNISOKU", "Parabola", 1, false, -1, 1},
    };
    m_pIni->SetNumber("Beetle Approach", "Inertial approach output channel", 3);
    m_pIni->SetNumber("Beetle Approach", "Approach's slow frequency", 50.0);
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszKind);
        m_pIni->SetString("Beetle Approach", "Approach kind", c.pszStoredWave);
        Panel(c.pszKind);
        m_pPanel->WriteMotionParameters(-CDialogApproachBeetle::DIRECTION_WITHDRAW);
        EXPECT_EQ(BoardParameter(258), c.iWave);
        EXPECT_EQ(BoardParameter(259), c.bSlowFrequency ? std::bit_cast<int>(50.0f) : 0);
        EXPECT_EQ(BoardParameter(260), c.iOutput);
        EXPECT_EQ(BoardParameter(257), c.iPolarity);
    }
    // A wave chosen on the panel reaches the block at once.
    Panel("Inertial");
    m_pPanel->WriteMotionParameters(-CDialogApproachBeetle::DIRECTION_WITHDRAW);
    m_pPanel->SendMessage(WM_COMMAND, IDC_RADIO_APPROACH_BEETLE_KIND_ELLIPSE, 0);
    m_pPanel->WriteMotionParameters(0);
    EXPECT_EQ(BoardParameter(258), 3);
    EXPECT_EQ(m_pPanel->GetWaveKind(), "Ellipse");
}

TEST_F(InertialPanelTest, EachRotationButtonShowsItsArrowAtRestAndItsCancelWhileItRotates)
{
    Panel("Omicron NC-AFM");
    const auto Icons = [&] {
        return std::pair{m_pPanel->GetRotationIcon(true), m_pPanel->GetRotationIcon(false)};
    };
    const auto Shown = [&](int nID)
    { return m_pPanel->GetDlgItem(nID)->SendMessage(BM_GETIMAGE, IMAGE_ICON) != 0; };
    EXPECT_EQ(Icons(), std::pair(UINT{IDI_ICON_ROTATE_CLOCKWISE}, UINT{IDI_ICON_ROTATE_CCW}));
    EXPECT_TRUE(Shown(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE));
    EXPECT_TRUE(Shown(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE));

    Press(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE, true);
    EXPECT_EQ(m_pPanel->GetCurrentDirection(), 4);
    EXPECT_EQ(Icons(), std::pair(UINT{IDI_ICON_ROTATE_CW_CANCEL}, UINT{IDI_ICON_ROTATE_CCW}));
    // The other way releases the first button, whose arrow comes back.
    Press(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE, true);
    EXPECT_EQ(m_pPanel->GetCurrentDirection(), -4);
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE));
    EXPECT_EQ(Icons(), std::pair(UINT{IDI_ICON_ROTATE_CLOCKWISE}, UINT{IDI_ICON_ROTATE_CCW_CANCEL}));
    Press(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_EQ(Icons(), std::pair(UINT{IDI_ICON_ROTATE_CLOCKWISE}, UINT{IDI_ICON_ROTATE_CCW}));
    EXPECT_TRUE(BoardAtRest());

    // A kind without rotation shows no icon on its hidden buttons.
    Panel("Beetle");
    EXPECT_EQ(Icons(), std::pair(UINT{0}, UINT{0}));
}

TEST_F(InertialPanelTest, EveryEndOfAMotionLeavesTheBoardAtRest)
{
    enum End_t
    {
        IN_RANGE,
        REAR_CLAMP,
        RELEASED,
        OTHER_DIRECTION,
        PANEL_DESTROYED,
        BOARD_SILENT,
    };
    struct Case_t
    {
        const char* pszName;
        End_t end;
        const char* pszBox;
    };
    for (const Case_t& c : {Case_t{"set point reached", IN_RANGE, CDialogApproachBeetle::IN_RANGE_TEXT},
                            {"rear clamp limit", REAR_CLAMP, CDialogApproachBeetle::REAR_CLAMP_TEXT},
                            {"button released", RELEASED, nullptr},
                            {"other direction", OTHER_DIRECTION, nullptr},
                            {"panel destroyed", PANEL_DESTROYED, nullptr},
                            {"board silent", BOARD_SILENT, nullptr}})
    {
        SCOPED_TRACE(c.pszName);
        m_pLockInBoard->ClearActionRecords();
        m_arrBoxes.clear();
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
        Panel("Inch Walker");
        Press(IDC_BEETLE_CHECK_MAS_Z, true);
        ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_BEETLE));
        switch (c.end)
        {
        case IN_RANGE:
            Board().SendWord(DPRAM_WORD_TRANSFER, CDialogApproachBeetle::WORD2_IN_RANGE);
            break;
        case REAR_CLAMP:
            Board().SendWord(DPRAM_WORD_TRANSFER, CDialogApproachBeetle::WORD2_REAR_CLAMP);
            break;
        case RELEASED:
            Press(IDC_BEETLE_CHECK_MAS_Z, false);
            break;
        case OTHER_DIRECTION:
            Press(IDC_BEETLE_CHECK_MENOS_Z, true);
            EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MAS_Z));
            EXPECT_EQ(m_pPanel->GetCurrentDirection(), -3);
            Press(IDC_BEETLE_CHECK_MENOS_Z, false);
            break;
        case PANEL_DESTROYED:
            m_pPanel.reset();
            break;
        case BOARD_SILENT:
            LoseBoard(true);
            Press(IDC_BEETLE_CHECK_MAS_Z, false);
            LoseBoard(false);
            break;
        }
        if (m_pPanel)
        {
            ASSERT_TRUE(PumpMessagesUntil(
                [&] { return !m_pPanel->IsMoving() && m_pPanel->GetCurrentDirection() == 0; },
                TEST_BOUND_MS));
            PumpPendingMessages();
        }
        if (c.end == BOARD_SILENT)
            EXPECT_GE(CountLogLines("did not acknowledge the end of the inertial motion"), 1);
        else
            EXPECT_TRUE(BoardAtRest());
        if (c.pszBox)
        {
            ASSERT_FALSE(m_arrBoxes.empty());
            EXPECT_EQ(m_arrBoxes.back(), c.pszBox);
        }
    }
}

TEST_F(InertialPanelTest, TheInchWalkerNeedsTheLargestXYGainAndItsClampsComeBackPressed)
{
    Panel("Inch Walker");
    // Without a control unit the gain question does not arise; with one, a lower gain refuses.
    CElectronics electronics;
    SetElectronics(&electronics);
    m_topo.m_lfXYGain = electronics.GetMaxXGainValue() - 1.0;
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    SetElectronics(nullptr);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::INCH_WALKER_GAIN_TEXT);
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MENOS_Z)) << "the press turned back";
    EXPECT_FALSE(BoardTook(DO_APPROACH_BEETLE));

    m_pPanel->SendMessage(WM_COMMAND, IDC_BUTTON_RELEASE_CLAMPS, 0);
    EXPECT_TRUE(m_pPanel->AreClampsReleased());
    EXPECT_EQ(Text(IDC_BUTTON_RELEASE_CLAMPS), "Press Clamps");
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_BEETLE_CHECK_MENOS_Z)->IsWindowEnabled());
    const auto arrDacs = m_pLockInBoard->GetActionRecords(DO_SET_DAC_VALUE);
    ASSERT_EQ(arrDacs.size(), 1U);
    EXPECT_EQ(arrDacs[0].arrParameters[1], CDialogApproachBeetle::CLAMP_DAC_OUTPUT);
    EXPECT_EQ(arrDacs[0].arrParameters[2], CDialogApproachBeetle::CLAMP_RELEASED_DAC);
    EXPECT_EQ(m_pio.GetDigitalSignal(22), 1);
    EXPECT_EQ(m_pio.GetDigitalSignal(20), 0);
    EXPECT_EQ(m_pio.GetDigitalSignal(21), 1);

    // Closing presses them again.
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_pPanel->AreClampsReleased());
    EXPECT_EQ(m_pio.GetDigitalSignal(22), 0);
    EXPECT_EQ(m_pio.GetDigitalSignal(20), 1);
    EXPECT_EQ(m_pio.GetDigitalSignal(21), 1);
    EXPECT_EQ(m_pLockInBoard->GetActionRecords(DO_SET_DAC_VALUE).back().arrParameters[2], 0);
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_BEETLE_CHECK_MENOS_Z)->IsWindowEnabled());
}

TEST_F(InertialPanelTest, AnAutomaticApproachOfAnAfmHeadTurnsTheLaserOnAndLocksItsSwitch)
{
    CElectronics electronics;
    SetElectronics(&electronics);
    struct Case_t
    {
        const char* pszType;
        bool bAuto;
        bool bLaserTurnedOn;
    };
    for (const Case_t& c : {Case_t{"AFM", true, true}, {"AFM", false, false}, {"STM", true, false}})
    {
        SCOPED_TRACE(std::string(c.pszType) + (c.bAuto ? " auto" : " manual"));
        m_head.m_strType = c.pszType;
        electronics.SetLaser(false, false, false);
        m_arrBoxes.clear();
        Panel("Beetle");
        m_pPanel->CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, c.bAuto ? BST_CHECKED : BST_UNCHECKED);
        Press(IDC_BEETLE_CHECK_MENOS_Z, true);
        EXPECT_EQ(electronics.IsLaserOn(), c.bLaserTurnedOn);
        EXPECT_EQ(!m_arrBoxes.empty() && m_arrBoxes.back() == "Caution! Laser will be turned on for motion",
                  c.bLaserTurnedOn);
        Press(IDC_BEETLE_CHECK_MENOS_Z, false);
        EXPECT_FALSE(m_pPanel->IsMoving());
    }
    m_pPanel.reset();
    SetElectronics(nullptr);
}

TEST_F(InertialPanelTest, FitZOffsetGivesTheControlUnitTheBoardsOffset)
{
    CElectronics electronics;
    SetElectronics(&electronics);
    CScanningOffsets offsets;
    SetScanningOffsets(&offsets);
    // 2 nm/V.
    m_piezo.SetZCalibration(2.0);
    Panel("UNISOKU");
    m_pDPRam->SetDPRamWord2(1000);
    m_pPanel->SendMessage(WM_COMMAND, IDC_BUTTON_BEETLE_FIT_Z_OFFSET, 0);
    EXPECT_TRUE(BoardTook(DO_FIT_Z_OFFSET));
    EXPECT_DOUBLE_EQ(offsets.GetZOffset(), 9.1552734375);
    SetScanningOffsets(nullptr);
    SetElectronics(nullptr);
}
TEST_F(InertialPanelTest, TheFineApproachRunsOnTheAcquisitionThreadAndEndsInRangeWithdrawn)
{
    StartThread();
    Board().SetResponse({DO_STEP_AUTO_APPROACH, true, 300, {}});
    Panel("Beetle");
    m_pPanel->CheckDlgButton(IDC_RADIO_BEETLE_STEP, BST_UNCHECKED);
    Press(IDC_RADIO_BEETLE_CONTINUOUS, true);
    m_pPanel->CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_CHECKED);
    // Ticking it steps, and the automatic approach goes.
    Press(IDC_CHECK_BEETLE_FINE_APPROACH, true);
    EXPECT_EQ(m_pPanel->IsDlgButtonChecked(IDC_RADIO_BEETLE_STEP), BST_CHECKED);
    EXPECT_EQ(m_pPanel->GetMovementMode(), CDialogApproachBeetle::MODE_STEP);
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_CHECK_BEETLE_AUTO_APPROACH));
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_CHECK_BEETLE_AUTO_APPROACH)->IsWindowEnabled());
    m_pPanel->SetFineApproachParameters(200.0, 20.0, 0.5, 0.25, 7);

    ClearPosts();
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    ASSERT_TRUE(WaitForBoardAction(DO_STEP_AUTO_APPROACH));
    EXPECT_TRUE(m_pPanel->IsMoving());
    EXPECT_FALSE(BoardTook(DO_APPROACH_BEETLE)) << "no motion of the panel's own";
    EXPECT_EQ(BoardParameter(256), 7);
    EXPECT_EQ(BoardParameter(263), 200);
    EXPECT_EQ(BoardParameter(264), 20);
    EXPECT_EQ(BoardParameter(253), 3);
    ASSERT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, TEST_BOUND_MS));
    const std::size_t iWithdrawsBefore = m_pLockInBoard->GetActionRecords(DO_ZWITHDRAW).size();
    m_pPanel->SendMessage(WM_APPROACH_NOTIFY, PostsOf(WM_APPROACH_NOTIFY).back().wParam, 0);
    EXPECT_FALSE(m_pPanel->IsMoving());
    EXPECT_TRUE(BoardAtRest());
    EXPECT_GT(m_pLockInBoard->GetActionRecords(DO_ZWITHDRAW).size(), iWithdrawsBefore) << "the tip withdrawn";
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::IN_RANGE_TEXT);
    EXPECT_EQ(Text(IDC_BEETLE_CHECK_MENOS_Z), "Approach");
    // Unticked, the automatic approach may come back, but is not ticked again.
    Press(IDC_CHECK_BEETLE_FINE_APPROACH, false);
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_CHECK_BEETLE_AUTO_APPROACH)->IsWindowEnabled());
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_CHECK_BEETLE_AUTO_APPROACH));
}

TEST_F(InertialPanelTest, APanelDestroyedDuringAFineApproachEndsItFirst)
{
    StartThread();
    Board().SetNoEcho(DO_STEP_AUTO_APPROACH);
    Panel("Omicron");
    Press(IDC_CHECK_BEETLE_FINE_APPROACH, true);
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    ASSERT_TRUE(WaitForBoardAction(DO_STEP_AUTO_APPROACH));
    m_pPanel.reset();
    EXPECT_NE(m_pThread->GetAck(), THREAD_DO_APPROACH_DCMOTOR);
    EXPECT_TRUE(BoardAtRest());
}

TEST_F(InertialPanelTest, TheFineApproachValuesComeFromTheirDialogOnOkOnly)
{
    Panel("Beetle");
    m_pPanel->SetFineApproachParameters(100.0, 10.0, 1.0, 2.0, 5);
    struct Answer_t
    {
        const char* pszName;
        double lfWithdrawTime;
        int nButton;
        double lfExpectedWithdraw;
    };
    for (const Answer_t& a : {Answer_t{"cancelled", 30.0, IDCANCEL, 10.0},
                              {"taken", 30.0, IDOK, 30.0},
                              {"no withdraw time", 0.0, IDOK, 30.0}})
    {
        SCOPED_TRACE(a.pszName);
        m_arrBoxes.clear();
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pParameters = dynamic_cast<CDialogFineApproachParameters*>(pDialog);
                ASSERT_NE(pParameters, nullptr);
                pParameters->GetWithdrawTimeEdit()->SetValue(a.lfWithdrawTime);
                pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(a.nButton), 0);
                if (pDialog->GetSafeHwnd() && pDialog->IsWindowVisible())
                    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        m_pPanel->SendMessage(WM_COMMAND, IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS, 0);
        SetDialogTestHook({});
        EXPECT_DOUBLE_EQ(m_pPanel->GetFineApproachWithdrawTime(), a.lfExpectedWithdraw);
        EXPECT_DOUBLE_EQ(m_pPanel->GetFineApproachWaitTime(), 100.0);
        EXPECT_EQ(m_pPanel->GetFineApproachSteps(), 5);
        EXPECT_EQ(!m_arrBoxes.empty(), a.lfWithdrawTime == 0.0) << "a withdraw time of 0 is refused";
    }

    // The withdrawal of a step lasts at most 32767 board samples: 327.67 ms at 100 kHz.
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 100000.0;
    CScriptedDsp fastBoard(options);
    ASSERT_EQ(fastBoard.Open(), 0);
    SetDsp(&fastBoard);
    CDialogFineApproachParameters dialog(100.0, 500.0, 1.0, 1.0, 5);
    double lfMaximum = 0.0;
    SetDialogTestHook(
        [&](CDialog* /*pDialog*/)
        {
            lfMaximum = dialog.GetWithdrawTimeEdit()->GetMaximum();
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    dialog.DoModal();
    SetDialogTestHook({});
    SetDsp(m_pLockInBoard);
    EXPECT_DOUBLE_EQ(lfMaximum, 327.67);
}
TEST_F(InertialPanelTest, InFastResponseModeEachButtonStartsALegAtOnceAndTheThreadComesBackAfter)
{
    StartThread();
    Panel("Beetle");
    Press(IDC_RADIO_BEETLE_STEP, true);
    Press(IDC_BEETLE_CHECK_FAST_RESPONSE, true);
    ASSERT_TRUE(m_pPanel->IsFastResponseMode());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING) << "no data comes in this mode";
    EXPECT_FALSE(m_pPanel->IsMoving());

    // Pressed, a leg starts; released, it stops.
    Press(IDC_BEETLE_CHECK_MAS_X, true);
    ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_BEETLE));
    EXPECT_EQ(BoardParameter(253), 1);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_EQ(Text(IDC_BEETLE_CHECK_MAS_X), "&Stop");
    Press(IDC_BEETLE_CHECK_MAS_X, false);
    ASSERT_TRUE(Board().WaitUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_TRUE(BoardAtRest());

    // The board's end of the steps ends the leg and frees its button.
    m_pLockInBoard->ClearActionRecords();
    Press(IDC_BEETLE_CHECK_MENOS_Y, true);
    ASSERT_TRUE(WaitForBoardAction(DO_APPROACH_BEETLE));
    Board().SendWord(DPRAM_WORD_TRANSFER, CDialogApproachBeetle::WORD2_STEPS_DONE);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return !m_pPanel->IsMoving() && !m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MENOS_Y); },
        TEST_BOUND_MS));
    PumpPendingMessages();
    EXPECT_EQ(Text(IDC_BEETLE_CHECK_MENOS_Y), "-Y");
    EXPECT_TRUE(BoardAtRest());
    EXPECT_TRUE(m_pPanel->IsFastResponseMode()) << "a leg's end does not leave the mode";

    // A leg still running when the panel closes is stopped, and the thread gets its action back.
    m_pThread->SetAction(THREAD_DO_NOTHING);
    Press(IDC_BEETLE_CHECK_MAS_Z, true);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    m_pPanel.reset();
    EXPECT_TRUE(BoardAtRest());
}
TEST_F(InertialPanelTest, TheGamepadThrottleSetsTheSlidersFrequencyUnlessItIsFixed)
{
    Panel("Beetle");
    for (const auto& [lfThrottle, lfFrequency] :
         {std::pair{-1.0, 2500.0}, {0.0, 1262.5}, {1.0, 25.0}, {3.0, 25.0}})
    {
        m_pPanel->ApplyThrottle(lfThrottle);
        EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), lfFrequency) << lfThrottle;
    }
    Panel("Inertial box");
    m_pPanel->ApplyThrottle(-1.0);
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), 1000.0);
}
// The panel driven by a scripted RumblePad 2 (A 0, B 1, X 2, Y 3, R1 5, R2 7, Start 8, button 10
// 9; the right stick on the Z and RZ axes, read here at full scale).
class InertialPanelGamepadTest : public InertialPanelTest
{
protected:
    void TearDown() override
    {
        if (m_pPanel)
            m_pPanel->SetGamepad(nullptr);
        m_gamepad.Unplug();
        InertialPanelTest::TearDown();
    }
    // A new pad for the panel shown now.
    CJoystick& Gamepad()
    {
        GameInputDescription_t description = CScriptedGamepad::Description("Logitech Cordless RumblePad 2");
        for (GameInputAxis_t& axis : description.arrAxes)
            if (axis.iCode == ABS_Z || axis.iCode == ABS_RZ)
                axis = {axis.iCode, -10000, 10000};
        CJoystick& reader = m_gamepad.Plug(m_pPanel->m_hWnd, description);
        m_pPanel->SetGamepad(&reader);
        return reader;
    }
    // The pad's state read and its messages handled, with the clicks they post.
    void Poll()
    {
        ASSERT_TRUE(m_gamepad.Reader().Poll(true));
        PumpPendingMessages();
        PumpPendingMessages();
    }
    void Button(int iIndex, bool bPressed)
    {
        m_gamepad.Pad().Button(iIndex, bPressed);
        Poll();
    }
    // The right stick; a raw value of 5750 reads as half its deflection past the dead zone.
    void Stick(int x, int y)
    {
        m_gamepad.Pad().Axis(ABS_Z, x);
        m_gamepad.Pad().Axis(ABS_RZ, y);
        Poll();
    }
    bool Ticked(int nID) const { return m_pPanel->IsDlgButtonChecked(nID) == BST_CHECKED; }

    CTestGamepad m_gamepad;
};

TEST_F(InertialPanelGamepadTest,
       ItsButtonsToggleTheDirectionsAndWithStartHeldFollowTheButtonAtAFifthOfTheFrequency)
{
    m_pIni->SetString("Beetle Approach", "Approach movement mode", "Continuous");
    m_pIni->SetNumber("Beetle Approach", "Approach's frequency", 1000.0);
    Panel("Beetle");
    Gamepad();
    // X alone: a press ticks +X and moves, the release changes nothing, the next press stops.
    Button(2, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_TRUE(Ticked(IDC_BEETLE_CHECK_MAS_X));
    EXPECT_EQ(BoardParameter(253), 1);
    EXPECT_EQ(BoardParameter(250), std::bit_cast<int>(1000.0f));
    Button(2, false);
    EXPECT_TRUE(m_pPanel->IsMoving());
    Button(2, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MAS_X));
    EXPECT_TRUE(BoardAtRest());
    Button(2, false);

    // A and B are the minus directions.
    for (const auto& [iButton, nID] : {std::pair{0, IDC_BEETLE_CHECK_MENOS_X}, {1, IDC_BEETLE_CHECK_MENOS_Y}})
    {
        Button(iButton, true);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS)) << iButton;
        EXPECT_TRUE(Ticked(nID));
        Button(iButton, false);
        Button(iButton, true);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS)) << iButton;
        Button(iButton, false);
    }

    // Start held: R1 withdraws while it is held, slowed to a fifth; let go, it stops.
    Button(8, true);
    Button(5, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_TRUE(Ticked(IDC_BEETLE_CHECK_MAS_Z));
    EXPECT_DOUBLE_EQ(m_pPanel->GetMotionFrequency(), 200.0);
    EXPECT_EQ(BoardParameter(250), std::bit_cast<int>(200.0f));
    // The light beside the slowed frequency is lit while the board moves.
    ASSERT_TRUE(PumpMessagesUntil([&] { return Ticked(IDC_CHECK_BEETLE_FRECUENCY_TURBO); }, TEST_BOUND_MS));
    EXPECT_FALSE(Ticked(IDC_CHECK_BEETLE_SLOW_FRECUENCY_TURBO));
    // Start let go: the running motion takes the full frequency at once.
    Button(8, false);
    EXPECT_EQ(BoardParameter(250), std::bit_cast<int>(1000.0f));
    EXPECT_FALSE(Ticked(IDC_CHECK_BEETLE_FRECUENCY_TURBO));
    Button(8, true);
    Button(5, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MAS_Z));
    EXPECT_TRUE(BoardAtRest());
    // A letter held with Start keeps the full frequency.
    Button(0, true);
    EXPECT_DOUBLE_EQ(m_pPanel->GetMotionFrequency(), 1000.0);
    Button(0, false);
    Button(8, false);

    // A hidden direction takes no button: the inertial slider moves in Z only.
    Panel("Inertial");
    Gamepad();
    Button(2, true);
    Button(2, false);
    EXPECT_FALSE(m_pPanel->IsMoving());
    EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MAS_X));
}

TEST_F(InertialPanelGamepadTest, TheRightStickMovesInZAtASpeedScaledFromTheFrequencyItLeftTheCentreWith)
{
    m_pIni->SetString("Beetle Approach", "Approach movement mode", "Continuous");
    m_pIni->SetNumber("Beetle Approach", "Approach's frequency", 800.0);
    Panel("Beetle");
    Gamepad();
    // Full up: withdraw at the frequency it had.
    Stick(0, -10000);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_DOUBLE_EQ(m_pPanel->GetStickReference(2), 800.0);
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), 800.0);
    EXPECT_TRUE(Ticked(IDC_BEETLE_CHECK_MAS_Z));
    EXPECT_EQ(m_pPanel->GetCurrentDirection(), 3);
    // Half way: half the frequency, sent to the running motion.
    Stick(0, -5750);
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), 400.0);
    EXPECT_EQ(BoardParameter(250), std::bit_cast<int>(400.0f));
    EXPECT_TRUE(m_pPanel->IsMoving());
    // Down: the withdraw ends and the approach starts.
    Stick(0, 10000);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPanel->GetCurrentDirection() == -3; }, TEST_BOUND_MS));
    EXPECT_TRUE(Ticked(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MAS_Z));
    // Back in the centre: the motion ends and the frequency comes back.
    Stick(0, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_DOUBLE_EQ(Edit(IDC_EDIT_FREQUENCY)->GetValue(), 800.0);
    EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MENOS_Z));
    EXPECT_TRUE(BoardAtRest());

    // Sideways on a slider without X, and a diagonal, move nothing.
    Panel("Inertial");
    Gamepad();
    for (const auto& [x, y] : {std::pair{3000, 2000}, {6000, -6000}})
    {
        Stick(x, y);
        EXPECT_FALSE(m_pPanel->IsMoving()) << x << ", " << y;
        EXPECT_FALSE(Ticked(IDC_BEETLE_CHECK_MAS_Z));
    }
    Stick(0, 0);
    // With Auto Approach the stick is refused.
    m_pPanel->CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_CHECKED);
    Stick(0, -10000);
    EXPECT_FALSE(m_pPanel->IsMoving());
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::STICK_IN_AUTO_APPROACH_TEXT);
}

TEST_F(InertialPanelGamepadTest, TheTenthButtonHoldsTheInchWalkersClampsReleasedWhileItIsHeld)
{
    Panel("Inch Walker");
    Gamepad();
    Button(9, true);
    EXPECT_TRUE(m_pPanel->AreClampsReleased());
    Button(9, false);
    EXPECT_FALSE(m_pPanel->AreClampsReleased());
    // Another kind has no clamps.
    Panel("Beetle");
    Gamepad();
    Button(9, true);
    EXPECT_FALSE(m_pPanel->AreClampsReleased());
    Button(9, false);
}

TEST_F(InertialPanelTest, TheLongTimeStabilisationsStepWithdrawsOrApproachesOnceAndLeavesTheBoardAtRest)
{
    m_pIni->SetString("Beetle Approach", "Approach movement mode", "Continuous");
    m_pIni->SetNumber("Beetle Approach", "Approach's frequency", 1000.0);
    m_pIni->SetNumber("Beetle Approach", "Approach's number of steps", 20.0);
    Panel("Beetle");
    m_pPanel->CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_CHECKED);
    for (const auto& [bWithdraw, iDirection] : {std::pair{true, 3}, {false, -3}})
    {
        SCOPED_TRACE(bWithdraw);
        m_pLockInBoard->ClearActionRecords();
        // The board makes its steps a little after the motion starts.
        std::thread board(
            [&]
            {
                if (Board().WaitUntil([&] { return BoardTook(DO_APPROACH_BEETLE); }, TEST_BOUND_MS))
                    Board().SendWord(DPRAM_WORD_TRANSFER, CDialogApproachBeetle::WORD2_STEPS_DONE);
            });
        m_pPanel->SendMessage(WM_LONG_TIME_Z_STEP, bWithdraw ? 1 : 0, 0);
        board.join();
        EXPECT_EQ(BoardParameter(253), 3);
        EXPECT_EQ(BoardParameter(251), iDirection > 0 ? 1 : -1);
        EXPECT_EQ(BoardParameter(254), CDialogApproachBeetle::MODE_STEP) << "one step, whatever the mode";
        EXPECT_EQ(BoardParameter(255), 0) << "never an automatic approach";
        EXPECT_EQ(BoardParameter(256), 20);
        EXPECT_TRUE(BoardAtRest());
        EXPECT_EQ(m_pPanel->GetCurrentDirection(), 0);
        EXPECT_FALSE(m_pPanel->IsMoving());
    }
    EXPECT_TRUE(m_pPanel->IsDlgButtonChecked(IDC_RADIO_BEETLE_STEP));
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_CHECK_BEETLE_AUTO_APPROACH));
}

TEST_F(InertialPanelTest, AStabilisationStepTheBoardNeverEndsStopsAtItsBound)
{
    m_pIni->SetNumber("Beetle Approach", "Approach's frequency", 1000.0);
    m_pIni->SetNumber("Beetle Approach", "Approach's number of steps", 100.0);
    Panel("Beetle");
    const ULONGLONG ulStart = GetTickCount64();
    m_pPanel->OneStepMotion(false);
    const ULONGLONG ulTaken = GetTickCount64() - ulStart;
    // 100 steps at 1000 Hz take 100 ms; the margin follows.
    EXPECT_GE(ulTaken, 100u + CDialogApproachBeetle::ONE_STEP_MARGIN_MS);
    EXPECT_LT(ulTaken, 100u + CDialogApproachBeetle::ONE_STEP_MARGIN_MS + TEST_BOUND_MS);
    EXPECT_TRUE(BoardAtRest());
    EXPECT_EQ(m_pDPRam->GetDPRamWord2(), 13);
}
// The "Attocube" kind over a positioner controller on COM1 (COM2 disabled), looked for as the
// acquisition's start does, with the axes X 1, Y 2, Z 3 unless a test changes them; three steps
// at 1000 Hz.
class AttocubePanelTest : public InertialPanelTest
{
protected:
    void SetUp() override
    {
        InertialPanelTest::SetUp();
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        m_pIni->SetString("Serial Ports", "COM1", m_controller.GetSlavePath().c_str());
        m_pIni->SetString("Serial Ports", "COM2", "");
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_devices);
        m_pAxes = std::make_unique<CAttocubeSettings>();
        SetAttocubeSettings(m_pAxes.get());
        m_head.m_strApproach = "Attocube";
        m_pIni->SetNumber("Attocube Approach", "Approach's frequency", 1000.0);
        m_pIni->SetNumber("Attocube Approach", "Approach's number of steps", 3.0);
        m_pIni->SetString("Attocube Approach", "Approach movement mode", "Step");
    }
    void TearDown() override
    {
        m_pPanel.reset();
        SetAttocubeSettings(nullptr);
        m_pAxes.reset();
        m_devices.DeleteDevice(SERIAL_DEVICE_ATTOCUBE);
        SetSerialDeviceManager(nullptr);
        SetSerialPortManager(nullptr);
        InertialPanelTest::TearDown();
    }
    // The commands the controller got, once it has got the number of them.
    std::vector<std::string> Commands(std::size_t iCount)
    {
        PumpMessagesUntil([&] { return m_controller.GetTexts().size() >= iCount; }, TEST_BOUND_MS);
        return m_controller.GetTexts();
    }

    CPositionerControllerSimulator m_controller{"ANC300 sim 2.0"};
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_devices;
    std::unique_ptr<CAttocubeSettings> m_pAxes;
};

TEST_F(AttocubePanelTest, ThePanelNamesTheControllerAndSendsItsVoltageFrequencyAndEachMoveToThePresentAxes)
{
    m_pIni->SetNumber("Attocube Approach", "Approach's amplitude", 30.0);
    m_devices.Detect(true, 0);
    Panel("Attocube");
    ASSERT_NE(GetAttocubeUnit(), nullptr) << "made by the panel";
    EXPECT_EQ(Text(IDC_STATIC_APPROACH_NAME), "ANC300 sim 2.0");
    EXPECT_FALSE(Visible(IDC_EDIT_DELAY_TIME));
    EXPECT_FALSE(Visible(IDC_BEETLE_CHECK_FAST_RESPONSE));
    EXPECT_TRUE(Visible(IDC_BEETLE_CHECK_MAS_X));
    EXPECT_DOUBLE_EQ(m_pPanel->GetMaxAmplitude(false), 70.0);
    EXPECT_EQ(Commands(8), (std::vector<std::string>{"ver", "ver", "setv 1 30", "setv 2 30", "setv 3 30",
                                                     "setf 1 1000", "setf 2 1000", "setf 3 1000"}));

    // A withdraw of three steps: the axes to step mode, the move, and grounded once its time is over.
    m_controller.ClearCommands();
    Press(IDC_BEETLE_CHECK_MAS_Z, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    EXPECT_EQ(Commands(7), (std::vector<std::string>{"setm 1 stp", "setm 2 stp", "setm 3 stp", "stepd 3 3",
                                                     "setm 1 gnd", "setm 2 gnd", "setm 3 gnd"}));
    EXPECT_TRUE(m_pLockInBoard->GetActionRecords(DO_APPROACH_BEETLE).empty()) << "no waveform from the board";
    EXPECT_FALSE(m_pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MAS_Z));

    // X set to "None" in its list: no X buttons, and a voltage change goes to Y and Z only.
    EXPECT_TRUE(Visible(IDC_COMBO_ATTOCUBE_X));
    EXPECT_EQ(Text(IDC_COMBO_ATTOCUBE_Z), "3");
    auto* pXAxis = dynamic_cast<CComboBox*>(m_pPanel->GetDlgItem(IDC_COMBO_ATTOCUBE_X));
    ASSERT_NE(pXAxis, nullptr);
    pXAxis->SelectString(-1, "None");
    m_pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_ATTOCUBE_X, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(pXAxis->m_hWnd));
    EXPECT_EQ(m_pAxes->GetXAxis(), 0);
    EXPECT_FALSE(Visible(IDC_BEETLE_CHECK_MAS_X));
    Panel("Attocube");
    EXPECT_EQ(Text(IDC_COMBO_ATTOCUBE_X), "None");
    EXPECT_FALSE(Visible(IDC_BEETLE_CHECK_MAS_X));
    m_controller.ClearCommands();
    Edit(IDC_EDIT_AMPLITUDE)->SetValue(42.0);
    EXPECT_EQ(Commands(2), (std::vector<std::string>{"setv 2 42", "setv 3 42"}));

    // Continuous towards -Y: "c" for the count, until the button is let go.
    m_controller.ClearCommands();
    m_pPanel->CheckDlgButton(IDC_RADIO_BEETLE_STEP, BST_UNCHECKED);
    Press(IDC_RADIO_BEETLE_CONTINUOUS, true);
    Press(IDC_BEETLE_CHECK_MENOS_Y, true);
    EXPECT_TRUE(m_pPanel->IsMoving());
    Press(IDC_BEETLE_CHECK_MENOS_Y, false);
    EXPECT_FALSE(m_pPanel->IsMoving());
    EXPECT_EQ(Commands(5), (std::vector<std::string>{"setm 2 stp", "setm 3 stp", "stepu 2 c", "setm 2 gnd",
                                                     "setm 3 gnd"}));

    // The stabilisation's step sets axes 1 to 3 whatever the settings say.
    m_controller.ClearCommands();
    m_pPanel->OneStepMotion(true);
    EXPECT_EQ(Commands(7), (std::vector<std::string>{"setm 1 stp", "setm 2 stp", "setm 3 stp", "stepd 3 3",
                                                     "setm 1 gnd", "setm 2 gnd", "setm 3 gnd"}));

    // A panel that goes while its positioner moves grounds it first; the controller goes with it.
    m_controller.ClearCommands();
    m_pPanel->CheckDlgButton(IDC_RADIO_BEETLE_STEP, BST_UNCHECKED);
    Press(IDC_RADIO_BEETLE_CONTINUOUS, true);
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    ASSERT_TRUE(m_pPanel->IsMoving());
    EXPECT_EQ(Commands(3), (std::vector<std::string>{"setm 2 stp", "setm 3 stp", "stepu 3 c"}));
    m_controller.ClearCommands();
    m_pPanel.reset();
    EXPECT_EQ(Commands(2), (std::vector<std::string>{"setm 2 gnd", "setm 3 gnd"}));
    EXPECT_EQ(GetAttocubeUnit(), nullptr);
}

TEST_F(AttocubePanelTest, WithoutAControllerThePanelSaysSoAndStaysHidden)
{
    m_controller.SetSilent(true);
    m_devices.Detect(true, 0);
    m_pPanel = std::make_unique<CDialogApproachBeetle>();
    ASSERT_TRUE(m_pPanel->CreateHidden());
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::ATTOCUBE_NOT_FOUND_TEXT);
    EXPECT_FALSE(m_pPanel->IsWindowVisible());
    EXPECT_EQ(GetAttocubeUnit(), nullptr);
    // Its motions send nothing and leave nothing running.
    Press(IDC_BEETLE_CHECK_MAS_Z, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_pPanel->IsMoving(); }, TEST_BOUND_MS));
    // Only the detection's questions reach the silent controller, however many of them have arrived yet.
    for (const std::string& sText : m_controller.GetTexts())
        EXPECT_EQ(sText, "ver");
    // The stabilisation's step is not made, and the tip is not left withdrawn by it (the board's
    // thread may bring it back just after the motion's end).
    ASSERT_NE(GetMicro(), nullptr);
    ASSERT_TRUE(PumpMessagesUntil([] { return !GetMicro()->IsWithdrawing(); }, TEST_BOUND_MS));
    m_pLockInBoard->ClearActionRecords();
    m_pPanel->OneStepMotion(true);
    EXPECT_TRUE(m_pLockInBoard->GetActionRecords(DO_ZWITHDRAW).empty());
    EXPECT_FALSE(GetMicro()->IsWithdrawing());
}

TEST_F(AttocubePanelTest, TheFineApproachStepsThePositionerBetweenTheBoardsWithdrawalsUntilInRange)
{
    StartThread();
    m_devices.Detect(true, 0);
    Panel("Attocube");
    Press(IDC_CHECK_BEETLE_FINE_APPROACH, true);
    m_pPanel->SetFineApproachParameters(50.0, 20.0, 0.5, 0.25, 5);
    // The board ends each withdrawal as soon as it is asked for one.
    std::atomic<bool> bStop{false};
    std::thread board(
        [&]
        {
            std::size_t iAnswered = 0;
            while (!bStop)
            {
                const std::size_t iAsked = m_pLockInBoard->GetActionRecords(DO_ZWITHDRAW_APPROACH).size();
                if (iAsked > iAnswered)
                {
                    iAnswered = iAsked;
                    Board().SendWord(DPRAM_WORD_TRANSFER, 1);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    m_controller.ClearCommands();
    ClearPosts();
    Press(IDC_BEETLE_CHECK_MENOS_Z, true);
    const bool bNotified =
        Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, TEST_BOUND_MS) != FALSE;
    bStop = true;
    board.join();
    ASSERT_TRUE(bNotified);
    EXPECT_EQ(Commands(7), (std::vector<std::string>{"setm 1 stp", "setm 2 stp", "setm 3 stp", "stepu 3 5",
                                                     "setm 1 gnd", "setm 2 gnd", "setm 3 gnd"}));
    m_pPanel->SendMessage(WM_APPROACH_NOTIFY, PostsOf(WM_APPROACH_NOTIFY).back().wParam, 0);
    EXPECT_FALSE(m_pPanel->IsMoving());
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CDialogApproachBeetle::IN_RANGE_TEXT);
}
} // namespace
