#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Environment.h"
#include "common/TemporaryFolder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/ShellItemMenu.h"
#include "platform/ui/SystemIcons.h"
#include "ui/FrameTest.h"

namespace fs = std::filesystem;

namespace
{
constexpr UINT IDC_PROBE_FILES = 0x7E21;

class CFilesDialog : public CDialog
{
public:
    CFilesDialog()
    {
        SetTemplateSize(300, 200);
        AddItem("SysListView32", "", LVS_REPORT, CRect(5, 5, 295, 190), IDC_PROBE_FILES);
    }
};

class SystemIconsTest : public FrameTest
{
protected:
    void TearDown() override
    {
        SetShellOpenerTestHook({});
        SetTrackPopupMenuTestHook({});
        FrameTest::TearDown();
    }
    CString PathOf(const char* pszName) const { return (m_folder.Path() / pszName).string().c_str(); }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(SystemIconsTest, EachKindOfFileHasOneSmallPictureAndAFolderItsOwn)
{
    std::ofstream(m_folder.Path() / "a.txt") << "a";
    std::ofstream(m_folder.Path() / "b.txt") << "b";
    std::ofstream(m_folder.Path() / "scan.stp") << "not read";
    fs::create_directories(m_folder.Path() / "sub");
    const int iText = GetSystemIconIndex(PathOf("a.txt"));
    const int iFolder = GetSystemIconIndex(PathOf("sub"));
    ASSERT_GE(iText, 0);
    ASSERT_GE(iFolder, 0);
    EXPECT_EQ(GetSystemIconIndex(PathOf("b.txt")), iText) << "one picture per kind";
    EXPECT_GE(GetSystemIconIndex(PathOf("scan.stp")), 0);
    EXPECT_NE(iFolder, iText);
    EXPECT_EQ(GetSystemIconIndex(PathOf("gone/")), iFolder) << "a closing \"/\" names a folder";
    CImageList* pList = GetSystemSmallIconList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(GetSystemSmallIconList(), pList);
    for (const int i : {iText, iFolder})
    {
        const QPixmap picture = CImageList::GetImage(pList->GetSafeHandle(), i);
        ASSERT_FALSE(picture.isNull()) << i;
        EXPECT_LE(picture.width(), 16);
        EXPECT_EQ(std::max(picture.width(), picture.height()), 16);
    }
}

TEST_F(SystemIconsTest, ReportRowsShowThePictureOfTheirIndexWhileTheListIsSet)
{
    CFilesDialog dialog;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_PROBE_FILES));
            ASSERT_NE(pList, nullptr);
            auto* pTree = qobject_cast<QTreeWidget*>(pList->GetWidget());
            ASSERT_NE(pTree, nullptr);
            const int iText = GetSystemIconIndex("notes.txt");
            pList->InsertColumn(0, "File Name", LVCFMT_LEFT, 120);
            EXPECT_EQ(pList->InsertItem(0, "notes.txt", iText), 0);
            EXPECT_EQ(pList->InsertItem(1, "plain"), 1);
            EXPECT_EQ(pList->GetItemImage(0), iText);
            EXPECT_EQ(pList->GetItemImage(1), -1);
            EXPECT_EQ(pList->GetItemImage(5), -1);
            // No list yet: no picture.
            EXPECT_TRUE(pTree->topLevelItem(0)->icon(0).isNull());
            EXPECT_EQ(pList->SetImageList(GetSystemSmallIconList(), LVSIL_SMALL), nullptr);
            EXPECT_EQ(pList->GetImageList(LVSIL_SMALL), GetSystemSmallIconList());
            EXPECT_FALSE(pTree->topLevelItem(0)->icon(0).isNull());
            EXPECT_TRUE(pTree->topLevelItem(1)->icon(0).isNull());
            // A sort carries the pictures with their rows.
            pList->SetItemData(0, 2);
            pList->SetItemData(1, 1);
            pList->SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }, 0);
            EXPECT_EQ(pList->GetItemText(0, 0), "plain");
            EXPECT_EQ(pList->GetItemImage(1), iText);
            EXPECT_FALSE(pTree->topLevelItem(1)->icon(0).isNull());
            EXPECT_EQ(pList->SetImageList(nullptr, LVSIL_SMALL), GetSystemSmallIconList());
            EXPECT_TRUE(pTree->topLevelItem(1)->icon(0).isNull());
            pDialog->EndDialog(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetDialogTestHook({});
}

