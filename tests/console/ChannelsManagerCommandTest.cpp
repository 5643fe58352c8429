#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "console/ChannelsManagerDialogInterface.h"
#include "litho/LithoCodeManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"

namespace
{
constexpr char LITHO_WARNING[] = "Lithography code could be invalid now. Please, revise it.";
constexpr char CHANNELS_IN_USE[] = "The channels are in use; try again.";

// One unit of an input channel as a channel file holds it.
std::string Section(const std::string& strName, const std::string& strPrimary)
{
    return "[" + strName + "]\r\n\r\n    Associated Primary Channel: " + strPrimary +
           "\r\n    Unit Name: V\r\n    Factor: 1.000000\r\n    Offset: 0.000000\r\n    Is default unit: true"
           "\r\n    Enable: true\r\n    Reverse: false\r\n\r\n";
}

class CScriptedChannelsManagerDialog;
// What each showing of the dialog does, in order; a showing beyond the script closes without a
// request.
using DialogStep = std::function<void(CScriptedChannelsManagerDialog&)>;
std::deque<DialogStep> g_script;
int g_iShown = 0;

// The channels manager dialog as a script: each showing leaves the requests its step sets.
class CScriptedChannelsManagerDialog : public CChannelsManagerDialogInterface
{
public:
    INT_PTR DoModal() override
    {
        ++g_iShown;
        if (!g_script.empty())
        {
            const DialogStep step = g_script.front();
            g_script.pop_front();
            step(*this);
        }
        return IDOK;
    }
    bool IsResetInputsRequested() const override { return m_bReset; }
    void ClearResetInputsRequest() override { m_bReset = false; }
    bool IsShowAgainRequested() const override { return m_bShowAgain; }

