#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/RemoteControlServices.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "common/LogLines.h"
#include "console/TopoDlgBar.h"
#include "platform/win/Time.h"
#include "remote/RemoteServerTest.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/ZoltDialogBar.h"

namespace
{
// A scan bar that knows its number of points and answers a command it is told to keep for later.
class CStubScanBar : public CTopoDlgBar
{
public:
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override
    {
        if (pCommand->GetCommandId() == REMOTE_COMMAND_CONTROL_GET_POINTS)
            return new CRemoteControlResponse(pCommand->GetTag(), REMOTE_RESPONSE_OK, "256");
        if (pCommand->GetCommandId() == REMOTE_COMMAND_CONTROL_SAVE_NOW)
        {
            m_uKeptSerial = pCommand->GetSerial();
            return nullptr;
        }
        return CTopoDlgBar::OnRemoteCommand(pCommand);
    }
    std::uint64_t m_uKeptSerial = 0;
};

const char LIST_START[] = "[ack] Ok. \r\ncontrol_get_x_offset\r\ncontrol_get_y_offset";
const char HELP_ANSWER[] = "[ack] Ok. \r\nhelp_remote_command_list: lists available remote commands.\r\n"
                           "help_remote_command cmd: shows information about the command named cmd";
} // namespace

using RemoteProtocolTest = RemoteServerTest;

