#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameFZ.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogCoarseXYMotion.h"
#include "modes/DialogDynamic.h"
#include "modes/DialogSingleMotor.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"

namespace
{
constexpr DWORD PUMP_BOUND_MS = 10000;
} // namespace

// The program on the simulated board and unit, its head approaching by one DC motor; every
// question is answered Yes. No gamepad is attached unless a test scripts one.
class MainDAFramePanelsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        CGameInput::SetDeviceFolder("");
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        if (m_pApp && m_pApp->GetMainDAFrame())
            m_pApp->GetMainDAFrame()->FinishAcquisition();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
        m_pPad.reset();
        CGameInput::RemoveScriptedDevices();
        CGameInput::SetDeviceFolder("/dev/input");
    }
    // The program started with a head of the approach type, the acquisition started.
    CMainDAFrame* Start(const char* pszApproach)
    {
        EXPECT_TRUE(StartProgram("MainDAFramePanels"));
        CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
        EXPECT_NE(pFrame, nullptr);
        if (!pFrame)
            return nullptr;
        m_head.m_strApproach = pszApproach;
        m_head.m_strType = "AFM";
        SetHeadSettings(&m_head);
        EXPECT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        return pFrame;
    }
    void Command(UINT nID) { m_pApp->GetMainDAFrame()->SendMessage(WM_COMMAND, nID, 0); }
    std::pair<int, int> State(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pApp->GetMainDAFrame()->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }

    // Every box is kept, ticked "Do not show again" when asked, and answered.
    void RecordBoxes()
    {
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxTexts.push_back(params.strText);
                if (m_bTickBoxes && params.pbResult)
                    *params.pbResult = true;
                return m_iBoxAnswer;
            });
    }

    CHeadSettings m_head;
    std::unique_ptr<CScriptedGamepad> m_pPad;
    std::vector<CString> m_arrBoxTexts;
    bool m_bTickBoxes = false;
    int m_iBoxAnswer = IDYES;
};

TEST_F(MainDAFramePanelsTest, TheApproachCommandShowsAndHidesTheMotorPanelOfASingleMotorHead)
{
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(GetMotor(), nullptr);
    auto* pPanel = dynamic_cast<CDialogSingleMotor*>(GetDialogApproachMotor());
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel, pFrame->GetApproachPanel());
    ASSERT_NE(pPanel->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pPanel->IsWindowVisible()) << "made hidden";
    // The single-motor panel's own commands.
    EXPECT_TRUE(pPanel->GetDlgItem(IDC_BUTTON_STEPFOR)->IsWindowEnabled());
    EXPECT_TRUE(pPanel->GetDlgItem(IDC_CHECK_FULL_AUTO_APPROACH)->IsWindowEnabled());
    EXPECT_EQ(GetJoystick(), nullptr) << "no gamepad attached";
    EXPECT_EQ(pPanel->GetGamepad(), nullptr);

    EXPECT_EQ(State(ID_APPROACH), std::make_pair(1, 0));
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_EQ(State(ID_APPROACH), std::make_pair(1, 1));
    // The panel's own close box hides it, as the command does.
    pPanel->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    Command(ID_APPROACH);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_EQ(GetDialogApproachMotor(), pPanel) << "hidden, not gone";

    const HWND hPanel = pPanel->GetSafeHwnd();
    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogApproachMotor(), nullptr);
    EXPECT_FALSE(::IsWindow(hPanel));
    EXPECT_EQ(State(ID_APPROACH).first, 0);
    Command(ID_APPROACH);
}

TEST_F(MainDAFramePanelsTest, AHeadWithoutAMotorEngineHasNoMotorPanelAndTheCommandDoesNothing)
{
    // (An "Attocube" head has the inertial Move panel, driving its positioner controller.)
    CMainDAFrame* pFrame = Start("None");
    ASSERT_NE(pFrame, nullptr);
    for (const char* pszApproach : {"None", "Multiple motor"})
    {
        if (!pFrame->GetDADocument())
        {
            m_head.m_strApproach = pszApproach;
            ASSERT_TRUE(pFrame->StartAcquisition(TRUE, "")) << pszApproach;
        }
        EXPECT_EQ(GetMotor(), nullptr) << pszApproach;
        EXPECT_EQ(GetDialogApproachMotor(), nullptr) << pszApproach;
        EXPECT_EQ(State(ID_APPROACH).first, 0) << pszApproach;
        Command(ID_APPROACH);
        EXPECT_EQ(pFrame->GetApproachPanel(), nullptr);
        ASSERT_TRUE(pFrame->FinishAcquisition());
    }
}

