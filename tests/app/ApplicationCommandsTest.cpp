#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "app/GeneralRepresentationSettingsPage.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/AboutDialog.h"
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
        // The tests hand the application a list of their own.
        ASSERT_NE(m_pApp->m_prflFavorites, nullptr);
        delete m_pApp->m_prflFavorites;
        m_pApp->m_prflFavorites = nullptr;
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
    // The first recent favourite's item is the list's to fill: with no favourite it stays disabled.
    for (UINT nID : FAVORITES_COMMANDS)
        EXPECT_EQ(EnabledState(nID), nID == ID_FAVORITE_MRU_FOLDER1 ? 0 : 1) << nID;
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

TEST_F(ApplicationCommandsTest, TheFavouritesAreWrittenAtExitAndReadAtTheNextStart)
{
    m_pApp->m_prflFavorites =
        new CRecentFavoriteList(ZOLT_PROFILE_KEY, "Favorites", "%d", FAVORITE_FOLDERS_COUNT);
    for (const char* pszPath : {"/data/old", "/data/new"})
        m_pApp->AddFavoriteFolder(pszPath);
    m_pApp->ExitInstance();
    m_pApp.reset();
    PumpPendingMessages();

    m_pApp = std::make_unique<CZoltApp>();
    m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "CommandsTest"));
    ASSERT_TRUE(m_pApp->InitInstance());
    PumpPendingMessages();
    ASSERT_NE(m_pApp->m_prflFavorites, nullptr);
    EXPECT_EQ(m_pApp->m_prflFavorites->GetAt(0), "/data/new");
    EXPECT_EQ(m_pApp->m_prflFavorites->GetAt(1), "/data/old");
    EXPECT_EQ(m_pApp->m_prflFavorites->GetCount(), 2);
    // The list is the application's again: its exit deletes it.
    m_pApp->ExitInstance();
    m_pApp.reset();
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

TEST_F(ApplicationCommandsTest, TheCurveKindsReachTheProgramsSettingsFilesByKind)
{
    const CIniFile* const tpExpected[CURVE_KIND_COUNT] = {m_pApp->GetFZIniFile(), m_pApp->GetIZIniFile(),
                                                          m_pApp->GetIVIniFile(), m_pApp->GetZVIniFile(),
                                                          m_pApp->GetGCIniFile()};
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        ASSERT_NE(tpExpected[iKind], nullptr) << iKind;
        EXPECT_EQ(GetCurveIniFile(iKind), tpExpected[iKind]) << iKind;
    }
    EXPECT_EQ(GetCurveIniFile(CURVE_KIND_COUNT), nullptr);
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

namespace
{
std::vector<CString> WindowListTexts(CDialog* pDialog)
{
    std::vector<CString> arrTexts;
    const auto* pList = dynamic_cast<CListBox*>(pDialog->GetDlgItem(IDC_LIST_MORE_WINDOWS));
    for (int i = 0; pList && i < pList->GetCount(); ++i)
    {
        CString strText;
        pList->GetText(i, strText);
        arrTexts.push_back(strText);
    }
    return arrTexts;
}

CString ScanName(int i)
{
    CString strName;
    strName.Format("scan%02d.stp", i);
    return strName;
}

bool ItemEnabled(CDialog* pDialog, int nID)
{
    const CWnd* pItem = pDialog->GetDlgItem(nID);
    return pItem && pItem->IsWindowEnabled();
}

// The user's choice in the window list, as the list tells its dialog.
void ChooseWindows(CDialog* pDialog, std::initializer_list<int> items)
{
    auto* pList = dynamic_cast<CListBox*>(pDialog->GetDlgItem(IDC_LIST_MORE_WINDOWS));
    ASSERT_NE(pList, nullptr);
    pList->SetSel(-1, FALSE);
    for (int i : items)
        pList->SetSel(i, TRUE);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_MORE_WINDOWS, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pList->m_hWnd));
}
} // namespace

