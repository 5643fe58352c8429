#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/RecentFavoriteList.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "shell/ZoltView.h"

namespace
{
namespace fs = std::filesystem;

struct Box_t
{
    CString strText;
    CString strCaption;
};

// What an update handler made of an item.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_iEnabled = bOn ? 1 : 0;
        CCmdUI::Enable(bOn);
    }
    int m_iEnabled = -1;
};

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A started program in a folder of its own; its boxes are noted and answered with OK.
class ApplicationCommandsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back({params.strText, params.strCaption});
                return IDOK;
            });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "CommandsTest"));
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            m_pApp->m_prflFavorites = nullptr;
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    CMainFrame* MainFrame() const { return m_pApp->GetMainFrame(); }
    void Command(UINT nID)
    {
        MainFrame()->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    int EnabledState(UINT nID)
    {
        CRecordingCmdUI update(nID);
        update.DoUpdate(MainFrame(), FALSE);
        return update.m_iEnabled;
    }
    CDocument* OpenImage(const CString& strTitle)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(4, 4);
        pImage->SetXAmplitude(CMeasure(10.0, "nm"));
        pImage->SetYAmplitude(CMeasure(10.0, "nm"));
        pImage->SetTitle(strTitle);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        if (!pDoc)
            delete pImage;
        return pDoc;
    }
    std::vector<CString> Favorites() const
    {
        std::vector<CString> arrNames;
        for (int i = 0; i < m_favorites.GetSize(); ++i)
            if (!m_favorites.GetAt(i).IsEmpty())
                arrNames.push_back(m_favorites.GetAt(i));
        return arrNames;
    }
    CString Folder(const char* pszName) const { return (m_folder.Path() / pszName).string().c_str(); }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<Box_t> m_arrBoxes;
    CRecentFavoriteList m_favorites{ZOLT_PROFILE_KEY, "Favorites", "%d", FAVORITE_FOLDERS_COUNT};
};

const UINT FAVORITES_COMMANDS[] = {ID_FAVORITES_ADD,        ID_FAVORITES_SELECT,
                                   ID_FAVORITES_DELETE,     ID_FAVORITE_MRU_FOLDER1,
                                   ID_FAVORITE_MRU_FOLDER5, ID_FAVORITE_MRU_FOLDER10};

TEST_F(ApplicationCommandsTest, WithoutAFavouritesListItsCommandsAreDisabledAndDoNothing)
{
    ASSERT_EQ(m_pApp->m_prflFavorites, nullptr);
    for (UINT nID : FAVORITES_COMMANDS)
    {
        EXPECT_EQ(EnabledState(nID), 0) << nID;
        Command(nID);
    }
    EXPECT_TRUE(m_arrBoxes.empty());

    m_pApp->m_prflFavorites = &m_favorites;
    // The first recent favourite's item is the list's to fill.
    for (UINT nID : FAVORITES_COMMANDS)
        EXPECT_EQ(EnabledState(nID), nID == ID_FAVORITE_MRU_FOLDER1 ? -1 : 1) << nID;
}

TEST_F(ApplicationCommandsTest, AFolderIsAddedOnceAndANetworkPathNever)
{
    m_pApp->m_prflFavorites = &m_favorites;
    for (const char* pszPath : {"/data/a", "/data/b", "/data/a", "/DATA/a"})
        m_pApp->AddFavoriteFolder(pszPath);
    // A folder already there keeps its place; names differ by case.
    EXPECT_EQ(Favorites(), (std::vector<CString>{"/DATA/a", "/data/b", "/data/a"}));
    EXPECT_TRUE(m_arrBoxes.empty());
    for (const char* pszPath : {"\\\\server\\share", "//server/share"})
        m_pApp->AddFavoriteFolder(pszPath);
    EXPECT_EQ(Favorites().size(), 3u);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0].strText, "You cannot add a network path to your favorites.\n");
}

