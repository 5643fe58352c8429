#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/TestChild.h"
#include "common/ZoltAppTest.h"
#include "curves/CurvePreviewMode.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/Measure.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Files.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "view/STMDoc.h"

namespace
{
namespace fs = std::filesystem;

// The child test runs only when a test of this file starts it, with this variable set.
const char CHILD_VARIABLE[] = "ZOLT_CLOSE_CHILD";
const char NOT_SAVED_BOX[] = "The document could not be saved to ";
const int TICKED = static_cast<int>(MB_CHECKBOXCHECKED);

CString SaveQuestion(const CString& strTitle)
{
    return strTitle + " not saved.\nDo you want to save it?";
}

// A processed image as an image process leaves it: a new graph of its own, not yet on disk.
CImageSTM* NewImage(const CString& strTitle, int iSeed)
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(6, 5);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            pImage->m_mxData[r][c] = iSeed * 100 + r * 5 + c;
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateZAmplitude();
    pImage->SetXAmplitude(CMeasure(50.0, "nm"));
    pImage->SetYAmplitude(CMeasure(50.0, "nm"));
    pImage->SetTitle(strTitle);
    return pImage;
}

// Whether the file holds the image NewImage made with the seed.
::testing::AssertionResult HoldsImage(const fs::path& path, int iSeed)
{
    CZoltStream stream;
    if (!stream.Open(path.string().c_str()))
        return ::testing::AssertionFailure() << path << " cannot be opened";
    const CGraphReader reader;
    CGraph* pGraph = nullptr;
    int iCount = 0;
    const int iResult = reader.ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE);
    const std::unique_ptr<CGraph> pOwned(pGraph);
    if (iResult != GRAPH_READ_OK || !pGraph || !pGraph->IsImageSTM())
        return ::testing::AssertionFailure() << path << " holds no image (" << iResult << ")";
    const auto* pImage = static_cast<const CImageSTM*>(pGraph);
    if (pImage->GetRows() != 6 || pImage->GetColumns() != 5)
        return ::testing::AssertionFailure() << "size " << pImage->GetRows() << " x " << pImage->GetColumns();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            if (pImage->m_mxData[r][c] != iSeed * 100 + r * 5 + c)
                return ::testing::AssertionFailure() << "value at " << r << ", " << c;
    return ::testing::AssertionSuccess();
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program folder with the shipped defaults alone: they ask before changes are dropped.
void PrepareProgramFolder(const fs::path& programFolder)
{
    CopyShippedIni(programFolder);
    fs::create_directories(programFolder / "Data");
}

struct Box_t
{
    CString strText;
    UINT uType;
};

// A whole start-up in a program folder of its own. Boxes are answered in turn from m_arrAnswers
// (IDOK when it has run out), after m_onBox has run while the box is open; the save dialog chooses the Data
// folder's file of the name it proposes, or m_strChosenPath when set.
class CloseAppTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        PrepareProgramFolder(m_folder.Path());
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back({params.strText, params.uType});
                if (m_onBox)
                    m_onBox();
                if (m_arrAnswers.empty())
                    return IDOK;
                const int iAnswer = m_arrAnswers.front();
                m_arrAnswers.erase(m_arrAnswers.begin());
                return iAnswer;
            });
        SetFileDialogTestHook(
            [this](const CFileDialog& dialog)
            {
                m_arrDialogNames.push_back(dialog.GetInitialFileName());
                if (!m_strChosenPath.IsEmpty())
                    return m_strChosenPath;
                return CString((Data() / dialog.GetInitialFileName().GetString()).string().c_str());
            });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "CloseTest"));
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
    }
    void TearDown() override
    {
        SetFileDialogTestHook({});
        if (IsQuitPosted())
            EndRun();
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    fs::path Data() const { return m_folder.Path() / "Data"; }
    CMainFrame* MainFrame() const { return m_pApp->GetMainFrame(); }
    std::vector<CDocument*> ImageDocuments() const { return m_pApp->m_pDocTemplateSTM->GetDocuments(); }
    bool IsOpen(const CDocument* pDoc) const
    {
        for (const CDocument* pOpen : ImageDocuments())
            if (pOpen == pDoc)
                return true;
        return false;
    }

    CDocument* OpenProcessedImage(const CString& strTitle, int iSeed)
    {
        CImageSTM* pImage = NewImage(strTitle, iSeed);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, true);
        if (!pDoc)
            delete pImage;
        return pDoc;
    }
    // The user closes the main window; true when the program goes on to its end.
    bool CloseProgram()
    {
        MainFrame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
        return IsQuitPosted() != FALSE;
    }
    // The message loop sees the quit at once and ends with ExitInstance.
    void EndRun()
    {
        m_pApp->Run();
        m_pApp.reset();
        PumpPendingMessages();
    }
    // The texts of the boxes shown, but those reporting a failed save.
    std::vector<CString> Questions() const
    {
        std::vector<CString> arrTexts;
        for (const Box_t& box : m_arrBoxes)
            if (box.strText.Find(NOT_SAVED_BOX) != 0)
                arrTexts.push_back(box.strText);
        return arrTexts;
    }
    bool SaveFailureShown() const
    {
        for (const Box_t& box : m_arrBoxes)
            if (box.strText.Find(NOT_SAVED_BOX) == 0)
                return true;
        return false;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<Box_t> m_arrBoxes;
    std::vector<int> m_arrAnswers;
    std::function<void()> m_onBox;
    std::vector<CString> m_arrDialogNames;
    CString m_strChosenPath;
};

