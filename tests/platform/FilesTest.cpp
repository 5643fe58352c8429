#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "common/Environment.h"
#include "common/TemporaryFolder.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/LastError.h"
#include "platform/win/Module.h"
#include "platform/win/PrivateProfile.h"

namespace
{
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    CString Path(const std::string& name) const { return CString((m_folder.Path() / name).string().c_str()); }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_folder.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CTemporaryFolder m_folder;
};

// Every name a search gives, in any order.
std::set<std::string> FindAll(const CString& pattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

} // namespace

TEST_F(FilesTest, FindListsMatchesWithDotEntriesIgnoringAsciiCase)
{
    m_folder.WriteFile("scan.STP", "1");
    m_folder.WriteFile("curve.iv1", "2");
    m_folder.WriteFile("noextension", "3");
    fs::create_directory(m_folder.Path() / "sub");
    EXPECT_EQ(FindAll(Path("*.*")),
              (std::set<std::string>{".", "..", "scan.STP", "curve.iv1", "noextension", "sub"}));
    EXPECT_EQ(FindAll(Path("*.stp")), std::set<std::string>{"scan.STP"});
    EXPECT_EQ(FindAll(Path("*.iv?")), std::set<std::string>{"curve.iv1"});
    EXPECT_EQ(FindAll(Path("s*")), (std::set<std::string>{"scan.STP", "sub"}));
    EXPECT_TRUE(FindAll(Path("*.zzz")).empty());
}

