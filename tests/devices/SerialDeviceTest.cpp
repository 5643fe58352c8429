#include "devices/SerialDevice.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <thread>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "devices/SerialTestBench.h"
#include "devices/TestElectronics.h"

namespace
{
using SerialDeviceTest = SerialTestBench;

int CountLines(const char* text)
{
    int count = 0;
    for (const CString& line : LogLines())
        count += line.Find(text) >= 0 ? 1 : 0;
    return count;
}

int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* pFolder = opendir("/proc/self/fd"))
    {
        while (readdir(pFolder))
            ++count;
        closedir(pFolder);
    }
    return count;
}

} // namespace

TEST_F(SerialDeviceTest, AQuestionGetsTheFirstReplyAsItCame)
{
    CControlUnitSimulator& unit = AddUnit(3);
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    CString reply;
    EXPECT_TRUE(device.Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES));
    EXPECT_EQ(reply, "3.2.1 27/03/12\r");
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{"*ver?"});

    // A reply in two pieces comes back as its first piece.
    unit.SetMode(CControlUnitSimulator::Mode::TwoPieces);
    EXPECT_TRUE(device.Pregunta("*idn?", reply, SERIAL_QUESTION_RETRIES));
    EXPECT_EQ(reply, "STM/AFM ");
    EXPECT_FALSE(LogContains("[CSerialDevice::Pregunta]"));
}

TEST_F(SerialDeviceTest, ASilentUnitWithoutRetriesCostsOneWriteOneReadAndOneLine)
{
    CControlUnitSimulator& unit = AddUnit(3);
    unit.SetMode(CControlUnitSimulator::Mode::Silent);
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    CString reply = "old";
    TakePauses();
    EXPECT_FALSE(device.Pregunta("*ver?", reply, 0));
    // One read, after its wait.
    EXPECT_EQ(TakePauses(), std::vector<DWORD>{SERIAL_REPLY_WAIT_MS});
    EXPECT_EQ(reply, "");
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{"*ver?"});
    EXPECT_EQ(CountLines("[CSerialDevice::Pregunta] Timeout exceeded. Command: *ver?\n"), 1);

    // In piece mode every retry sends the question again.
    unit.ClearRecords();
    EXPECT_FALSE(device.Pregunta("*ver?", reply, 3));
    EXPECT_EQ(unit.GetLineTexts().size(), 4u);
    EXPECT_EQ(CountLines("[CSerialDevice::Pregunta] Timeout exceeded. Command: *ver?\n"), 2);
}

TEST_F(SerialDeviceTest, ASimulatedSetUpReadsAgainWithoutResending)
{
    CControlUnitSimulator& unit = AddUnit(3);
    unit.SetMode(CControlUnitSimulator::Mode::Silent);
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    EXPECT_FALSE(device.IsDirectMode());
    CTestElectronics simulated(TRUE);
    int frame = 0;
    SetMainDAFrame(reinterpret_cast<CMainDAFrame*>(&frame));
    SetElectronics(&simulated);
    EXPECT_TRUE(device.IsDirectMode());
    CString reply;
    EXPECT_FALSE(device.Pregunta("*ver?", reply, 3));
    SetElectronics(nullptr);
    SetMainDAFrame(nullptr);
    EXPECT_EQ(unit.GetLineTexts(), std::vector<std::string>{"*ver?"});
    EXPECT_FALSE(device.IsDirectMode());
}

TEST_F(SerialDeviceTest, AReplyInTheLastRetryCounts)
{
    CControlUnitSimulator& unit = AddUnit(3);
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    unit.SetMode(CControlUnitSimulator::Mode::Silent);
    // The unit wakes after the second question, in time for the third and last.
    std::thread answer(
        [&unit]
        {
            if (unit.WaitForLines(2, 5000))
                unit.SetMode(CControlUnitSimulator::Mode::Normal);
        });
    CString reply;
    const BOOL bAnswered = device.Pregunta("*ver?", reply, 2);
    answer.join();
    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(reply, "3.2.1 27/03/12\r");
    EXPECT_FALSE(LogContains("[CSerialDevice::Pregunta]"));
}

TEST_F(SerialDeviceTest, AClosedDeviceFailsQuietlyAndAtOnce)
{
    CSerialDevice device("Minichiller");
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Send("x"));
    EXPECT_EQ(device.Read(60), "");
    DWORD count = 7;
    EXPECT_EQ(device.ReadBytes(&count, 60), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(device.WriteBytes(reinterpret_cast<const BYTE*>("x"), 1));
    CString reply;
    EXPECT_FALSE(device.Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES));
    EXPECT_EQ(CountLines("[CSerialDevice::Pregunta] Timeout exceeded. Command: *ver?\n"), 1);
    // A port name that maps to nothing.
    EXPECT_FALSE(device.Open(57600, "COM1", FALSE));
    EXPECT_FALSE(device.Open(57600, "/etc/passwd", FALSE));
}

TEST_F(SerialDeviceTest, OpeningAgainClosesTheEarlierPortAndNothingLeaks)
{
    CControlUnitSimulator& first = AddUnit(3);
    AddUnit(4);
    const int descriptors = OpenDescriptorCount();
    {
        CSerialDevice device;
        ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
        ASSERT_TRUE(device.Open(9600, "COM4", FALSE));
        // COM3 was released: another device gets it.
        CSerialDevice other;
        EXPECT_TRUE(other.Open(57600, "COM3", FALSE));
        EXPECT_FALSE(device.Open(57600, "COM3", FALSE));
        EXPECT_FALSE(device.IsOpen());
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    CSerialDevice device;
    EXPECT_TRUE(device.Open(57600, "COM3", FALSE));
    EXPECT_EQ(first.GetLineBaudRate(), 57600);
}

TEST_F(SerialDeviceTest, RawBytesPassUnchanged)
{
    CControlUnitSimulator& unit = AddUnit(3);
    unit.SetReply("B?", std::string("\0\xFF\r\n", 4));
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    ASSERT_TRUE(device.WriteBytes(reinterpret_cast<const BYTE*>("B?\r"), 3));
    ASSERT_TRUE(unit.WaitForLines(1, 2000));
    DWORD count = 0;
    std::unique_ptr<BYTE[]> pBytes = device.ReadBytes(&count, 60);
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pBytes.get()), count), std::string("\0\xFF\r\n", 4));
}

TEST_F(SerialDeviceTest, BadUnitsEndQuestionsWithinBounds)
{
    CControlUnitSimulator& garbage = AddUnit(3);
    garbage.SetMode(CControlUnitSimulator::Mode::Garbage);
    CSerialDevice device;
    ASSERT_TRUE(device.Open(57600, "COM3", FALSE));
    CString reply;
    // Garbage is a reply, however bad: the caller parses it.
    EXPECT_TRUE(device.Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES));
    EXPECT_GT(reply.GetLength(), 0);

    CControlUnitSimulator& leaving = AddUnit(4);
    leaving.SetMode(CControlUnitSimulator::Mode::Disconnect);
    ASSERT_TRUE(device.Open(57600, "COM4", FALSE));
    device.Pregunta("*ver?", reply, SERIAL_QUESTION_RETRIES);
    CString after;
    EXPECT_FALSE(device.Pregunta("*ver?", after, SERIAL_QUESTION_RETRIES));
    EXPECT_FALSE(device.Send("x"));
    EXPECT_TRUE(LogContains("hung up"));
}
