#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "platform/win/Registry.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
namespace fs = std::filesystem;

constexpr DWORD OPEN_TEST_BOUND_MS = 20000;
constexpr const char* SCALE_BAR = CGraphicLayerScalebar::SECTION_SETTINGS;
const char CONTINUE_QUESTION[] = "Last file could not be loaded.\nContinue loading?";

// A whole start-up in a program folder of its own, with the registry in that folder, boxes and
// file dialogs answered by hooks.
class OpenDocumentsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        fs::create_directories(Data());
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return params.strText == CONTINUE_QUESTION ? m_iContinueAnswer : IDOK;
            });
        m_options = TestStartupOptions(m_folder.Path(), "OpenTest");
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(m_options);
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
    }
    void TearDown() override
    {
        SetFileDialogTestHook({});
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

    // An image of rows x columns with a ramp of values.
    static void FillImage(CImageSTM* pImage, int rows, int columns)
    {
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = r * columns + c;
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(100.0, "nm"));
    }
    // Its native file.
    static std::string WriteImage(const fs::path& path, int rows = 8, int columns = 8)
    {
        CImageSTM image;
        FillImage(&image, rows, columns);
        EXPECT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(&image, path.string().c_str()));
        return path.string();
    }
    // A file saved with its view settings: a scale bar at the top right, half the image wide.
    static std::string WriteImageWithScaleBar(const fs::path& path)
    {
        CImageSTM image;
        FillImage(&image, 8, 8);
        CImageHeader* pHeader = image.GetHeader();
        pHeader->SetRealPoint(SCALE_BAR, "Position", 0.8, 0.1);
        pHeader->SetNumber(SCALE_BAR, "Size X", 0.5);
        pHeader->SetNumber(SCALE_BAR, "Size Y", 0.3);
        pHeader->SetColor(SCALE_BAR, "Color", RGB(0, 128, 255));
        pHeader->SetBool(SCALE_BAR, "Default Color", false);
        image.SetSaveViewSettings(true);
        EXPECT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(&image, path.string().c_str()));
        return path.string();
    }
    // The image the file holds; null when it holds none.
    static std::unique_ptr<CImageSTM> ReadImage(const fs::path& path)
    {
        CZoltStream stream;
        if (!stream.Open(path.string().c_str()))
            return nullptr;
        CGraph* pGraph = nullptr;
        int iCount = 0;
        const CGraphReader reader;
        reader.ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE);
        if (pGraph && !pGraph->IsImageSTM())
        {
            delete pGraph;
            pGraph = nullptr;
        }
        return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(pGraph));
    }

    std::vector<CDocument*> ImageDocuments() const
    {
        return m_pApp->m_pDocTemplateSTM ? m_pApp->m_pDocTemplateSTM->GetDocuments()
                                         : std::vector<CDocument*>();
    }
    bool BoxShown(const CString& text) const
    {
        for (const CString& box : m_arrBoxes)
            if (box.Find(text) >= 0)
                return true;
        return false;
    }
    int CountBoxes(const CString& text) const
    {
        int count = 0;
        for (const CString& box : m_arrBoxes)
            count += box == text ? 1 : 0;
        return count;
    }
    CMainFrame* MainFrame() const { return m_pApp->GetMainFrame(); }

    CTemporaryFolder m_folder;
    ZoltStartupOptions_t m_options;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<CString> m_arrBoxes;
    int m_iContinueAnswer = IDYES;
};

