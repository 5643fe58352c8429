#include "devices/Arduino.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/ArduinoBoardSimulator.h"
#include "devices/ArduinoLogger.h"
#include "devices/CommunicationsThread.h"
#include "devices/NotificationManager.h"
#include "devices/Serial.h"
#include "devices/SerialTestBench.h"

namespace
{
constexpr int BOUND_MS = 5000;

bool WaitFor(const std::function<bool()>& fnDone, int iBoundMs = BOUND_MS)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iBoundMs);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class CRecordingLogger : public CArduinoLogger
{
public:
    void Log(const char* pszText, int iLength) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_strTraffic.append(pszText, static_cast<std::size_t>(iLength));
    }
    std::string Traffic() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_strTraffic;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_strTraffic;
};

class CRecordingNotifications : public CNotificationManager
{
public:
    void Notify(const CString& payload) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrPayloads.emplace_back(payload.GetString());
    }
    std::vector<std::string> Payloads() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrPayloads;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_arrPayloads;
};

// A link connected to the simulated board over its pseudo-terminal, its traffic recorded.
class ArduinoTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_TRUE(m_board.IsReady());
        m_link.SetLogger(&m_logger);
    }
    void TearDown() override
    {
        m_link.SetLogger(nullptr);
        m_link.SetNotificationManager(nullptr);
        m_link.Disconnect();
        SerialTestBench::TearDown();
    }
    void ConnectLink()
    {
        auto pSerial = std::make_unique<CSerial>();
        ASSERT_TRUE(pSerial->Open(m_board.GetSlavePath().c_str(), ARDUINO_BAUD_RATE, 0));
        ASSERT_TRUE(m_link.Connect(std::move(pSerial)));
    }
    // The last frames the board took, after the identify of the connection.
    std::vector<std::string> CommandsAfterConnection() const
    {
        std::vector<std::string> arrCommands = m_board.GetCommands();
        if (!arrCommands.empty())
            arrCommands.erase(arrCommands.begin());
        return arrCommands;
    }

    CArduinoBoardSimulator m_board;
    CRecordingLogger m_logger;
    CArduino m_link;
};
} // namespace

TEST_F(ArduinoTest, FramesOfUpTo64CharactersTravel)
{
    ConnectLink();
    const std::string strLongest(ARDUINO_MAX_FRAME - 4, 'a');
    EXPECT_TRUE(m_link.SendCommand(strLongest.c_str()));
    EXPECT_FALSE(m_link.SendCommand((strLongest + "b").c_str()));
    EXPECT_TRUE(
        LogContains("[CCommunicationsThread] A frame of 65 characters is not sent: at most 64 travel"));
    m_link.Reset();
    ASSERT_TRUE(m_board.WaitForCommands(3));
    EXPECT_EQ(CommandsAfterConnection(), (std::vector<std::string>{strLongest, "reset"}));
    EXPECT_NE(m_logger.Traffic().find("->{" + strLongest + "}\r\n"), std::string::npos);
}

TEST(ArduinoFrameTest, TheContentLiesBetweenTheDelimiters)
{
    struct Case_t
    {
        const char* pszBuffer;
        bool bFrame;
        const char* pszContent;
    };
    const Case_t cases[] = {{"xx{ R1 }", true, "R1"}, {"{A}", true, "A"},   {"{}", true, ""},
                            {"{  }", true, ""},       {"{R1} ", false, ""}, {"R1}", false, ""},
                            {"{R{1}", true, "R{1"}};
    for (const Case_t& entry : cases)
    {
        CString content = "untouched";
        EXPECT_EQ(CCommunicationsThread::ExtractFrameContent(entry.pszBuffer, &content), entry.bFrame)
            << entry.pszBuffer;
        if (entry.bFrame)
        {
            EXPECT_EQ(content, entry.pszContent) << entry.pszBuffer;
        }
    }
}

TEST_F(ArduinoTest, RepliesAreFoundInTheByteStream)
{
    ConnectLink();
    struct Case_t
    {
        std::vector<std::string> arrPieces;
        int iLevel;
    };
    // Noise before a frame; a frame in two reads; empty, unknown and dropped frames on the way.
    const Case_t cases[] = {{{"xx{ R1 }"}, 1}, {{"{R4", "2}"}, 42}, {{"{}", "{Q}", "{D 9}", "{R7}"}, 7}};
    int iPin = 2;
    for (const Case_t& entry : cases)
    {
        m_board.SetReply("digitalRead " + std::to_string(iPin), {entry.arrPieces, 0});
        EXPECT_EQ(m_link.DigitalRead(iPin), entry.iLevel) << entry.arrPieces.front();
        ++iPin;
    }
    // No reply: 0 after the wait.
    EXPECT_EQ(m_link.DigitalRead(40), 0);
}

