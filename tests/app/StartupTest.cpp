#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "app/CrashHandling.h"
#include "app/InstanceRegistry.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/ChildProcess.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/OtherThread.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "common/TestChild.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DlgFlashMsg.h"
#include "controls/FontManager.h"
#include "controls/ZoltStatusBar.h"
#include "curves/CurvePreviewMode.h"
#include "data/ImageSTM.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/TFTPThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpMailOffer.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/PPMessageBox.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/ZoltMultiDocTemplate.h"

namespace
{
namespace fs = std::filesystem;

constexpr DWORD STARTUP_TEST_BOUND_MS = 20000;
// The child tests run only when a test of this file starts them, with this variable set.
const char CHILD_VARIABLE[] = "ZOLT_STARTUP_CHILD";

// Whether a line of the application's log holds the text.
bool LogContains(const char* pszText)
{
    CArray<CString> lines;
    if (CLogger* pLogger = GetLogger())
        pLogger->CopyLines(&lines);
    for (const CString& line : lines)
        if (line.Find(pszText) >= 0)
            return true;
    return false;
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CString CurrentDirectory()
{
    char buffer[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

// A program folder with the shipped defaults in its Ini folder, and the names under which this
// test's instances meet, apart from every other process of the user.
struct ProgramFolder_t
{
    CTemporaryFolder folder;

    ProgramFolder_t()
    {
        CopyShippedIni(folder.Path());
        fs::create_directories(Dumps());
    }
    fs::path Ini() const { return folder.Path() / "Ini"; }
    fs::path Dumps() const { return folder.Path() / "dumps"; }

    static ZoltStartupOptions_t Options(const fs::path& programFolder, const CString& strSuffix)
    {
        return TestStartupOptions(programFolder, CString("Startup") + strSuffix);
    }
};

class CUpdateProbe : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_iEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_iChecked = nCheck; }
    int m_iEnabled = -1;
    int m_iChecked = -1;
};

// A whole start-up in a fresh program folder, on this thread as the GUI thread. Message boxes are
// answered by a hook that keeps their texts; the answer to each is m_iAnswer.
class StartupTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_program.folder.IsValid());
        m_options = ProgramFolder_t::Options(m_program.folder.Path(), "");
        CDump::SetDumpFolder(m_program.Dumps().string().c_str());
        RecordMessageBoxes(&m_arrBoxes, &m_iAnswer);
        m_strDirectory = CurrentDirectory();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        CDump::SetDumpFolder("");
        EXPECT_EQ(CurrentDirectory(), m_strDirectory);
        GuiTest::TearDown();
    }

    BOOL Start()
    {
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(m_options);
        const BOOL bStarted = m_pApp->InitInstance();
        PumpPendingMessages();
        return bStarted;
    }
    // The user closes the program: the representation frame's close, then the message loop's end.
    void Close()
    {
        ASSERT_NE(m_pApp->m_pMainWnd, nullptr);
        m_pApp->m_pMainWnd->PostMessage(WM_CLOSE);
        EXPECT_TRUE(PumpMessagesUntil([] { return IsQuitPosted() != FALSE; }, STARTUP_TEST_BOUND_MS));
        // The loop sees the quit at once and ends with ExitInstance.
        m_pApp->Run();
        m_pApp.reset();
        PumpPendingMessages();
    }
    bool BoxShown(const char* pszText) const
    {
        for (const CString& text : m_arrBoxes)
            if (text.Find(pszText) >= 0)
                return true;
        return false;
    }
    static bool LogHas(const char* pszText) { return LogContains(pszText); }

    ProgramFolder_t m_program;
    ZoltStartupOptions_t m_options;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDOK;
    CString m_strDirectory;
};

