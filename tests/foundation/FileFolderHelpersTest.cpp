#include "foundation/FileFolderHelpers.h"
#include "common/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileSizeLimit.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Files.h"
#include "platform/win/Rect.h"

namespace fs = std::filesystem;

namespace
{
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> EntriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

CString Text(const fs::path& path)
{
    return CString(path.string().c_str());
}

// A private folder and a hook that records the boxes shown.
class FileFolderHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        RecordMessageBoxes(&m_boxes);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetLithoFolder("");
    }

    CString Folder() const { return Text(m_folder.Path()); }

    CTemporaryFolder m_folder;
    std::vector<CString> m_boxes;
};

TEST_F(FileFolderHelpersTest, FileLengthOfMissingEmptyAndFilledFiles)
{
    EXPECT_EQ(GetFileLength(Text(m_folder.Path() / "missing")), -1);
    EXPECT_EQ(GetFileLength(m_folder.WriteFile("empty", "").c_str()), 0);
    EXPECT_EQ(GetFileLength(m_folder.WriteFile("five", "12345").c_str()), 5);
    EXPECT_EQ(GetFileLength(Folder()), -1);
}

TEST_F(FileFolderHelpersTest, WriteTextFileJoinsTheFolderOnlyForABareName)
{
    const CString written = WriteTextFile("notes.txt", "a\r\nb", Folder());
    EXPECT_EQ(written, Text(m_folder.Path() / "notes.txt"));
    EXPECT_EQ(ReadBytes(m_folder.Path() / "notes.txt"), "a\r\nb");

    fs::create_directory(m_folder.Path() / "other");
    const CString elsewhere = Text(m_folder.Path() / "other" / "x.txt");
    EXPECT_EQ(WriteTextFile(elsewhere, "x", Text(m_folder.Path() / "ignored")), elsewhere);
    EXPECT_EQ(ReadBytes(m_folder.Path() / "other" / "x.txt"), "x");
    EXPECT_FALSE(fs::exists(m_folder.Path() / "ignored"));
}

TEST_F(FileFolderHelpersTest, WriteTextFileReplacesTheFileWholeThroughANewOne)
{
    const fs::path file = m_folder.Path() / "code.txt";
    m_folder.WriteFile("code.txt", "old text");
    // A second name of the old file: a save in place would change what it reads too.
    fs::create_hard_link(file, m_folder.Path() / "old-link");
    EXPECT_EQ(WriteTextFile("code.txt", "new", Folder()), Text(file));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(ReadBytes(m_folder.Path() / "old-link"), "old text");
    EXPECT_EQ(EntriesOf(m_folder.Path()), (std::set<std::string>{"code.txt", "old-link"}));
}

TEST_F(FileFolderHelpersTest, AFailedWriteLeavesThePreviousFileAndNothingElse)
{
    EXPECT_EQ(WriteTextFile("x.txt", "text", Text(m_folder.Path() / "no" / "such")), "");
    m_folder.WriteFile("kept.txt", "previous");
    {
        // The new text does not fit: the write fails half-way, as on a full disk.
        CFileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(WriteTextFile("kept.txt", "a longer text", Folder()), "");
    }
    EXPECT_EQ(ReadBytes(m_folder.Path() / "kept.txt"), "previous");
    EXPECT_EQ(EntriesOf(m_folder.Path()), (std::set<std::string>{"kept.txt"}));
}

