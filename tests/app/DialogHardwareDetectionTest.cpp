#include "app/DialogHardwareDetection.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "acquisition/GlobalAccessors.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/RealXInput.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/SplashScreenExStatic.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Registry.h"

namespace
{
using DialogHardwareDetectionTest = GuiTest;

constexpr char DETECTED[] = "\xB7 ZUZ Averiru Vodovo successfully detected:\n";
constexpr char ELSEWHERE[] = "\xB7 ZUZ Averiru Vodovo is working in another session:\n"
                             "    >> Data Aquisition will not be available.\n";

constexpr DWORD DETECTION_BOUND_MS = 10000;

void Tick(CDialogHardwareDetection& dialog)
{
    dialog.SendMessage(WM_TIMER, HARDWARE_DETECTION_TIMER, 0);
}

// The networked board's probe answers "found" once the test lets it, within a bound.
std::mutex s_probeMutex;
std::condition_variable s_probeReleased;
bool s_bProbeReleased = false;

int BoardAnswersWhenReleased(BOOL* pbFound)
{
    std::unique_lock<std::mutex> lock(s_probeMutex);
    s_probeReleased.wait_for(lock, std::chrono::milliseconds(DETECTION_BOUND_MS),
                             [] { return s_bProbeReleased; });
    *pbFound = TRUE;
    return 0;
}

void ReleaseProbe()
{
    {
        std::lock_guard<std::mutex> lock(s_probeMutex);
        s_bProbeReleased = true;
    }
    s_probeReleased.notify_all();
}

// A start-up in a fresh program folder with the detection screen, on a system without the older
// board and with the networked board's probe held by the test.
class StartupDetectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        std::filesystem::create_directories(m_folder.Path() / "pci");
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        s_bProbeReleased = false;
        ZoltStartupOptions_t options = TestStartupOptions(m_folder.Path(), "DetectionScreenTest");
        options.strPciDevicesRoot = (m_folder.Path() / "pci").string().c_str();
        options.pfnC6678BoardCheck = &BoardAnswersWhenReleased;
        options.bHardwareDetectionScreen = true;
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(options);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        ReleaseProbe();
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
};

// The start-up screen on an X server, clicked through the server's own pointer (the X11 leg).
using HardwareDetectionOnX11Test = StartupDetectionTest;
} // namespace

TEST(HardwareDetectionTexts, TheTextAndPicturesSayWhatWasFound)
{
    struct Case_t
    {
        DWORD dwDsp;
        DWORD dwUnit;
        bool bElsewhere;
        CString strText;
        CDialogHardwareDetection::Pictures_t pictures;
    } cases[] = {
        {0x04,
         0x20,
         false,
         CString(DETECTED) + "    >> C6678 based control system.\n    >> Ampliq control system.\n"
                             "    >> Ampliq with Lock-In.\n",
         {17, 26, 23}},
        {0x01,
         0x02,
         true,
         CString(ELSEWHERE) + DETECTED +
             "    >> M6701 based control system.\n"
             "    >> Tessarel control system.\n",
         {14, 18, 22}},
        // Both units and two boards: the first of each table that matches.
        {0x06,
         0x42,
         false,
         CString(DETECTED) + "    >> M6713 based control system.\n    >> Tessarel control system.\n",
         {16, 18, 22}},
        // Owned elsewhere but no board found: nothing said of it.
        {0x00,
         0x08,
         true,
         CString(DETECTED) + "    >> Tessarel control system.\n    >> Tessarel with 2 Dynamic Boards.\n",
         {15, 18, 21}},
        {0x00,
         0x40,
         false,
         CString(DETECTED) + "    >> Ampliq control system.\n    >> Ampliq with 2 Lock-In.\n",
         {15, 26, 24}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.strText.GetString());
        EXPECT_EQ(CDialogHardwareDetection::BuildDetectionText(test.dwDsp, test.dwUnit, test.bElsewhere),
                  test.strText);
        const CDialogHardwareDetection::Pictures_t pictures =
            CDialogHardwareDetection::ChoosePictures(test.dwDsp, test.dwUnit);
        EXPECT_EQ(pictures.iDsp, test.pictures.iDsp);
        EXPECT_EQ(pictures.iUnit, test.pictures.iUnit);
        EXPECT_EQ(pictures.iDetail, test.pictures.iDetail);
    }

    const CString strNothing = CDialogHardwareDetection::BuildDetectionText(0, 0, true);
    EXPECT_EQ(strNothing.Find("\xB7 SPM System not found.\n"
                              "\xB7 Tessarel ZUZ Averiru Vodovo not found.\n"
                              "\xB7 Data Acquisition will only be available in Simulation Mode.\n"),
              0);
    EXPECT_EQ(strNothing.Find(">>"), -1);
    EXPECT_EQ(strNothing.Find("another session"), -1);
    const CDialogHardwareDetection::Pictures_t none = CDialogHardwareDetection::ChoosePictures(0, 0);
    EXPECT_EQ(none.iDsp, 15);
    EXPECT_EQ(none.iUnit, 19);
    EXPECT_EQ(none.iDetail, 22);
}