    bool m_bReset = false;
    bool m_bShowAgain = false;
};

// The program on the simulated board during an acquisition, its channels manager dialog a script.
class ChannelsManagerCommandTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.emplace_back(params.strText.GetString());
                return IDYES;
            });
        g_script.clear();
        g_iShown = 0;
        ASSERT_TRUE(StartProgram("ChannelsManagerCommand"));
        // After the start, which registers the program's own dialog.
        SetChannelsManagerDialogMaker([]() -> std::unique_ptr<CChannelsManagerDialogInterface>
                                      { return std::make_unique<CScriptedChannelsManagerDialog>(); });
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pDoc = m_pFrame->GetDADocument();
        ASSERT_NE(m_pDoc, nullptr);
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        SetChannelsManagerDialogMaker(nullptr);
        g_script.clear();
        ProgramFolderTest::TearDown();
    }
    CChannelsManagerInput& Inputs() const { return *m_pDoc->GetChannelsManagerInput(); }
    CChannelsManagerOutput& Outputs() const { return *m_pDoc->GetChannelsManagerOutput(); }
    void RunCommand() { m_pFrame->OnAcquisitionChannelsManager(); }
    // A channel file in a folder whose name is not plain ASCII; its path as the dialog gives it.
    CString WriteChannelFile(const std::string& strBytes) const
    {
        const std::filesystem::path folder = m_folder.Path() / AnsiToUtf8("Canaux \xE9 \xFC");
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "mine.cma", std::ios::binary) << strBytes;
        return Utf8ToAnsi((folder / "mine.cma").string());
    }
    // The input channels' names, in list order.
    std::vector<std::string> InputNames() const
    {
        std::vector<std::string> arrNames;
        for (int i = 0; i < Inputs().GetChannelCount(); ++i)
            arrNames.emplace_back(Inputs().GetChannel(i)->GetName().GetString());
        return arrNames;
    }
    std::string InputNameOf(const char* pszPrimary) const
    {
        const CChannel* pChannel = Inputs().GetChannelByName(pszPrimary, false);
        return pChannel ? pChannel->GetName().GetString() : "";
    }
    std::string DefaultInputFile() const
    {
        std::ifstream file(Inputs().GetDefaultFilePath().GetString(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    bool Warned() const
    {
        for (const std::string& strText : m_arrBoxes)
            if (strText == LITHO_WARNING)
                return true;
        return false;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CDADoc* m_pDoc = nullptr;
    std::vector<std::string> m_arrBoxes;
};
} // namespace

TEST_F(ChannelsManagerCommandTest, ACloseWithoutARequestEndsAtOnceRebuildingTheLithographyWithoutAWarning)
{
    const std::vector<std::string> arrBefore = InputNames();
    CLithoCodeManager* pLitho = GetLithoCodeManager();
    ASSERT_NE(pLitho, nullptr);
    pLitho->SetModified(false);
    RunCommand();
    EXPECT_EQ(g_iShown, 1);
    EXPECT_EQ(InputNames(), arrBefore);
    EXPECT_TRUE(pLitho->IsModified());
    EXPECT_FALSE(Warned());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(ChannelsManagerCommandTest, AFileLoadWaitsForTheDialogToCloseThenTheDialogOpensAgain)
{
    const std::string strDefaultName = InputNameOf("Channel 1");
    const CString strFile = WriteChannelFile(Section("Normal force", "Channel 1"));
    g_script = {[&](CScriptedChannelsManagerDialog&)
                {
                    Inputs().SetLoadRequest(true, "", strFile);
                    // Nothing changes while the dialog shows.
                    EXPECT_EQ(InputNameOf("Channel 1"), strDefaultName);
                },
                [&](CScriptedChannelsManagerDialog&)
                {
                    EXPECT_EQ(InputNameOf("Channel 1"), "Normal force");
                    EXPECT_FALSE(Inputs().IsLoadRequested());
                }};
    RunCommand();
    EXPECT_EQ(g_iShown, 2);
    EXPECT_EQ(InputNameOf("Channel 1"), "Normal force");
    // The others keep a channel each, and the feedback channel is one of the new list.
    EXPECT_EQ(Inputs().GetChannelCount(), INPUT_PRIMARY_COUNT);
    // The loops that read an input read one of the new list.
    const CChannelInput* pDefault = Inputs().GetDefaultFeedbackChannel();
    ASSERT_NE(pDefault, nullptr);
    EXPECT_GE(Inputs().FindChannelIndex(pDefault), 0);
    ASSERT_NE(GetFeedback(), nullptr);
    EXPECT_NE(Inputs().GetChannelByNumber(GetFeedback()->GetChannelNumber()), nullptr);
    for (int i = 0; i < Get2ndFeedbackCount(); ++i)
    {
        ASSERT_NE(Get2ndFeedback(i), nullptr);
        EXPECT_GE(Inputs().FindChannelIndex(Get2ndFeedback(i)->GetInputChannel()), 0) << i;
    }
}

TEST_F(ChannelsManagerCommandTest, ResettingOnePrimaryBringsBackItsDefaultsAndKeepsTheOthersInTheFile)
{
    const std::string strDefaultName = InputNameOf("Channel 1");
    const CString strFile =
        WriteChannelFile(Section("Normal force", "Channel 1") + Section("Lateral force", "Channel 2"));
    g_script = {[&](CScriptedChannelsManagerDialog&) { Inputs().SetLoadRequest(true, "", strFile); },
                [&](CScriptedChannelsManagerDialog&) { Inputs().SetLoadRequest(true, "Channel 1", ""); }};
    RunCommand();
    EXPECT_EQ(InputNameOf("Channel 1"), strDefaultName);
    EXPECT_EQ(InputNameOf("Channel 2"), "Lateral force");
    const std::string strSaved = DefaultInputFile();
    EXPECT_EQ(strSaved.find("[Normal force]"), std::string::npos);
    EXPECT_NE(strSaved.find("[Lateral force]"), std::string::npos);
}

TEST_F(ChannelsManagerCommandTest, TheOtherRequests)
{
    const std::string strDefaultName = InputNameOf("Channel 1");
    const CString strFile = WriteChannelFile(Section("Normal force", "Channel 1"));
    CChannelInput* pTopography = dynamic_cast<CChannelInput*>(Inputs().GetChannelByName("Topography", false));
    ASSERT_NE(pTopography, nullptr);
    pTopography->SetEnabled(false);
    g_script = {// Every input enabled again, the configuration written as the user's.
                [](CScriptedChannelsManagerDialog& dialog) { dialog.m_bReset = true; },
                [&](CScriptedChannelsManagerDialog& dialog)
                {
                    EXPECT_TRUE(pTopography->IsEnabled());
                    EXPECT_NE(DefaultInputFile().find("[Topography]"), std::string::npos);
                    dialog.m_bShowAgain = true;
                },
                // Shown again: nothing changed; then a file, and everything back to its defaults.
                [&](CScriptedChannelsManagerDialog&) { Inputs().SetLoadRequest(true, "", strFile); },
                [&](CScriptedChannelsManagerDialog&)
                {
                    EXPECT_EQ(InputNameOf("Channel 1"), "Normal force");
                    Inputs().SetLoadRequest(true, "", "");
                },
                // The output side: every primary's channel at its default.
                [&](CScriptedChannelsManagerDialog&)
                {
                    EXPECT_EQ(InputNameOf("Channel 1"), strDefaultName);
                    Outputs().GetChannel(0)->SetName("Renamed output");
                    Outputs().SetLoadRequest(true, "", "");
                }};
    RunCommand();
    EXPECT_EQ(g_iShown, 6);
    EXPECT_FALSE(Outputs().IsLoadRequested());
    EXPECT_EQ(Outputs().GetChannelByName("Renamed output", true), nullptr);
}

TEST_F(ChannelsManagerCommandTest, RequestsThatCannotHaveTheLockStayPendingAndAreDoneOnceItIsFree)
{
    // Another thread holds the document's data lock until it is let go.
    std::atomic<bool> bHeld{false};
    std::atomic<bool> bLetGo{false};
    std::thread holder(
        [&]
        {
            bHeld = m_pDoc->WaitMutex(DADOC_MUTEX_LINE_COPY, 10000) == static_cast<int>(WAIT_OBJECT_0);
            while (bHeld && !bLetGo)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (bHeld)
                m_pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
            bHeld = false;
            bLetGo = true;
        });
    while (!bHeld && !bLetGo)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(bHeld);
    const std::string strDefaultName = InputNameOf("Channel 1");
    const CString strFile = WriteChannelFile(Section("Normal force", "Channel 1"));
    CChannelInput* pTopography = dynamic_cast<CChannelInput*>(Inputs().GetChannelByName("Topography", false));
    ASSERT_NE(pTopography, nullptr);
    pTopography->SetEnabled(false);
    const auto inUse = [this] { return std::ranges::count(m_arrBoxes, std::string(CHANNELS_IN_USE)); };
    g_script = {// A reset of the inputs and a file load, asked while the lock is taken.
                [&](CScriptedChannelsManagerDialog& dialog)
                {
                    dialog.m_bReset = true;
                    Inputs().SetLoadRequest(true, "", strFile);
                },
                // Told so, the user sees the dialog again with neither done; the lock is let go.
                [&](CScriptedChannelsManagerDialog&)
                {
                    EXPECT_EQ(inUse(), 1);
                    EXPECT_FALSE(pTopography->IsEnabled());
                    EXPECT_EQ(InputNameOf("Channel 1"), strDefaultName);
                    EXPECT_TRUE(Inputs().IsLoadRequested());
                    bLetGo = true;
                    while (bHeld)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                },
                // The reset first, then the load.
                [&](CScriptedChannelsManagerDialog&) { EXPECT_TRUE(pTopography->IsEnabled()); },
                [&](CScriptedChannelsManagerDialog&)
                {
                    EXPECT_EQ(InputNameOf("Channel 1"), "Normal force");
                    EXPECT_FALSE(Inputs().IsLoadRequested());
                }};
    RunCommand();
    bLetGo = true;
    holder.join();
    EXPECT_EQ(g_iShown, 4);
    EXPECT_EQ(inUse(), 1);
}