TEST_F(CloseAppTest, AModifiedImageAtExitIsAskedAboutAndCancelKeepsTheProgramRunningWithIt)
{
    CDocument* pDoc = OpenProcessedImage("flattened.stp", 1);
    ASSERT_NE(pDoc, nullptr);
    m_arrAnswers = {IDCANCEL};
    EXPECT_FALSE(CloseProgram());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strText, SaveQuestion("flattened.stp"));
    EXPECT_EQ(m_arrBoxes[0].uType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_NE(m_arrBoxes[0].uType & MB_CHECKBOX, 0u);
    ASSERT_NE(MainFrame(), nullptr);
    EXPECT_NE(MainFrame()->GetSafeHwnd(), nullptr);
    EXPECT_NE(MainFrame()->GetStatusBar(), nullptr);
    EXPECT_FALSE(m_pApp->IsClosingZolt());
    ASSERT_TRUE(IsOpen(pDoc));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(m_arrDialogNames.empty());

    // Asked again, No lets the program end without writing the image.
    m_arrAnswers = {IDNO};
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Questions().size(), 2u);
    EndRun();
    EXPECT_TRUE(fs::is_empty(Data()));
}

TEST_F(CloseAppTest, YesSavesTheImageUnderTheChosenNameAndTheProgramEnds)
{
    ASSERT_NE(OpenProcessedImage("flattened.stp", 2), nullptr);
    m_arrAnswers = {IDYES};
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Questions(), std::vector<CString>{SaveQuestion("flattened.stp")});
    // A new image has no file yet: the save dialog proposes its title.
    EXPECT_EQ(m_arrDialogNames, std::vector<CString>{"flattened.stp"});
    EXPECT_TRUE(ImageDocuments().empty());
    EndRun();
    EXPECT_TRUE(HoldsImage(Data() / "flattened.stp", 2));
}

TEST_F(CloseAppTest, AnUnchangedImageIsNotAskedAboutAndAnUntitledOneIsAskedByTheUntitledName)
{
    CDocument* pUnchanged = OpenProcessedImage("unchanged.stp", 3);
    ASSERT_NE(pUnchanged, nullptr);
    pUnchanged->SetModifiedFlag(FALSE);
    ASSERT_NE(OpenProcessedImage("", 4), nullptr);
    m_arrAnswers = {IDNO};
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Questions(), std::vector<CString>{SaveQuestion("Untitled")});
    EndRun();
}

