#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/ChildProcess.h"
#include "platform/win/LastError.h"
#include "platform/win/SharedMemory.h"
#include "platform/win/SharedObjectName.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"

namespace
{
constexpr DWORD RECORD_BYTES = 44;

// Names no other test process uses.
CString MappingName(const char* base)
{
    CString name;
    name.Format("Zolt Test %s %u", base, static_cast<unsigned>(GetCurrentProcessId()));
    return name;
}

struct Mapping_t
{
    HANDLE hMap = nullptr;
    std::int32_t* pWords = nullptr;
    bool bExisted = false;
};

Mapping_t Create(const CString& name, DWORD bytes = RECORD_BYTES)
{
    Mapping_t mapping;
    mapping.hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, name);
    mapping.bExisted = mapping.hMap && GetLastError() == ERROR_ALREADY_EXISTS;
    if (mapping.hMap)
        mapping.pWords = static_cast<std::int32_t*>(MapViewOfFile(mapping.hMap, FILE_MAP_WRITE, 0, 0, bytes));
    return mapping;
}

void Close(Mapping_t& mapping)
{
    if (mapping.pWords)
        UnmapViewOfFile(mapping.pWords);
    if (mapping.hMap)
        CloseHandle(mapping.hMap);
    mapping = Mapping_t{};
}

bool AllZero(const std::int32_t* pWords, int count)
{
    for (int index = 0; index < count; ++index)
        if (pWords[index] != 0)
            return false;
    return true;
}
} // namespace

TEST(SharedMemoryTest, SecondHandleInTheProcessSeesTheFirstsMemory)
{
    const CString name = MappingName("Second Handle");
    Mapping_t first = Create(name);
    ASSERT_NE(first.pWords, nullptr);
    EXPECT_FALSE(first.bExisted);
    EXPECT_TRUE(AllZero(first.pWords, RECORD_BYTES / 4));
    first.pWords[3] = 1234;

    Mapping_t second = Create(name);
    ASSERT_NE(second.pWords, nullptr);
    EXPECT_TRUE(second.bExisted);
    EXPECT_EQ(second.pWords[3], 1234);
    second.pWords[10] = -7;
    EXPECT_EQ(first.pWords[10], -7);

    HANDLE hOpened = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    ASSERT_NE(hOpened, nullptr);
    auto* pOpened = static_cast<std::int32_t*>(MapViewOfFile(hOpened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened[3], 1234);
    UnmapViewOfFile(pOpened);
    CloseHandle(hOpened);
    Close(second);
    Close(first);
}

TEST(SharedMemoryTest, MemoryGoesWithItsLastHandleAndView)
{
    const CString name = MappingName("Last Handle");
    Mapping_t first = Create(name);
    ASSERT_NE(first.pWords, nullptr);
    first.pWords[0] = 99;
    // The view alone keeps the memory.
    CloseHandle(first.hMap);
    first.hMap = nullptr;
    Mapping_t joined = Create(name);
    ASSERT_NE(joined.pWords, nullptr);
    EXPECT_TRUE(joined.bExisted);
    EXPECT_EQ(joined.pWords[0], 99);
    Close(joined);
    Close(first);

    EXPECT_EQ(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name), nullptr);
    Mapping_t fresh = Create(name);
    ASSERT_NE(fresh.pWords, nullptr);
    EXPECT_FALSE(fresh.bExisted);
    EXPECT_TRUE(AllZero(fresh.pWords, RECORD_BYTES / 4));
    Close(fresh);
}

TEST(SharedMemoryTest, ForkedChildJoinsTheParentsMemory)
{
    const CString name = MappingName("Forked Child");
    Mapping_t parent = Create(name);
    ASSERT_NE(parent.pWords, nullptr);
    parent.pWords[1] = 41;
    const ChildEnd_t end = RunInChildProcess(
        [&name]
        {
            Mapping_t child = Create(name);
            if (!child.pWords || !child.bExisted || child.pWords[1] != 41)
                return 1;
            child.pWords[2] = 42;
            Close(child);
            return 0;
        });
    ASSERT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    EXPECT_EQ(parent.pWords[2], 42);
    Close(parent);
}

TEST(SharedMemoryTest, MemoryOfACrashedLastHolderIsNotJoined)
{
    const CString name = MappingName("Crashed Holder");
    const ChildEnd_t end = RunInChildProcess(
        [&name]
        {
            Mapping_t child = Create(name);
            if (!child.pWords)
                return 1;
            child.pWords[0] = 1;
            child.pWords[5] = 555;
            // Ends without closing anything, as a crash would.
            return 0;
        });
    ASSERT_TRUE(end.bExited);
    ASSERT_EQ(end.iExitCode, 0);

    EXPECT_EQ(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name), nullptr);
    Mapping_t fresh = Create(name);
    ASSERT_NE(fresh.pWords, nullptr);
    EXPECT_FALSE(fresh.bExisted);
    EXPECT_TRUE(AllZero(fresh.pWords, RECORD_BYTES / 4));
    Close(fresh);
}

TEST(SharedMemoryTest, NameCarriesTheUserAndOnlyTheUserMayUseIt)
{
    const CString name = MappingName("Owner");
    Mapping_t mapping = Create(name);
    ASSERT_NE(mapping.pWords, nullptr);
    // The readable part of the system name: blanks become '_'.
    std::string readable = name.GetString();
    for (char& ch : readable)
        if (ch == ' ')
            ch = '_';
    const std::string systemName = SharedObjectName("shm", name).substr(1);
    EXPECT_EQ(systemName.rfind("zolt-shm-" + std::to_string(geteuid()) + "-", 0), 0u) << systemName;
    EXPECT_NE(systemName.find("-" + readable + "-"), std::string::npos) << systemName;
    int found = 0;
    if (DIR* folder = opendir("/dev/shm"))
    {
        while (const dirent* entry = readdir(folder))
        {
            if (systemName != entry->d_name)
                continue;
            ++found;
            struct stat status = {};
            ASSERT_EQ(stat((std::string("/dev/shm/") + entry->d_name).c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0600u);
            EXPECT_EQ(status.st_uid, geteuid());
        }
        closedir(folder);
    }
    EXPECT_EQ(found, 1);
    Close(mapping);
}

TEST(SharedMemoryTest, RefusesWhatItCannotServe)
{
    const CString name = MappingName("Refusals");
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, RECORD_BYTES, nullptr),
              nullptr);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, name), nullptr);
    EXPECT_EQ(CreateFileMappingA(nullptr, nullptr, PAGE_READWRITE, 0, RECORD_BYTES, name), nullptr);

    Mapping_t mapping = Create(name);
    ASSERT_NE(mapping.hMap, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping.hMap, FILE_MAP_WRITE, 0, 0, RECORD_BYTES + 1), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping.hMap, FILE_MAP_WRITE, 0, 4, 4), nullptr);
    EXPECT_FALSE(UnmapViewOfFile(reinterpret_cast<LPCVOID>(&mapping)));
    Close(mapping);

    HANDLE hReadOnly =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, RECORD_BYTES, name);
    ASSERT_NE(hReadOnly, nullptr);
    EXPECT_EQ(MapViewOfFile(hReadOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    void* pView = MapViewOfFile(hReadOnly, FILE_MAP_READ, 0, 0, 0);
    EXPECT_NE(pView, nullptr);
    UnmapViewOfFile(pView);
    CloseHandle(hReadOnly);
}