TEST_F(SystemIconsTest, TheFoldersMenuOpensItInTheFileManagerOrCopiesItForTheDesktop)
{
    fs::create_directories(m_folder.Path() / "scans");
    const CString strFolder = PathOf("scans");
    std::vector<CString> arrOpened;
    SetShellOpenerTestHook(
        [&](const CArray<CString>& arguments)
        {
            arrOpened.push_back(arguments[arguments.GetSize() - 1]);
            return TRUE;
        });
    std::vector<CString> arrItems;
    for (const UINT nChosen : {SHELL_ITEM_OPEN, SHELL_ITEM_COPY, 0u})
    {
        SCOPED_TRACE(nChosen);
        arrItems.clear();
        SetTrackPopupMenuTestHook(
            [&](CMenu* pMenu)
            {
                for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                {
                    CString strText;
                    pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                    arrItems.push_back(strText);
                }
                return nChosen;
            });
        EXPECT_EQ(TrackShellItemMenu(strFolder, 10, 10, nullptr), nChosen);
        EXPECT_EQ(arrItems, (std::vector<CString>{"&Open", "Cu&t", "&Copy", "&Paste", "&Delete", "Rena&me",
                                                  "New &Folder", "", "P&roperties"}));
    }
    EXPECT_EQ(arrOpened, std::vector<CString>{strFolder}) << "Open alone starts the file manager";
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(FromQString(pData->text()), strFolder);
    ASSERT_EQ(pData->urls().size(), 1);
    EXPECT_EQ(FromQString(pData->urls().front().toLocalFile()), strFolder);
    // A folder that is gone cannot be opened.
    EXPECT_FALSE(RunShellItemCommand(SHELL_ITEM_OPEN, PathOf("gone")));
    EXPECT_EQ(arrOpened.size(), 1u);
    EXPECT_FALSE(RunShellItemCommand(99, strFolder));
}