TEST_F(MainDAFramePanelsTest, EachMultiMotorHeadGetsItsOwnApproachPanel)
{
    const struct
    {
        const char* pszApproach;
        const char* pszPanel;
    } CASES[] = {{"Multiple DC Motor", "CDialogMultipleDCMotor"},
                 {"Pellumar", "CDialogMultipleDCMotor"},
                 {"Multiple Motor", "CDialogMultipleMotorQvrn"},
                 {"Multiple Piezomotor", "CDialogMultiplePiezomotor"}};
    CMainDAFrame* pFrame = Start(CASES[0].pszApproach);
    ASSERT_NE(pFrame, nullptr);
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.pszApproach);
        if (!pFrame->GetDADocument())
        {
            m_head.m_strApproach = c.pszApproach;
            ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        }
        ASSERT_NE(GetDialogApproachMotor(), nullptr);
        EXPECT_STREQ(GetDialogApproachMotor()->GetRuntimeClassName(), c.pszPanel);
        EXPECT_EQ(State(ID_APPROACH).first, 1);
        ASSERT_TRUE(pFrame->FinishAcquisition());
    }
}

TEST_F(MainDAFramePanelsTest, AnInertialHeadsApproachCommandShowsTheMovePanel)
{
    CMainDAFrame* pFrame = Start("Beetle");
    ASSERT_NE(pFrame, nullptr);
    auto* pPanel = dynamic_cast<CDialogApproachBeetle*>(GetDialogApproachMotor());
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(State(ID_APPROACH).first, 1);
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    // Without a motion the title bar closes it, as the command does.
    pPanel->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    ASSERT_TRUE(pFrame->FinishAcquisition());
}

TEST_F(MainDAFramePanelsTest, AMotorApproachWithAScanSizeAsksFirstUntilToldNotTo)
{
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CDialog* pPanel = pFrame->GetApproachPanel();
    ASSERT_NE(pPanel, nullptr);
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    RecordBoxes();
    m_iBoxAnswer = IDNO;
    // Answered No, a question leaves the panel hidden.
    const struct
    {
        double lfSize;
        bool bAsked;
    } cases[] = {{0.0001, true}, {0.00009, false}, {0.0, false}};
    const std::vector<CString> arrQuestion = {"Are you sure you want to approach\nwith a scanning size?"};
    for (const auto& test : cases)
    {
        m_arrBoxTexts.clear();
        pTopo->SetSize(test.lfSize);
        Command(ID_APPROACH);
        EXPECT_EQ(m_arrBoxTexts, test.bAsked ? arrQuestion : std::vector<CString>{}) << test.lfSize;
        EXPECT_EQ(pPanel->IsWindowVisible() != FALSE, !test.bAsked) << test.lfSize;
        if (pPanel->IsWindowVisible())
            Command(ID_APPROACH);
        EXPECT_FALSE(pPanel->IsWindowVisible()) << test.lfSize;
    }

    // Yes with "Do not show again" ticked: shown, and not asked again this run.
    pTopo->SetSize(500.0);
    m_arrBoxTexts.clear();
    m_bTickBoxes = true;
    m_iBoxAnswer = IDYES;
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    Command(ID_APPROACH);
    m_iBoxAnswer = IDNO;
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_EQ(m_arrBoxTexts, arrQuestion);
}

