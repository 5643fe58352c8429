#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "common/TemporaryFolder.h"
#include "platform/win/SafeSave.h"

namespace
{
namespace fs = std::filesystem;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