TEST_F(OpenDocumentsTest, AnOpenedImageGoesIntoOneImageDocumentWithTheImageMenu)
{
    const std::string path = WriteImage(Data() / "scan.stp");
    ASSERT_NE(m_pApp->OpenDocumentFile(path.c_str()), nullptr);
    PumpPendingMessages();
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    const std::vector<CDocument*> documents = ImageDocuments();
    ASSERT_EQ(documents.size(), 1u);
    auto* pDoc = dynamic_cast<CSTMDoc*>(documents[0]);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(pDoc->GetGraph(), nullptr);
    EXPECT_TRUE(pDoc->GetGraph()->IsImageSTM());
    EXPECT_EQ(pDoc->GetTitle(), pDoc->GetGraph()->GetTitle());
    EXPECT_TRUE(pDoc->GetTitle().Find("scan.stp") >= 0);
    auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    auto* pFrame = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_NE(pFrame, nullptr);
    // The image windows share the template's menu, built once.
    CZoltMultiDocTemplate* pTemplate = m_pApp->m_pDocTemplateSTM;
    EXPECT_TRUE(pTemplate->m_bMenuHandleIsIni);
    ASSERT_NE(pTemplate->m_hMenuShared, nullptr);
    EXPECT_EQ(pFrame->m_hMenuShared, pTemplate->m_hMenuShared);
    const HMENU hFirstMenu = pTemplate->m_hMenuShared;
    ASSERT_NE(m_pApp->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(pTemplate->m_hMenuShared, hFirstMenu);
    EXPECT_EQ(ImageDocuments().size(), 2u);
    ASSERT_NE(m_pApp->GetRecentFileList(), nullptr);
    EXPECT_EQ(m_pApp->GetRecentFileList()->GetAt(0), CString(path.c_str()));
    EXPECT_EQ(m_pApp->GetRecentFileList()->GetCount(), 1);
    // Closing the frame closes its document.
    pFrame->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocuments().size(), 1u);
}

TEST_F(OpenDocumentsTest, AnImageOpensWithTheScaleBarOfItsFile)
{
    const std::string path = WriteImageWithScaleBar(Data() / "bar.stp");
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetLayerCount(), 3);
    const CGraphicLayerScalebar* pBar = pView->GetScaleBarLayer();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetPosition().x, 0.8);
    EXPECT_EQ(pBar->GetPosition().y, 0.1);
    EXPECT_EQ(pBar->GetSizeX(), 0.5);
    EXPECT_EQ(pBar->GetSizeY(), 0.3);
    EXPECT_EQ(pBar->GetColor(), RGB(0, 128, 255));
    EXPECT_FALSE(pBar->GetDefaultColor());

    // The view is the one that shows the image, but not to a worker.
    const CGraph* pGraph = pDoc->GetGraph();
    EXPECT_EQ(m_pApp->FindViewOfGraph(pGraph), pView);
    CImageSTM other;
    EXPECT_EQ(m_pApp->FindViewOfGraph(&other), nullptr);
    const CView* pFromWorker = pView;
    std::thread worker([&] { pFromWorker = m_pApp->FindViewOfGraph(pGraph); });
    worker.join();
    EXPECT_EQ(pFromWorker, nullptr);
}