TEST_F(CloseAppTest, AFailedSaveKeepsTheProgramRunningAndTheDocumentModified)
{
    CDocument* pDoc = OpenProcessedImage("flattened.stp", 5);
    ASSERT_NE(pDoc, nullptr);
    m_strChosenPath = (Data() / "no such folder" / "flattened.stp").string().c_str();
    m_arrAnswers = {IDYES};
    EXPECT_FALSE(CloseProgram());
    EXPECT_TRUE(SaveFailureShown());
    ASSERT_TRUE(IsOpen(pDoc));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_FALSE(m_pApp->IsClosingZolt());
    EXPECT_NE(MainFrame()->GetStatusBar(), nullptr);

    // A save dialog cancelled is no save either.
    m_strChosenPath.Empty();
    SetFileDialogTestHook([](const CFileDialog&) { return CString(); });
    m_arrAnswers = {IDYES};
    EXPECT_FALSE(CloseProgram());
    ASSERT_TRUE(IsOpen(pDoc));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(fs::is_empty(Data()));
}

TEST_F(CloseAppTest, YesForAReadOnlyFileAsksForANewNameAndLeavesTheFileAlone)
{
    CDocument* pDoc = OpenProcessedImage("scan.stp", 6);
    ASSERT_NE(pDoc, nullptr);
    const fs::path readOnly = Data() / "scan.stp";
    std::ofstream(readOnly, std::ios::binary) << "kept";
    ASSERT_TRUE(SetFileAttributesA(readOnly.string().c_str(), FILE_ATTRIBUTE_READONLY));
    pDoc->SetPathName(readOnly.string().c_str(), FALSE);
    m_strChosenPath = (Data() / "scan copy.stp").string().c_str();
    m_arrAnswers = {IDYES};
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(m_arrDialogNames.size(), 1u);
    EndRun();
    EXPECT_EQ(ReadWholeFile(readOnly), "kept");
    EXPECT_TRUE(HoldsImage(Data() / "scan copy.stp", 6));
}

TEST_F(CloseAppTest, YesWithDoNotShowAgainStopsAtTheFirstSaveThatFails)
{
    CDocument* pFirst = OpenProcessedImage("first.stp", 7);
    CDocument* pSecond = OpenProcessedImage("second.stp", 8);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // The second image's file cannot be written.
    fs::create_directory(Data() / "second.stp");
    fs::create_directory(Data() / "second.stp" / "inside");
    m_arrAnswers = {IDYES | TICKED};
    EXPECT_FALSE(CloseProgram());
    EXPECT_EQ(Questions(), std::vector<CString>{SaveQuestion("first.stp")});
    EXPECT_TRUE(SaveFailureShown());
    EXPECT_FALSE(IsOpen(pFirst));
    EXPECT_TRUE(HoldsImage(Data() / "first.stp", 7));
    ASSERT_TRUE(IsOpen(pSecond));
    EXPECT_TRUE(pSecond->IsModified());
    EXPECT_FALSE(m_pApp->IsClosingZolt());
}

TEST_F(CloseAppTest, ACloseArrivingWhileAQuestionIsOpenIsRefusedAndThePassGoesOn)
{
    ASSERT_NE(OpenProcessedImage("first.stp", 14), nullptr);
    ASSERT_NE(OpenProcessedImage("second.stp", 15), nullptr);
    // As a signal's close, delivered by the question's modal loop.
    bool bNestedClosed = true;
    m_onBox = [&]
    {
        m_onBox = nullptr;
        bNestedClosed = m_pApp->CanCloseApp() != FALSE;
        MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    };
    m_arrAnswers = {IDNO, IDNO};
    ASSERT_TRUE(CloseProgram());
    EXPECT_FALSE(bNestedClosed);
    EXPECT_EQ(Questions(), (std::vector<CString>{SaveQuestion("first.stp"), SaveQuestion("second.stp")}));
    EndRun();
    EXPECT_TRUE(fs::is_empty(Data()));
}