TEST_F(FileFolderHelpersTest, FileNamesAreCheckedAsTheyWouldBeCreated)
{
    fs::create_directory(m_folder.Path() / "sub");
    struct Case
    {
        const char* name;
        BOOL bValid;
        bool bDeviceMessage;
    } const cases[] = {
        {"scan.stp", TRUE, false},  {"console", TRUE, false}, {"com10", TRUE, false},
        {"LPT10.txt", TRUE, false}, {"con", FALSE, true},     {"Com1.txt", FALSE, true},
        {"nul.", FALSE, true},      {"lpt9", FALSE, true},    {"a:b", FALSE, false},
        {"a/b", FALSE, false},      {"sub/x", FALSE, false},  {"a\\b", FALSE, false},
        {".", FALSE, false},        {"..", FALSE, false},     {"", FALSE, false},
        {"sub", FALSE, false},
    };
    for (const Case& c : cases)
    {
        m_boxes.clear();
        EXPECT_EQ(IsValidFileName(c.name, Folder(), true), c.bValid) << c.name;
        if (c.bValid)
            EXPECT_TRUE(m_boxes.empty()) << c.name;
        else
        {
            ASSERT_EQ(m_boxes.size(), 1u) << c.name;
            EXPECT_EQ(m_boxes[0].Find(c.bDeviceMessage
                                          ? "Error: wrong file name\nCheck the file name is not called:\n"
                                          : "Error: the specified location is not valid."),
                      0)
                << c.name;
        }
        m_boxes.clear();
        IsValidFileName(c.name, Folder(), false);
        EXPECT_TRUE(m_boxes.empty()) << c.name;
    }
    // Nothing of the probes stays behind.
    EXPECT_EQ(EntriesOf(m_folder.Path()), (std::set<std::string>{"sub"}));
}

TEST_F(FileFolderHelpersTest, TheCheckLeavesAnExistingFileAsItWas)
{
    m_folder.WriteFile("data.stp", "precious");
    EXPECT_TRUE(IsValidFileName("data.stp", Folder(), true));
    EXPECT_EQ(ReadBytes(m_folder.Path() / "data.stp"), "precious");
    // A file's name is also refused for a place that cannot be reached or whose path is too long.
    EXPECT_FALSE(IsValidFileName("x.stp", Text(m_folder.Path() / "missing"), false));
    const std::string longName(200, 'n');
    CString deep = Folder();
    for (int i = 0; i < 20; ++i)
        deep += CString("/") + longName.c_str();
    EXPECT_FALSE(IsValidFileName("x.stp", deep, false));
    // No file can be made there, not even by the superuser.
    EXPECT_FALSE(IsValidFileName("x.stp", "/proc/self", false));
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(IsValidFileName("new.stp", Folder(), false));
    fs::permissions(m_folder.Path() / "data.stp", fs::perms::owner_read);
    EXPECT_FALSE(IsValidFileName("data.stp", Folder(), false));
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(m_folder.Path() / "data.stp"), "precious");
}

