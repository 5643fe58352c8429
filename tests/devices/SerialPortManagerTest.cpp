#include "devices/SerialPortManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/SerialTestBench.h"
#include "platform/win/CommPorts.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"

namespace
{
class SerialPortManagerTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        m_hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    }
    void TearDown() override
    {
        CloseHandle(m_hMutex);
        SerialTestBench::TearDown();
    }
    HANDLE m_hMutex = nullptr;
};
} // namespace

TEST_F(SerialPortManagerTest, ComNumbersMapThroughTheSettings)
{
    CControlUnitSimulator& unit = AddUnit(7);
    EXPECT_EQ(CSerialPortManager::GetPortDevicePath(7), unit.GetSlavePath().c_str());
    // Unmapped numbers take the system's serial devices; COM1 and COM2 are disabled by the bench.
    EXPECT_EQ(CSerialPortManager::GetPortDevicePath(5), "/dev/ttyS4");
    EXPECT_EQ(CSerialPortManager::GetPortDevicePath(1), "");
    EXPECT_EQ(CSerialPortManager::GetPortDevicePath(0), "");
    EXPECT_EQ(CSerialPortManager::GetPortDevicePath(SERIAL_HIGHEST_PORT_NUMBER + 1), "");
    // A path that is not a character device is refused and logged.
    const std::string file = m_folder.WriteFile("not-a-port", "x");
    MapPort(9, file);
    EXPECT_EQ(m_pManager->OpenPortNumber(9600, 9, FALSE), nullptr);
    EXPECT_TRUE(LogContains("COM9 is mapped to"));
    EXPECT_EQ(m_pManager->OpenPortNumber(9600, 1, FALSE), nullptr);

    struct Name_t
    {
        const char* pszName;
        int iPort;
    } names[] = {{"COM3", 3}, {"\\\\.\\COM12", 12}, {"COM256", 256},   {"COM257", 0}, {"COM", 0},
                 {"com3", 0}, {"COM3x", 0},         {"/dev/ttyS0", 0}, {"", 0}};
    for (const Name_t& name : names)
        EXPECT_EQ(CSerialPortManager::ParsePortNumber(name.pszName), name.iPort) << name.pszName;
}

TEST_F(SerialPortManagerTest, ThePortListHoldsTheNumbersWhoseDevicesExist)
{
    AddUnit(4);
    AddUnit(11);
    for (int iPort = 3; iPort <= SERIAL_HIGHEST_PORT_NUMBER; ++iPort)
        if (iPort != 4 && iPort != 11)
            MapPort(iPort, "");
    const CSerialPortManager manager;
    const CStringsArray ports = manager.GetPorts();
    ASSERT_EQ(ports.GetSize(), 2);
    EXPECT_EQ(ports[0], "COM4");
    EXPECT_EQ(ports[1], "COM11");
    // Every number disabled: no port at all.
    MapPort(4, "");
    MapPort(11, "");
    EXPECT_EQ(CSerialPortManager().GetPorts().GetSize(), 0);
}

TEST_F(SerialPortManagerTest, ABadSpeedGivesNullAndTheNextOpenSucceeds)
{
    CControlUnitSimulator& unit = AddUnit(3);
    EXPECT_EQ(m_pManager->OpenPortNumber(230400, 3, FALSE), nullptr);
    HANDLE hPort = m_pManager->OpenPortNumber(19200, 3, TRUE);
    ASSERT_NE(hPort, nullptr);
    EXPECT_EQ(unit.GetLineBaudRate(), 19200);
    EXPECT_TRUE(unit.IsLineCtsFlowOn());
    // The port is the caller's alone until it closes it.
    EXPECT_EQ(m_pManager->OpenPort(19200, "COM3", FALSE), nullptr);
    CloseHandle(hPort);
    hPort = m_pManager->OpenPort(57600, "COM3", FALSE);
    ASSERT_NE(hPort, nullptr);
    EXPECT_FALSE(unit.IsLineCtsFlowOn());
    CloseHandle(hPort);
}