TEST_F(OpenDocumentsTest, ANewImageViewShowsItsScaleBarAsTheSettingsSay)
{
    const std::string path = WriteImage(Data() / "plain.stp");
    // The shipped defaults hide it, and taking the key from them is no news worth a box.
    for (const bool bShown : {false, true})
    {
        if (bShown)
            m_pApp->GetIniFile()->SetBool("Representation Settings", "Show scalebar by default", true);
        CDocument* pDoc = m_pApp->OpenDocumentFile(path.c_str());
        ASSERT_NE(pDoc, nullptr);
        auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
        ASSERT_NE(pView, nullptr);
        ASSERT_EQ(pView->GetLayerCount(), 3);
        EXPECT_EQ(pView->GetLayer(0)->GetName(), "Base Image");
        ASSERT_NE(pView->GetScaleBarLayer(), nullptr);
        EXPECT_EQ(pView->GetScaleBarLayer()->IsActive() != FALSE, bShown);
        EXPECT_EQ(pView->GetLayer(2)->GetName(), "Contours");
        // A file without scale-bar settings opens with the defaults.
        EXPECT_EQ(pView->GetScaleBarLayer()->GetPosition().x, 0.2);
        EXPECT_EQ(pView->GetScaleBarLayer()->GetPosition().y, 0.9);
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(OpenDocumentsTest, ASaveWithoutViewSettingsLeavesNoScaleBarBehind)
{
    const std::string path = WriteImageWithScaleBar(Data() / "bar.stp");
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    auto* pImage = static_cast<CImageSTM*>(pDoc->GetGraph());
    ASSERT_TRUE(pImage->GetHeader()->HasSection(SCALE_BAR));

    const fs::path plain = Data() / "plain.stp";
    ASSERT_TRUE(pDoc->SaveToFile(plain.string().c_str()));
    EXPECT_FALSE(pImage->GetHeader()->HasSection(SCALE_BAR));
    std::unique_ptr<CImageSTM> pSaved = ReadImage(plain);
    ASSERT_NE(pSaved, nullptr);
    EXPECT_FALSE(pSaved->GetHeader()->HasSection(SCALE_BAR));

    // With the view settings the scale bar goes in as the view holds it now.
    pView->GetScaleBarLayer()->SetPosition(CRealPoint(0.4, 0.7));
    const fs::path withView = Data() / "with view.stp";
    ASSERT_TRUE(pDoc->SaveToFileWithView(withView.string().c_str(), true));
    pSaved = ReadImage(withView);
    ASSERT_NE(pSaved, nullptr);
    const CRealPoint position = pSaved->GetHeader()->GetRealPoint(SCALE_BAR, "Position");
    EXPECT_EQ(position.x, 0.4);
    EXPECT_EQ(position.y, 0.7);
    EXPECT_EQ(pSaved->GetHeader()->GetNumber(SCALE_BAR, "Size X"), 0.5);
}

TEST_F(OpenDocumentsTest, TheFileOpenCommandShowsTheBrowserAndOpensNothing)
{
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    PumpPendingMessages();
    EXPECT_NE(m_pApp->GetBrowserFrame(), nullptr);
    EXPECT_TRUE(ImageDocuments().empty());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(OpenDocumentsTest, ADroppedImageOpensInOneImageDocument)
{
    const std::string path = WriteImage(Data() / "dropped.stp");
    const HDROP hDrop = CreateDrop({CString(path.c_str())}, POINT{10, 10});
    ASSERT_NE(hDrop, nullptr);
    MainFrame()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocuments().size(), 1u);
    EXPECT_TRUE(m_arrBoxes.empty());
    // The handler freed the drop.
    EXPECT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(OpenDocumentsTest, TheFileOfASecondStartIsOpenedByTheRunningInstance)
{
    const std::string path = WriteImage(Data() / "second start.stp");
    CShellOpenEndpoint second(GetShellOpenFolder(), m_options.strShellOpenName);
    ASSERT_EQ(second.Listen([](const CString&) {}), SHELL_OPEN_OTHER_INSTANCE);
    const CString command = "Open(" + CString(path.c_str()) + ")";
    const DWORD dwSent =
        RunOnWorkerWithEvents([&second, command] { return static_cast<DWORD>(second.SendCommand(command)); });
    EXPECT_EQ(dwSent, static_cast<DWORD>(TRUE));
    EXPECT_TRUE(PumpMessagesUntil([this] { return ImageDocuments().size() == 1; }, OPEN_TEST_BOUND_MS));
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(m_pApp->IsRepresentationMode());
}

TEST_F(OpenDocumentsTest, AFolderOpensEveryImageAndAsksAfterTheDamagedFile)
{
    const fs::path folder = Data() / "folder";
    fs::create_directories(folder / "sub");
    WriteImage(folder / "a.stp");
    WriteImage(folder / "sub" / "b.stp");
    std::ofstream(folder / "damaged.stp", std::ios::binary)
        << "Zolt file copyright ZQK\r\nZlt Image file\r\n[Gen";
    // A link back to the folder is not walked again.
    fs::create_directory_symlink(folder, folder / "sub" / "loop");
    const HDROP hDrop = CreateDrop({CString(folder.string().c_str())}, POINT{0, 0});
    MainFrame()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocuments().size(), 2u);
    EXPECT_GE(CountBoxes(CONTINUE_QUESTION), 1);
    EXPECT_TRUE(BoxShown("Could not open the file") || BoxShown("unknown format"));
}

TEST_F(OpenDocumentsTest, NoAfterTheDamagedFileStopsTheWalkOfItsFolder)
{
    const fs::path folder = Data() / "stop";
    fs::create_directories(folder);
    std::ofstream(folder / "damaged.stp", std::ios::binary) << "not an image";
    m_iContinueAnswer = IDNO;
    EXPECT_EQ(m_pApp->OpenFolder(folder.string().c_str(), TRUE), nullptr);
    EXPECT_EQ(CountBoxes(CONTINUE_QUESTION), 1);
    EXPECT_TRUE(ImageDocuments().empty());
}

TEST_F(OpenDocumentsTest, ADeletedRecentFileShowsItsErrorAndStaysInTheList)
{
    const std::string path = WriteImage(Data() / "recent.stp");
    ASSERT_NE(m_pApp->OpenDocumentFile(path.c_str()), nullptr);
    CRecentFileList* pList = m_pApp->GetRecentFileList();
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetAt(0), CString(path.c_str()));
    fs::remove(path);
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));
    EXPECT_TRUE(BoxShown(CString("Could not find the file ") + path.c_str()));
    EXPECT_EQ(pList->GetAt(0), CString(path.c_str()));
    EXPECT_EQ(ImageDocuments().size(), 1u);
}