// An inertial motor that steps through the XY outputs: no approach with a scan size; the scan
// window goes to the scanner's output offset while the panel shows and comes back after, or,
// without an output offset, the offsets may be zeroed.
TEST_F(MainDAFramePanelsTest, AnInertialApproachRefusesAScanSizeAndSetsTheScanWindowForItsSteps)
{
    CMainDAFrame* pFrame = Start("Beetle");
    ASSERT_NE(pFrame, nullptr);
    auto* pPanel = dynamic_cast<CDialogApproachBeetle*>(pFrame->GetApproachPanel());
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->UsesXYOutputs());
    CTopo* pTopo = GetTopo();
    CScanningOffsets* pOffsets = GetScanningOffsets();
    CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_TRUE(pTopo && pOffsets && pPiezo);
    RecordBoxes();

    pTopo->SetSize(0.0001);
    Command(ID_APPROACH);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_EQ(m_arrBoxTexts, (std::vector<CString>{"Size must be 0 when approaching"}));

    // No output offset and the window centred: nothing to ask.
    m_arrBoxTexts.clear();
    pTopo->SetSize(0.00009);
    pPiezo->m_iXYOffsetDAC = 0;
    pOffsets->SetXYOffsetValues(0.0, 0.0);
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_TRUE(m_arrBoxTexts.empty());
    Command(ID_APPROACH);
    EXPECT_FALSE(pPanel->IsWindowVisible());

    // Off centre: asked, and with "Do not show again" the answer holds for the run.
    pOffsets->SetXYOffsetValues(5.0, 0.0);
    m_bTickBoxes = true;
    Command(ID_APPROACH);
    EXPECT_EQ(m_arrBoxTexts, (std::vector<CString>{"Do you want to set XY Offsets to 0?"}));
    EXPECT_DOUBLE_EQ(pOffsets->GetXOffset(), 0.0);
    Command(ID_APPROACH);
    pOffsets->SetXYOffsetValues(5.0, 0.0);
    Command(ID_APPROACH);
    EXPECT_EQ(m_arrBoxTexts.size(), 1u);
    EXPECT_DOUBLE_EQ(pOffsets->GetXOffset(), 0.0);
    Command(ID_APPROACH);

    // An output offset of 100 units: the window goes there and comes back on closing.
    pPiezo->m_iXYOffsetDAC = 100;
    pOffsets->SetXYOffsetValues(30.0, -20.0);
    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_NEAR(pOffsets->GetXOffset(),
                std::fabs(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN)) * 100.0 / 218.45333862304688,
                1e-9);
    EXPECT_NEAR(pOffsets->GetYOffset(),
                std::fabs(pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN)) * 100.0 / 218.45333862304688,
                1e-9);
    Command(ID_APPROACH);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_DOUBLE_EQ(pOffsets->GetXOffset(), 30.0);
    EXPECT_DOUBLE_EQ(pOffsets->GetYOffset(), -20.0);
    pPiezo->m_iXYOffsetDAC = 0;
}

TEST_F(MainDAFramePanelsTest, InitializeRunsTheLockInPanelOfItsUnitModallyAndKeepsItForTheNextRun)
{
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    // The simulated unit carries no lock-in of its own: the networked board's unit 0 stands in.
    if (!GetLockIn(0))
    {
        ASSERT_TRUE(pUnit->AddLockIn(0, std::make_unique<CLockIn>(0)));
    }
    const bool bSecondUnit = GetLockIn(1) != nullptr;
    EXPECT_EQ(GetDialogDynamic(0), nullptr) << "made on the first run";
    EXPECT_EQ(State(ID_DYNAMIC_SETTINGS).first, 1);
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    const int iAction = pThread->GetAction();

    std::vector<CDialogDynamic*> arrShown;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pPanel = dynamic_cast<CDialogDynamic*>(pDialog);
            if (!pPanel)
            {
                pDialog->EndDialog(IDCANCEL);
                return;
            }
            arrShown.push_back(pPanel);
            EXPECT_TRUE(pPanel->IsWindowVisible());
            EXPECT_EQ(pPanel->GetLockIn(), GetLockIn(0));
            EXPECT_EQ(GetDialogDynamic(0), pPanel);
            EXPECT_EQ(State(ID_DYNAMIC_SETTINGS).first, 0) << "not twice at once";
            // The panel may move the thread on; the frame gives it its action back.
            pThread->SetAction(THREAD_DO_GET_Z);
            pPanel->EndDialog(IDOK);
        });
    Command(ID_DYNAMIC_SETTINGS);
    Command(ID_DYNAMIC_SETTINGS);
    ASSERT_EQ(arrShown.size(), 2u);
    EXPECT_EQ(arrShown[0], arrShown[1]) << "one panel per unit, kept";
    EXPECT_EQ(pThread->GetAction(), iAction);
    EXPECT_EQ(State(ID_DYNAMIC_SETTINGS).first, 1);
    if (!bSecondUnit)
    {
        // Without a second unit its command is disabled and opens nothing.
        EXPECT_EQ(State(ID_DYNAMIC_SETTINGS_2).first, 0);
        Command(ID_DYNAMIC_SETTINGS_2);
        EXPECT_EQ(arrShown.size(), 2u);
        EXPECT_EQ(GetDialogDynamic(1), nullptr);
    }
    SetDialogTestHook({});
    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogDynamic(0), nullptr);
    EXPECT_EQ(pFrame->GetLockInPanel(0), nullptr);
    for (int iIndex : {-1, 2})
        EXPECT_EQ(GetDialogDynamic(iIndex), nullptr);
}