TEST_F(CloseAppTest, CloseAllAsksTheSameQuestionsAndTheProgramGoesOn)
{
    CDocument* pFirst = OpenProcessedImage("first.stp", 9);
    CDocument* pSecond = OpenProcessedImage("second.stp", 10);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    m_arrAnswers = {IDNO, IDCANCEL};
    MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    PumpPendingMessages();
    EXPECT_EQ(Questions(), (std::vector<CString>{SaveQuestion("first.stp"), SaveQuestion("second.stp")}));
    EXPECT_FALSE(IsOpen(pFirst));
    ASSERT_TRUE(IsOpen(pSecond));
    EXPECT_TRUE(pSecond->IsModified());
    m_arrAnswers = {IDYES};
    MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    PumpPendingMessages();
    EXPECT_TRUE(ImageDocuments().empty());
    EXPECT_TRUE(HoldsImage(Data() / "second.stp", 10));
    // Closing all documents is not closing the program.
    EXPECT_FALSE(IsQuitPosted());
    EXPECT_FALSE(m_pApp->IsClosingZolt());
    EXPECT_NE(MainFrame()->GetStatusBar(), nullptr);
}

TEST_F(CloseAppTest, CloseAllWithThreeImagesAnsweredNoYesCancelClosesTwoAndKeepsTheThird)
{
    CDocument* pFirst = OpenProcessedImage("first.stp", 16);
    CDocument* pSecond = OpenProcessedImage("second.stp", 17);
    CDocument* pThird = OpenProcessedImage("third.stp", 18);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pThird, nullptr);
    m_arrAnswers = {IDNO, IDYES, IDCANCEL};
    MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    PumpPendingMessages();
    EXPECT_EQ(Questions(), (std::vector<CString>{SaveQuestion("first.stp"), SaveQuestion("second.stp"),
                                                 SaveQuestion("third.stp")}));
    EXPECT_FALSE(IsOpen(pFirst));
    EXPECT_FALSE(fs::exists(Data() / "first.stp"));
    EXPECT_FALSE(IsOpen(pSecond));
    EXPECT_TRUE(HoldsImage(Data() / "second.stp", 17));
    ASSERT_TRUE(IsOpen(pThird));
    EXPECT_TRUE(pThird->IsModified());
    EXPECT_FALSE(fs::exists(Data() / "third.stp"));
    EXPECT_EQ(ImageDocuments().size(), 1u);
    EXPECT_FALSE(IsQuitPosted());
    EXPECT_FALSE(m_pApp->IsClosingZolt());
}

// "Do not show again" ticked at the first of two modified images: the button pressed stands for
// the second, which is not asked about.
struct TickedAnswer_t
{
    const char* pszName;
    int iButton;
    bool bEnds;
    bool bSaved;
};

void PrintTo(const TickedAnswer_t& answer, std::ostream* pStream)
{
    *pStream << answer.pszName;
}

class CloseAppTickedTest : public CloseAppTest, public ::testing::WithParamInterface<TickedAnswer_t>
{
};

TEST_P(CloseAppTickedTest, TheAnswerStandsForTheSecondImage)
{
    const TickedAnswer_t& answer = GetParam();
    CDocument* pFirst = OpenProcessedImage("first.stp", 11);
    CDocument* pSecond = OpenProcessedImage("second.stp", 12);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    m_arrAnswers = {answer.iButton | TICKED};
    ASSERT_EQ(CloseProgram(), answer.bEnds);
    EXPECT_EQ(Questions(), std::vector<CString>{SaveQuestion("first.stp")});
    if (!answer.bEnds)
    {
        EXPECT_TRUE(IsOpen(pFirst));
        ASSERT_TRUE(IsOpen(pSecond));
        EXPECT_TRUE(pSecond->IsModified());
        return;
    }
    EndRun();
    EXPECT_EQ(fs::exists(Data() / "first.stp"), answer.bSaved);
    EXPECT_EQ(fs::exists(Data() / "second.stp"), answer.bSaved);
    if (answer.bSaved)
    {
        EXPECT_TRUE(HoldsImage(Data() / "first.stp", 11));
        EXPECT_TRUE(HoldsImage(Data() / "second.stp", 12));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseAppTickedTest,
                         ::testing::Values(TickedAnswer_t{"Yes", IDYES, true, true},
                                           TickedAnswer_t{"No", IDNO, true, false},
                                           TickedAnswer_t{"Cancel", IDCANCEL, false, false}),
                         [](const ::testing::TestParamInfo<TickedAnswer_t>& info)
                         { return std::string(info.param.pszName); });

TEST(CloseAppSignalTest, ATerminationSignalAsksAboutTheImageAndTheSettingsAreWritten)
{
    if (std::getenv(CHILD_VARIABLE))
        GTEST_SKIP();
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    PrepareProgramFolder(folder.Path());
    CTestChild child(CHILD_VARIABLE, "CloseAppChild.RunsUntilItIsClosed", folder.Path().string());
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForSign());
    ASSERT_EQ(::kill(child.Pid(), SIGTERM), 0);
    const std::string boxes = child.ReadToEnd();
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    EXPECT_EQ(boxes, std::string(SaveQuestion("processed.stp").GetString()) + "\n");
    EXPECT_TRUE(HoldsImage(folder.Path() / "Data" / "processed.stp", 13));
    // The run's settings reached the file as the program ended.
    const std::string settings = ReadWholeFile(folder.Path() / "Ini" / "Zolt.ini");
    EXPECT_NE(settings.find("    Use default drawing settings: 1"), std::string::npos) << settings;
}