TEST_F(OpenDocumentsTest, ShellCommandsOpenTheFileOrTheDataSetAndRefuseOthers)
{
    const std::string path = WriteImage(Data() / "dde.stp");
    m_pApp->OnAcquisition();
    EXPECT_TRUE(m_pApp->OnDDECommand(CString("Open(") + path.c_str() + ")"));
    EXPECT_TRUE(m_pApp->IsRepresentationMode());
    EXPECT_EQ(ImageDocuments().size(), 1u);
    // A data set that the file does not hold is reported.
    EXPECT_TRUE(m_pApp->OnDDECommand(CString("Open(") + path.c_str() + "*2)"));
    EXPECT_TRUE(BoxShown("The specified data could not be read"));
    EXPECT_EQ(ImageDocuments().size(), 1u);
    EXPECT_TRUE(m_pApp->OnDDECommand("Open"));
    EXPECT_TRUE(BoxShown("Could not find the file "));
    EXPECT_FALSE(m_pApp->OnDDECommand("Print(/data/a.stp)"));
    EXPECT_FALSE(m_pApp->OnDDECommand("Open(" + CString('a', SHELL_OPEN_MAX_COMMAND_LENGTH) + ")"));
}

TEST_F(OpenDocumentsTest, AGroupFileThatIsNoGroupIsRefusedOnceWithItsMessage)
{
    const fs::path group = Data() / "set.zq";
    std::ofstream(group, std::ios::binary) << "group";
    EXPECT_EQ(m_pApp->OpenDocumentFile(group.string().c_str()), nullptr);
    EXPECT_EQ(CountBoxes("Wrong file type\n(" + CString(group.string().c_str()) + ")"), 1);
}

TEST_F(OpenDocumentsTest, TheMultipleDataSettingReadsOlderValuesAndStoresTheAnswer)
{
    CIniFile* pIni = m_pApp->GetIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetString("Representation Settings", "Extract multiple file to folder", "Yes");
    EXPECT_EQ(m_pApp->GetExtractMultipleSetting(), "Extract and load");
    EXPECT_EQ(m_pApp->GetExtractMultipleMode(), 3);
    pIni->SetString("Representation Settings", "Extract multiple file to folder", "No");
    EXPECT_EQ(m_pApp->GetExtractMultipleMode(), 2);
    pIni->SetString("Representation Settings", "Extract multiple file to folder", "load");
    EXPECT_EQ(m_pApp->GetExtractMultipleMode(), 4);
    pIni->SetBool("Representation Settings", "Show Message To Extract multiple file to folder", true);
    pIni->SetString("Representation Settings", "Extract multiple file to folder", "Load");
    EXPECT_EQ(m_pApp->GetExtractMultipleSetting(), "Ask");
    m_pApp->SaveExtractMultipleMode(2);
    EXPECT_EQ(m_pApp->GetExtractMultipleSetting(), "Load");
    EXPECT_FALSE(pIni->HasKey("Representation Settings", "Show Message To Extract multiple file to folder"));
    m_pApp->SaveExtractMultipleMode(0);
    EXPECT_EQ(m_pApp->GetExtractMultipleSetting(), "Load");
}

TEST(OpenErrorTexts, EveryResultCodeHasItsMessage)
{
    EXPECT_EQ(CZoltApp::GetOpenErrorText(0, "x"), "");
    EXPECT_EQ(CZoltApp::GetOpenErrorText(2, "/d/a.stp"), "Could not find the file /d/a.stp");
    EXPECT_EQ(CZoltApp::GetOpenErrorText(4, "x"), "The file has an unknown format");
    EXPECT_EQ(CZoltApp::GetOpenErrorText(8, "x"), "");
    EXPECT_EQ(CZoltApp::GetOpenErrorText(11, "x"), "The specified data could not be read");
    EXPECT_EQ(CZoltApp::GetOpenErrorText(12, "x"), "");
}
} // namespace

