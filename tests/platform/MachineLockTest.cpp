#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/TemporaryFolder.h"
#include "platform/win/MachineLock.h"

namespace
{
TEST(MachineLock, OneHolderAtATime)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString path = (folder.Path() / "machine.lock").string().c_str();
    CMachineLock first;
    CMachineLock second;
    ASSERT_EQ(first.Acquire(path), CMachineLock::MACHINE_LOCK_TAKEN);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(first.Acquire(path), CMachineLock::MACHINE_LOCK_TAKEN);
    EXPECT_EQ(second.Acquire(path), CMachineLock::MACHINE_LOCK_HELD);
    EXPECT_FALSE(second.IsHeld());
    struct stat status = {};
    ASSERT_EQ(stat(path.GetString(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666u);
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(second.Acquire(path), CMachineLock::MACHINE_LOCK_TAKEN);
}

TEST(MachineLock, ALinkOrAFolderInItsPlaceIsNotALock)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::filesystem::path target = folder.Path() / "elsewhere";
    const std::filesystem::path link = folder.Path() / "linked.lock";
    std::filesystem::create_symlink(target, link);
    CMachineLock lock;
    EXPECT_EQ(lock.Acquire(link.string().c_str()), CMachineLock::MACHINE_LOCK_UNAVAILABLE);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(lock.Acquire(folder.Path().string().c_str()), CMachineLock::MACHINE_LOCK_UNAVAILABLE);
    const CString defaultPath = CMachineLock::GetDefaultPath("zolt-test.lock");
    EXPECT_TRUE(defaultPath == "/run/lock/zolt-test.lock" || defaultPath == "/tmp/zolt-test.lock");
}
TEST(MachineLock, AnExistingFileKeepsItsModeAndANonAsciiFolderHoldsTheLockByItsSystemName)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Somebody else's lock file is opened as it stands, never re-created nor re-moded.
    const std::filesystem::path existing = folder.Path() / "existing.lock";
    {
        std::ofstream(existing).put('\n');
    }
    std::filesystem::permissions(existing, std::filesystem::perms(0640));
    CMachineLock lock;
    ASSERT_EQ(lock.Acquire(existing.string().c_str()), CMachineLock::MACHINE_LOCK_TAKEN);
    struct stat status = {};
    ASSERT_EQ(stat(existing.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(status.st_size, 1);
    lock.Release();

    // The program names the folder in Windows-1252; the system holds it in UTF-8.
    const std::filesystem::path juergen = folder.Path() / "J\xC3\xBCrgen";
    ASSERT_TRUE(std::filesystem::create_directory(juergen));
    const CString programPath = CString(folder.Path().string().c_str()) + "/J\xFCrgen/machine.lock";
    ASSERT_EQ(lock.Acquire(programPath), CMachineLock::MACHINE_LOCK_TAKEN);
    EXPECT_TRUE(std::filesystem::exists(juergen / "machine.lock"));
    CMachineLock second;
    EXPECT_EQ(second.Acquire(programPath), CMachineLock::MACHINE_LOCK_HELD);
}
} // namespace