TEST_F(MainDAFramePanelsTest, TheLockInPanelTunesWithThePLLAndTheAmplitudeLoopOpenAndClosesThemAfter)
{
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    ASSERT_NE(pLockIn->GetPLL(), nullptr);
    pLockIn->GetPLL()->SetActive(true);
    pLockIn->SetAmplActive(true);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bShown = dynamic_cast<CDialogDynamic*>(pDialog) != nullptr;
            EXPECT_FALSE(pLockIn->GetPLL()->IsActive());
            EXPECT_FALSE(pLockIn->IsAmplActive());
            pDialog->EndDialog(IDOK);
        });
    Command(ID_DYNAMIC_SETTINGS);
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(pLockIn->GetPLL()->IsActive());
    EXPECT_TRUE(pLockIn->IsAmplActive());
    // Open ones stay open.
    pLockIn->GetPLL()->SetActive(false);
    pLockIn->SetAmplActive(false);
    Command(ID_DYNAMIC_SETTINGS);
    EXPECT_FALSE(pLockIn->GetPLL()->IsActive());
    EXPECT_FALSE(pLockIn->IsAmplActive());
    SetDialogTestHook({});
}

TEST_F(MainDAFramePanelsTest, ALockInPanelDuringATuneAsksOnceAndLeavesTheWithdrawalsAsItFoundThem)
{
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    if (!GetLockIn(0))
    {
        ASSERT_TRUE(pUnit->AddLockIn(0, std::make_unique<CLockIn>(0)));
    }
    Command(ID_VIEW_FZ);
    CWnd* pCurves = pFrame->GetCurveFrame(0);
    ASSERT_NE(pCurves, nullptr);
    CMicro* pMicro = GetMicro();
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_TRUE(pMicro && pThread);
    // The thread ended, so that it only reports the tune it was told and runs none.
    ASSERT_TRUE(pMicro->FinishDSPThread());
    const bool bWithdrawn = pMicro->IsWithdrawing();

    int iShown = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (dynamic_cast<CDialogDynamic*>(pDialog))
            {
                ++iShown;
                EXPECT_TRUE(pMicro->IsWithdrawing()) << "the tune's withdrawal is held";
                EXPECT_FALSE(pCurves->IsWindowEnabled());
                EXPECT_EQ(pThread->GetAction(), THREAD_DO_NOTHING);
            }
            pDialog->EndDialog(IDOK);
        });
    RecordBoxes();
    const std::vector<CString> arrQuestion = {"Warning!!\nThis will stop photodiode tuning.\nAre you sure?"};
    // No: nothing runs.
    m_iBoxAnswer = IDNO;
    pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
    Command(ID_DYNAMIC_SETTINGS);
    EXPECT_EQ(iShown, 0);
    EXPECT_EQ(m_arrBoxTexts, arrQuestion);
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    // Yes, ticked: the panel runs, and the next time during a tune it runs without asking.
    m_iBoxAnswer = IDYES;
    m_bTickBoxes = true;
    for (int iRun = 1; iRun <= 2; ++iRun)
    {
        pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
        Command(ID_DYNAMIC_SETTINGS);
        EXPECT_EQ(iShown, iRun);
        EXPECT_EQ(pMicro->IsWithdrawing(), bWithdrawn) << iRun;
        EXPECT_TRUE(pCurves->IsWindowEnabled()) << iRun;
        EXPECT_EQ(pThread->GetAction(), THREAD_DO_NOTHING) << iRun;
    }
    // Asked at the No and the first Yes only (the panel asks its own questions).
    EXPECT_EQ(std::count(m_arrBoxTexts.begin(), m_arrBoxTexts.end(), arrQuestion[0]), 2);
    SetDialogTestHook({});
}