TEST_F(ApplicationCommandsTest, TheRecentFavouritesAreAlphabeticalAndAGoneFolderIsReportedAndLeaves)
{
    fs::create_directory(m_folder.Path() / "alpha");
    fs::create_directory(m_folder.Path() / "Beta");
    m_pApp->m_prflFavorites = &m_favorites;
    for (const char* pszName : {"gone", "Beta", "alpha"})
        m_favorites.Add(Folder(pszName));
    ASSERT_EQ(Favorites(), (std::vector<CString>{Folder("alpha"), Folder("Beta"), Folder("gone")}));
    for (UINT nID : {ID_FAVORITE_MRU_FOLDER1, ID_FAVORITE_MRU_FOLDER2, ID_FAVORITE_MRU_FOLDER4})
        Command(nID);
    EXPECT_TRUE(m_arrBoxes.empty());

    // Most recent first is "alpha", "gone", "Beta"; the menu's third is "gone".
    m_favorites.Add(Folder("gone"));
    m_favorites.Add(Folder("alpha"));
    Command(ID_FAVORITE_MRU_FOLDER3);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strText, Folder("gone"));
    EXPECT_EQ(m_arrBoxes[0].strCaption, "Folder not found");
    EXPECT_EQ(Favorites(), (std::vector<CString>{Folder("alpha"), Folder("Beta")}));
}

TEST(SortFavoriteNames, UsedNamesGoInOrderWithoutCaseAndTheEmptyOnesStayBehind)
{
    CString names[] = {"delta", "Charlie", "bravo", "data", "Data", "", ""};
    SortFavoriteNames(names, 7);
    const CString expected[] = {"bravo", "Charlie", "data", "Data", "delta", "", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(names[i], expected[i]) << i;
    // Only the first names given take part.
    CString partial[] = {"b", "a", "0"};
    SortFavoriteNames(partial, 2);
    EXPECT_EQ(partial[0], "a");
    EXPECT_EQ(partial[2], "0");
}

TEST_F(ApplicationCommandsTest, SavingAllSettingsWritesEveryChangedFile)
{
    struct File_t
    {
        CIniFile* pFile;
        const char* pszName;
    };
    const File_t files[] = {
        {m_pApp->GetIniFile(), "Zolt.ini"},
        {m_pApp->GetFZIniFile(), "Fz.ini"},
        {m_pApp->GetIZIniFile(), "Iz.ini"},
        {m_pApp->GetIVIniFile(), "Iv.ini"},
        {m_pApp->GetZVIniFile(), "Zv.ini"},
        {m_pApp->GetGCIniFile(), "GC.ini"},
        {m_pApp->GetToolbarIniFile(), "Toolbar.ini"},
        {m_pApp->GetControlBarsIniFile(), "ControlBars.ini"},
        {m_pApp->GetPiezoSettingsIniFile(), "PiezoSettings.ini"},
        {m_pApp->GetLeverFile(), "Lever.ini"},
    };
    for (const File_t& file : files)
    {
        ASSERT_NE(file.pFile, nullptr) << file.pszName;
        file.pFile->SetString("Saved by the test", "Key", file.pszName);
    }
    m_pApp->SaveAllIniFiles();
    for (const File_t& file : files)
    {
        EXPECT_FALSE(file.pFile->m_bModified) << file.pszName;
        EXPECT_NE(ReadWholeFile(m_folder.Path() / "Ini" / file.pszName).find(file.pszName), std::string::npos)
            << file.pszName;
    }
}

TEST_F(ApplicationCommandsTest, MinimizeAllMinimisesTheWindowOfEveryDataDocument)
{
    CDocument* pFirst = OpenImage("first.stp");
    CDocument* pSecond = OpenImage("second.stp");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    Command(ID_WINDOW_MINIMIZE_ALL);
    for (const CDocument* pDoc : {pFirst, pSecond})
    {
        const CFrameWnd* pFrame = pDoc->GetFirstView()->GetParentFrame();
        ASSERT_NE(pFrame, nullptr);
        EXPECT_TRUE(pFrame->IsIconic());
    }
}

TEST_F(ApplicationCommandsTest, AResizedViewClearsOnlyTheWindowSizeReadout)
{
    CDocument* pDoc = OpenImage("scan.stp");
    ASSERT_NE(pDoc, nullptr);
    CView* pView = pDoc->GetFirstView();
    CZoltView::ShowWindowSizeInStatus(CRect(10, 20, 310, 220));
    EXPECT_EQ(MainFrame()->GetStatusText(3), "Window's size in pixels: (300, 200)");
    pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(MainFrame()->GetStatusText(3), "");

    MainFrame()->SetStatusText("Scanning", 3, FALSE);
    pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(130, 90));
    EXPECT_EQ(MainFrame()->GetStatusText(3), "Scanning");
}
} // namespace