TEST_F(DialogHardwareDetectionTest, AKeyDuringTheAnimationClosesTheScreenOnlyAtTheFinalStep)
{
    CDialogHardwareDetection dialog(HARDWARE_DETECTION_STARTUP, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_DIALOG_HARDWARE_DETECTION, nullptr));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(dialog.GetState(), 4);
    // No hardware answers here: the worker's not-found text waits for the last step.
    ASSERT_TRUE(PumpMessagesUntil([&] { return dialog.IsDetected(); }, DETECTION_BOUND_MS));
    EXPECT_EQ(dialog.GetText().Find("\xB7 SPM System not found.\n"), 0);

    Tick(dialog);
    ASSERT_NE(dialog.GetTextStatic(), nullptr);
    EXPECT_EQ(dialog.GetTextStatic()->GetText(), "Detecting Hardware");
    EXPECT_EQ(dialog.GetStaticCount(), 2);
    Tick(dialog);
    Tick(dialog);
    EXPECT_EQ(dialog.GetTextStatic()->GetText(), "Detecting Hardware..");
    dialog.SendMessage(WM_KEYUP, 'A', 1);
    EXPECT_TRUE(dialog.IsCloseRequested());
    EXPECT_TRUE(dialog.IsWindowVisible());

    Tick(dialog);
    EXPECT_EQ(dialog.GetState(), 0);
    EXPECT_EQ(dialog.GetStaticCount(), 5);
    EXPECT_EQ(dialog.GetTextStatic()->GetText(), dialog.GetText());
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST_F(DialogHardwareDetectionTest, TheInformationShowsAtTheFirstStepAndAKeyThenClosesAtOnce)
{
    CDialogHardwareDetection dialog(HARDWARE_DETECTION_INFO, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_DIALOG_HARDWARE_DETECTION, nullptr));
    dialog.ShowWindow(SW_SHOW);
    dialog.SendMessage(WM_KEYUP, VK_ESCAPE, 1);
    EXPECT_TRUE(dialog.IsWindowVisible());
    // The request made before the text shows closes it as soon as it shows.
    Tick(dialog);
    EXPECT_FALSE(dialog.IsWindowVisible());
    ASSERT_NE(dialog.GetTextStatic(), nullptr);
    EXPECT_EQ(dialog.GetTextStatic()->GetText(), "No hardware detected");
    EXPECT_EQ(dialog.GetStaticCount(), 1);
    dialog.DestroyWindow();

    CDialogHardwareDetection shown(HARDWARE_DETECTION_INFO, nullptr);
    ASSERT_TRUE(shown.Create(IDD_DIALOG_HARDWARE_DETECTION, nullptr));
    shown.ShowWindow(SW_SHOW);
    Tick(shown);
    EXPECT_TRUE(shown.IsWindowVisible());
    // A click in the text's area reaches the screen as the splash's close message.
    shown.SendMessage(WM_SPLASH_CLOSE, 0, 0);
    EXPECT_FALSE(shown.IsWindowVisible());
    shown.DestroyWindow();
}

TEST_F(DialogHardwareDetectionTest, TheFramesHelpCommandShowsTheInformationScreenModally)
{
    SetHardwareInfoScreen(&CDialogHardwareDetection::ShowInformation);
    CString strShown;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pScreen = dynamic_cast<CDialogHardwareDetection*>(pDialog);
            ASSERT_NE(pScreen, nullptr);
            Tick(*pScreen);
            if (pScreen->GetTextStatic())
                strShown = pScreen->GetTextStatic()->GetText();
            pScreen->SendMessage(WM_KEYUP, VK_RETURN, 1);
        });
    CMainDAFrame frame;
    frame.OnHardwareInfo();
    SetDialogTestHook({});
    SetHardwareInfoScreen(nullptr);
    EXPECT_EQ(strShown, "No hardware detected");
}