TEST_F(MainDAFramePanelsTest, AGamepadAttachedAtTheStartDrivesTheMotorPanelThroughTheFrame)
{
    m_pPad =
        std::make_unique<CScriptedGamepad>(CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CJoystick* pGamepad = GetJoystick();
    ASSERT_NE(pGamepad, nullptr);
    EXPECT_EQ(pGamepad, pFrame->m_pJoystick);
    EXPECT_EQ(pGamepad->GetGamepadModel(), CJoystick::MODEL_RUMBLEPAD_2);
    auto* pPanel = dynamic_cast<CDialogMotor*>(GetDialogApproachMotor());
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetGamepad(), pGamepad) << "the panel reads the frame's gamepad";
    CApproachMotor* pMotor = GetMotor();
    ASSERT_NE(pMotor, nullptr);

    // R1 (button 5 of this model) held: nothing yet; let go: the frame opens the panel and the
    // panel withdraws.
    m_pPad->Button(5, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pGamepad->IsButtonPressed(WM_JOYSTICK_R1); }, PUMP_BOUND_MS));
    PumpPendingMessages();
    EXPECT_FALSE(pMotor->IsWithdrawing());
    m_pPad->Button(5, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pMotor->IsWithdrawing(); }, PUMP_BOUND_MS));
    EXPECT_TRUE(pPanel->IsWindowVisible());
    // Pressed and let go again: the withdraw stops.
    m_pPad->Button(5, true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pGamepad->IsButtonPressed(WM_JOYSTICK_R1); }, PUMP_BOUND_MS));
    m_pPad->Button(5, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !pMotor->IsBusy(); }, PUMP_BOUND_MS));

    // Paused by the frame's message, the gamepad posts nothing.
    pFrame->SendMessage(WM_JOYSTICK_ENABLE, 0, 0);
    EXPECT_FALSE(pGamepad->IsPolling());
    pFrame->SendMessage(WM_JOYSTICK_ENABLE, 1, 0);
    EXPECT_TRUE(pGamepad->IsPolling());
    // Unplugged, it posts nothing and the program goes on.
    m_pPad->Unplug();
    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogApproachMotor(), nullptr);
    EXPECT_EQ(GetJoystick(), pGamepad) << "kept for the frame's life";
}