namespace
{
struct MenuItem_t
{
    UINT nID;
    CString strText;
    bool bGrayed;
};

// The File menu of the menu bar the frame shows now, as it looks once it has been opened.
std::vector<MenuItem_t> OpenFileMenu(CMainFrame* pFrame)
{
    std::vector<MenuItem_t> items;
    CMenu* pBar = pFrame->GetMenu();
    CMenu* pFile = pBar ? pBar->GetSubMenu(0) : nullptr;
    if (!pFile)
        return items;
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->GetSafeHmenu()), 0);
    for (int i = 0; i < pFile->GetMenuItemCount(); ++i)
    {
        CString strText;
        pFile->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        const UINT nState = pFile->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({pFile->GetMenuItemID(i), strText, (nState & MF_GRAYED) != 0});
    }
    return items;
}

std::vector<MenuItem_t> RecentItems(const std::vector<MenuItem_t>& items)
{
    std::vector<MenuItem_t> recent;
    for (const MenuItem_t& item : items)
        if (item.nID >= ID_FILE_MRU_FILE1 && item.nID <= ID_FILE_MRU_LAST)
            recent.push_back(item);
    return recent;
}
} // namespace

TEST_F(OpenDocumentsTest, TheFileMenuListsTheRecentFilesAndOpensTheOneChosen)
{
    CMainFrame* pFrame = m_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    std::vector<MenuItem_t> recent = RecentItems(OpenFileMenu(pFrame));
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].strText, "Recent File");
    EXPECT_TRUE(recent[0].bGrayed);

    const std::string first = WriteImage(Data() / "first.stp");
    const std::string second = WriteImage(Data() / "R&D.stp");
    ASSERT_NE(m_pApp->OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_NE(m_pApp->OpenDocumentFile(second.c_str()), nullptr);
    // Opened a second time, the menu shows each file once, newest first; the image windows'
    // menu is the one shown now.
    OpenFileMenu(pFrame);
    const std::vector<MenuItem_t> items = OpenFileMenu(pFrame);
    recent = RecentItems(items);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].nID, ID_FILE_MRU_FILE1);
    EXPECT_EQ(recent[0].strText, CString("&1 ") + (Data() / "R&&D.stp").string().c_str());
    EXPECT_EQ(recent[1].nID, ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(recent[1].strText, CString("&2 ") + first.c_str());
    EXPECT_FALSE(recent[0].bGrayed);
    EXPECT_FALSE(recent[1].bGrayed);
    EXPECT_EQ(items.back().nID, ID_APP_EXIT);

    // Choosing the second entry opens that file, which moves to the front.
    pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    EXPECT_EQ(ImageDocuments().size(), 3u);
    recent = RecentItems(OpenFileMenu(pFrame));
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].strText, CString("&1 ") + first.c_str());
}