TEST_F(FilesTest, FindNamesOneEntryExactlyAndNothingAfterATrailingSeparator)
{
    m_folder.WriteFile("data.bin", "12345");
    fs::create_directory(m_folder.Path() / "sub");
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(Path("data.bin"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "data.bin");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(FindNextFileA(search, &data));
    FindClose(search);

    search = FindFirstFileA(Path("sub"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(search);

    EXPECT_EQ(FindFirstFileA(Path("sub/"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(Path("DATA.BIN"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(Path("missing/*.*"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("", &data), INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, WindowsCharactersInNamesReachTheFileSystemAsUtf8)
{
    EXPECT_TRUE(CreateDirectoryA(Path("\xB5m scans"), nullptr));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "\xC2\xB5m scans"));
    EXPECT_EQ(FindAll(Path("*scans")), std::set<std::string>{"\xB5m scans"});
}

// Every call on a path takes the program's Windows-1252 name to the system's UTF-8 one, and
// every name the system gives back comes the other way.
TEST_F(FilesTest, EveryFileCallReachesAFolderWithANonAsciiName)
{
    const CString folderName = "M\xFCller Daten";
    // An "e" written right after "\xDF" would join the escape.
    const CString stem = "Gr\xF6\xDF";
    const CString fileName = stem + "e.ini";
    const CString movedName = stem + "e alt.ini";
    const fs::path systemFolder = m_folder.Path() / "M\xC3\xBCller Daten";
    const CString folder = Path(folderName.GetString());
    const CString file = folder + "/" + fileName;
    ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
    ASSERT_TRUE(fs::is_directory(systemFolder));

    CFile written;
    ASSERT_TRUE(written.Open(file, CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(written.Write("[Scan]\r\n", 8));
    written.Close();
    EXPECT_TRUE(fs::exists(systemFolder / (std::string("Gr\xC3\xB6\xC3\x9F") + "e.ini")));
    CFile read;
    ASSERT_TRUE(read.Open(file, CFile::modeRead));
    EXPECT_EQ(read.GetLength(), 8u);
    read.Close();

    EXPECT_EQ(FindAll(folder + "/*.ini"), std::set<std::string>{fileName.GetString()});
    EXPECT_EQ(FindAll(file), std::set<std::string>{fileName.GetString()});
    EXPECT_EQ(FindAll(Path("M*")), std::set<std::string>{folderName.GetString()});
    const CString canonicalBase = GetCanonicalPathName(Path(""));
    ASSERT_FALSE(canonicalBase.IsEmpty());
    EXPECT_EQ(GetCanonicalPathName(folder), canonicalBase + "/" + folderName);
    EXPECT_EQ(GetCanonicalPathName(folder + "/../" + folderName + "/" + fileName),
              canonicalBase + "/" + folderName + "/" + fileName);

    // Each write reads the file first: a read that missed the file would lose the earlier key.
    EXPECT_TRUE(WritePrivateProfileStringA("Scan", "Size", "512", file));
    EXPECT_TRUE(WritePrivateProfileStringA("Scan", "Unit", "\xB5m", file));
    EXPECT_EQ(GetPrivateProfileIntA("Scan", "Size", 0, file), 512u);
    char unit[8];
    EXPECT_EQ(GetPrivateProfileStringA("Scan", "Unit", "", unit, sizeof unit, file), 2u);
    EXPECT_STREQ(unit, "\xB5m");

    EXPECT_TRUE(SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(MoveFileExA(file, folder + "/" + movedName, MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(FindAll(folder + "/*.ini"), std::set<std::string>{movedName.GetString()});
    EXPECT_TRUE(DeleteFileA(folder + "/" + movedName));
    EXPECT_TRUE(fs::is_empty(systemFolder));

    // A link into a folder whose name Windows-1252 cannot hold leads nowhere the program reaches.
    const fs::path unnamable = m_folder.Path() / "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    fs::create_directory(unnamable);
    fs::create_directory_symlink(unnamable, m_folder.Path() / "link");
    EXPECT_TRUE(GetCanonicalPathName(Path("link")).IsEmpty());
}

TEST_F(FilesTest, CreateAndDeleteRefuseWhatTheyCannotDo)
{
    EXPECT_TRUE(CreateDirectoryA(Path("new"), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("new"), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("missing/new"), nullptr));
    EXPECT_FALSE(DeleteFileA(Path("new")));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "new"));
    m_folder.WriteFile("file", "x");
    EXPECT_TRUE(DeleteFileA(Path("file")));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "file"));
    EXPECT_FALSE(DeleteFileA(Path("file")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

TEST_F(FilesTest, MoveReplacesOnlyWhenAsked)
{
    m_folder.WriteFile("a", "new");
    m_folder.WriteFile("b", "old");
    EXPECT_FALSE(MoveFileExA(Path("a"), Path("b"), 0));
    EXPECT_EQ(Read("b"), "old");
    EXPECT_TRUE(MoveFileExA(Path("a"), Path("b"), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Read("b"), "new");
    EXPECT_FALSE(fs::exists(m_folder.Path() / "a"));
    EXPECT_TRUE(MoveFileExA(Path("b"), Path("c"), 0));
    EXPECT_EQ(Read("c"), "new");
    EXPECT_FALSE(MoveFileExA(Path("c"), nullptr, 0));
}

TEST_F(FilesTest, ReadOnlyAttributeTakesWritePermissionsAndHiddenIsAccepted)
{
    m_folder.WriteFile("file", "x");
    const std::string file = (m_folder.Path() / "file").string();
    EXPECT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ModeOf(file) & 0222, 0u);
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(file.c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY, 0u);
    FindClose(search);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_NE(ModeOf(file) & S_IWUSR, 0u);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(SetFileAttributesA(Path("missing"), FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(FilesTest, AttributesOfOnePathTakeNoWildcards)
{
    m_folder.WriteFile("a?b", "x");
    m_folder.WriteFile("axb", "x");
    ::chmod((m_folder.Path() / "axb").c_str(), 0444);
    EXPECT_EQ(GetFileAttributesA(Path("a?b")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(Path("axb")), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesA(Path("a*")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(m_folder.Path().string().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Path("missing")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, TemporaryFileBesideIsNewHiddenAndTakesTheTargetsPermissions)
{
    m_folder.WriteFile("target.stp", "old");
    const std::string target = (m_folder.Path() / "target.stp").string();
    ::chmod(target.c_str(), 0640);
    std::string first;
    std::string second;
    ASSERT_TRUE(CreateTemporaryFileBeside(target, &first));
    ASSERT_TRUE(CreateTemporaryFileBeside(target, &second));
    EXPECT_NE(first, second);
    const fs::path made(first);
    EXPECT_EQ(made.parent_path(), m_folder.Path());
    EXPECT_EQ(made.filename().string()[0], '.');
    EXPECT_EQ(fs::file_size(made), 0u);
    EXPECT_EQ(ModeOf(first), 0640u);
    EXPECT_EQ(Read("target.stp"), "old");
    std::string none;
    EXPECT_FALSE(CreateTemporaryFileBeside((m_folder.Path() / "missing/target.stp").string(), &none));
}

TEST(TemporaryFolderTest, TemporaryPathIsAPrivateFolderOfTheUserAndStaysTheSame)
{
    char buffer[4096];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    ASSERT_GT(length, 1u);
    EXPECT_EQ(length, std::string(buffer).size());
    EXPECT_EQ(buffer[length - 1], '/');
    struct stat info;
    ASSERT_EQ(::lstat(buffer, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    char again[4096];
    EXPECT_EQ(GetTempPathA(sizeof again, again), length);
    EXPECT_STREQ(again, buffer);
    char small[2];
    EXPECT_EQ(GetTempPathA(sizeof small, small), length + 1);
}

TEST(TemporaryFolderTest, StateFolderLivesUnderTheUsersStateHomeAndIsNeverALink)
{
    CTemporaryFolder home;
    ASSERT_TRUE(home.IsValid());
    CEnvironment noState("XDG_STATE_HOME", nullptr);
    CEnvironment homeVariable("HOME", home.Path().string().c_str());
    const CString folder = CreatePrivateStateFolder();
    EXPECT_EQ(std::string(folder.GetString()), (home.Path() / ".local/state/zolt").string());
    EXPECT_EQ(ModeOf(folder.GetString()), 0700u);

    CTemporaryFolder state;
    ASSERT_TRUE(state.IsValid());
    CEnvironment stateHome("XDG_STATE_HOME", state.Path().string().c_str());
    EXPECT_EQ(std::string(CreatePrivateStateFolder().GetString()), (state.Path() / "zolt").string());
    // A link put in its place is refused, not followed.
    fs::remove(state.Path() / "zolt");
    fs::create_directory_symlink(home.Path(), state.Path() / "zolt");
    EXPECT_TRUE(CreatePrivateStateFolder().IsEmpty());
}

TEST(TemporaryFolderTest, RuntimeFolderIsUsedOnlyWhenItIsTheUsersPrivateOne)
{
    CTemporaryFolder runtime;
    CTemporaryFolder tmp;
    ASSERT_TRUE(runtime.IsValid() && tmp.IsValid());
    CEnvironment tmpdir("TMPDIR", tmp.Path().string().c_str());

    ::chmod(runtime.Path().c_str(), 0700);
    {
        CEnvironment xdg("XDG_RUNTIME_DIR", runtime.Path().string().c_str());
        bool bNew = true;
        const CString folder = CreatePrivateTemporaryFolder(&bNew);
        EXPECT_EQ(std::string(folder.GetString()), (runtime.Path() / "zolt").string());
        EXPECT_FALSE(bNew);
        EXPECT_EQ(ModeOf(folder.GetString()), 0700u);
        // A folder left group-readable is made private again; the next run finds the same one.
        ::chmod(folder.GetString(), 0755);
        EXPECT_EQ(CreatePrivateTemporaryFolder(), folder);
        EXPECT_EQ(ModeOf(folder.GetString()), 0700u);
    }

    // A runtime folder others may enter is not trusted: a new private folder is made instead.
    ::chmod(runtime.Path().c_str(), 0755);
    const std::string openRuntime = runtime.Path().string();
    for (const char* xdgValue : {openRuntime.c_str(), static_cast<const char*>(nullptr)})
    {
        CEnvironment xdg("XDG_RUNTIME_DIR", xdgValue);
        bool bNew = false;
        const CString folder = CreatePrivateTemporaryFolder(&bNew);
        ASSERT_FALSE(folder.IsEmpty());
        EXPECT_TRUE(bNew);
        EXPECT_EQ(fs::path(folder.GetString()).parent_path(), tmp.Path());
        EXPECT_EQ(ModeOf(folder.GetString()), 0700u);
        EXPECT_NE(CreatePrivateTemporaryFolder(), folder);
    }
}

TEST_F(FilesTest, CurrentFolderFollowsTheBufferRules)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder.Path());
    char buffer[4096];
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    char small[4];
    const DWORD needed = GetCurrentDirectoryA(sizeof small, small);
    // A folder whose name Windows-1252 cannot hold has no name the program could use.
    const fs::path unnamable = m_folder.Path() / "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    fs::create_directory(unnamable);
    fs::current_path(unnamable);
    const DWORD unnamableLength = GetCurrentDirectoryA(sizeof buffer, buffer);
    fs::current_path(before);
    EXPECT_EQ(std::string(buffer, length), m_folder.Path().string());
    EXPECT_EQ(needed, length + 1);
    EXPECT_EQ(unnamableLength, 0u);
}

TEST(ModuleTest, ExecutablePathIsTheRunningTestProgram)
{
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(fs::path(path), fs::canonical("/proc/self/exe"));
    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), std::string(path, 4));
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(1), path, sizeof path), 0u);
}

TEST_F(FilesTest, FileReadsWritesAndSeeks)
{
    CFile file;
    CFileException error;
    ASSERT_TRUE(file.Open(Path("data.bin"), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_TRUE(file.Write("0123456789", 10));
    file.Close();
    EXPECT_EQ(Read("data.bin"), "0123456789");

    ASSERT_TRUE(file.Open(Path("data.bin"), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.Seek(-3, CFile::end), 7u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_STREQ(buffer, "789");
    EXPECT_EQ(file.Seek(-1, CFile::begin), static_cast<ULONGLONG>(-1));
    EXPECT_EQ(file.GetPosition(), 10u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_FALSE(file.Write("x", 1));
}

TEST_F(FilesTest, FileOpenRefusesMissingFilesAndFolders)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open(m_folder.Path().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::invalidFile);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
}