TEST_F(ArduinoTest, NotificationsGoToTheirManager)
{
    CRecordingNotifications notifications;
    m_link.SetNotificationManager(&notifications);
    ConnectLink();
    m_board.SendBytes("{N ADCs: 100 2048 4095}{N2}");
    EXPECT_TRUE(WaitFor([&notifications] { return notifications.Payloads().size() == 2; }));
    EXPECT_EQ(notifications.Payloads(), (std::vector<std::string>{" ADCs: 100 2048 4095", "2"}));
    m_link.SetNotificationManager(nullptr);
}

TEST_F(ArduinoTest, IdentifyReadsItsFields)
{
    struct Case_t
    {
        const char* pszReply;
        bool bIdentified;
        const char* pszModel;
        const char* pszBehavior;
        const char* pszVersion;
        int iSerial;
    };
    // Runs of separators count as one; a missing serial number is 0; two fields are no identity.
    const Case_t cases[] = {
        {"{RArduino Due|Ampliq|1.4.2|4711}", true, "Arduino Due", "Ampliq", "1.4.2", 4711},
        {"{R|Due||Ampliq|1.0.0}", true, "Due", "Ampliq", "1.0.0", 0},
        {"{RDue|Ampliq|2.0.1}", true, "Due", "Ampliq", "2.0.1", 0},
        {"{RDue|Ampliq}", false, "kept", "kept", "kept", -1}};
    ConnectLink();
    for (const Case_t& entry : cases)
    {
        m_board.SetReply("identify", entry.pszReply);
        CString model = "kept";
        CString behavior = "kept";
        CString version = "kept";
        int iSerial = -1;
        EXPECT_EQ(m_link.Identify(&model, &behavior, &version, &iSerial), entry.bIdentified)
            << entry.pszReply;
        EXPECT_EQ(model, entry.pszModel) << entry.pszReply;
        EXPECT_EQ(behavior, entry.pszBehavior) << entry.pszReply;
        EXPECT_EQ(version, entry.pszVersion) << entry.pszReply;
        EXPECT_EQ(iSerial, entry.iSerial) << entry.pszReply;
    }
}

TEST(ArduinoVersionTest, OnlyALaterMinorOrPatchOfTheSameMajorIsCompatible)
{
    struct Case_t
    {
        const char* pszRequired;
        const char* pszActual;
        bool bCompatible;
    };
    const Case_t cases[] = {{"1.0.0", "1.2.0", true},  {"1.2.3", "1.2.3", true},  {"1.2.3", "1.2.4", true},
                            {"1.2.3", "1.3.0", true},  {"1.2.3", "1.2.2", false}, {"1.2.0", "1.1.9", false},
                            {"1.0.0", "2.0.0", false}, {"2.0.0", "1.9.9", false}, {"1.0", "1.0.0", false},
                            {"1.0.0", "one", false},   {"", "1.0.0", false}};
    for (const Case_t& entry : cases)
        EXPECT_EQ(CArduino::IsVersionCompatible(entry.pszRequired, entry.pszActual), entry.bCompatible)
            << entry.pszRequired << " / " << entry.pszActual;
}