TEST_F(OpenDocumentsTest, SaveAsProposesTheNameOfTheOpenedFileAndTheSavedFileBecomesTheMostRecent)
{
    const std::string path = WriteImage(Data() / "surface.stp");
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    std::vector<CString> arrProposed;
    const std::string saved = (Data() / "surface flattened.stp").string();
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            arrProposed.push_back(dialog.GetInitialFileName());
            return CString(saved.c_str());
        });
    pView->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    PumpPendingMessages();
    EXPECT_EQ(arrProposed, std::vector<CString>{"surface"});
    ASSERT_NE(ReadImage(saved), nullptr);
    EXPECT_EQ(pDoc->GetPathName(), CString(saved.c_str()));
    EXPECT_EQ(pDoc->GetTitle().Find("surface flattened.stp"), 0);
    CRecentFileList* pList = m_pApp->GetRecentFileList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetAt(0), CString(saved.c_str()));
    EXPECT_EQ(pList->GetAt(1), CString(path.c_str()));

    // The next Save As proposes the new name; an export is no file the list opens.
    pView->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(arrProposed.back(), "surface flattened");
    EXPECT_TRUE(pView->SaveImageAs((Data() / "surface.txt").string().c_str(), 5, 0, 0, 0));
    EXPECT_EQ(pList->GetAt(0), CString(saved.c_str()));

    // A file deep in folders, whose window title is cut short, is proposed by its name as well.
    fs::path deep = Data();
    for (int i = 0; i < 5; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string deepPath = WriteImage(deep / "deep scan.stp");
    CDocument* pDeep = m_pApp->OpenDocumentFile(deepPath.c_str());
    ASSERT_NE(pDeep, nullptr);
    ASSERT_EQ(pDeep->GetTitle().Right(3), "...");
    pDeep->GetFirstView()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(arrProposed.back(), "deep scan");
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(OpenDocumentsTest, NewWindowsCascadeInsideTheMainFramesClientAndStartAgainAtItsCorner)
{
    CWnd* pClient = CWnd::FromHandle(MainFrame()->m_hWndMDIClient);
    ASSERT_NE(pClient, nullptr);
    CRect rectArea;
    pClient->GetClientRect(&rectArea);
    ASSERT_FALSE(rectArea.IsRectEmpty());
    const auto PlaceOf = [pClient](CDocument* pDoc)
    {
        CRect rect;
        if (pDoc && pDoc->GetFirstView())
        {
            pDoc->GetFirstView()->GetParentFrame()->GetWindowRect(&rect);
            pClient->ScreenToClient(&rect);
        }
        return rect;
    };
    // Images of every shape, and a curve among them, until the cascade has come back to the corner.
    std::vector<CRect> arrPlaces;
    int nCorners = 0;
    for (int i = 0; i < 40 && nCorners < 2; ++i)
    {
        const std::string path =
            WriteImage(Data() / ("scan" + std::to_string(i) + ".stp"), 8 + 8 * (i % 3), 8);
        CDocument* pDoc = nullptr;
        if (i == 2)
        {
            auto* pCurve = new CCurve("nm", "nA", 0);
            pCurve->SetSize(1, 3, true);
            for (int j = 0; j < 3; ++j)
                pCurve->SetPoint(0, j, j, j * j);
            pCurve->UpdateLimits(false);
            pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        }
        else
            pDoc = m_pApp->OpenDocumentFile(path.c_str());
        ASSERT_NE(pDoc, nullptr);
        PumpPendingMessages();
        const CRect rect = PlaceOf(pDoc);
        EXPECT_GE(rect.left, 0) << i;
        EXPECT_GE(rect.top, 0) << i;
        EXPECT_LE(rect.right, rectArea.right) << i;
        EXPECT_LE(rect.bottom, rectArea.bottom) << i;
        nCorners += rect.left == 0 && rect.top == 0 ? 1 : 0;
        arrPlaces.push_back(rect);
    }
    ASSERT_EQ(nCorners, 2);
    ASSERT_GE(arrPlaces.size(), 3u);
    const int iStep = arrPlaces[1].left;
    EXPECT_GT(iStep, 0);
    for (std::size_t i = 1; i + 1 < arrPlaces.size(); ++i)
    {
        EXPECT_EQ(arrPlaces[i].left, arrPlaces[i - 1].left + iStep) << i;
        EXPECT_EQ(arrPlaces[i].top, arrPlaces[i - 1].top + iStep) << i;
    }
    // The cascade started again near the client's edge, not at once: the frame decides by its size
    // before its view has laid it out, which can be larger than the one it settles at.
    const CRect& last = arrPlaces[arrPlaces.size() - 2];
    EXPECT_TRUE(last.bottom > rectArea.bottom * 3 / 4 || last.right > rectArea.right * 3 / 4);

    // With every window closed the next one opens at the corner again.
    for (CDocument* pDoc : ImageDocuments())
        pDoc->OnCloseDocument();
    for (CDocument* pDoc : m_pApp->m_pDocTemplateCurve->GetDocuments())
        pDoc->OnCloseDocument();
    PumpPendingMessages();
    ASSERT_EQ(MainFrame()->MDIGetActive(), nullptr);
    CDocument* pDoc = m_pApp->OpenDocumentFile((Data() / "scan0.stp").string().c_str());
    PumpPendingMessages();
    EXPECT_EQ(PlaceOf(pDoc).left, 0);
    EXPECT_EQ(PlaceOf(pDoc).top, 0);
}