namespace
{
// What the unit had received at each pause of the sender: the pause waits (within a bound) for
// the bytes of the pieces sent so far, so a piece too long shows as a count too high.
std::atomic<CControlUnitSimulator*> s_pPieceUnit{nullptr};
std::vector<std::size_t>& ReceivedAtPauses()
{
    static std::vector<std::size_t> counts;
    return counts;
}
void CountAtPause(DWORD milliseconds)
{
    const std::size_t expected = SERIAL_PIECE_LENGTH * (ReceivedAtPauses().size() + 1);
    ReceivedAtPauses().push_back(s_pPieceUnit.load()->WaitForBytes(expected, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

TEST_F(SerialPortManagerTest, PieceModeSendsFifteenCharactersAtATimeWithGaps)
{
    CControlUnitSimulator& unit = AddUnit(3);
    unit.SetMode(CControlUnitSimulator::Mode::Silent);
    HANDLE hPort = m_pManager->OpenPortNumber(57600, 3, FALSE);
    ASSERT_NE(hPort, nullptr);
    const std::string command = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
    ASSERT_EQ(command.size(), 31u);
    TakePauses();
    ASSERT_TRUE(m_pManager->Envia(hPort, m_hMutex, FALSE, command.c_str(), "", "", '\r'));
    EXPECT_EQ(TakePauses(), (std::vector<DWORD>{SERIAL_PIECE_PAUSE_MS, SERIAL_PIECE_PAUSE_MS}));
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{command});

    unit.ClearRecords();
    ReceivedAtPauses().clear();
    s_pPieceUnit.store(&unit);
    SetSleepHook(&CountAtPause);
    ASSERT_TRUE(m_pManager->Envia(hPort, m_hMutex, FALSE, command.c_str(), "", "", '\r'));
    SetSleepHook(nullptr);
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    // 15 characters, a pause, 15, a pause, then the last one and the terminator.
    EXPECT_EQ(ReceivedAtPauses(), (std::vector<std::size_t>{15, 30}));
    EXPECT_EQ(unit.WaitForBytes(32, 2000), 32u);
    const std::vector<CControlUnitSimulator::Chunk_t> chunks = unit.GetChunks();
    // The unit had read each piece before the next one was written.
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().bytes, command.substr(0, 15));
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{command});

    // An empty command sends the terminator alone, and with no terminator nothing.
    unit.ClearRecords();
    ASSERT_TRUE(m_pManager->Envia(hPort, m_hMutex, FALSE, "", "", "", '\r'));
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    EXPECT_EQ(unit.GetChunks().front().bytes, "\r");
    unit.ClearRecords();
    EXPECT_TRUE(m_pManager->Envia(hPort, m_hMutex, FALSE, "", "", "", 0));
    EXPECT_TRUE(m_pManager->Envia(hPort, m_hMutex, TRUE, "WHOLE COMMAND OF MANY CHARACTERS", "", "", '\r'));
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{"WHOLE COMMAND OF MANY CHARACTERS"});
    EXPECT_EQ(unit.GetChunks().size(), 1u);
    CloseHandle(hPort);
    EXPECT_FALSE(m_pManager->Envia(nullptr, m_hMutex, TRUE, "X", "", "", '\r'));
    EXPECT_FALSE(m_pManager->Envia(nullptr, m_hMutex, FALSE, "X", "", "", '\r'));
}