TEST_F(ApplicationCommandsTest, MoreWindowsListsTenWindowsAndActivatesSavesAndClosesTheChosenOnes)
{
    std::vector<CDocument*> arrDocs;
    for (int i = 9; i >= 0; --i)
    {
        const CString strTitle = ScanName(i);
        CDocument* pDoc = OpenImage(strTitle);
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetPathName(Folder(strTitle), FALSE);
        arrDocs.push_back(pDoc);
    }
    PumpPendingMessages();
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(MainFrame());
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->GetMDIChildren().size(), 10u);
    std::vector<CString> arrAsked;
    RecordMessageBoxes(&arrAsked, IDNO);

    std::vector<CString> arrShown;
    std::vector<CString> arrAfterClose;
    bool bStillOpen = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            arrShown = WindowListTexts(pDialog);
            // The active window, the last opened, is chosen: only it can be activated.
            EXPECT_TRUE(ItemEnabled(pDialog, IDC_ACTIVATE));
            EXPECT_TRUE(ItemEnabled(pDialog, IDC_CLOSE));
            ChooseWindows(pDialog, {3, 4});
            EXPECT_FALSE(ItemEnabled(pDialog, IDC_ACTIVATE));
            EXPECT_TRUE(ItemEnabled(pDialog, IDC_SAVE));
            ChooseWindows(pDialog, {});
            EXPECT_FALSE(ItemEnabled(pDialog, IDC_SAVE));
            // Nothing chosen: the buttons' commands do nothing.
            for (int nID : {IDC_ACTIVATE, IDC_SAVE, IDC_CLOSE})
                pDialog->SendMessage(WM_COMMAND, nID);
            EXPECT_EQ(pFrame->GetMDIChildren().size(), 10u);

            ChooseWindows(pDialog, {7});
            pDialog->SendMessage(WM_COMMAND, IDC_ACTIVATE);
            EXPECT_EQ(static_cast<CFrameWnd*>(pFrame->MDIGetActive()),
                      arrDocs[2]->GetFirstView()->GetParentFrame());

            // "Select All" leaves the buttons as they were until the next change.
            ChooseWindows(pDialog, {});
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_SELECT_ALL);
            EXPECT_FALSE(ItemEnabled(pDialog, IDC_SAVE));
            pDialog->SendMessage(WM_COMMAND, IDC_SAVE);

            // Closing a modified window asks as its own close does; No lets it go.
            arrDocs[0]->SetModifiedFlag(TRUE);
            ChooseWindows(pDialog, {0, 9});
            pDialog->SendMessage(WM_COMMAND, IDC_CLOSE);
            arrAfterClose = WindowListTexts(pDialog);

            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_SELECT_ALL);
            pDialog->SendMessage(WM_COMMAND, IDC_CLOSE);
            bStillOpen = pDialog->IsWindowVisible() != FALSE;
            if (bStillOpen)
                pDialog->EndDialog(IDCANCEL);
        });
    Command(ID_WINDOW_MORE);
    SetDialogTestHook({});

    ASSERT_EQ(arrShown.size(), 10u);
    for (size_t i = 0; i < arrShown.size(); ++i)
        EXPECT_NE(arrShown[i].Find(ScanName(static_cast<int>(i))), -1) << arrShown[i];
    // Every document was saved to its file.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(fs::exists(m_folder.Path() / ScanName(i).GetString())) << i;
    // Only the modified one asked, by its name as an image window names it.
    ASSERT_EQ(arrAsked.size(), 1u);
    EXPECT_EQ(arrAsked[0], "Save changes to scan09?");
    ASSERT_EQ(arrAfterClose.size(), 8u);
    EXPECT_NE(arrAfterClose.front().Find("scan01.stp"), -1);
    // The last close emptied the list, and the list closed itself.
    EXPECT_FALSE(bStillOpen);
    EXPECT_TRUE(pFrame->GetMDIChildren().empty());
}