TEST(CloseAppSignalTest, ATerminationSignalDuringTheStartupsDetectionScreenClosesItAndTheProgram)
{
    if (std::getenv(CHILD_VARIABLE))
        GTEST_SKIP();
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    PrepareProgramFolder(folder.Path());
    CTestChild child(CHILD_VARIABLE, "CloseAppChild.StartsWithTheDetectionScreen", folder.Path().string());
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForSign());
    ASSERT_EQ(::kill(child.Pid(), SIGTERM), 0);
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited) << "signal " << end.iSignal;
    EXPECT_EQ(end.iExitCode, 0);
    // The closing pass wrote the run's settings.
    const std::string settings = ReadWholeFile(folder.Path() / "Ini" / "Zolt.ini");
    EXPECT_NE(settings.find("    Use default drawing settings: 1"), std::string::npos) << settings;
}

// Started by the test above: the start-up shows its hardware detection screen, which waits for
// the user; the parent is told once it shows.
TEST(CloseAppChild, StartsWithTheDetectionScreen)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by CloseAppSignalTest";
    const fs::path programFolder = ChildArguments(CHILD_VARIABLE).at(0);
    ASSERT_TRUE(CGuiApplication::StartForTests());
    SetRegistryStorePath((programFolder / "registry.ini").string().c_str());
    SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
    bool bSigned = false;
    SetDialogTestHook(
        [&bSigned](CDialog*)
        {
            if (!bSigned)
                bSigned = SignToParent();
        });
    {
        CZoltApp app;
        ZoltStartupOptions_t options = TestStartupOptions(programFolder, "DetectionChild");
        options.bHardwareDetectionScreen = true;
        app.SetStartupOptions(options);
        ASSERT_TRUE(app.InitInstance());
        SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
        app.Run();
    }
    SetDialogTestHook({});
    SetMessageBoxTestHook({});
}

// Started by the test above in a process of its own: a running program with a modified image,
// which the parent ends by a signal. Each box's text goes to the parent.
TEST(CloseAppChild, RunsUntilItIsClosed)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by CloseAppSignalTest";
    const fs::path programFolder = ChildArguments(CHILD_VARIABLE).at(0);
    ASSERT_TRUE(CGuiApplication::StartForTests());
    SetRegistryStorePath((programFolder / "registry.ini").string().c_str());
    SetMessageBoxTestHook(
        [](const MessageBoxParams_t& params)
        {
            const std::string text = std::string(params.strText.GetString()) + "\n";
            EXPECT_EQ(::write(CHILD_WRITE_FD, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            return IDYES;
        });
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        { return CString((programFolder / "Data").string().c_str()) + "/" + dialog.GetInitialFileName(); });
    {
        CZoltApp app;
        app.SetStartupOptions(TestStartupOptions(programFolder, "CloseChild"));
        ASSERT_TRUE(app.InitInstance());
        CImageSTM* pImage = NewImage("processed.stp", 13);
        ASSERT_NE(app.OpenGraphInNewDocument(pImage, true), nullptr);
        SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
        ASSERT_TRUE(SignToParent());
        app.Run();
    }
    SetFileDialogTestHook({});
    SetMessageBoxTestHook({});
}
} // namespace