TEST_F(StartupTest, StartsInAFreshProgramFolderShowsTheImageBrowserAndWritesItsSettingsAtTheEnd)
{
    ASSERT_TRUE(Start());
    CMainFrame* pMainFrame = m_pApp->GetMainFrame();
    CMainDAFrame* pDAFrame = m_pApp->GetMainDAFrame();
    CMainLithoFrame* pLithoFrame = m_pApp->GetMainLithoFrame();
    ASSERT_NE(pMainFrame, nullptr);
    ASSERT_NE(pDAFrame, nullptr);
    ASSERT_NE(pLithoFrame, nullptr);
    EXPECT_EQ(GetMainDAFrame(), pDAFrame);
    EXPECT_EQ(GetMainDAFrameWindow(), pDAFrame->GetSafeHwnd());
    EXPECT_EQ(m_pApp->m_pMainWnd, pMainFrame);
    EXPECT_TRUE(m_pApp->IsRepresentationMode());
    EXPECT_TRUE(pMainFrame->IsWindowVisible());
    EXPECT_TRUE(pMainFrame->IsZoomed());
    EXPECT_FALSE(pDAFrame->IsWindowVisible());
    EXPECT_FALSE(pLithoFrame->IsWindowVisible());
    EXPECT_EQ(m_pApp->m_nCmdShow, SW_SHOWMAXIMIZED);
    EXPECT_EQ(pMainFrame->GetTitle(), "Zolt 5.0 Develop 9.1 - Image Browser");
    EXPECT_EQ(pDAFrame->GetTitle(), "Zolt 5.0 Develop 9.1 - Acquisition");
    EXPECT_EQ(pLithoFrame->GetTitle(), "Zolt 5.0 Develop 9.1 - Lithography");
    EXPECT_EQ(pMainFrame->GetStatusText(0), "Ready");
    ASSERT_NE(pMainFrame->GetStatusBar(), nullptr);
    EXPECT_EQ(pMainFrame->GetStatusBar()->GetCount(), 4);
    ASSERT_NE(pDAFrame->GetStatusBar(), nullptr);
    EXPECT_EQ(pDAFrame->GetStatusBar()->GetCount(), 5);
    EXPECT_EQ(pMainFrame->GetNumWindows(), 0);
    pMainFrame->SendMessage(WM_INCREMENT_NUM_WINDOWS);
    pMainFrame->SendMessage(WM_INCREMENT_NUM_WINDOWS);
    pMainFrame->SendMessage(WM_DECREMENT_NUM_WINDOWS);
    EXPECT_EQ(pMainFrame->GetNumWindows(), 1);
    // The browser's default type is read from the shipped defaults: every file.
    EXPECT_EQ(pMainFrame->GetDefaultImageType(), 20);

    const CString strProgram = m_program.folder.Path().string().c_str();
    EXPECT_EQ(m_pApp->GetIniPath(), strProgram + "/Ini");
    EXPECT_EQ(m_pApp->GetDspPath(), strProgram + "/Dsp");
    EXPECT_EQ(m_pApp->GetLithoPath(), strProgram + "/Litho");
    EXPECT_EQ(m_pApp->GetDefaultDataPath(), strProgram + "/Data");
    EXPECT_EQ(m_pApp->GetSoundPath(), strProgram + "/Sound");
    EXPECT_EQ(m_pApp->GetLutPath(), strProgram + "/lut");
    EXPECT_EQ(m_pApp->GetDefaultPaletteName(), strProgram + "/lut/Default.lut");
    EXPECT_EQ(m_pApp->GetFloodingPaletteNameForHoles(), strProgram + "/lut/Blue.lut");
    EXPECT_NE(m_pApp->GetTmpPath().Right(1), "/");
    EXPECT_EQ(m_pApp->GetDspFirmwareMD5(), "");
    EXPECT_EQ(GetIniFile(), m_pApp->GetIniFile());
    ASSERT_NE(m_pApp->GetFontManager(), nullptr);
    EXPECT_EQ(GetCommonApp()->GetFontManager(), m_pApp->GetFontManager());
    EXPECT_NE(m_pApp->GetFontManager()->GetFont(13), nullptr);
    EXPECT_NE(m_pApp->GetInstanceRegistry()->GetRecord(), nullptr);
    EXPECT_TRUE(LogHas("[CZoltApp::InitInstance] Started in "));
    // One lithography compiler for the run, compiling with the representation frame's expressions.
    ASSERT_NE(GetLithoCompiler(), nullptr);
    std::unique_ptr<CLithoInstBlock> pProgram(
        GetLithoCompiler()->CompileText("begin\ninteger a\na = 2 * 3;\nend\n"));
    EXPECT_NE(pProgram, nullptr);
    EXPECT_EQ(GetLithoCompiler()->GetErrorCount(), 0);
    CArray<CIniFile*> dumped;
    m_pApp->GetSettingsFilesForDump(&dumped);
    ASSERT_EQ(dumped.GetSize(), 10);
    EXPECT_EQ(dumped[0], m_pApp->GetIniFile());
    EXPECT_EQ(dumped[6], m_pApp->GetToolbarIniFile());
    EXPECT_EQ(dumped[9], m_pApp->GetPiezoSettingsIniFile());
    // A first start is no fault: no box, though no user file existed.
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes.front().GetString());

    // The start-up's write test has made the user file already, with the version.
    const std::string atStart = ReadWholeFile(m_program.Ini() / "Zolt.ini");
    EXPECT_NE(atStart.find("[0 Version]"), std::string::npos);
    EXPECT_NE(atStart.find("    Ini Version: 5.0 Develop 9.1 (January 2018)"), std::string::npos) << atStart;

    SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
    Close();
    EXPECT_EQ(GetZoltApp(), nullptr);
    EXPECT_EQ(GetLithoCompiler(), nullptr);
    EXPECT_EQ(GetIniFile(), nullptr);
    const std::string atEnd = ReadWholeFile(m_program.Ini() / "Zolt.ini");
    EXPECT_NE(atEnd.find("    Use default drawing settings: 1"), std::string::npos) << atEnd;
    EXPECT_NE(atEnd.find("    Ini Version: "), std::string::npos);
    EXPECT_NE(atEnd.find("    Initial IsoValue for IsoSurfaces: 0.5"), std::string::npos);
    // The shipped defaults are never written.
    EXPECT_EQ(ReadWholeFile(m_program.Ini() / "DefaultIni.ini"),
              ReadWholeFile(fs::path(ResourcesDir()) / "Ini" / "DefaultIni.ini"));
    SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
}