TEST_F(SystemIconsTest, TheFoldersMenuPastesTheClipboardsFilesUnderFreeNamesAndMakesNewFolders)
{
    const fs::path target = m_folder.Path() / "target";
    fs::create_directories(target);
    fs::create_directories(m_folder.Path() / "run" / "inner");
    std::ofstream(m_folder.Path() / "run" / "inner" / "a.stp") << "a";
    std::ofstream(m_folder.Path() / "scan.stp") << "scan";
    std::ofstream(target / "scan.stp") << "older";
    const auto PutOnClipboard = [](const std::vector<fs::path>& arrPaths)
    {
        auto* pData = new QMimeData;
        QList<QUrl> urls;
        for (const fs::path& path : arrPaths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
        pData->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(pData);
    };
    const auto PasteState = []
    {
        UINT nState = 0;
        SetTrackPopupMenuTestHook(
            [&nState](CMenu* pMenu)
            {
                nState = pMenu->GetMenuState(SHELL_ITEM_PASTE, MF_BYCOMMAND);
                return 0u;
            });
        TrackShellItemMenu("/", 10, 10, nullptr);
        SetTrackPopupMenuTestHook({});
        return nState & MF_GRAYED;
    };
    const CString strTarget = target.string().c_str();

    // Text alone is nothing to paste.
    QGuiApplication::clipboard()->setText("scan.stp");
    EXPECT_EQ(PasteState(), MF_GRAYED);
    EXPECT_FALSE(RunShellItemCommand(SHELL_ITEM_PASTE, strTarget));

    // A file and a folder with what it holds; a name already there gets the next free number.
    PutOnClipboard({m_folder.Path() / "scan.stp", m_folder.Path() / "run"});
    EXPECT_EQ(PasteState(), 0u);
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_PASTE, strTarget));
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_PASTE, strTarget));
    const auto Read = [](const fs::path& path)
    {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(Read(target / "scan.stp"), "older");
    EXPECT_EQ(Read(target / "scan (2).stp"), "scan");
    EXPECT_EQ(Read(target / "scan (3).stp"), "scan");
    EXPECT_EQ(Read(target / "run" / "inner" / "a.stp"), "a");
    EXPECT_EQ(Read(target / "run (2)" / "inner" / "a.stp"), "a");

    // Refused: a folder into itself or into a folder of its own, a file gone, a folder gone.
    const struct
    {
        fs::path source;
        fs::path into;
    } refused[] = {{target, target},
                   {m_folder.Path() / "run", m_folder.Path() / "run" / "inner"},
                   {m_folder.Path() / "gone.stp", target},
                   {m_folder.Path() / "scan.stp", m_folder.Path() / "gone"}};
    for (const auto& test : refused)
    {
        SCOPED_TRACE(test.source.string() + " into " + test.into.string());
        PutOnClipboard({test.source});
        EXPECT_FALSE(RunShellItemCommand(SHELL_ITEM_PASTE, test.into.string().c_str()));
    }
    EXPECT_FALSE(fs::exists(m_folder.Path() / "run" / "inner" / "run"));
    EXPECT_FALSE(fs::exists(target / "target"));

    // Cut, the folder moves into the folder under a free name and the clipboard is emptied; into a
    // folder of its own or the folder it is in, it stays.
    const CString strRun = (m_folder.Path() / "run").string().c_str();
    ASSERT_TRUE(RunShellItemCommand(SHELL_ITEM_CUT, strRun));
    EXPECT_FALSE(RunShellItemCommand(SHELL_ITEM_PASTE, (m_folder.Path() / "run" / "inner").string().c_str()));
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_PASTE, m_folder.Path().string().c_str()));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "run"));
    EXPECT_EQ(PasteState(), 0u) << "nothing moved yet";
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_PASTE, strTarget));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "run"));
    EXPECT_EQ(Read(target / "run (3)" / "inner" / "a.stp"), "a");
    EXPECT_EQ(PasteState(), MF_GRAYED) << "what was cut is no longer where the clipboard says";

    // New Folder, then the next free name; none in a folder that is gone.
    CString strMade;
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_NEW_FOLDER, strTarget, &strMade));
    EXPECT_EQ(strMade, CString((target / "New Folder").string().c_str()));
    EXPECT_TRUE(RunShellItemCommand(SHELL_ITEM_NEW_FOLDER, strTarget, &strMade));
    EXPECT_EQ(strMade, CString((target / "New Folder (2)").string().c_str()));
    EXPECT_TRUE(fs::is_directory(target / "New Folder (2)"));
    EXPECT_FALSE(RunShellItemCommand(SHELL_ITEM_NEW_FOLDER, (m_folder.Path() / "gone").string().c_str()));
}

TEST_F(SystemIconsTest, AFolderIsRenamedInPlaceOnlyToAFreeNameOfOneComponent)
{
    fs::create_directories(m_folder.Path() / "runs" / "scan");
    fs::create_directories(m_folder.Path() / "runs" / "taken");
    std::ofstream(m_folder.Path() / "runs" / "scan" / "a.stp") << "a";
    const CString strScan = (m_folder.Path() / "runs" / "scan").string().c_str();
    const struct
    {
        const char* pszName;
        const char* pszWhy;
    } refused[] = {{"", "empty"},
                   {".", "the folder itself"},
                   {"..", "the folder above"},
                   {"a/b", "two components"},
                   {"taken", "a folder already there"}};
    for (const auto& test : refused)
    {
        SCOPED_TRACE(test.pszWhy);
        EXPECT_FALSE(RenameFolder(strScan, test.pszName));
        EXPECT_TRUE(fs::exists(m_folder.Path() / "runs" / "scan" / "a.stp"));
    }
    EXPECT_FALSE(RenameFolder((m_folder.Path() / "gone").string().c_str(), "other"));
    EXPECT_FALSE(RenameFolder("/", "other"));

    CString strRenamed;
    EXPECT_TRUE(RenameFolder(strScan + "/", "scan 2026", &strRenamed));
    EXPECT_EQ(strRenamed, CString((m_folder.Path() / "runs" / "scan 2026").string().c_str()));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "runs" / "scan 2026" / "a.stp"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "runs" / "scan"));
}