TEST_F(SerialPortManagerTest, TheExpectedReplyMatchesOnlyWithItsTerminator)
{
    CControlUnitSimulator& unit = AddUnit(3);
    HANDLE hPort = m_pManager->OpenPortNumber(57600, 3, FALSE);
    ASSERT_NE(hPort, nullptr);
    unit.SetReply("POLL", "OK\r");
    EXPECT_TRUE(m_pManager->Envia(hPort, m_hMutex, FALSE, "SET 1", "POLL", "OK", '\r'));
    EXPECT_FALSE(LogContains("[CSerialPortManager::Envia] Timeout exceeded."));
    EXPECT_TRUE(Bars().empty());
    ASSERT_TRUE(unit.WaitForLines(2, 2000));
    EXPECT_EQ(unit.GetLineTexts(), (std::vector<std::string>{"SET 1", "POLL"}));
    // Whole commands wait for nothing.
    unit.ClearRecords();
    unit.SetMode(CControlUnitSimulator::Mode::Silent);
    EXPECT_TRUE(m_pManager->Envia(hPort, m_hMutex, TRUE, "SET 2", "POLL", "OK", '\r'));
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{"SET 2"});
    CloseHandle(hPort);
}

TEST_F(SerialPortManagerTest, AReplyWithoutItsTerminatorTimesOutAfterEveryAttempt)
{
    CControlUnitSimulator& unit = AddUnit(3);
    HANDLE hPort = m_pManager->OpenPortNumber(57600, 3, FALSE);
    ASSERT_NE(hPort, nullptr);
    unit.SetReply("POLL", "OK");
    EXPECT_FALSE(m_pManager->Envia(hPort, m_hMutex, FALSE, "SET 1", "POLL", "OK", '\r'));
    ASSERT_TRUE(unit.WaitForLines(1u + 2u * SERIAL_ENVIA_ATTEMPTS, 2000));
    EXPECT_TRUE(LogContains("[CSerialPortManager::Envia] Timeout exceeded. Expected: OK\n"));
    // A bar from the first mismatch on, stepped at every later one.
    ASSERT_EQ(Bars().size(), 1u);
    EXPECT_EQ(Bars()[0].strTitle, "Dynamic communication");
    EXPECT_EQ(Bars()[0].iUpperLimit, 100);
    EXPECT_EQ(Bars()[0].iSteps, SERIAL_ENVIA_ATTEMPTS - 1);
    const std::vector<std::string> lines = unit.GetLineTexts();
    // The command, then per attempt the poll and, after a mismatch, the terminator alone.
    ASSERT_EQ(lines.size(), 1u + 2u * SERIAL_ENVIA_ATTEMPTS);
    EXPECT_EQ(lines[0], "SET 1");
    EXPECT_EQ(lines[1], "POLL");
    EXPECT_EQ(lines[2], "");
    CloseHandle(hPort);
}

TEST_F(SerialPortManagerTest, RepliesAreReadAsTheyCameAndCutAtANul)
{
    CControlUnitSimulator& unit = AddUnit(3);
    HANDLE hPort = m_pManager->OpenPortNumber(57600, 3, FALSE);
    ASSERT_NE(hPort, nullptr);
    unit.SetReply("Q?", std::string("12\0"
                                    "34\r",
                                    6));
    ASSERT_TRUE(m_pManager->WriteCommand(hPort, "Q?", '\r'));
    EXPECT_EQ(m_pManager->ReadReply(hPort, m_hMutex, 60), "12");

    unit.SetReply("R?", "5678\r");
    ASSERT_TRUE(m_pManager->WriteCommand(hPort, "R?", '\r'));
    DWORD count = 0;
    std::unique_ptr<BYTE[]> pBytes = m_pManager->ReadAvailable(hPort, &count, 60);
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pBytes.get())), "5678\r");
    EXPECT_EQ(m_pManager->ReadAvailable(hPort, &count, 0), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_pManager->ReadReply(hPort, m_hMutex, 0), "");
    CloseHandle(hPort);
    EXPECT_EQ(m_pManager->ReadAvailable(nullptr, &count, 60), nullptr);
    EXPECT_FALSE(m_pManager->Write(nullptr, reinterpret_cast<const BYTE*>("x"), 1));
}
