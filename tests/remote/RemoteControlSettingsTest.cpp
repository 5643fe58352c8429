#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/ProcessLogTest.h"
#include "common/UserSettingsFile.h"
#include "platform/win/Sockets.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadNotifications.h"

namespace
{
constexpr char SECTION[] = "Remote Control";

// An address of this host other than the loopback one; empty when it has none.
CString OtherHostAddress()
{
    for (const CString& strAddress : GetHostIPv4Addresses())
        if (strAddress != REMOTE_LOOPBACK_ADDRESS)
            return strAddress;
    return CString();
}
} // namespace

// The settings made over a user file of the test's own and the shipped defaults, with a log.
class RemoteControlSettingsTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
    }
    CIniFile& OpenIni(const std::string& strUserContent) { return m_settings.Open(strUserContent); }

    CUserSettingsFile m_settings;
};

TEST_F(RemoteControlSettingsTest, TheDefaultsKeepBothServersOffOnTwoPortsOfTheLoopbackAddress)
{
    CIniFile& ini = OpenIni("");
    {
        CRemoteControlSettings settings;
        EXPECT_FALSE(settings.IsCommandsAllowed());
        EXPECT_FALSE(settings.IsNotificationsAllowed());
        EXPECT_GT(settings.GetCommandsPort(), 0);
        EXPECT_GT(settings.GetNotificationsPort(), 0);
        EXPECT_NE(settings.GetCommandsPort(), settings.GetNotificationsPort());
        EXPECT_EQ(settings.GetLocalIP(), REMOTE_LOOPBACK_ADDRESS);
        std::vector<CString> arrAddresses;
        settings.GetLocalIPList(&arrAddresses);
        ASSERT_FALSE(arrAddresses.empty());
        EXPECT_EQ(arrAddresses.front(), REMOTE_LOOPBACK_ADDRESS);

        // Changes go back to the settings file when the settings end.
        settings.SetAllowCommands(true);
        settings.SetCommandsPort(5001);
        settings.SetNotificationsPort(5002);
        EXPECT_FALSE(settings.SetLocalIP("192.0.2.1")) << "no address of this host";
        EXPECT_EQ(settings.GetLocalIP(), REMOTE_LOOPBACK_ADDRESS);
    }
    EXPECT_TRUE(ini.GetBool(SECTION, "Allow Commands"));
    EXPECT_FALSE(ini.GetBool(SECTION, "Allow Notifications"));
    EXPECT_EQ(ini.GetNumber(SECTION, "Commands Port"), 5001);
    EXPECT_EQ(ini.GetNumber(SECTION, "Notifications Port"), 5002);
    EXPECT_EQ(ini.GetString(SECTION, "Local IP"), REMOTE_LOOPBACK_ADDRESS);
}

TEST_F(RemoteControlSettingsTest, ALocalAddressIsTakenOnlyWhenItIsThisHostsAndThenWithAWarning)
{
    const CString strOther = OtherHostAddress();
    const struct
    {
        CString strStored;
        CString strUsed;
        const char* pszLogged;
    } cases[] = {
        {REMOTE_LOOPBACK_ADDRESS, REMOTE_LOOPBACK_ADDRESS, nullptr},
        {"192.0.2.1", REMOTE_LOOPBACK_ADDRESS, "\"192.0.2.1\" is no address of this computer"},
        {"localhost", REMOTE_LOOPBACK_ADDRESS, "\"localhost\" is no address of this computer"},
        {"0.0.0.0", REMOTE_LOOPBACK_ADDRESS, "\"0.0.0.0\" is no address of this computer"},
        {strOther, strOther, "Warning: the remote-control servers listen on"},
    };
    for (const auto& c : cases)
    {
        if (c.strStored.IsEmpty())
            continue; // a host with the loopback address alone
        OpenIni("[Remote Control]\n    Local IP: " + std::string(c.strStored.GetString()) + "\n");
        const int nBefore = LogLines().GetSize();
        const CRemoteControlSettings settings;
        EXPECT_EQ(settings.GetLocalIP(), c.strUsed) << c.strStored.GetString();
        const CArray<CString> lines = LogLines();
        ASSERT_EQ(lines.GetSize(), nBefore + (c.pszLogged ? 1 : 0)) << c.strStored.GetString();
        if (c.pszLogged)
        {
            EXPECT_NE(lines[lines.GetSize() - 1].Find(c.pszLogged), -1)
                << lines[lines.GetSize() - 1].GetString();
        }
    }
}

TEST_F(RemoteControlSettingsTest, OnePortForBothServersIsRefusedOnlyWhileOneOfThemIsAllowed)
{
    OpenIni("");
    CRemoteControlSettings settings;
    const struct
    {
        bool bCommands;
        bool bNotifications;
        int iNotificationsPort;
        bool bValid;
    } cases[] = {
        {false, false, 7000, true}, {true, false, 7000, false}, {false, true, 7000, false},
        {true, true, 7000, false},  {true, true, 7001, true},
    };
    settings.SetCommandsPort(7000);
    for (const auto& c : cases)
    {
        settings.SetAllowCommands(c.bCommands);
        settings.SetAllowNotifications(c.bNotifications);
        settings.SetNotificationsPort(c.iNotificationsPort);
        EXPECT_EQ(settings.ArePortsValid(), c.bValid)
            << c.bCommands << " " << c.bNotifications << " " << c.iNotificationsPort;
    }
}

TEST_F(RemoteControlSettingsTest, APortInUseLeavesTheServerWithoutListeningAndWithALogLine)
{
    OpenIni("");
    CRemoteControlSettings settings;
    SetRemoteControlSettings(&settings);
    // Another program listens on the port first.
    const SOCKET other = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(other, 1), 0);
    ASSERT_EQ(getsockname(other, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int iPort = ntohs(address.sin_port);
    settings.SetNotificationsPort(iPort);

    auto* pServer = new CRemoteControlThreadNotifications;
    ASSERT_TRUE(pServer->Start());
    EXPECT_FALSE(pServer->WaitForListening(REMOTE_ANSWER_BOUND_MS));
    EXPECT_TRUE(LogContains(("Cannot listen on 127.0.0.1 port " + std::to_string(iPort)).c_str()));
    // The server runs on, serving no one, and ends when asked.
    EXPECT_FALSE(pServer->IsConnected());
    CCommonThread::EndAndDelete(pServer);
    closesocket(other);
    ClearRegistration(&settings, GetRemoteControlSettings, SetRemoteControlSettings);
}