TEST(FileFolderHelpersPathTest, PathPartsAreReplacedOneByOne)
{
    struct Case
    {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* extension;
        const char* expected;
    } const cases[] = {
        {"/data/scan.stp", nullptr, nullptr, nullptr, nullptr, "/data/scan.stp"},
        {"/data/scan.stp", nullptr, nullptr, nullptr, ".bmp", "/data/scan.bmp"},
        {"/data/scan.stp", nullptr, nullptr, nullptr, "bmp", "/data/scan.bmp"},
        {"/data/scan.stp", nullptr, "/other", "copy", nullptr, "/other/copy.stp"},
        {"/data/scan.stp", nullptr, nullptr, "copy", "", "/data/copy"},
        {"C:\\data\\scan.stp", nullptr, nullptr, "copy", nullptr, "C:\\data\\copy.stp"},
        {"C:\\data\\scan.stp", "D", nullptr, nullptr, nullptr, "D:\\data\\scan.stp"},
        {"a.b.c", nullptr, nullptr, nullptr, ".d", "a.b.d"},
        {"noext", nullptr, "dir", nullptr, ".x", "dir/noext.x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacePathParts(c.path, c.drive, c.folder, c.name, c.extension), c.expected) << c.path;
}

TEST_F(FileFolderHelpersTest, MatchingFilesAreFoundInAnyCaseBehindThePrefix)
{
    m_folder.WriteFile("Scan.STP", "1");
    m_folder.WriteFile("other.txt", "2");
    m_folder.WriteFile("scan2.stp", "3");
    fs::create_directory(m_folder.Path() / "folder.stp");
    const CString folder = Folder() + "/";
    CArray<WIN32_FIND_DATAA> results;
    ASSERT_TRUE(FindMatchingFiles(&results, folder + "*.stp", folder));
    std::set<std::string> names;
    for (int i = 0; i < results.GetSize(); ++i)
        names.insert(results[i].cFileName);
    EXPECT_EQ(names, (std::set<std::string>{"Scan.STP", "scan2.stp"}));

    // The prefix stands for the folder: another prefix matches nothing.
    results.RemoveAll();
    EXPECT_TRUE(FindMatchingFiles(&results, folder + "s?an.*", "/elsewhere/"));
    EXPECT_EQ(results.GetSize(), 0);
    EXPECT_FALSE(FindMatchingFiles(&results, folder + "missing/*.stp", folder + "missing/"));
}

TEST_F(FileFolderHelpersTest, BmpFilesByTheirExtension)
{
    EXPECT_TRUE(IsBmpFile(m_folder.WriteFile("A.BMP", "").c_str()));
    EXPECT_FALSE(IsBmpFile(m_folder.WriteFile("a.xbmp", "").c_str()));
    EXPECT_FALSE(IsBmpFile(Text(m_folder.Path() / "missing.bmp")));
}

TEST_F(FileFolderHelpersTest, LithoConfigurationsArePairsOfStartAndFinishFiles)
{
    CStringArray names;
    names.Add("stale");
    ListLithoConfigurations(&names);
    EXPECT_EQ(names.GetSize(), 0);

    for (const char* file : {"A_start.conf", "a_finish.conf", "B_start.conf", "a_START.conf",
                             "Two_Words_start.conf", "two_words_finish.conf", "plain.conf", "c_finish.conf"})
        m_folder.WriteFile(file, "");
    fs::create_directory(m_folder.Path() / "d_start.conf");
    m_folder.WriteFile("d_finish.conf", "");
    SetLithoFolder(Folder());
    // Written last, listed by name: the order of the names regardless of case, not of the writing.
    for (const char* file : {"zeta_finish.conf", "Zeta_start.conf", "Mid_start.conf", "mid_finish.conf"})
        m_folder.WriteFile(file, "");
    ListLithoConfigurations(&names);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetSize(); ++i)
        listed.emplace_back(names[i].GetString());
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "mid", "two_words", "zeta"}));

    // Of a name's case variants, the files come in the same order.
    CStringArray paths;
    FindLithoConfigurationFiles("A", true, &paths);
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(GetFileNameWithExtension(paths[0]), "A_start.conf");
    EXPECT_EQ(GetFileNameWithExtension(paths[1]), "a_START.conf");
}

class FileFolderHelpersGuiTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetFolderBrowserTestHook({});
        GuiTest::TearDown();
    }
    CTemporaryFolder m_folder;
};

TEST_F(FileFolderHelpersGuiTest, FillListWithFilesTakesExactExtensionsOfFilesOnly)
{
    for (const char* file : {"a.lut", "b.LUT", "c", "d.lut.bak", "e.bak.lut"})
        m_folder.WriteFile(file, "");
    fs::create_directory(m_folder.Path() / "folder.lut");
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Lists", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 100));
    list.AddString("stale");
    CStringArray extensions;
    extensions.Add(".lut");
    extensions.Add("c");
    FillListWithFiles(&list, Text(m_folder.Path()), &extensions);
    std::set<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString text;
        list.GetText(i, text);
        names.insert(text.GetString());
    }
    EXPECT_EQ(names, (std::set<std::string>{"a.lut", "c", "e.bak.lut"}));
    FillListWithFiles(&list, Text(m_folder.Path() / "missing"), &extensions);
    EXPECT_EQ(list.GetCount(), 0);
    parent.DestroyWindow();
}

