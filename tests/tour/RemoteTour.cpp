#include "tour/RemoteTour.h"

#include <string>
#include <utility>

#include "console/MainDAFrame.h"
#include "remote/DialogRemoteControlSettings.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"

::testing::AssertionResult RemoteTour::SwitchOnServers()
{
    if (::testing::AssertionResult shown = Menu("View/Remote Control Settings"); !shown)
        return shown;
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    CWnd* pBar = pFrame ? pFrame->m_pDialogRemoteControlSettings : nullptr;
    if (!pBar || !pBar->IsWindowVisible())
        return ::testing::AssertionFailure() << "View/Remote Control Settings shows no bar";
    const CTourControls settings(pBar, "the Remote Control Settings bar");
    // A port found free may be taken by another program before the server binds it; then the box
    // does not take the tick, and the servers are tried again on other ports.
    int iCommandsPort = 0;
    int iNotificationsPort = 0;
    ::testing::AssertionResult ticked = ::testing::AssertionFailure() << "no ports tried";
    for (int iAttempt = 0; iAttempt < 3 && !ticked; ++iAttempt)
    {
        for (const char* pszBox : {"Enable Commands", "Enable Notifications"})
            static_cast<void>(settings.Check(settings.FindByText(pszBox), false));
        iCommandsPort = FindFreeLoopbackPort();
        do
            iNotificationsPort = FindFreeLoopbackPort();
        while (iNotificationsPort == iCommandsPort);
        for (const auto& [nID, iPort] :
             {std::pair<UINT, int>{IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER, iCommandsPort},
              {IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER, iNotificationsPort}})
            if (::testing::AssertionResult typed = settings.Type(nID, (std::to_string(iPort) + "\n").c_str());
                !typed)
                return typed;
        ticked = ::testing::AssertionSuccess();
        for (const char* pszBox : {"Enable Commands", "Enable Notifications"})
            if (ticked)
                ticked = settings.Check(settings.FindByText(pszBox), true);
    }
    if (!ticked)
        return ticked;
    if (::testing::AssertionResult connected =
            WaitFor("the servers listening", [&] { return m_commands.Connect(iCommandsPort); });
        !connected)
        return connected;
    if (!m_notifications.Connect(iNotificationsPort))
        return ::testing::AssertionFailure() << "the notifications port takes no client";
    return ::testing::AssertionSuccess();
}

std::string RemoteTour::Ask(const std::string& strTag, const std::string& strLine)
{
    if (!m_commands.Send("{" + strTag + "} " + strLine + "$"))
        return "<not sent>";
    const std::string strStart = "[ack] {" + strTag + "} ";
    for (int i = 0; i < 20; ++i)
    {
        const std::string strText = m_notifications.ReadText(30000);
        if (strText == "<nothing>" || strText.rfind(strStart, 0) == 0)
            return strText.rfind(strStart, 0) == 0 ? strText.substr(strStart.size()) : strText;
    }
    return "<no answer>";
}

std::string RemoteTour::AskAsCommand(const std::string& strTag, const std::string& strLine)
{
    std::string strAnswer = "<not asked>";
    EXPECT_TRUE(Do("the remote command " + strLine,
                   [&]
                   {
                       strAnswer = Ask(strTag, strLine);
                       return ::testing::AssertionSuccess();
                   }));
    return strAnswer;
}