TEST_F(ArduinoTest, ALostAcknowledgementLetsTheNextFrameGo)
{
    ConnectLink();
    m_board.WithholdAcknowledgements(1);
    EXPECT_FALSE(m_link.Identify(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(WaitFor(
        []
        {
            return LogContains("[CCommunicationsThread] The frame \"->{identify}\" was not "
                               "acknowledged within 2000 ms: it counts as lost");
        }));
    int iSerial = 0;
    EXPECT_TRUE(m_link.Identify(nullptr, nullptr, nullptr, &iSerial));
    EXPECT_EQ(iSerial, 4711);
}

TEST_F(ArduinoTest, AStaleReplyIsNotTakenForTheNextAnswer)
{
    ConnectLink();
    m_board.SetReply("digitalRead 5", "{R1}", 2 * static_cast<int>(ARDUINO_REPLY_WAIT_MS));
    m_board.SetReply("digitalRead 6", "{R7}");
    EXPECT_EQ(m_link.DigitalRead(5), 0);
    ASSERT_TRUE(WaitFor([this] { return m_logger.Traffic().find("{R1}") != std::string::npos; }));
    EXPECT_EQ(m_link.DigitalRead(6), 7);
    EXPECT_TRUE(LogContains("[CCommunicationsThread] 1 stale replies dropped before \"digitalRead 6\""));
}

TEST_F(ArduinoTest, BytesWithoutAnEndOfFrameAreDroppedAfter1KiB)
{
    ConnectLink();
    m_board.SendBytes("{R" + std::string(ARDUINO_MAX_PENDING_BYTES, '9'));
    EXPECT_TRUE(WaitFor(
        []
        { return LogContains("[CCommunicationsThread] 1025 bytes came without an end of frame: dropped"); }));
    m_board.SetReply("digitalRead 2", "{R5}");
    EXPECT_EQ(m_link.DigitalRead(2), 5);
}

TEST_F(ArduinoTest, CommandsCarryTheirArguments)
{
    ConnectLink();
    m_link.WritePort(23, 1, 242);
    m_link.WritePort(279, -1, 242);
    m_link.PinMode(13, "OUTPUT");
    m_link.DigitalWrite(13, "HIGH");
    m_link.AnalogWrite(300, 2048);
    m_link.AnalogWrite("DAC0", 4095);
    m_link.SharedWrite(70000, 4294967295ul);
    m_link.SerialBegin(1, 9600, "CR", "LF");
    m_link.SerialWrite(1, "hello");
    m_board.SetReply("serialRead 1", "{Rabcdef}");
    char tcBuffer[4] = {'x', 'x', 'x', 'x'};
    bool bTimedOut = false;
    EXPECT_EQ(m_link.SerialRead(1, tcBuffer, 3, &bTimedOut), 6);
    EXPECT_STREQ(tcBuffer, "abc");
    EXPECT_FALSE(bTimedOut);
    EXPECT_EQ(m_link.SerialRead(2, tcBuffer, 3, &bTimedOut), 0);
    EXPECT_TRUE(bTimedOut);
    EXPECT_STREQ(tcBuffer, "");
    ASSERT_TRUE(m_board.WaitForCommands(12));
    EXPECT_EQ(CommandsAfterConnection(),
              (std::vector<std::string>{
                  "writePort 23 1 242", "writePort 23 255 242", "pinMode 13 OUTPUT", "digitalWrite 13 HIGH",
                  "analogWrite 44 2048", "analogWrite DAC0 4095", "sharedWrite 4464 4294967295",
                  "serialBegin 1 9600 CR LF", "serialWrite 1 hello", "serialRead 1", "serialRead 2"}));
    EXPECT_EQ(CArduino::GetAnalogResolution(), 12);
}

TEST_F(ArduinoTest, AutoConnectProbesOnlyTheConfiguredPorts)
{
    // Nothing matches: no board, and no wait for one.
    m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, "/dev/zolt-no-such-port*");
    EXPECT_FALSE(m_link.AutoConnect("", "", ""));
    EXPECT_TRUE(m_board.GetCommands().empty());

    const CString ports = CString("/dev/zolt-no-such-port*; ") + m_board.GetSlavePath().c_str();
    m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, ports);
    EXPECT_FALSE(m_link.AutoConnect("Arduino Due", "Other behaviour", ""));
    EXPECT_FALSE(m_link.IsConnected());
    EXPECT_TRUE(m_link.GetModel().IsEmpty());
    EXPECT_EQ(m_link.GetSerialNumber(), 0);
    EXPECT_FALSE(m_link.AutoConnect("Arduino Due", "Ampliq", "1.5.0"));

    ASSERT_TRUE(m_link.AutoConnect("Arduino Due", "Ampliq", "1.2.0"));
    EXPECT_TRUE(m_link.IsConnected());
    EXPECT_EQ(m_link.GetPort(), m_board.GetSlavePath().c_str());
    EXPECT_EQ(m_link.GetVersion(), "1.4.2");
    EXPECT_EQ(m_link.GetSerialNumber(), 4711);
    EXPECT_EQ(m_link.GetPorts().GetSize(), 1);
    m_link.Disconnect();
    EXPECT_FALSE(m_link.IsConnected());
}