TEST_F(ApplicationCommandsTest, TheGeneralSettingsPageStoresTheSessionTypeAndTheFilters)
{
    CIniFile* pIni = m_pApp->GetIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetString("Representation Settings", "Default extension for browser", "CITS File Type");
    pIni->SetBool("Representation Settings", "Show Zolt questions", true);
    unsigned int uStored = 0;
    ASSERT_NE(ReadBrowserFiltersForDll(&uStored), 0);

    CGeneralRepresentationSettingsPage page;
    CPropertySheet sheet("Representation Settings", MainFrame());
    sheet.AddPage(&page);
    int iShownType = -1;
    bool bQuestions = false;
    std::vector<bool> arrTicked;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pCombo = dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_COMBO_DEFAULT_EXTENSION_FILE));
            ASSERT_NE(pCombo, nullptr);
            EXPECT_EQ(pCombo->GetCount(), 21);
            iShownType = pCombo->GetCurSel();
            bQuestions = page.IsDlgButtonChecked(IDC_ASK_QUESTIONS) == BST_CHECKED;
            for (int nID :
                 {IDC_CHECK_FILTER_PLANE_DLL, IDC_CHECK_FILTER_DERIVATIVE_DLL, IDC_CHECK_FILTER_REVERSE_DLL,
                  IDC_CHECK_FILTER_FLATTEN_DLL, IDC_CHECK_FILTER_EQUALIZE_DLL})
                arrTicked.push_back(page.IsDlgButtonChecked(nID) == BST_CHECKED);
            pCombo->SetCurSel(18);
            page.CheckDlgButton(IDC_ASK_QUESTIONS, BST_UNCHECKED);
            page.CheckDlgButton(IDC_CHECK_FILTER_PLANE_DLL, BST_UNCHECKED);
            page.CheckDlgButton(IDC_CHECK_FILTER_REVERSE_DLL, BST_CHECKED);
            page.CheckDlgButton(IDC_CHECK_FILTER_EQUALIZE_DLL, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    SetDialogTestHook({});

    EXPECT_EQ(iShownType, 2);
    EXPECT_TRUE(bQuestions);
    // A first run: the mask 1 is written and only "Plane" shows ticked.
    EXPECT_EQ(arrTicked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(pIni->GetString("Representation Settings", "Default extension for browser"),
              "Zolt session file File Type");
    EXPECT_FALSE(pIni->GetBool("Representation Settings", "Show Zolt questions"));
    EXPECT_EQ(MainFrame()->GetDefaultImageType(), 18);
    EXPECT_NE(ReadWholeFile(m_folder.Path() / "Ini" / "Zolt.ini").find("Zolt session file File Type"),
              std::string::npos);
    uStored = 0;
    ASSERT_EQ(ReadBrowserFiltersForDll(&uStored), 0);
    EXPECT_EQ(uStored, THUMBNAIL_FILTER_REVERSE | THUMBNAIL_FILTER_EQUALIZE);
}

TEST_F(ApplicationCommandsTest, TheAboutBoxIsSixTenthsOfTheScreenCentredOverTheMainWindowAndAClickClosesIt)
{
    EXPECT_EQ(CAboutDialog::GetBoxSize(1920, 1080), CSize(1152, 864));
    EXPECT_EQ(CAboutDialog::GetBoxSize(1280, 1024), CSize(768, 576));

    CRect rcParent;
    MainFrame()->GetClientRect(&rcParent);
    CRect rcBox;
    bool bBackground = false;
    bool bZoomDone = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pAbout = dynamic_cast<CAboutDialog*>(pDialog);
            ASSERT_NE(pAbout, nullptr);
            pDialog->GetWindowRect(&rcBox);
            bBackground = pAbout->HasBackground();
            // The first paint zooms in; later ones draw the picture once.
            bZoomDone = pAbout->IsFirstPaint();
            pDialog->SendMessage(WM_PAINT);
            bZoomDone = bZoomDone && !pAbout->IsFirstPaint();
            pDialog->SendMessage(WM_PAINT);
            pDialog->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        });
    Command(ID_APP_ABOUT);
    SetDialogTestHook({});
    CClientDC dcScreen(nullptr);
    const CSize size =
        CAboutDialog::GetBoxSize(dcScreen.GetDeviceCaps(HORZRES), dcScreen.GetDeviceCaps(VERTRES));
    EXPECT_EQ(rcBox.Width(), size.cx);
    EXPECT_EQ(rcBox.Height(), size.cy);
    EXPECT_EQ(rcBox.left, (rcParent.Width() - size.cx) / 2);
    EXPECT_EQ(rcBox.top, (rcParent.Height() - size.cy) / 2);
    EXPECT_TRUE(bBackground);
    EXPECT_TRUE(bZoomDone);
    EXPECT_TRUE(m_arrBoxes.empty());

    // Without its picture the box warns once and still opens.
    fs::remove(m_folder.Path() / "Ini" / "SPM1.BMP");
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bBackground = static_cast<CAboutDialog*>(pDialog)->HasBackground();
            pDialog->EndDialog(IDOK);
        });
    Command(ID_APP_ABOUT);
    SetDialogTestHook({});
    EXPECT_FALSE(bBackground);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strCaption, "Warning");
    EXPECT_EQ(m_arrBoxes[0].strText.Find("Cannot load "), 0);
}