TEST_F(FileFolderHelpersGuiTest, TheFolderPickerOpensOnTheInitialFolderWithoutItsHelpButton)
{
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    std::vector<FolderBrowserState_t> shown;
    CString answer = Text(m_folder.Path());
    SetFolderBrowserTestHook(
        [&](const FolderBrowserState_t& state)
        {
            shown.push_back(state);
            return answer;
        });
    CString chosen = "unchanged";
    EXPECT_TRUE(BrowseForFolder(&owner, "/usr/share", &chosen));
    EXPECT_EQ(chosen, answer);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strTitle, "Select a folder");
    EXPECT_EQ(shown[0].uFlags, BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS);
    EXPECT_EQ(shown[0].hOwner, owner.m_hWnd);
    EXPECT_EQ(shown[0].strSelection, "/usr/share");
    EXPECT_EQ(shown[0].dwStyle & DS_CONTEXTHELP, 0u);
    EXPECT_EQ(shown[0].dwExStyle & WS_EX_CONTEXTHELP, 0u);
    EXPECT_EQ(CWnd::FromHandle(shown[0].hWnd), nullptr);

    // Without an initial folder the picker opens on the current one; Cancel keeps the text.
    answer.Empty();
    char szCurrent[MAX_SYSTEM_PATH] = {};
    GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
    EXPECT_FALSE(BrowseForFolder(nullptr, "", &chosen));
    EXPECT_EQ(chosen, Text(m_folder.Path()));
    EXPECT_EQ(shown.back().strSelection, szCurrent);
    owner.DestroyWindow();
}

// The clipboard folder of this process's private temporary folder.
class ClipboardFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemp[MAX_SYSTEM_PATH] = {};
        ASSERT_GT(GetTempPathA(sizeof szTemp, szTemp), 0u);
        m_path = fs::path(szTemp) / "Clipboard";
        std::error_code error;
        fs::remove_all(m_path, error);
        ASSERT_TRUE(m_outside.IsValid());
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }

    fs::path m_path;
    CTemporaryFolder m_outside;
};

TEST_F(ClipboardFolderTest, IsMadeWhenMissingAndEmptiedAndRemovedWhenThere)
{
    ClearClipboardFolder();
    ASSERT_TRUE(fs::is_directory(m_path));
    EXPECT_TRUE(fs::is_empty(m_path));
    std::ofstream(m_path / "paste.stp") << "graph";
    std::ofstream(m_path / "other") << "x";
    ClearClipboardFolder();
    EXPECT_FALSE(fs::exists(m_path));
    ClearClipboardFolder();
    EXPECT_TRUE(fs::is_directory(m_path));
}

TEST_F(ClipboardFolderTest, NeverFollowsALink)
{
    const std::string target = m_outside.WriteFile("target.stp", "outside");
    fs::create_directory(m_outside.Path() / "tree");
    m_outside.WriteFile("tree/deep.stp", "deep");

    // Links inside the folder go themselves; what they lead to stays.
    fs::create_directory(m_path);
    fs::create_symlink(target, m_path / "to-file");
    fs::create_symlink(m_outside.Path() / "tree", m_path / "to-folder");
    fs::create_symlink(m_outside.Path() / "gone", m_path / "dangling");
    ClearClipboardFolder();
    EXPECT_EQ(ReadBytes(target), "outside");
    EXPECT_EQ(ReadBytes(m_outside.Path() / "tree" / "deep.stp"), "deep");
    EXPECT_EQ(EntriesOf(m_path), (std::set<std::string>{"to-folder"}));

    // A link standing for the folder is left, and so is everything behind it.
    fs::remove_all(m_path);
    fs::create_directory_symlink(m_outside.Path() / "tree", m_path);
    ClearClipboardFolder();
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(ReadBytes(m_outside.Path() / "tree" / "deep.stp"), "deep");

    // So is a file of that name.
    fs::remove(m_path);
    std::ofstream(m_path) << "a file";
    ClearClipboardFolder();
    EXPECT_EQ(ReadBytes(m_path), "a file");
    fs::remove(m_path);
}
} // namespace
