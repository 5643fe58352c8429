#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "foundation/Logger.h"
#include "platform/win/SafeSave.h"

namespace
{
namespace fs = std::filesystem;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteNew(const CString& temporaryPath)
{
    std::ofstream(temporaryPath.GetString(), std::ios::binary) << "new";
    return true;
}

int CountEntries(const fs::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}
} // namespace

TEST(SafeSaveTest, CompleteWriteReplacesTheFileKeepingItsPermissions)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("doc.stp", "old");
    ::chmod(path.c_str(), 0604);
    CString written;
    EXPECT_TRUE(SaveThroughTemporaryFile(path.c_str(),
                                         [&](const CString& temporaryPath)
                                         {
                                             written = temporaryPath;
                                             std::ofstream(temporaryPath.GetString(), std::ios::binary)
                                                 << "new";
                                             return true;
                                         }));
    EXPECT_NE(std::string(written.GetString()), path);
    EXPECT_EQ(fs::path(written.GetString()).parent_path(), folder.Path());
    EXPECT_EQ(Contents(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST(SafeSaveTest, FailedWriteLeavesThePreviousFileAndNoTemporaryFile)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.WriteFile("doc.stp", "old");
    EXPECT_FALSE(SaveThroughTemporaryFile(path.c_str(),
                                          [](const CString& temporaryPath)
                                          {
                                              std::ofstream(temporaryPath.GetString(), std::ios::binary)
                                                  << "half";
                                              return false;
                                          }));
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(CountEntries(folder.Path()), 1);

    // A new file that fails is not created at all; a missing folder fails before writing.
    const fs::path fresh = folder.Path() / "fresh.stp";
    EXPECT_FALSE(SaveThroughTemporaryFile(fresh.c_str(), [](const CString&) { return false; }));
    EXPECT_FALSE(fs::exists(fresh));
    bool bCalled = false;
    EXPECT_FALSE(SaveThroughTemporaryFile((folder.Path() / "missing/x.stp").c_str(),
                                          [&](const CString&)
                                          {
                                              bCalled = true;
                                              return true;
                                          }));
    EXPECT_FALSE(bCalled);
}

TEST(SafeSaveTest, SaveThroughLinksReplacesTheFileTheyLeadToAndKeepsThem)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    fs::create_directory(folder.Path() / "data");
    const std::string target = folder.WriteFile("data/doc.stp", "old");
    ::chmod(target.c_str(), 0640);
    const fs::path link = folder.Path() / "doc.stp";
    const fs::path linkToLink = folder.Path() / "again.stp";
    fs::create_symlink("data/doc.stp", link);
    fs::create_symlink(link, linkToLink);

    EXPECT_TRUE(SaveThroughTemporaryFile(link.c_str(), WriteNew));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_TRUE(SaveThroughTemporaryFile(linkToLink.c_str(),
                                         [](const CString& temporaryPath)
                                         {
                                             std::ofstream(temporaryPath.GetString(), std::ios::binary)
                                                 << "newer";
                                             return true;
                                         }));
    EXPECT_EQ(Contents(target), "newer");
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "data/doc.stp");
    ASSERT_TRUE(fs::is_symlink(linkToLink));
    EXPECT_EQ(fs::read_symlink(linkToLink), link);
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The temporary files were made beside the target, and none is left.
    EXPECT_EQ(CountEntries(folder.Path()), 3);
    EXPECT_EQ(CountEntries(folder.Path() / "data"), 1);
}

TEST(SafeSaveTest, SaveThroughADanglingLinkMakesTheFileItNamesOnlyInAFolderThatExists)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CLogger logger;
    fs::create_directory(folder.Path() / "data");
    const fs::path link = folder.Path() / "new.stp";
    fs::create_symlink(folder.Path() / "data/new.stp", link);
    EXPECT_TRUE(SaveThroughTemporaryFile(link.c_str(), WriteNew));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(folder.Path() / "data/new.stp"), "new");
    EXPECT_EQ(CountEntries(folder.Path() / "data"), 1);

    const fs::path lost = folder.Path() / "lost.stp";
    fs::create_symlink("missing/lost.stp", lost);
    bool bCalled = false;
    EXPECT_FALSE(SaveThroughTemporaryFile(lost.c_str(),
                                          [&](const CString&)
                                          {
                                              bCalled = true;
                                              return true;
                                          }));
    EXPECT_FALSE(bCalled);
    EXPECT_TRUE(fs::is_symlink(lost));
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
    EXPECT_TRUE(LogContains("lost.stp leads to"));
}