TEST_F(SystemIconsTest, AFoldersContentsAreCountedThroughItsFoldersWithoutFollowingLinksUpToABound)
{
    const fs::path run = m_folder.Path() / "run";
    fs::create_directories(run / "day" / "empty");
    std::ofstream(run / "a.stp") << "abc";
    std::ofstream(run / "b.stp") << "abcde";
    std::ofstream(run / "day" / "c.stp") << "abcdefg";
    // A link to a folder above would count it again and again if followed.
    fs::create_directory_symlink(m_folder.Path(), run / "day" / "up");
    FolderContents_t contents;
    ASSERT_TRUE(CountFolderContents((run.string() + "/").c_str(), &contents));
    EXPECT_EQ(contents.ullFiles, 4u) << "three files and the link";
    EXPECT_EQ(contents.ullFolders, 2u);
    EXPECT_EQ(contents.ullBytes, 15u);
    EXPECT_TRUE(contents.bWhole);

    ASSERT_TRUE(CountFolderContents(run.string().c_str(), &contents, 3));
    EXPECT_FALSE(contents.bWhole) << "stopped after three entries";
    EXPECT_EQ(contents.ullFiles + contents.ullFolders, 3u);

    EXPECT_FALSE(CountFolderContents((run / "a.stp").string().c_str(), &contents)) << "a file";
    EXPECT_FALSE(CountFolderContents((run / "gone").string().c_str(), &contents));
    EXPECT_FALSE(CountFolderContents("", &contents));
}

TEST_F(SystemIconsTest, AFolderDeletedGoesToTheUsersTrashWithTheRecordThatPutsItBack)
{
    const fs::path data = m_folder.Path() / "data";
    const CEnvironment home("HOME", m_folder.Path().string().c_str());
    const CEnvironment xdg("XDG_DATA_HOME", data.string().c_str());
    const auto MakeRun = [this](const char* pszName)
    {
        fs::create_directories(m_folder.Path() / "runs" / pszName);
        std::ofstream(m_folder.Path() / "runs" / pszName / "a.stp") << pszName;
        return CString((m_folder.Path() / "runs" / pszName).string().c_str());
    };
    const CString strFirst = MakeRun("scan 1");
    ASSERT_TRUE(MoveFolderToTrash(strFirst));
    EXPECT_FALSE(fs::exists(strFirst.GetString()));
    EXPECT_TRUE(fs::exists(data / "Trash" / "files" / "scan 1" / "a.stp"));
    std::ifstream record(data / "Trash" / "info" / "scan 1.trashinfo");
    std::string strHeader;
    std::string strPath;
    std::string strDate;
    std::getline(record, strHeader);
    std::getline(record, strPath);
    std::getline(record, strDate);
    EXPECT_EQ(strHeader, "[Trash Info]");
    EXPECT_EQ(strPath,
              "Path=" +
                  QUrl::toPercentEncoding(QString::fromStdString(strFirst.GetString()), "/").toStdString());
    // Local time to the second, as file managers write it.
    EXPECT_EQ(strDate.rfind("DeletionDate=20", 0), 0u) << strDate;
    EXPECT_EQ(strDate.size(), std::string("DeletionDate=2026-12-20T22:10:00").size()) << strDate;

    // A second folder of the name takes the next one free; the first stays where it went.
    const CString strSecond = MakeRun("scan 1");
    ASSERT_TRUE(MoveFolderToTrash(strSecond + "/"));
    EXPECT_TRUE(fs::exists(data / "Trash" / "files" / "scan 1.2" / "a.stp"));
    EXPECT_TRUE(fs::exists(data / "Trash" / "info" / "scan 1.2.trashinfo"));
    EXPECT_TRUE(fs::exists(data / "Trash" / "files" / "scan 1" / "a.stp"));

    // Nothing moves without a folder, for "/" or without a trash that can be made.
    EXPECT_FALSE(MoveFolderToTrash((m_folder.Path() / "gone").string().c_str()));
    EXPECT_FALSE(MoveFolderToTrash("/"));
    const CString strKept = MakeRun("kept");
    std::ofstream(m_folder.Path() / "not a folder") << "x";
    {
        const CEnvironment blocked("XDG_DATA_HOME", (m_folder.Path() / "not a folder").string().c_str());
        EXPECT_FALSE(MoveFolderToTrash(strKept));
    }
    EXPECT_TRUE(fs::exists(m_folder.Path() / "runs" / "kept" / "a.stp"));
}