TEST_F(RemoteProtocolTest, TheBuiltInCommandsAnswerOnTheNotificationsPortByteForByte)
{
    const struct
    {
        const char* pszSent;
        const char* pszAnswer;
    } cases[] = {
        {"{3} wait$", "[ack] {3} Bad syntax."},
        {"wait 5 6$", "[ack] Bad syntax."},
        {"wait abc$", "[ack] Ok."},
        {"wait -1$", "[ack] Invalid value."},
        {"wait 3000000000$", "[ack] Invalid value."},
        {"{17} zolt_get_version$", "[ack] {17} Ok. \"Zolt 5.0 Develop 9.1 January 2018\""},
        {"  ZOLT_Get_Version  $", "[ack] Ok. \"Zolt 5.0 Develop 9.1 January 2018\""},
        {"HELP$", HELP_ANSWER},
        {"{x}HELP$", "[ack] Unknown command."},
        {"{1}x wait 5$", "[ack] Unknown command."},
        {"{8}$", "[ack] {8} Bad syntax."},
        {"   $", "[ack] Bad syntax."},
        {"help_remote_command WAIT$",
         "[ack] Ok. \r\nWaits for the specified time (given in milliseconds), without executing remote "
         "commands.\r\nZolt continues operating as usual within this wait time."},
        {"help_remote_command zolt_get_version$", "[ack] Ok. \r\nReturns Zolt software version."},
        {"help_remote_command zolt_dump$", "[ack] Invalid value."},
        {"help_remote_command nothing$", "[ack] Invalid value."},
        {"saving_options_set_type Continuous$", "[ack] Ok."},
        {"saving_options_set_type twice$", "[ack] Invalid value."},
        {"saving_options_set_name$", "[ack] Bad syntax."},
        // A line ends only at "$": the line feed makes the name unknown.
        {"\r\nzolt_get_version$", "[ack] Unknown command."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ask(c.pszSent), c.pszAnswer) << c.pszSent;
    EXPECT_EQ(m_pSavingOptions->m_iSavingType.load(), SAVING_TYPE_CONTINUOUS);
}

TEST_F(RemoteProtocolTest, AWaitIsAnsweredAfterItsTimeAndTheCommandListLeavesTheDumpOut)
{
    const ULONGLONG ulStart = GetTickCount64();
    EXPECT_EQ(Ask("wait 100$"), "[ack] Ok.");
    EXPECT_GE(GetTickCount64() - ulStart, 100u);

    const std::string strList = Ask("help_remote_command_list$");
    EXPECT_EQ(strList.rfind(LIST_START, 0), 0u) << strList;
    EXPECT_NE(
        strList.find("\r\nwait\r\nwait_image\r\nhelp\r\nhelp_remote_command_list\r\nhelp_remote_command"),
        std::string::npos);
    EXPECT_EQ(strList.find("zolt_dump"), std::string::npos);
    EXPECT_EQ(strList.find("\n\n"), std::string::npos);
    // Every name of the list after its own "\r\n": 47 commands.
    std::size_t nNames = 0;
    for (std::size_t at = strList.find("\r\n"); at != std::string::npos; at = strList.find("\r\n", at + 2))
        ++nNames;
    EXPECT_EQ(nNames, 47u);

    EXPECT_EQ(Ask("zolt_dump$"), "[ack] Ok.");
    EXPECT_TRUE(LogContains("A client asks for a state dump"));
}

TEST_F(RemoteProtocolTest, EachWindowCommandsHelpIsItsOwnTextByteForByte)
{
    const struct
    {
        const char* pszName;
        std::string strHelp;
    } cases[] = {
        {"control_get_z_gain", "Returns the current Z Gain."},
        {"Control_Set_Z_Gain", "Sets the value of the Z Gain. Since not every value is allowed, the closest "
                               "permitted value is set."},
        {"control_center_z", "Slowly, increments the Z-offset with the current Z value.\n"},
        {"3dmodes_set_acq_point_mode",
         "Sets way in which the initial acquisition point for 3dModes is selected. The parameter can be any "
         "of these:\r\nauto: the center of the image will be used as starting point.\r\nmanual: a "
         "user-specified point will be used as starting point."},
        {"3dmodes_set_acq_point",
         "Sets the initial acquisition point for 3dModes (only if the acquisition point mode is set to "
         "manual). The parameters\r\nare the column and row of the desired starting position and so, they "
         "must be in the range 0 \x85 number of points \x96 1.\r\nIf just one of the parameters can be "
         "changed due to the scanning conditions the other one is not affected. If none\r\nof them can be "
         "changed an error message is sent."},
        {"gc_save_all",
         "Saves the last acquired set of Generic Curves, which are shown in the Generic Curves acquisition "
         "dialog.\r\nThe type and number of curves to save can be selected in the dialog. An information "
         "packet\r\nwith the names of these curves will be sent if one or more curves were saved."},
        {"litho_run_program", "Executes a lithography program."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ask(std::string("help_remote_command ") + c.pszName + "$"), "[ack] Ok. \r\n" + c.strHelp)
            << c.pszName;
}

TEST_F(RemoteProtocolTest, TheSavingNameIsLowerCasedWithItsBlanksAndANameLeavingTheFolderIsRefused)
{
    EXPECT_EQ(Ask("saving_options_set_name My Scan$"), "[ack] Ok.");
    EXPECT_EQ(m_pSavingOptions->GetName(), "my scan");
    for (const char* pszName : {"../x", "a/b", "a\\b", "..", "tab\there", "x..y"})
    {
        EXPECT_EQ(Ask(std::string("saving_options_set_name ") + pszName + "$"), "[ack] Invalid value.")
            << pszName;
        EXPECT_EQ(m_pSavingOptions->GetName(), "my scan") << pszName;
    }
}

TEST_F(RemoteProtocolTest, LinesAreCutOnlyAtDollarsAndBytesAfterAZeroAreIgnored)
{
    // Two lines run; the third waits for its "$".
    ASSERT_TRUE(m_commands.Send("zolt_get_version$wait abc$help"));
    EXPECT_EQ(m_notifications.ReadTexts(2),
              (std::vector<std::string>{"[ack] Ok. \"Zolt 5.0 Develop 9.1 January 2018\"", "[ack] Ok."}));
    EXPECT_EQ(m_notifications.ReadTexts(1, 200).size(), 0u) << "no answer before the line ends";
    EXPECT_EQ(Ask("_remote_command_list x$"), "[ack] Bad syntax.");
    // Empty lines are dropped without an answer.
    EXPECT_EQ(Ask("$$wait 0$"), "[ack] Ok.");
    // What follows a zero byte in the bytes received is ignored.
    EXPECT_EQ(Ask(std::string("wait 1$\0wait 5 6$", 17)), "[ack] Ok.");
    EXPECT_EQ(Ask("wait 2$"), "[ack] Ok.") << "the line after the zero never ran";
}

TEST_F(RemoteProtocolTest, WindowCommandsGoToTheirWindowFoundWhenTheyRun)
{
    // No scan bar: the command waits for nothing and is answered at once.
    EXPECT_EQ(Ask("{9} control_get_points$"), "[ack] {9} Command not available at this moment.");
    EXPECT_EQ(Ask("{2} scan_pause$"), "[ack] {2} Command not available at this moment.");
    EXPECT_EQ(Ask("fz_acquire$"), "[ack] Command not available at this moment.");
    EXPECT_EQ(Ask("litho_run_program$"), "[ack] Bad syntax.");

    CStubScanBar bar;
    m_pFrame->m_pTopoDlgBar = &bar;
    EXPECT_EQ(Ask("{5} control_get_points$"), "[ack] {5} Ok. 256");
    EXPECT_EQ(Ask("{4} control_up$"), "[ack] {4} Internal error.");
    EXPECT_EQ(Ask("control_set_x_offset$"), "[ack] Bad syntax.");

    // A command kept for later holds the next one back; answers keep the commands' order.
    ASSERT_TRUE(m_commands.Send("{6} control_save_now${7} zolt_get_version$"));
    EXPECT_EQ(m_notifications.ReadTexts(1, 300).size(), 0u);
    ASSERT_NE(bar.m_uKeptSerial, 0u);
    EXPECT_FALSE(CommandsServer()->SubmitResponse(bar.m_uKeptSerial + 1000,
                                                  new CRemoteControlResponse("{0}", REMOTE_RESPONSE_OK, "")));
    EXPECT_TRUE(LogContains("no longer pending: dropped"));
    EXPECT_TRUE(CommandsServer()->HasPendingCommand()) << "a stray answer deletes nothing";
    EXPECT_TRUE(CommandsServer()->SubmitResponse(
        bar.m_uKeptSerial, new CRemoteControlResponse("{6}", REMOTE_RESPONSE_OK, "2 files")));
    EXPECT_EQ(m_notifications.ReadTexts(2),
              (std::vector<std::string>{"[ack] {6} Ok. 2 files",
                                        "[ack] {7} Ok. \"Zolt 5.0 Develop 9.1 January 2018\""}));
    // A second answer to the same command finds it gone.
    EXPECT_FALSE(CommandsServer()->SubmitResponse(bar.m_uKeptSerial, nullptr));

    // The bar gone: its commands are not available again, the window is never called.
    m_pFrame->m_pTopoDlgBar = nullptr;
    EXPECT_EQ(Ask("{5} control_get_points$"), "[ack] {5} Command not available at this moment.");
}

TEST_F(RemoteProtocolTest, WithoutAcksTheCommandsStillRunAndACommandLineNeedsTheTable)
{
    m_pManager->SetEnabled(REMOTE_NOTIFICATION_COMMAND_ACK, false);
    ASSERT_TRUE(m_commands.Send("saving_options_set_name quiet$"));
    ASSERT_TRUE(CameTrue([this] { return m_pSavingOptions->GetName() == "quiet"; }));
    ASSERT_TRUE(CameTrue([this] { return !CommandsServer()->HasPendingCommand(); }));
    m_pManager->SetEnabled(REMOTE_NOTIFICATION_COMMAND_ACK, true);
    // The answer to the next command is the first the client sees.
    EXPECT_EQ(Ask("{1} wait 0$"), "[ack] {1} Ok.");

    // Without the frame's table a line is dropped unanswered.
    SetRemoteInstructionPrototypeList(nullptr);
    ASSERT_TRUE(m_commands.Send("saving_options_set_name dropped$"));
    EXPECT_EQ(m_notifications.ReadTexts(1, 300).size(), 0u);
    SetRemoteInstructionPrototypeList(m_pFrame->GetRemoteInstructionPrototypeList());
    EXPECT_EQ(Ask("{2} wait 0$"), "[ack] {2} Ok.");
    EXPECT_EQ(m_pSavingOptions->GetName(), "quiet");
}

TEST_F(RemoteProtocolTest, CancellingAWaitAnswersItAtOnceAndStoppingTheServerDuringALongWaitIsBounded)
{
    ASSERT_TRUE(m_commands.Send("{1} wait 60000$"));
    ASSERT_TRUE(CameTrue([this] { return CommandsServer()->IsCancellableCommandRunning(); }));
    CommandsServer()->CancelCurrentCommand();
    EXPECT_EQ(m_notifications.ReadText(1000), "[ack] {1} Ok.");

    ASSERT_TRUE(m_commands.Send("{2} wait 60000$"));
    ASSERT_TRUE(CameTrue([this] { return CommandsServer()->IsCancellableCommandRunning(); }));
    const ULONGLONG ulStart = GetTickCount64();
    m_pDoc->SetRemoteCommandsEnabled(false);
    EXPECT_LT(GetTickCount64() - ulStart, 5000u);
    EXPECT_FALSE(m_pDoc->HasRemoteCommandsThread());
    EXPECT_EQ(GetRemoteControlThreadCommands(), nullptr);
    EXPECT_TRUE(m_commands.WaitForClose());
}

TEST_F(RemoteProtocolTest, AWaitForAnImageEndsWhenAnImageIsFinished)
{
    m_pManager->SetEnabled(REMOTE_NOTIFICATION_IMAGE_FINISHED, true);
    ASSERT_TRUE(m_commands.Send("{3} wait_image$"));
    ASSERT_TRUE(CameTrue([this] { return CommandsServer()->IsWaitingForImage(); }));
    EXPECT_EQ(m_notifications.ReadTexts(1, 100).size(), 0u);
    NotifyRemoteImageFinished();
    EXPECT_EQ(m_notifications.ReadTexts(2),
              (std::vector<std::string>{"[info] Image finished.", "[ack] {3} Ok."}));
}