TEST_F(StartupTest, ASecondStartReadsTheSettingsTheFirstOneWrote)
{
    {
        std::ofstream user(m_program.Ini() / "Zolt.ini", std::ios::binary);
        user << "[Drawing settings for curve in dialogs]\r\n\r\n    Use default drawing settings: 2\r\n"
                "[Representation Settings]\r\n\r\n    Default LUT: C:\\Palettes\\Mine.lut\r\n"
                "    Default LUT Path: /no/such/folder\r\n";
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetCurvePreviewMode(), CURVE_PREVIEW_BY_DIALOG);
    EXPECT_EQ(GetPreviousCurvePreviewMode(), CURVE_PREVIEW_BY_DIALOG);
    // A missing palette folder falls back to the program's; a palette name with a folder stays.
    EXPECT_EQ(m_pApp->GetLutPath(), CString(m_program.folder.Path().string().c_str()) + "/lut");
    EXPECT_EQ(m_pApp->GetDefaultPaletteName(), "C:/Palettes/Mine.lut");
    EXPECT_TRUE(m_arrBoxes.empty());
    Close();
    SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
    SetPreviousCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
}

TEST_F(StartupTest, AControlBarsLayoutWithoutItsSummarySectionsIsDropped)
{
    const fs::path layout = m_program.Ini() / "ControlBars.ini";
    {
        std::ofstream out(layout, std::ios::binary);
        out << "[Zolt - Acquisition - Advanced]\r\n\r\n    Bars: 3\r\n";
    }
    ASSERT_TRUE(Start());
    EXPECT_FALSE(fs::exists(layout));
    EXPECT_FALSE(m_pApp->GetControlBarsIniFile()->HasSection("Zolt - Acquisition - Advanced"));
    Close();
}

