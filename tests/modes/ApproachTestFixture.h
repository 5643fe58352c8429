#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "controls/PPToolTip.h"
#include "data/Curve.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DspTestFixture.h"
#include "dsp/ScriptedLockInBoard.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"
#include "modes/DialogMotor.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"
#include "common/SourceFolders.h"

namespace
{
constexpr int APPROACH_SIGNAL_BIT = 17;
constexpr DWORD BOARD_BOUND_MS = 2000;

// The real clock moved on by what a test adds.
inline std::atomic<ULONGLONG> g_ulClockOffset{0};
inline ULONGLONG OffsetClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           g_ulClockOffset.load();
}
// A clock that jumps a second at every look, so that a bounded wait ends at once.
inline std::atomic<ULONGLONG> g_ulJumpingClock{0};
inline ULONGLONG JumpingClock()
{
    return g_ulJumpingClock += 1000;
}
} // namespace

// A "DC Motor" head, the networked board with its mailbox, the document's outputs, a running DSP
// thread and the single-motor engine, over the shipped settings.
class ApproachEngineTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        g_ulClockOffset = 0;
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strUser = m_folder.WriteFile("User.ini", "");
        const std::string strDefaults = ResourcesDir() + "/Ini/DefaultIni.ini";
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        m_head.m_strApproach = "DC Motor";
        m_head.m_strType = "AFM";
        SetHeadSettings(&m_head);
        CScriptedDsp::Options_t options = CScriptedLockInBoard::NetworkedOptions();
        options.dwResponseTimeoutMs = m_dwBoardBoundMs;
        auto pBoard = std::make_unique<CScriptedLockInBoard>(options);
        m_pLockInBoard = pBoard.get();
        m_pBoard = std::move(pBoard);
        ASSERT_EQ(m_pLockInBoard->Open(), 0);
        SetDsp(m_pLockInBoard);
        InstallMailbox();
        SetPio(&m_pio);
        // 1000 nm/V at Z gain 1: 100 nm are 327.68 DAC units.
        m_piezo.SetZCalibration(1000.0);
        SetActivePiezoSettings(&m_piezo);
        // A Z gain of 1 without a control unit.
        m_topo.m_lfZGain = 1.0;
        SetTopo(&m_topo);
        SetScanOptions(&m_scanOptions);
        m_pMotor = std::make_unique<CApproachSingleMotor>();
        SetMotor(m_pMotor.get());
    }
    void TearDown() override
    {
        if (m_pThread)
        {
            m_pThread->SetAction(THREAD_FINISH);
            m_pThread->Stop(TRUE);
        }
        ClearPosts();
        SetMotor(nullptr);
        m_pMotor.reset();
        SetThreadDSP(nullptr);
        m_pThread.reset();
        SetClockHook(nullptr);
        SetScanOptions(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetPio(nullptr);
        SetHeadSettings(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
        DspTest::TearDown();
    }

    CThreadDSP& StartThread(bool bStart = true)
    {
        m_pThread = std::make_unique<CThreadDSP>();
        SetThreadDSP(m_pThread.get());
        if (bStart)
        {
            EXPECT_TRUE(m_pThread->Start());
            EXPECT_TRUE(
                Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        }
        return *m_pThread;
    }
    bool MotorOff() const { return static_cast<bool>(MotorAtRest()); }
    // The motor output off, in the outputs' word and in the last word the board took, and the
    // drive's last voltage 0, sent after the motor was last switched on.
    ::testing::AssertionResult MotorAtRest() const
    {
        if ((m_pio.GetDigitalSignals() & (1 << APPROACH_SIGNAL_BIT)) == 0)
            return ::testing::AssertionFailure() << "output 17 is on";
        const std::vector<CScriptedLockInBoard::ActionRecord_t> arrRecords =
            m_pLockInBoard->GetActionRecords();
        int iLastOn = -1;
        int iLastWord = -1;
        int iLastVoltage = -1;
        for (int i = 0; i < static_cast<int>(arrRecords.size()); ++i)
        {
            const CScriptedLockInBoard::ActionRecord_t& record = arrRecords[static_cast<std::size_t>(i)];
            if (record.iAction == DO_SET_DIGITAL_SIGNAL)
            {
                iLastWord = record.arrParameters[1];
                if ((iLastWord & (1 << APPROACH_SIGNAL_BIT)) == 0)
                    iLastOn = i;
            }
            else if (record.iAction == DO_CHANGE_MOTOR_VOLTAGE)
                iLastVoltage = i;
        }
        if (iLastWord >= 0 && (iLastWord & (1 << APPROACH_SIGNAL_BIT)) == 0)
            return ::testing::AssertionFailure() << "the board's last output word has output 17 on";
        if (iLastVoltage >= 0 && arrRecords[static_cast<std::size_t>(iLastVoltage)].arrParameters[1] != 0)
            return ::testing::AssertionFailure()
                   << "the drive was left at "
                   << arrRecords[static_cast<std::size_t>(iLastVoltage)].arrParameters[1];
        if (iLastOn >= 0 && iLastVoltage < iLastOn)
            return ::testing::AssertionFailure() << "no drive voltage 0 after the motor was on";
        return ::testing::AssertionSuccess();
    }
    bool MotorOutputOn() const { return (m_pio.GetDigitalSignals() & (1 << APPROACH_SIGNAL_BIT)) == 0; }
    // The drive voltages the board was given, in order.
    std::vector<int> DriveVoltages() const
    {
        std::vector<int> arrVoltages;
        for (const auto& record : m_pLockInBoard->GetActionRecords(DO_CHANGE_MOTOR_VOLTAGE))
            arrVoltages.push_back(record.arrParameters[1]);
        return arrVoltages;
    }
    // A board that is gone answers no action; found again, it echoes each at once.
    void LoseBoard(bool bLost)
    {
        for (int iCode = DSP_ACTION_INTERRUPT; iCode <= DO_C6678_LOCKIN_CHANGE_DEMOD; ++iCode)
            Board().SetResponse({iCode, !bLost, 0, {}});
    }
    // The parameter words the approach took, as the board holds them.
    int BoardParameter(int i)
    {
        int iValue = 0;
        Board().ReadDPRam(DPRAM_FIRST_INT_PARAMETER + i, &iValue);
        return iValue;
    }
    bool BoardTook(int iAction) const { return !m_pLockInBoard->GetActionRecords(iAction).empty(); }
    // Waits until the board has been told to wait for the approach.
    bool WaitForApproachStart()
    {
        return Board().WaitUntil([&] { return BoardTook(DO_WAIT_FOR_CURRENT); }, TEST_BOUND_MS) != FALSE;
    }
    // Waits until the thread left the approach loop and idles in its action.
    bool WaitForLoopEnd()
    {
        return Board().WaitUntil(
                   [&] {
                       return !PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty() ||
                              !PostsOf(WM_APPROACH_NOTIFY).empty();
                   },
                   TEST_BOUND_MS) != FALSE;
    }
    CScriptedLockInBoard& Board() { return *m_pLockInBoard; }
    // The board reports these Z outputs, one a read of all channels; the last one stays.
    void ScriptZ(std::vector<float> arrZ)
    {
        auto pNext = std::make_shared<std::size_t>(0);
        Board().SetChannelModel(
            [arrZ, pNext](CScriptedLockInBoard&, float* pfValues)
            {
                pfValues[20] = arrZ[std::min(*pNext, arrZ.size() - 1)];
                ++*pNext;
            });
    }
    // Runs the set-point search from a set point (DSP V) until its result comes.
    std::vector<PostedMessage_t> FindSetPoint(double lfSetPoint)
    {
        m_pMicro->m_iChangeSetPointLastSetPoint = SaturateToInt(lfSetPoint * 3276.8);
        ClearPosts();
        EXPECT_TRUE(m_pMotor->StartFindSetPoint());
        EXPECT_TRUE(Board().WaitUntil([&] { return !PostsOf(WM_APPROACH_NOTIFY).empty(); }, TEST_BOUND_MS));
        return PostsOf(WM_APPROACH_NOTIFY);
    }
    // The board confirms a withdraw soon after the host clears word 2 (which must hold another
    // value first, since only changes are sent); at once, the host's own copy could still be
    // written after the board's answer.
    void ConfirmWithdraws()
    {
        Board().SetWordAnswer(DPRAM_WORD_TRANSFER, 0, 1, 20);
        Board().SendWord(DPRAM_WORD_TRANSFER, 7);
        EXPECT_TRUE(Board().WaitUntil([&] { return m_pDPRam->GetDPRamWord2() == 7; }, TEST_BOUND_MS));
    }
    std::vector<int> SetPointsSent() const
    {
        std::vector<int> arrSetPoints;
        for (const auto& record : m_pLockInBoard->GetActionRecords(DO_CHANGE_SET_POINT))
            arrSetPoints.push_back(record.arrParameters[0]);
        return arrSetPoints;
    }

    DWORD m_dwBoardBoundMs = BOARD_BOUND_MS;
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_head;
    CPio m_pio;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CScanOptions m_scanOptions;
    CScriptedLockInBoard* m_pLockInBoard = nullptr;
    std::unique_ptr<CThreadDSP> m_pThread;
    std::unique_ptr<CApproachSingleMotor> m_pMotor;
};

class MotorPanelTest : public ApproachEngineTest
{
protected:
    void SetUp() override
    {
        ApproachEngineTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes, IDYES);
        SetMessageBeepTestHook([](UINT) {});
    }
    void TearDown() override
    {
        m_pPanel.reset();
        SetMessageBeepTestHook({});
        SetMessageBoxTestHook({});
        ApproachEngineTest::TearDown();
    }
    // The panel the tests drive; a derived fixture makes its own kind.
    virtual std::unique_ptr<CDialogMotor> MakePanel() { return std::make_unique<CDialogMotor>(); }
    CDialogMotor& Panel()
    {
        m_pPanel = MakePanel();
        EXPECT_TRUE(m_pPanel->CreateHidden());
        return *m_pPanel;
    }
    void Click(int nID) { m_pPanel->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0); }
    CString Text(int nID) const
    {
        CString strText;
        m_pPanel->GetDlgItemText(nID, strText);
        return strText;
    }
    // The value of a numeric edit, whatever the locale.
    double Value(int nID) const { return static_cast<CNumericEdit*>(m_pPanel->GetDlgItem(nID))->GetValue(); }
    // Hands the panel what the engine posted last of this message, as the frame's router does.
    void Deliver(UINT message)
    {
        const std::vector<PostedMessage_t> arrPosts = PostsOf(message);
        ASSERT_FALSE(arrPosts.empty()) << message;
        m_pPanel->SendMessage(message, arrPosts.back().wParam, arrPosts.back().lParam);
    }
    bool ThreadIdle()
    {
        return Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS);
    }

    std::unique_ptr<CDialogMotor> m_pPanel;
    std::vector<CString> m_arrBoxes;
};