TEST_F(StartupDetectionTest, TheStartUpScreenProbesOnAWorkerThenSaysWhatWasFoundAndTheHeldCommandsRun)
{
    constexpr char COMMAND[] = "Zolt start-up detection test";
    CString strShown;
    int iPendingDuringScreen = -1;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pScreen = dynamic_cast<CDialogHardwareDetection*>(pDialog);
            ASSERT_NE(pScreen, nullptr);
            CMainFrame* pFrame = m_pApp->GetMainFrame();
            ASSERT_NE(pFrame, nullptr);
            EXPECT_EQ(pFrame->GetHardwareDetectionDialog(), pScreen);
            // The window goes on while the probe is held; the pictures wait for its answer.
            Tick(*pScreen);
            Tick(*pScreen);
            EXPECT_EQ(pScreen->GetState(), 3);
            EXPECT_FALSE(pScreen->IsDetected());
            pFrame->OnShellOpenCommand(COMMAND);
            iPendingDuringScreen = static_cast<int>(pFrame->GetPendingShellCommands().size());
            ReleaseProbe();
            ASSERT_TRUE(PumpMessagesUntil([&] { return pScreen->IsDetected(); }, DETECTION_BOUND_MS));
            for (int i = 0; i < 4 && pScreen->GetState() > 0; ++i)
                Tick(*pScreen);
            EXPECT_EQ(pScreen->GetState(), 0);
            if (pScreen->GetTextStatic())
                strShown = pScreen->GetTextStatic()->GetText();
            EXPECT_FALSE(LogContains(COMMAND));
            pScreen->SendMessage(WM_KEYUP, VK_RETURN, 1);
        });
    ASSERT_TRUE(m_pApp->InitInstance());
    SetDialogTestHook({});
    EXPECT_EQ(strShown, CString(DETECTED) + "    >> C6678 based control system.\n");
    EXPECT_EQ(m_pApp->GetMainFrame()->GetHardwareDetectionDialog(), nullptr);
    // The command that came while the screen showed was kept and ran after it.
    EXPECT_EQ(iPendingDuringScreen, 1);
    EXPECT_TRUE(m_pApp->GetMainFrame()->GetPendingShellCommands().empty());
    EXPECT_TRUE(
        LogContains((CString("[CZoltApp::OnDDECommand] Command not understood: ") + COMMAND).GetString()));
}

TEST_F(HardwareDetectionOnX11Test, AClickOnOkThroughTheServersPointerClosesTheScreen)
{
    if (!RealXInput::IsAvailable())
        GTEST_SKIP() << "no X server with its test extension";
    ReleaseProbe();
    bool bExposed = false;
    bool bClicked = false;
    bool bClosed = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pScreen = dynamic_cast<CDialogHardwareDetection*>(pDialog);
            ASSERT_NE(pScreen, nullptr);
            ASSERT_TRUE(PumpMessagesUntil([&] { return pScreen->IsDetected(); }, DETECTION_BOUND_MS));
            for (int i = 0; i < 4 && pScreen->GetState() > 0; ++i)
                Tick(*pScreen);
            ASSERT_NE(pScreen->GetTextStatic(), nullptr);
            QWidget* pText = pScreen->GetTextStatic()->GetWidget();
            QWidget* pWindow = pScreen->GetWidget();
            bExposed = RealXInput::WaitUntilExposed(pWindow, DETECTION_BOUND_MS);
            // OK is drawn in the middle of the text picture's click area, (676, 25)-(868, 85).
            bClicked = RealXInput::Click(pText->mapToGlobal(QPoint(772, 55)));
            bClosed =
                PumpMessagesUntil([pWindow] { return !pWindow->isVisible(); }, DETECTION_BOUND_MS) != FALSE;
            if (!bClosed)
                pScreen->SendMessage(WM_KEYUP, VK_RETURN, 1);
        });
    ASSERT_TRUE(m_pApp->InitInstance());
    SetDialogTestHook({});
    EXPECT_TRUE(bExposed);
    EXPECT_TRUE(bClicked);
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(m_pApp->GetMainFrame()->GetHardwareDetectionDialog(), nullptr);
}