TEST_F(StartupTest, AControlBarsLayoutWithOneSummarySectionIsKept)
{
    const fs::path layout = m_program.Ini() / "ControlBars.ini";
    {
        std::ofstream out(layout, std::ios::binary);
        out << "[Zolt - Acquisition - Wizard-Summary]\r\n\r\n    Bars: 3\r\n";
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(fs::exists(layout));
    EXPECT_TRUE(m_pApp->GetControlBarsIniFile()->HasSection("Zolt - Acquisition - Wizard-Summary"));
    Close();
}

TEST_F(StartupTest, AnIniFolderThatCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    const fs::path ini = m_program.Ini();
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_exec);
    // A process that may write anyway (the superuser) meets a folder in the user file's place.
    if (::access(ini.c_str(), W_OK) == 0)
    {
        fs::permissions(ini, fs::perms::owner_all);
        fs::create_directory(ini / "Zolt.ini");
    }
    const BOOL bStarted = Start();
    fs::permissions(ini, fs::perms::owner_all);
    EXPECT_TRUE(bStarted);
    EXPECT_TRUE(BoxShown("It seems that Zolt cannot write to its 'ini' folder. Your settings may not save "
                         "correctly.</br>To avoid this, please install Zolt in your user data folder."));
    EXPECT_NE(m_pApp->GetMainFrame(), nullptr);
}