TEST_F(MainDAFramePanelsTest, TheGamepadsLeftTriggersSwitchTheLaserAndTogetherStartTheTune)
{
    m_pPad =
        std::make_unique<CScriptedGamepad>(CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    CMainDAFrame* pFrame = Start("DC Motor");
    ASSERT_NE(pFrame, nullptr);
    CJoystick* pGamepad = GetJoystick();
    CElectronics* pUnit = GetElectronics();
    ASSERT_TRUE(pGamepad && pUnit);
    ASSERT_TRUE(pUnit->IsLaserControlEnabled());
    pUnit->SetLaser(false, false, false);
    // Buttons 4 and 6 of this model are the first and second left triggers.
    const auto Hold = [&](int iButton, bool bDown)
    {
        m_pPad->Button(iButton, bDown);
        const UINT message = iButton == 4 ? WM_JOYSTICK_L1 : WM_JOYSTICK_L2;
        EXPECT_TRUE(
            PumpMessagesUntil([&] { return pGamepad->IsButtonPressed(message) == bDown; }, PUMP_BOUND_MS));
        PumpPendingMessages();
    };

    // An STM head has no laser: both held do nothing.
    m_head.m_strType = "STM";
    Hold(4, true);
    Hold(6, true);
    EXPECT_EQ(pFrame->m_pDialogPhotodiode, nullptr);
    EXPECT_FALSE(pUnit->IsLaserOn());
    Hold(6, false);
    Hold(4, false);
    m_head.m_strType = "AFM";

    // Without the window: the first trigger switches the laser on, the second alone off.
    Hold(4, true);
    EXPECT_TRUE(pUnit->IsLaserOn());
    Hold(4, false);
    EXPECT_TRUE(pUnit->IsLaserOn()) << "let go, it stays on";
    Hold(6, true);
    EXPECT_FALSE(pUnit->IsLaserOn());
    Hold(6, false);
    EXPECT_EQ(pFrame->m_pDialogPhotodiode, nullptr);

    // Both held: the window opens with the laser on and the tune starts.
    Hold(6, true);
    Hold(4, true);
    ASSERT_NE(pFrame->m_pDialogPhotodiode, nullptr);
    CDialogPhotodiode* pDialog = pFrame->m_pDialogPhotodiode;
    EXPECT_TRUE(pDialog->IsWindowVisible());
    EXPECT_TRUE(PumpMessagesUntil([&] { return pUnit->IsLaserOn(); }, PUMP_BOUND_MS));
    EXPECT_TRUE(PumpMessagesUntil(
        [] { return GetThreadDSP() && GetThreadDSP()->GetAction() == THREAD_DO_PHOTODIODE_TUNE; },
        PUMP_BOUND_MS));
    EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_CHECK_TUNE), BST_CHECKED);
    Hold(4, false);
    Hold(6, false);

    // With the window open, the second trigger alone reaches its laser buttons.
    Command(ID_ACQUISITION_PHOTODIODE);
    PumpPendingMessages();
    ASSERT_EQ(pFrame->m_pDialogPhotodiode, nullptr);
    Command(ID_ACQUISITION_PHOTODIODE);
    ASSERT_NE(pFrame->m_pDialogPhotodiode, nullptr);
    ASSERT_TRUE(pUnit->IsLaserOn());
    Hold(6, true);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !pUnit->IsLaserOn(); }, PUMP_BOUND_MS));
    EXPECT_EQ(pFrame->m_pDialogPhotodiode->IsDlgButtonChecked(IDC_RADIO_PHOTODIODE_LASER_OFF), BST_CHECKED);
    Hold(6, false);
}

TEST_F(MainDAFramePanelsTest, TheGamepadsTenthButtonSwitchesTheCoarsePanelsMirrorOnceAPressWhenLetGo)
{
    CMainDAFrame* pFrame = Start("Omicron NC-AFM");
    ASSERT_NE(pFrame, nullptr);
    Command(ID_XY_COARSE_MOTION);
    auto* pPanel = dynamic_cast<CDialogCoarseXYMotion*>(pFrame->GetCoarseXYMotionPanel());
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->IsWindowVisible());
    ASSERT_EQ(pPanel->GetMirror(), "Photodiode");
    const auto Button = [pFrame](WPARAM wPressed)
    {
        pFrame->SendMessage(WM_JOYSTICK_BUTTON10, wPressed, 0);
        PumpPendingMessages();
    };
    Button(1);
    EXPECT_EQ(pPanel->GetMirror(), "Photodiode") << "nothing while the button is held";
    Button(0);
    EXPECT_EQ(pPanel->GetMirror(), "Cantilever");
    Button(1);
    Button(0);
    EXPECT_EQ(pPanel->GetMirror(), "Photodiode");
    // Hidden, the panel hears nothing of it.
    pPanel->ShowWindow(SW_HIDE);
    Button(1);
    Button(0);
    EXPECT_EQ(pPanel->GetMirror(), "Photodiode");
}