// A scripted RumblePad 2 and a gamepad reader of the test's own that posts to the panel's window
// and polls only when the test says; scripted devices only while it lives.
class CTestGamepad
{
public:
    CTestGamepad() { CGameInput::SetDeviceFolder(""); }
    ~CTestGamepad()
    {
        Unplug();
        CGameInput::SetDeviceFolder("/dev/input");
    }
    CTestGamepad(const CTestGamepad&) = delete;
    CTestGamepad& operator=(const CTestGamepad&) = delete;

    // A new pad of the description, read once, its reader posting to the window.
    CJoystick& Plug(HWND hTarget, const GameInputDescription_t& description =
                                      CScriptedGamepad::Description("Logitech Cordless RumblePad 2"))
    {
        Unplug();
        m_pPad = std::make_unique<CScriptedGamepad>(description);
        m_pJoystick = std::make_unique<CJoystick>(hTarget, 50);
        m_pJoystick->SetPolling(false);
        EXPECT_TRUE(m_pJoystick->Poll(false));
        return *m_pJoystick;
    }
    void Unplug()
    {
        m_pJoystick.reset();
        m_pPad.reset();
        CGameInput::RemoveScriptedDevices();
    }
    CScriptedGamepad& Pad() const { return *m_pPad; }
    CJoystick& Reader() const { return *m_pJoystick; }

private:
    std::unique_ptr<CScriptedGamepad> m_pPad;
    std::unique_ptr<CJoystick> m_pJoystick;
};