TEST_F(StartupTest, AMenuCommandIsLoggedByItsNameAndSwitchesTheFace)
{
    ASSERT_TRUE(Start());
    CMainFrame* pMainFrame = m_pApp->GetMainFrame();
    CMainDAFrame* pDAFrame = m_pApp->GetMainDAFrame();
    CMainLithoFrame* pLithoFrame = m_pApp->GetMainLithoFrame();
    WINDOWPLACEMENT before = {};
    pMainFrame->GetWindowPlacement(&before);

    CUpdateProbe probe;
    probe.m_nID = ID_DATA_ADQUISITION;
    ASSERT_TRUE(pMainFrame->OnCmdMsg(ID_DATA_ADQUISITION, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.m_iChecked, 0);

    pMainFrame->SendMessage(WM_COMMAND, ID_DATA_ADQUISITION, 0);
    PumpPendingMessages();
    EXPECT_TRUE(LogHas("[WM_COMMAND] Frame: CMainFrame, Button = ID_DATA_ADQUISITION"));
    EXPECT_TRUE(m_pApp->IsAcquisitionMode());
    EXPECT_EQ(m_pApp->GetCurrentMainFrame(), pDAFrame);
    EXPECT_EQ(m_pApp->m_pMainWnd, pDAFrame);
    EXPECT_FALSE(pMainFrame->IsWindowVisible());
    EXPECT_TRUE(pDAFrame->IsWindowVisible());
    WINDOWPLACEMENT after = {};
    pDAFrame->GetWindowPlacement(&after);
    EXPECT_EQ(after.showCmd, before.showCmd);
    EXPECT_EQ(CRect(after.rcNormalPosition), CRect(before.rcNormalPosition));

    // The face shown already: nothing changes.
    pDAFrame->SendMessage(WM_COMMAND, ID_DATA_ADQUISITION, 0);
    EXPECT_TRUE(m_pApp->IsAcquisitionMode());
    EXPECT_TRUE(pDAFrame->IsWindowVisible());
    probe.m_iChecked = -1;
    ASSERT_TRUE(pDAFrame->OnCmdMsg(ID_DATA_ADQUISITION, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.m_iChecked, 1);

    // An accelerator carries the code 1 and is not logged.
    pDAFrame->SendMessage(WM_COMMAND, MAKELONG(ID_LITHOGRAPHY, 1), 0);
    EXPECT_FALSE(LogHas("Frame: CMainDAFrame, Button = ID_LITHOGRAPHY"));
    EXPECT_TRUE(m_pApp->IsLithographyMode());
    EXPECT_TRUE(pLithoFrame->IsWindowVisible());
    EXPECT_FALSE(pDAFrame->IsWindowVisible());

    pLithoFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_GOBACK, 0);
    EXPECT_TRUE(LogHas("[WM_COMMAND] Frame: CMainLithoFrame, Button = ID_ACQUISITION_GOBACK"));
    EXPECT_TRUE(m_pApp->IsRepresentationMode());
    EXPECT_TRUE(pMainFrame->IsWindowVisible());
    EXPECT_FALSE(pLithoFrame->IsWindowVisible());
    EXPECT_EQ(m_pApp->m_pMainWnd, pMainFrame);

    // Closing from another face: the frame shown is the main window and ends the program.
    pMainFrame->SendMessage(WM_COMMAND, ID_DATA_ADQUISITION, 0);
    Close();
    EXPECT_EQ(GetZoltApp(), nullptr);
}

TEST_F(StartupTest, MessageBoxesTakeOverTheAcquisitionFacesGamepadOnlyWhileThatFaceIsShown)
{
    ASSERT_TRUE(Start());
    const MessageBoxGamepadSource pfnSource = GetMessageBoxGamepadSource();
    ASSERT_NE(pfnSource, nullptr);
    CJoystick gamepad(nullptr, 50);
    CMainDAFrame* pDAFrame = m_pApp->GetMainDAFrame();
    EXPECT_EQ(pfnSource(), nullptr) << "no reader yet";
    pDAFrame->m_pJoystick = &gamepad;
    EXPECT_EQ(pfnSource(), nullptr) << "the representation face is shown";
    m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_DATA_ADQUISITION, 0);
    ASSERT_TRUE(m_pApp->IsAcquisitionMode());
    EXPECT_EQ(pfnSource(), &gamepad);
    pDAFrame->m_pJoystick = nullptr;
    Close();
    EXPECT_EQ(GetMessageBoxGamepadSource(), nullptr);
}

TEST_F(StartupTest, TheAcquisitionFramesWaitTextIsAskedForFromAnyThreadAndCutTo255Characters)
{
    ASSERT_TRUE(Start());
    CMainDAFrame* pDAFrame = m_pApp->GetMainDAFrame();
    CDlgFlashMsg* pFlash = pDAFrame->m_pDlgFlashMsg;
    ASSERT_NE(pFlash, nullptr);
    ASSERT_NE(pFlash->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pFlash->GetParent(), nullptr);
    EXPECT_FALSE(pFlash->IsWindowVisible());
    const auto Shown = [pFlash]
    {
        CString strText;
        pFlash->GetDlgItem(IDC_STATIC_FLASH_MESSAGE)->GetWindowText(strText);
        return strText;
    };

    // A worker hands its text over; the frame frees it (the sanitizer sees a leak otherwise).
    const CString strLong = CString('a', 250) + CString('b', 50);
    const DWORD dwPosted = RunOnWorkerWithEvents(
        [strLong]
        {
            auto* pText = new CString(strLong);
            return ::PostMessage(GetMainDAFrameWindow(), WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(pText),
                                 1)
                       ? 1u
                       : 0u;
        });
    ASSERT_EQ(dwPosted, 1u);
    PumpPendingMessages();
    EXPECT_TRUE(pFlash->IsWindowVisible());
    EXPECT_EQ(Shown(), strLong.Left(255));

    // A text the sender keeps replaces the one shown.
    CString strKept = "Approaching...";
    pDAFrame->SendMessage(WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(&strKept), 0);
    EXPECT_EQ(Shown(), "Approaching...");
    EXPECT_EQ(strKept, "Approaching...");
    pDAFrame->SendMessage(WM_SHOW_WAIT_TEXT, 0, 0);
    EXPECT_EQ(Shown(), "Approaching...");

    pDAFrame->SendMessage(WM_HIDE_WAIT_TEXT);
    EXPECT_FALSE(pFlash->IsWindowVisible());
    Close();
}

TEST_F(StartupTest, HelpCommandsAreEnabledOnlyWithAHelpFolder)
{
    ASSERT_TRUE(Start());
    CMainFrame* pMainFrame = m_pApp->GetMainFrame();
    CUpdateProbe probe;
    probe.m_nID = ID_HELP_FINDER;
    ASSERT_TRUE(pMainFrame->OnCmdMsg(ID_HELP_FINDER, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.m_iEnabled, 0);
    fs::create_directory(m_program.folder.Path() / "Help");
    ASSERT_TRUE(pMainFrame->OnCmdMsg(ID_HELP_FINDER, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.m_iEnabled, 1);
    Close();
}

TEST_F(StartupTest, FilesOfTheCommandLineAreOpenedOnceTheStartupTasksHaveRun)
{
    m_options.arrFiles = {"/data/scan 1.stp", "/data/curve.cur"};
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_pApp->GetMainFrame()->GetPendingShellCommands().empty());
    EXPECT_TRUE(LogHas("[CZoltApp::OnDDECommand] Opening /data/scan 1.stp (data set -1)"));
    EXPECT_TRUE(BoxShown("Could not find the file /data/scan 1.stp"));
    EXPECT_TRUE(BoxShown("Could not find the file /data/curve.cur"));
    // The shell's command with a data set switches to the representation face first.
    m_pApp->OnAcquisition();
    // The board may boot only while the acquisition or lithography face is shown.
    ASSERT_NE(m_pApp->GetTFTPThread(), nullptr);
    EXPECT_TRUE(m_pApp->GetTFTPThread()->IsEnabled());
    EXPECT_TRUE(m_pApp->OnDDECommand("Open(/data/movie.mov*2)"));
    EXPECT_TRUE(m_pApp->IsRepresentationMode());
    EXPECT_FALSE(m_pApp->GetTFTPThread()->IsEnabled());
    EXPECT_TRUE(LogHas("Opening /data/movie.mov (data set 2)"));
    EXPECT_FALSE(m_pApp->OnDDECommand("Print(/data/a.stp)"));
    Close();
}

TEST_F(StartupTest, ASecondStartHandsItsFileToTheRunningInstanceAndEnds)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(m_pApp->GetShellOpenEndpoint(), nullptr);
    ASSERT_TRUE(m_pApp->GetShellOpenEndpoint()->IsListening());
    ProgramFolder_t second;
    CTestChild child(CHILD_VARIABLE, "StartupChild.HandsItsFileOver",
                     second.folder.Path().string() + "|" + m_options.strShellOpenName.GetString() + "|" +
                         "/data/from second start.stp");
    ASSERT_TRUE(child.Started());
    const ChildEnd_t end = child.End();
    ASSERT_TRUE(end.bEnded);
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    EXPECT_TRUE(PumpMessagesUntil([&]
                                  { return BoxShown("Could not find the file /data/from second start.stp"); },
                                  STARTUP_TEST_BOUND_MS));
    EXPECT_TRUE(LogHas("[CZoltApp::OnDDECommand] Opening /data/from second start.stp (data set -1)"));
    // The second start made no frame and wrote nothing.
    EXPECT_FALSE(fs::exists(second.Ini() / "Zolt.ini"));
    Close();
}

// Names legal on this system that the hand-over must keep whole: a "*" (which the older command
// form read as the start of a data-set number) and letters outside ASCII.
TEST_F(StartupTest, ASecondStartHandsOverNamesWithStarsAndAccentsWhole)
{
    ASSERT_TRUE(Start());
    const CString strData = (m_program.folder.Path() / "Data").string().c_str();
    ASSERT_TRUE(CreateDirectoryA(strData, nullptr) || GetFileAttributesA(strData) != INVALID_FILE_ATTRIBUTES);
    for (const CString& strName : {CString("scan*1.stp"), CString("Gr\xF6\xDF"
                                                                  "e.stp")})
    {
        const CString strPath = strData + "/" + strName;
        CImageSTM image;
        image.SetSize(4, 4);
        image.SetZAmplitude(CMeasure(1.0, "nm"));
        image.SetXAmplitude(CMeasure(10.0, "nm"));
        image.SetYAmplitude(CMeasure(10.0, "nm"));
        ASSERT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(&image, strPath));
        const std::size_t nBefore = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
        ProgramFolder_t second;
        CTestChild child(CHILD_VARIABLE, "StartupChild.HandsItsFileOver",
                         second.folder.Path().string() + "|" + m_options.strShellOpenName.GetString() + "|" +
                             strPath.GetString());
        ASSERT_TRUE(child.Started());
        const ChildEnd_t end = child.End();
        EXPECT_TRUE(end.bExited);
        EXPECT_TRUE(PumpMessagesUntil([&]
                                      { return m_pApp->m_pDocTemplateSTM->GetDocuments().size() > nBefore; },
                                      STARTUP_TEST_BOUND_MS))
            << strPath.GetString();
        EXPECT_TRUE(
            LogHas(("[CZoltApp::OnDDECommand] Opening " + std::string(strPath.GetString()) + " (data set -1)")
                       .c_str()));
    }
    Close();
}

TEST_F(StartupTest, TwoInstancesSeeEachOtherInTheInstanceRegistry)
{
    ASSERT_TRUE(Start());
    CInstanceRegistry* pRegistry = m_pApp->GetInstanceRegistry();
    ASSERT_NE(pRegistry, nullptr);
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 2);
    CTestChild child(CHILD_VARIABLE, "StartupChild.AcquiresInTheRegistry",
                     std::string(m_options.strRegistryMutexName.GetString()) + "|" +
                         m_options.strRegistryName.GetString() + "|" +
                         m_options.strOldRegistryName.GetString());
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForSign());
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 1);
    ASSERT_NE(pRegistry->GetRecord(), nullptr);
    EXPECT_EQ(pRegistry->GetRecord()->iReserved, child.Pid());
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    // The other instance released the acquisition as it ended.
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 2);
    Close();
}

TEST_F(StartupTest, ADumpLeftByAnEarlierRunIsOfferedAgainAtStart)
{
    const fs::path dump = m_program.Dumps() / "zolt_1234.dump";
    {
        std::ofstream(dump, std::ios::binary) << "dump";
        std::ofstream(dump.string() + "0", std::ios::binary);
    }
    m_iAnswer = IDNO;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(PumpMessagesUntil([&] { return !fs::exists(dump.string() + "0"); }, STARTUP_TEST_BOUND_MS));
    EXPECT_TRUE(BoxShown(BuildDumpMailQuestion(dump.string().c_str(), FALSE)));
    // Declined: the dump goes with its marker.
    EXPECT_FALSE(fs::exists(dump));
    Close();
}

TEST_F(StartupTest, AFrameworkBoxOfAWorkerIsShownLaterByTheMainWindow)
{
    ASSERT_TRUE(Start());
    CZoltApp* pApp = m_pApp.get();
    const DWORD dwAnswer = RunOnOtherThread(
        [pApp] { return static_cast<DWORD>(pApp->DoMessageBox("Asked by a worker", MB_YESNO, 0)); });
    EXPECT_EQ(dwAnswer, static_cast<DWORD>(IDOK));
    EXPECT_TRUE(PumpMessagesUntil([&] { return BoxShown("Asked by a worker"); }, STARTUP_TEST_BOUND_MS));
    Close();
}

TEST_F(StartupTest, AnExceptionWhilePaintingIsLeftToTheWindowLayer)
{
    ASSERT_TRUE(Start());
    MSG msg = {};
    msg.message = WM_PAINT;
    EXPECT_EQ(m_pApp->ProcessWndProcException(std::runtime_error("paint"), &msg), 0);
    EXPECT_TRUE(LogHas("[Uncaught exception] MSG: 15; "));
    EXPECT_TRUE(fs::is_empty(m_program.Dumps()));
    Close();
}

// Started by the tests above in a process of its own.
TEST(StartupChild, HandsItsFileOver)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by StartupTest.ASecondStartHandsItsFileToTheRunningInstanceAndEnds";
    const std::vector<std::string> arguments = ChildArguments(CHILD_VARIABLE);
    ASSERT_EQ(arguments.size(), 3u);
    CZoltApp app;
    ZoltStartupOptions_t options = ProgramFolder_t::Options(arguments[0], "-second");
    options.strShellOpenName = arguments[1].c_str();
    options.arrFiles = {arguments[2].c_str()};
    app.SetStartupOptions(options);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(LogContains("[CZoltApp::InitInstance] The files were handed to the instance"));
    EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST(StartupChild, AcquiresInTheRegistry)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by StartupTest.TwoInstancesSeeEachOtherInTheInstanceRegistry";
    const std::vector<std::string> arguments = ChildArguments(CHILD_VARIABLE);
    ASSERT_EQ(arguments.size(), 3u);
    CZoltApp app;
    ZoltStartupOptions_t options;
    options.strRegistryMutexName = arguments[0].c_str();
    options.strRegistryName = arguments[1].c_str();
    options.strOldRegistryName = arguments[2].c_str();
    app.SetStartupOptions(options);
    app.InitApplicationObjects();
    CInstanceRegistry* pRegistry = app.GetInstanceRegistry();
    ASSERT_NE(pRegistry, nullptr);
    pRegistry->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE));
    const char sign = 1;
    ASSERT_EQ(::write(CHILD_WRITE_FD, &sign, 1), 1);
    // The parent's end of the pipe closes when it has looked.
    pollfd entry{CHILD_READ_FD, POLLIN, 0};
    ASSERT_GT(::poll(&entry, 1, static_cast<int>(STARTUP_TEST_BOUND_MS)), 0);
    EXPECT_TRUE(pRegistry->UpdateSharedTimeStamp(TRUE));
}

TEST(StartupChild, EndsWhenAFrameCannotBeMade)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by StartupWithoutWindowsTest.EndsWithAMessageWhenAFrameCannotBeMade";
    const std::vector<std::string> arguments = ChildArguments(CHILD_VARIABLE);
    ASSERT_EQ(arguments.size(), 1u);
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    {
        // No window layer runs in this process: no frame can be made.
        CZoltApp app;
        app.SetStartupOptions(ProgramFolder_t::Options(arguments[0], "-windowless"));
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(LogContains(
            "[CZoltApp::InitInstance] The acquisition frame could not be made: the program ends"));
        EXPECT_EQ(app.GetMainDAFrame(), nullptr);
        app.ExitInstance();
    }
    SetMessageBoxTestHook({});
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Zolt cannot start: its acquisition frame could not be made.");
}

TEST(StartupWithoutWindowsTest, EndsWithAMessageWhenAFrameCannotBeMade)
{
    if (std::getenv(CHILD_VARIABLE))
        GTEST_SKIP();
    ProgramFolder_t program;
    CTestChild child(CHILD_VARIABLE, "StartupChild.EndsWhenAFrameCannotBeMade",
                     program.folder.Path().string());
    ASSERT_TRUE(child.Started());
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    // The program's settings were written all the same.
    EXPECT_TRUE(fs::exists(program.Ini() / "Zolt.ini"));
}
} // namespace
